// The five-number window: its opening, the problem start, entering and judging
// two steps, the completion and reveal of steps 3 and 4, hints, the bonus,
// both modes' ends with their records, and whole games.
#include <optional>
#include <random>
#include <set>

#include "harness.h"
#include "puzzle3/step_results.h"
#include "puzzle5/five_number_problem.h"
#include "puzzle5/threeDS.h"
#include "shell/numbers.h"
#include "shell/windows.h"

using namespace forms;
using namespace quorbit;
using testing_support::Program;

namespace {

// ------------------------------------------------------------ playing the window

// Starts the next problem and replaces what was drawn by the given numbers and
// target, as a chosen fixture.
void pose(threeDS& w, FiveNumbers numbers, int target) {
    // The click comes first because it draws a fresh problem and starts that problem's state.
    // Writing the fixture afterwards replaces the draw; numbers set before the click would be
    // overwritten by it.
    w.image("start_image").fire_click();
    w.numbers = numbers;
    // Both the field and the square captions are set, because play_problem and several tests read
    // the board back from the captions.
    for (int i = 0; i < 5; ++i) w.label("puzzle_square", i).set_caption(std::to_string(numbers[i]));
    w.target_number = target;
    w.label("answer_square").set_caption(std::to_string(target));
}

// In these tests Timer1 moves clicked numbers home at three ticks a flight, runs the bonus caption
// and offers hints. Timer2 drives the reveal, the time trial's Time Left and the panels' timeouts.
void tick1(threeDS& w, int n = 1) {
    for (int i = 0; i < n; ++i) w.timer("Timer1").fire();
}
void tick2(threeDS& w, int n = 1) {
    for (int i = 0; i < n; ++i) w.timer("Timer2").fire();
}

// A number of the board: a square 0 to 4, or 5 for the step-1 result.
void number(threeDS& w, int source) {
    // Only 5 is treated as the step-1 result; every other value is taken as a square index.
    if (source == 5) w.label("first_step_answer_label").fire_click();
    else w.label("puzzle_square", source).fire_click();
}

void operation(threeDS& w, int step, int op) {
    // Steps and operations are both counted from 1, matching the operation numbers 1 to 4 that
    // solve loops over, so step 1 with the first operation reads OPERATION_LABELS[0][0].
    w.label(five_number_window::OPERATION_LABELS[step - 1][op - 1]).fire_click();
}

// Enters a step: number, operation, number, each flying home in three ticks.
void step(threeDS& w, int step_number, int a, int op, int b) {
    // No ticks fall between the operation and the second number. The last three ticks land the
    // second number, and only after them do the step's captions and its judgement appear, as the
    // tests show.
    number(w, a);
    tick1(w, 3);
    operation(w, step_number, op);
    number(w, b);
    tick1(w, 3);
}

// Only the image takes the click; the tick-table test shows that clicking the caption label sets
// nothing.
void reveal_button(threeDS& w) { w.image("SHOW_STEPS_3_AND_4_IMAGE").fire_click(); }

// Both reveals to their ends: 7 ticks for step 3, 8 for step 4.
void reveal_all(threeDS& w) {
    // The first click starts step 3, whose reveal reaches reveal_tick 16 in seven Timer2 ticks.
    // The second click starts step 4, which needs eight more ticks to reach 32 and show its
    // answer. With fewer ticks reveal_pending stays set and the start button stays hidden.
    reveal_button(w);
    tick2(w, 7);
    reveal_button(w);
    tick2(w, 8);
}

// An index of -1 addresses a control that is not part of an indexed group.
std::string caption(threeDS& w, const std::string& name, int index = -1) { return w.label(name, index).caption(); }

// Two steps that the window completes: step 1 on squares a and b, step 2 on
// c and d (5 is the step-1 result); the larger number is clicked first.
struct Clicks {
    // a and b are square indices 0 to 4, and c and d are sources as number() takes them: a square
    // or the step-1 result. op1 and op2 are operation numbers 1 to 4.
    int a, op1, b, c, op2, d;
};

// Searches exhaustively. It tries every unordered pair of the five squares with every operation
// that yields a result. Then it tries every pair of the four values left (three squares and the
// step-1 result) with every operation. completion_search decides whether the last three values can
// still reach the target. The first combination found is returned, so the answer depends on the
// search order; nullopt means no pair of steps leads to the target.
std::optional<Clicks> solve(const FiveNumbers& n, int target) {
    for (int a = 0; a < 5; ++a) {
        for (int b = a + 1; b < 5; ++b) {
            StepResults first = compute_step_results(n[a], n[b]);
            for (int op1 = 1; op1 <= 4; ++op1) {
                // An operation marked impossible_result has no usable value for this pair and is
                // never clicked.
                if (first[op1] == impossible_result) continue;
                int x = first[op1];
                std::vector<SourcedValue> values;
                // values always holds four entries: the three untouched squares in index order,
                // then the step-1 result last. c and d index into this list, not into the board.
                for (int i = 0; i < 5; ++i) {
                    if (i != a && i != b) values.push_back({n[i], i});
                }
                values.push_back({x, FIRST_STEP_RESULT_SOURCE});
                for (int c = 0; c < 4; ++c) {
                    for (int d = c + 1; d < 4; ++d) {
                        StepResults second = compute_step_results(values[c].value, values[d].value);
                        for (int op2 = 1; op2 <= 4; ++op2) {
                            if (second[op2] == impossible_result) continue;
                            // Slots 0 and 1 get the two values that step 2 leaves alone and slot 2
                            // gets step 2's result; these are the three numbers that steps 3 and 4
                            // must combine.
                            std::array<SourcedValue, 3> left{};
                            int k = 0;
                            for (int i = 0; i < 4; ++i) {
                                if (i != c && i != d) left[k++] = values[i];
                            }
                            left[2] = {second[op2], SECOND_STEP_RESULT_SOURCE};
                            if (!completion_search(left, target)) continue;
                            // Orders two sources by value with the larger first; on a tie the
                            // first argument stays first, so equal numbers are clicked in board
                            // order.
                            auto larger_first = [](const SourcedValue& p, const SourcedValue& q) {
                                return p.value >= q.value ? std::pair{p.source, q.source}
                                                          : std::pair{q.source, p.source};
                            };
                            auto [s1, s2] = larger_first({n[a], a}, {n[b], b});
                            auto [s3, s4] = larger_first(values[c], values[d]);
                            return Clicks{s1, op1, s2, s3, op2, s4};
                        }
                    }
                }
            }
        }
    }
    return std::nullopt;
}

// Solves the problem on the board by clicking and reveals steps 3 and 4.
void play_problem(threeDS& w) {
    // The board is read back from the captions, so the solver sees what a player would, whether
    // the window drew the problem or pose replaced it.
    FiveNumbers shown{};
    for (int i = 0; i < 5; ++i) shown[i] = static_cast<int>(number_value(caption(w, "puzzle_square", i)));
    std::optional<Clicks> c = solve(shown, w.target_number);
    // An ASSERT here ends only this helper, not the test, so callers must check HasFatalFailure
    // afterwards, as the whole-games test does.
    ASSERT_TRUE(c.has_value()) << "no solution for target " << w.target_number;
    step(w, 1, c->a, c->op1, c->b);
    // The step-2 title showing means step 1 was judged right; reveal_pending set after step 2
    // means step 2 was.
    ASSERT_TRUE(w.label("second_step_label").visible()) << "step 1 judged wrong";
    step(w, 2, c->c, c->op2, c->d);
    ASSERT_TRUE(w.reveal_pending) << "step 2 judged wrong";
    reveal_all(w);
    // reveal_pending is clear only once step 4's answer has shown, which ends the problem.
    ASSERT_FALSE(w.reveal_pending);
}

// Each test gets its own Program, set to start-up values, signed in, and with the puzzle
// instructions marked as seen before any window opens.
struct FiveTest : ::testing::Test {
    Program p;
    void SetUp() override {
        p.state().set_start_up_values();
        p.state().sign_in("Ann Lee");
        p.state().seen_puzzle_instructions = true;
    }
    // game_code holds the level plus 8, so levels 1 to 4 are codes 9 to 12, the numbers the
    // player-file records carry. The time-trial allowance is fixed at 240 seconds. A failed cast
    // throws, so no test goes on with a null window.
    threeDS& open(int level, int mode = TEN_PROBLEM) {
        p.state().game_code = level + 8;
        p.state().set_mode(mode);
        p.state().time_trial_seconds = 240;
        auto* w = dynamic_cast<threeDS*>(p.ctx().open("threeDS"));
        if (!w) throw std::runtime_error("threeDS did not open");
        return *w;
    }
    std::string instruction(threeDS& w) { return caption(w, "instruction_label"); }
    // Counts the plays of one cue in the recorded sound list, so a cue played twice is told apart
    // from one played once.
    int count(const std::string& cue) {
        int n = 0;
        for (const auto& s : p.sound().played) n += s == cue;
        return n;
    }
    // Registers a plain test form under the score board's name. The window's move to the board at
    // a game's end then opens something that is_open can find.
    void stand_in_score_board() {
        p.ctx().register_window("show_scores_form", [](Context& c) {
            return std::make_unique<Form>(c, "forms_test_form", "show_scores_form");
        });
    }
};

// GREEN marks a number that is still free to click, with the hand pointer; CYAN marks one that a
// step has taken.
const Color GREEN{0, 255, 0};
const Color CYAN{0, 255, 255};

// ------------------------------------------------------------ opening and problem start

TEST_F(FiveTest, OpensWithItsCaptionMarksAndStatus) {
    // Each case sets the level, mode, hint delay and sound. It also names the mode item and the
    // hint-delay item, out of 13, that must come up checked.
    struct Case {
        int level, mode, hint_delay;
        bool sound;
        const char* checked_mode;
        int checked_delay;
    } cases[] = {{1, TEN_PROBLEM, 1000, true, "Ten_Problem_Game_menu", 12},
                 {3, TIME_TRIAL, 20, false, "Time_Trial_menu", 3},
                 {4, COMBAT, 5, true, "Ten_Problem_Game_menu", 0}};
    // A fresh Program per case keeps one case's state out of the next. problem_number is set to 7
    // first so that the opening is seen to reset it to 0.
    for (const auto& c : cases) {
        Program fresh;
        fresh.state().set_start_up_values();
        fresh.state().sign_in("Ann Lee");
        fresh.state().game_code = c.level + 8;
        fresh.state().set_mode(c.mode);
        fresh.state().hint_delay = c.hint_delay;
        fresh.state().sound_on = c.sound;
        fresh.state().problem_number = 7;
        auto& w = dynamic_cast<threeDS&>(*fresh.ctx().open("threeDS"));
        EXPECT_EQ(w.caption(), "Quorbit / Five-Number Puzzle Game / Ann Playing");
        EXPECT_EQ(caption(w, "game_level_label"), "Level  " + std::to_string(c.level));
        GameMenu& m = w.menu_of_game();
        // A Combat setting checks the ten-problem item, and the time-trial item stays unchecked.
        for (const char* mode : {"Ten_Problem_Game_menu", "Time_Trial_menu"}) {
            EXPECT_EQ(m.item(mode).checked(), std::string(mode) == c.checked_mode) << mode;
        }
        // The window plays one player's game but leaves the shared mode as
        // it found it: a Combat setting comes back in the next puzzle window.
        EXPECT_EQ(fresh.state().combat_game, c.mode == COMBAT);
        EXPECT_EQ(fresh.state().time_trial_game, c.mode == TIME_TRIAL);
        // Exactly one of the 13 hint-delay items is checked: index 12 for 1000 s, 3 for 20 s and 0
        // for 5 s.
        for (int i = 0; i < 13; ++i) EXPECT_EQ(m.item("second_menu", i).checked(), i == c.checked_delay) << i;
        EXPECT_EQ(m.item("sound_control_menu", 0).checked(), c.sound);
        EXPECT_EQ(m.item("sound_control_menu", 1).checked(), !c.sound);
        // None of the four level items is checked on opening.
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(m.item("five_number_level_menu", i).checked());
        EXPECT_EQ(fresh.state().problem_number, 0);
        EXPECT_EQ(caption(w, "Problem_number_label"), "");
        EXPECT_EQ(caption(w, "start_label"), "start");
        // The start label opens at 26 points; at the end of a ten-problem game it reads "show
        // scores" at 12.
        EXPECT_EQ(w.label("start_label").font_spec().points, 26);
    }
}

// Pins the layout that opening builds. The start button sits on Erase Entry's background, and the
// shadows are offset 5 px. Each cover lies 1 px right of its square and is 1 px larger. Some
// images share their picture with others.
TEST_F(FiveTest, OpeningPlacesTheStartButtonOnEraseEntryAndTheCoversOnTheirNumbers) {
    threeDS& w = open(2);
    Image& panel = w.image("start_background_panel");
    EXPECT_EQ(panel.pos(), w.image("erase_background_image").pos());
    EXPECT_EQ(w.label("start_label").pos(), panel.pos() + QPoint(3, 0));
    EXPECT_EQ(w.image("start_image").pos(), panel.pos() + QPoint(45, 38));
    EXPECT_EQ(w.shape("start_dark").pos(), w.image("start_image").pos() + QPoint(5, 5));
    EXPECT_EQ(w.shape("erase_dark").pos(), w.image("erase_image").pos() + QPoint(5, 5));
    EXPECT_EQ(w.label("erase_black_label").pos(), w.label("ERASE_LABEL").pos() + QPoint(1, 1));
    EXPECT_FALSE(w.image("erase_image").visible());
    EXPECT_EQ(w.container("GAME_OVER").pos(), QPoint(5, 164));
    EXPECT_EQ(w.container("correct_image").pos(), QPoint(48, 169));
    EXPECT_EQ(w.container("hint_bonus_screen").pos(), QPoint(-1, 144));
    EXPECT_EQ(caption(w, "congratulations_label"), "Congratulations, Ann!!!");
    EXPECT_EQ(caption(w, "advanced_well_done_label"), "Well Done, Ann!!! ");
    // The squares' left edges lie 64 or 65 px apart; every square is 46 px square at top 30.
    const int lefts[5] = {144, 209, 274, 338, 404};
    for (int i = 0; i < 5; ++i) {
        Label& square = w.label("puzzle_square", i);
        EXPECT_EQ(square.geometry(), QRect(lefts[i], 30, 46, 46)) << i;
        EXPECT_EQ(w.shape("puzzle_square_cover", i).geometry(), QRect(lefts[i] + 1, 30, 47, 47)) << i;
        EXPECT_EQ(w.label("label_puzzle_cover", i).geometry(), QRect(lefts[i] + 1, 30, 47, 47)) << i;
        EXPECT_EQ(w.image("puzzle_square_background", i).pos(), QPoint(lefts[i] - 3, 19)) << i;
    }
    // The answer square's background sits 5 px left of and 11 px above the answer square at (511,
    // 30).
    EXPECT_EQ(w.image("answer_square_background").pos(), QPoint(511 - 5, 30 - 11));
    EXPECT_EQ(w.shape("second_step_answer_cover").geometry(), QRect(511, 190, 47, 47));
    EXPECT_EQ(w.label("third_step_second_label_cover").geometry(), w.label("third_step_second_label").geometry());
    EXPECT_EQ(w.image("fourth_step_first_gray_image").picture(), w.image("gray_background").picture());
    EXPECT_EQ(w.image("fourth_step_panel").picture(), w.image("first_step_panel").picture());
    EXPECT_EQ(w.image("SHOW_STEPS_3_AND_4_IMAGE").picture(), w.image("SHOW_FIRST_HINT_IMAGE").picture());
}

// Three saved games bring one suggestion box. Opening again after the first window is discarded
// asks nothing, so the once-only mark outlives the window.
TEST_F(FiveTest, AThirdSavedGameBringsTheTimeTrialSuggestionOnce) {
    p.state().games_played = 3;
    open(1);
    ASSERT_EQ(p.boxes().asked.size(), 1u);
    EXPECT_EQ(p.boxes().asked[0].title, "Try the time-trial game.");
    p.ctx().find("threeDS")->discard();
    p.settle();
    open(1);
    EXPECT_EQ(p.boxes().asked.size(), 1u);
}

// The clock moves 123 s before the click, yet the first tick shows 27, the bonus at no time
// elapsed. The bonus therefore counts from the problem start, not from the window's opening.
TEST_F(FiveTest, TheStartPosesAProblemAndShowsIt) {
    p.state().sound_on = false;
    threeDS& w = open(3);
    p.clock().advance(123'000);
    w.image("start_image").fire_click();
    EXPECT_EQ(p.state().problem_number, 1);
    EXPECT_TRUE(w.problem_active);
    EXPECT_FALSE(w.hourglass());
    // The new-problem cue plays even with sound off; the click sound does not.
    EXPECT_EQ(p.sound().played, std::vector<std::string>{"laserppt.wav"});
    std::set<int> seen;
    int last = 0;
    // At level 3 each drawn square is larger than the one before and at most 18, and the numbers
    // field matches the captions.
    for (int i = 0; i < 5; ++i) {
        Label& square = w.label("puzzle_square", i);
        int n = static_cast<int>(number_value(square.caption()));
        EXPECT_GT(n, last);
        EXPECT_LE(n, 18);
        EXPECT_EQ(n, w.numbers[i]);
        last = n;
        EXPECT_TRUE(square.visible());
        EXPECT_EQ(square.pointer(), Pointer::Hand);
        EXPECT_EQ(square.back_color(), GREEN);
        EXPECT_TRUE(w.label("letter_label", i).visible());
    }
    EXPECT_GE(w.target_number, 1);
    EXPECT_LE(w.target_number, 50);
    EXPECT_EQ(caption(w, "answer_square"), std::to_string(w.target_number));
    // rfind at 0 checks only the prefix, since the hint's wording after " HINT   " depends on the
    // draw.
    EXPECT_EQ(caption(w, "HINT_LABEL").rfind(" HINT   ", 0), 0u);
    EXPECT_FALSE(w.label("HINT_LABEL").visible());
    EXPECT_EQ(instruction(w), "Now click on the first number from your solution.");
    EXPECT_TRUE(w.label("instruction_label").transparent());
    EXPECT_EQ(caption(w, "Problem_number_label"), "Problem  1 of 10");
    EXPECT_EQ(caption(w, "time_bonus"), "Time Bonus 25");
    EXPECT_FALSE(w.image("start_image").visible());
    // The first tick replaces the start's caption with the running bonus.
    tick1(w);
    // The running caption has two spaces before the number where the start's caption had one. The
    // score of 127 is 100 plus the bonus of 27.
    EXPECT_EQ(caption(w, "time_bonus"), "Time Bonus  27");
    EXPECT_EQ(caption(w, "score_label"), "Score  127");
    // The rows: slots on their answer squares, signs between them.
    const int sign_tops[4] = {121, 197, 274, 350};
    const int slot_tops[4] = {113, 190, 267, 344};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(w.image(five_number_window::sign(row, DIVISION)).pos(), QPoint(280, sign_tops[row]));
        EXPECT_EQ(w.label(five_number_window::slot_label(2 * row)).pos(), QPoint(191, slot_tops[row])) << row;
        EXPECT_EQ(w.label(five_number_window::slot_label(2 * row + 1)).pos(), QPoint(348, slot_tops[row])) << row;
    }
}

// The random source is seeded once per problem start; a rejected draw goes on
// with the same sequence.
TEST(FiveNumberWindow, EachProblemStartSeedsTheChanceOnce) {
    // Passes every draw through to a SeededChance seeded with 99 and only counts reseed calls. The
    // test sees how often each start reseeds without changing what is drawn.
    struct CountingChance : Chance {
        SeededChance inner{99};
        int reseeds = 0;
        double random_fraction() override { return inner.random_fraction(); }
        void reseed() override { ++reseeds; }
    };
    // The window is built on a bare Context, not a Program, so that the counting chance can be put
    // in; each other service is given its recording or test form.
    Services s;
    s.clock = std::make_unique<TestClock>();
    auto chance = std::make_unique<CountingChance>();
    CountingChance& counted = *chance;
    s.chance = std::move(chance);
    s.sound = std::make_unique<RecordingSoundPlayer>();
    s.printer = std::make_unique<RecordingPrinter>();
    s.messages = std::make_unique<ScriptedResponder>();
    GameState state = GameState::at_start_up();
    Context ctx(std::move(s), false, state);
    register_five_number_window(ctx);
    // Code 10 is level 2.
    ctx.state.game_code = 10;  // level 2 rejects about one draw in five
    auto& w = dynamic_cast<threeDS&>(*ctx.open("threeDS"));
    // Eight starts give exactly eight reseeds, so a draw the level rejects is redrawn from the
    // same sequence without another reseed.
    for (int n = 1; n <= 8; ++n) {
        w.start_image_Click();
        EXPECT_EQ(counted.reseeds, n);
    }
    // The deferred work is flushed while ctx and its services still exist.
    w.discard();
    Context::flush_deferred();
}

// ------------------------------------------------------------ entering and judging

TEST_F(FiveTest, TheWorkedExampleIsJudgedCompletedAndRevealed) {
    // The board is 2, 5, 7, 9, 12 with target 20. The clock moves 20 s before the first click, so
    // step 2 is booked at 20 s.
    threeDS& w = open(1);
    pose(w, {2, 5, 7, 9, 12}, 20);
    p.clock().advance(20'000);
    // Clicking 9 starts its three-tick flight at once: the hourglass shows and the step-1 title is
    // visible before the number lands.
    number(w, 3);  // 9
    EXPECT_EQ(instruction(w), "Now click below on the correct operation.");
    EXPECT_TRUE(w.hourglass());
    EXPECT_TRUE(w.label("step_one_label").visible());
    tick1(w, 3);
    EXPECT_FALSE(w.hourglass());
    EXPECT_EQ(instruction(w), "Now select plus, minus, times, or divides.");
    EXPECT_TRUE(w.image("erase_image").visible());
    // A landed number turns cyan with red text.
    EXPECT_EQ(w.label("puzzle_square", 3).back_color(), CYAN);
    EXPECT_EQ(w.label("puzzle_square", 3).fore_color(), (Color{255, 0, 0}));
    operation(w, 1, SUBTRACTION);
    EXPECT_EQ(instruction(w), "Now click on the next number from your solution.");
    EXPECT_TRUE(w.image("first_step_panel").visible());
    number(w, 4);  // 12, the larger second
    EXPECT_FALSE(w.image("erase_image").visible());  // not while the second number flies
    p.sound().played.clear();
    // The sound list is cleared so that count sees only the sounds of the second landing and the
    // judgement.
    tick1(w, 3);
    // A subtraction shows the larger number first, with a drop sound.
    EXPECT_EQ(caption(w, "first_step_first_label"), "12");
    EXPECT_EQ(caption(w, "first_step_second_label"), "9");
    EXPECT_EQ(caption(w, "first_step_answer_label"), "3");
    EXPECT_EQ(count("drop2.wav"), 1);
    EXPECT_EQ(count("tada.wav"), 1);
    EXPECT_TRUE(w.label("second_step_label").visible());
    // The step-2 hint is written as soon as step 1 is right but stays hidden until offered. A X B
    // is 2 × 5 = 10, the letters standing for squares 0 and 1.
    EXPECT_EQ(caption(w, "second_hint_label"), "HINT  A X B =  10");
    EXPECT_FALSE(w.label("second_hint_label").visible());
    EXPECT_EQ(w.label("first_step_answer_label").pointer(), Pointer::Hand);

    step(w, 2, 0, MULTIPLICATION, 1);  // 2 x 5 = 10
    EXPECT_EQ(caption(w, "SECOND_STEP_ANSWER_LABEL"), "10");
    EXPECT_TRUE(w.problem_solved);
    EXPECT_TRUE(w.reveal_pending);
    // Only the 20 seconds before step 2 landed are booked.
    EXPECT_EQ(w.game_seconds, 20);
    // Booked at once: 100 and the bonus after 20 s, 0.42 x 45 = 18.9.
    EXPECT_EQ(caption(w, "time_bonus"), "Time Bonus  19");
    EXPECT_EQ(w.game_total, 119);
    EXPECT_EQ(caption(w, "total_game_score_label"), "Total Score  119");
    // With one problem booked, the average equals the total.
    EXPECT_EQ(caption(w, "average_score_label"), "Average Score 119");
    // Steps 3 and 4 are found (10 + 7 = 17, 17 + 3 = 20) and wait for the button.
    EXPECT_EQ(caption(w, "SHOW_STEPS_3_AND_4_LABEL"), "SEE THIRD STEP ");
    EXPECT_TRUE(w.image("SHOW_STEPS_3_AND_4_IMAGE").visible());
    EXPECT_FALSE(w.label("instruction_label").visible());
    EXPECT_TRUE(w.hourglass());
    EXPECT_EQ(caption(w, "third_step_first_label"), "10");
    EXPECT_EQ(caption(w, "third_step_second_label"), "7");
    EXPECT_EQ(caption(w, "THIRD_STEP_ANSWER_LABEL"), "17");
    EXPECT_EQ(caption(w, "fourth_step_first_label"), "17");
    EXPECT_EQ(caption(w, "fourth_step_second_label"), "3");
    EXPECT_EQ(caption(w, "FOURTH_STEP_ANSWER_LABEL"), "20");
    // Step 3 will use square 2 (7) and the step-2 answer (10), which are coloured (0, 230, 0).
    // That shade sets them apart from the plain green of the step-1 result, which waits for step
    // 4.
    EXPECT_EQ(w.label("SECOND_STEP_ANSWER_LABEL").back_color(), (Color{0, 230, 0}));  // kept for step 3
    EXPECT_EQ(w.label("puzzle_square", 2).back_color(), (Color{0, 230, 0}));
    EXPECT_EQ(w.label("first_step_answer_label").back_color(), GREEN);
    // Time on the reveal counts for nothing.
    p.clock().advance(30'000);
    // Five ticks of each timer without the button leave step 3 hidden, because only the button
    // starts the reveal.
    tick1(w, 5);
    tick2(w, 5);
    EXPECT_EQ(caption(w, "time_bonus"), "Time Bonus  19");
    EXPECT_FALSE(w.label("third_step_first_label").visible());

    // The reveal adds nothing to the booked total or the booked time.
    reveal_all(w);
    EXPECT_EQ(w.game_total, 119);
    EXPECT_EQ(w.game_seconds, 20);
    EXPECT_TRUE(w.label("FOURTH_STEP_ANSWER_LABEL").visible());
    EXPECT_TRUE(w.image("fourth_step_operation_plus").visible());
    EXPECT_TRUE(w.image("third_step_operation_plus").visible());
    // After the reveal, the values that steps 3 and 4 took are cyan like every other used number.
    for (int source : {2, 5}) {
        Label& used = source == 5 ? w.label("first_step_answer_label") : w.label("puzzle_square", 2);
        EXPECT_EQ(used.back_color(), CYAN) << source;
    }
    // The text colour marks which reveal took a value: magenta for step 3 and blue for step 4.
    EXPECT_EQ(w.label("SECOND_STEP_ANSWER_LABEL").fore_color(), (Color{255, 0, 255}));
    EXPECT_EQ(w.label("first_step_answer_label").fore_color(), (Color{0, 0, 255}));
    // Once step 4 shows, the start button returns as "Next Problem ", 7 px below the panel's top.
    // The correct panel shows, and the reveal button's caption is set back for the next problem.
    EXPECT_EQ(caption(w, "start_label"), "Next Problem ");
    EXPECT_EQ(w.label("start_label").top(), w.image("start_background_panel").top() + 7);
    EXPECT_TRUE(w.container("correct_image").visible());
    EXPECT_FALSE(w.hourglass());
    EXPECT_EQ(caption(w, "SHOW_STEPS_3_AND_4_LABEL"), "SEE THIRD STEP ");
}

// Pins which parts of steps 3 and 4 show after each Timer2 tick, and where the reveal stops.
TEST_F(FiveTest, TheRevealFollowsItsTickTable) {
    threeDS& w = open(1);
    pose(w, {2, 5, 7, 9, 12}, 20);
    step(w, 1, 4, SUBTRACTION, 3);
    step(w, 2, 1, MULTIPLICATION, 0);
    ASSERT_TRUE(w.reveal_pending);
    // Before the button is clicked, Timer2 leaves reveal_tick at 0.
    tick2(w, 3);  // nothing moves before the button is clicked
    EXPECT_EQ(w.reveal_tick, 0);
    w.label("SHOW_STEPS_3_AND_4_LABEL").fire_click();  // the caption does nothing
    EXPECT_FALSE(w.reveal_requested);

    // The click hides both the button and the hourglass and readies the caption for step 4.
    reveal_button(w);
    EXPECT_FALSE(w.hourglass());
    EXPECT_FALSE(w.image("SHOW_STEPS_3_AND_4_IMAGE").visible());
    EXPECT_EQ(caption(w, "SHOW_STEPS_3_AND_4_LABEL"), "SEE FOURTH STEP ");
    // Timer2 tick by tick: what shows after each of them.
    struct Tick {
        int reveal_tick;
        bool first_slot, sign, second_slot, answer, button;
    } step_three[] = {
        {6, true, false, false, false, false},   {7, true, false, false, false, false},
        {8, true, true, false, false, false},    {9, true, true, false, false, false},
        {14, true, true, true, false, false},    {15, true, true, true, false, false},
        {16, true, true, true, true, true},      {16, true, true, true, true, true},
    };
    for (const auto& t : step_three) {
        tick2(w);
        EXPECT_EQ(w.reveal_tick, t.reveal_tick);
        EXPECT_EQ(w.label("third_step_first_label").visible(), t.first_slot) << t.reveal_tick;
        EXPECT_EQ(w.image("third_step_operation_plus").visible(), t.sign) << t.reveal_tick;
        EXPECT_EQ(w.label("third_step_second_label").visible(), t.second_slot) << t.reveal_tick;
        EXPECT_EQ(w.label("THIRD_STEP_ANSWER_LABEL").visible(), t.answer) << t.reveal_tick;
        EXPECT_EQ(w.image("SHOW_STEPS_3_AND_4_IMAGE").visible(), t.button) << t.reveal_tick;
    }
    EXPECT_TRUE(w.label("step_three_label").visible());  // the first pairing shows it at the first tick
    EXPECT_EQ(w.label("SECOND_STEP_ANSWER_LABEL").back_color(), CYAN);
    EXPECT_EQ(w.label("SECOND_STEP_ANSWER_LABEL").fore_color(), (Color{255, 0, 255}));
    EXPECT_EQ(caption(w, "SHOW_STEPS_3_AND_4_LABEL"), "SEE FOURTH STEP ");

    reveal_button(w);
    EXPECT_EQ(caption(w, "SHOW_STEPS_3_AND_4_LABEL"), "SEE THIRD STEP ");
    // Step 4 runs through 17, 22, 23, 24, 25, 30 and 31. Its sign and panel show from 24 and its
    // second slot from 30, while the answer still waits.
    const int step_four[] = {17, 22, 23, 24, 25, 30, 31};
    for (int t : step_four) {
        tick2(w);
        EXPECT_EQ(w.reveal_tick, t);
        EXPECT_EQ(w.image("fourth_step_operation_plus").visible(), t >= 24) << t;
        EXPECT_EQ(w.image("fourth_step_panel").visible(), t >= 24) << t;
        EXPECT_EQ(w.label("fourth_step_second_label").visible(), t >= 30) << t;
        EXPECT_FALSE(w.label("FOURTH_STEP_ANSWER_LABEL").visible());
    }
    EXPECT_EQ(w.label("THIRD_STEP_ANSWER_LABEL").back_color(), CYAN);  // step 4 took it, in blue
    EXPECT_EQ(w.label("THIRD_STEP_ANSWER_LABEL").fore_color(), (Color{0, 0, 255}));
    // The start button stays hidden until the reveal's last tick.
    EXPECT_FALSE(w.image("start_image").visible());
    tick2(w);
    // At 32 the answer shows, the reveal ends and the start button returns; further ticks leave
    // reveal_tick at 32.
    EXPECT_EQ(w.reveal_tick, 32);
    EXPECT_TRUE(w.label("FOURTH_STEP_ANSWER_LABEL").visible());
    EXPECT_FALSE(w.reveal_pending);
    EXPECT_TRUE(w.image("start_image").visible());
    tick2(w, 5);
    EXPECT_EQ(w.reveal_tick, 32);  // and no more
}

// At level 4 the board is 2, 3, 4, 16, 17 with target 37, so the first step 16 × 17 gives a
// three-digit result.
TEST_F(FiveTest, AThreeDigitFirstStepIsJudgedByTheSecondPassAndShownSmaller) {
    threeDS& w = open(4);
    pose(w, {2, 3, 4, 16, 17}, 37);
    step(w, 1, 3, MULTIPLICATION, 4);  // 16 x 17 = 272
    EXPECT_EQ(caption(w, "first_step_answer_label"), "272");
    // A three-digit number is shown at 20 points, where two digits use 30.
    EXPECT_EQ(w.label("first_step_answer_label").font_spec().points, 20);
    ASSERT_TRUE(w.label("second_step_label").visible());  // right: 272 / 2 / 4 + 3
    // Entered as 2 first and the step-1 result (source 5) second, the division is still shown with
    // 272 first.
    step(w, 2, 0, DIVISION, 5);  // 2 then 272: shown as 272 / 2
    EXPECT_EQ(caption(w, "second_step_first_label"), "272");
    EXPECT_EQ(w.label("second_step_first_label").font_spec().points, 20);
    EXPECT_EQ(w.label("second_step_second_label").font_spec().points, 30);
    EXPECT_EQ(caption(w, "SECOND_STEP_ANSWER_LABEL"), "136");
    ASSERT_TRUE(w.reveal_pending);
    // 136 / 4 = 34, 34 + 3 = 37: the larger first, the three digits smaller.
    EXPECT_EQ(caption(w, "third_step_first_label"), "136");
    EXPECT_EQ(w.label("third_step_first_label").font_spec().points, 20);
    EXPECT_EQ(caption(w, "third_step_second_label"), "4");
    EXPECT_EQ(caption(w, "fourth_step_first_label"), "34");
    EXPECT_EQ(caption(w, "fourth_step_second_label"), "3");
    EXPECT_FALSE(w.label("step_three_label").visible());  // the first pairing's title waits for the reveal
}

// The board is 1, 2, 3, 8, 9 with target 26. After 9 + 8 and 17 × 3 the values left are 51, 2 and
// 1, and the window finds 51 + 1 = 52, then 52 / 2 = 26.
TEST_F(FiveTest, ACompletionOnlyTheSecondPassFindsIsRevealed) {
    threeDS& w = open(2);
    pose(w, {1, 2, 3, 8, 9}, 26);
    step(w, 1, 4, ADDITION, 3);          // 9 + 8 = 17
    step(w, 2, 5, MULTIPLICATION, 2);    // 17 x 3 = 51; 51, 2 and 1 are left
    ASSERT_TRUE(w.reveal_pending);
    EXPECT_EQ(caption(w, "third_step_first_label"), "51");
    EXPECT_EQ(caption(w, "third_step_second_label"), "1");
    EXPECT_EQ(caption(w, "THIRD_STEP_ANSWER_LABEL"), "52");
    EXPECT_EQ(caption(w, "fourth_step_first_label"), "52");
    EXPECT_EQ(caption(w, "fourth_step_second_label"), "2");
    // Unlike the three-digit case, step 3's title is visible before the reveal starts.
    EXPECT_TRUE(w.label("step_three_label").visible());  // the second pairing shows its title at once
    reveal_all(w);
    EXPECT_TRUE(w.image("third_step_operation_plus").visible());
    EXPECT_TRUE(w.image("fourth_step_operation_divides").visible());
    // Square 1 (value 2), taken by step 4's division, turns cyan.
    EXPECT_EQ(w.label("puzzle_square", 1).back_color(), CYAN);
}

// Each wrong step halves the problem score (100, then 50, then 25) and zeroes the bonus. Clearing
// its mark resets only the step that was wrong.
TEST_F(FiveTest, WrongStepsHalveAndTheirMarksClearOnlyTheirStep) {
    threeDS& w = open(2);
    pose(w, {2, 5, 7, 9, 12}, 20);
    step(w, 1, 2, ADDITION, 0);  // 7 + 2 = 9: 9, 5, 9, 12 cannot make 20
    ASSERT_TRUE(w.label("first_step_error_label").visible());
    EXPECT_EQ(caption(w, "first_step_error_label"), "Oops, wrong start.  Click to try again.");
    Label& error = w.label("first_step_error_label");
    // The error image sits 10 px right of the message's right edge.
    EXPECT_EQ(w.image("first_step_error_image").left(), error.left() + error.width() + 10);
    EXPECT_EQ(caption(w, "score_label"), "Score  50");
    EXPECT_EQ(caption(w, "time_bonus"), "Time Bonus  0");
    // While the mark shows, the instruction stays visible but empty.
    EXPECT_EQ(instruction(w), "");
    EXPECT_TRUE(w.label("instruction_label").visible());
    p.sound().played.clear();
    // A free square and the step-1 result are both refused, each with the error cue, and neither
    // counts as clicked.
    number(w, 1);  // refused without a word while the mark shows
    number(w, 5);
    EXPECT_EQ(count("m_error.wav"), 2);
    EXPECT_EQ(instruction(w), "");
    EXPECT_EQ(w.operands_clicked, 0);

    // Clicking the mark resets step 1 whole: the slots empty, every square turns green with the
    // hand pointer, and the covers hide.
    w.image("first_step_error_image").fire_click();
    EXPECT_EQ(instruction(w), "Click on the first number from your solution.");
    EXPECT_FALSE(w.label("first_step_first_label").visible());
    EXPECT_FALSE(w.label("first_step_answer_label").visible());
    EXPECT_TRUE(w.label("step_one_label").visible());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w.label("puzzle_square", i).back_color(), GREEN);
        EXPECT_EQ(w.label("puzzle_square", i).pointer(), Pointer::Hand);
        EXPECT_FALSE(w.label("label_puzzle_cover", i).visible());
    }

    step(w, 1, 4, SUBTRACTION, 3);  // 12 - 9 = 3
    ASSERT_TRUE(w.label("second_step_label").visible());
    // 5 + 7 = 12 leaves 2, 3 and 12, from which 20 cannot be made.
    step(w, 2, 1, ADDITION, 2);     // 5 + 7 = 12: 2, 3, 12 cannot make 20
    ASSERT_TRUE(w.label("SECOND_STEP_ERROR_LABEL").visible());
    EXPECT_FALSE(w.reveal_pending);
    EXPECT_EQ(caption(w, "SECOND_STEP_ERROR_LABEL"), "Oops, second step is wrong.  Click to continue.");
    EXPECT_EQ(caption(w, "score_label"), "Score  25");
    EXPECT_EQ(w.image("second_step_answer_background").left(), w.label("SECOND_STEP_ANSWER_LABEL").left() - 5);
    // No flight is left pending after the wrong step 2.
    EXPECT_FALSE(w.fly_pending[2]);
    // Clearing step 2's mark keeps step 1. Its answer is free again in green, square 4 stays used,
    // and squares 0 to 2 are free again.
    w.image("second_step_error_image").fire_click();
    EXPECT_TRUE(w.label("first_step_answer_label").visible());  // step 1 stands
    EXPECT_EQ(w.label("first_step_answer_label").back_color(), GREEN);
    EXPECT_EQ(w.label("puzzle_square", 4).back_color(), CYAN);
    for (int i : {0, 1, 2}) {
        EXPECT_EQ(w.label("puzzle_square", i).back_color(), GREEN) << i;
        EXPECT_EQ(w.label("puzzle_square", i).pointer(), Pointer::Hand) << i;
    }
    EXPECT_FALSE(w.label("SECOND_STEP_ANSWER_LABEL").visible());
    EXPECT_FALSE(w.label("second_step_first_label").visible());
    step(w, 2, 1, MULTIPLICATION, 0);  // 5 x 2 = 10
    ASSERT_TRUE(w.reveal_pending);
    // The bonus was already zero after the first wrong step, so only the halved 25 is booked.
    EXPECT_EQ(w.game_total, 25);  // 100, 50, 25
}

// Each refusal plays the error cue and says why: a number clicked while one flies, a used number
// while an operation is awaited, a free number before the operation, and a used number after it.
// Only the first number counts as clicked.
TEST_F(FiveTest, RefusedClicksSayWhy) {
    threeDS& w = open(1);
    pose(w, {2, 5, 7, 9, 12}, 20);
    p.sound().played.clear();
    number(w, 1);
    number(w, 2);  // while the first flies
    EXPECT_EQ(instruction(w), "Please wait.");
    // The wait message turns the instruction label opaque.
    EXPECT_FALSE(w.label("instruction_label").transparent());
    tick1(w, 3);
    number(w, 1);  // used, with an operation awaited
    EXPECT_EQ(instruction(w), "Please select an operation below.");
    number(w, 2);  // green, but an operation comes first
    EXPECT_EQ(instruction(w), "Please click on valid square.");
    operation(w, 1, ADDITION);
    number(w, 1);  // used, no operation awaited
    EXPECT_EQ(instruction(w), "Please select from green squares.");
    EXPECT_EQ(count("m_error.wav"), 4);
    EXPECT_EQ(w.operands_clicked, 1);
    // Any number click takes the SEE HINT offer away.
    w.label("SHOW_FIRST_HINT_LABEL").set_visible(true);
    w.image("SHOW_FIRST_HINT_IMAGE").set_visible(true);
    number(w, 1);
    EXPECT_FALSE(w.image("SHOW_FIRST_HINT_IMAGE").visible());

    // During the reveal the refusals are heard, not read.
    Program fresh;
    fresh.state().set_start_up_values();
    fresh.state().sign_in("Ann");
    fresh.state().game_code = 9;
    auto& v = dynamic_cast<threeDS&>(*fresh.ctx().open("threeDS"));
    pose(v, {2, 5, 7, 9, 12}, 20);
    step(v, 1, 4, SUBTRACTION, 3);
    step(v, 2, 1, MULTIPLICATION, 0);
    reveal_button(v);
    fresh.sound().played.clear();
    number(v, 2);
    number(v, 5);
    // During the reveal, each refused number click plays only the error cue and the instruction
    // stays hidden.
    EXPECT_EQ(fresh.sound().played, (std::vector<std::string>{"m_error.wav", "m_error.wav"}));
    EXPECT_FALSE(v.label("instruction_label").visible());
    EXPECT_EQ(v.operands_clicked, 0);
}

// A division that does not divide evenly is refused at its second number with shhh.wav and then
// the error cue. The step is reset as if never begun.
TEST_F(FiveTest, DivisionsMustComeOutEvenAndAreShownLargerFirst) {
    threeDS& w = open(2);
    pose(w, {2, 5, 7, 9, 12}, 20);
    number(w, 3);  // 9
    tick1(w, 3);
    operation(w, 1, DIVISION);
    p.sound().played.clear();
    // 9 / 2 leaves a remainder, so the refusal comes on the click itself, before any tick.
    number(w, 0);  // 9 / 2
    EXPECT_EQ(instruction(w), "Oops, the numbers must divide evenly.  Select again.");
    EXPECT_EQ(p.sound().played, (std::vector<std::string>{"shhh.wav", "m_error.wav"}));
    EXPECT_FALSE(w.step_one_begun);
    EXPECT_EQ(w.operands_clicked, 0);
    EXPECT_FALSE(w.image("first_step_operation_divides").visible());
    EXPECT_FALSE(w.label("first_step_first_label").visible());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w.label("puzzle_square", i).back_color(), GREEN);
        EXPECT_EQ(w.label("puzzle_square", i).pointer(), Pointer::Hand);
    }

    // 9 + 7 = 16; with 2, 5 and 12 left, 20 can still be made.
    step(w, 1, 3, ADDITION, 2);  // 9 + 7 = 16, from which 20 can be reached
    ASSERT_TRUE(w.label("second_step_label").visible());
    number(w, 5);  // 16
    tick1(w, 3);
    // The step-1 result opens step 2 as source 5 and turns cyan once it lands.
    EXPECT_EQ(w.step_two_first_source, 5);
    EXPECT_TRUE(w.step_two_begun);
    EXPECT_EQ(w.label("first_step_answer_label").back_color(), CYAN);
    operation(w, 2, DIVISION);
    // 16 / 5 is refused the same way: step 2 is undone and its first number is green again.
    number(w, 1);  // 16 / 5
    EXPECT_EQ(instruction(w), "Oops, the numbers must divide evenly.  Select again.");
    EXPECT_FALSE(w.step_two_begun);
    EXPECT_EQ(w.label("first_step_answer_label").back_color(), GREEN);
    EXPECT_EQ(w.label("puzzle_square", 1).back_color(), GREEN);
    EXPECT_FALSE(w.label("second_step_first_label").visible());
    EXPECT_FALSE(w.image("second_step_operation_divides").visible());

    // Entered the smaller first, a division is shown the larger first.
    number(w, 0);  // 2
    tick1(w, 3);
    operation(w, 2, DIVISION);
    number(w, 5);  // 16
    tick1(w, 3);
    EXPECT_EQ(caption(w, "second_step_first_label"), "16");
    EXPECT_EQ(caption(w, "second_step_second_label"), "2");
    EXPECT_EQ(caption(w, "SECOND_STEP_ANSWER_LABEL"), "8");
}

