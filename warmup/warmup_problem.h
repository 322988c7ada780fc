// The problems of the multiple-choice warm-ups: two numbers, the answer or
// answers, and five choices; with the checks of a clicked choice, the operation
// whose sign a hint or a right answer shows, and the arithmetic of the
// warm-up's points and clocks.
//
// Posing a problem is a function of the game code and of the random fractions
// it asks the chance for. The draws come in a fixed order: the general pair
// (x, then y until the pair is taken); for Basic addition, subtraction and
// division the game's own two numbers after it; then the choices (Basic: the
// answer's place; Intermediate: the four wrong numbers, each until it is
// accepted, then the answer from the pool; Advanced: the wrong numbers, each
// until it is accepted). Seeding is the caller's: the window reseeds its
// chance at each problem start, before posing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "forms/services.h"
#include "puzzle3/step_results.h"

namespace quorbit {

// Game codes of the warm-ups.
inline constexpr int ADVANCED_WARMUP = 0;
inline constexpr int INTERMEDIATE_WARMUP = -1;
inline constexpr int BASIC_ADDITION_WARMUP = -2;
inline constexpr int BASIC_SUBTRACTION_WARMUP = -3;
inline constexpr int BASIC_MULTIPLICATION_WARMUP = -4;
inline constexpr int BASIC_DIVISION_WARMUP = -5;

enum class WarmupKind { basic, intermediate, advanced };

// The kind of game of a warm-up game code (-5 to 0); any other code throws
// std::out_of_range.
WarmupKind warmup_kind(int game_code);
bool is_warmup_code(int game_code);
// The operation of a Basic game: ADDITION for -2 up to DIVISION for -5;
// throws std::out_of_range for any other code.
int basic_operation(int game_code);

// Limits of the numbers drawn.
inline constexpr int GENERAL_PAIR_LARGEST = 12;    // each number of the general pair
inline constexpr int GENERAL_PAIR_PRODUCT = 99;    // its product at most
inline constexpr int BASIC_ADDITION_LARGEST = 10;
inline constexpr int BASIC_SUBTRACTION_LARGEST = 30;
inline constexpr int BASIC_DIVISION_FACTOR = 10;   // each factor a and b

// The two numbers of a problem, the first never smaller than the second.
struct WarmupPair {
    int first = 0;
    int second = 0;

    bool operator==(const WarmupPair&) const = default;
};

// The general pair: x from 1 to 12, then y from 1 to 12 again and again; a y
// whose product with x is above 99 is drawn again; a y larger than x changes
// places with it (x then keeps the larger number and only y is drawn again);
// with x above 10 a y above 3 is drawn again, and so is a second 10 to a 10.
// So the product is at most 99, 11 and 12 come only with 1 to 3, and 10 never
// with 10.
WarmupPair draw_general_pair(forms::Chance& chance);

// The pair of a problem of the game: the general pair first, whatever the
// game; Basic addition then draws x and y from 1 to 10, Basic subtraction from
// 1 to 30 (larger first); Basic division draws a and b from 1 to 10 (b is 9
// when both are 10) and poses a x b and a. Intermediate, Advanced and Basic
// multiplication keep the general pair.
WarmupPair draw_warmup_pair(int game_code, forms::Chance& chance);

inline constexpr int WARMUP_CHOICES = 5;
// The choices from left to right.
using WarmupChoices = std::array<int, WARMUP_CHOICES>;

// The distinct results of the four operations, in operation order: the
// Intermediate answer pool or the Advanced solutions.
struct ResultSet {
    std::array<int, 4> values{};
    int count = 0;

