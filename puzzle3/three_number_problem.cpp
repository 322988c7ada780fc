/*
 * Builds the problems of the three-number puzzle. It draws three distinct numbers within per-level
 * limits and counts the two-step paths that reach each target value, recounting when a problem is
 * to be unsolvable. It then rejects number sets with too few reachable values, picks a target by a
 * random rank and writes the hint. generate_three_number_problem runs these steps in a fixed order
 * and starts over from the draw whenever acceptance or the target choice fails. Every random
 * fraction comes from the chance that is passed in, so the order of calls decides which draw each
 * step uses.
 */
#include "puzzle3/three_number_problem.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "puzzle3/step_results.h"
#include "shell/numbers.h"

namespace quorbit {

namespace {

struct LevelRules {
    int largest_number;
    int smallest_sum;
    int target_rank_range;
};

// Row level - 1 holds that level's rules, and it is reached only through rules_of. Level 1's
// smallest sum of 0 means its first distinct draw is always kept.
constexpr LevelRules LEVEL_RULES[THREE_NUMBER_LEVELS] = {
    {10, 0, 3},
    {15, 18, 8},
    {15, 18, 8},
    {18, 24, 3},
};

// The other functions call this even when they ignore the result, so that a bad level throws
// before any random draw is made.
const LevelRules& rules_of(int level) {
    if (level < 1 || level > THREE_NUMBER_LEVELS)
        throw std::out_of_range("no three-number level " + std::to_string(level));
    return LEVEL_RULES[level - 1];
}

// Unsolvable problems come with a draw of 3 out of 1 to 4, and are forced at
// these problem numbers while the game has had fewer than two.
constexpr int UNSOLVABLE_DRAW_RANGE = 4;
constexpr int UNSOLVABLE_DRAW = 3;
constexpr int FORCED_UNSOLVABLE_FROM = 9;
constexpr int FORCED_UNSOLVABLE_TO = 10;

// Acceptance looks at the values 1 to 30.
constexpr int ACCEPTANCE_RANGE = 30;
// Acceptance thresholds over the values 1 to 30.
constexpr int LEAST_REACHABLE = 8;
constexpr int LEAST_SINGLE_PATH = 3;  // at level 4

// u, the rank of an unsolvable target among the unreachable values.
constexpr int UNREACHABLE_RANK_RANGE = 5;

bool single_path_only(int level) { return level == 4; }

struct Pair {
    int kind;
    int first;      // index into ThreeNumbers
    int second;
    int remaining;
};

// The order of this table fixes which path is recorded first for a value: paths on A and B win
// over A and C, which win over B and C.
constexpr Pair PAIRS[] = {
    {PAIR_A_B, 0, 1, 2},
    {PAIR_A_C, 0, 2, 1},
    {PAIR_B_C, 1, 2, 0},
};

// Accepts 1 to 49 only, while mark and choose_target also reach 50.
bool is_target_value(int t) { return t > 0 && t < HIGHEST_TARGET; }

// Sets a mark rather than adding to a count. Values of zero, below zero or above 50 are dropped.
void mark(ValueCounts& counts, int v) {
    if (v > 0 && v <= HIGHEST_TARGET) counts[v] = 1;
}

int abs_difference(int a, int b) { return a > b ? a - b : b - a; }

}  // namespace

int largest_number(int level) { return rules_of(level).largest_number; }
int smallest_sum(int level) { return rules_of(level).smallest_sum; }
int target_rank_range(int level) { return rules_of(level).target_rank_range; }

ThreeNumbers draw_three_numbers(int level, forms::Chance& chance) {
    const LevelRules& rules = rules_of(level);
    for (;;) {
        const int a = chance.random_whole(rules.largest_number);
        int b;
        // Each do-while redraws until the numbers are distinct. Example: at level 2, a draw of 3,
        // 5, 9 sums to 17, which is below 18, so the loop starts again from A.
        do b = chance.random_whole(rules.largest_number);
        while (b == a);
        int c;
        do c = chance.random_whole(rules.largest_number);
        while (c == a || c == b);
        if (a + b + c >= rules.smallest_sum) return {a, b, c};
    }
}

PathTable enumerate_paths(const ThreeNumbers& numbers, FirstResultLimit limit) {
    PathTable table;
    for (const Pair& pair : PAIRS) {
        const int first = numbers[pair.first];
        const int second = numbers[pair.second];
        const StepResults step_one = compute_step_results(first, second);
        for (int j = FIRST_OPERATION; j <= LAST_OPERATION; ++j) {
            const int r = step_one[j];
            // Results below zero mark operations that cannot be applied to this pair.
            if (r < 0) continue;  // impossible_result falls out here
            // With the none limit, large first results still go on to the second step, so the
            // recount only ever adds paths.
            if (limit == FirstResultLimit::below_highest_target && r >= HIGHEST_TARGET) continue;
            const StepResults step_two = compute_step_results(numbers[pair.remaining], r);
            for (int k = FIRST_OPERATION; k <= LAST_OPERATION; ++k) {
                const int t = step_two[k];
                if (!is_target_value(t)) continue;
                // Only the first path to reach t is recorded; any later path just raises the
                // count.
                if (table.solution_count[t] == 0)
                    table.first_step[t] = FirstStep{pair.kind, first, j, second};
                ++table.solution_count[t];
            }
        }
    }
    return table;
}

ValueCounts level_one_marks(const ThreeNumbers& numbers) {
    const auto [a, b, c] = numbers;
    ValueCounts marks{};
    // Goes through all eight sign patterns. Example: 2, 5, 9 marks 2, 6, 12 and 16, and the
    // patterns that give zero or less are dropped.
    for (int s1 : {-1, 1})
        for (int s2 : {-1, 1})
            for (int s3 : {-1, 1}) mark(marks, s1 * a + s2 * b + s3 * c);
    if (a == 1) {
        mark(marks, b + c);
        mark(marks, abs_difference(b, c));
    }
    if (b == 1) {
        mark(marks, a + c);
        mark(marks, abs_difference(a, c));
    }
    if (c == 1) {
        mark(marks, a + b);
        mark(marks, abs_difference(a, b));
    }
    return marks;
}

bool decide_unsolvable(int level, int problem_number, int unsolvable_count,
                       forms::Chance& chance) {
    (void)rules_of(level);
    // Returns before drawing, so levels 1 and 2 use no random fraction here.
    if (level < 3) return false;
    bool unsolvable = chance.random_whole(UNSOLVABLE_DRAW_RANGE) == UNSOLVABLE_DRAW;
    // The cap overrides the draw, and the forced problems 9 and 10 override both, but only below
    // the cap.
    if (unsolvable_count == MOST_UNSOLVABLE_PER_GAME) unsolvable = false;
    if (unsolvable_count < MOST_UNSOLVABLE_PER_GAME &&
        (problem_number == FORCED_UNSOLVABLE_FROM || problem_number == FORCED_UNSOLVABLE_TO))
        unsolvable = true;
    return unsolvable;
}

bool acceptable_problem(int level, const ValueCounts& solution_count) {
    (void)rules_of(level);
    if (level == 1) return true;
    int reachable = 0;
    int single_path = 0;
    // Counts from the table above 30 are ignored here.
    for (int v = 1; v <= ACCEPTANCE_RANGE; ++v) {
        if (solution_count[v] > 0) ++reachable;
        if (solution_count[v] == 1) ++single_path;
    }
    if (reachable < LEAST_REACHABLE) return false;
    if (single_path_only(level) && single_path < LEAST_SINGLE_PATH) return false;
    return true;
}

std::optional<int> choose_target(int level, bool unsolvable_problem,
                                 const ValueCounts& solution_count, forms::Chance& chance) {
    const LevelRules& rules = rules_of(level);
    // Both u and k are always drawn, even though only one of them is used, which keeps the draw
    // order the same.
    const int u = chance.random_whole(UNREACHABLE_RANK_RANGE);
    const int k = chance.random_whole(rules.target_rank_range);
    int eligible = 0;
    int unreachable = 0;
    for (int v = 1; v <= HIGHEST_TARGET; ++v) {
        const int count = solution_count[v];
        if (count > 0) {
            // At level 4, values with several paths count neither as eligible nor as unreachable.
            if (single_path_only(level) && count != 1) continue;
            // Example: with k = 3 and reachable values 2, 5, 7, …, the target is 7.
            if (!unsolvable_problem && ++eligible == k) return v;
        } else if (unsolvable_problem && ++unreachable == u) {
            return v;
        }
    }
    // The generator treats an empty result as a rejection and draws new numbers.
    return std::nullopt;
}

std::string hint_prefix(bool combat_game) {
    return combat_game ? "First step of problem:  " : "HINT    ";
}

std::string compose_hint(const FirstStep& first_step, bool unsolvable_problem, bool combat_game) {
    if (unsolvable_problem) return "Oops - there is no solution!";

    // Indexed by pair_kind - 1.
    static constexpr const char* LETTERS[][2] = {{"A", "B"}, {"A", "C"}, {"B", "C"}};
    if (first_step.pair_kind < PAIR_A_B || first_step.pair_kind > PAIR_B_C)
        throw std::invalid_argument("no first step to hint at");
    const char* sign = operation_text(first_step.operation);  // throws for no operation
    const char* first_letter = LETTERS[first_step.pair_kind - 1][0];
    const char* second_letter = LETTERS[first_step.pair_kind - 1][1];

    const int x = first_step.first_number;
    const int y = first_step.second_number;
    int result = 0;
    bool swapped = false;
    switch (first_step.operation) {
        case ADDITION: result = x + y; break;
        case MULTIPLICATION: result = x * y; break;
        case SUBTRACTION:
            // Puts the larger number first. Example: 4 / 12 on the pair A and B becomes 12 / 4 =
            // 3, shown as B / A, and the result uses integer division.
            swapped = !(x > y);
            result = swapped ? y - x : x - y;
            break;
        case DIVISION:
            swapped = !(x > y);
            result = swapped ? y / x : x / y;
            break;
    }
    if (swapped) std::swap(first_letter, second_letter);

    return hint_prefix(combat_game) + first_letter + sign + second_letter + " = " +
           spaced_number(result);
}

ThreeNumberProblem generate_three_number_problem(int level, int problem_number,
                                                 int unsolvable_count, bool combat_game,
                                                 forms::Chance& chance) {
    (void)rules_of(level);
    for (;;) {
        const ThreeNumbers numbers = draw_three_numbers(level, chance);
        const PathTable paths = enumerate_paths(numbers);
        // Copied because an unsolvable problem or level 1 may replace it.
        ValueCounts solution_count = paths.solution_count;

        // Decided afresh for every draw of numbers, so a rejected problem also draws this again.
        const bool unsolvable = decide_unsolvable(level, problem_number, unsolvable_count, chance);
        if (unsolvable)
            solution_count = enumerate_paths(numbers, FirstResultLimit::none).solution_count;
        // Level 1 is never unsolvable, so this replaces the ordinary count.
        if (level == 1) solution_count = level_one_marks(numbers);

        if (!acceptable_problem(level, solution_count)) continue;
        const std::optional<int> target = choose_target(level, unsolvable, solution_count, chance);
        if (!target) continue;

        ThreeNumberProblem problem;
        problem.numbers = numbers;
        problem.target_number = *target;
        problem.unsolvable_problem = unsolvable;
        // The caller is expected to pass this count back in when it asks for the next problem.
        problem.unsolvable_count = unsolvable_count + (unsolvable ? 1 : 0);
        // An unsolvable problem keeps the default step with pair kind 0; compose_hint returns
        // before it checks the pair kind.
        if (!unsolvable) problem.first_step = paths.first_step[*target];
        problem.hint_text = compose_hint(problem.first_step, unsolvable, combat_game);
        return problem;
    }
}

}  // namespace quorbit
