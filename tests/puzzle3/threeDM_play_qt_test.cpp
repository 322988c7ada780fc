// The three-number game at play: entry and judging, refusals, error marks,
// Erase Entry, the bonus, hints, claims, and the end of each kind of game.
#include "play_support.h"
#include "puzzle3/scoring.h"
#include "shell/player_file.h"

using namespace forms;
using namespace quorbit;
using namespace testing_support;

namespace {

// Each test gets its own Program with a player signed in and both instruction pages marked as seen
// before any window opens.
struct PlayTest : ::testing::Test {
    Program p;
    void SetUp() override {
        p.state().sign_in("Ann Lee");
        p.state().seen_puzzle_instructions = true;
        p.state().seen_no_solution_page = true;
    }
    // Level, mode and a 150-second time-trial allowance go into shared state before the window is
    // opened, so it can read them; the dynamic_cast throws std::bad_cast if the name yields
    // another window type.
    threeDM& open(int level, int mode = TEN_PROBLEM) {
        p.state().game_code = level;
        p.state().set_mode(mode);
        p.state().time_trial_seconds = 150;
        return dynamic_cast<threeDM&>(*p.ctx().open("threeDM"));
    }
    std::string instruction(threeDM& w) { return w.label("instruction_label").caption(); }
    bool played(const std::string& cue) {
        for (const auto& s : p.sound().played) {
            if (s == cue) return true;
        }
        return false;
    }
};

TEST_F(PlayTest, AStepThatLeavesTheTargetInReachIsRightAndTheSolutionScores) {
    threeDM& w = open(2);
    pose(w, {3, 8, 5}, 25);
    // Ten seconds pass before the first click, and they set the time bonus checked at the end.
    p.clock().advance(10'000);
    square(w, 0);  // 3
    EXPECT_EQ(instruction(w), "Now click below on the correct operation.");
    // The clicked number flies for three ticks of the first timer, with the hourglass shown until
    // it lands.
    EXPECT_TRUE(w.hourglass());
    fly(w);
    EXPECT_FALSE(w.hourglass());
    EXPECT_EQ(instruction(w), "Now select plus, minus, times, or divides.");
    EXPECT_TRUE(w.image("erase_image").visible());
    operation(w, 1, SUBTRACTION);
    EXPECT_EQ(instruction(w), "Now click on the next number from your solution.");
    p.sound().played.clear();
    square(w, 1);  // 8
    fly(w);
    // Subtraction puts the larger number first, with a drop sound.
    EXPECT_EQ(w.label("first_step_first_label").caption(), "8");
    EXPECT_EQ(w.label("first_step_second_label").caption(), "3");
    EXPECT_EQ(w.label("first_step_answer_label").caption(), "5");
    EXPECT_TRUE(played("drop2.wav"));
    // 8 - 3 = 5 leaves 25 in reach as 5 x 5, so step one is right, the second step row appears and
    // Erase Entry hides.
    EXPECT_TRUE(w.step_one_right);
    EXPECT_TRUE(played("tada.wav"));
    EXPECT_TRUE(w.label("second_step_label").visible());
    EXPECT_FALSE(w.image("erase_image").visible());

    answer(w);
    fly(w);
    operation(w, 2, MULTIPLICATION);
    square(w, 2);  // 5
    fly(w);
    EXPECT_EQ(w.label("SECOND_STEP_ANSWER_LABEL").caption(), "25");
    EXPECT_FALSE(w.problem_active);
    EXPECT_EQ(w.label("start_label").caption(), "Next Problem ");
    EXPECT_TRUE(w.container("correct_image").visible());
    // Level 2 after 10.0 s: a bonus of 18.75, rounded to 19.
    EXPECT_EQ(w.game_total, 119);
    // The total is the full 100 plus that bonus, and after one problem the average equals it.
    EXPECT_EQ(w.label("total_game_score_label").caption(), "Total Score  119");
    EXPECT_EQ(w.label("average_score_label").caption(), "Average Score 119");
}

TEST_F(PlayTest, AWrongStartHalvesAndItsMarkRestartsTheEntry) {
    threeDM& w = open(1);
    pose(w, {3, 8, 5}, 25);
    step(w, 1, 0, ADDITION, 2);  // 3 + 5 = 8: 25 is out of reach
    EXPECT_FALSE(w.step_one_right);
    EXPECT_EQ(w.label("first_step_error_label").caption(), "Oops, wrong start.  Click to redo.");
    EXPECT_TRUE(w.image("first_step_error_image").visible());
    // A wrong first step halves the problem's 100 to 50 and leaves no time bonus, and the
    // instruction is blanked while the mark shows.
    EXPECT_EQ(w.label("score_label").caption(), "Score  50");
    EXPECT_EQ(w.label("time_bonus").caption(), "Time Bonus 0");
    EXPECT_EQ(instruction(w), "");

    square(w, 1);  // refused while the mark shows
    EXPECT_EQ(w.operands_clicked, 0);
    // Clicking the mark restarts the entry: every square is green with a hand pointer again, and
    // the step-one inputs are hidden.
    w.image("first_step_error_image").fire_click();
    EXPECT_EQ(instruction(w), "Click on the first number from your solution.");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w.label("puzzle_square", i).back_color(), (Color{0, 255, 0}));
        EXPECT_EQ(w.label("puzzle_square", i).pointer(), Pointer::Hand);
    }
    EXPECT_TRUE(w.label("step_one_label").visible());
    EXPECT_FALSE(w.label("first_step_first_label").visible());

