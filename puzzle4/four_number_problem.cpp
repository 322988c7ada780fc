/*
 * Generates four-number puzzles and judges the player's steps in them.
 * generate_four_number_problem draws four distinct sorted numbers and runs search_solutions, which
 * counts, for each value 1 to 50, the paths that reach it and keeps one first step per value. It
 * then filters those counts through candidate_count and walk_to_target, and repeats the whole draw
 * when no target comes out. first_hint_text turns the kept step into the first hint.
 * target_reachable recursively combines the values still in play, and search_continuation names
 * the letters of a finished first step, then tries a limited pass and an unlimited pass to name a
 * second step.
 */
#include "puzzle4/four_number_problem.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "shell/numbers.h"

namespace quorbit {

namespace {

// Indexed by level - 1, so level 1 draws from 1 to 10 and levels 2 to 4 from 1 to 12.
constexpr int LARGEST_NUMBER[FOUR_NUMBER_LEVELS] = {10, 12, 12, 12};

void check_level(int level) {
    if (level < 1 || level > FOUR_NUMBER_LEVELS)
        throw std::out_of_range("no four-number level " + std::to_string(level));
}

// Level 1 plays with the easy operations; level 4 admits as targets only
// values that the easy operations cannot reach.
bool plays_easy_operations(int level) { return level == 1; }
// has_easy_pass gates the extra easy search in generation and the easy exclusion in
// candidate_count; targets_without_easy_path_only gates the exclusion in walk_to_target.
bool has_easy_pass(int level) { return level >= 2; }
bool targets_without_easy_path_only(int level) { return level == 4; }

// The rank of an unsolvable target among the values nothing reaches.
constexpr int UNREACHABLE_RANK_RANGE = 5;

// The order in which the search visits the numbers: the pair p, q, then r and s.
struct Ordering {
    // One-based, so every lookup into FourNumbers subtracts 1.
    int p, q, r, s;  // positions 1 to 4
};

// Each of the six pairs {p, q} with p < q, times both orders of the remaining two, gives twelve
// rows; p < q in every row, so the recorded first number is always the smaller of the sorted
// numbers.
constexpr Ordering ORDERINGS[] = {
    {1, 2, 3, 4}, {1, 2, 4, 3}, {1, 3, 2, 4}, {1, 3, 4, 2}, {1, 4, 2, 3}, {1, 4, 3, 2},
    {2, 3, 1, 4}, {2, 3, 4, 1}, {2, 4, 1, 3}, {2, 4, 3, 1}, {3, 4, 1, 2}, {3, 4, 2, 1},
};

bool is_target_value(int t) { return t >= 1 && t <= HIGHEST_TARGET; }

// impossible_result always stops a path; otherwise an unlimited search lets any value go on, and a
// limited one stops above HIGHEST_TARGET, e.g. a first result of 60.
bool goes_on(int v, IntermediateLimit limit) {
    if (v == impossible_result) return false;
    return limit == IntermediateLimit::none || v <= HIGHEST_TARGET;
}

StepResults apply(OperationSet operations, int a, int b) {
    return operations == OperationSet::easy ? compute_easy_step_results(a, b)
                                            : compute_step_results(a, b);
}

// True as soon as any of the operations' results equals target; impossible_result never matches a
// target in 1 to 50 only if it lies outside that range.
bool any_result_is(const StepResults& results, int target) {
    for (int j = FIRST_OPERATION; j <= LAST_OPERATION; ++j)
        if (results[j] == target) return true;
    return false;
}

// The continuation search's limits in its first pass.
constexpr int LIMITED_PASS_LARGEST_FIRST_RESULT = 51;
constexpr int LIMITED_PASS_LARGEST_PAIR_RESULT = 51;
constexpr int LIMITED_PASS_LARGEST_SECOND_RESULT = 50;

constexpr const char* SECOND_HINT_PREFIX = "HINT  ";
constexpr const char* NO_SOLUTION_HINT = "Oops - there is no solution!";

// Keeps each number's letter beside it, so that the exchanges in search_continuation move the
// letter with the number.
struct SearchNumber {
    int number;
    const char* letter;
};

// Depth-first: for every pair i < j and every operation, the pair is replaced by its result and
// the search recurses on count - 1 values, returning on the first way that ends in target. With
// one value left, only equality counts.
bool reachable_from(int* values, int count, int target) {
    if (count == 1) return values[0] == target;
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            // The rest of the values, then the step's result in the last place.
            int rest[std::tuple_size_v<FourNumbers>];
            int n = 0;
            for (int k = 0; k < count; ++k)
                if (k != i && k != j) rest[n++] = values[k];
            const StepResults results = compute_step_results(values[i], values[j]);
            for (int op = FIRST_OPERATION; op <= LAST_OPERATION; ++op) {
                if (results[op] == impossible_result) continue;
                // The result slot is overwritten for each operation, so the other values stay
                // untouched across the loop.
                rest[n] = results[op];
                if (reachable_from(rest, n + 1, target)) return true;
            }
        }
    }
    return false;
}

}  // namespace

