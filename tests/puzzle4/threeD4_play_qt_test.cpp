// The four-number game at play: entry and judging of the three rows, refusals,
// red marks, Erase Entry, the bonus, both hints, claims, and the end of each
// kind of game with its record.
#include "puzzle3/step_results.h"
#include "threeD4_play_support.h"

using namespace forms;
using namespace quorbit;
using namespace testing_support;

namespace {

// The bright green is what green() tests for: a square or result that can still be clicked. The
// other three are the colors a result takes once a later row has used it.
constexpr Color GREEN{0, 255, 0};
constexpr Color CYAN{0, 255, 255};
constexpr Color DARK_GREEN{0, 128, 0};
constexpr Color MAGENTA{255, 0, 255};
// Indices of the four puzzle squares, as passed to number(), step() and label("puzzle_square", i).
constexpr int A = 0, B = 1, C = 2, D = 3;
// The results of rows 1 and 2 used as operands; green() maps them to their answer labels.
constexpr int R1 = threeD4::FIRST_RESULT, R2 = threeD4::SECOND_RESULT;

// Each test gets a fresh Program signed in as one player, with both pages marked as seen, a 30 s
// hint delay and sound on so that cues land in the sound log.
struct FourPlayTest : ::testing::Test {
    Program p;
    void SetUp() override {
        p.state().sign_in("Ann Lee");
        p.state().seen_puzzle_instructions = true;
        p.state().seen_no_solution_page = true;
        p.state().hint_delay = 30;
        p.state().sound_on = true;
    }
    // The game code is the level plus 4, so level 1 is 5 and level 2 is 6, the values in the third
    // field of the records below. The allowance is 240 s whatever the mode.
    threeD4& open(int level, int mode = TEN_PROBLEM) {
        p.state().game_code = level + 4;
        p.state().set_mode(mode);
        p.state().time_trial_seconds = 240;
        return dynamic_cast<threeD4&>(*p.ctx().open("threeD4"));
    }
    std::string instruction(threeD4& w) { return w.label("instruction_label").caption(); }
    // Counts exact matches in the sound log; tests clear the log first when only later cues should
    // count.
    int count(const std::string& cue) {
        int n = 0;
        for (const auto& s : p.sound().played) n += s == cue ? 1 : 0;
        return n;
    }
    bool played(const std::string& cue) { return count(cue) > 0; }
    // R1 and R2 read the answer labels of rows 1 and 2; any other value is taken as a square
    // index.
    bool green(threeD4& w, int source) {
        return (source == R1   ? w.label("first_step_answer_label")
                : source == R2 ? w.label("SECOND_STEP_ANSWER_LABEL")
                               : w.label("puzzle_square", source))
                   .back_color() == GREEN;
    }
};

// The solution traced is 11 × 12 = 132, 132 / 3 = 44, 44 − 5 = 39, on the squares C, D, A and B.
TEST_F(FourPlayTest, ALongFirstStepIsJudgedByTheUnlimitedSearchAndTheRowsUseEachOthersResults) {
    threeD4& w = open(3);
    pose(w, {3, 5, 11, 12}, 39);
    // Twenty seconds pass before the first click, so the bonus at the end is that of 20 s at level
    // 3.
    p.clock().advance(20'000);
    number(w, C);
    EXPECT_EQ(instruction(w), "Now click below on the correct operation.");
    // The hourglass shows from the click until fly() lands the number.
    EXPECT_TRUE(w.hourglass());
    fly(w);
    EXPECT_FALSE(w.hourglass());
    EXPECT_EQ(instruction(w), "Now select plus, minus, times, or divides.");
    EXPECT_TRUE(w.image("erase_image").visible());
    operation(w, 1, MULTIPLICATION);
    number(w, D);
    fly(w);
    Label& first_result = w.label("first_step_answer_label");
    EXPECT_EQ(first_result.caption(), "132");
    EXPECT_EQ(first_result.font_spec().points, 20);
    EXPECT_TRUE(w.step_one_right);
    EXPECT_TRUE(played("tada.wav"));
    // A right first row fills in the second hint at once with a way to finish from its result, but
    // keeps it hidden until it is asked for.
    EXPECT_EQ(w.label("second_hint_label").caption(), "HINT  (C X D) / A =  44");
    EXPECT_FALSE(w.label("second_hint_label").visible());
    EXPECT_TRUE(w.label("second_step_label").visible());
    // The answer's background sits at x 506 and 11 px above the answer label.
    EXPECT_EQ(w.image("first_step_answer_background").pos(), QPoint(506, first_result.top() - 11));

    // Once used in row 2, the first result is recolored dark green on cyan and moved to x 511.
    step(w, 2, R1, DIVISION, A);  // 132 / 3 = 44
    EXPECT_EQ(first_result.fore_color(), DARK_GREEN);
    EXPECT_EQ(first_result.back_color(), CYAN);
    EXPECT_EQ(first_result.left(), 511);
    EXPECT_EQ(w.label("SECOND_STEP_ANSWER_LABEL").caption(), "44");
    EXPECT_TRUE(w.label("step_three_label").visible());
    EXPECT_FALSE(w.label("instruction_label").visible());
    step(w, 3, R2, SUBTRACTION, B);  // 44 - 5 = 39
    EXPECT_EQ(w.label("SECOND_STEP_ANSWER_LABEL").fore_color(), MAGENTA);
    EXPECT_EQ(w.label("THIRD_STEP_ANSWER_LABEL").caption(), "39");
    EXPECT_FALSE(w.problem_active);
    EXPECT_EQ(w.label("start_label").caption(), "Next Problem");
    EXPECT_TRUE(w.container("correct_image").visible());
    // Level 3 after 20.0 s: 0.42 x 50 = 21.
    EXPECT_EQ(w.game_total, 121);
    // With one problem played, the total and the average are the same.
    EXPECT_EQ(w.label("total_game_score_label").caption(), "Total Score  121");
    EXPECT_EQ(w.label("average_score_label").caption(), "Average Score 121");
}

// Level 2 on 1, 2, 6 and 9 for 9: after A + B = 3 the hint names D − C = 3, which with the first
// result gives 3 × 3 = 9.
TEST_F(FourPlayTest, ARightFirstStepNamesAWayToFinishAndTheSubtractionPutsTheLargerFirst) {
    threeD4& w = open(2);
    pose(w, {1, 2, 6, 9}, 9);
    step(w, 1, A, ADDITION, B);
    EXPECT_TRUE(w.step_one_right);
    EXPECT_EQ(w.label("second_hint_label").caption(), "HINT  D - C =  3");

    // On 3, 7, 8 and 10 the player enters A then B under minus, that is 3 − 7; the row is
    // displayed as 7 − 3 with the result 4.
    pose(w, {3, 7, 8, 10}, 21);
    number(w, A);
    fly(w);
    operation(w, 1, SUBTRACTION);
    // Cleared after the operation so that only the second operand's cues are counted.
    p.sound().played.clear();
    number(w, B);
    fly(w);
    EXPECT_EQ(w.label("first_step_first_label").caption(), "7");
    EXPECT_EQ(w.label("first_step_second_label").caption(), "3");
    EXPECT_EQ(w.label("first_step_answer_label").caption(), "4");
    EXPECT_EQ(count("drop2.wav"), 2);  // the click, and the exchange
}

// Each wrong row halves the score and zeroes the bonus: 100 goes to 50 after row 1, then to 25
// after row 2.
TEST_F(FourPlayTest, WrongRowsSayWhichAndEachHalvesThePoints) {
    threeD4& w = open(2);
    pose(w, {1, 2, 6, 9}, 9);
    step(w, 1, A, MULTIPLICATION, D);  // 9: 9 with 2 and 6 cannot make 9
    Label& message = w.label("first_step_error_label");
    EXPECT_EQ(message.caption(), "Oops, wrong start.  Click to try again.");
    EXPECT_TRUE(message.visible());
    // The clickable mark sits 10 px to the right of the message.
    EXPECT_EQ(w.image("first_step_error_image").left(), message.left() + message.width() + 10);
    EXPECT_EQ(instruction(w), "");
    EXPECT_EQ(w.label("score_label").caption(), "Score  50");
    // A zeroed bonus caption has one space before the number, where a running bonus has two.
    EXPECT_EQ(w.label("time_bonus").caption(), "Time Bonus 0");
    number(w, B);  // refused while the message shows
    EXPECT_EQ(w.operands_clicked, 0);
    // The mark clears row 1 completely: all four squares become green and clickable again.
    w.image("first_step_error_image").fire_click();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(green(w, i)) << i;
        EXPECT_EQ(w.label("puzzle_square", i).pointer(), Pointer::Hand) << i;
    }
    EXPECT_FALSE(w.label("first_step_first_label").visible());
    EXPECT_TRUE(w.label("step_one_label").visible());

    step(w, 1, A, ADDITION, B);        // 3, right
    step(w, 2, C, ADDITION, R1);       // 6 + 3 = 9 leaves 9 and 9
    number(w, D);                      // refused while the message of row 2 shows
    EXPECT_EQ(w.operands_clicked, 0);
    EXPECT_EQ(w.label("SECOND_STEP_ERROR_LABEL").caption(), "Oops, second step is wrong.  Click to continue.");
    EXPECT_EQ(w.label("score_label").caption(), "Score  25");
    // The mark of row 2 gives back row 2's numbers and the first result, nothing else.
    w.image("second_step_error_image").fire_click();
    EXPECT_EQ(instruction(w), "Click on the first number from your solution.");
    EXPECT_TRUE(green(w, C));
    EXPECT_TRUE(green(w, R1));
    EXPECT_FALSE(green(w, A));
    EXPECT_FALSE(green(w, B));
    // D was never used in row 2, so it stays green throughout.
    EXPECT_TRUE(green(w, D));
    EXPECT_EQ(w.label("first_step_answer_label").pointer(), Pointer::Hand);
    EXPECT_FALSE(w.label("SECOND_STEP_ANSWER_LABEL").visible());
    EXPECT_TRUE(w.label("first_step_answer_label").visible());

    // The retry uses D − C = 3, so the results of rows 1 and 2 are both 3.
    step(w, 2, D, SUBTRACTION, C);     // 9 - 6 = 3 leaves 3 and 3
    EXPECT_TRUE(w.label("step_three_label").visible());
    step(w, 3, R2, MULTIPLICATION, R1);  // 9: right after all
    EXPECT_FALSE(w.problem_active);
    // Two halvings of 100, with the bonus zeroed, leave 25.
    EXPECT_EQ(w.game_total, 25);
}

// Level 1 on 1, 2, 6 and 9: rows 1 and 2 are right, leaving 3 and 3, and only row 3 is wrong.
TEST_F(FourPlayTest, AWrongThirdRowAndItsMark) {
    threeD4& w = open(1);
    pose(w, {1, 2, 6, 9}, 9);
    step(w, 1, A, ADDITION, B);   // 3
    step(w, 2, D, SUBTRACTION, C);  // 3, leaving 3 and 3: 3 x 3 = 9
    step(w, 3, R2, ADDITION, R1);   // 6
    EXPECT_EQ(w.label("third_step_error_label").caption(), "Oops, third step is wrong.  Click to continue.");
    // A wrong last row does not end the problem.
    EXPECT_TRUE(w.problem_active);
    w.image("third_step_error_image").fire_click();
    EXPECT_FALSE(w.label("THIRD_STEP_ANSWER_LABEL").visible());
    // Row 3's mark gives back only the two results; C, used in row 2, stays spent.
    EXPECT_TRUE(green(w, R1));
    EXPECT_TRUE(green(w, R2));
    EXPECT_FALSE(green(w, C));
    // The retry takes the results in the other order; one halving leaves 50.
    step(w, 3, R1, MULTIPLICATION, R2);
    EXPECT_FALSE(w.problem_active);
    EXPECT_EQ(w.game_total, 50);
}

// Whatever the first row, the problem has no solution, so each row is marked wrong, and after each
// mark UNSOLVABLE is offered again.
TEST_F(FourPlayTest, AtAnUnsolvableProblemEveryFirstStepIsWrong) {
    threeD4& w = open(4);
    pose(w, {1, 2, 3, 4}, 49, /*unsolvable=*/true);  // out of reach: at most 36
    for (auto [a, op, b] : {std::tuple{A, ADDITION, B}, std::tuple{C, MULTIPLICATION, D}, std::tuple{B, DIVISION, D}}) {
        step(w, 1, a, op, b);
        EXPECT_TRUE(w.image("first_step_error_image").visible());
        w.image("first_step_error_image").fire_click();
        EXPECT_TRUE(w.image("no_solution_image").visible());
    }
}

// Each of the five refusals below plays m_error.wav and sets the instruction to say why; the
// instruction is transparent for the wait message and opaque for the others.
TEST_F(FourPlayTest, RefusedClicksSayWhy) {
    threeD4& w = open(3);
    pose(w, {3, 5, 11, 12}, 39);
    number(w, A);
    number(w, B);  // while a number flies
    EXPECT_EQ(instruction(w), "Please wait.");
    EXPECT_TRUE(w.label("instruction_label").transparent());
    fly(w);
    number(w, A);  // a used number while an operation is awaited
    EXPECT_EQ(instruction(w), "Please click on one of the black operation squares below.");
    EXPECT_FALSE(w.label("instruction_label").transparent());
    EXPECT_FALSE(w.image("no_solution_image").visible());
    number(w, B);  // not clickable while the operation is awaited
    EXPECT_EQ(instruction(w), "Please click on one of the black operation squares below.");
    // The cover over the first operand's label refuses its click with the same message.
    w.label("first_step_first_label_cover").fire_click();
    EXPECT_EQ(instruction(w), "Please click on one of the black operation squares below.");
    operation(w, 1, ADDITION);
    // A, already used in this row, is refused once the operation is chosen, and operands_clicked
    // stays at 1.
    number(w, A);
    EXPECT_EQ(instruction(w), "Please click on a green square.");
    EXPECT_GE(count("m_error.wav"), 5);
    EXPECT_EQ(w.operands_clicked, 1);
}

// Level 2 on 1, 2, 3 and 7 for 7.
TEST_F(FourPlayTest, DivisionsMustComeOutEvenAndNoneByZeroIsTried) {
    threeD4& w = open(2);
    pose(w, {1, 2, 3, 7}, 7);
    number(w, C);
    fly(w);
    operation(w, 1, DIVISION);
    number(w, B);  // 3 / 2
    // An uneven division in row 1 undoes the whole row: step_one_begun is false, the operation and
    // first operand vanish, Erase Entry is hidden and all four squares are clickable again.
    EXPECT_EQ(instruction(w), "Oops, the numbers must divide evenly.  Select again.");
    EXPECT_TRUE(w.label("instruction_label").transparent());
    EXPECT_FALSE(w.step_one_begun);
    EXPECT_FALSE(w.image("first_step_operation_divides").visible());
    EXPECT_FALSE(w.label("first_step_first_label").visible());
    EXPECT_FALSE(w.image("erase_image").visible());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(green(w, i) && w.label("puzzle_square", i).pointer() == Pointer::Hand);

    step(w, 1, A, ADDITION, B);      // 3
    step(w, 2, C, SUBTRACTION, R1);  // 3 - 3 = 0, and 0 + 7 = 7
    EXPECT_EQ(w.label("SECOND_STEP_ANSWER_LABEL").caption(), "0");
    EXPECT_TRUE(w.label("step_three_label").visible());
    p.sound().played.clear();
    number(w, D);
    fly(w);
    operation(w, 3, DIVISION);
    number(w, R2);  // 7 / 0
    // Division by zero is refused with the same words as an uneven division, here opaque and with
    // shhh.wav; D and the second result become clickable again and no answer is shown.
    EXPECT_EQ(instruction(w), "Oops, the numbers must divide evenly.  Select again.");
    EXPECT_TRUE(w.label("instruction_label").visible());
    EXPECT_FALSE(w.label("instruction_label").transparent());
    EXPECT_TRUE(played("shhh.wav"));
    EXPECT_FALSE(w.label("THIRD_STEP_ANSWER_LABEL").visible());
    EXPECT_FALSE(w.label("third_step_first_label").visible());
    EXPECT_TRUE(green(w, D));
    EXPECT_EQ(w.label("puzzle_square", D).pointer(), Pointer::Hand);
    EXPECT_EQ(w.label("SECOND_STEP_ANSWER_LABEL").pointer(), Pointer::Hand);
    fly(w);  // nothing flies
    // With nothing in flight, fly() changes nothing and the problem stays open.
    EXPECT_TRUE(w.problem_active);

    // 0 + 7 solves it.
    step(w, 3, R2, ADDITION, D);  // 0 + 7
    EXPECT_EQ(w.label("THIRD_STEP_ANSWER_LABEL").caption(), "7");
    EXPECT_FALSE(w.problem_active);
}

TEST_F(FourPlayTest, EraseEntryTakesBackTheRowBeingEnteredWithoutPenalty) {
    threeD4& w = open(3);
    pose(w, {3, 5, 11, 12}, 39);
    number(w, C);
    fly(w);
    w.image("erase_image").fire_click();
    // After erasing in row 1 the start instruction offers UNSOLVABLE again, at x 20, and the
    // operation squares are hidden.
    EXPECT_EQ(instruction(w), "Click on the first number from your solution or on UNSOLVABLE.");
    EXPECT_EQ(w.label("instruction_label").left(), 20);
    EXPECT_TRUE(w.image("no_solution_image").visible());
    EXPECT_FALSE(w.step_one_begun);
    EXPECT_FALSE(w.awaiting_operation);
    EXPECT_FALSE(w.label("PLUS_OPERATION_LABEL").visible());
    EXPECT_FALSE(w.image("erase_image").visible());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(green(w, i)) << i;

    step(w, 1, C, MULTIPLICATION, D);  // 132
    number(w, R1);
    fly(w);
    operation(w, 2, DIVISION);
    // In row 2 the erase also removes the chosen division and returns the first result to green
    // with a hand pointer.
    w.image("erase_image").fire_click();
    EXPECT_EQ(instruction(w), "Click on the first number from your solution.");
    EXPECT_TRUE(green(w, R1));
    EXPECT_EQ(w.label("first_step_answer_label").pointer(), Pointer::Hand);
    EXPECT_FALSE(w.image("second_step_operation_divides").visible());
    EXPECT_FALSE(w.step_two_begun);

    step(w, 2, R1, DIVISION, A);  // 44
    number(w, B);
    fly(w);
    // In row 3 the erase gives back B and the second result.
    w.image("erase_image").fire_click();
    EXPECT_TRUE(green(w, B));
    EXPECT_TRUE(green(w, R2));
    EXPECT_EQ(w.label("SECOND_STEP_ANSWER_LABEL").pointer(), Pointer::Hand);
    EXPECT_FALSE(w.label("third_step_first_label").visible());

    // Once the second number is on its way nothing is left to erase.
    number(w, R2);
    fly(w);
    operation(w, 3, SUBTRACTION);
    number(w, B);
    EXPECT_FALSE(w.image("erase_image").visible());
    fly(w);
    EXPECT_FALSE(w.problem_active);
    EXPECT_EQ(w.game_total, 129);  // no penalty: 100 and the first tick's 29
}

// With a 5 s hint delay the second hint would be offered within the 6 s below if its clock
// survived the new problem.
TEST_F(FourPlayTest, ANewProblemCancelsWhatWasOnItsWayAndTheSecondHint) {
    p.state().hint_delay = 5;
    threeD4& w = open(2);
    pose(w, {3, 5, 11, 12}, 39);
    step(w, 1, C, MULTIPLICATION, D);  // right: the second hint's clock runs
    number(w, R1);
    w.Timer1_Timer();  // the trail is drawn; the number has not landed
    // Posing a new problem while a number is in flight drops the flight, hides the hourglass and
    // clears the second hint's start time.
    pose(w, {1, 2, 6, 9}, 9);
    EXPECT_FALSE(w.hourglass());
    EXPECT_FALSE(w.second_hint_start.has_value());
    p.clock().advance(6'000);
    // Three ticks after 6 s: nothing lands in row 2 and no second hint is offered for the new
    // problem.
    for (int i = 0; i < 3; ++i) w.Timer1_Timer();
    EXPECT_FALSE(w.label("second_step_first_label").visible());
    EXPECT_FALSE(w.image("show_second_hint_image").visible());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(green(w, i)) << i;
    play_problem(w);
    EXPECT_FALSE(w.problem_active);
}

// Each case uses a fresh Program, poses one problem and ticks once after the elapsed time; the
// captions show the bonus and 100 plus the bonus, the same values as in the rounding test of
// four_number_time_bonus.
TEST_F(FourPlayTest, TheBonusRunsDownAsTheTableSays) {
    struct Case {
        int level;
        int ms;
        const char* bonus;
        const char* score;
    } cases[] = {{1, 100, "Time Bonus  37", "Score  137"},   {2, 100, "Time Bonus  29", "Score  129"},
                 {1, 10'000, "Time Bonus  25", "Score  125"}, {3, 20'000, "Time Bonus  21", "Score  121"},
                 {2, 69'000, "Time Bonus  0", "Score  100"},  {4, 45'000, "Time Bonus  10", "Score  110"}};
    for (const auto& c : cases) {
        Program fresh;
        fresh.state().sign_in("Ann");
        fresh.state().game_code = c.level + 4;
        auto& w = dynamic_cast<threeD4&>(*fresh.ctx().open("threeD4"));
        w.start_image_Click();
        fresh.clock().advance(c.ms);
        w.Timer1_Timer();
        EXPECT_EQ(w.label("time_bonus").caption(), c.bonus) << c.level << " " << c.ms;
        EXPECT_EQ(w.label("score_label").caption(), c.score) << c.level << " " << c.ms;
    }
    threeD4& w = open(2);
    w.start_image_Click();
    // At 60 s level 2 gives 0.42 × 10 = 4.2, so a score of 104.
    p.clock().advance(60'000);
    w.Timer1_Timer();
    p.clock().advance(11'000);  // 71 s: the bonus is over, the score keeps its last value
    w.Timer1_Timer();
    EXPECT_EQ(w.label("time_bonus").caption(), "Time Bonus 0");
    EXPECT_EQ(w.label("score_label").caption(), "Score  104");
}

TEST_F(FourPlayTest, BothHintsAreOfferedAfterTheDelayAndEachHalves) {
    p.state().hint_delay = 5;
    threeD4& w = open(1);
    pose(w, {3, 5, 11, 12}, 39);
    // At exactly the delay no button appears; 100 ms later it does.
    p.clock().advance(5'000);
    w.Timer1_Timer();
    EXPECT_FALSE(w.image("SHOW_FIRST_HINT_IMAGE").visible());  // not before the delay has passed
    p.clock().advance(100);
    w.Timer1_Timer();
    EXPECT_TRUE(w.image("SHOW_FIRST_HINT_IMAGE").visible());
    EXPECT_EQ(p.sound().played.back(), "beep");
    // Taking the first hint zeroes the bonus, halves the score and marks the game as one with a
    // hint.
    w.image("SHOW_FIRST_HINT_IMAGE").fire_click();
    EXPECT_TRUE(w.label("HINT_LABEL").visible());
    EXPECT_EQ(w.label("HINT_LABEL").caption().rfind("HINT    ", 0), 0u);
    w.Timer1_Timer();
    EXPECT_EQ(w.label("time_bonus").caption(), "Time Bonus  0");
    EXPECT_EQ(w.label("score_label").caption(), "Score  50");  // halved at level 1 too
    EXPECT_TRUE(w.hint_used_in_game);

    // Finishing row 1 hides the first hint.
    step(w, 1, C, MULTIPLICATION, D);
    EXPECT_FALSE(w.label("HINT_LABEL").visible());
    w.Timer1_Timer();
    EXPECT_FALSE(w.image("show_second_hint_image").visible());
    // The second hint's delay counts from the right first row, so it is offered 5.1 s later.
    p.clock().advance(5'100);
    p.sound().played.clear();
    w.Timer1_Timer();
    EXPECT_TRUE(w.image("show_second_hint_image").visible());
    EXPECT_TRUE(w.label("show_second_hint_label").visible());
    EXPECT_TRUE(p.sound().played.empty());  // offered without a beep
    w.image("show_second_hint_image").fire_click();
    EXPECT_TRUE(w.label("second_hint_label").visible());
    // The second hint halves again, 50 to 25.
    EXPECT_EQ(w.label("score_label").caption(), "Score  25");

    // Row 2 begun hides the hint; begun again, the button is offered again.
    number(w, R1);
    EXPECT_FALSE(w.label("second_hint_label").visible());
    fly(w);
    w.image("erase_image").fire_click();
    w.Timer1_Timer();
    EXPECT_TRUE(w.image("show_second_hint_image").visible());
    w.image("show_second_hint_image").fire_click();
    // Offered again after row 2 is erased, the second hint halves once more, 25 to 12, dropping
    // the half point.
    EXPECT_EQ(w.label("score_label").caption(), "Score  12");
    step(w, 2, R1, DIVISION, A);
    step(w, 3, R2, SUBTRACTION, B);
    EXPECT_EQ(w.game_total, 12);
}

// A wrong row, then a hint: 100 is halved to 50, then to 25.
TEST_F(FourPlayTest, AHintAfterAWrongStepLeavesAQuarter) {
    p.state().hint_delay = 5;
    threeD4& w = open(2);
    pose(w, {1, 2, 6, 9}, 9);
    step(w, 1, A, MULTIPLICATION, D);  // wrong
    w.image("first_step_error_image").fire_click();
    p.clock().advance(6'000);
    w.Timer1_Timer();
    w.image("SHOW_FIRST_HINT_IMAGE").fire_click();
    EXPECT_EQ(w.label("score_label").caption(), "Score  25");
    play_problem(w);
    EXPECT_EQ(w.game_total, 25);
}

// A right claim ends the problem, scores it like a solve and leaves every square with the NoDrop
// pointer.
TEST_F(FourPlayTest, ClaimsOfNoSolution) {
    threeD4& w = open(3);
    pose(w, {1, 2, 3, 4}, 49, /*unsolvable=*/true);
    p.clock().advance(5'000);
    w.Timer1_Timer();
    w.image("no_solution_image").fire_click();
    EXPECT_FALSE(w.problem_active);
    EXPECT_EQ(w.game_total, 127);  // 100 + 0.42 x 65 = 127.3
    EXPECT_EQ(w.label("start_label").caption(), "Next Problem");
    // The start label sits 7 px below the top of its background panel.
    EXPECT_EQ(w.label("start_label").top(), w.image("start_background_panel").top() + 7);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.label("puzzle_square", i).pointer(), Pointer::NoDrop);

    // Claimed before the clock's first tick, a problem is worth its 100.
    pose(w, {1, 2, 3, 4}, 49, /*unsolvable=*/true);
    w.image("no_solution_image").fire_click();
    EXPECT_EQ(w.game_total, 227);

    // A claim on a solvable problem halves the score to 50, zeroes the bonus, hides UNSOLVABLE and
    // moves the instruction to x 123.
    pose(w, {3, 5, 11, 12}, 39);
    w.image("no_solution_image").fire_click();
    EXPECT_EQ(instruction(w), "Oops, there is an answer.  Click on the correct number.");
    EXPECT_EQ(w.label("instruction_label").left(), 123);
    EXPECT_FALSE(w.label("instruction_label").transparent());
    EXPECT_EQ(w.label("score_label").caption(), "Score  50");
    EXPECT_EQ(w.label("time_bonus").caption(), "Time Bonus 0");
    EXPECT_FALSE(w.image("no_solution_image").visible());
    // A tick does not bring the bonus back; solving then adds 50, so 227 + 50 = 277.
    w.Timer1_Timer();
    EXPECT_EQ(w.label("score_label").caption(), "Score  50");
    play_problem(w);
    EXPECT_EQ(w.game_total, 277);
}

// ------------------------------------------------------------ the end of a game

TEST_F(FourPlayTest, ATenProblemGameEndsAtTheTenthWithItsAverageAndRecord) {
    // Level 1: the first problem solved at 10 s scores 125, and the second at 40 s, past the 30 s
    // window, scores 100.
    threeD4& w = open(1);
    pose(w, {1, 2, 6, 9}, 9);
    p.clock().advance(10'000);
    w.Timer1_Timer();
    play_problem(w);  // 125
    pose(w, {1, 2, 6, 9}, 9);
    p.clock().advance(40'000);
    w.Timer1_Timer();
    play_problem(w);  // 100
    pose(w, {1, 2, 6, 9}, 9);
    // A hint on the third problem halves it to 50; the average of 125, 100 and 50 is 91.67, shown
    // as 91.
    w.SHOW_FIRST_HINT_IMAGE_Click();
    play_problem(w);  // 50
    EXPECT_EQ(w.label("average_score_label").caption(), "Average Score 91");
    // Seven more at 100 each bring the total to 275 + 700 = 975.
    for (int n = 4; n <= 10; ++n) {
        pose(w, {1, 2, 6, 9}, 9);
        p.clock().advance(40'000);
        play_problem(w);  // 100 each
    }
    EXPECT_EQ(p.state().problem_number, 10);
    EXPECT_EQ(w.label("start_label").caption(), "show scores");
    EXPECT_EQ(w.label("start_label").font_spec().points, 12);
    EXPECT_TRUE(w.container("GAME_OVER").visible());
    EXPECT_TRUE(played("cheer.wav"));
    EXPECT_EQ(w.game_total, 975);
    EXPECT_EQ(w.label("total_game_score_label").caption(), "Total Score  975");
    // The record holds the name, a date, game code 5, #FALSE# for a game that is not a time trial,
    // the total and 30, and ends in CR LF.
    EXPECT_EQ(p.read_player_file(), "\"Ann Lee\",\"12-14-2026\",5,#FALSE#,975,30\r\n");
    EXPECT_EQ(p.state().final_score, 975);
    EXPECT_EQ(p.state().games_played, 1);
    // GAME_OVER survives 15 Timer2 ticks and goes on the 16th, at 8 s, so each tick counts half a
    // second.
    for (int i = 0; i < 15; ++i) w.Timer2_Timer();
    EXPECT_TRUE(w.container("GAME_OVER").visible());
    w.Timer2_Timer();  // 8 s
    EXPECT_FALSE(w.container("GAME_OVER").visible());
}

TEST_F(FourPlayTest, ATimeTrialEndsOnTheProblemThatUsesUpTheAllowanceWithItsBonus) {
    threeD4& w = open(1, TIME_TRIAL);
    for (int n = 1; n <= 9; ++n) {
        pose(w, {1, 2, 6, 9}, 9);
        // Time Left is blank for the first problem, then 240 less 29 for each problem done, as
        // each 29.9 s problem counts as 29 s.
        EXPECT_EQ(w.label("Problem_number_label").caption(), n == 1 ? "" : "Time Left " + std::to_string(240 - 29 * (n - 1)));
        p.clock().advance(29'900);  // the bonus has run down to 0.125: 100 points
        w.Timer1_Timer();
        w.Timer2_Timer();
        if (n == 9) {
            // The allowance is used up; the problem goes on until it is solved.
            EXPECT_EQ(w.label("Problem_number_label").caption(), "Time Left 0");
            p.clock().advance(60'000);
            w.Timer2_Timer();
            EXPECT_TRUE(w.problem_active);
        }
        play_problem(w);
    }
    // Eight problems at 29 s each, and the ninth at 29.9 + 60 = 89.9 s, counted as 89.
    EXPECT_EQ(w.game_seconds, 8 * 29 + 89);
    // 900 points; a fifth of them is the bonus.
    EXPECT_TRUE(w.container("hint_bonus_screen").visible());
    EXPECT_EQ(w.label("your_score_number_label").caption(), " 900");
    // The score figure is placed at x 392.
    EXPECT_EQ(w.label("your_score_number_label").left(), 392);
    EXPECT_EQ(w.label("your_bonus_number_label").caption(), " 180");
    EXPECT_EQ(w.label("your_new_score_number_label").caption(), " 1080");
    EXPECT_EQ(w.label("total_game_score_label").caption(), "Total Score  1080");
    // game_total stays 900; only the displayed total and the record carry the 1080.
    EXPECT_EQ(w.game_total, 900);
    EXPECT_FALSE(w.shape("second_step_answer_cover").visible());
    EXPECT_TRUE(played("5applaus.wav"));
    EXPECT_EQ(p.read_player_file(), "\"Ann Lee\",\"12-14-2026\",5,#TRUE#,1080,30\r\n");
    EXPECT_TRUE(p.state().played_time_trial);
    // The bonus screen lasts 20 ticks, then gives way to GAME_OVER, which lasts 16 as in the
    // ten-problem game.
    for (int i = 0; i < 19; ++i) w.Timer2_Timer();
    EXPECT_TRUE(w.container("hint_bonus_screen").visible());
    w.Timer2_Timer();  // 10 s
    EXPECT_FALSE(w.container("hint_bonus_screen").visible());
    EXPECT_TRUE(w.shape("second_step_answer_cover").visible());
    EXPECT_TRUE(w.container("GAME_OVER").visible());
    for (int i = 0; i < 15; ++i) w.Timer2_Timer();
    EXPECT_TRUE(w.container("GAME_OVER").visible());
    w.Timer2_Timer();
    EXPECT_FALSE(w.container("GAME_OVER").visible());
}

// Level 2: the first problem alone runs 250 s, past the 240 s allowance, so it ends the game; with
// a hint taken there is no bonus screen, and the record keeps the halved 50 with code 6 and
// #TRUE#.
TEST_F(FourPlayTest, ATimeTrialWithAHintHasNoBonus) {
    threeD4& w = open(2, TIME_TRIAL);
    pose(w, {1, 2, 6, 9}, 9);
    p.clock().advance(250'000);
    w.SHOW_FIRST_HINT_IMAGE_Click();
    play_problem(w);
    EXPECT_FALSE(w.container("hint_bonus_screen").visible());
    EXPECT_TRUE(w.container("GAME_OVER").visible());
    EXPECT_EQ(w.label("start_label").caption(), "show scores");
    EXPECT_EQ(p.read_player_file(), "\"Ann Lee\",\"12-14-2026\",6,#TRUE#,50,30\r\n");
}

// A plain Form is registered under show_scores_form so that opening the board can be observed.
TEST_F(FourPlayTest, ShowScoresLeadsToTheScoreBoard) {
    p.ctx().register_window("show_scores_form",
                            [](Context& c) { return std::make_unique<Form>(c, "forms_test_form", "show_scores_form"); });
    threeD4& w = open(1);
    for (int n = 1; n <= 10; ++n) {
        w.start_image_Click();
        play_problem(w);
    }
    p.sound().played.clear();
    // With the caption "show scores", the start click closes the puzzle and opens the board, draws
    // no eleventh problem, does not end the program and asks no message box.
    w.start_image_Click();
    EXPECT_FALSE(p.is_open("threeD4"));
    EXPECT_TRUE(p.is_open("show_scores_form"));
    EXPECT_EQ(p.state().problem_number, 10);  // no problem drawn on the way
    EXPECT_FALSE(p.ctx().ended());
    EXPECT_TRUE(p.boxes().asked.empty());
}

// The start caption's color changes with Timer1: yellow after 5 ticks, black after 8.
TEST_F(FourPlayTest, TheStartButtonBlinksOnTheFirstTimer) {
    threeD4& w = open(1);
    Label& start = w.label("start_label");
    for (int i = 0; i < 5; ++i) w.Timer1_Timer();
    EXPECT_EQ(start.fore_color(), (Color{255, 255, 0}));
    for (int i = 0; i < 3; ++i) w.Timer1_Timer();
    EXPECT_EQ(start.fore_color(), (Color{0, 0, 0}));
}

// ------------------------------------------------------------ Combat

struct FourCombatTest : FourPlayTest {
    // Every combat test starts at level 3 in Combat mode; w points at the window the Program
    // holds.
    threeD4* w = nullptr;
    void SetUp() override {
        FourPlayTest::SetUp();
        w = &open(3, COMBAT);
    }
    // Form_KeyPress takes an int, so the key is widened first.
    void key(char c) {
        int k = c;
        w->Form_KeyPress(k);
    }
};

TEST_F(FourCombatTest, AGameToFiveWithAStealAndPlayAgain) {
    // P fails at once; Q steals.
    pose(*w, {1, 2, 6, 9}, 9);
    number(*w, A);
    EXPECT_EQ(w->operands_clicked, 0);  // nobody holds the turn yet
    key('p');
    EXPECT_TRUE(w->p_has_turn);
    EXPECT_EQ(instruction(*w), "Player P please click on first number of your solution.");
    EXPECT_EQ(w->label("instruction_label").left(), 153);
    // P's buzz grays Q's label and shuts out further keys until the turn ends.
    EXPECT_EQ(w->label("q_player_label").back_color(), (Color{224, 224, 224}));
    key('q');  // key input is off now
    EXPECT_FALSE(w->q_has_turn);
    step(*w, 1, A, MULTIPLICATION, D);  // wrong
    EXPECT_EQ(w->label("first_step_error_label").caption(), "Oops, you are wrong. Click to continue");
    w->image("first_step_error_image").fire_click();
    // P's failure costs a point, shown both as P's total and in P's own score label.
    EXPECT_EQ(w->p_player_score, -1);
    EXPECT_EQ(w->label("total_game_score_label").caption(), "P's Score  -1");
    EXPECT_EQ(w->label("p_player_score_label").caption(), "Score  -1");
    EXPECT_TRUE(w->steal_active);
    EXPECT_TRUE(w->label("q_combat_instructions_label").visible());
    EXPECT_FALSE(w->label("first_step_first_label").visible());
    // During the steal the squares stay green but take no click (NoDrop) until the stealer buzzes.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(green(*w, i));
        EXPECT_EQ(w->label("puzzle_square", i).pointer(), Pointer::NoDrop);
    }
    // P cannot buzz in its own steal; Q's key is taken, making two accepted buzzes in all.
    key('p');
    EXPECT_FALSE(w->p_has_turn);  // P's labels are gray
    key('q');
    EXPECT_TRUE(w->q_has_turn);
    EXPECT_EQ(w->buzz_count, 2);
    play_problem(*w);
    EXPECT_EQ(w->q_player_score, 1);
    // Q's point shows in the time_bonus label, with two spaces after "Score", and in Q's label
    // with one.
    EXPECT_EQ(w->label("time_bonus").caption(), "Q's Score  1");
    EXPECT_EQ(w->label("q_player_score_label").caption(), "Score 1");

    // P reaches five.
    for (int n = 0; n < 5; ++n) {
        pose(*w, {1, 2, 6, 9}, 9);
        // An uppercase P is accepted as well.
        key('P');
        play_problem(*w);
    }
    // From −1, five solves leave P at 4.
    EXPECT_EQ(w->p_player_score, 4);
    pose(*w, {1, 2, 3, 4}, 49, /*unsolvable=*/true);
    key('p');
    // A right claim is P's fifth point and ends the game.
    w->image("no_solution_image").fire_click();
    EXPECT_EQ(w->p_player_score, 5);
    EXPECT_EQ(w->label("start_label").caption(), "Play Again");
    EXPECT_EQ(w->label("advanced_well_done_label").caption(), "Well Done, Player P!!! ");
    EXPECT_EQ(instruction(*w), "Click on the Play Again button to start another game.");
    EXPECT_TRUE(w->label("instruction_label").visible());
    EXPECT_TRUE(w->container("GAME_OVER").visible());
    // Combat games write no record.
    EXPECT_TRUE(p.read_player_file().empty());

    p.sound().played.clear();
    // Play Again opens a new threeD4 window at problem 1 with fresh scores.
    w->start_image_Click();
    p.settle();
    auto& fresh = p.window<threeD4>("threeD4");
    EXPECT_NE(&fresh, w);
    EXPECT_EQ(p.state().problem_number, 1);
    EXPECT_EQ(fresh.p_player_score, 0);
    EXPECT_TRUE(fresh.problem_active);
    EXPECT_EQ(count("Musica.wav"), 1);  // the click sounds once, not again in the new window
    EXPECT_TRUE(p.read_player_file().empty());
}

// Q buzzes and claims UNSOLVABLE on a solvable problem.
TEST_F(FourCombatTest, AWrongClaimEndsTheTurnAndNoSquareTakesAClickUntilTheOtherKey) {
    pose(*w, {3, 5, 11, 12}, 39);
    key('q');
    w->image("no_solution_image").fire_click();
    EXPECT_EQ(instruction(*w), "Oops, there is an answer.  Click on the correct number.");
    // The wrong claim costs Q a point, halves the displayed score to 50 and opens the steal.
    EXPECT_EQ(w->q_player_score, -1);
    EXPECT_EQ(w->label("time_bonus").caption(), "Q's Score  -1");
    EXPECT_EQ(w->label("score_label").caption(), "Score  50");
    EXPECT_TRUE(w->steal_active);
    // Before P buzzes no square takes a click, and Q cannot buzz again.
    number(*w, A);
    EXPECT_EQ(w->operands_clicked, 0);
    key('q');
    EXPECT_FALSE(w->q_has_turn);
    key('p');
    // P's failed steal ends the problem; the claim's words stay.
    w->image("no_solution_image").set_visible(true);
    w->image("no_solution_image").fire_click();
    // After P's failed steal the problem ends, the wrong claim's words remain, HINT_LABEL shows
    // the first step and Next Problem is offered.
    EXPECT_FALSE(w->problem_active);
    EXPECT_EQ(instruction(*w), "Oops, there is an answer.  Click on the correct number.");
    EXPECT_TRUE(w->label("HINT_LABEL").visible());
    EXPECT_EQ(w->label("HINT_LABEL").caption().rfind("First step of problem:  ", 0), 0u);
    EXPECT_EQ(w->label("start_label").caption(), "Next Problem");
}

// With nobody holding the turn, a click on UNSOLVABLE only beeps, and the beep is logged though
// sound is off; nothing is scored and the score stays 100.
TEST_F(FourCombatTest, UnsolvableTakesNoClaimWhileNobodyHoldsTheTurn) {
    pose(*w, {1, 2, 3, 4}, 49, /*unsolvable=*/true);
    p.state().sound_on = false;
    p.sound().played.clear();
    w->image("no_solution_image").fire_click();
    EXPECT_EQ(p.sound().played, std::vector<std::string>{"beep"});
    EXPECT_TRUE(w->problem_active);
    EXPECT_EQ(w->p_player_score + w->q_player_score, 0);
    EXPECT_EQ(w->label("score_label").caption(), "Score  100");
}

// P enters rows 1 and 2 and starts row 3; the last number is still in flight when the answer time
// runs out after 41 s.
TEST_F(FourCombatTest, AnAnswerTimeOutInRowThreeLeavesACleanBoardAndNothingOfTheTurnLands) {
    p.state().hint_delay = 5;  // so that an offer to the stealer would show
    pose(*w, {3, 5, 11, 12}, 39);
    key('p');
    step(*w, 1, C, MULTIPLICATION, D);
    step(*w, 2, R1, DIVISION, A);
    number(*w, R2);
    fly(*w);
    operation(*w, 3, SUBTRACTION);
    number(*w, B);
    w->Timer1_Timer();  // the trail is drawn; the number has not landed
    p.clock().advance(41'000);
    w->Timer2_Timer();
    // Timing out ends P's turn and opens the steal.
    EXPECT_FALSE(w->p_has_turn);
    EXPECT_EQ(instruction(*w), "Sorry, Player P, you took too long to answer.");
    EXPECT_TRUE(w->steal_active);
    // The board goes back to its start: every square green, all row answers, panels and covers
    // hidden, and no hourglass.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(green(*w, i)) << i;
    for (const char* name : {"first_step_answer_label", "SECOND_STEP_ANSWER_LABEL", "THIRD_STEP_ANSWER_LABEL",
                             "first_step_panel", "third_step_panel", "step_three_label", "third_step_second_label",
                             "first_step_answer_cover", "second_step_answer_cover"}) {
        EXPECT_FALSE(w->control(name).visible()) << name;
    }
    EXPECT_TRUE(green(*w, R1));
    EXPECT_TRUE(green(*w, R2));
    EXPECT_FALSE(w->hourglass());
    EXPECT_TRUE(w->image("no_solution_image").visible());  // level 3
    p.sound().played.clear();
    // Five ticks later the lost number has not landed: no row-3 answer, no tada.wav, and no second
    // hint offer, though the 5 s delay has passed.
    for (int i = 0; i < 5; ++i) w->Timer1_Timer();
    EXPECT_FALSE(w->label("THIRD_STEP_ANSWER_LABEL").visible());
    EXPECT_FALSE(played("tada.wav"));
    EXPECT_FALSE(w->image("show_second_hint_image").visible());

    // Q steals and scores 1.
    key('q');
    play_problem(*w);
    EXPECT_EQ(w->q_player_score, 1);
}

// Q buzzes and lets the answer clock run.
TEST_F(FourCombatTest, ClocksAndAnUnusedStealEndTheProblem) {
    pose(*w, {3, 5, 11, 12}, 39);
    key('q');
    p.clock().advance(8'400);
    w->Timer2_Timer();
    EXPECT_TRUE(w->q_has_turn);  // 8.4 s rounds to 8: not yet
    EXPECT_EQ(w->label("average_score_label").caption(), "Time Left 0");
    // At 8.6 s, which rounds to 9, Q loses the turn and a point, and the steal opens.
    p.clock().advance(200);
    w->Timer2_Timer();
    EXPECT_FALSE(w->q_has_turn);
    EXPECT_EQ(w->q_player_score, -1);
    EXPECT_TRUE(w->steal_active);
    // At 24.2 s in all, with nobody having buzzed, the steal lapses and the problem ends with the
    // hint label showing and UNSOLVABLE hidden.
    p.clock().advance(15'600);
    w->Timer2_Timer();
    EXPECT_FALSE(w->steal_active);
    EXPECT_EQ(instruction(*w), "Please click on next problem button.");
    EXPECT_EQ(w->label("instruction_label").left(), 153);
    EXPECT_TRUE(w->label("HINT_LABEL").visible());
    EXPECT_EQ(w->label("start_label").caption(), "Next Problem");
    EXPECT_FALSE(w->image("no_solution_image").visible());

    // skip_problem_command ends a new problem before anyone buzzes; afterwards Q's key is refused
    // and the score stays −1.
    pose(*w, {3, 5, 11, 12}, 39);
    w->button("skip_problem_command").fire_click();
    EXPECT_EQ(instruction(*w), "Please click on next problem button.");
    EXPECT_FALSE(w->label("q_combat_instructions_label").visible());
    key('q');
    EXPECT_FALSE(w->q_has_turn);
    EXPECT_EQ(w->q_player_score, -1);
}

}  // namespace