    step(w, 1, 1, SUBTRACTION, 0);  // 8 - 3 = 5, right
    step(w, 2, 3, ADDITION, 2);      // 5 + 5 = 10, wrong
    EXPECT_EQ(w.label("SECOND_STEP_ERROR_LABEL").caption(), "Opps, wrong answer.  Click to try again.");
    // The second-step mark only reopens step two; step one stays as entered, so just step two is
    // replayed.
    w.image("second_step_error_image").fire_click();
    step(w, 2, 3, MULTIPLICATION, 2);
    EXPECT_EQ(w.game_total, 25);  // 100, 50, 25
}

TEST_F(PlayTest, DivisionsMustComeOutEven) {
    threeDM& w = open(1);
    pose(w, {7, 2, 8}, 11);
    square(w, 0);
    fly(w);
    operation(w, 1, DIVISION);
    square(w, 1);
    // 7 / 2 is not whole, so the second number is refused, the division is cleared and step one
    // starts over with every square clickable.
    EXPECT_EQ(instruction(w), "Oops, the numbers must divide evenly.  Select again.");
    EXPECT_FALSE(w.label("instruction_label").transparent());
    EXPECT_FALSE(w.step_one_begun);
    EXPECT_FALSE(w.image("first_step_operation_divides").visible());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.label("puzzle_square", i).pointer(), Pointer::Hand);

    step(w, 1, 1, DIVISION, 2);  // 2 / 8 is shown as 8 / 2
    EXPECT_EQ(w.label("first_step_first_label").caption(), "8");
    EXPECT_EQ(w.label("first_step_second_label").caption(), "2");
    EXPECT_EQ(w.label("first_step_answer_label").caption(), "4");
    EXPECT_TRUE(w.step_one_right);  // 7 + 4 = 11
}

TEST_F(PlayTest, RefusedClicksSayWhy) {
    threeDM& w = open(3);
    pose(w, {3, 8, 5}, 25);
    square(w, 0);
    // While a number flies.
    square(w, 1);
    EXPECT_EQ(instruction(w), "Please wait.");
    fly(w);
    // A used square while an operation is awaited.
    square(w, 0);
    EXPECT_EQ(instruction(w), "Please click on one of the black operation squares below.");
    EXPECT_FALSE(w.label("instruction_label").transparent());
    // Any square click hides the UNSOLVABLE button.
    EXPECT_FALSE(w.image("no_solution_image").visible());
    operation(w, 1, SUBTRACTION);
    // Square 0 already holds step one's first number, so after the operation only an unused green
    // square is taken.
    square(w, 0);
    EXPECT_EQ(instruction(w), "Please click on a green square.");
    // The cover over the placed first number gives the same reminder, with the error sound.
    w.label("first_step_first_label_cover").fire_click();
    EXPECT_EQ(instruction(w), "Please click on a green square.");
    EXPECT_TRUE(played("m_error.wav"));
}

