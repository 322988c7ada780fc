// The warm-up window and the Basic operation chooser, played as a child plays.
#include "harness.h"
#include "shell/player_file.h"
#include "shell/windows.h"
#include "warmup/warmup_windows.h"

using namespace forms;
using namespace quorbit;
using testing_support::Program;

namespace {

struct WarmupTest : ::testing::Test {
    Program p;
    void SetUp() override {
        p.state().sign_in("Ann Lee");
        p.state().seen_intermediate_instructions = true;
        p.state().seen_advanced_instructions = true;
    }
    // Sets the game code and mode before opening, so the window loads with both. The dynamic_cast
    // to a reference throws std::bad_cast if the opened form is of another type.
    Multiple_Choice_form& open(int code, bool time_trial = false) {
        p.state().game_code = code;
        p.state().set_mode(time_trial ? TIME_TRIAL : TEN_PROBLEM);
        return dynamic_cast<Multiple_Choice_form&>(*p.ctx().open("Multiple_Choice_form"));
    }
    // Starts the next problem and puts a chosen one on the board.
    void pose(Multiple_Choice_form& w, int first, int second, WarmupChoices choices, std::optional<int> answer) {
        // Starting the problem first lets the window draw its own random problem; every field
        // below then overwrites it, so the test knows the pair, the step results and which choice
        // is right.
        w.start_image_Click();
        WarmupProblem& pr = w.problem;
        pr.pair = {first, second};
        pr.step_results = compute_step_results(first, second);
        pr.choices = choices;
        pr.correct_answer = answer;
        // With an answer given, the pool comes from intermediate_answer_pool. With std::nullopt,
        // the Advanced case, the distinct results are the advanced solutions, so several choices
        // can be right.
        pr.distinct_results = answer ? intermediate_answer_pool(pr.step_results) : advanced_solutions(pr.step_results);
        // Squares 0 and 1 show the pair and squares 2 to 6 the five choices. The captions must
        // match the problem fields, because choose() finds a square by its caption alone.
        w.label("puzzle_square", 0).set_caption(std::to_string(first));
        w.label("puzzle_square", 1).set_caption(std::to_string(second));
        for (int i = 0; i < 5; ++i) w.label("puzzle_square", i + 2).set_caption(std::to_string(choices[i]));
    }
    // The choice square that shows a value.
    int square_of(Multiple_Choice_form& w, int value) {
        // Only the five choice squares are searched. The result is -1 when no caption matches, so
        // choose() needs a value that pose() put on the board.
        for (int i = 2; i <= 6; ++i) {
            if (w.label("puzzle_square", i).caption() == std::to_string(value)) return i;
        }
        return -1;
    }
    void choose(Multiple_Choice_form& w, int value) { w.label("puzzle_square", square_of(w, value)).fire_click(); }
    std::string instruction(Multiple_Choice_form& w) { return w.label("instruction_label").caption(); }
};

// Each case builds its own Program, so nothing from an earlier case carries over. By the expected
// captions, code 0 is Advanced, -1 is Intermediate and -3 is Basic subtraction. The title shows
// only the first name of the signed-in player, and the level label has two spaces.
TEST_F(WarmupTest, LoadsWithTheGamesCaptionLevelAndAllowance) {
    struct Case {
        int code;
        const char* caption;
        const char* level;
    } cases[] = {{0, "Quorbit / Advanced Warm-up Game / Ann Playing", "Level  3"},
                 {-1, "Quorbit / Intermediate Multiple Choice Warm-up Game / Ann Playing", "Level  2"},
                 {-3, "Quorbit / Basic Multiple Choice Warm-up Game - Subtraction / Ann Playing", "Level  1"}};
    for (const auto& c : cases) {
        Program fresh;
        fresh.state().sign_in("Ann Lee");
        fresh.state().game_code = c.code;
        auto& w = dynamic_cast<Multiple_Choice_form&>(*fresh.ctx().open("Multiple_Choice_form"));
        EXPECT_EQ(w.caption(), c.caption);
        EXPECT_EQ(w.label("game_level_label").caption(), c.level);
        // Every code starts with a 60-second allowance and the Ten Problem menu item checked.
        EXPECT_EQ(fresh.state().time_trial_seconds, 60);
        EXPECT_TRUE(w.menu_of_game().item("Ten_Problem_Game_Menu").checked());
        EXPECT_EQ(w.label("start_label").caption(), "start");
    }
}

TEST_F(WarmupTest, ChoicesBecomeClickableAtTheFirstTick) {
    // With sound off, the start sound laserppt.wav is still expected when the problem starts. A
    // click before the first tick only shows the wait message, which is expected to leave
    // instruction_label opaque.
    p.state().sound_on = false;
    auto& w = open(-1);
    w.start_image_Click();
    EXPECT_EQ(p.sound().played, std::vector<std::string>{"laserppt.wav"});
    EXPECT_EQ(instruction(w), "Use addition, subtraction, multiplicaton, or division  to solve.");
    EXPECT_EQ(w.label("Problem_number_label").caption(), "Problem  1 of 10");
    w.label("puzzle_square", 2).fire_click();
    EXPECT_EQ(instruction(w), "Please wait until all choices are visible.");
    EXPECT_FALSE(w.label("instruction_label").transparent());
    EXPECT_EQ(p.sound().played.back(), "laserppt.wav");  // no beep with sound off
    // The first Timer1 tick makes the choices clickable (hand pointer) and clears the hourglass.
    w.Timer1_Timer();
    EXPECT_EQ(w.label("puzzle_square", 2).pointer(), Pointer::Hand);
    EXPECT_FALSE(w.hourglass());
    // Four signs in the grid for the Intermediate game.
    for (const char* sign : {"plus_sign_image", "minus_sign_image", "multiplication_sign_image", "division_sign_image"}) {
        EXPECT_TRUE(w.image(sign).visible()) << sign;
    }
}

TEST_F(WarmupTest, ARightAnswerIsBookedAtTheNextTickWithItsBonus) {
    struct Case {
        int ms;
        int points;
    } cases[] = {{500, 127}, {800, 126}, {10'000, 115}, {22'000, 100}};
    for (const auto& c : cases) {
        Program fresh;
        fresh.state().sign_in("Ann Lee");
        fresh.state().game_code = -1;
        auto& w = dynamic_cast<Multiple_Choice_form&>(*fresh.ctx().open("Multiple_Choice_form"));
        pose(w, 7, 2, {1, 3, 9, 40, 88}, 9);
        fresh.clock().advance(c.ms);
        w.Timer1_Timer();
        // A right click shows the tick mark at once, but the points are booked only at the next
        // Timer1 tick. For 7 and 2 making 9, only the plus sign stays visible, and it moves to
        // (270, 50).
        choose(w, 9);
        EXPECT_TRUE(w.image("correct_image").visible());
        EXPECT_EQ(instruction(w), "Please click on next problem button.");
        EXPECT_TRUE(w.image("plus_sign_image").visible());
        EXPECT_FALSE(w.image("minus_sign_image").visible());
        EXPECT_EQ(w.image("plus_sign_image").pos(), QPoint(270, 50));
        w.Timer1_Timer();
        EXPECT_EQ(w.game_total, c.points) << c.ms;
        EXPECT_EQ(w.label("start_label").caption(), "Next Problem");
        EXPECT_EQ(w.label("total_game_score_label").caption(), "Total Score " + std::string(" ") + std::to_string(c.points));
    }
}

TEST_F(WarmupTest, WrongClicksHalveAndLeaveARedCross) {
    // No clock advance here, so the time bonus stays 0 and only the halvings count.
    auto& w = open(-2);
    pose(w, 3, 2, {3, 4, 5, 6, 7}, 5);
    w.Timer1_Timer();
    choose(w, 4);
    EXPECT_EQ(w.label("score_label").caption(), "Score  50");
    EXPECT_EQ(w.label("time_bonus").caption(), "Time Bonus 0");
    // The cross array is indexed like the squares, so cross 3 marks square 3, drawn 9 pixels left
    // of and 16 above the square.
    Image& cross = w.image("Big_red_X", 3);
    EXPECT_TRUE(cross.visible());
    EXPECT_EQ(cross.pos(), w.label("puzzle_square", 3).pos() + QPoint(-9, -16));
    // The cross lies over the number it marks, and the number still takes the clicks.
    QWidget* board = w.client();
    // The cross comes later among the board's children, so it is painted above the square. childAt
    // still returns the square at its centre, so the cross lets the mouse through to the number.
    EXPECT_GT(board->children().indexOf(&cross), board->children().indexOf(&w.label("puzzle_square", 3)));
    EXPECT_EQ(board->childAt(w.label("puzzle_square", 3).geometry().center()), &w.label("puzzle_square", 3));
    // Clicking the same crossed-out 4 again still halves. Three wrong clicks give 100, 50, 25,
    // then 12 after integer halving. The right click then hides the cross, and the booking adds 12
    // with no bonus.
    choose(w, 4);
    choose(w, 7);
    EXPECT_EQ(w.problem_score, 12);
    choose(w, 5);
    EXPECT_FALSE(cross.visible());
    w.Timer1_Timer();
    EXPECT_EQ(w.game_total, 12);
}

TEST_F(WarmupTest, TheIntermediateHintMovesTheAnswersSignAndBeeps) {
    // The hint delay is in seconds, so at 4,990 ms all four signs still show.
    p.state().hint_delay = 5;
    auto& w = open(-1);
    pose(w, 2, 2, {0, 1, 3, 4, 9}, 4);
    p.clock().advance(4'990);
    w.Timer1_Timer();
    EXPECT_TRUE(w.image("minus_sign_image").visible());
    p.sound().played.clear();
    // The tick 10 ms past the delay and the one 70 ms later each beep once. The hint leaves only
    // the sign of the answer and moves it to (270, 50).
    p.clock().advance(20);
    w.Timer1_Timer();
    p.clock().advance(70);
    w.Timer1_Timer();
    // 2 and 2 making 4: the last match, multiplication, wins.
    EXPECT_TRUE(w.image("multiplication_sign_image").visible());
    EXPECT_FALSE(w.image("plus_sign_image").visible());
    EXPECT_EQ(w.image("multiplication_sign_image").pos(), QPoint(270, 50));
    EXPECT_EQ(p.sound().played, (std::vector<std::string>{"beep", "beep"}));
    EXPECT_EQ(w.problem_score, 100);  // a hint costs nothing
}

TEST_F(WarmupTest, AdvancedSolutionsGoOnTheChalkBoard) {
    // Code 0 with 7 and 1 gives step results 8, 6, 7 and 7, and nullopt makes every distinct
    // result a solution.
    auto& w = open(0);
    pose(w, 7, 1, {6, 7, 8, 2, 11}, std::nullopt);
    p.clock().advance(500);
    w.Timer1_Timer();
    // Choosing 7 fills two chalk board rows, 7 x 1 in row 0 and 7 / 1 in row 3, because both steps
    // give 7.
    choose(w, 7);
    EXPECT_TRUE(w.container("chalk_board").visible());
    EXPECT_EQ(instruction(w), "CORRECT !!! Now click on another solution.");
    // 7 x 1, and below it the same numbers as a division.
    EXPECT_EQ(w.label("chalk_board_operation", 0).caption(), "x");
    EXPECT_EQ(w.label("first_chalk_board_number", 0).pos(), QPoint(69, 89));
    EXPECT_EQ(w.label("chalk_board_operation", 3).caption(), "/");
    EXPECT_EQ(w.label("second_chalk_board_number", 3).caption(), "1");
    EXPECT_EQ(w.label("chalk_board_answer", 3).pos(), QPoint(531, 130));
    EXPECT_TRUE(w.sign_animation);
    // Thirty Timer2 ticks are enough for the sign animation to finish, after which only the plus
    // sign shows and the answer square reads ?.
    for (int i = 0; i < 30; ++i) w.Timer2_Timer();
    EXPECT_FALSE(w.sign_animation);
    EXPECT_FALSE(w.image("multiplication_sign_image").visible());
    EXPECT_FALSE(w.image("division_sign_image").visible());
    EXPECT_TRUE(w.image("plus_sign_image").visible());
    EXPECT_EQ(w.label("answer_square").caption(), "?");
    // 8 and then 6 are the remaining solutions. After the last one the problem counts as solved,
    // and the booking gives 127 as with 500 ms in the bonus test.
    choose(w, 8);
    choose(w, 6);
    EXPECT_FALSE(w.problem_unsolved);
    EXPECT_EQ(w.label("chalk_board_operation", 2).caption(), "-");
    EXPECT_EQ(instruction(w), "Please click on next problem button.");
    w.Timer1_Timer();
    EXPECT_EQ(w.game_total, 127);
}

TEST_F(WarmupTest, ATenProblemGameIsRecordedAndLeadsToTheBoard) {
    // Each of the ten problems is solved at 500 ms, so each books 127 and the game total is 1270.
    auto& w = open(-4);
    for (int n = 1; n <= 10; ++n) {
        pose(w, 3, 4, {10, 11, 12, 13, 14}, 12);
        p.clock().advance(500);
        w.Timer1_Timer();
        choose(w, 12);
        w.Timer1_Timer();
    }
    EXPECT_EQ(w.label("start_label").caption(), "show scores");
    EXPECT_EQ(instruction(w), "Now click on the show scores button to see your results.");
    EXPECT_TRUE(w.container("chalk_board").visible());
    EXPECT_TRUE(w.container("advanced_game_over").visible());
    EXPECT_EQ(w.game_total, 1270);
    // The game is appended to the player file as one CRLF-ended record: quoted name, quoted date,
    // game code, time-trial flag, total and 30.
    EXPECT_EQ(p.read_player_file(), "\"Ann Lee\",\"12-14-2026\",-4,#FALSE#,1270,30\r\n");
    // Timer2 ticks hide nothing at the end of a Basic game, unlike the Intermediate time trial
    // below.
    for (int i = 0; i < 100; ++i) w.Timer2_Timer();
    EXPECT_TRUE(w.container("advanced_game_over").visible());  // the Basic panel stays
    // After the game ends the start image becomes show scores. settle() lets the switch happen,
    // and it closes the warm-up window and hands the total over as final_score.
    w.start_image_Click();
    p.settle();
    EXPECT_FALSE(p.is_open("Multiple_Choice_form"));
    EXPECT_TRUE(p.is_open("show_scores_form"));
    EXPECT_EQ(p.state().final_score, 1270);
}

TEST_F(WarmupTest, ATimeTrialEndsAtTheFirstBookingPastSixtySeconds) {
    auto& w = open(-1, true);
    pose(w, 7, 2, {1, 3, 9, 40, 88}, 9);
    // At 59 s one second of the 60-second allowance is left, and a booking then still lets the
    // game go on.
    p.clock().advance(59'000);
    w.Timer1_Timer();
    EXPECT_EQ(w.label("Problem_number_label").caption(), "Time Left 1");
    choose(w, 9);
    w.Timer1_Timer();
    EXPECT_EQ(w.label("start_label").caption(), "Next Problem");
    pose(w, 7, 2, {1, 3, 9, 40, 88}, 9);
    // The clock now stands at 62 s, past the allowance, so the label reads 0 and the next booking
    // ends the game. The stored total 224 is the comment's 100 + 123.75 rounded up.
    p.clock().advance(3'000);
    w.Timer1_Timer();
    EXPECT_EQ(w.label("Problem_number_label").caption(), "Time Left 0");
    choose(w, 9);
    w.Timer1_Timer();
    EXPECT_EQ(w.label("start_label").caption(), "show scores");
    // 100 after the bonus ran out, then 100 + 1.25 x 19 = 123.75.
    EXPECT_EQ(p.read_player_file(), "\"Ann Lee\",\"12-14-2026\",-1,#TRUE#,224,30\r\n");
    for (int i = 0; i < 80; ++i) w.Timer2_Timer();
    EXPECT_FALSE(w.container("chalk_board").visible());  // the Intermediate board goes
}

TEST_F(WarmupTest, SignsAndNumbersAreNotForClicking) {
    // A click on a sign beeps even though sound is off. A click on square 0, which holds a number
    // of the pair, gets its own message.
    p.state().sound_on = false;
    auto& w = open(-1);
    w.start_image_Click();
    w.Timer1_Timer();
    w.image("plus_sign_image").fire_click();
    EXPECT_EQ(instruction(w), "Please click on one of the purple squares.");
    EXPECT_EQ(p.sound().played.back(), "beep");  // even with sound off
    p.state().sound_on = true;
    w.label("puzzle_square", 0).fire_click();
    EXPECT_EQ(instruction(w), "Please click one of the five purple squares.");
    EXPECT_FALSE(w.label("instruction_label").transparent());
    // Once MESSAGE_MS has passed, the next tick puts back the standing instruction and makes the
    // label transparent again.
    p.clock().advance(Multiple_Choice_form::MESSAGE_MS);
    w.Timer1_Timer();
    EXPECT_EQ(instruction(w), "Use addition, subtraction, multiplicaton, or division  to solve.");
    EXPECT_TRUE(w.label("instruction_label").transparent());
}

TEST_F(WarmupTest, TheChooserSetsTheOperationAndTheWelcomeWaitsDisabled) {
    // The Basic button disables the welcome window and opens the operation chooser.
    p.ctx().open("welcome_form");
    auto& welcome = p.window<welcome_form>("welcome_form");
    welcome.basic_button_Click();
    EXPECT_FALSE(welcome.enabled());
    auto& chooser = p.window<basic_warmup_selection_form>("basic_warmup_selection_form");
    EXPECT_EQ(chooser.caption(), "Select Operation For Basic Warm-up Game");
    // Answering No to the close question keeps the chooser open.
    p.boxes().will_answer(Answer::No);
    chooser.close_box();
    EXPECT_TRUE(p.is_open("basic_warmup_selection_form"));
    // operation_button 1 sets game code -3 and opens the warm-up window, while the welcome window
    // stays open and disabled.
    chooser.button("operation_button", 1).fire_click();
    p.settle();
    EXPECT_EQ(p.state().game_code, -3);
    EXPECT_TRUE(p.is_open("Multiple_Choice_form"));
    EXPECT_TRUE(p.is_open("welcome_form"));
    EXPECT_FALSE(p.window<welcome_form>("welcome_form").enabled());
}

}  // namespace