const char* position_letter(int position) {
    static constexpr const char* LETTERS[] = {"A", "B", "C", "D"};
    if (position < 1 || position > 4)
        throw std::out_of_range("no number position " + std::to_string(position));
    return LETTERS[position - 1];
}

int four_number_largest(int level) {
    check_level(level);
    return LARGEST_NUMBER[level - 1];
}

// Ends because the largest number (at least 10) leaves room for four distinct values; a repeated
// draw is simply tried again.
FourNumbers draw_four_numbers(int level, forms::Chance& chance) {
    const int largest = four_number_largest(level);
    FourNumbers numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        int n;
        do n = chance.random_whole(largest);
        while (std::find(numbers.begin(), numbers.begin() + i, n) != numbers.begin() + i);
        numbers[i] = n;
    }
    // Sorting makes position 1 the smallest, which the letters A to D and the ordering table rely
    // on.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

SolutionSearch search_solutions(const FourNumbers& numbers, OperationSet operations,
                                IntermediateLimit limit) {
    SolutionSearch search;
    // Each final result from 1 to 50 adds one path, so the counts are counts of paths and not of
    // distinct expressions: one paired expression is counted under both orders of r and s.
    auto count = [&](const StepResults& final_results, const RecordedSolution& step,
                     bool replace) {
        for (int m = FIRST_OPERATION; m <= LAST_OPERATION; ++m) {
            const int t = final_results[m];
            if (!is_target_value(t)) continue;
            ++search.solution_count[t];
            RecordedSolution& recorded = search.recorded_solution[t];
            // Chained paths pass replace = true, so a later chained path overwrites any earlier
            // record, including one made by a paired path in an earlier ordering; paired paths
            // only fill an empty slot.
            if (replace || !recorded.recorded()) recorded = step;
        }
    };

    for (const Ordering& o : ORDERINGS) {
        const int np = numbers[o.p - 1];
        const int nq = numbers[o.q - 1];
        const int nr = numbers[o.r - 1];
        const int ns = numbers[o.s - 1];
        const StepResults step_results = apply(operations, np, nq);

        // Chained: ((p o q) o r) o s; the last path to reach a value is recorded.
        for (int j = FIRST_OPERATION; j <= LAST_OPERATION; ++j) {
            const int first = step_results[j];
            if (!goes_on(first, limit)) continue;
            const RecordedSolution step{np, o.p, nq, o.q, first};
            const StepResults second_step_results = apply(operations, first, nr);
            for (int k = FIRST_OPERATION; k <= LAST_OPERATION; ++k) {
                const int second = second_step_results[k];
                if (!goes_on(second, limit)) continue;
                count(apply(operations, second, ns), step, true);
            }
        }

        // Paired: (p o q) o (r o s); only a value nothing has reached yet is recorded.
        const StepResults pair_cd_results = apply(operations, nr, ns);
        for (int j = FIRST_OPERATION; j <= LAST_OPERATION; ++j) {
            const int first = step_results[j];
            if (!goes_on(first, limit)) continue;
            const RecordedSolution step{np, o.p, nq, o.q, first};
            for (int k = FIRST_OPERATION; k <= LAST_OPERATION; ++k) {
                const int pair = pair_cd_results[k];
                if (!goes_on(pair, limit)) continue;
                count(apply(operations, first, pair), step, false);
            }
        }
    }
    return search;
}

// Example at level 2: values 5, 8 and 12 reachable, 8 also by the easy operations, gives K = 2.
int candidate_count(int level, const ValueCounts& solution_count,
                    const ValueCounts& easy_solution_count) {
    check_level(level);
    int candidates = 0;
    for (int v = 1; v <= HIGHEST_TARGET; ++v) {
        if (solution_count[v] == 0) continue;
        if (has_easy_pass(level) && easy_solution_count[v] != 0) continue;
        ++candidates;
    }
    return candidates;
}

// Example, solvable at level 1: reachable values 3, 5 and 9 with k = 2 give 5. An unsolvable
// problem skips every value with a positive count and returns the k_unreachable-th value with
// count 0.
std::optional<int> walk_to_target(int level, bool unsolvable_problem,
                                  const ValueCounts& solution_count,
                                  const ValueCounts& easy_solution_count, int k_unreachable,
                                  int k) {
    check_level(level);
    int reachable = 0;
    int unreachable = 0;
    for (int v = 1; v <= HIGHEST_TARGET; ++v) {
        if (solution_count[v] > 0) {
            // At level 4, easy-reachable values are skipped without advancing the rank k.
            if (targets_without_easy_path_only(level) && easy_solution_count[v] != 0) continue;
            if (!unsolvable_problem && ++reachable == k) return v;
        } else if (unsolvable_problem && ++unreachable == k_unreachable) {
            return v;
        }
    }
    return std::nullopt;
}

