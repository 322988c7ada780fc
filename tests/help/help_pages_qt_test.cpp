// The help pages, the no-solution page and the About box: how they open, how
// they look, what their texts say, what they print, where Play!!! leads, and
// how the About box closes.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <regex>
#include <sstream>

#include "forms/pictures.h"
#include "harness.h"
#include "help/help_pages.h"
#include "help/help_printing.h"
#include "puzzle3/threeDM.h"
#include "shell/windows.h"

using namespace forms;
using namespace quorbit;
using testing_support::Program;

namespace {

const MessageBox QUIT_BOX{"Are You Sure You Want To Quit?", "Quit?", Buttons::YesNo, Icon::Question, Answer::No};

// The five pages whose main text sits in a Text1 box; the scoring and no-solution pages are left
// out because their texts are label captions, read separately in the facts test.
const char* const TEXT_PAGES[] = {"overview_form", "grand_overview_form", "why_play_form", "suggestions_form",
                                  "combat_instructions_form"};

// A stand-in for a game window that another part of the game provides.
void stand_in(Program& p, const std::string& name) {
    // The window name is captured by value, so each registered factory keeps its own copy. The
    // no-solution tests expect windows named threeD4 and threeDS to open, and this registration is
    // what lets ctx().open create them.
    p.ctx().register_window(name, [name](Context& c) { return std::make_unique<Form>(c, "forms_test_form", name); });
}

QPlainTextEdit& editor(Form& page, const std::string& name = "Text1") {
    // The tests rely on each text box being backed by a QPlainTextEdit, and Text1 is every page's
    // main text box.
    return *qobject_cast<QPlainTextEdit*>(page.text_box(name).editor());
}

// The text of a page as its layout holds it, line ends and all.
std::string layout_text(const std::string& page) {
    // Reads the page's JSON layout from the Qt resource path :/layouts/<page>.json.
    QFile file(QStringLiteral(":/layouts/") + QString::fromStdString(page) + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // A missing "controls" key yields an empty array, so the loop body never runs.
    for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).object().value("controls").toArray()) {
        QJsonObject c = v.toObject();
        // Returns the raw text of the first control named Text1, with the line ends exactly as the
        // layout writes them, not as the editor shows them.
        if (c.value("name").toString() == QLatin1String("Text1")) return c.value("text").toString().toStdString();
    }
    return {};
}

// Always returns at least one part: an empty text gives {""}, and a separator at the very end
// gives a trailing empty part. For example, split("a\r\n\r\nb", "\r\n") gives {"a", "", "b"}.
std::vector<std::string> split(const std::string& text, const std::string& by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(by, start);
        // The length at - start cuts the piece just before the separator; when no separator is
        // left, npos takes the rest of the text.
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + by.size();
    }
}

// Every sum written in a text ("6 + 3 = 9", "5 x 8 + 3 = 43"), worked out with
// x and / before + and -. Returns the ones that are wrong.
std::vector<std::string> wrong_sums(const std::string& text) {
    // Group 1 needs the start of the text or a character that is neither a digit nor a
    // parenthesis, so "(1 + 4) x 5 = 25" and tuples like "(3, 4, 9, 10) = 2" are not taken. Group
    // 2 is at least one single-blank operator step, and group 3 the result. The lookahead stops a
    // longer number or a ")" from being cut short. Double-blank forms such as "15  =  5 x 3" never
    // match.
    static const std::regex sum(R"((^|[^\d()])(\d+(?: [-+x/] \d+)+) = (\d+)(?![\d)]))");
    std::vector<std::string> wrong;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), sum); it != std::sregex_iterator(); ++it) {
        // Only the left-hand side is parsed; operator characters come through the char extraction
        // because >> skips the blanks.
        std::istringstream in((*it)[2].str());
        std::vector<double> terms;
        std::vector<char> signs;
        double value;
        in >> value;
        terms.push_back(value);
        char op;
        // x and / fold into the last term, while + and - start a new term with their sign
        // recorded. For "5 x 8 + 3": terms {5}, then x 8 gives {40}, then + 3 gives signs {+} and
        // terms {40, 3}, so the total is 43.
        while (in >> op >> value) {
            if (op == 'x') terms.back() *= value;
            else if (op == '/') terms.back() /= value;
            else {
                signs.push_back(op);
                terms.push_back(value);
            }
        }
        double total = terms[0];
        for (std::size_t i = 0; i < signs.size(); ++i) total += signs[i] == '+' ? terms[i + 1] : -terms[i + 1];
        // The comparison is exact on doubles, so a quotient that is not whole never equals a whole
        // result and is reported. The reported string is match 0, which includes group 1's leading
        // character.
        if (total != std::stod((*it)[3].str())) wrong.push_back((*it)[0].str());
    }
    return wrong;
}

