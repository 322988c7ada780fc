// The game menu of the five windows: the trees, the level start, the modes,
// the settings, the help entries, Exit and the Time Trial suggestion.
#include <sstream>

#include "harness.h"
#include "shell/game_menu.h"
#include "shell/windows.h"

using namespace forms;
using namespace quorbit;
using testing_support::Program;

namespace {

// A window with the game menu, standing in for a game window or the score board.
class MenuStandIn : public MainForm {
public:
    // Builds a "forms_test_form" window under the given name and attaches a game menu of the given
    // kind to it. The menu member is constructed after the MainForm base, so it can attach to the
    // finished form.
    MenuStandIn(Context& ctx, const std::string& name, MenuWindow kind)
        : MainForm(ctx, "forms_test_form", name), menu(*this, kind) {}
    // Each load clears moving_on and counts itself. The mode tests rely on the count to tell a
    // freshly loaded window from the one that was open before.
    void Form_Load() override {
        moving_on = false;
        ++loads;
    }
    GameMenu menu;
    // Counts the Form_Load calls on this instance only. A window that was opened anew reads 1.
    int loads = 0;
};

// Pairs each window name with the menu kind that window gets. register_stand_ins uses these pairs
// to make every name open a MenuStandIn carrying the matching menu.
const std::pair<const char*, MenuWindow> KINDS[] = {{"threeDM", MenuWindow::threeDM},
                                                     {"threeD4", MenuWindow::threeD4},
                                                     {"threeDS", MenuWindow::threeDS},
                                                     {"Multiple_Choice_form", MenuWindow::Multiple_Choice_form},
                                                     {"show_scores_form", MenuWindow::show_scores_form}};

void register_stand_ins(Program& p) {
    for (auto [name, kind] : KINDS) {
        // The name is captured as a std::string, so each factory holds its own text. The kind is
        // captured by value, so a window opened later by that name gets the right menu.
        p.ctx().register_window(name, [name = std::string(name), kind = kind](Context& c) {
            return std::make_unique<MenuStandIn>(c, name, kind);
        });
    }
    // Help pages and tutorials open as plain Forms. They carry no menu, so the tests can only
    // check whether they are open. Passing one of these names to MenuTest::open throws.
    for (const char* page : {"instructions_form", "no_solution_form", "multple_choice_instructions_form",
                             "grand_overview_form", "overview_form", "combat_instructions_form", "scoring_form",
                             "why_play_form", "suggestions_form", "about_form"}) {
        p.ctx().register_window(page, [page = std::string(page)](Context& c) {
            return std::make_unique<Form>(c, "forms_test_form", page);
        });
    }
}

// Renders the menu bar as one line per item. Each level is indented two more spaces, an item's
// index follows its name in parentheses, and the caption follows in quotes. For example, the Sound
// entry prints as `  sound_menu "Sound"` at depth 1.
std::string dump(const MenuBar& bar) {
    std::ostringstream out;
    // A std::function is used so the lambda can call itself for each child.
    std::function<void(const MenuItem&, int)> walk = [&](const MenuItem& m, int depth) {
        out << std::string(2 * depth, ' ') << m.name();
        // Only items that belong to an indexed group show an index. Items with a negative index
        // print their name alone.
        if (m.index() >= 0) out << '(' << m.index() << ')';
        out << " \"" << m.caption() << "\"\n";
        for (const MenuItem* c : m.children()) walk(*c, depth + 1);
    };
    // The bar lists every item, nested or not. Starting the walk only at items without a parent
    // prints each item exactly once, under its own parent.
    for (const auto& m : bar.items()) {
        if (!m->parent()) walk(*m, 0);
    }
    return out.str();
}

// Produces the four level entries of one puzzle group at depth 3 (six blanks). Index i gets the
// caption "Level i+1", so levels("x") begins with `      x(0) "Level 1"`.
std::string levels(const char* group) {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        s += std::string("      ") + group + "(" + std::to_string(i) + ") \"Level " + std::to_string(i + 1) + "\"\n";
    }
    return s;
}