// With target 22, 2 + 5 = 7 makes the step-1 result equal to square 2, and step 2 takes 7 / 7 = 1.
// Steps 3 and 4 then find 12 + 9 = 21 and 21 + 1 = 22.
TEST_F(FiveTest, StepTwoTakesEqualNumbersAndTheStepOneResultInEitherOrder) {
    threeDS& w = open(1);
    pose(w, {2, 5, 7, 9, 12}, 22);
    step(w, 1, 0, ADDITION, 1);  // 2 + 5 = 7, the same as C
    ASSERT_TRUE(w.label("second_step_label").visible());
    step(w, 2, 2, DIVISION, 5);  // C / the step-1 result: 7 / 7 = 1
    EXPECT_EQ(caption(w, "second_step_first_label"), "7");
    EXPECT_EQ(caption(w, "second_step_second_label"), "7");
    EXPECT_EQ(caption(w, "SECOND_STEP_ANSWER_LABEL"), "1");
    // With equal values, the sources keep the click order: square 2 first and the step-1 result
    // second.
    EXPECT_EQ(w.step_two_first_source, 2);
    EXPECT_EQ(w.step_two_second_source, 5);
    ASSERT_TRUE(w.reveal_pending);  // 12 + 9 = 21, 21 + 1 = 22
    EXPECT_EQ(caption(w, "THIRD_STEP_ANSWER_LABEL"), "21");
    EXPECT_EQ(caption(w, "fourth_step_first_label"), "21");
    EXPECT_EQ(caption(w, "fourth_step_second_label"), "1");
}