struct HelpTest : ::testing::Test {
    Program p;
    void SetUp() override {
        p.state().sign_in("Ann Lee");
        p.state().seen_puzzle_instructions = true;
        p.state().seen_no_solution_page = true;
        stand_in(p, "threeD4");
        stand_in(p, "threeDS");
    }
    threeDM& game(int level) {
        // game_code is set before opening, so threeDM opens at that level. A failed open throws,
        // which ends the test instead of dereferencing null.
        p.state().game_code = level;
        auto* w = dynamic_cast<threeDM*>(p.ctx().open("threeDM"));
        if (!w) throw std::runtime_error("threeDM did not open");
        return *w;
    }
    Form& page(const std::string& name) {
        Form* f = p.ctx().open(name);
        if (!f) throw std::runtime_error(name + " did not open");
        return *f;
    }
    int open_count(const std::string& name) {
        int n = 0;
        // The bool adds 0 or 1 for each open form with that name, so a page opened twice would
        // count 2.
        for (Form* f : p.ctx().open_forms()) n += f->name() == name;
        return n;
    }
    // A page's own text with the CR LF line ends it was written with.
    std::string text_of(const std::string& name) {
        // with_crlf_line_ends turns both LF and CR LF into CR LF, as the printing tests show. This
        // lets the comparisons hold however the editor stores its line ends.
        return with_crlf_line_ends(p.window<Form>(name).text_box("Text1").text());
    }
};

// ------------------------------------------------------------ opening

TEST_F(HelpTest, EachPageOpensFromItsMenuEntryAboveTheGameAndOnlyOnce) {
    threeDM& w = game(3);
    const std::pair<const char*, const char*> entries[] = {
        {"grand_overview_menu", "grand_overview_form"}, {"puzzle_game_overview_menu", "overview_form"},
        {"combat_instructions_menu", "combat_instructions_form"}, {"Scoring_menu", "scoring_form"},
        {"why_play_menu", "why_play_form"}, {"Suggestions_menu", "suggestions_form"},
        {"no_solution_menu", "no_solution_form"}, {"about_menu", "about_form"}};
    for (auto [entry, name] : entries) {
        w.menu_of_game().item(entry).click();
        Form* first = p.ctx().find(name);
        ASSERT_NE(first, nullptr) << entry;
        EXPECT_TRUE(first->window()->isVisible());
        // processEvents lets the activation be delivered before activeWindow is read.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), first->window()) << name;
    }
    // A second choice of an open page brings that same page to the front.
    for (auto [entry, name] : entries) {
        // The pointer is taken before the second click, so the check proves the same object comes
        // back and no new page is made.
        Form* before = p.ctx().find(name);
        w.menu_of_game().item(entry).click();
        EXPECT_EQ(p.ctx().find(name), before) << name;
        EXPECT_EQ(open_count(name), 1) << name;
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), before->window()) << name;
    }
    // Opening eight pages neither replaced the game nor changed its level, and no message box was
    // asked.
    EXPECT_EQ(&p.window<threeDM>("threeDM"), &w);
    EXPECT_EQ(p.state().game_code, 3);
    EXPECT_TRUE(p.boxes().asked.empty());
}

TEST_F(HelpTest, TheWelcomeWindowsGrandOverviewButtonOpensThePageAboveIt) {
    p.state().sound_on = false;
    auto& welcome = dynamic_cast<welcome_form&>(page("welcome_form"));
    welcome.grand_overview_button_Click();
    // A second click must not open a second grand overview.
    welcome.grand_overview_button_Click();
    EXPECT_EQ(open_count("grand_overview_form"), 1);
    EXPECT_TRUE(p.is_open("welcome_form"));
    dynamic_cast<grand_overview_form&>(*p.ctx().find("grand_overview_form")).play_button_Click();
    p.settle();
    EXPECT_FALSE(p.is_open("grand_overview_form"));
    EXPECT_TRUE(p.is_open("welcome_form"));
}