// The Settings subtree at depth 1. It is appended to the Options menu of the three game windows
// and the warm-up window; the score board has none. Index 12 is the No Hint choice that the
// settings test sets to 1000.
const std::string SETTINGS =
    "settings_menu \"Settings\"\n"
    "  sound_menu \"Sound\"\n"
    "    sound_control_menu(0) \"On\"\n"
    "    sound_control_menu(1) \"Off\"\n"
    "  hint_delay_menu \"Hint Delay\"\n"
    "    second_menu(0) \"5 seconds\"\n    second_menu(1) \"10 seconds\"\n    second_menu(2) \"15 seconds\"\n"
    "    second_menu(3) \"20 seconds\"\n    second_menu(4) \"25 seconds\"\n    second_menu(5) \"30 seconds\"\n"
    "    second_menu(6) \"35 seconds\"\n    second_menu(7) \"40 seconds\"\n    second_menu(8) \"45 seconds\"\n"
    "    second_menu(9) \"50 seconds\"\n    second_menu(10) \"55 seconds\"\n    second_menu(11) \"60 seconds\"\n"
    "    second_menu(12) \"No Hint\"\n";

// The Basic Warm-up subtree shared by the three game windows and the score board. The warm-up
// window lists its own version, with basic_menu entries and a different Subtraction caption.
const std::string BASIC =
    "  warmup_menu \"Basic Warm-up Game\"\n"
    "    basic_warmup_menu(0) \"Addition\"\n    basic_warmup_menu(1) \"Subtraction\"\n"
    "    basic_warmup_menu(2) \"Multiplication\"\n    basic_warmup_menu(3) \"Division\"\n";

// Compares the whole tree as text, byte for byte. Any change to an entry's name, index, caption or
// position, including letter case and spacing, fails here.
TEST(GameMenuTree, ThreeNumberWindow) {
    Program p;
    MenuStandIn w(p.ctx(), "threeDM", MenuWindow::threeDM);
    EXPECT_EQ(dump(w.menu_bar()),
              "Game_menu \"Game\"\n"
              "  normal_menu \"Puzzle Game\"\n"
              "    Three_game \"Three Number Game\"\n" + levels("three_number_level_menu") +
              "    Four_game \"Four Number Game\"\n" + levels("four_number_level_menu") +
              "    Five_game \"Five Number Game\"\n" + levels("five_number_level_menu") + BASIC +
              "  intermediate_menu \"Intermediaite Warmup Game\"\n"
              "  advanced_menu \"Advanced Warmup Game\"\n"
              "Options_menu \"Options\"\n"
              "  Ten_Problem_Game_menu \"Ten Problem Game\"\n"
              "  Time_Trial_menu \"Time Trial Game\"\n"
              "  combat_menu \"Combat !  Two Player Game\"\n" + SETTINGS +
              "Help_menu \"Help\"\n"
              "  overview_menu \"Overview\"\n"
              "    grand_overview_menu \"Grand Overview\"\n"
              "    puzzle_game_overview_menu \"Puzzle Game Overview\"\n"
              "  Instructions_menu \"Instructions\"\n"
              "    puzzle_game_instructions_menu \"Puzzle Game\"\n"
              "    multiple_choice_instructions_menu(0) \"Intermediate Multiple Choice Warm-up Game\"\n"
              "    multiple_choice_instructions_menu(1) \"Advanced Multiple Choice Warm-up Game\"\n"
              "  combat_instructions_menu \"Combat Game Instructions\"\n"
              "  Scoring_menu \"Scoring\"\n"
              "  why_play_menu \"Why Play?\"\n"
              "  Suggestions_menu \"Game Tips\"\n"
              "  no_solution_menu \"No Solution Explanation\"\n"
              "  about_menu \"About Quorbit\"\n"
              "Exit_menu \"Exit\"\n");
}