std::string first_hint_text(const RecordedSolution& step, bool unsolvable_problem,
                            bool combat_game) {
    if (unsolvable_problem) return NO_SOLUTION_HINT;
    if (!step.recorded()) throw std::invalid_argument("no first step to hint at");

    // Widened so that x * y cannot overflow when it is compared with the result.
    const long long x = step.first_number;
    const long long y = step.second_number;
    const long long r = step.result;
    const std::string li = position_letter(step.first_position);
    const std::string lj = position_letter(step.second_position);

    // The last test that holds names the step.
    std::string middle;
    // Every test runs and the last one that holds overwrites middle: with A = 1, C = 4 and r = 4,
    // the product matches first, then the quotient, giving "C / A".
    if (r == x + y) middle = li + " + " + lj;
    if (r == y - x) middle = lj + " - " + li;
    if (r == x * y) middle = li + " x " + lj;
    if (x != 0 && y % x == 0 && r == y / x) middle = lj + " / " + li;
    // None of the four matched, so the step is not a sum, difference, product or quotient of its
    // numbers in this order.
    if (middle.empty()) throw std::invalid_argument("the recorded result is not a step of its numbers");

    return hint_prefix(combat_game) + middle + " = " + spaced_number(r);
}

FourNumberProblem generate_four_number_problem(int level, int problem_number,
                                               int unsolvable_count, bool combat_game,
                                               forms::Chance& chance) {
    check_level(level);
    const OperationSet operations =
        plays_easy_operations(level) ? OperationSet::easy : OperationSet::full;
    // Each retry draws new numbers and consumes the chance draws in the same fixed order, so the
    // outcome depends only on the seed.
    for (;;) {
        const FourNumbers numbers = draw_four_numbers(level, chance);
        const SolutionSearch search = search_solutions(numbers, operations);
        ValueCounts easy_solution_count{};
        if (has_easy_pass(level))
            easy_solution_count = search_solutions(numbers, OperationSet::easy).solution_count;

        const int candidates = candidate_count(level, search.solution_count, easy_solution_count);
        // All three ranks are drawn on every attempt, even when unsolvable makes k unused, which
        // keeps the draw sequence fixed.
        const bool unsolvable = decide_unsolvable(level, problem_number, unsolvable_count, chance);
        const int k_unreachable = chance.random_whole(UNREACHABLE_RANK_RANGE);
        // K of 0 still yields a draw, but then walk_to_target finds nothing and the loop starts
        // over.
        const int k = chance.random_whole(candidates);  // 1 when there are none

        // An unsolvable target is chosen from the unlimited recount, so it cannot be reached even
        // through intermediate results above 50.
        const ValueCounts solution_count =
            unsolvable ? search_solutions(numbers, OperationSet::full, IntermediateLimit::none)
                             .solution_count
                       : search.solution_count;
        const std::optional<int> target = walk_to_target(
            level, unsolvable, solution_count, easy_solution_count, k_unreachable, k);
        if (!target) continue;

        FourNumberProblem problem;
        problem.numbers = numbers;
        problem.target_number = *target;
        problem.unsolvable_problem = unsolvable;
        problem.unsolvable_count = unsolvable_count + (unsolvable ? 1 : 0);
        // An unsolvable problem keeps the default, unrecorded step, which first_hint_text does not
        // read in that case.
        if (!unsolvable) problem.recorded_solution = search.recorded_solution[*target];
        problem.hint_text = first_hint_text(problem.recorded_solution, unsolvable, combat_game);
        return problem;
    }
}

// Copied into a local four-element array because reachable_from takes a mutable pointer; spans of
// zero values or more than four values are rejected before the copy.
bool target_reachable(std::span<const int> values, int target_number) {
    FourNumbers in_play{};
    if (values.empty() || values.size() > in_play.size())
        throw std::invalid_argument("one to four values are searched, not " +
                                    std::to_string(values.size()));
    std::copy(values.begin(), values.end(), in_play.begin());
    return reachable_from(in_play.data(), static_cast<int>(values.size()), target_number);
}

