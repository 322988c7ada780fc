// The forms layer: building from a layout, binding, stacking, mouse events in
// twips with the grab, pointers, deferred destruction, run-time group
// elements, key preview, Enter on buttons, borders, sorted lists, timers and
// the window lifecycle.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "forms/pictures.h"
#include "harness.h"

using namespace forms;
using testing_support::PaintCounter;
using testing_support::Program;

namespace {

class TestForm : public Form {
public:
    explicit TestForm(Context& ctx) : Form(ctx, "forms_test_form") {}
    void Form_Load() override { ++loads; }
    void Form_Unload(bool& cancel) override {
        ++unloads;
        cancel = refuse_close;
    }
    void Form_KeyPress(int& key) override {
        keys.push_back(key);
        if (key == 'q') key = 0;
    }
    int loads = 0;
    int unloads = 0;
    bool refuse_close = false;
    std::vector<int> keys;
};

struct FormsTest : ::testing::Test {
    Program program;
    TestForm* form = nullptr;
    void SetUp() override {
        program.ctx().register_window("forms_test_form", [](Context& c) { return std::make_unique<TestForm>(c); });
        form = static_cast<TestForm*>(program.ctx().open("forms_test_form"));
        ASSERT_NE(form, nullptr);
    }
    // The widget that a click at a point of the client area reaches.
    QWidget* hit(int x, int y) { return form->client()->childAt(x, y); }
};

TEST_F(FormsTest, BuildsControlsInPixelsFromTwips) {
    Label& square = form->label("square", 0);
    EXPECT_EQ(square.left(), 10);
    EXPECT_EQ(square.top(), 10);
    EXPECT_EQ(square.width(), 70);
    EXPECT_EQ(form->client_width(), 400);
    EXPECT_EQ(form->client_height(), 300);
    EXPECT_EQ(square.caption(), "7");
    EXPECT_EQ(square.pointer(), Pointer::Hand);
    EXPECT_EQ(form->label("inner").parentWidget(), &form->container("box"));
    EXPECT_EQ(form->timer("Timer1").interval(), 70);
    EXPECT_EQ(form->loads, 1);
}

TEST_F(FormsTest, BindingFailsLoudlyOnMissingNamesAndWrongKinds) {
    EXPECT_THROW(form->label("nothing"), LayoutError);
    EXPECT_THROW(form->image("square", 0), LayoutError);
    EXPECT_THROW(form->label("square"), LayoutError);  // a group needs its index
    EXPECT_THROW(form->label("square", 3), LayoutError);
    EXPECT_THROW(form->timer("Timer2"), LayoutError);
    EXPECT_THROW(form->group<Label>("cover"), LayoutError);
    EXPECT_THROW(Form(program.ctx(), "no_such_layout"), LayoutError);
}

TEST_F(FormsTest, LightControlsLieUnderHeavyOnesAndTheLaterLightOnTop) {
    // late_label comes after the container in the layout, but a label is light.
    QWidget* at = hit(50, 150);
    ASSERT_NE(at, nullptr);
    EXPECT_TRUE(at == &form->container("box") || at->parentWidget() == &form->container("box"));
    // The transparent cover, later than the square, takes the square's clicks.
    EXPECT_EQ(hit(30, 30), &form->label("cover"));
    // zorder brings the square to the front of the lights.
    form->label("square", 0).zorder(0);
    EXPECT_EQ(hit(30, 30), &form->label("square", 0));
    form->label("square", 0).zorder(1);
    EXPECT_EQ(hit(30, 30), &form->label("cover"));
    // Shapes take no clicks: what is under them does.
    EXPECT_NE(hit(110, 20), &form->shape("frame"));
}

TEST_F(FormsTest, MouseEventsReportTwipsAndMovesFollowThePressedControl) {
    std::vector<std::tuple<char, int, int, int>> seen;
    Label& cover = form->label("cover");
    cover.on_mouse_down = [&](int b, int, int x, int y) { seen.emplace_back('d', b, x, y); };
    cover.on_mouse_move = [&](int b, int, int x, int y) { seen.emplace_back('m', b, x, y); };
    cover.on_mouse_up = [&](int b, int, int x, int y) { seen.emplace_back('u', b, x, y); };
    int clicks = 0;
    cover.on_click = [&] { ++clicks; };

    // Through the window, so that the toolkit's own grab decides who gets the move.
    QWindow* win = form->window()->windowHandle();
    ASSERT_NE(win, nullptr);
    QPoint origin = form->client()->mapTo(form->window(), QPoint(0, 0));
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, origin + QPoint(14, 12));
    QTest::mouseMove(win, origin + QPoint(300, 200));  // far outside the cover
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, origin + QPoint(300, 200));

    auto down = std::find_if(seen.begin(), seen.end(), [](auto& e) { return std::get<0>(e) == 'd'; });
    ASSERT_NE(down, seen.end());
    EXPECT_EQ(*down, std::make_tuple('d', LEFT_BUTTON, 4 * 15, 2 * 15));
    auto move = std::find_if(down, seen.end(), [](auto& e) { return std::get<0>(e) == 'm'; });
    ASSERT_NE(move, seen.end());
    EXPECT_EQ(*move, std::make_tuple('m', LEFT_BUTTON, 290 * 15, 190 * 15));
    EXPECT_EQ(std::get<0>(seen.back()), 'u');
    EXPECT_EQ(clicks, 0);  // released outside: no click

    QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, origin + QPoint(14, 12));
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormsTest, HourglassOverridesEveryPointerAndGivesThemBack) {
    Label& square = form->label("square", 0);
    EXPECT_EQ(square.cursor().shape(), Qt::BitmapCursor);  // our hand picture
    form->set_hourglass(true);
    EXPECT_EQ(square.cursor().shape(), Qt::WaitCursor);
    square.set_pointer(Pointer::NoDrop);
    EXPECT_EQ(square.cursor().shape(), Qt::WaitCursor);
    form->set_hourglass(false);
    EXPECT_EQ(square.cursor().shape(), Qt::ForbiddenCursor);
    EXPECT_EQ(square.pointer(), Pointer::NoDrop);
}