TEST_F(HelpTest, OkClosesEachPageQuietlyExceptTheGrandOverviewsClickSound) {
    struct Case {
        const char* page;
        const char* ok;
        bool sound;
    } cases[] = {{"overview_form", "ok_command", false},      {"grand_overview_form", "play_button", true},
                 {"why_play_form", "ok_command", false},      {"suggestions_form", "ok_command", false},
                 {"combat_instructions_form", "ok_command", false}, {"scoring_form", "ok_command", false}};
    // Each page runs once with sound on and once with it off. It is reopened in the second round
    // because the first round closed it.
    for (bool sound_on : {true, false}) {
        for (const auto& c : cases) {
            p.state().sound_on = sound_on;
            // Cleared so each case sees only the sounds of its own click.
            p.sound().played.clear();
            testing_support::click(*page(c.page).button(c.ok).push_button());
            p.settle();
            EXPECT_FALSE(p.is_open(c.page)) << c.page;
            EXPECT_EQ(p.sound().played, (c.sound && sound_on ? std::vector<std::string>{"Musica.wav"}
                                                             : std::vector<std::string>{}))
                << c.page;
        }
    }
    EXPECT_TRUE(p.boxes().asked.empty());
}

// ------------------------------------------------------------ looks

TEST_F(HelpTest, PagesAreLaidOutAsTheirLayoutsSay) {
    struct Case {
        const char* page;
        const char* caption;
        const char* title;
        const char* heading;
        // panel tells whether a second text box, Text2, exists; when it does, it must take no
        // focus.
        bool scroll_bar, framed, enabled, panel;
        const char* focus;  // the control with the focus when the page opens
    } cases[] = {
        {"overview_form", " Quorbit", "Label3", "Puzzle Game Overview", false, false, true, true, "Text1"},
        {"grand_overview_form", " Quorbit", "Label3", "Grand Overview", true, false, true, true, "play_button"},
        {"why_play_form", " Quorbit", "Label4", "Why Play?", false, false, true, true, "ok_command"},
        {"suggestions_form", "Quorbit", "Label3", "Puzzle Game Tips and Strategies", true, true, true, false,
         "ok_command"},
        {"combat_instructions_form", " Quorbit", "Label4", "Combat Game Instructions", false, true, false, false,
         "ok_command"},
    };
    for (const auto& c : cases) {
        Form& f = page(c.page);
        // Activating the window and processing events makes focusWidget report the control that
        // holds the focus when the page opens.
        f.window()->activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(f.caption(), c.caption);
        // All five pages share a 632 by 444 client area and a cyan back colour.
        EXPECT_EQ(f.client_width(), 632);
        EXPECT_EQ(f.client_height(), 444);
        EXPECT_EQ(f.back_color(), colors::cyan);
        Label& title = f.label(c.title, 0);
        EXPECT_EQ(title.caption(), c.heading);
        EXPECT_EQ(title.fore_color(), (Color{0, 0, 192}));
        QPlainTextEdit& text = editor(f);
        // The scroll bar is counted as present only when its policy is always-on.
        EXPECT_EQ(text.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.scroll_bar) << c.page;
        EXPECT_EQ(text.frameShape() != QFrame::NoFrame, c.framed) << c.page;
        EXPECT_EQ(text.isEnabled(), c.enabled) << c.page;
        EXPECT_TRUE(text.isReadOnly());
        if (c.panel) EXPECT_EQ(editor(f, "Text2").focusPolicy(), Qt::NoFocus);
        else EXPECT_EQ(f.find_control("Text2"), nullptr);
        QWidget* focus = f.window()->focusWidget();
        // A Text1 focus is compared with the editor widget itself; any other focus is compared
        // with the named button's push button.
        QWidget* expected = std::string(c.focus) == "Text1" ? static_cast<QWidget*>(&text)
                                                            : f.button(c.focus).push_button();
        EXPECT_EQ(focus, expected) << c.page;
        // Every button on the page must show the hand pointer.
        for (Control* control : f.all_controls()) {
            if (control->kind() == Kind::Button) {
                EXPECT_EQ(control->pointer(), Pointer::Hand) << control->name();
            }
        }
        EXPECT_FALSE(f.image("hand_icon_image").visible());
    }
    // The disabled Combat text is greyed on its white panel.
    QPalette pal = editor(p.window<Form>("combat_instructions_form")).palette();
    EXPECT_EQ(pal.color(QPalette::Disabled, QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(pal.color(QPalette::Disabled, QPalette::Text), QColor(128, 128, 128));
}

TEST_F(HelpTest, EveryTextFitsItsBoxAtTheLayoutSize) {
    // Texts without a scroll bar show all of themselves.
    for (const char* name : {"overview_form", "why_play_form", "combat_instructions_form"}) {
        QPlainTextEdit& text = editor(page(name));
        // Processing events lets the document lay itself out before the scroll range is read.
        QApplication::processEvents();
        EXPECT_EQ(text.verticalScrollBar()->maximum(), 0) << name;
    }
    // The why-play points are one line each; the tips' own lines never wrap.
    for (const char* name : {"why_play_form", "suggestions_form"}) {
        QPlainTextEdit& text = editor(page(name));
        QApplication::processEvents();
        // Each QTextBlock is one paragraph between line ends, so a line count of at most 1 means
        // that paragraph never wrapped in the box.
        for (QTextBlock b = text.document()->begin(); b.isValid(); b = b.next()) {
            ASSERT_NE(b.layout(), nullptr);
            EXPECT_LE(b.layout()->lineCount(), 1) << name << ": " << b.text().toStdString();
        }
    }
    // The labels' texts end above what lies under them.
    auto height_of = [&](Label& l) {
        QFontMetrics fm(make_font(l.font_spec(), p.ctx().font_dpi));
        QString text = QString::fromStdString(l.caption()).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return fm.boundingRect(QRect(0, 0, l.width(), 100000), Qt::TextWordWrap | Qt::AlignTop, text).height();
    };
    Form& scoring = page("scoring_form");
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        Label& l = scoring.label(name);
        // Each scoring label's text fits inside its own height.
        EXPECT_LE(height_of(l), l.height()) << name;
    }
    Label& heading2 = scoring.label("Label5", 0);
    Label& heading3 = scoring.label("Label6", 0);
    // Each label's text bottom must lie at or above the heading under it; for Label3 the limit is
    // the OK button.
    EXPECT_LE(scoring.label("Label1").top() + height_of(scoring.label("Label1")), heading2.top());
    EXPECT_LE(scoring.label("Label2").top() + height_of(scoring.label("Label2")), heading3.top());
    EXPECT_LE(scoring.label("Label3").top() + height_of(scoring.label("Label3")), scoring.button("ok_command").top());
    Form& no_solution = page("no_solution_form");
    Label& words = no_solution.label("Label1");
    // On the no-solution page the words must end above the picture.
    EXPECT_LE(words.top() + height_of(words), no_solution.image("Image1").top());
}

// ------------------------------------------------------------ texts

TEST_F(HelpTest, TextsHaveTheirShapeAndEndWithOneLineEnd) {
    // The pages are opened first so text_of can find them through p.window.
    for (const char* name : TEXT_PAGES) page(name);
    struct Case {
        const char* page;
        std::size_t paragraphs;
    } cases[] = {{"overview_form", 4}, {"why_play_form", 6}, {"combat_instructions_form", 3}};
    for (const auto& c : cases) {
        std::string text = text_of(c.page);
        ASSERT_GE(text.size(), 2u);
        // The text must end in exactly one line end. Stripping it and splitting at blank lines
        // then catches any extra one: "a\r\n\r\n" leaves the part "a\r\n", which fails the no-CR
        // check below.
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << c.page;
        std::vector<std::string> paragraphs = split(text.substr(0, text.size() - 2), "\r\n\r\n");
        EXPECT_EQ(paragraphs.size(), c.paragraphs) << c.page;
        for (const std::string& para : paragraphs) {
            EXPECT_FALSE(para.empty()) << c.page;
            EXPECT_EQ(para.find('\r'), std::string::npos) << c.page;
            if (std::string(c.page) == "why_play_form") {
                // rfind with position 0 is a prefix test: each why-play paragraph starts with that
                // three-byte sequence and a blank.
                EXPECT_EQ(para.rfind("\xE2\x80\xA2 ", 0), 0u) << para;
            }
        }
    }
    // The grand overview: thirteen blocks, the seventh a heading after an extra empty line.
    std::string grand = text_of("grand_overview_form");
    // The text must end with a full stop and a single line end.
    EXPECT_EQ(grand.substr(grand.size() - 3), ".\r\n") << "one line end at the end";
    std::vector<std::string> blocks = split(grand.substr(0, grand.size() - 2), "\r\n\r\n");
    ASSERT_EQ(blocks.size(), 13u);
    // The seventh block, index 6, starts with a CR LF left over from three line ends in a row;
    // that is the extra empty line before the heading.
    EXPECT_EQ(blocks[6], "\r\nPuzzle Games");
    // The tips: "+++" then "++", two with a leading blank, one extra empty
    // line before tips 2, 4 and 6; lines of at most 87 characters.
    std::string tips = text_of("suggestions_form");
    EXPECT_EQ(tips.substr(tips.size() - 3), ".\r\n");
    // Lines are split after dropping the final line end, so the last element is the last real
    // line.
    std::vector<std::string> lines = split(tips.substr(0, tips.size() - 2), "\r\n");
    std::vector<std::string> tip_starts;
    std::vector<int> empty_lines_before;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 87u) << lines[i];
        // Only lines with "++" at index 0 or 1 start a tip; npos is also greater than 1, so lines
        // without "++" are skipped.
        if (lines[i].find("++") > 1) continue;
        // The search for a blank starts at index 1, so a leading blank stays. For example, " ++
        // Try" gives " ++", and "+++ Use" gives "+++".
        tip_starts.push_back(lines[i].substr(0, lines[i].find(' ', 1)));
        int empty = 0;
        while (empty < static_cast<int>(i) && lines[i - 1 - empty].empty()) ++empty;
        empty_lines_before.push_back(empty);
    }
    EXPECT_EQ(tip_starts, (std::vector<std::string>{"+++", "++", " ++", "++", " ++", "++", "++"}));
    // The first tip has no empty line before it; after that the counts alternate 2 and 1, giving
    // the extra empty line before tips 2, 4 and 6.
    EXPECT_EQ(empty_lines_before, (std::vector<int>{0, 2, 1, 2, 1, 2, 1}));
}

