// The four-number window: its load in each mode, its close box, the problem
// start, and the pressed looks of its buttons.
#include <set>

#include "threeD4_play_support.h"

using namespace forms;
using namespace quorbit;
using namespace testing_support;

namespace {

// Each test gets a fresh Program signed in as Ann Lee, with both seen flags set and a hint delay
// of 30; open() then fixes the level and mode before the window is created, so every test's window
// loads from this state.
struct ThreeD4Test : ::testing::Test {
    Program p;
    void SetUp() override {
        p.state().sign_in("Ann Lee");
        p.state().seen_puzzle_instructions = true;
        p.state().seen_no_solution_page = true;
        p.state().hint_delay = 30;
    }
    // The game code is the level plus 4, so level 1 opens with code 5 and level 4 with code 8,
    // matching the codes set by hand further down. Time trial is given 240 seconds whatever mode
    // is asked for.
    threeD4& open(int level, int mode = TEN_PROBLEM) {
        p.state().game_code = level + 4;
        p.state().set_mode(mode);
        p.state().time_trial_seconds = 240;
        auto* w = dynamic_cast<threeD4*>(p.ctx().open("threeD4"));
        // dynamic_cast yields null when the opened form is not a threeD4, so the test stops here
        // with an error instead of dereferencing null.
        if (!w) throw std::runtime_error("threeD4 did not open");
        return *w;
    }
};

// Each case uses its own Program rather than the fixture's, so nothing set by one mode's load can
// carry into the next. The hint delay is set per case to show that combat replaces it while the
// other modes keep it.
TEST_F(ThreeD4Test, LoadsEachModeWithItsCaptionMarksAndStatus) {
    struct Case {
        int level, mode, hint_delay;
        const char* caption;
        const char* checked_mode;
        int checked_delay;
    } cases[] = {
        {1, TEN_PROBLEM, 20, "Quorbit / Four-Number Puzzle Game / Ann Playing", "Ten_Problem_Game_menu", 3},
        {3, TIME_TRIAL, 1000, "Quorbit / Four-Number Puzzle Game / Ann Playing", "time_trial_menu", 12},
        {2, COMBAT, 20, "Quorbit / Four-Number Puzzle Game /  Players P and Q Playing", "combat_menu", 12},
        {4, COMBAT, 5, "Quorbit / Four-Number Puzzle Game /  Players P and Q Playing", "combat_menu", 12},
    };
    for (const auto& c : cases) {
        Program fresh;
        fresh.state().sign_in("Ann Lee");
        fresh.state().game_code = c.level + 4;
        fresh.state().set_mode(c.mode);
        fresh.state().hint_delay = c.hint_delay;
        auto& w = dynamic_cast<threeD4&>(*fresh.ctx().open("threeD4"));
        // Two combat cases share a caption, so the level is added to the trace to tell their
        // failures apart.
        SCOPED_TRACE(c.caption + std::to_string(c.level));
        EXPECT_EQ(w.caption(), c.caption);
        EXPECT_EQ(w.label("game_level_label").caption(), "Level  " + std::to_string(c.level));
        GameMenu& m = w.menu_of_game();
        // Exactly one of the four level items is checked, the one at index level - 1; for level 3
        // that is item 2.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(m.item("four_number_game_level", i).checked(), i == c.level - 1);
        for (const char* mode : {"Ten_Problem_Game_menu", "time_trial_menu", "combat_menu"}) {
            EXPECT_EQ(m.item(mode).checked(), std::string(mode) == c.checked_mode) << mode;
        }
        // Of the thirteen delay items only checked_delay is checked: delay 20 checks item 3, while
        // delay 1000 and every combat case check item 12.
        for (int i = 0; i < 13; ++i) EXPECT_EQ(m.item("second_menu", i).checked(), i == c.checked_delay) << i;
        // The no-solution item is enabled only at levels 3 and 4, and the five-number and warm-up
        // items are disabled only in combat.
        EXPECT_EQ(m.item("no_solution_menu").enabled(), c.level >= 3);
        EXPECT_EQ(m.item("Five_numberg").enabled(), c.mode != COMBAT);
        EXPECT_EQ(m.item("warmup_menu").enabled(), c.mode != COMBAT);
        EXPECT_EQ(w.label("start_label").caption(), "start");
        EXPECT_EQ(w.label("start_label").font_spec().points, 26);
        EXPECT_TRUE(w.image("start_image").visible());
        EXPECT_TRUE(w.label("time_bonus").visible());
        EXPECT_EQ(w.label("score_label").caption(), "");
        EXPECT_EQ(w.label("p_player_score_label").caption(), "Score  0");
        EXPECT_EQ(w.label("q_player_score_label").caption(), "Score 0");
        EXPECT_EQ(fresh.state().problem_number, 0);
        // In combat the hint delay becomes 1000 whatever was set, and the time_bonus label is
        // reused to show Q's score beside P's.
        if (c.mode == COMBAT) {
            EXPECT_EQ(fresh.state().hint_delay, 1000);
            EXPECT_EQ(w.label("total_game_score_label").caption(), "P's Score  0");
            EXPECT_EQ(w.label("time_bonus").caption(), "Q's Score  0");
            EXPECT_EQ(w.label("HINT_LABEL").top(), 138);
            EXPECT_EQ(w.label("first_step_error_label").left(), 64);
        } else {
            EXPECT_EQ(fresh.state().hint_delay, c.hint_delay);
            EXPECT_EQ(w.label("time_bonus").caption(), "");
            EXPECT_EQ(w.label("total_game_score_label").caption(), "");
        }
    }
}

// Leaving combat for the ten-problem game keeps the delay at 1000 with item 12 checked. settle()
// runs the work the menu click leaves pending, and the window is then looked up again by name
// rather than through the reference open() returned.
TEST_F(ThreeD4Test, CombatLeavesNoHintCheckedAfterwards) {
    open(2, COMBAT).menu_of_game().item("Ten_Problem_Game_menu").click();
    p.settle();
    auto& w = p.window<threeD4>("threeD4");
    EXPECT_EQ(p.state().game_type, TEN_PROBLEM);
    EXPECT_EQ(p.state().hint_delay, 1000);
    EXPECT_TRUE(w.menu_of_game().item("second_menu", 12).checked());
    EXPECT_FALSE(w.menu_of_game().item("combat_menu").checked());
}

TEST_F(ThreeD4Test, LoadPlacesTheBoardAsItsGeometrySays) {
    threeD4& w = open(1);
    // The four squares sit 76 pixels apart, and each background starts 3 pixels left of its square
    // at top 25; square 1, for example, has its background at (227, 25).
    const int lefts[4] = {154, 230, 306, 382};
    for (int i = 0; i < 4; ++i) {
        Label& square = w.label("puzzle_square", i);
        EXPECT_EQ(square.geometry(), QRect(lefts[i], 36, 46, 46)) << i;
        EXPECT_EQ(w.shape("puzzle_square_cover", i).geometry(), QRect(lefts[i], 36, 48, 47)) << i;
        EXPECT_EQ(w.image("puzzle_square_background", i).pos(), QPoint(lefts[i] - 3, 25)) << i;
        EXPECT_EQ(w.image("puzzle_square_background", i).size(), QSize(60, 60)) << i;
    }
    EXPECT_EQ(w.label("answer_square").geometry(), QRect(511, 36, 45, 46));
    EXPECT_EQ(w.image("answer_square_background").pos(), QPoint(506, 25));
    EXPECT_EQ(w.label("first_step_answer_label").geometry(), QRect(509, 134, 46, 46));
    EXPECT_EQ(w.label("SECOND_STEP_ANSWER_LABEL").geometry(), QRect(509, 222, 46, 46));
    EXPECT_EQ(w.label("THIRD_STEP_ANSWER_LABEL").pos(), QPoint(511, 310));
    EXPECT_EQ(w.shape("first_step_answer_cover").geometry(), QRect(511, 134, 47, 47));
    EXPECT_EQ(w.shape("second_step_answer_cover").geometry(), QRect(511, 222, 47, 47));
    EXPECT_EQ(w.image("first_step_panel").pos(), QPoint(47, 116));
    EXPECT_EQ(w.image("third_step_panel").pos(), QPoint(47, 292));
    EXPECT_EQ(w.image("third_step_panel").picture(), w.image("first_step_panel").picture());
    EXPECT_EQ(w.image("third_step_error_image").picture(), w.image("first_step_error_image").picture());
    EXPECT_EQ(w.image("show_second_hint_image").picture(), w.image("SHOW_FIRST_HINT_IMAGE").picture());
    EXPECT_EQ(w.image("third_step_second_gray_image").picture(), w.image("gray_background").picture());
    EXPECT_EQ(w.label("third_step_second_label_cover").geometry(), w.label("third_step_second_label").geometry());
    EXPECT_EQ(w.image("no_solution_image").top(), 152);
    EXPECT_EQ(w.image("no_solution_background_shape").top(), 132);
    // Start and Erase Entry take turns in the top-left corner.
    EXPECT_EQ(w.image("start_background_panel").pos(), w.image("erase_background_image").pos());
    EXPECT_EQ(w.label("start_label").pos(), QPoint(5, 2));
    EXPECT_EQ(w.image("start_image").pos(), QPoint(44, 38));
    EXPECT_EQ(w.shape("start_dark").pos(), QPoint(49, 43));
    // Each pressed shadow sits 5 pixels right and down from its image, and the black erase label
    // is offset by 1 pixel from its caption.
    EXPECT_EQ(w.shape("erase_dark").pos(), w.image("erase_image").pos() + QPoint(5, 5));
    EXPECT_EQ(w.label("erase_black_label").pos(), w.label("ERASE_LABEL").pos() + QPoint(1, 1));
    EXPECT_EQ(w.container("GAME_OVER").pos(), QPoint(5, 164));
    EXPECT_EQ(w.container("correct_image").pos(), QPoint(48, 169));
    EXPECT_EQ(w.container("hint_bonus_screen").pos(), QPoint(-1, 144));
    EXPECT_EQ(w.label("p_player_score_label").pos(), QPoint(391, 266));
    EXPECT_EQ(w.label("p_combat_instructions_label").pos(), QPoint(132, 347));
    EXPECT_EQ(w.button("skip_problem_command").pos(), QPoint(293, 371));
    EXPECT_EQ(w.label("congratulations_label").caption(), "Congratulations, Ann!!!");
    EXPECT_EQ(w.label("advanced_well_done_label").caption(), "Well Done, Ann!!! ");
    EXPECT_EQ(w.client_width(), 632);
    EXPECT_EQ(w.client_height(), 425);
}

TEST_F(ThreeD4Test, TheCloseBoxEndsTheProgramAtOnceButExitAsks) {
    {
        // Even with a problem under way after Start, the close box ends the program without asking
        // anything and without showing the good-bye form.
        threeD4& w = open(2);
        w.start_image_Click();
        w.close_box();
        EXPECT_TRUE(p.ctx().ended());
        EXPECT_TRUE(p.boxes().asked.empty());
        EXPECT_FALSE(p.is_open("Good_bye_form"));
    }
    // A second Program is needed because the first one has already ended; code 5 opens level 1.
    Program other;
    other.state().sign_in("Ann Lee");
    other.state().game_code = 5;
    auto& w = dynamic_cast<threeD4&>(*other.ctx().open("threeD4"));
    // The answer has to be queued before the click, since the menu item asks its question while it
    // runs; answering No leaves the window open and the program running.
    other.boxes().will_answer(Answer::No);
    w.menu_of_game().item("Exit_menu").click();
    EXPECT_TRUE(other.is_open("threeD4"));
    ASSERT_EQ(other.boxes().asked.size(), 1u);
    EXPECT_EQ(other.boxes().asked[0].text, "Are You Sure You Want To Quit?");
    EXPECT_FALSE(other.ctx().ended());
}

TEST_F(ThreeD4Test, StartPosesAProblemAndShowsIt) {
    // Sound is turned off so the test can check that only the new-problem cue still plays.
    p.state().sound_on = false;
    threeD4& w = open(3);
    w.start_image_Click();
    EXPECT_EQ(p.state().problem_number, 1);
    EXPECT_TRUE(w.problem_active);
    // A new problem starts with a score of 100.
    EXPECT_EQ(w.problem_score, 100);
    EXPECT_FALSE(w.hourglass());
    // The new-problem cue plays even with sound off; the click sound does not.
    EXPECT_EQ(p.sound().played, std::vector<std::string>{"laserppt.wav"});
    // A set of the four numbers has four members only when no two are equal, and sorting is
    // checked separately.
    std::set<int> distinct(w.numbers.begin(), w.numbers.end());
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_TRUE(std::is_sorted(w.numbers.begin(), w.numbers.end()));
    for (int i = 0; i < 4; ++i) {
        Label& square = w.label("puzzle_square", i);
        EXPECT_TRUE(square.visible());
        EXPECT_EQ(square.caption(), std::to_string(w.numbers[i]));
        EXPECT_EQ(square.pointer(), Pointer::Hand);
        EXPECT_EQ(square.back_color(), (Color{0, 255, 0}));
        EXPECT_TRUE(w.label("letter_label", i).visible());
        EXPECT_TRUE(w.image("puzzle_square_background", i).visible());
    }
    EXPECT_EQ(w.label("answer_square").caption(), std::to_string(w.target_number));
    EXPECT_TRUE(w.image("no_solution_image").visible());
    for (const char* name : {"start_label", "start_image", "first_step_panel", "first_step_first_label",
                             "first_step_answer_label", "HINT_LABEL", "SHOW_FIRST_HINT_IMAGE"}) {
        EXPECT_FALSE(w.control(name).visible()) << name;
    }
    Label& instruction = w.label("instruction_label");
    EXPECT_TRUE(instruction.visible());
    EXPECT_TRUE(instruction.transparent());
    EXPECT_EQ(instruction.left(), 5);
    EXPECT_EQ(instruction.caption(), "Now click on the first number from your solution or on UNSOLVABLE.");
    EXPECT_EQ(w.label("Problem_number_label").caption(), "Problem  1 of 10");
    EXPECT_EQ(w.label("time_bonus").caption(), "Time Bonus 25");
    EXPECT_EQ(w.label("score_label").caption(), "Score  100");
    std::string hint = w.label("HINT_LABEL").caption();
    // rfind with position 0 tests only for a prefix: a solvable problem's hint starts with "HINT"
    // and four spaces, and an unsolvable one gets the fixed oops text.
    EXPECT_TRUE(w.unsolvable_problem ? hint == "Oops - there is no solution!" : hint.rfind("HINT    ", 0) == 0) << hint;
    EXPECT_FALSE(w.key_preview());
}

// At level 2 all ten problems are solvable, none offers the UNSOLVABLE image, the fourth square is
// at most 12, and the brute-force solver finds a way to each target.
TEST_F(ThreeD4Test, LevelsTwoAndFourDrawTheirOwnProblems) {
    threeD4& w = open(2);
    for (int n = 1; n <= 10; ++n) {
        w.start_image_Click();
        EXPECT_EQ(w.label("Problem_number_label").caption(), "Problem  " + std::to_string(n) + " of 10");
        EXPECT_EQ(w.label("instruction_label").left(), 153);
        EXPECT_EQ(w.label("instruction_label").caption(), "Now click on the first number from your solution.");
        EXPECT_FALSE(w.image("no_solution_image").visible());
        EXPECT_FALSE(w.unsolvable_problem);
        EXPECT_LE(w.numbers[3], 12);
        EXPECT_TRUE(solve(w.numbers, w.target_number).has_value());
    }
    // Code 8 is level 4, where exactly two of the ten problems are unsolvable and the window's own
    // count agrees with that tally.
    Program fourth;
    fourth.state().sign_in("Ann");
    fourth.state().game_code = 8;
    auto& v = dynamic_cast<threeD4&>(*fourth.ctx().open("threeD4"));
    int unsolvable = 0;
    for (int n = 1; n <= 10; ++n) {
        v.start_image_Click();
        // An unsolvable target is out of reach even through results above 50.
        EXPECT_EQ(solve(v.numbers, v.target_number).has_value(), !v.unsolvable_problem);
        unsolvable += v.unsolvable_problem ? 1 : 0;
    }
    EXPECT_EQ(unsolvable, 2);
    EXPECT_EQ(v.unsolvable_count, 2);
}

// In combat the squares and the UNSOLVABLE image show the NoDrop pointer after Start, and the skip
// button and Q's label appear while the instruction label stays hidden.
TEST_F(ThreeD4Test, CombatProblemsWaitForAPlayerToTakeTheTurn) {
    threeD4& w = open(3, COMBAT);
    w.start_image_Click();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.label("puzzle_square", i).pointer(), Pointer::NoDrop);
    EXPECT_EQ(w.image("no_solution_image").pointer(), Pointer::NoDrop);
    EXPECT_TRUE(w.button("skip_problem_command").visible());
    EXPECT_TRUE(w.label("q_player_label").visible());
    EXPECT_TRUE(w.label("p_combat_instructions_label").visible());
    EXPECT_FALSE(w.shape("q_player_border_shape").visible());
    EXPECT_FALSE(w.label("instruction_label").visible());
    EXPECT_EQ(w.label("Problem_number_label").caption(), "Problem  1");
    EXPECT_TRUE(w.key_preview());
    // Again a prefix test: the combat hint opens with "Oops" for an unsolvable problem and
    // otherwise with the first-step text.
    EXPECT_EQ(w.label("HINT_LABEL").caption().rfind(w.unsolvable_problem ? "Oops" : "First step of problem:  ", 0),
              0u);
}

