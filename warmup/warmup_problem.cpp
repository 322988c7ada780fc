/*
 * Generates the multiple-choice warm-up problems and the numbers the warm-up form checks and
 * shows. pose_warmup_problem does the work in a fixed order: it checks the game code, draws the
 * pair, computes the step results, then builds the choices for the game's kind. The answer pool or
 * solutions built here are stored with the problem, and is_right_choice and answer_operation read
 * them back later. The remaining functions turn elapsed milliseconds and counters into the bonus,
 * the Time Trial clock, the hint moment and the end of the game.
 */
#include "warmup/warmup_problem.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "shell/numbers.h"

namespace quorbit {

namespace {

// warmup_kind and basic_operation both use this, so every bad code fails with the same exception
// and message.
[[noreturn]] void no_such_game(int game_code) {
    throw std::out_of_range("no warm-up game code " + std::to_string(game_code));
}

// A whole number from 0 to k - 1.
int random_below(forms::Chance& chance, int k) {
    // The whole part of k times the fraction, so each of the k values covers an equal share of the
    // fractions.
    return static_cast<int>(whole_part(k * chance.random_fraction()));
}

// Wrong Intermediate numbers: three from 0 to 10, the last from 0 to 99.
constexpr int SMALL_WRONG_RANGE = 11;
constexpr int LARGE_WRONG_RANGE = 100;
// The first three wrong numbers come from the small range; the fourth and last comes from the
// large one.
constexpr int SMALL_WRONG_NUMBERS = 3;
// This count is also the slot that receives the answer, since the choices hold this many wrong
// numbers plus one answer.
constexpr int WRONG_NUMBERS = 4;

// Advanced wrong numbers are drawn from 0 to x * y + this - 1.
constexpr int ADVANCED_WRONG_EXTRA = 5;

// A drawn wrong number equal to any of the four results would itself be a right answer, so it is
// drawn again.
bool is_a_result(const StepResults& results, int value) {
    for (int op = FIRST_OPERATION; op <= LAST_OPERATION; ++op)
        if (results[op] == value) return true;
    return false;
}

// Only the first count slots are searched, because the slots after them are not filled yet.
bool among(const WarmupChoices& choices, int count, int value) {
    return std::find(choices.begin(), choices.begin() + count, value) != choices.begin() + count;
}

// There is no bound check. values holds four entries, and each caller adds at most one entry per
// operation.
void add(ResultSet& set, int value) { set.values[set.count++] = value; }

// Advanced wrong numbers are drawn from 0 to first × second + 4, so this check keeps that range at
// least 6 wide.
void check_pair(const WarmupPair& pair) {
    if (pair.second < 1 || pair.first < pair.second)
        throw std::invalid_argument("warm-up numbers run from 1, the larger first");
}

}  // namespace

// The switch has no default, so any code outside -5 to 0 falls through to the throw.
WarmupKind warmup_kind(int game_code) {
    switch (game_code) {
        case ADVANCED_WARMUP: return WarmupKind::advanced;
        case INTERMEDIATE_WARMUP: return WarmupKind::intermediate;
        case BASIC_ADDITION_WARMUP:
        case BASIC_SUBTRACTION_WARMUP:
        case BASIC_MULTIPLICATION_WARMUP:
        case BASIC_DIVISION_WARMUP: return WarmupKind::basic;
    }
    no_such_game(game_code);
}

// Relies on the six warm-up codes running without gaps from -5 to 0.
bool is_warmup_code(int game_code) {
    return game_code >= BASIC_DIVISION_WARMUP && game_code <= ADVANCED_WARMUP;
}

// Only the four Basic codes, -5 to -2, are accepted.
int basic_operation(int game_code) {
    if (game_code < BASIC_DIVISION_WARMUP || game_code > BASIC_ADDITION_WARMUP)
        no_such_game(game_code);
    // Each code below -2 moves one operation on from ADDITION; for example, -4 gives ADDITION + 2.
    return ADDITION + (BASIC_ADDITION_WARMUP - game_code);
}

// Only the first count values are live; the rest of the array is stale or zero.
bool ResultSet::contains(int value) const {
    return std::find(values.begin(), values.begin() + count, value) != values.begin() + count;
}

// x is drawn once, and only y is redrawn. Example: x = 5 and y = 11 pass the product test (55) and
// change places to x = 11, y = 5. Then 5 > 3 rejects the pair, and every later draw of y is tested
// against 11.
WarmupPair draw_general_pair(forms::Chance& chance) {
    int x = chance.random_whole(GENERAL_PAIR_LARGEST);
    for (;;) {
        int y = chance.random_whole(GENERAL_PAIR_LARGEST);
        if (x * y > GENERAL_PAIR_PRODUCT) continue;
        if (y > x) std::swap(x, y);  // x keeps the larger from here on
        if (x > 10 && y > 3) continue;
        if (x == 10 && y == 10) continue;
        return {x, y};
    }
}

// The game code is checked before any draw, so a bad code throws without using up any of the
// chance's fractions.
WarmupPair draw_warmup_pair(int game_code, forms::Chance& chance) {
    (void)warmup_kind(game_code);
    // The general pair is drawn for every game, even when it is discarded, so the later draws
    // always come at the same positions in the sequence.
    const WarmupPair general = draw_general_pair(chance);
    auto larger_first = [&](int largest) {
        const int x = chance.random_whole(largest);
        const int y = chance.random_whole(largest);
        return y > x ? WarmupPair{y, x} : WarmupPair{x, y};
    };
    switch (game_code) {
        case BASIC_ADDITION_WARMUP: return larger_first(BASIC_ADDITION_LARGEST);
        case BASIC_SUBTRACTION_WARMUP: return larger_first(BASIC_SUBTRACTION_LARGEST);
        case BASIC_DIVISION_WARMUP: {
            const int a = chance.random_whole(BASIC_DIVISION_FACTOR);
            int b = chance.random_whole(BASIC_DIVISION_FACTOR);
            if (a == BASIC_DIVISION_FACTOR && b == BASIC_DIVISION_FACTOR) b = BASIC_DIVISION_FACTOR - 1;
            // The quotient is always exactly b. For example, a = 7 and b = 4 pose 28 and 7, with
            // answer 4. The guard against b = 10 means 100 ÷ 10 is never posed.
            return {a * b, a};
        }
        default: return general;
    }
}

// The run starts at answer - place + 1. For example, answer 7 at place 3 gives 5 to 9. Answer 1 at
// place 3 would start at -1, so place becomes 1 and the run is 1 to 5.
WarmupChoices basic_choices(int correct_answer, forms::Chance& chance) {
    int place = 1 + random_below(chance, WARMUP_CHOICES);
    if (correct_answer - place + 1 < 0) place = 1;
    WarmupChoices choices{};
    for (int i = 0; i < WARMUP_CHOICES; ++i) choices[i] = correct_answer - place + 1 + i;
    return choices;
}

// Example: results 6, 2, 8 and 2 give a pool of 6, 2 and 8, with count 3.
ResultSet intermediate_answer_pool(const StepResults& results) {
    ResultSet pool;
    for (int op = FIRST_OPERATION; op <= LAST_OPERATION; ++op) {
        const int r = results[op];
        if (r == impossible_result || r == 0 || pool.contains(r)) continue;
        add(pool, r);
    }
    return pool;
}

// Unlike the Intermediate pool, 0 is kept here, so a difference of 0 is a solution.
ResultSet advanced_solutions(const StepResults& results) {
    ResultSet solutions;
    for (int op = FIRST_OPERATION; op <= LAST_OPERATION; ++op) {
        const int r = results[op];
        // A result equal to an earlier one is already in the set.
        if (r == impossible_result || solutions.contains(r)) continue;
        add(solutions, r);
    }
    return solutions;
}

IntermediateChoices intermediate_choices(const StepResults& results, const ResultSet& pool,
                                         forms::Chance& chance) {
    // The count must be 1 to 4: an empty pool has no answer, and a count above four would read
    // past the values array.
    if (pool.count < 1 || pool.count > 4) throw std::invalid_argument("an empty answer pool");
    IntermediateChoices made;
    for (int i = 0; i < WRONG_NUMBERS; ++i) {
        const int range = i < SMALL_WRONG_NUMBERS ? SMALL_WRONG_RANGE : LARGE_WRONG_RANGE;
        int v;
        do v = random_below(chance, range);
        while (is_a_result(results, v) || among(made.choices, i, v));
        made.choices[i] = v;
    }
    // A fraction of exactly 1 would reach past the pool; it stays on its last.
    const int k = std::min(chance.random_whole(pool.count), pool.count);
    made.correct_answer = pool.values[k - 1];
    // The answer fills the fifth slot. It cannot equal any wrong number, because every wrong
    // number was drawn again while it matched a result.
    made.choices[WRONG_NUMBERS] = made.correct_answer;
    std::sort(made.choices.begin(), made.choices.end());
    return made;
}

// The solutions take the first slots, and wrong numbers fill the rest. For example, the pair 6 and
// 3 has the solutions 9, 3, 18 and 2, and one wrong number is drawn from 0 to 22.
WarmupChoices advanced_choices(const WarmupPair& pair, const StepResults& results,
                               const ResultSet& solutions, forms::Chance& chance) {
    check_pair(pair);
    if (solutions.count > WARMUP_CHOICES) throw std::invalid_argument("too many solutions");
    WarmupChoices choices{};
    int filled = 0;
    for (int i = 0; i < solutions.count; ++i) choices[filled++] = solutions.values[i];
    const int range = pair.first * pair.second + ADVANCED_WRONG_EXTRA;
    while (filled < WARMUP_CHOICES) {
        int v;
        do v = random_below(chance, range);
        while (is_a_result(results, v) || among(choices, filled, v));
        choices[filled++] = v;
    }
    std::sort(choices.begin(), choices.end());
    return choices;
}

WarmupProblem pose_warmup_problem(int game_code, forms::Chance& chance) {
    const WarmupKind kind = warmup_kind(game_code);
    WarmupProblem problem;
    problem.game_code = game_code;
    problem.pair = draw_warmup_pair(game_code, chance);
    // The choices depend on these results, so they must be computed before the switch below.
    problem.step_results = compute_step_results(problem.pair.first, problem.pair.second);
    switch (kind) {
        case WarmupKind::basic: {
            const int answer = problem.step_results[basic_operation(game_code)];
            problem.correct_answer = answer;
            problem.choices = basic_choices(answer, chance);
            break;
        }
        case WarmupKind::intermediate: {
            problem.distinct_results = intermediate_answer_pool(problem.step_results);
            const IntermediateChoices made =
                intermediate_choices(problem.step_results, problem.distinct_results, chance);
            problem.correct_answer = made.correct_answer;
            problem.choices = made.choices;
            break;
        }
        // correct_answer stays empty for Advanced, and is_right_choice uses that emptiness to
        // accept any possible result.
        case WarmupKind::advanced:
            problem.distinct_results = advanced_solutions(problem.step_results);
            problem.choices = advanced_choices(problem.pair, problem.step_results,
                                               problem.distinct_results, chance);
            break;
    }
    return problem;
}

bool is_right_choice(const WarmupProblem& problem, double value) {
    if (problem.correct_answer) return value == *problem.correct_answer;
    for (int op = FIRST_OPERATION; op <= LAST_OPERATION; ++op) {
        const int r = problem.step_results[op];
        if (r != impossible_result && value == r) return true;
    }
    return false;
}

// Each later match overwrites the earlier one. For example, 3 and 3 give 0 by subtraction, 1 by
// division, 6 by addition and 9 by multiplication. Using long long keeps x × y and value × y from
// overflowing.
std::optional<int> operation_giving(const WarmupPair& pair, long long value) {
    const long long x = pair.first;
    const long long y = pair.second;
    std::optional<int> found;
    if (x + y == value) found = ADDITION;
    if (x - y == value) found = SUBTRACTION;
    if (y != 0 && x == value * y) found = DIVISION;  // x / y is exactly value
    if (x * y == value) found = MULTIPLICATION;
    return found;
}

std::optional<int> answer_operation(const WarmupProblem& problem, long long value) {
    // A Basic game always reports its own operation, whatever the value.
    if (warmup_kind(problem.game_code) == WarmupKind::basic)
        return basic_operation(problem.game_code);
    return operation_giving(problem.pair, value);
}

// With 1 as the second number, x × 1 and x ÷ 1 give the same value. operation_giving reports
// multiplication, so the caller writes the division separately.
bool also_found_as_division(int operation, const WarmupPair& pair) {
    return operation == MULTIPLICATION && pair.second == 1;
}

// Example: 12 000 ms gives 10 000 / 800 = 12.5, which rounds half to even to 12. 2 000 ms gives
// exactly 25.
std::optional<int> warmup_time_bonus(std::int64_t elapsed_ms) {
    elapsed_ms = std::max<std::int64_t>(elapsed_ms, 0);
    if (elapsed_ms >= WARMUP_BONUS_MS) return std::nullopt;
    // 1.25 x (22 - ms / 1000) = (22000 - ms) / 800.
    return static_cast<int>(round_half_even(WARMUP_BONUS_MS - elapsed_ms, 800));
}

int warmup_whole_seconds(std::int64_t elapsed_ms) {
    const std::int64_t seconds = std::max<std::int64_t>(elapsed_ms, 0) / 1000;
    return static_cast<int>(std::min<std::int64_t>(seconds, std::numeric_limits<int>::max()));
}

// Equality makes the hint due for one whole second only. With a delay of 5, that is from 5 000 to
// 5 999 ms.
bool warmup_hint_due(std::int64_t elapsed_ms, int hint_delay) {
    return warmup_whole_seconds(elapsed_ms) == hint_delay;
}

// Example: an allowance of 60, 45 booked seconds and 7 300 ms elapsed leave 60 - 45 - 7 = 8.
int warmup_time_left(int time_trial_seconds, int game_seconds, std::int64_t elapsed_ms) {
    const std::int64_t left = std::int64_t{time_trial_seconds} - game_seconds -
                              warmup_whole_seconds(elapsed_ms);
    return left > 0 ? static_cast<int>(left) : 0;
}

bool warmup_game_goes_on(bool time_trial_game, int warmup_problem_number, int game_seconds,
                         int time_trial_seconds) {
    if (time_trial_game) return game_seconds < time_trial_seconds;
    return warmup_problem_number < WARMUP_TEN_PROBLEMS;
}

bool warmup_game_over(bool time_trial_game, int warmup_problem_number, int game_seconds,
                      int time_trial_seconds) {
    if (time_trial_game) return game_seconds >= time_trial_seconds;
    // The problem number is raised at each start before this check, so the eleventh start is the
    // one that ends a Ten Problem game.
    return warmup_problem_number > WARMUP_TEN_PROBLEMS;
}

int warmup_level(int game_code) {
    (void)warmup_kind(game_code);
    // Codes -5 to -2 give -2 to 1, which the max lifts to 1; -1 gives 2, and 0 gives 3.
    return std::max(1, game_code + 3);
}

}  // namespace quorbit