TEST_F(HelpTest, TextsStateTheirFactsAndEverySumInThemIsRight) {
    for (const char* name : TEXT_PAGES) page(name);
    Form& scoring = page("scoring_form");
    Form& no_solution = page("no_solution_form");
    // Text pages are keyed by page name, and the scoring and no-solution captions by short keys.
    std::map<std::string, std::string> texts;
    for (const char* name : TEXT_PAGES) texts[name] = text_of(name);
    texts["scoring"] = scoring.label("Label1").caption();
    texts["bonuses"] = scoring.label("Label2").caption();
    texts["ranks"] = scoring.label("Label3").caption();
    texts["no_solution"] = no_solution.label("Label1").caption();

    // Substrings each text must contain. Some include "\r\n", so the line ends at those spots are
    // checked as well.
    const std::pair<const char*, std::vector<std::string>> facts[] = {
        {"overview_form",
         {"Quorbit", "three-number game", "four-number game", "five-number game", "four levels",
          "never more than two", "time-trial game", "ten-problem game", "Options menu", "level one"}},
        {"grand_overview_form",
         {"Basic", "Intermediate", "Advanced", "choices 10, 12, 16, 18 and 20. The answer is 18",
          "choices 9, 12, 16, 19 and 22. The answer is 9, by addition: 6 + 3 = 9",
          "choices 2, 3, 6, 9 and 18. There are four answers",
          "6 + 3 = 9, 6 - 3 = 3, 6 x 3 = 18 and 6 / 3 = 2", "Only 6 is wrong", "3, 4, 5 = 2",
          "3 + 4 = 7", "7 - 5 = 2", "exactly once", "four levels of difficulty", "Ten Problem game",
          "time-trial game", "help screen"}},
        {"why_play_form",
         {"scores quickly", "problem solving, prealgebra, factoring and the four operations", "fun",
          "12 levels", "Combat", "without students even noticing"}},
        {"suggestions_form",
         {"(1, 4, 5) = 25", "5 x 5", "(1 + 4) x 5 = 25", "15  =  5 x 3", "20  =  10 x 2  =  5 x 4",
          "12  =  3 x 4    =  2 x 6", "(2, 3, 5, 7, 11, 13, 17, 19, 23", "(3, 4, 9, 10) = 2",
          "(2, 4, 6, 15) = 15", "(1, 4, 6, 11) = 50", "6 + 44 = 50", "(5, 9, 18) = 7", "(5, 2) = 7",
          "18 / 9 = 2", "(3, 5, 8) = 43", "(5, 8) = 40", "all\r\nfour operations", "Settings menu",
          "except at level one of\r\nthe three-number game"}},
        {"combat_instructions_form",
         {"Combat!", "\"Q Player\"", "\"P Player\"", "\"Q\" key", "\"P\" key", "steal", "\"Skip Problem\"",
          "worth 1 point", "-1 point", "5 points wins"}},
        {"scoring",
         {"100 points", "time bonus", "at most 50 points", "four-number problem",
          "At level one of the three-number game a hint does not halve the points"}},
        {"bonuses", {"TIME BONUS", "20 percent", "time-trial"}},
        {"ranks", {"1230", "level 3 of the four-number game", "'Zenithar.'", "more than 10 games", "last 10"}},
        {"no_solution",
         {"'No Solution'", "levels three and four", "real life", "never has more than two", "Good luck!"}},
    };
    for (const auto& [key, wanted] : facts) {
        for (const std::string& fact : wanted) {
            EXPECT_NE(texts[key].find(fact), std::string::npos) << key << " lacks: " << fact;
        }
    }
    // No text may contain a sum that works out wrong under the x-and-/-first rule.
    for (const auto& [key, text] : texts) EXPECT_EQ(wrong_sums(text), std::vector<std::string>{}) << key;
    // The sum checker itself finds a wrong sum, with x before +.
    EXPECT_EQ(wrong_sums("so 5 x 8 + 3 = 43, and 3 ? 6: 3 - 6 = 3"), std::vector<std::string>{" 3 - 6 = 3"});

    // The scoring texts: seven blanks before every paragraph, the bonuses in two
    // paragraphs joined by one carriage return.
    for (const char* key : {"scoring", "bonuses", "ranks"}) {
        // The first eight characters must be seven blanks plus the eighth character, and that
        // character must not be a blank, so each paragraph has exactly seven leading blanks.
        for (const std::string& para : split(texts[key], "\r")) {
            EXPECT_EQ(para.substr(0, 8), "       " + para.substr(7, 1)) << key;
            EXPECT_NE(para[7], ' ') << key;
        }
    }
    EXPECT_EQ(split(texts["bonuses"], "\r").size(), 2u);
    // The no-solution caption is five paragraphs joined by double CRs, the last being "Good
    // luck!", with no single CR left inside any of them.
    std::vector<std::string> paragraphs = split(texts["no_solution"], "\r\r");
    ASSERT_EQ(paragraphs.size(), 5u);
    EXPECT_EQ(paragraphs[4], "Good luck!");
    for (const std::string& para : paragraphs) EXPECT_EQ(para.find('\r'), std::string::npos);
}