// Differs from the three-number window in its puzzle entry names, its level group names, the
// lower-case time_trial_menu and some captions. Each difference is pinned exactly.
TEST(GameMenuTree, FourNumberWindow) {
    Program p;
    MenuStandIn w(p.ctx(), "threeD4", MenuWindow::threeD4);
    EXPECT_EQ(dump(w.menu_bar()),
              "Game_menu \"Game\"\n"
              "  normal_menu \"Puzzle Game\"\n"
              "    Three_numberg \"Three Number Game\"\n" + levels("three_number_game_level") +
              "    Four_numberg \"Four Number Game\"\n" + levels("four_number_game_level") +
              "    Five_numberg \"Five Number Game\"\n" + levels("five_number_game_level") + BASIC +
              "  intermediate_menu \"Intermediate Warm-up Game\"\n"
              "  advanced_menu \"Advanced Warm-up Game\"\n"
              "Options_menu \"Options\"\n"
              "  Ten_Problem_Game_menu \"Ten Problem Game\"\n"
              "  time_trial_menu \"Time Trial Game\"\n"
              "  combat_menu \"Combat !  Two Player Game\"\n" + SETTINGS +
              "Help_menu \"Help\"\n"
              "  overview_menu \"Overview\"\n"
              "    grand_overview_menu \"Grand Overview\"\n"
              "    puzzle_game_overview_menu \"Puzzle Game Overview\"\n"
              "  Instructions_menu \"Instructions\"\n"
              "    puzzle_game_instructions_menu \"Puzzle Game\"\n"
              "    multiple_choice_instructions_menu(0) \"Intermediate Multiple Choice Warm-up Game\"\n"
              "    multiple_choice_instructions_menu(1) \"Advanced Multiple Choice Warm-up Game \"\n"
              "  combat_instructions_menu \"Combat Game Instructions\"\n"
              "  Scoring_menu \"Scoring\"\n"
              "  why_play_menu \"Why Play?\"\n"
              "  Suggestions_menu \"Puzzle Game Tips and Strategies\"\n"
              "  no_solution_menu \"No Solution Explanation\"\n"
              "  about_menu \"About Quorbit\"\n"
              "Exit_menu \"Exit\"\n");
}

// Unlike the other two game windows, it has no Combat entry, no combat instructions entry and no
// no-solution entry. Its Time Trial caption is shorter, and its Help entries puzzle_game_overview,
// puzzle_game_instructions and multiple_choice_instructions drop the _menu ending.
TEST(GameMenuTree, FiveNumberWindow) {
    Program p;
    MenuStandIn w(p.ctx(), "threeDS", MenuWindow::threeDS);
    EXPECT_EQ(dump(w.menu_bar()),
              "Game_menu \"Game\"\n"
              "  normal_menu \"Puzzle Game\"\n"
              "    threeng \"Three Number Game\"\n" + levels("three_number_level_menu") +
              "    fourng \"Four Number Game\"\n" + levels("four_number_level_menu") +
              "    fiveng \"Five Number Game\"\n" + levels("five_number_level_menu") + BASIC +
              "  intermediate_menu \"Intermediate Warm-up Game\"\n"
              "  advanced_menu \"Advanced Warm-up Game\"\n"
              "Options_menu \"Options\"\n"
              "  Ten_Problem_Game_menu \"Ten Problem Game\"\n"
              "  Time_Trial_menu \"Time Trial\"\n" + SETTINGS +
              "Help_menu \"Help\"\n"
              "  overview_menu \"Overview\"\n"
              "    grand_overview_menu \"Grand Overview\"\n"
              "    puzzle_game_overview \"Puzzle Game Overview\"\n"
              "  Instructions_menu \"Instructions\"\n"
              "    puzzle_game_instructions \"Puzzle Game\"\n"
              "    multiple_choice_instructions(0) \"Intermediate Multiple Choice Warm-up Game\"\n"
              "    multiple_choice_instructions(1) \"Advanced Multiple Choice Warm-up Game\"\n"
              "  Scoring_menu \"Scoring\"\n"
              "  why_play_menu \"Why Play?\"\n"
              "  Suggestions_menu \"Game Tips and Strategies\"\n"
              "  about_menu \"About Quorbit\"\n"
              "Exit_menu \"Exit\"\n");
}

