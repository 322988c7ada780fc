// The three-number window: its load in each mode, the problem start, and the
// pressed looks of its buttons.
#include <set>

#include "harness.h"
#include "puzzle3/threeDM.h"

using namespace forms;
using namespace quorbit;
using testing_support::Program;

namespace {

// Fixture that gives each test its own Program. SetUp signs in and marks the puzzle instructions
// as seen before any window opens, so open() only has to set the level and the mode.
struct ThreeDMTest : ::testing::Test {
    Program p;
    void SetUp() override {
        p.state().sign_in("Ann Lee");
        p.state().seen_puzzle_instructions = true;
    }
    // Writes game_code and the mode into the shared state before the context opens "threeDM",
    // because the window reads them while it loads. It throws instead of dereferencing a null
    // cast, so a form of the wrong type fails the test with a message rather than a crash.
    threeDM& open(int level, int mode = TEN_PROBLEM) {
        p.state().game_code = level;
        p.state().set_mode(mode);
        auto* w = dynamic_cast<threeDM*>(p.ctx().open("threeDM"));
        if (!w) throw std::runtime_error("threeDM did not open");
        return *w;
    }
};

// Table-driven load check. Each case builds its own Program rather than using the fixture's, so
// one case's load cannot leave state behind for the next.
TEST_F(ThreeDMTest, LoadsEachModeWithItsCaptionMarksAndStatus) {
    struct Case {
        int level, mode;
        const char* caption;
        const char* level_caption;
        const char* checked_mode;
    } cases[] = {
        {1, TEN_PROBLEM, "Quorbit / Three-Number Puzzle Game / Ann Playing", "Level  1", "Ten_Problem_Game_menu"},
        {3, TIME_TRIAL, "Quorbit / Three-Number Puzzle Game / Ann Playing", "Level  3", "Time_Trial_menu"},
        {4, COMBAT, "Quorbit / Three-Number Puzzle Game /  Players P and Q Playing", "Level  4", "combat_menu"},
    };
    for (const auto& c : cases) {
        Program fresh;
        fresh.state().sign_in("Ann Lee");
        fresh.state().game_code = c.level;
        fresh.state().set_mode(c.mode);
        auto& w = dynamic_cast<threeDM&>(*fresh.ctx().open("threeDM"));
        EXPECT_EQ(w.caption(), c.caption);
        EXPECT_EQ(w.label("game_level_label").caption(), c.level_caption);
        GameMenu& m = w.menu_of_game();
        // Level menu items are indexed from 0, so only item c.level - 1 may be checked; for level
        // 4 that is item 3 and no other.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(m.item("three_number_level_menu", i).checked(), i == c.level - 1);
        for (const char* mode : {"Ten_Problem_Game_menu", "Time_Trial_menu", "combat_menu"}) {
            EXPECT_EQ(m.item(mode).checked(), std::string(mode) == c.checked_mode) << mode;
        }
        // The no-solution item is enabled only from level 3 up, which matches the only levels
        // where the problem tests allow unsolvable problems.
        EXPECT_EQ(m.item("no_solution_menu").enabled(), c.level >= 3);
        EXPECT_EQ(w.label("start_label").caption(), "start");
        EXPECT_TRUE(w.image("start_image").visible());
        EXPECT_TRUE(w.label("time_bonus").visible());
        // In combat the load sets hint_delay to 1000, checks item 12 of second_menu, disables
        // Five_game and advanced_menu, and turns time_bonus into Q's score. The other modes get
        // 30, item 5 and an empty time_bonus caption.
        if (c.mode == COMBAT) {
            EXPECT_EQ(fresh.state().hint_delay, 1000);
            EXPECT_TRUE(m.item("second_menu", 12).checked());
            EXPECT_FALSE(m.item("Five_game").enabled());
            EXPECT_FALSE(m.item("advanced_menu").enabled());
            EXPECT_EQ(w.label("total_game_score_label").caption(), "P's Score  0");
            EXPECT_EQ(w.label("time_bonus").caption(), "Q's Score  0");
            EXPECT_EQ(w.label("HINT_LABEL").top(), 138);
            EXPECT_EQ(w.label("first_step_error_label").left(), 64);
        } else {
            EXPECT_EQ(fresh.state().hint_delay, 30);
            EXPECT_TRUE(m.item("second_menu", 5).checked());
            EXPECT_TRUE(m.item("Five_game").enabled());
            EXPECT_EQ(w.label("time_bonus").caption(), "");
        }
    }
}

// Leaving combat for the ten-problem game through the menu changes game_type, but combat's
// hint_delay and second_menu check stay in place. settle() lets the click's effects finish, and
// the window is then looked up by name rather than through the old reference.
TEST_F(ThreeDMTest, CombatLeavesNoHintSetAfterwards) {
    open(2, COMBAT).menu_of_game().item("Ten_Problem_Game_menu").click();
    p.settle();
    auto& w = p.window<threeDM>("threeDM");
    EXPECT_EQ(p.state().game_type, TEN_PROBLEM);
    EXPECT_EQ(p.state().hint_delay, 1000);
    EXPECT_TRUE(w.menu_of_game().item("second_menu", 12).checked());
}

TEST_F(ThreeDMTest, LoadPlacesThePanelsLooksAndFrames) {
    threeDM& w = open(1);
    Image& start = w.image("start_image");
    // Positions of the pressed and erase looks are checked relative to the start image and start
    // label, so these checks hold wherever the start panel itself sits.
    EXPECT_EQ(w.shape("start_dark").pos(), start.pos() + QPoint(4, 4));
    EXPECT_EQ(w.image("erase_image").pos(), start.pos());
    EXPECT_EQ(w.image("erase_background_image").pos(), QPoint(0, 0));
    EXPECT_EQ(w.label("ERASE_LABEL").pos(), w.label("start_label").pos() + QPoint(10, 0));
    EXPECT_EQ(w.label("erase_black_label").pos(), w.label("ERASE_LABEL").pos() + QPoint(1, 1));
    EXPECT_EQ(w.container("GAME_OVER").pos(), QPoint(5, 194));
    EXPECT_EQ(w.container("correct_image").pos(), QPoint(48, 169));
    EXPECT_EQ(w.container("hint_bonus_screen").pos(), QPoint(-1, 140));
    EXPECT_EQ(w.label("q_player_score_label").pos(), QPoint(132, 266));
    EXPECT_EQ(w.label("p_combat_instructions_label").pos(), QPoint(132, 347));
    // Both captions use the first word of the signed-in name.
    EXPECT_EQ(w.label("congratulations_label").caption(), "Congratulations, Ann!!!");
    EXPECT_EQ(w.label("advanced_well_done_label").caption(), "Well Done, Ann!!! ");
    // Each square is 67 by 68. Its cover starts at the same corner but is one pixel larger each
    // way, and its background sits 4 left and 15 up.
    for (int i = 0; i < 3; ++i) {
        Label& square = w.label("puzzle_square", i);
        EXPECT_EQ(square.size(), QSize(67, 68));
        EXPECT_EQ(w.image("puzzle_square_background", i).pos(), square.pos() + QPoint(-4, -15)) << i;
        EXPECT_EQ(w.shape("puzzle_square_cover", i).geometry(), QRect(square.pos(), QSize(68, 69))) << i;
    }
    EXPECT_EQ(w.label("first_step_first_label_cover").geometry(), w.label("first_step_first_label").geometry());
    // The gray image of the second step reuses the gray_background picture rather than a picture
    // of its own.
    EXPECT_EQ(w.image("second_step_first_gray_image").picture(), w.image("gray_background").picture());
}

// Level 3 in the ten-problem mode, with sound off. The first start sets problem 1 worth 100, shows
// the numbers as live hand-pointer squares, and shows the UNSOLVABLE controls.
TEST_F(ThreeDMTest, StartPosesAProblemAndShowsItAsTheBoardExpects) {
    p.state().sound_on = false;
    threeDM& w = open(3);
    w.start_image_Click();
    EXPECT_EQ(p.state().problem_number, 1);
    EXPECT_TRUE(w.problem_active);
    EXPECT_EQ(w.problem_score, 100);
    EXPECT_FALSE(w.hourglass());
    // The new-problem cue plays even with sound off; the click sound does not.
    EXPECT_EQ(p.sound().played, std::vector<std::string>{"laserppt.wav"});
    for (int i = 0; i < 3; ++i) {
        Label& square = w.label("puzzle_square", i);
        EXPECT_TRUE(square.visible());
        EXPECT_EQ(square.caption(), std::to_string(w.numbers[i]));
        EXPECT_EQ(square.pointer(), Pointer::Hand);
        EXPECT_EQ(square.back_color(), (Color{0, 255, 0}));
        EXPECT_EQ(square.fore_color(), (Color{0, 0, 255}));
        EXPECT_TRUE(w.label("letter_label", i).visible());
        EXPECT_TRUE(w.image("puzzle_square_background", i).visible());
        EXPECT_FALSE(w.shape("puzzle_square_cover", i).visible());
    }
    Label& target = w.label("answer_square");
    EXPECT_EQ(target.caption(), std::to_string(w.target_number));
    EXPECT_EQ(target.pointer(), Pointer::NoDrop);
    EXPECT_EQ(target.back_color(), (Color{255, 0, 255}));
    EXPECT_TRUE(w.image("equal_sign_blue_image").visible());
    // These controls show at level 3 whatever the draw decided; at level 2 the no-solution image
    // stays hidden.
    for (const char* name : {"no_solution_label", "no_solution_black_label", "no_solution_image",
                             "no_solution_background_shape"}) {
        EXPECT_TRUE(w.control(name).visible()) << name;
    }
    for (const char* name : {"start_label", "start_image", "start_background_panel", "first_step_panel",
                             "first_step_first_label", "first_step_answer_label", "HINT_LABEL"}) {
        EXPECT_FALSE(w.control(name).visible()) << name;
    }
    Label& instruction = w.label("instruction_label");
    EXPECT_TRUE(instruction.visible());
    EXPECT_TRUE(instruction.transparent());
    // At level 3 the instruction starts at x 5 and mentions UNSOLVABLE. Compare x 123 and the
    // shorter text at level 2.
    EXPECT_EQ(instruction.left(), 5);
    EXPECT_EQ(instruction.caption(), "Now click on the first number from your solution or on UNSOLVABLE.");
    EXPECT_EQ(w.label("Problem_number_label").caption(), "Problem  1 of 10");
    EXPECT_EQ(w.label("time_bonus").caption(), "Time Bonus 25");
    EXPECT_FALSE(w.key_preview());
    std::string hint = w.label("HINT_LABEL").caption();
    // The start may draw an unsolvable problem, so the expected hint depends on
    // unsolvable_problem. rfind with position 0 tests only for the "HINT    " prefix, because the
    // rest of the text depends on the numbers drawn.
    EXPECT_TRUE(w.unsolvable_problem ? hint == "Oops - there is no solution!" : hint.rfind("HINT    ", 0) == 0) << hint;
}

// Ten starts in a row at level 2. Each one advances problem_number by one and draws three
// different numbers, and none of them shows the no-solution image.
TEST_F(ThreeDMTest, ProblemsFollowOneAnotherWithTheirNumbers) {
    threeDM& w = open(2);
    for (int n = 1; n <= 10; ++n) {
        w.start_image_Click();
        EXPECT_EQ(p.state().problem_number, n);
        EXPECT_EQ(w.label("Problem_number_label").caption(), "Problem  " + std::to_string(n) + " of 10");
        // Putting the numbers into a set removes duplicates, so a size of 3 means all three
        // differ.
        std::set<int> distinct(w.numbers.begin(), w.numbers.end());
        EXPECT_EQ(distinct.size(), 3u);
        EXPECT_EQ(w.label("instruction_label").left(), 123);
        EXPECT_EQ(w.label("instruction_label").caption(), "Now click on the first number from your solution.");
        EXPECT_FALSE(w.image("no_solution_image").visible());
    }
}

// In combat a started problem is not yet playable: the squares and the no-solution image keep the
// NoDrop pointer until a player takes the turn. The window previews keys and the problem caption
// has no "of 10".
TEST_F(ThreeDMTest, CombatProblemsWaitForAPlayerToTakeTheTurn) {
    threeDM& w = open(3, COMBAT);
    w.start_image_Click();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.label("puzzle_square", i).pointer(), Pointer::NoDrop);
    EXPECT_EQ(w.image("no_solution_image").pointer(), Pointer::NoDrop);
    EXPECT_TRUE(w.button("skip_problem_command").visible());
    EXPECT_TRUE(w.label("q_player_label").visible());
    EXPECT_TRUE(w.label("p_combat_instructions_label").visible());
    EXPECT_FALSE(w.label("instruction_label").visible());
    EXPECT_EQ(w.label("Problem_number_label").caption(), "Problem  1");
    EXPECT_TRUE(w.key_preview());
    // The combat hint starts with "First step of problem:  " instead of "HINT    ", unless the
    // problem is unsolvable.
    EXPECT_EQ(w.label("HINT_LABEL").caption().rfind(w.unsolvable_problem ? "Oops" : "First step of problem:  ", 0),
              0u);
}