// ------------------------------------------------------------ printing

TEST_F(HelpTest, PrintSendsTitleEmptyLineAndTheWrappedTextOfThePage) {
    const std::pair<const char*, const char*> titles[] = {{"overview_form", "Puzzle Game Overview"},
                                                          {"grand_overview_form", "Grand Overview"},
                                                          {"why_play_form", "Why Play?"},
                                                          {"suggestions_form", "Puzzle Game Tips"},
                                                          {"combat_instructions_form", "Combat Game Instructions"}};
    for (auto [name, title] : titles) {
        // Cleared each round, so documents[0] is always this page's print.
        p.printer().documents.clear();
        testing_support::click(*page(name).button("print_command").push_button());
        ASSERT_EQ(p.printer().documents.size(), 1u) << name;
        const std::vector<std::string>& printed = p.printer().documents[0];
        ASSERT_GT(printed.size(), 3u);
        EXPECT_EQ(printed[0], title);
        EXPECT_EQ(printed[1], "");
        // The page's own text, as written with its CR LF line ends, broken for printing.
        RecordingPrinter expected;
        // The expected print comes from running print_help_text on the layout's own text into a
        // separate recorder. A page must therefore print that text with its CR LF line ends, not
        // the editor's version.
        print_help_text(expected, title, layout_text(name));
        EXPECT_EQ(printed, expected.documents.at(0)) << name;
        // Printing leaves the page open.
        EXPECT_TRUE(p.is_open(name));
    }
    // The Combat page's long paragraphs come out broken at blanks after about
    // seventy characters.
    const std::vector<std::string>& combat = p.printer().documents[0];
    ASSERT_GT(combat.size(), 12u);
    // Index 2 skips the title and the empty line. A line followed by a non-empty line was broken
    // at a blank at position 70 or later, so it holds at least 69 characters, and its follow-on
    // line starts with that blank.
    for (std::size_t i = 2; i < combat.size(); ++i) {
        EXPECT_LE(combat[i].size(), 85u) << combat[i];
        if (!combat[i].empty() && i + 1 < combat.size() && !combat[i + 1].empty()) {
            EXPECT_GE(combat[i].size(), 69u) << combat[i];
            EXPECT_EQ(combat[i + 1][0], ' ');
        }
    }
    // Printing plays no sound and asks no question.
    EXPECT_TRUE(p.sound().played.empty());
    EXPECT_TRUE(p.boxes().asked.empty());
}