// Here the three puzzle entries form one indexed group, puzzle_type_menu 0 to 2. The top-level
// entries game_menu, help_menu and exit_menu start with a lower-case letter.
TEST(GameMenuTree, WarmUpWindow) {
    Program p;
    MenuStandIn w(p.ctx(), "Multiple_Choice_form", MenuWindow::Multiple_Choice_form);
    EXPECT_EQ(dump(w.menu_bar()),
              "game_menu \"Game\"\n"
              "  main_game_menu \"Puzzle Game\"\n"
              "    puzzle_type_menu(0) \"Three Number Game\"\n" + levels("three_puzzle_level_menu") +
              "    puzzle_type_menu(1) \"Four Number Game\"\n" + levels("Four_puzzle_level_menu") +
              "    puzzle_type_menu(2) \"Five Number Game\"\n" + levels("five_puzzle_level_menu") +
              "  warmup_menu \"Basic Warm-up Game\"\n"
              "    basic_menu(0) \"Addition\"\n    basic_menu(1) \"Subtraction Only\"\n"
              "    basic_menu(2) \"Multiplication\"\n    basic_menu(3) \"Division\"\n"
              "  intermediate_menu \"Intermediate Warm-up Game\"\n"
              "  advanced_menu \"Advanced Warm-up Game\"\n"
              "Options_menu \"Options\"\n"
              "  Ten_Problem_Game_Menu \"Ten Problem Game\"\n"
              "  Time_Trial_Menu \"Time Trial Game\"\n" + SETTINGS +
              "help_menu \"Help\"\n"
              "  overview_menu \"Overview\"\n"
              "    grand_overview_menu \"Grand Overview\"\n"
              "    puzzle_game_overview \"Puzzle Game Overview\"\n"
              "  instructions_menu \"Instructions\"\n"
              "    puzzle_game_instructions_menu \"Puzzle Game\"\n"
              "    multiple_choice_instructions_menu(0) \"Intermediate Multiple Choice Warm-up Game\"\n"
              "    multiple_choice_instructions_menu(1) \"Advanced Multiple Choice Warm-up Game\"\n"
              "  scoring_menu \"Scoring\"\n"
              "  why_play_menu \"Why Play?\"\n"
              "  suggestions_menu \"Puzzle Game Tips and Strategies\"\n"
              "  about_menu \"About Quorbit\"\n"
              "exit_menu \"Exit\"\n");
}

// The score board has no Options menu at all. Its Help group of warm-up instructions is named
// warmup_game_instructions.
TEST(GameMenuTree, ScoreBoard) {
    Program p;
    MenuStandIn w(p.ctx(), "show_scores_form", MenuWindow::show_scores_form);
    EXPECT_EQ(dump(w.menu_bar()),
              "Game_menu \"Game\"\n"
              "  normal_menu \"Puzzle Game\"\n"
              "    threeng \"Three Number Game\"\n" + levels("three_number_level_menu") +
              "    fourng \"Four Number Game\"\n" + levels("four_number_level_menu") +
              "    fiveng \"Five Number Game\"\n" + levels("five_number_level_menu") + BASIC +
              "  intermediate_menu \"Intermediate Warm-up Game\"\n"
              "  advanced_menu \"Advanced Warm-up Game\"\n"
              "Help_menu \"Help\"\n"
              "  overview_menu \"Overview\"\n"
              "    grand_overview_menu \"Grand Overview\"\n"
              "    puzzle_game_overview_menu \"Puzzle Game Overview\"\n"
              "  Instructions_menu \"Instructions\"\n"
              "    puzzle_game_instructions_menu \"Puzzle Game\"\n"
              "    warmup_game_instructions(0) \"Intermediate Multiple Choice Warm-up Game\"\n"
              "    warmup_game_instructions(1) \"Advanced Multiple Choice Warm-up Game\"\n"
              "  Scoring_menu \"Scoring\"\n"
              "  why_play_menu \"Why Play?\"\n"
              "  Suggestions_menu \"Game Tips and Strategies\"\n"
              "  about_menu \"About Quorbit\"\n"
              "Exit_menu \"Exit\"\n");
}