// Erase Entry undoes the step being entered without halving the score and plays the problem-start
// cue. It is hidden and refused while a second number flies.
TEST_F(FiveTest, EraseEntryUndoesAStepFreeButNeverWhileANumberFlies) {
    threeDS& w = open(1);
    pose(w, {2, 5, 7, 9, 12}, 20);
    number(w, 4);
    tick1(w, 3);
    EXPECT_TRUE(w.image("erase_image").visible());
    p.sound().played.clear();
    w.image("erase_image").fire_click();
    EXPECT_EQ(p.sound().played, std::vector<std::string>{"laserppt.wav"});
    EXPECT_EQ(instruction(w), "Click on the first number from your solution.");
    EXPECT_FALSE(w.step_one_begun);
    EXPECT_FALSE(w.awaiting_operation);
    EXPECT_FALSE(w.label("PLUS_OPERATION_LABEL").visible());
    EXPECT_FALSE(w.label("first_step_first_label").visible());
    EXPECT_FALSE(w.image("erase_image").visible());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.label("puzzle_square", i).back_color(), GREEN);
    // The erase costs nothing: the problem score is still 100.
    EXPECT_EQ(w.problem_score, 100);

    step(w, 1, 4, SUBTRACTION, 3);
    // The step-1 result, 3, opens step 2 here.
    number(w, 5);  // the step-1 result starts step 2
    tick1(w, 3);
    operation(w, 2, ADDITION);
    number(w, 1);
    // The second number is in flight: Erase Entry is gone, and refused if reached.
    tick1(w);
    EXPECT_FALSE(w.image("erase_image").visible());
    w.erase_image_Click();
    EXPECT_TRUE(w.fly_pending[1]);
    EXPECT_TRUE(w.label("second_step_first_label").visible());
    tick1(w, 2);
    // 3 + 5 = 8 is judged wrong, and the wrong step halves the score to 50.
    EXPECT_EQ(caption(w, "SECOND_STEP_ANSWER_LABEL"), "8");  // 5 + 3, judged with both numbers
    w.image("second_step_error_image").fire_click();
    EXPECT_EQ(w.problem_score, 50);

    // After square 0 lands, Erase Entry undoes only step 2. Its title stays, square 0 and the
    // step-1 result are green again, squares 0 to 2 take the hand pointer, and the score is still
    // 50.
    number(w, 0);
    tick1(w, 3);
    w.image("erase_image").fire_click();
    EXPECT_FALSE(w.step_two_begun);
    EXPECT_FALSE(w.label("second_step_first_label").visible());
    EXPECT_TRUE(w.label("second_step_label").visible());
    EXPECT_EQ(w.label("puzzle_square", 0).back_color(), GREEN);
    EXPECT_EQ(w.label("first_step_answer_label").back_color(), GREEN);
    for (int i : {0, 1, 2}) EXPECT_EQ(w.label("puzzle_square", i).pointer(), Pointer::Hand) << i;
    EXPECT_EQ(w.problem_score, 50);
    step(w, 2, 1, MULTIPLICATION, 0);
    EXPECT_TRUE(w.reveal_pending);
}