TEST_F(PlayTest, EraseEntryUndoesTheStepWithoutPenaltyButNotInFlight) {
    threeDM& w = open(3);
    pose(w, {3, 8, 5}, 25);
    square(w, 1);
    fly(w);
    operation(w, 1, MULTIPLICATION);
    square(w, 2);
    w.Timer1_Timer();  // in flight
    w.image("erase_image").fire_click();
    EXPECT_TRUE(w.fly_pending[2]);  // refused: the number lands first
    w.Timer1_Timer();
    w.Timer1_Timer();

    pose(w, {3, 8, 5}, 25);
    square(w, 1);
    fly(w);
    // Erase after only the first number returns the board to its untouched state, with UNSOLVABLE
    // offered again and the problem score still 100.
    w.image("erase_image").fire_click();
    EXPECT_EQ(instruction(w), "Click on the first number from your solution.");
    EXPECT_FALSE(w.step_one_begun);
    EXPECT_FALSE(w.label("PLUS_OPERATION_LABEL").visible());
    EXPECT_FALSE(w.image("erase_image").visible());
    EXPECT_TRUE(w.image("no_solution_image").visible());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.label("puzzle_square", i).back_color(), (Color{0, 255, 0}));
    EXPECT_EQ(w.problem_score, 100);
}

TEST_F(PlayTest, TheBonusRunsDownAsTheTableSays) {
    // Each row gives a level, the milliseconds before the first tick and the captions expected.
    // The bonus shrinks with time and with level (31, 27, 19 and 15 here) and reaches 0 between
    // 24.5 and 24.6 seconds at level 1.
    struct Case {
        int level;
        int ms;
        const char* bonus;
        const char* score;
    } cases[] = {{1, 70, "Time Bonus  31", "Score  131"},   {3, 70, "Time Bonus  27", "Score  127"},
                 {2, 10'000, "Time Bonus  19", "Score  119"}, {4, 30'000, "Time Bonus  15", "Score  115"},
                 {1, 24'500, "Time Bonus  1", "Score  101"},  {1, 24'600, "Time Bonus  0", "Score  100"}};
    for (const auto& c : cases) {
        // A fresh Program for each row means no clock time, score or open window carries over; the
        // fixture's Program is not used.
        Program fresh;
        fresh.state().sign_in("Ann");
        fresh.state().game_code = c.level;
        auto& w = dynamic_cast<threeDM&>(*fresh.ctx().open("threeDM"));
        w.start_image_Click();
        fresh.clock().advance(c.ms);
        w.Timer1_Timer();
        EXPECT_EQ(w.label("time_bonus").caption(), c.bonus) << c.level << " " << c.ms;
        EXPECT_EQ(w.label("score_label").caption(), c.score) << c.level << " " << c.ms;
    }
}