Continuation search_continuation(const FourNumbers& numbers, int first_operand,
                                 int second_operand, int first_result, int target_number) {
    // search_numbers(1 to 4), element 0 unused: the row's operands are moved
    // to positions 1 and 2 by exchanges, which leaves the other two at 3 and 4.
    std::array<SearchNumber, 5> s{};
    // Exchanges, traced with numbers 2, 5, 7 and 9, first operand 7 and second operand 9: s[1]
    // goes 2 to 5 to 7, then s[2] goes 2 to 5 to 9, leaving 7, 9, 2, 5, each with its original
    // letter.
    for (int i = 1; i <= 4; ++i) s[i] = {numbers[i - 1], position_letter(i)};
    for (int k = 1; k <= 3; ++k)
        if (s[1].number != first_operand) std::swap(s[1], s[k + 1]);
    for (int k = 2; k <= 3; ++k)
        if (s[2].number != second_operand) std::swap(s[2], s[k + 1]);
    // If an operand is not among the numbers, the exchanges leave a mismatch, which is caught
    // here.
    if (s[1].number != first_operand || s[2].number != second_operand)
        throw std::invalid_argument("the first step's operands are not two of the numbers");

    const int r = first_result;
    const long long a = s[1].number;
    const long long b = s[2].number;
    const std::string l1 = s[1].letter;
    const std::string l2 = s[2].letter;
    std::string step_text;
    auto name_step = [&](int operation) {
        step_text = "(" + l1 + operation_text(operation) + l2 + ")";
    };
    // All four tests run and the last match wins; with a = 4, b = 2 and r = 2, the difference
    // matches first and the division then overrides it.
    if (a + b == r) name_step(ADDITION);
    if (a - b == r) name_step(SUBTRACTION);
    if (a * b == r) name_step(MULTIPLICATION);
    if (b != 0 && a % b == 0 && a / b == r) name_step(DIVISION);
    if (step_text.empty())
        throw std::invalid_argument("the first step's result is not a result of its operands");

    auto hint = [](const std::string& text, int value) {
        return Continuation{true, SECOND_HINT_PREFIX + text + " = " + spaced_number(value)};
    };

    // The limited pass runs first, so a way with small intermediates is preferred; the unlimited
    // pass repeats the search without bounds.
    for (const bool limited : {true, false}) {
        if (limited && r > LIMITED_PASS_LARGEST_FIRST_RESULT) continue;
        for (const auto& [c, d] : {std::pair{3, 4}, std::pair{4, 3}}) {
            const int nc = s[c].number;
            const int nd = s[d].number;
            const std::string lc = s[c].letter;
            const std::string ld = s[d].letter;
            const StepResults second_step_results = compute_step_results(r, nc);
            const StepResults pair_cd_results = compute_step_results(nc, nd);

            // The result with the pair c o d.
            for (int j = FIRST_OPERATION; j <= LAST_OPERATION; ++j) {
                const int p = pair_cd_results[j];
                if (p == impossible_result) continue;
                if (limited && p > LIMITED_PASS_LARGEST_PAIR_RESULT) continue;
                if (!any_result_is(compute_step_results(r, p), target_number)) continue;
                // Subtraction and division name the larger of c and d first, and multiplication
                // writes d before c.
                const std::string& larger = nc > nd ? lc : ld;
                const std::string& smaller = nc > nd ? ld : lc;
                switch (j) {
                    case ADDITION: return hint(lc + " + " + ld, p);
                    case SUBTRACTION: return hint(larger + " - " + smaller, p);
                    case MULTIPLICATION: return hint(ld + " X " + lc, p);
                    default: return hint(larger + " / " + smaller, p);
                }
            }

            // The result with c, then with d.
            for (int j = FIRST_OPERATION; j <= LAST_OPERATION; ++j) {
                const int second = second_step_results[j];
                if (second == impossible_result) continue;
                if (limited && second > LIMITED_PASS_LARGEST_SECOND_RESULT) continue;
                if (!any_result_is(compute_step_results(second, nd), target_number)) continue;
                const std::string sign = operation_text(j);
                // For subtraction and division, the step's text comes first only when the first
                // result is at least c; otherwise c is written before it, e.g. "C - (A + B)" when
                // r is 3 and c is 8.
                const bool result_first = j == ADDITION || j == MULTIPLICATION || r >= nc;
                return hint(result_first ? step_text + sign + lc : lc + sign + step_text, second);
            }
        }
    }
    // A default Continuation: reaches_target is false and the hint text is empty.
    return {};
}

// Examples: 3 and 12 divide evenly (12 % 3 = 0), so the division is allowed; 5 and 12 leave 2, so
// it is refused; equal nonzero values always divide.
bool division_refused(int x, int y) {
    if (x == 0 || y == 0) return true;
    if (x > y) return x % y > 0;
    if (x < y) return y % x > 0;
    return false;
}

}  // namespace quorbit