TEST_F(FormsTest, RunTimeGroupElementsCopyTheFirstAndStartHidden) {
    Control& added = form->load_element("square", 2);
    auto squares = form->group<Label>("square");
    EXPECT_EQ(squares.count(), 2);
    EXPECT_EQ(&squares[2], &added);
    EXPECT_FALSE(added.visible());
    EXPECT_EQ(added.geometry(), form->label("square", 0).geometry());
    EXPECT_EQ(squares[2].caption(), "7");
    EXPECT_THROW(form->load_element("square", 2), LayoutError);
    // It lies with its group, under the cover that came after the group.
    added.set_visible(true);
    EXPECT_EQ(hit(30, 30), &form->label("cover"));
}

TEST_F(FormsTest, AHandlerMayUnloadItsOwnFormAndGoOn) {
    QPointer<Form> alive = form;
    bool went_on = false;
    form->button("go").on_click = [&] {
        form->unload();
        went_on = form->label("square", 0).caption() == "7";  // still usable here
    };
    testing_support::click(*form->button("go").push_button());
    EXPECT_TRUE(went_on);
    EXPECT_FALSE(form->loaded());
    EXPECT_FALSE(program.is_open("forms_test_form"));
    EXPECT_TRUE(alive);  // destroyed only after the event
    program.settle();
    EXPECT_FALSE(alive);
}