// ------------------------------------------------------------ the no-solution page

TEST_F(HelpTest, NoSolutionPlayBeforeAnyLevelEntryOnlyClosesThePage) {
    // A fresh state has chosen no level yet.
    ASSERT_TRUE(p.state().no_level_chosen_yet);
    threeDM& w = game(1);
    p.state().sound_on = true;
    // At level 1 the menu entry is disabled, so the click opens nothing.
    w.menu_of_game().item("no_solution_menu").click();  // disabled at level 1
    EXPECT_FALSE(p.is_open("no_solution_form"));
    // The level-1 game is discarded and the state settled before the game is reopened at level 3.
    p.ctx().find("threeDM")->discard();
    p.settle();
    threeDM& below = game(3);
    below.menu_of_game().item("no_solution_menu").click();
    auto& page = p.window<no_solution_form>("no_solution_form");
    // With no level entry made yet, Play only closes the page: the same game stays, it is the only
    // open form, and Musica.wav plays because sound is on.
    page.play_button_Click();
    p.settle();
    EXPECT_FALSE(p.is_open("no_solution_form"));
    EXPECT_EQ(&p.window<threeDM>("threeDM"), &below);
    EXPECT_EQ(p.ctx().open_forms().size(), 1u);
    EXPECT_EQ(p.sound().played, std::vector<std::string>{"Musica.wav"});
    EXPECT_TRUE(p.boxes().asked.empty());
}