// Every test that uses this fixture starts with all five menu windows and all ten pages registered
// and the player Ann signed in.
struct MenuTest : ::testing::Test {
    Program p;
    void SetUp() override {
        register_stand_ins(p);
        p.state().sign_in("Ann");
        // Marking the puzzle tutorial as seen lets level entries go straight to their game.
        // ANewPlayerSeesThePuzzleTutorialFirst clears the flag to see the detour.
        p.state().seen_puzzle_instructions = true;
    }
    MenuStandIn& open(const char* name) {
        // Opens the window through the context and requires a MenuStandIn. Anything else, such as
        // a plain help page, makes the test fail with an exception instead of a null dereference.
        auto* w = dynamic_cast<MenuStandIn*>(p.ctx().open(name));
        if (!w) throw std::runtime_error(std::string("cannot open ") + name);
        return *w;
    }
    // Looks up the window that is open under this name now, which may be a newer instance than one
    // held earlier.
    MenuStandIn& current(const char* name) { return p.window<MenuStandIn>(name); }
};

TEST_F(MenuTest, LevelEntriesOpenTheRightWindowWithItsAllowance) {
    // Each case names the window clicked from, the level group and index, the window expected, the
    // game code and the time allowance. The numbers fit code = 4·group + index + 1 with groups 0,
    // 1, 2 for three, four and five numbers, so four-number index 3 gives 8. Three-number levels
    // get 150 seconds; the others get 240.
    struct Case {
        const char* from;
        const char* group;
        int index;
        const char* window;
        int code, seconds;
    } cases[] = {{"threeDM", "three_number_level_menu", 1, "threeDM", 2, 150},
                 {"threeDM", "four_number_level_menu", 3, "threeD4", 8, 240},
                 {"threeD4", "five_number_game_level", 0, "threeDS", 9, 240},
                 {"Multiple_Choice_form", "Four_puzzle_level_menu", 1, "threeD4", 6, 240},
                 {"show_scores_form", "three_number_level_menu", 0, "threeDM", 1, 150}};
    // Without this flag, level 4 of the four-number game would stop at the no-solution page
    // instead of opening threeD4.
    p.state().seen_no_solution_page = true;
    for (const auto& c : cases) {
        MenuStandIn& from = open(c.from);
        MenuStandIn* before = &from;
        from.menu.item(c.group, c.index).click();
        p.settle();
        EXPECT_TRUE(p.is_open(c.window)) << c.group;
        // Moving to another window must close the one the click came from.
        if (std::string(c.from) != c.window) {
            EXPECT_FALSE(p.is_open(c.from));
        }
        EXPECT_EQ(p.state().game_code, c.code);
        EXPECT_EQ(p.state().time_trial_seconds, c.seconds);
        EXPECT_FALSE(p.state().no_level_chosen_yet);
        // A level of the window's own kind must still replace the window with a new instance
        // rather than reuse it.
        if (std::string(c.from) == c.window) {
            EXPECT_NE(&current(c.window), before);  // a fresh window
        }
        // Discarding every open form and settling lets the next case start with nothing open.
        for (Form* f : p.ctx().open_forms()) f->discard();
        p.settle();
    }
}

TEST_F(MenuTest, ANewPlayerSeesThePuzzleTutorialFirst) {
    // With the tutorial unseen, the level click opens instructions_form and neither game window.
    // The game code for four-number level 3 (index 2) is still recorded as 7.
    p.state().seen_puzzle_instructions = false;
    open("threeDM").menu.item("four_number_level_menu", 2).click();
    EXPECT_TRUE(p.is_open("instructions_form"));
    EXPECT_FALSE(p.is_open("threeDM"));
    EXPECT_FALSE(p.is_open("threeD4"));
    EXPECT_EQ(p.state().game_code, 7);
}