    bool contains(int value) const;
    bool operator==(const ResultSet&) const = default;
};

// Basic: five consecutive numbers with the answer at a place drawn from 1 to
// 5; where the run would start below 0 the answer stands first.
WarmupChoices basic_choices(int correct_answer, forms::Chance& chance);

// Intermediate: every result that is possible, not 0 and not yet in the pool,
// taken in operation order. The sum always joins.
ResultSet intermediate_answer_pool(const StepResults& results);

// Advanced: every result that is possible and differs from the results of the
// earlier operations (three or four; 0 when the two numbers are equal).
ResultSet advanced_solutions(const StepResults& results);

// Intermediate: four wrong numbers (three from 0 to 10, the fourth from 0 to
// 99, each drawn again while it equals a result or an earlier wrong number),
// then the answer drawn from the pool; the five sorted ascending.
struct IntermediateChoices {
    WarmupChoices choices{};
    int correct_answer = 0;
};
IntermediateChoices intermediate_choices(const StepResults& results, const ResultSet& pool,
                                         forms::Chance& chance);

// Advanced: the solutions, then wrong numbers from 0 to x x y + 4 (each drawn
// again while it equals a result or an earlier choice) up to five; sorted
// ascending.
WarmupChoices advanced_choices(const WarmupPair& pair, const StepResults& results,
                               const ResultSet& solutions, forms::Chance& chance);

struct WarmupProblem {
    int game_code = 0;
    WarmupPair pair;
    StepResults step_results;
    WarmupChoices choices{};
    // Basic and Intermediate: the one right choice; empty in the Advanced game.
    std::optional<int> correct_answer;
    // Intermediate: the pool the answer was drawn from; Advanced: the
    // solutions; Basic: empty.
    ResultSet distinct_results;
};

// Poses a problem of the game (-5 to 0; any other code throws
// std::out_of_range): the pair, the step results and the choices.
WarmupProblem pose_warmup_problem(int game_code, forms::Chance& chance);

// Whether a clicked choice's value (as read from its caption) is right:
// Basic and Intermediate, when it is the answer; Advanced, when it is any of
// the four results (an impossible result never counts).
bool is_right_choice(const WarmupProblem& problem, double value);

// The operation that gives `value` from the first and the second number:
// addition, subtraction, division (exactly) and multiplication are tried in
// that order and the last that gives it wins (2 and 2 give 4 by
// multiplication, 4 and 2 give 2 by division, 7 and 1 give 7 by
// multiplication). Empty when none gives it.
std::optional<int> operation_giving(const WarmupPair& pair, long long value);

// The operation whose sign the hint or a right answer moves between the two
// numbers: a Basic game's own operation; otherwise operation_giving.
std::optional<int> answer_operation(const WarmupProblem& problem, long long value);

// An Advanced solution found by multiplication by 1 is written on the chalk
// board as a division as well.
bool also_found_as_division(int operation, const WarmupPair& pair);

// ---- Points and clocks ----

// Problems in a Ten Problem game.
inline constexpr int WARMUP_TEN_PROBLEMS = 10;
// Elapsed times are whole milliseconds of a monotonic clock; a negative span
// counts as 0, so that no bonus exceeds its maximum and no time is negative.
// A wrong click halves the problem's points with `halved` (puzzle3/scoring.h).

// The live bonus runs down over this many milliseconds.
inline constexpr std::int64_t WARMUP_BONUS_MS = 22'000;
// The bonus at the start of a problem: 1.25 x 22 = 27.5, rounded to 28.
inline constexpr int MOST_WARMUP_BONUS = 28;

// The live bonus after elapsed_ms: 1.25 x (22 - t), t in seconds, rounded half
// to even and evaluated exactly (0.5 s gives 27, 0.8 s 26, 1.6 s 26, 10 s 15).
// Nothing from 22 s on: the captions then keep their last values.
std::optional<int> warmup_time_bonus(std::int64_t elapsed_ms);

// Whole seconds of a span, rounded down and never negative.
int warmup_whole_seconds(std::int64_t elapsed_ms);

// Whether the hint is due: the whole seconds since the start equal the delay.
bool warmup_hint_due(std::int64_t elapsed_ms, int hint_delay);

// The Time Trial clock: the allowance less the booked seconds and the whole
// seconds of the problem so far; never below 0.
int warmup_time_left(int time_trial_seconds, int game_seconds, std::int64_t elapsed_ms);

// After a booking: whether the game goes on (Ten Problem: fewer than ten
// problems; Time Trial: fewer booked seconds than the allowance).
bool warmup_game_goes_on(bool time_trial_game, int warmup_problem_number, int game_seconds,
                         int time_trial_seconds);

// At the end of a problem start: whether the game is over (Ten Problem: past
// the tenth problem; Time Trial: the allowance used up).
bool warmup_game_over(bool time_trial_game, int warmup_problem_number, int game_seconds,
                      int time_trial_seconds);

// The level the status bar shows: 1 for every Basic game, 2 Intermediate, 3 Advanced.
int warmup_level(int game_code);

}  // namespace quorbit