TEST_F(HelpTest, NoSolutionPlayOnTheWayToALevelOpensThatLevel) {
    // With the page unseen, choosing a level shows the no-solution page first; sound is off, so no
    // Musica.wav is expected.
    p.state().seen_no_solution_page = false;
    p.state().sound_on = false;
    threeDM& w = game(1);
    // This is the level entry at index 2, which the checks below tie to level 3.
    w.menu_of_game().item("three_number_level_menu", 2).click();
    p.settle();
    // The game window is closed while the page is shown.
    EXPECT_FALSE(p.is_open("threeDM"));
    auto& page = p.window<no_solution_form>("no_solution_form");
    EXPECT_EQ(page.label("Label4", 0).caption(), "No Solution Explanation");
    EXPECT_EQ(page.caption(), "Quorbit");
    EXPECT_EQ(page.image("Image1").picture(), "happy_face");
    testing_support::click(*page.button("play_button").push_button());
    p.settle();
    EXPECT_FALSE(p.is_open("no_solution_form"));
    // The level caption has two blanks before the number.
    EXPECT_EQ(p.window<threeDM>("threeDM").label("game_level_label").caption(), "Level  3");
    EXPECT_EQ(p.state().game_code, 3);
    EXPECT_EQ(std::count(p.sound().played.begin(), p.sound().played.end(), "Musica.wav"), 0);
    EXPECT_TRUE(p.boxes().asked.empty());
}