TEST_F(ThreeD4Test, PressedLooksShowWhileHeldAndHideBeyondTheBox) {
    threeD4& w = open(1);
    w.show();
    Image& start = w.image("start_image");
    Shape& dark = w.shape("start_dark");
    // Coordinates are pixels; by the comments below, 40 pixels make 600 twips, so one pixel is 15
    // twips.
    press(start, 5, 5);
    EXPECT_TRUE(dark.visible());
    move_to(start, 40, 40);  // 600 twips: still inside, limits included
    EXPECT_TRUE(dark.visible());
    // At x = 41 the pointer has left the start image, so the dark shape hides while the button is
    // still held; 40 was still inside because the edge counts as inside.
    move_to(start, 41, 10);
    EXPECT_FALSE(dark.visible());
    release(start, 41, 10);

    // A known problem is posed so the press tests below do not depend on a drawn problem.
    pose(w, {2, 3, 5, 9}, 12);
    Label& square = w.label("puzzle_square", 2);
    Shape& yellow = w.shape("puzzle_square_yellow");
    press(square, 3, 3);
    EXPECT_TRUE(yellow.visible());
    EXPECT_EQ(yellow.pos(), square.pos() + QPoint(-2, 0));
    // 44 pixels is still inside the square; 45 is beyond it, so the yellow highlight hides there.
    move_to(square, 44, 3);  // 660 twips: inside
    EXPECT_TRUE(yellow.visible());
    move_to(square, 45, 3);
    EXPECT_FALSE(yellow.visible());
    release(square, 45, 3);

    // With the NoDrop pointer the same press shows no highlight, the look combat uses while no
    // player has taken the turn.
    square.set_pointer(Pointer::NoDrop);
    press(square, 3, 3);
    EXPECT_FALSE(yellow.visible());
    release(square, 3, 3);

    // A first number is chosen and flown home before the operation label is pressed.
    w.label("puzzle_square", 0).fire_click();
    fly(w);
    Label& times = w.label("TIMES_OPERATION_LABEL");
    press(times, 3, 3);
    EXPECT_EQ(w.shape("operation_yellow").pos(), times.pos() + QPoint(-1, 1));
    EXPECT_TRUE(w.shape("operation_yellow").visible());
    // The times label's height is 450 twips, so 31 pixels down (465 twips) lies outside it and
    // hides the highlight.
    move_to(times, 3, 31);  // 465 twips down: beyond 450
    EXPECT_FALSE(w.shape("operation_yellow").visible());
    release(times, 3, 31);
}