TEST_F(FormsTest, CloseHandlerMayCancelAndReopeningBuildsAFreshForm) {
    form->refuse_close = true;
    form->close_box();
    EXPECT_TRUE(form->loaded());
    EXPECT_FALSE(form->unload());
    EXPECT_EQ(form->unloads, 2);

    // A second opening of an open window brings it forward, without a new load.
    EXPECT_EQ(program.ctx().open("forms_test_form"), form);
    EXPECT_EQ(form->loads, 1);

    form->refuse_close = false;
    form->close_box();
    EXPECT_FALSE(form->loaded());
    auto* fresh = static_cast<TestForm*>(program.ctx().open("forms_test_form"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, form);
    EXPECT_EQ(fresh->loads, 1);
}

TEST_F(FormsTest, EndingTheProgramClosesEveryWindowWithoutItsCloseHandler) {
    program.ctx().end_program();
    EXPECT_TRUE(program.ctx().ended());
    EXPECT_EQ(form->unloads, 0);
    EXPECT_TRUE(program.ctx().open_forms().empty());
    EXPECT_EQ(program.ctx().open("forms_test_form"), nullptr);
}

TEST_F(FormsTest, KeyPreviewSeesKeysFirstAndMaySwallowThem) {
    TextBox& entry = form->text_box("entry");
    form->show();
    entry.set_focus();
    QTest::keyClicks(entry.editor(), "aq");
    EXPECT_EQ(form->keys, (std::vector<int>{'a', 'q'}));
    EXPECT_EQ(entry.text(), "a");
}

// Qt hands a key that a control leaves to its parents, one after another,
// and builds each new key where it built the last. The form previews each key
// once, where it is first delivered: also a key that reaches the window
// itself because nothing has the focus, after a key the text box took.
TEST_F(FormsTest, KeyPreviewSeesEachKeyOnceWhereItIsFirstDelivered) {
    form->show();
    TextBox& entry = form->text_box("entry");
    entry.set_focus();
    QTest::keyClick(entry.editor(), Qt::Key_A);
    entry.editor()->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QTest::keyClick(form->window(), Qt::Key_B);
    QTest::keyClick(form->window(), Qt::Key_C);
    EXPECT_EQ(form->keys, (std::vector<int>{'a', 'b', 'c'}));
    EXPECT_EQ(entry.text(), "a");

    // A key the focused button leaves climbs to the window, previewed once on
    // the way; Return, previewed too, presses the button.
    form->keys.clear();
    int clicks = 0;
    form->button("go").on_click = [&] { ++clicks; };
    QWidget* button = form->button("go").push_button();
    QTest::keyClick(button, Qt::Key_X);
    QTest::keyClick(button, Qt::Key_Y);
    QTest::keyClick(button, Qt::Key_Q);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(form->keys, (std::vector<int>{'x', 'y', 'q', 13}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormsTest, TimersTickOnlyWhenEnabledAndStopWithTheirForm) {
    Timer& t = form->timer("Timer1");
    int ticks = 0;
    t.on_timer = [&] { ++ticks; };
    t.fire();
    t.set_enabled(false);
    t.fire();
    EXPECT_EQ(ticks, 1);
    t.set_enabled(true);
    form->unload();
    t.fire();
    EXPECT_EQ(ticks, 1);
}

TEST_F(FormsTest, StampCopiesAContainerOntoTheSurface) {
    Container& box = form->container("box");
    form->stamp(box, 200, 100);
    QImage surface = form->surface();
    EXPECT_EQ(surface.pixelColor(201, 101), QColor(0, 0, 0));
    EXPECT_EQ(surface.pixelColor(199, 99).alpha(), 0);
}

TEST_F(FormsTest, MenuMarksBelongToTheProgram) {
    MenuBar& bar = form->menu_bar();
    MenuItem& game = bar.add(nullptr, "Game_menu", "Game");
    MenuItem& level = bar.add(&game, "level_menu", "Level 1", 0);
    int chosen = 0;
    level.on_click = [&] { ++chosen; };
    level.set_checked(true);
    level.action()->trigger();  // the toolkit's own toggle is undone
    EXPECT_TRUE(level.checked());
    EXPECT_TRUE(level.action()->isChecked());
    EXPECT_EQ(chosen, 1);
    game.set_enabled(false);
    level.click();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(bar.find_path({"Game", "Level 1"}), &level);
    // An entry the program never marks is a plain command, without a box.
    MenuItem& about = bar.add(&game, "about_menu", "About");
    EXPECT_FALSE(about.action()->isCheckable());
    EXPECT_TRUE(level.action()->isCheckable());
}

TEST(Fonts, LayoutFontsResolveToTheInstalledTwins) {
    struct Case {
        const char* name;
        const char* family;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif"},
                 {"Comic Sans MS", "Comic Neue"},
                 {"MS Sans Serif", "Liberation Sans"}};
    for (const auto& c : cases) {
        QFont f = make_font(FontSpec{c.name, 12, false, false, false}, 96);
        EXPECT_EQ(QFontInfo(f).family().toStdString(), c.family) << c.name;
        EXPECT_EQ(f.pixelSize(), 16);
    }
}

// A sorted list box orders its entries as a reader looks for a name, the same
// on every machine: ignoring case, accented letters with their letters (the
// unaccented first), letters such as ø and ß with the letters they are
// spelt with, and an entry equal to others after them. Taking many entries at
// once gives the order of taking them one at a time.
TEST_F(FormsTest, ASortedListOrdersNamesAsAReaderLooksForThem) {
    const std::vector<std::string> first = {"zoe", "Ann", "bob", "ann", "Bob", "\u00c9mile", "emile", "ANN", "Zoe",
                                            "", " Ann", "ann lee", "Ann Lee", "\u00e9mile", "\u00d3scar", "Oz",
                                            "\u00d8yvind", "oscar", "Stra\u00dfe", "Strauss", "Strasse", "Zo\u00eb"};
    const std::vector<std::string> later = {"ANN", "Bobby", "a", "zz", "", "\u00c9MILE", "\u00e6sa", "Aesa"};
    const std::vector<std::string> want = {
        "", "", " Ann", "a", "Aesa", "\u00e6sa", "Ann", "ann", "ANN", "ANN", "ann lee", "Ann Lee", "bob", "Bob",
        "Bobby", "emile", "\u00c9mile", "\u00e9mile", "\u00c9MILE", "oscar", "\u00d3scar", "\u00d8yvind", "Oz",
        "Strasse", "Stra\u00dfe", "Strauss", "zoe", "Zoe", "Zo\u00eb", "zz"};

    auto listed = [](const ListBox& list) {
        std::vector<std::string> entries;
        for (int i = 0; i < list.list_count(); ++i) entries.push_back(list.list(i));
        return entries;
    };
    ListBox& one_at_a_time = form->list_box("names");
    for (const auto* names : {&first, &later}) {
        for (const std::string& name : *names) one_at_a_time.add_item(name);
    }
    EXPECT_EQ(listed(one_at_a_time), want);

    Form again(program.ctx(), "forms_test_form");
    ListBox& at_once = again.list_box("names");
    at_once.add_items(first);
    for (const std::string& name : later) at_once.add_item(name);
    EXPECT_EQ(listed(at_once), want);

    // Adding to a list that already holds entries merges them by the same rule.
    Form in_parts(program.ctx(), "forms_test_form");
    ListBox& in_three = in_parts.list_box("names");
    in_three.add_items(std::vector<std::string>(first.begin(), first.begin() + 7));
    in_three.add_items(std::vector<std::string>(first.begin() + 7, first.end()));
    in_three.add_items(later);
    EXPECT_EQ(listed(in_three), want);
}

// Entries added to a sorted list leave the selected entry selected and the
// current one current, wherever the new entries put them.
TEST_F(FormsTest, AddingToASortedListKeepsTheSelectionAndTheCurrentEntry) {
    ListBox& names = form->list_box("names");
    names.add_items({"Carla", "bob", "Dmitri"});
    names.set_list_index(1);
    QListView* view = names.list_view();
    view->selectionModel()->setCurrentIndex(view->model()->index(2, 0), QItemSelectionModel::NoUpdate);
    ASSERT_EQ(names.list(names.list_index()), "Carla");
    names.add_items({"Zed", "Ann", "Bea"});
    ASSERT_EQ(names.list_count(), 6);
    ASSERT_GE(names.list_index(), 0);
    EXPECT_EQ(names.list(names.list_index()), "Carla");
    EXPECT_EQ(names.list(view->currentIndex().row()), "Dmitri");
    EXPECT_EQ(view->selectionModel()->selectedIndexes().size(), 1);
}

// Return and the keypad's Enter press the button that has the focus, as Space
// does, in every window; a text box with the focus keeps Enter for itself.
TEST_F(FormsTest, EnterPressesTheFocusedButtonAndATextBoxKeepsItsOwnEnter) {
    form->show();
    QWindow* win = form->window()->windowHandle();
    ASSERT_NE(win, nullptr);
    int clicks = 0;
    form->button("go").on_click = [&] { ++clicks; };
    std::vector<int> typed;
    form->text_box("entry").on_key_press = [&](int& key) { typed.push_back(key); };

    form->button("go").set_focus();
    QTest::keyClick(win, Qt::Key_Return);
    QTest::keyClick(win, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks, 2);
    form->button("go").set_enabled(false);
    QTest::keyClick(form->button("go").push_button(), Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    form->button("go").set_enabled(true);

    form->text_box("entry").set_focus();
    QTest::keyClick(win, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(typed, std::vector<int>{13});

    // Every button of every window's layout.
    const QStringList layouts = QDir(QStringLiteral(":/layouts")).entryList({QStringLiteral("*.json")});
    ASSERT_GT(layouts.size(), 15);
    for (const QString& layout : layouts) {
        Form window(program.ctx(), layout.chopped(5).toStdString());
        for (Control* c : window.all_controls()) {
            auto* button = dynamic_cast<Button*>(c);
            if (!button) continue;
            int pressed = 0;
            button->on_click = [&] { ++pressed; };
            button->set_enabled(true);
            QTest::keyClick(button->push_button(), Qt::Key_Return);
            QTest::keyClick(button->push_button(), Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_EQ(pressed, 2) << layout.toStdString() << " " << button->name();
        }
    }
}

// A window whose border is fixed keeps its size, menu bar included, and
// offers no maximise button: the window manager is told that its smallest
// and largest sizes are one. A sizable window, enlarged, shows the form's
// back colour beyond its client area and leaves the controls where they were.
TEST_F(FormsTest, FixedBordersKeepTheirSizeAndEnlargedWindowsShowTheBackColour) {
    const QStringList layouts = QDir(QStringLiteral(":/layouts")).entryList({QStringLiteral("*.json")});
    int fixed = 0;
    int sizable = 0;
    for (const QString& layout : layouts) {
        SCOPED_TRACE(layout.toStdString());
        QFile file(QStringLiteral(":/layouts/") + layout);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString border = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("border")).toString();
        Form window(program.ctx(), layout.chopped(5).toStdString());
        if (border == QLatin1String("fixed-single")) window.menu_bar().add(nullptr, "Game_menu", "Game");
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.window()));
        QWindow* handle = window.window()->windowHandle();
        const QSize shown = window.window()->size();
        std::vector<QRect> places;
        for (Control* c : window.all_controls()) places.push_back(c->geometry());

        window.window()->resize(shown + QSize(120, 90));
        QApplication::processEvents();
        if (border != QLatin1String("sizable")) {
            ++fixed;
            EXPECT_EQ(handle->minimumSize(), handle->maximumSize());
            EXPECT_EQ(handle->minimumSize(), shown);
            EXPECT_EQ(window.window()->size(), shown);
            EXPECT_EQ(window.client_height() + (window.has_menu_bar() ? window.window()->menuBar()->height() : 0),
                      shown.height());
            if (border == QLatin1String("fixed-single")) {
                EXPECT_FALSE(window.window()->windowFlags() & Qt::WindowMaximizeButtonHint);
                EXPECT_TRUE(window.window()->windowFlags() & Qt::WindowMinimizeButtonHint);
                EXPECT_TRUE(window.window()->windowFlags() & Qt::WindowCloseButtonHint);
            }
            continue;
        }
        ++sizable;
        EXPECT_NE(handle->minimumSize(), handle->maximumSize());
        ASSERT_EQ(window.window()->size(), shown + QSize(120, 90));
        const QImage shot = window.window()->grab().toImage();
        const QColor back(window.back_color().r, window.back_color().g, window.back_color().b);
        const QPoint corner = window.client()->mapTo(window.window(), QPoint(0, 0));
        // Beyond the layout's client area, wherever no control lies there.
        int seen = 0;
        for (int x = 5; x < window.client_width(); x += 10) {
            for (int y = 5; y < window.client_height(); y += 10) {
                QPoint beyond(x, y);
                if ((x < shown.width() && y < shown.height()) || window.client()->childAt(beyond)) continue;
                ++seen;
                EXPECT_EQ(shot.pixelColor(corner + beyond), back) << x << "," << y;
            }
        }
        EXPECT_GT(seen, 400);
        std::vector<QRect> now;
        for (Control* c : window.all_controls()) now.push_back(c->geometry());
        EXPECT_EQ(now, places);
    }
    EXPECT_GE(fixed, 7);
    EXPECT_GE(sizable, 13);
}

// A window that waits repaints nothing: setting a property to the value it
// already has changes nothing on the screen and costs no paint, while a real
// change paints.
TEST_F(FormsTest, SettingAPropertyToItsOwnValuePaintsNothing) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->window()));
    Label& label = form->label("square", 0);
    Image& image = form->image("picture");
    Shape& shape = form->shape("frame");
    Line& line = form->line("rule");
    Container& box = form->container("box");
    Button& button = form->button("go");
    TextBox& text = form->text_box("entry");
    const FontSpec big{"Arial", 30, true, false};
    struct Case {
        const char* what;
        std::function<void()> same;
        std::function<void()> changed;
    };
    const Case cases[] = {
        {"label caption", [&] { label.set_caption("7"); }, [&] { label.set_caption("8"); }},
        {"label fore colour", [&] { label.set_fore_color(colors::black); }, [&] { label.set_fore_color(colors::white); }},
        {"label back colour", [&] { label.set_back_color(label.back_color()); },
         [&] { label.set_back_color(colors::white); }},
        {"label transparency", [&] { label.set_transparent(false); }, [&] { label.set_transparent(true); }},
        {"label font", [&] { label.set_font(label.font_spec()); }, [&] { label.set_font(big); }},
        {"label alignment", [&] { label.set_alignment(Align::Center); }, [&] { label.set_alignment(Align::Right); }},
        {"label auto-size", [&] { label.set_auto_size(false); }, [&] { label.set_auto_size(true); }},
        {"label word wrap", [&] { label.set_word_wrap(false); }, [&] { label.set_word_wrap(true); }},
        {"visibility", [&] { form->label("inner").set_visible(true); },
         [&] { form->label("inner").set_visible(false); }},
        {"enabled", [&] { button.set_enabled(true); }, [&] { button.set_enabled(false); }},
        {"place", [&] { label.place(10, 10); }, [&] { label.place(15, 10); }},
        {"image picture", [&] { image.set_picture("happy_face"); }, [&] { image.set_picture("book"); }},
        {"image stretch", [&] { image.set_stretch(true); }, [&] { image.set_stretch(false); }},
        {"shape fill", [&] { shape.set_fill(false, shape.fill_color()); }, [&] { shape.set_fill(true, colors::white); }},
        {"shape border colour", [&] { shape.set_border_color(shape.border_color()); },
         [&] { shape.set_border_color(colors::white); }},
        {"shape border width", [&] { shape.set_border_width(4); }, [&] { shape.set_border_width(2); }},
        {"shape kind", [&] { shape.set_shape(ShapeKind::Rectangle); }, [&] { shape.set_shape(ShapeKind::Oval); }},
        {"line ends", [&] { line.set_ends(10, 220, 100, 220); }, [&] { line.set_ends(10, 230, 100, 230); }},
        {"line colour", [&] { line.set_color(line.color()); }, [&] { line.set_color(colors::white); }},
        {"line width", [&] { line.set_line_width(1); }, [&] { line.set_line_width(3); }},
        {"container colour", [&] { box.set_back_color(box.back_color()); }, [&] { box.set_back_color(colors::white); }},
        {"container picture", [&] { box.set_picture(box.picture()); }, [&] { box.set_picture("book"); }},
        {"button caption", [&] { button.set_caption("Go"); }, [&] { button.set_caption("Stop"); }},
        {"text", [&] { text.set_text(text.text()); }, [&] { text.set_text("typed"); }},
    };
    PaintCounter counter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(counter.paints_after(c.same), 0);
        EXPECT_GT(counter.paints_after(c.changed), 0);
        EXPECT_EQ(counter.paints_after(c.changed), 0);
    }
    // Wiping the drawing surface repaints only when something was drawn on it.
    EXPECT_EQ(counter.paints_after([&] { form->refresh(); }), 0);
    EXPECT_GT(counter.paints_after([&] { form->stamp(box, 0, 0); }), 0);
    EXPECT_GT(counter.paints_after([&] { form->refresh(); }), 0);
    EXPECT_EQ(counter.paints_after([&] { form->refresh(); }), 0);
}

}  // namespace