TEST_F(HelpTest, NoSolutionPlayAfterALevelEntryLeadsToTheGameOfTheGameCode) {
    struct Case {
        int code;
        const char* window;  // nullptr: nothing opens
    } cases[] = {{4, "threeDM"}, {5, "threeD4"}, {8, "threeD4"}, {9, "threeDS"}, {12, "threeDS"},
                 {0, nullptr},   {-1, nullptr},  {-5, nullptr},  {13, nullptr}};
    for (const auto& c : cases) {
        // Every form is closed first, so the open list afterwards holds only what Play opened.
        for (Form* f : p.ctx().open_forms()) f->discard();
        p.settle();
        // The state is marked as having a level chosen, which makes Play follow game_code.
        p.state().no_level_chosen_yet = false;
        p.state().game_code = c.code;
        page("no_solution_form").button("play_button").fire_click();
        p.settle();
        EXPECT_FALSE(p.is_open("no_solution_form")) << c.code;
        std::vector<Form*> open = p.ctx().open_forms();
        if (c.window) {
            ASSERT_EQ(open.size(), 1u) << c.code;
            EXPECT_EQ(open[0]->name(), c.window);
        } else {
            EXPECT_TRUE(open.empty()) << c.code;
        }
    }
    // Opened from the Help menu of the game: Play brings that same game back.
    threeDM& w = game(4);
    w.menu_of_game().item("no_solution_menu").click();
    p.window<no_solution_form>("no_solution_form").play_button_Click();
    p.settle();
    EXPECT_EQ(&p.window<threeDM>("threeDM"), &w);
    EXPECT_EQ(open_count("threeDM"), 1);
    EXPECT_FALSE(p.is_open("no_solution_form"));
}

TEST_F(HelpTest, ClosingTheNoSolutionPageAsksTheQuitQuestion) {
    // The No answer keeps the page open, and the question asked must match QUIT_BOX in every
    // field.
    p.boxes().will_answer(Answer::No);
    Form& first = page("no_solution_form");
    first.close_box();
    p.settle();
    EXPECT_TRUE(p.is_open("no_solution_form"));
    ASSERT_EQ(p.boxes().asked.size(), 1u);
    EXPECT_EQ(p.boxes().asked[0], QUIT_BOX);
    // The Yes answer closes the page and opens the good-bye form.
    p.boxes().will_answer(Answer::Yes);
    first.close_box();
    p.settle();
    EXPECT_FALSE(p.is_open("no_solution_form"));
    EXPECT_TRUE(p.is_open("Good_bye_form"));
    // The text pages close without a question.
    for (const char* name : {"overview_form", "scoring_form", "about_form"}) {
        page(name).close_box();
        p.settle();
        EXPECT_FALSE(p.is_open(name));
    }
    EXPECT_EQ(p.boxes().asked.size(), 2u);
}

// ------------------------------------------------------------ About box

TEST_F(HelpTest, AboutBoxSitsRaisedOverTheCentreAndAnyClickClosesIt) {
    threeDM& w = game(2);
    p.state().sound_on = false;
    p.state().hint_delay = 25;
    p.state().set_mode(TIME_TRIAL);
    // A copy of the state taken before the About box opens, so the fields can be compared after it
    // closes.
    const GameState before = p.state();

    w.menu_of_game().item("about_menu").click();
    auto& about = p.window<about_form>("about_form");
    EXPECT_EQ(about.caption(), " About Quorbit");
    EXPECT_EQ(about.client_width(), 536);
    EXPECT_EQ(about.client_height(), 284);
    EXPECT_TRUE(about.window()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about.label("Label1").caption(), "Quorbit");
    EXPECT_EQ(about.label("Label1").fore_color(), colors::white);
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The box is centred on the primary screen using its outer size, then raised by
    // to_pixels(200).
    EXPECT_EQ(about.left(), screen.x() + (screen.width() - about.outer_width()) / 2);
    EXPECT_EQ(about.top(), screen.y() + (screen.height() - about.outer_height()) / 2 - to_pixels(200));
    // A press alone closes nothing; the click on the surface does.
    testing_support::press(*about.client(), 300, 250);
    EXPECT_TRUE(p.is_open("about_form"));
    testing_support::release(*about.client(), 300, 250);
    p.settle();
    EXPECT_FALSE(p.is_open("about_form"));

    // So does a click on its title.
    w.menu_of_game().item("about_menu").click();
    testing_support::click(p.window<about_form>("about_form").label("Label1"));
    p.settle();
    EXPECT_FALSE(p.is_open("about_form"));

    // Opening and closing the About box leaves the game window and the listed state fields as they
    // were.
    EXPECT_EQ(&p.window<threeDM>("threeDM"), &w);
    EXPECT_EQ(p.ctx().open_forms().size(), 1u);
    EXPECT_EQ(p.state().game_code, before.game_code);
    EXPECT_EQ(p.state().game_type, before.game_type);
    EXPECT_EQ(p.state().time_trial_game, before.time_trial_game);
    EXPECT_EQ(p.state().hint_delay, before.hint_delay);
    EXPECT_EQ(p.state().sound_on, before.sound_on);
    EXPECT_TRUE(p.boxes().asked.empty());
}

}  // namespace