TEST_F(PlayTest, TheHintIsOfferedAfterTheDelayAndCostsHalfFromLevelTwo) {
    struct Case {
        int level;
        const char* score;
    } cases[] = {{1, "Score  100"}, {2, "Score  50"}};
    for (const auto& c : cases) {
        Program fresh;
        fresh.state().sign_in("Ann");
        fresh.state().game_code = c.level;
        fresh.state().hint_delay = 5;
        auto& w = dynamic_cast<threeDM&>(*fresh.ctx().open("threeDM"));
        w.start_image_Click();
        // With a 5-second delay, exactly 5 s is not yet past it; 70 ms more is, and the hint image
        // appears with a beep.
        fresh.clock().advance(5'000);
        w.Timer1_Timer();
        EXPECT_FALSE(w.image("SHOW_FIRST_HINT_IMAGE").visible());  // not before the delay has passed
        fresh.clock().advance(70);
        w.Timer1_Timer();
        EXPECT_TRUE(w.image("SHOW_FIRST_HINT_IMAGE").visible());
        EXPECT_EQ(fresh.sound().played.back(), "beep");
        w.image("SHOW_FIRST_HINT_IMAGE").fire_click();
        EXPECT_TRUE(w.label("HINT_LABEL").visible());
        w.Timer1_Timer();
        EXPECT_EQ(w.label("time_bonus").caption(), "Time Bonus  0");
        EXPECT_EQ(w.label("score_label").caption(), c.score);
        EXPECT_TRUE(w.hint_used_in_game);
    }
}

TEST_F(PlayTest, ClaimsOfNoSolution) {
    threeDM& w = open(3);
    pose(w, {2, 3, 4}, 47, /*unsolvable=*/true);
    p.clock().advance(10'000);
    w.Timer1_Timer();
    w.image("no_solution_image").fire_click();
    EXPECT_FALSE(w.problem_active);
    EXPECT_EQ(w.game_total, 123);  // 100 + 0.41666 x 55 = 122.9
    EXPECT_EQ(w.label("start_label").caption(), "Next Problem");
    // After a right claim the caption has no trailing space, unlike after a solved problem, and
    // sits 7 pixels below its background panel's top.
    EXPECT_EQ(w.label("start_label").top(), w.image("start_background_panel").top() + 7);

    // A claim on a solvable problem halves its score to 50 and hides the UNSOLVABLE button, but
    // the problem stays open to be solved.
    pose(w, {3, 8, 5}, 25);
    w.image("no_solution_image").fire_click();
    EXPECT_EQ(instruction(w), "Oops, there is an answer.  Click on the correct number.");
    EXPECT_EQ(w.label("score_label").caption(), "Score  50");
    EXPECT_FALSE(w.image("no_solution_image").visible());
    play_problem(w);
    EXPECT_EQ(w.game_total, 173);
}

TEST_F(PlayTest, ATenProblemGameEndsAtTheTenthAndIsRecorded) {
    threeDM& w = open(4);
    // Each pass draws a problem and either solves it by clicks or claims UNSOLVABLE when the drawn
    // problem is flagged so.
    for (int n = 1; n <= 10; ++n) {
        w.start_image_Click();
        play_problem(w);
    }
    EXPECT_EQ(p.state().problem_number, 10);
    // The draw for this game holds exactly two unsolvable problems, and the total below depends on
    // that.
    EXPECT_EQ(w.unsolvable_count, 2);
    EXPECT_EQ(w.label("start_label").caption(), "show scores");
    EXPECT_TRUE(w.container("GAME_OVER").visible());
    // Solved at once: 127 with the first tick's bonus; claimed before any tick: 100.
    EXPECT_EQ(w.game_total, 8 * 127 + 2 * 100);
    EXPECT_EQ(w.label("total_game_score_label").caption(), "Total Score  1216");
    // The player file then holds one CRLF-ended record: quoted name and day, the level, #FALSE#
    // for a game that is not a time trial, the total, and a last field of 30.
    EXPECT_EQ(p.read_player_file(), "\"Ann Lee\",\"12-14-2026\",4,#FALSE#,1216,30\r\n");
    EXPECT_EQ(p.state().final_score, 1216);
    EXPECT_EQ(p.state().games_played, 1);
    // Eighty ticks of the second timer take the game-over banner down.
    for (int i = 0; i < 80; ++i) w.Timer2_Timer();
    EXPECT_FALSE(w.container("GAME_OVER").visible());
}

TEST_F(PlayTest, ASmallTotalIsRecordedWhole) {
    threeDM& w = open(2);
    for (int n = 1; n <= 10; ++n) {
        pose(w, {3, 8, 5}, 25);
        w.SHOW_FIRST_HINT_IMAGE_Click();
        w.image("no_solution_image").set_visible(true);
        for (int k = 0; k < 6; ++k) {
            // Halves round to the even neighbour: 12.5 gives 12 but 1.5 gives 2, which is how six
            // halvings from 50 end at 1.
            step(w, 1, 0, ADDITION, 2);  // wrong
            w.image("first_step_error_image").fire_click();
        }
        play_problem(w);
    }
    // 50 after the hint, then 25, 12, 6, 3, 2, 1: one point a problem.
    EXPECT_EQ(w.game_total, 10);
    EXPECT_EQ(p.read_player_file(), "\"Ann Lee\",\"12-14-2026\",2,#FALSE#,10,30\r\n");
}

TEST_F(PlayTest, ATimeTrialEndsOnTheFirstProblemSolvedAfterTheAllowanceWithItsBonus) {
    threeDM& w = open(1, TIME_TRIAL);
    pose(w, {3, 8, 5}, 25);
    p.clock().advance(100'000);
    w.Timer2_Timer();
    // The 150-second allowance set in open, less the 100 seconds passed, leaves 50.
    EXPECT_EQ(w.label("Problem_number_label").caption(), "Time Left 50");
    play_problem(w);
    // The problem is solved inside the allowance, so the game records 100 seconds and goes on to
    // another problem.
    EXPECT_EQ(w.game_seconds, 100);
    EXPECT_EQ(w.label("start_label").caption(), "Next Problem ");

    pose(w, {3, 8, 5}, 25);
    p.clock().advance(60'000);
    w.Timer2_Timer();
    // At 160 s the allowance is spent, yet the game ends only on a solved problem, and a failure
    // is not one.
    EXPECT_EQ(w.label("Problem_number_label").caption(), "Time Left 0");
    step(w, 1, 0, ADDITION, 2);  // a failure does not end the game
    EXPECT_TRUE(w.problem_active);
    w.image("first_step_error_image").fire_click();
    play_problem(w);
    // 100 + 50 = 150; a fifth of it is the bonus.
    EXPECT_TRUE(w.container("hint_bonus_screen").visible());
    EXPECT_EQ(w.label("your_score_number_label").caption(), " 150");
    EXPECT_EQ(w.label("your_bonus_number_label").caption(), " 30");
    EXPECT_EQ(w.label("your_bonus_number_label").left(), 402);
    EXPECT_EQ(w.label("your_new_score_number_label").caption(), " 180");
    EXPECT_EQ(w.label("total_game_score_label").caption(), "Total Score  180");
    EXPECT_EQ(w.game_total, 180);
    // A time trial sets the record's flag to #TRUE# and marks that the player has played one.
    EXPECT_EQ(p.read_player_file(), "\"Ann Lee\",\"12-14-2026\",1,#TRUE#,180,30\r\n");
    EXPECT_TRUE(p.state().played_time_trial);
    // The bonus screen stays for 100 ticks of the second timer, then the game-over banner replaces
    // it.
    for (int i = 0; i < 100; ++i) w.Timer2_Timer();
    EXPECT_FALSE(w.container("hint_bonus_screen").visible());
    EXPECT_TRUE(w.container("GAME_OVER").visible());
    for (int i = 0; i < 79; ++i) w.Timer2_Timer();
    EXPECT_TRUE(w.container("GAME_OVER").visible());  // its full eight seconds
    w.Timer2_Timer();
    EXPECT_FALSE(w.container("GAME_OVER").visible());
}

TEST_F(PlayTest, ATimeTrialWithAHintHasNoBonus) {
    threeDM& w = open(1, TIME_TRIAL);
    pose(w, {3, 8, 5}, 25);
    p.clock().advance(200'000);
    w.SHOW_FIRST_HINT_IMAGE_Click();
    // The hint, taken after the allowance, is free at level 1, so solving ends the game at once at
    // 100 with no bonus screen.
    play_problem(w);
    EXPECT_FALSE(w.container("hint_bonus_screen").visible());
    EXPECT_TRUE(w.container("GAME_OVER").visible());
    EXPECT_EQ(p.read_player_file(), "\"Ann Lee\",\"12-14-2026\",1,#TRUE#,100,30\r\n");
}

TEST_F(PlayTest, ShowScoresLeadsToTheScoreBoard) {
    p.ctx().register_window("show_scores_form",
                            [](Context& c) { return std::make_unique<Form>(c, "forms_test_form", "show_scores_form"); });
    threeDM& w = open(1);
    for (int n = 1; n <= 10; ++n) {
        w.start_image_Click();
        play_problem(w);
    }
    // After ten problems the start button reads show scores; clicking it closes the game and opens
    // the score board without a message box.
    w.start_image_Click();
    EXPECT_FALSE(p.is_open("threeDM"));
    EXPECT_TRUE(p.is_open("show_scores_form"));
    EXPECT_EQ(p.boxes().asked.size(), 0u);
}

TEST_F(PlayTest, AnUnwritablePlayerFileIsToldOnceAndTheGameGoesOn) {
    // A directory at the player file's path makes every write of the record fail.
    std::filesystem::remove(p.player_file());
    std::filesystem::create_directory(p.player_file());
    for (int game = 0; game < 2; ++game) {
        threeDM& w = open(1);
        for (int n = 1; n <= 10; ++n) {
            w.start_image_Click();
            play_problem(w);
        }
        EXPECT_EQ(w.label("start_label").caption(), "show scores");
        w.discard();
        p.settle();
    }
    // Two failed saves raise only one message box, and both games are still counted.
    ASSERT_EQ(p.boxes().asked.size(), 1u);
    EXPECT_EQ(p.boxes().asked[0].title, "Quorbit");
    EXPECT_EQ(p.state().games_played, 2);
}

TEST_F(PlayTest, TheStartButtonBlinksWhileItShows) {
    threeDM& w = open(1);
    Label& start = w.label("start_label");
    // The start caption changes colour on the second timer: yellow after five ticks, black after
    // eight.
    for (int i = 0; i < 5; ++i) w.Timer2_Timer();
    EXPECT_EQ(start.fore_color(), (Color{255, 255, 0}));
    for (int i = 0; i < 3; ++i) w.Timer2_Timer();
    EXPECT_EQ(start.fore_color(), (Color{0, 0, 0}));
}

// ------------------------------------------------------------ Combat

struct CombatTest : PlayTest {
    threeDM* w = nullptr;
    void SetUp() override {
        PlayTest::SetUp();
        w = &open(1, COMBAT);
    }
    // Hands a typed character to the form's key handler, the way a player buzzes in with P or Q.
    void key(char c) {
        int k = c;
        w->Form_KeyPress(k);
    }
};

TEST_F(CombatTest, TheFirstKeyTakesTheTurnAndASolutionScores) {
    pose(*w, {3, 8, 5}, 25);
    square(*w, 0);
    EXPECT_EQ(w->operands_clicked, 0);  // nobody holds the turn yet
    key('q');
    EXPECT_TRUE(w->q_has_turn);
    EXPECT_EQ(instruction(*w), "Player Q please click on the first number of your solution.");
    EXPECT_EQ(w->label("p_player_label").back_color(), (Color{224, 224, 224}));
    key('p');  // key input is off now
    EXPECT_FALSE(w->p_has_turn);
    play_problem(*w);
    // A combat solution earns one point with no time bonus, and in combat the time-bonus caption
    // shows Q's score; the player file stays empty.
    EXPECT_EQ(w->q_player_score, 1);
    EXPECT_EQ(w->label("time_bonus").caption(), "Q's Score  1");
    EXPECT_EQ(w->label("q_player_score_label").caption(), "Score 1");
    EXPECT_EQ(w->label("start_label").caption(), "Next Problem ");
    EXPECT_TRUE(p.read_player_file().empty());
}

TEST_F(CombatTest, KeysReachTheGameWhateverHasTheFocus) {
    pose(*w, {3, 8, 5}, 25);
    w->show();
    QPushButton* skip = w->button("skip_problem_command").push_button();
    skip->setFocus();
    // A real Qt key click aimed at the focused skip button still reaches the form, and taking the
    // turn hides the skip button.
    QTest::keyClick(skip, Qt::Key_P, Qt::NoModifier);
    EXPECT_TRUE(w->p_has_turn);
    EXPECT_FALSE(w->button("skip_problem_command").visible());
}

TEST_F(CombatTest, AFailureOpensASteal) {
    pose(*w, {3, 8, 5}, 25);
    key('P');
    step(*w, 1, 0, ADDITION, 2);  // wrong
    EXPECT_EQ(w->label("first_step_error_label").caption(), "Oops, you are wrong. Click to continue");
    w->image("first_step_error_image").fire_click();
    // Failing costs P one point, shown in the total-score caption, and opens a steal for Q. P's
    // key is then ignored, and Q's buzz is the problem's second.
    EXPECT_EQ(w->p_player_score, -1);
    EXPECT_EQ(w->label("total_game_score_label").caption(), "P's Score  -1");
    EXPECT_TRUE(w->steal_active);
    EXPECT_TRUE(w->label("q_combat_instructions_label").visible());
    EXPECT_TRUE(w->button("skip_problem_command").visible());
    key('p');
    EXPECT_FALSE(w->p_has_turn);  // P's labels are gray
    key('q');
    EXPECT_TRUE(w->q_has_turn);
    EXPECT_EQ(w->buzz_count, 2);
    play_problem(*w);
    EXPECT_EQ(w->q_player_score, 1);
}

TEST_F(CombatTest, TimeOutsAndAnUnusedStealEndTheProblem) {
    pose(*w, {3, 8, 5}, 25);
    key('q');
    p.clock().advance(8'400);
    w->Timer2_Timer();
    EXPECT_TRUE(w->q_has_turn);  // 8.4 s rounds to 8: not yet
    p.clock().advance(200);
    // 200 ms more makes 8.6 s, which rounds to 9 and ends Q's turn with a one-point loss and an
    // open steal.
    w->Timer2_Timer();
    EXPECT_FALSE(w->q_has_turn);
    EXPECT_EQ(instruction(*w), "Sorry, Player Q, you took too long to answer.");
    EXPECT_EQ(w->q_player_score, -1);
    EXPECT_TRUE(w->steal_active);
    // At 24.2 s, with nobody stealing, the steal ends and the problem closes with the hint label
    // shown.
    p.clock().advance(15'600);
    w->Timer2_Timer();
    EXPECT_FALSE(w->steal_active);
    EXPECT_EQ(instruction(*w), "Please click on next problem button.");
    EXPECT_TRUE(w->label("HINT_LABEL").visible());
    EXPECT_EQ(w->label("start_label").caption(), "Next Problem");
}

TEST_F(CombatTest, AnAnswerTimeOutClearsTheBoardForTheStealer) {
    pose(*w, {3, 8, 5}, 25);
    key('p');
    step(*w, 1, 1, SUBTRACTION, 0);  // 5, right
    answer(*w);
    // 41 s after the buzz, P's time is up even with step one right; the board goes back to green
    // and the step-one answer hides for the stealer.
    p.clock().advance(41'000);
    w->Timer2_Timer();
    EXPECT_FALSE(w->p_has_turn);
    EXPECT_FALSE(w->label("first_step_answer_label").visible());
    EXPECT_EQ(w->label("first_step_answer_label").back_color(), (Color{0, 255, 0}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w->label("puzzle_square", i).back_color(), (Color{0, 255, 0}));
    // Nobody holds the turn during the steal: a click does nothing.
    square(*w, 0);
    EXPECT_EQ(w->operands_clicked, 0);
    EXPECT_FALSE(w->hourglass());
    key('q');
    play_problem(*w);
    EXPECT_EQ(w->q_player_score, 1);
}

TEST_F(CombatTest, AfterASecondTimeOutTheBoardWaitsForTheNextProblem) {
    pose(*w, {3, 8, 5}, 25);
    key('p');
    square(*w, 1);
    fly(*w);
    p.clock().advance(41'000);
    w->Timer2_Timer();  // P's answer time runs out: the steal opens
    key('q');
    square(*w, 1);
    fly(*w);
    p.clock().advance(41'000);
    w->Timer2_Timer();  // and Q's: the problem is over
    EXPECT_EQ(instruction(*w), "Please click on next problem button.");
    square(*w, 0);
    EXPECT_EQ(w->operands_clicked, 0);
    EXPECT_FALSE(w->hourglass());
}

TEST_F(CombatTest, FiveWinsAndPlayAgainStartsANewGame) {
    for (int n = 0; n < 5; ++n) {
        pose(*w, {3, 8, 5}, 25);
        key('q');
        play_problem(*w);
    }
    EXPECT_EQ(w->label("start_label").caption(), "Play Again");
    EXPECT_EQ(w->label("advanced_well_done_label").caption(), "Well Done, Player Q!!! ");
    EXPECT_EQ(instruction(*w), "Click on the Play Again button to start another game.");
    EXPECT_TRUE(w->container("GAME_OVER").visible());
    // Play Again replaces the window: once settled, a different threeDM is open at problem 1 with
    // zeroed scores and a problem already active.
    w->start_image_Click();
    p.settle();
    auto& fresh = p.window<threeDM>("threeDM");
    EXPECT_NE(&fresh, w);
    EXPECT_EQ(p.state().problem_number, 1);
    EXPECT_EQ(fresh.q_player_score, 0);
    EXPECT_TRUE(fresh.problem_active);
    EXPECT_TRUE(p.read_player_file().empty());
}

TEST_F(CombatTest, SkipProblemEndsItWithoutPoints) {
    pose(*w, {3, 8, 5}, 25);
    // Skipping before anyone buzzes ends the problem with no points moved, hides the combat
    // instructions and turns key buzzing off.
    w->button("skip_problem_command").fire_click();
    EXPECT_EQ(w->p_player_score + w->q_player_score, 0);
    EXPECT_EQ(instruction(*w), "Please click on next problem button.");
    EXPECT_FALSE(w->label("q_combat_instructions_label").visible());
    key('q');
    EXPECT_FALSE(w->q_has_turn);
}

}  // namespace