TEST_F(MenuTest, LevelsThreeAndFourShowTheNoSolutionPageOnce) {
    // Level 4 (index 3) detours to no_solution_form and marks that page as seen. It still sets the
    // 240-second allowance for the game that follows.
    open("show_scores_form").menu.item("four_number_level_menu", 3).click();
    EXPECT_TRUE(p.is_open("no_solution_form"));
    EXPECT_FALSE(p.is_open("threeD4"));
    EXPECT_TRUE(p.state().seen_no_solution_page);
    EXPECT_EQ(p.state().time_trial_seconds, 240);
    p.ctx().find("no_solution_form")->discard();
    p.settle();
    // Level 3 needs the same page, but the flag is now set, so the click goes straight to threeDM.
    // The page is shown only once.
    open("threeDM").menu.item("three_number_level_menu", 2).click();
    EXPECT_TRUE(p.is_open("threeDM"));
    EXPECT_FALSE(p.is_open("no_solution_form"));
}

// Each mode entry must replace the window it sits on with a new instance and set game_type
// together with exactly one matching Boolean among the three mode flags.
TEST_F(MenuTest, ModeEntriesReopenTheWindowWithAllFourFieldsAgreeing) {
    struct Case {
        const char* window;
        const char* entry;
        int type;
    } cases[] = {{"threeDM", "combat_menu", COMBAT},
                 {"threeDM", "Ten_Problem_Game_menu", TEN_PROBLEM},
                 {"threeD4", "time_trial_menu", TIME_TRIAL},
                 {"threeDS", "Ten_Problem_Game_menu", TEN_PROBLEM},
                 {"Multiple_Choice_form", "Time_Trial_Menu", TIME_TRIAL}};
    for (const auto& c : cases) {
        MenuStandIn* before = &open(c.window);
        before->menu.item(c.entry).click();
        p.settle();
        MenuStandIn& after = current(c.window);
        EXPECT_NE(&after, before) << c.entry;
        // A load count of 1 shows that the new window went through Form_Load once, not zero or two
        // times.
        EXPECT_EQ(after.loads, 1);
        const GameState& s = p.state();
        EXPECT_EQ(s.game_type, c.type);
        EXPECT_EQ(s.ten_problem_game, c.type == TEN_PROBLEM);
        EXPECT_EQ(s.time_trial_game, c.type == TIME_TRIAL);
        EXPECT_EQ(s.combat_game, c.type == COMBAT);
        after.discard();
        p.settle();
    }
}

TEST_F(MenuTest, SettingsMarksFollowTheChoiceAndAreNeverToggledAway) {
    MenuStandIn& w = open("threeDM");
    // These calls bring the check marks in line with the state before any choice is made. With
    // them, the 30-second entry (index 5) is found checked.
    w.menu.show_sound();
    w.menu.show_hint_delay();
    EXPECT_TRUE(w.menu.item("second_menu", 5).checked());  // 30 seconds

    // Triggering the action directly, as well as clicking, must update the state. The No Hint
    // choice stores a hint delay of 1000.
    w.menu.item("second_menu", 12).action()->trigger();
    EXPECT_EQ(p.state().hint_delay, 1000);
    w.menu.item("second_menu", 12).action()->trigger();  // a second choice keeps the mark
    // After the repeated trigger, exactly one of the 13 delay entries is checked: the one chosen,
    // never none.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(w.menu.item("second_menu", i).checked(), i == 12) << i;
    EXPECT_TRUE(w.menu.item("second_menu", 12).action()->isChecked());
    // Index 0 stores 5, so each delay entry stores its caption's seconds, except No Hint.
    w.menu.item("second_menu", 0).click();
    EXPECT_EQ(p.state().hint_delay, 5);

    // Choosing Off clears sound_on and moves the check mark from On to Off. Neither setting closes
    // or reopens the window.
    w.menu.item("sound_control_menu", 1).click();
    EXPECT_FALSE(p.state().sound_on);
    EXPECT_TRUE(w.menu.item("sound_control_menu", 1).checked());
    EXPECT_FALSE(w.menu.item("sound_control_menu", 0).checked());
    EXPECT_TRUE(p.is_open("threeDM"));
}