// In time trial the start leaves the problem caption empty.
TEST_F(ThreeDMTest, TimeTrialLeavesTheProblemCaptionToTheClock) {
    threeDM& w = open(1, TIME_TRIAL);
    w.start_image_Click();
    EXPECT_EQ(w.label("Problem_number_label").caption(), "");
}

// The pressed looks follow the mouse. Pressing shows them, moving past the edge hides them, and a
// square whose pointer is NoDrop never shows one.
TEST_F(ThreeDMTest, PressedLooksShowWhileHeldAndHideBeyondTheBox) {
    threeDM& w = open(1);
    w.show();
    Image& start = w.image("start_image");
    Shape& dark = w.shape("start_dark");
    testing_support::press(start, 5, 5);
    EXPECT_TRUE(dark.visible());
    testing_support::move_to(start, 40, 40);  // 600 twips: still inside, limits included
    EXPECT_TRUE(dark.visible());
    // x 41 is one pixel past the inclusive limit of 40, so the dark look hides even though y is
    // still inside.
    testing_support::move_to(start, 41, 10);
    EXPECT_FALSE(dark.visible());
    testing_support::release(start, 41, 10);

    w.start_image_Click();
    Label& square = w.label("puzzle_square", 1);
    Shape& yellow = w.shape("puzzle_square_yellow");
    testing_support::press(square, 3, 3);
    EXPECT_TRUE(yellow.visible());
    // The yellow highlight sits 2 left of and 1 above the square, while the operation highlight
    // below sits 1 left and 1 below.
    EXPECT_EQ(yellow.pos(), square.pos() + QPoint(-2, -1));
    testing_support::move_to(square, 71, 3);  // 1065 twips from the left edge
    EXPECT_FALSE(yellow.visible());
    testing_support::release(square, 71, 3);

    // Setting NoDrop by hand stands for a square already used, which is enough to suppress the
    // highlight on the next press.
    square.set_pointer(Pointer::NoDrop);  // a used number
    testing_support::press(square, 3, 3);
    EXPECT_FALSE(yellow.visible());
    testing_support::release(square, 3, 3);

    Label& plus = w.label("PLUS_OPERATION_LABEL");
    testing_support::press(plus, 3, 3);
    EXPECT_EQ(w.shape("operation_yellow").pos(), plus.pos() + QPoint(-1, 1));
    EXPECT_TRUE(w.shape("operation_yellow").visible());
}

// Hit-testing the centre of each square must return the square itself. This shows that no cover or
// background image is stacked above a visible number to catch its click.
TEST_F(ThreeDMTest, AClickOnANumberReachesItsSquare) {
    threeDM& w = open(1);
    w.show();
    w.start_image_Click();
    for (int i = 0; i < 3; ++i) {
        Label& square = w.label("puzzle_square", i);
        QPoint centre = square.geometry().center();
        EXPECT_EQ(w.client()->childAt(centre), &square) << i;
    }
}

TEST_F(ThreeDMTest, TheSuggestionComesWhenTheWindowOpensForTheThirdGame) {
    // Set before open() so the window sees three games played while it loads; exactly one box must
    // be asked, with the time-trial title.
    p.state().games_played = 3;
    open(1);
    ASSERT_EQ(p.boxes().asked.size(), 1u);
    EXPECT_EQ(p.boxes().asked[0].title, "Try the time-trial game.");
}

}  // namespace
