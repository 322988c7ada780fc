// The forms layer: building from a layout, binding, stacking, mouse events in
// twips with the grab, pointers, deferred destruction, run-time group
// elements, key preview, timers and the window lifecycle.
#include <QApplication>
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

// A sorted list box takes many entries at once in the order that adding them
// one at a time gives: ignoring case, accents sorted by their letters, and an
// entry equal to others after them; later single entries go where they belong.
TEST_F(FormsTest, ASortedListTakesManyEntriesInTheOrderOfOneAtATime) {
    const std::vector<std::string> first = {"zoe", "Ann", "bob", "ann", "Bob", "\xC3\x89mile", "emile",
                                            "ANN", "Zoe", "", " Ann", "ann lee", "Ann Lee", "\xC3\xA9mile"};
    const std::vector<std::string> later = {"ANN", "Bobby", "a", "zz", "", "\xC3\x89MILE"};
    // The rule itself: each entry goes before the first one that sorts after it.
    std::vector<QString> want;
    for (const auto* names : {&first, &later}) {
        for (const std::string& name : *names) {
            QString s = QString::fromStdString(name);
            auto at = want.begin();
            while (at != want.end() && QString::compare(*at, s, Qt::CaseInsensitive) <= 0) ++at;
            want.insert(at, s);
        }
    }

    ListBox& at_once = form->list_box("names");
    at_once.add_items(first);
    for (const std::string& name : later) at_once.add_item(name);
    ASSERT_EQ(at_once.list_count(), static_cast<int>(want.size()));
    for (int i = 0; i < at_once.list_count(); ++i) {
        EXPECT_EQ(QString::fromStdString(at_once.list(i)), want[static_cast<std::size_t>(i)]) << i;
    }

    // Adding to a list that already holds entries merges them by the same rule.
    Form again(program.ctx(), "forms_test_form");
    ListBox& in_two = again.list_box("names");
    in_two.add_items(std::vector<std::string>(first.begin(), first.begin() + 7));
    in_two.add_items(std::vector<std::string>(first.begin() + 7, first.end()));
    in_two.add_items(later);
    for (int i = 0; i < in_two.list_count(); ++i) EXPECT_EQ(in_two.list(i), at_once.list(i)) << i;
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