TEST_F(MenuTest, WarmUpEntriesGoThroughTheirTutorialOnceEach) {
    // Registers the same warm-up window factory as register_stand_ins, under the same name.
    p.ctx().register_window("Multiple_Choice_form", [](Context& c) {
        return std::make_unique<MenuStandIn>(c, "Multiple_Choice_form", MenuWindow::Multiple_Choice_form);
    });
    // The cases run in order and share one state. The first click on an entry goes to its tutorial
    // and the second to the warm-up window itself. Advanced sets game code 0 and Intermediate sets
    // -1, and each click plays one sound.
    struct Case {
        const char* entry;
        int code;
        const char* opens;
        bool sound;
    } cases[] = {{"advanced_menu", 0, "multple_choice_instructions_form", true},
                 {"advanced_menu", 0, "Multiple_Choice_form", true},
                 {"intermediate_menu", -1, "multple_choice_instructions_form", true},
                 {"intermediate_menu", -1, "Multiple_Choice_form", true}};
    for (const auto& c : cases) {
        // The played list is cleared before each case, so the count covers that one click only.
        p.sound().played.clear();
        open("threeDM").menu.item(c.entry).click();
        p.settle();
        EXPECT_TRUE(p.is_open(c.opens)) << c.entry;
        EXPECT_FALSE(p.is_open("threeDM"));
        EXPECT_EQ(p.state().game_code, c.code);
        // Exactly one sound per click is required, so a repeated or missing sound fails.
        EXPECT_EQ(p.sound().played.size(), c.sound ? 1u : 0u);
        for (Form* f : p.ctx().open_forms()) f->discard();
        p.settle();
    }
    p.sound().played.clear();
    open("threeD4").menu.item("advanced_menu").click();
    EXPECT_TRUE(p.sound().played.empty());  // the four-number window's Advanced entry is silent

    // Division, index 3 of the Basic group, sets game code -5 and opens the warm-up window.
    open("threeDS").menu.item("basic_warmup_menu", 3).click();
    EXPECT_EQ(p.state().game_code, -5);
    EXPECT_TRUE(p.is_open("Multiple_Choice_form"));
}

TEST_F(MenuTest, AWarmUpTutorialFromHelpLeavesTheGameBelowAlone) {
    p.state().game_code = 3;
    MenuStandIn& w = open("threeDM");
    // A warm-up tutorial opened from Help sits above the game window. It leaves game_code at 3 and
    // stores the tutorial's own code in warmup_tutorial_code: 0 for Advanced here, -1 for
    // Intermediate below.
    w.menu.item("multiple_choice_instructions_menu", 1).click();
    EXPECT_TRUE(p.is_open("multple_choice_instructions_form"));
    EXPECT_TRUE(p.is_open("threeDM"));
    EXPECT_EQ(p.state().game_code, 3);
    EXPECT_EQ(p.state().warmup_tutorial_code, 0);

    MenuStandIn& warmup = open("Multiple_Choice_form");
    // Opened from the warm-up window itself, the Intermediate tutorial closes that window.
    warmup.menu.item("multiple_choice_instructions_menu", 0).click();
    p.settle();
    EXPECT_FALSE(p.is_open("Multiple_Choice_form"));
    EXPECT_EQ(p.state().warmup_tutorial_code, -1);
}