// A control is on top when the client's child at the centre of its geometry is that control, so
// nothing hidden or stacked above it would catch a click there.
TEST_F(ThreeD4Test, ClicksReachTheControlsThatShow) {
    threeD4& w = open(3);
    w.show();
    pose(w, {3, 5, 11, 12}, 39);
    auto on_top = [&](Control& c) { return w.client()->childAt(c.geometry().center()) == &c; };
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(on_top(w.label("puzzle_square", i))) << i;
    EXPECT_TRUE(on_top(w.image("no_solution_image")));
    // Row 1 uses squares 2 and 3: 11 x 12 = 132. Row 2 then divides that by square 0 (132 / 3 =
    // 44), and 44 - 5 would reach the target 39 in row 3.
    step(w, 1, 2, MULTIPLICATION, 3);  // 11 x 12 = 132, right
    number(w, threeD4::FIRST_RESULT);
    fly(w);
    // OPERATION_LABELS is indexed by row - 1, so index 1 holds row 2's four buttons, which must be
    // reachable once row 1's result is chosen.
    for (const char* name : four_window::OPERATION_LABELS[1]) EXPECT_TRUE(on_top(w.label(name))) << name;
    EXPECT_TRUE(on_top(w.image("erase_image")));
    EXPECT_TRUE(on_top(w.label("second_step_first_label_cover")));
    operation(w, 2, DIVISION);
    number(w, 0);
    fly(w);
    EXPECT_TRUE(on_top(w.label("SECOND_STEP_ANSWER_LABEL")));
    number(w, threeD4::SECOND_RESULT);
    fly(w);
    // After row 2's result flies into row 3, row 3's operation buttons must be on top.
    for (const char* name : four_window::OPERATION_LABELS[2]) EXPECT_TRUE(on_top(w.label(name))) << name;
}

// Opening the window when three games have been played raises the count to 4 and asks one
// question, titled with the time-trial suggestion.
TEST_F(ThreeD4Test, TheSuggestionComesWhenTheWindowOpensForTheThirdGame) {
    p.state().games_played = 3;
    open(1);
    ASSERT_EQ(p.boxes().asked.size(), 1u);
    EXPECT_EQ(p.boxes().asked[0].title, "Try the time-trial game.");
    EXPECT_EQ(p.state().games_played, 4);
}

}  // namespace