// ------------------------------------------------------------ bonus and hints

TEST_F(FiveTest, TheBonusRunsDownAndIsBookedWhenStepTwoIsRight) {
    // Each case solves the same level 3 board after a different wait, with hints kept away by a
    // 1000 s delay. The bonus for that wait is added to 100 when step 2 is right.
    struct Case {
        int ms;
        const char* bonus;
        const char* score;
        int booked;
    } cases[] = {{20'000, "Time Bonus  19", "Score  119", 119},
                 {63'500, "Time Bonus  1", "Score  101", 101},
                 {64'000, "Time Bonus  0", "Score  100", 100},
                 {65'000, "Time Bonus  0", "Score  100", 100},
                 {400'000, "Time Bonus  0", "Score  100", 100}};
    // From 65 s on, where five_number_time_bonus has no value, the caption reads 0 and only 100 is
    // booked.
    for (const auto& c : cases) {
        Program fresh;
        fresh.state().set_start_up_values();
        fresh.state().sign_in("Ann");
        fresh.state().game_code = 11;
        fresh.state().hint_delay = 1000;
        auto& w = dynamic_cast<threeDS&>(*fresh.ctx().open("threeDS"));
        pose(w, {2, 5, 7, 9, 12}, 20);
        fresh.clock().advance(c.ms);
        step(w, 1, 4, SUBTRACTION, 3);
        step(w, 2, 1, MULTIPLICATION, 0);
        EXPECT_EQ(caption(w, "time_bonus"), c.bonus) << c.ms;
        EXPECT_EQ(caption(w, "score_label"), c.score) << c.ms;
        EXPECT_EQ(w.game_total, c.booked) << c.ms;
        EXPECT_FALSE(w.image("SHOW_FIRST_HINT_IMAGE").visible());  // no hint before 1000 s
    }
}

TEST_F(FiveTest, BothHintsAreOfferedAfterTheDelayAndEachUseHalves) {
    // The hint delay is 5 s at level 3, and the test writes its own caption over the drawn hint.
    // Each hint shown halves the problem score, and the first one also drops the bonus to 0.
    p.state().hint_delay = 5;
    threeDS& w = open(3);
    pose(w, {2, 5, 7, 9, 12}, 20);
    w.label("HINT_LABEL").set_caption(" HINT   E - D =  3");
    p.clock().advance(5'000);
    tick1(w);
    EXPECT_FALSE(w.image("SHOW_FIRST_HINT_IMAGE").visible());  // not before the delay has passed
    // At 5,070 ms the offer shows with a beep, so the delay must be passed, not merely reached.
    p.clock().advance(70);
    p.sound().played.clear();
    tick1(w);
    EXPECT_TRUE(w.image("SHOW_FIRST_HINT_IMAGE").visible());
    EXPECT_EQ(caption(w, "SHOW_FIRST_HINT_LABEL"), "SEE HINT");
    EXPECT_EQ(p.sound().played, std::vector<std::string>{"beep"});
    // Showing the hint halves 100 to 50 and marks the game as hinted; the bonus reads 0 from the
    // next tick.
    w.image("SHOW_FIRST_HINT_IMAGE").fire_click();
    EXPECT_TRUE(w.label("HINT_LABEL").visible());
    EXPECT_FALSE(w.image("SHOW_FIRST_HINT_IMAGE").visible());
    EXPECT_TRUE(w.hint_used_in_game);
    tick1(w);
    EXPECT_EQ(caption(w, "time_bonus"), "Time Bonus  0");
    EXPECT_EQ(caption(w, "score_label"), "Score  50");

    step(w, 1, 2, ADDITION, 0);  // a wrong start: 25
    EXPECT_FALSE(w.label("HINT_LABEL").visible());
    // With the mark cleared, the offer comes back at the next tick because the delay has already
    // passed.
    w.image("first_step_error_image").fire_click();
    p.sound().played.clear();
    tick1(w);  // the offer is back at once, with its beep
    EXPECT_TRUE(w.image("SHOW_FIRST_HINT_IMAGE").visible());
    EXPECT_EQ(p.sound().played, std::vector<std::string>{"beep"});

    step(w, 1, 4, SUBTRACTION, 3);
    EXPECT_FALSE(w.image("SHOW_FIRST_HINT_IMAGE").visible());
    // The step-2 offer needs the delay again: it is absent one tick after step 1 and shows after
    // 5,001 ms more.
    tick1(w);
    EXPECT_FALSE(w.image("show_second_hint_image").visible());
    p.clock().advance(5'001);
    tick1(w);
    ASSERT_TRUE(w.image("show_second_hint_image").visible());
    w.image("show_second_hint_image").fire_click();
    EXPECT_TRUE(w.label("second_hint_label").visible());
    EXPECT_EQ(caption(w, "second_hint_label"), "HINT  A X B =  10");
    // 25 halved gives 12, with the half dropped.
    EXPECT_EQ(caption(w, "score_label"), "Score  12");

    step(w, 2, 1, ADDITION, 2);  // a wrong step 2: 6
    EXPECT_FALSE(w.label("second_hint_label").visible());  // gone with step 2's first number
    w.image("second_step_error_image").fire_click();
    tick1(w);
    EXPECT_TRUE(w.image("show_second_hint_image").visible());  // the delay has long passed
    step(w, 2, 1, MULTIPLICATION, 0);
    EXPECT_FALSE(w.image("show_second_hint_image").visible());
    EXPECT_EQ(w.game_total, 6);  // 100, 50, 25, 12, 6
}

// ------------------------------------------------------------ the end of a game

TEST_F(FiveTest, ACombatSettingLeftOverPlaysTheSameOnePlayerGame) {
    // A Combat mode left in state plays ten problems as the ten-problem game does. Each problem is
    // solved after 70 s, past the bonus, so the total is 10 × 100 = 1000, recorded with level code
    // 9 and #FALSE#.
    stand_in_score_board();
    threeDS& w = open(1, COMBAT);
    for (int n = 1; n <= 10; ++n) {
        pose(w, {2, 5, 7, 9, 12}, 20);
        p.clock().advance(70'000);
        step(w, 1, 4, SUBTRACTION, 3);
        step(w, 2, 1, MULTIPLICATION, 0);
        reveal_all(w);
    }
    EXPECT_EQ(caption(w, "total_game_score_label"), "Total Score  1000");
    EXPECT_EQ(p.read_player_file(), "\"Ann Lee\",\"12-14-2026\",9,#FALSE#,1000,30\r\n");
    EXPECT_TRUE(p.state().combat_game);  // kept for the next puzzle window
}

TEST_F(FiveTest, ATenProblemGameEndsAfterTheTenthRevealAndIsRecorded) {
    // Ten problems at level 3: the first, after 20 s, is worth 119 and the others, after 70 s, are
    // worth 100 each, 1019 in all. Nothing reaches the player file until the tenth reveal ends.
    stand_in_score_board();
    threeDS& w = open(3);
    for (int n = 1; n <= 10; ++n) {
        pose(w, {2, 5, 7, 9, 12}, 20);
        p.clock().advance(n == 1 ? 20'000 : 70'000);  // 119, then 100 each
        step(w, 1, 4, SUBTRACTION, 3);
        step(w, 2, 1, MULTIPLICATION, 0);
        if (n == 3) {
            EXPECT_EQ(caption(w, "average_score_label"), "Average Score 106");  // 319 / 3
        }
        EXPECT_TRUE(p.read_player_file().empty());
        reveal_all(w);
    }
    // After the tenth reveal, the start button becomes "show scores" at 12 points and the
    // game-over panel replaces the correct panel. The record, final_score and games_played are
    // each set once.
    EXPECT_EQ(p.state().problem_number, 10);
    EXPECT_EQ(caption(w, "start_label"), "show scores");
    EXPECT_EQ(w.label("start_label").font_spec().points, 12);
    EXPECT_TRUE(w.container("GAME_OVER").visible());
    EXPECT_FALSE(w.container("correct_image").visible());
    EXPECT_EQ(count("cheer.wav"), 1);
    EXPECT_EQ(caption(w, "total_game_score_label"), "Total Score  1019");
    EXPECT_EQ(p.read_player_file(), "\"Ann Lee\",\"12-14-2026\",11,#FALSE#,1019,30\r\n");
    EXPECT_EQ(p.state().final_score, 1019);
    EXPECT_EQ(p.state().games_played, 1);
    // The game-over panel stays through 15 Timer2 ticks and goes with the 16th, which the test
    // counts as eight seconds, half a second a tick.
    tick2(w, 15);
    EXPECT_TRUE(w.container("GAME_OVER").visible());
    tick2(w);
    EXPECT_FALSE(w.container("GAME_OVER").visible());  // eight seconds

    // "show scores" runs a problem start, cues and all, and leaves for the board.
    p.sound().played.clear();
    // "show scores" plays Musica.wav and then the problem-start cue, and counts problem 11. After
    // settling, the window has closed for the score board, and the record is not written again.
    w.image("start_image").fire_click();
    EXPECT_EQ(p.sound().played, (std::vector<std::string>{"Musica.wav", "laserppt.wav"}));
    p.settle();
    EXPECT_FALSE(p.is_open("threeDS"));
    EXPECT_TRUE(p.is_open("show_scores_form"));
    EXPECT_EQ(p.state().problem_number, 11);
    EXPECT_EQ(p.boxes().asked.size(), 0u);
    EXPECT_EQ(p.read_player_file(), "\"Ann Lee\",\"12-14-2026\",11,#FALSE#,1019,30\r\n");
}

TEST_F(FiveTest, ATimeTrialEndsWithTheProblemThatUsesUpTheAllowanceAndEarnsItsBonus) {
    // A level 4 time trial with a 240 s allowance. Time Left counts down on Timer2 from the booked
    // seconds plus the current problem's, and stands still during the reveal.
    stand_in_score_board();
    threeDS& w = open(4, TIME_TRIAL);
    pose(w, {2, 5, 7, 9, 12}, 20);
    p.clock().advance(100'400);
    tick2(w);
    // After 100.4 s, Time Left shows 240 − 100 = 140.
    EXPECT_EQ(caption(w, "Problem_number_label"), "Time Left 140");
    step(w, 1, 4, SUBTRACTION, 3);
    step(w, 2, 1, MULTIPLICATION, 0);
    // Only the 100 whole seconds are booked.
    EXPECT_EQ(w.game_seconds, 100);
    p.clock().advance(60'000);
    tick2(w);  // the clock stands while the steps are revealed
    EXPECT_EQ(caption(w, "Problem_number_label"), "Time Left 140");
    reveal_all(w);
    EXPECT_EQ(caption(w, "start_label"), "Next Problem ");

    // 230 s booked, then a problem solved in 15.7 s: 245, and the game ends with it.
    w.game_seconds = 230;
    w.game_total = 1113;
    pose(w, {2, 5, 7, 9, 12}, 20);
    p.clock().advance(15'700);
    tick2(w);
    // 230 + 15.7 passes 240, and Time Left shows 0 rather than a negative number.
    EXPECT_EQ(caption(w, "Problem_number_label"), "Time Left 0");
    step(w, 1, 4, SUBTRACTION, 3);
    step(w, 2, 1, MULTIPLICATION, 0);
    // 230 + 15 = 245 with the fraction dropped, so the game ends with this problem.
    EXPECT_EQ(w.game_seconds, 245);
    EXPECT_EQ(w.game_total, 1234);  // 121 more: 0.42 x 49.3 = 20.7
    EXPECT_FALSE(w.container("hint_bonus_screen").visible());  // not before step 4 shows
    reveal_all(w);
    ASSERT_TRUE(w.container("hint_bonus_screen").visible());
    EXPECT_EQ(caption(w, "your_score_number_label"), " 1234");
    // The time-trial bonus is a fifth of the score: 1234 / 5 = 246 with the remainder dropped,
    // giving 1480. game_total keeps 1234 while the caption and the record show 1480.
    EXPECT_EQ(caption(w, "your_bonus_number_label"), " 246");
    EXPECT_EQ(w.label("your_bonus_number_label").left(), 392);
    EXPECT_EQ(caption(w, "your_new_score_number_label"), " 1480");
    EXPECT_EQ(caption(w, "total_game_score_label"), "Total Score  1480");
    EXPECT_EQ(w.game_total, 1234);
    EXPECT_EQ(count("5applaus.wav"), 1);
    // The record carries level code 12 and #TRUE#, and played_time_trial is set.
    EXPECT_EQ(p.read_player_file(), "\"Ann Lee\",\"12-14-2026\",12,#TRUE#,1480,30\r\n");
    EXPECT_TRUE(p.state().played_time_trial);
    tick2(w, 19);
    EXPECT_TRUE(w.container("hint_bonus_screen").visible());
    tick2(w);
    // The bonus screen stays through 20 Timer2 ticks, ten seconds by the test's count, and then
    // the game-over panel follows with a single cheer.
    EXPECT_FALSE(w.container("hint_bonus_screen").visible());  // ten seconds, then the game-over panel
    EXPECT_TRUE(w.container("GAME_OVER").visible());
    EXPECT_EQ(count("cheer.wav"), 1);

    w.image("start_image").fire_click();
    p.settle();
    EXPECT_TRUE(p.is_open("show_scores_form"));
}

TEST_F(FiveTest, ATimeTrialWithAHintEndsWithoutTheBonus) {
    // A level 1 time trial whose only problem takes a hint after 250 s. The hint halves 100 to 50
    // and there is no bonus at 250 s. The allowance is passed, so the game ends without the
    // time-trial bonus.
    p.state().hint_delay = 5;
    threeDS& w = open(1, TIME_TRIAL);
    pose(w, {2, 5, 7, 9, 12}, 20);
    p.clock().advance(250'000);
    tick1(w);
    w.image("SHOW_FIRST_HINT_IMAGE").fire_click();
    step(w, 1, 4, SUBTRACTION, 3);
    step(w, 2, 1, MULTIPLICATION, 0);
    reveal_all(w);
    EXPECT_FALSE(w.container("hint_bonus_screen").visible());
    EXPECT_TRUE(w.container("GAME_OVER").visible());
    EXPECT_EQ(count("cheer.wav"), 1);
    EXPECT_EQ(p.read_player_file(), "\"Ann Lee\",\"12-14-2026\",9,#TRUE#,50,5\r\n");
}

TEST_F(FiveTest, PanelsAndTheStartButtonKeepTheirTimes) {
    // Before any problem, the start label blinks on Timer1: its text is yellow after five ticks
    // and black again after three more.
    threeDS& w = open(1);
    Label& start = w.label("start_label");
    tick1(w, 5);
    EXPECT_EQ(start.fore_color(), (Color{255, 255, 0}));
    tick1(w, 3);
    EXPECT_EQ(start.fore_color(), (Color{0, 0, 0}));

    pose(w, {2, 5, 7, 9, 12}, 20);
    step(w, 1, 4, SUBTRACTION, 3);
    step(w, 2, 1, MULTIPLICATION, 0);
    reveal_all(w);
    ASSERT_TRUE(w.container("correct_image").visible());
    // The correct panel hides on the fourth Timer2 tick after step 4 shows.
    tick2(w, 3);
    EXPECT_TRUE(w.container("correct_image").visible());
    tick2(w);
    EXPECT_FALSE(w.container("correct_image").visible());  // two seconds
}

TEST_F(FiveTest, PressedLooksShowWhileHeldAndHideBeyondTheBox) {
    // Pressing a free square shows a yellow frame 2 px left of it. Dragging hides the frame once
    // the pointer leaves the box, and a press while a number flies shows no frame.
    threeDS& w = open(1);
    pose(w, {2, 5, 7, 9, 12}, 20);
    Label& square = w.label("puzzle_square", 2);
    Shape& frame = w.shape("puzzle_square_yellow");
    testing_support::press(square);
    EXPECT_TRUE(frame.visible());
    EXPECT_EQ(frame.pos(), QPoint(square.left() - 2, square.top()));
    testing_support::move_to(square, 44, 44);  // 660 twips: still inside
    EXPECT_TRUE(frame.visible());
    // 45 px across is outside the box, so the frame hides while the button is still held.
    testing_support::move_to(square, 45, 10);
    EXPECT_FALSE(frame.visible());
    testing_support::release(square, 45, 10);

    testing_support::click(square);  // the click takes it, and hides the frame
    // The square clicked becomes the flying number's source.
    EXPECT_EQ(w.fly_source, 2);
    testing_support::press(w.label("puzzle_square", 3));  // no-drop now: no frame
    EXPECT_FALSE(frame.visible());
    testing_support::release(w.label("puzzle_square", 3));

    tick1(w, 3);
    // The operation frame sits 1 px left of and 1 px below the label, and dragging down to 31 px
    // leaves the box.
    Label& plus = w.label("PLUS_OPERATION_LABEL");
    testing_support::press(plus);
    EXPECT_TRUE(w.shape("operation_yellow").visible());
    EXPECT_EQ(w.shape("operation_yellow").pos(), plus.pos() + QPoint(-1, 1));
    testing_support::move_to(plus, 10, 31);  // below 450 twips
    EXPECT_FALSE(w.shape("operation_yellow").visible());
    testing_support::release(plus, 10, 31);
}

// ------------------------------------------------------------ whole games

TEST_F(FiveTest, WholeGamesAtEveryLevelAndModeEndOnTheBoard) {
    // Every level in both modes is played to its end by solving each drawn problem. Each problem
    // waits 9 s before its first click, so it earns 0.42 × 56 = 23.52, rounded to 24. The records
    // of all eight games gather in one player file.
    std::string expected;
    for (int mode : {TEN_PROBLEM, TIME_TRIAL}) {
        for (int level = 1; level <= 4; ++level) {
            threeDS& w = open(level, mode);
            // The guard caps a game at 40 problems so that a game that never ends cannot loop
            // forever. At 9 s a problem, the time trial passes 240 s within 27 problems.
            for (int guard = 0; guard < 40 && caption(w, "start_label") != "show scores"; ++guard) {
                // Each round's click starts the next problem; after a reveal the button reads
                // "Next Problem ".
                w.image("start_image").fire_click();
                p.clock().advance(9'000);
                tick1(w);
                tick2(w);
                play_problem(w);
                // play_problem's ASSERTs end only that helper, so a fatal failure inside it is
                // caught here.
                if (HasFatalFailure()) return;
            }
            ASSERT_EQ(caption(w, "start_label"), "show scores") << level << " " << mode;
            if (mode == TEN_PROBLEM) {
                EXPECT_EQ(p.state().problem_number, 10);
                EXPECT_EQ(w.game_total, 10 * (100 + 24));  // 0.42 x 56 = 23.52 each
            } else {
                // A time trial ends with the problem that crosses 240 s, so at 9 s a problem the
                // total lands between 240 and 248.
                EXPECT_GE(w.game_seconds, 240);
                EXPECT_LT(w.game_seconds, 249);
            }
            // No hint is ever used here, so each time-trial record adds the fifth bonus.
            int score = mode == TIME_TRIAL ? w.game_total + w.game_total / 5 : w.game_total;
            expected += "\"Ann Lee\",\"12-14-2026\"," + std::to_string(level + 8) + "," +
                        (mode == TIME_TRIAL ? "#TRUE#," : "#FALSE#,") + std::to_string(score) + ",30\r\n";
            // Each game's window is discarded without going to the board and is settled before the
            // next open.
            w.discard();
            p.settle();
        }
    }
    EXPECT_EQ(p.read_player_file(), expected);
}

// Thousands of random clicks on whatever shows, and ticks of both timers,
// with the clock moving: nothing breaks, and the window's state stays whole.
TEST_F(FiveTest, RandomPlayKeepsTheBoardWhole) {
    // Four games cycle through levels 1 to 4 and alternate ten-problem and time trial. Each is
    // driven by up to 3000 random actions from a fixed seed, so a failure repeats. Play stops
    // early if the window closes for the score board.
    stand_in_score_board();
    std::mt19937 random(2024);
    for (int game = 0; game < 4; ++game) {
        threeDS& w = open(game % 4 + 1, game % 2 ? TIME_TRIAL : TEN_PROBLEM);
        // The clickable set is gathered once, from controls that have a click handler; visibility
        // is checked again before each click.
        std::vector<Control*> clickable;
        for (Control* c : w.all_controls()) {
            if (c->on_click) clickable.push_back(c);
        }
        for (int action = 0; action < 3000 && p.is_open("threeDS"); ++action) {
            // Three actions in ten tick Timer1, and one in ten ticks Timer2 and moves the clock by
            // up to 2,999 ms. The rest click a visible control at random.
            int r = static_cast<int>(random() % 10);
            if (r < 3) {
                tick1(w);
            } else if (r < 4) {
                tick2(w);
                p.clock().advance(random() % 3000);
            } else {
                std::vector<Control*> shown;
                for (Control* c : clickable) {
                    if (c->visible()) shown.push_back(c);
                }
                if (shown.empty()) continue;
                Control* c = shown[random() % shown.size()];
                c->fire_click();
                if (!p.is_open("threeDS")) break;
            }
            // After every action, operands_clicked stays 0 or 1 and the problem score never passes
            // 100. Exactly one of the ten-problem and time-trial flags is set, and the Combat flag
            // stays clear.
            ASSERT_GE(w.operands_clicked, 0);
            ASSERT_LE(w.operands_clicked, 1);
            ASSERT_LE(w.problem_score, 100);
            ASSERT_EQ(p.state().time_trial_game, !p.state().ten_problem_game);
            ASSERT_FALSE(p.state().combat_game);
            // Erase Entry never shows while a number flies.
            bool flying = false;
            for (bool f : w.fly_pending) flying = flying || f;
            // Only odd fly_slot values are checked, the right-hand slot of a row as slot_label
            // numbers them, which is the step's second number.
            ASSERT_FALSE(flying && w.image("erase_image").visible() && w.fly_slot % 2 == 1);
        }
        // A game still open after its actions is discarded and settled before the next one opens.
        if (p.is_open("threeDS")) w.discard();
        p.settle();
    }
}

}  // namespace