TEST_F(MenuTest, HelpEntriesOpenTheirPagesAboveTheWindow) {
    // The help pages are opened one after another and none is closed in between.
    MenuStandIn& w = open("threeD4");
    const std::pair<const char*, const char*> pages[] = {
        {"grand_overview_menu", "grand_overview_form"}, {"puzzle_game_overview_menu", "overview_form"},
        {"puzzle_game_instructions_menu", "instructions_form"},
        {"combat_instructions_menu", "combat_instructions_form"}, {"Scoring_menu", "scoring_form"},
        {"why_play_menu", "why_play_form"}, {"Suggestions_menu", "suggestions_form"},
        {"no_solution_menu", "no_solution_form"}, {"about_menu", "about_form"}};
    // Each entry is checked right after its click. threeD4 must still be open at the end, and the
    // game code must end at -1.
    for (auto [entry, page] : pages) {
        w.menu.item(entry).click();
        EXPECT_TRUE(p.is_open(page)) << entry;
    }
    EXPECT_TRUE(p.is_open("threeD4"));
    EXPECT_EQ(p.state().game_code, -1);
}

TEST_F(MenuTest, ExitAsksAndYesSaysGoodbye) {
    MenuStandIn& w = open("Multiple_Choice_form");
    // The scripted answer serves the next question box. With No, the window stays.
    p.boxes().will_answer(Answer::No);
    w.menu.item("exit_menu").click();
    EXPECT_TRUE(p.is_open("Multiple_Choice_form"));
    p.boxes().will_answer(Answer::Yes);
    w.menu.item("exit_menu").click();
    EXPECT_FALSE(p.is_open("Multiple_Choice_form"));
    EXPECT_TRUE(p.is_open("Good_bye_form"));
    // Both clicks must have asked. The title is checked on the first question.
    EXPECT_EQ(p.boxes().asked.size(), 2u);
    EXPECT_EQ(p.boxes().asked[0].title, "Quit?");
}

TEST_F(MenuTest, CombatLeadsOnlyToThreeAndFourNumberLevels) {
    MenuStandIn& w = open("threeDM");
    // In Combat, the five-number games and all three warm-up entries are disabled.
    w.menu.disable_for_combat();
    for (const char* entry : {"Five_game", "warmup_menu", "intermediate_menu", "advanced_menu"}) {
        EXPECT_FALSE(w.menu.item(entry).enabled()) << entry;
    }
    // Clicking disabled entries must do nothing: threeDM stays open and threeDS never opens.
    w.menu.item("five_number_level_menu", 0).click();
    w.menu.item("basic_warmup_menu", 0).click();
    EXPECT_TRUE(p.is_open("threeDM"));
    EXPECT_FALSE(p.is_open("threeDS"));
}

TEST_F(MenuTest, TheTimeTrialSuggestionComesOnceAtTheThirdGame) {
    // Each case gives the games played so far, whether a Time Trial game was already played, and
    // whether the suggestion is expected.
    struct Case {
        int games;
        bool played;
        bool shown;
    } cases[] = {{2, false, false}, {3, true, false}, {3, false, true}, {4, false, false}};
    for (const auto& c : cases) {
        // A fresh Program per case keeps boxes asked in earlier cases out of the count.
        Program fresh;
        fresh.state().games_played = c.games;
        fresh.state().played_time_trial = c.played;
        // Calling twice proves the once rule. Showing the suggestion at 3 games raises
        // games_played to 4, and the second call at 4 shows nothing.
        suggest_time_trial(fresh.ctx());
        suggest_time_trial(fresh.ctx());
        ASSERT_EQ(fresh.boxes().asked.size(), c.shown ? 1u : 0u) << c.games;
        if (c.shown) {
            EXPECT_EQ(fresh.boxes().asked[0],
                      (MessageBox{"You haven't tried playing the time-trial game yet.  Many players find that game "
                                  "more exciting than the ten-problem game.  To play the time trial game, go to "
                                  "'Options' on the menu bar.",
                                  "Try the time-trial game.", Buttons::Ok, Icon::Information, Answer::Ok}));
            // The count moves only in the case that shows the message, from 3 to 4.
            EXPECT_EQ(fresh.state().games_played, 4);
        }
    }
}

}  // namespace
