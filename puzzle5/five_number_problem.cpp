/*
 * Generates five-number puzzles and the text of their hints. A draw of five distinct numbers is
 * sorted, then run_pass tries every split of the five into three bracketing shapes with the four
 * operations of a combine routine, counting how often each target from 1 to
 * FIVE_NUMBER_HIGHEST_TARGET is reached and recording one first step for it. The level decides
 * which counts make a target a candidate; one candidate is picked at random and its recorded first
 * step becomes the hint. continuation_search and completion_search find a way to finish from a
 * player's partial work, and compose_second_hint turns a continuation into text.
 */
#include "puzzle5/five_number_problem.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "shell/numbers.h"

namespace quorbit {

namespace {

// Positions are numbered 1 to 5 and shown as the letters A to E.
constexpr int POSITIONS = 5;
constexpr const char* LETTERS[POSITIONS] = {"A", "B", "C", "D", "E"};

// Every function that takes a level calls this first, so a level outside 1 to FIVE_NUMBER_LEVELS
// throws before any work is done.
void check_level(int level) {
    if (level < 1 || level > FIVE_NUMBER_LEVELS)
        throw std::out_of_range("no five-number level " + std::to_string(level));
}

// A whole number from 1 to k for the fraction r = chance.random_fraction(),
// whole_part(k x r) + 1, held to 1 to k should the chance give a fraction
// outside 0 <= r < 1.
int whole_from_one_to(int k, forms::Chance& chance) {
    // Clamping needs k of at least 1; choose_five_number_target refuses an empty list before
    // calling.
    const int w = chance.random_whole(k);
    return std::clamp(w, 1, k);
}

// Only targets from 1 to the highest are counted; they index the count and record arrays.
bool counts(int t) { return t >= 1 && t <= FIVE_NUMBER_HIGHEST_TARGET; }

// ---- One counting pass ----

bool usable(int v) { return v != impossible_result && v <= FIVE_NUMBER_HIGHEST_TARGET; }

// combine gives one result per operation, indexed 1 to 4. The loops take a < b and c, d, e as any
// order of the remaining three: 10 pairs times 6 orders, 60 arrangements. The guards below compare
// positions, not values: a = 3, b = 5, c = 1 fails 2c >= a + b and skips step 2.
template <StepResults (*combine)(int, int)>
FivePassCounts run_pass(const FiveNumbers& numbers) {
    FivePassCounts out;
    // at[position], positions 1 to 5.
    int at[POSITIONS + 1] = {0};
    for (int i = 0; i < POSITIONS; ++i) at[i + 1] = numbers[i];

    constexpr int X = impossible_result;
    for (int a = 1; a <= POSITIONS; ++a) {
        for (int b = a + 1; b <= POSITIONS; ++b) {
            for (int c = 1; c <= POSITIONS; ++c) {
                if (c == a || c == b) continue;
                for (int d = 1; d <= POSITIONS; ++d) {
                    if (d == a || d == b || d == c) continue;
                    for (int e = 1; e <= POSITIONS; ++e) {
                        if (e == a || e == b || e == c || e == d) continue;

                        // Counting t: shape 1 always records, shapes 2 and 3
                        // only where nothing is recorded yet.
                        auto count = [&](const StepResults& final_results, int first_result,
                                         bool overwrite) {
                            // Counts are of enumerated paths, so one target can be counted several
                            // times; shape 1 overwrites the record, so it ends on the last shape-1
                            // path found.
                            for (int m = FIRST_OPERATION; m <= LAST_OPERATION; ++m) {
                                const int t = final_results[m];
                                if (!counts(t)) continue;
                                ++out.solution_count[t];
                                FiveNumberFirstStep& rec = out.recorded_solution[t];
                                if (overwrite || rec.empty())
                                    rec = FiveNumberFirstStep{at[a], at[b], first_result, a, b};
                            }
                        };

                        // 1. a with b.
                        const StepResults step = combine(at[a], at[b]);

                        // 2. Each usable first result with c.
                        int second[5][5];
                        for (auto& row : second) std::fill(std::begin(row), std::end(row), X);
                        if (2 * c >= a + b) {
                            for (int j = 1; j <= 4; ++j) {
                                if (!usable(step[j])) continue;
                                const StepResults r = combine(step[j], at[c]);
                                for (int k = 1; k <= 4; ++k) second[j][k] = r[k];
                            }
                        }

                        // 3. d with e.
                        int pde[5] = {X, X, X, X, X};
                        // With d > e the row stays all X, so each unordered d, e pair feeds shape
                        // 1 only once.
                        if (d < e) {
                            const StepResults r = combine(at[d], at[e]);
                            for (int m = 1; m <= 4; ++m) pde[m] = r[m];
                        }

                        // 4. c with d.
                        int pcd[5] = {X, X, X, X, X};
                        // Likewise c.d is only formed for c < d, which also gates shapes 2 and 3.
                        if (c < d) {
                            const StepResults r = combine(at[c], at[d]);
                            for (int l = 1; l <= 4; ++l) pcd[l] = r[l];
                        }

                        // 5. Each usable first result with each usable c.d.
                        int abscd[5][5][5];
                        for (auto& plane : abscd)
                            for (auto& row : plane) std::fill(std::begin(row), std::end(row), X);
                        if (a + b <= c + d) {
                            for (int j = 1; j <= 4; ++j) {
                                if (!usable(step[j])) continue;
                                for (int l = 1; l <= 4; ++l) {
                                    if (!usable(pcd[l])) continue;
                                    const StepResults r = combine(step[j], pcd[l]);
                                    for (int k = 1; k <= 4; ++k) abscd[j][l][k] = r[k];
                                }
                            }
                        }

                        // 6. Shape 1, ((a.b).c).(d.e).
                        if (3 * (d + e) >= 2 * (a + b + c)) {
                            for (int j = 1; j <= 4; ++j)
                                for (int k = 1; k <= 4; ++k) {
                                    if (!usable(second[j][k])) continue;
                                    for (int m = 1; m <= 4; ++m) {
                                        if (!usable(pde[m])) continue;
                                        count(combine(second[j][k], pde[m]), step[j], true);
                                    }
                                }
                        }

                        // 7. Shape 2, ((a.b).(c.d)).e.
                        if (e >= 3) {
                            for (int j = 1; j <= 4; ++j)
                                for (int l = 1; l <= 4; ++l)
                                    for (int k = 1; k <= 4; ++k) {
                                        if (!usable(abscd[j][l][k])) continue;
                                        count(combine(abscd[j][l][k], at[e]), step[j], false);
                                    }
                        }

                        // 8. Each usable c.d with e.
                        int cde[5][5];
                        for (auto& row : cde) std::fill(std::begin(row), std::end(row), X);
                        if (c + d <= 2 * e) {
                            for (int l = 1; l <= 4; ++l) {
                                if (!usable(pcd[l])) continue;
                                const StepResults r = combine(pcd[l], at[e]);
                                for (int k = 1; k <= 4; ++k) cde[l][k] = r[k];
                            }
                        }

                        // 9. Shape 3, (a.b).((c.d).e).
                        if (2 * (c + d + e) >= 3 * (a + b)) {
                            for (int j = 1; j <= 4; ++j) {
                                if (!usable(step[j])) continue;
                                for (int l = 1; l <= 4; ++l)
                                    for (int k = 1; k <= 4; ++k) {
                                        if (!usable(cde[l][k])) continue;
                                        // The second step's result is combined first and the first
                                        // step's result second.
                                        count(combine(cde[l][k], step[j]), step[j], false);
                                    }
                            }
                        }
                    }
                }
            }
        }
    }
    return out;
}

// ---- The walk of the sets of five, for a chance that keeps failing ----

// The next set of five different numbers from 1 to FIVE_NUMBER_LARGEST in
// ascending (lexicographic) order, after the last set coming the first.
FiveNumbers next_five_number_set(FiveNumbers set) {
    // Example: when FIVE_NUMBER_LARGEST is at least 6, {1, 2, 3, 4, FIVE_NUMBER_LARGEST} is
    // followed by {1, 2, 3, 5, 6}.
    for (int i = POSITIONS - 1; i >= 0; --i) {
        // Position i may hold at most LARGEST - (POSITIONS - 1 - i).
        if (set[i] < FIVE_NUMBER_LARGEST - (POSITIONS - 1 - i)) {
            ++set[i];
            for (int k = i + 1; k < POSITIONS; ++k) set[k] = set[k - 1] + 1;
            return set;
        }
    }
    return {1, 2, 3, 4, 5};
}

std::vector<int> candidates_of(int level, const FiveNumbers& numbers, FivePassCounts& first_pass) {
    // The easy pass runs only above level 1; level 1 passes all-zero easy counts to the candidate
    // test.
    first_pass = count_structured_solutions(numbers, five_number_first_pass_routine(level));
    FiveValueCounts easy{};
    if (five_number_needs_easy_pass(level))
        easy = count_structured_solutions(numbers, FivePassRoutine::easy).solution_count;
    return five_number_candidates(level, first_pass.solution_count, easy);
}

// Exact comparisons of a result with the operations of two numbers.
bool is_sum(std::int64_t r, std::int64_t x, std::int64_t y) { return r == x + y; }
bool is_difference(std::int64_t r, std::int64_t x, std::int64_t y) { return r == x - y; }
bool is_product(std::int64_t r, std::int64_t x, std::int64_t y) { return r == x * y; }
// r = x / y as a fraction.
bool is_quotient(std::int64_t r, std::int64_t x, std::int64_t y) { return y != 0 && r * y == x; }

// ---- The continuation search ----

struct Placed {
    int value;
    int position;
};

// Five places: 1 first_operand, 2 second_operand, 3 to 5 the unused numbers
// ascending; each number keeps its position (letter).
std::array<Placed, POSITIONS> arrange(const FiveNumbers& numbers, int first_operand,
                                      int second_operand) {
    // The swaps compare values to move first_operand into place 0 and second_operand into place 1.
    // Example: numbers {1, 2, 3, 4, 5} with operands 3 and 5 end as values 3, 5, 1, 2, 4 at
    // letters C, E, A, B, D. A missing operand or equal operands throw.
    std::array<Placed, POSITIONS> place;
    for (int i = 0; i < POSITIONS; ++i) place[i] = {numbers[i], i + 1};
    for (int i = 1; i <= 4; ++i)
        if (place[0].value != first_operand) std::swap(place[0], place[i]);
    for (int i = 2; i <= 4; ++i)
        if (place[1].value != second_operand) std::swap(place[1], place[i]);
    if (place[0].value != first_operand || place[1].value != second_operand ||
        first_operand == second_operand)
        throw std::invalid_argument("the operands of step 1 are not two of the five numbers");
    return place;
}

int position_of(const FiveNumbers& numbers, int value) {
    // The first matching position is returned.
    for (int i = 0; i < POSITIONS; ++i)
        if (numbers[i] == value) return i + 1;
    throw std::invalid_argument("no number " + std::to_string(value) + " among the five");
}

// The six orders of place indices 2 to 4, read as p, q and r.
constexpr int ORDERS[6][3] = {{2, 3, 4}, {2, 4, 3}, {3, 2, 4}, {3, 4, 2}, {4, 2, 3}, {4, 3, 2}};

}  // namespace

const char* five_number_letter(int position) {
    if (position < 1 || position > POSITIONS)
        throw std::out_of_range("no position " + std::to_string(position));
    return LETTERS[position - 1];
}

// ---- Drawing ----

FiveNumbers draw_five_numbers(forms::Chance& chance) {
    FiveNumbers n{};
    for (int i = 0; i < POSITIONS; ++i) {
        auto taken = [&](int v) { return std::find(n.begin(), n.begin() + i, v) != n.begin() + i; };
        int v = whole_from_one_to(FIVE_NUMBER_LARGEST, chance);
        // A taken number is redrawn up to MOST_REDRAWS_OF_A_NUMBER times, then stepped upward
        // until free, wrapping from FIVE_NUMBER_LARGEST to 1.
        for (int redraws = 0; taken(v); ++redraws) {
            if (redraws == MOST_REDRAWS_OF_A_NUMBER) {
                while (taken(v)) v = v % FIVE_NUMBER_LARGEST + 1;
                break;
            }
            v = whole_from_one_to(FIVE_NUMBER_LARGEST, chance);
        }
        n[i] = v;
    }
    // Sorting makes the positions A to E ascend by value.
    std::sort(n.begin(), n.end());
    return n;
}

// ---- Passes, candidates, target ----

FivePassCounts count_structured_solutions(const FiveNumbers& numbers, FivePassRoutine routine) {
    return routine == FivePassRoutine::easy ? run_pass<compute_easy_step_results>(numbers)
                                        : run_pass<compute_step_results>(numbers);
}

FivePassRoutine five_number_first_pass_routine(int level) {
    check_level(level);
    // Level 1 counts with the easy routine alone; every other level uses the full routine plus an
    // easy pass.
    return level == 1 ? FivePassRoutine::easy : FivePassRoutine::full;
}

bool five_number_needs_easy_pass(int level) {
    check_level(level);
    return level != 1;
}

bool is_five_number_candidate(int level, int solution_count, int easy_solution_count) {
    check_level(level);
    // Level 1 takes any reachable target; level 2 needs more than 5 full paths and no easy one;
    // level 3 at least one full and no easy; higher levels 1 to 4 full and no easy. A level 4
    // target with 3 full and 0 easy qualifies; one with 6 does not.
    switch (level) {
        case 1: return solution_count > 0;
        case 2: return solution_count > 5 && easy_solution_count == 0;
        case 3: return solution_count > 0 && easy_solution_count == 0;
        default: return solution_count >= 1 && solution_count <= 4 && easy_solution_count == 0;
    }
}

std::vector<int> five_number_candidates(int level, const FiveValueCounts& solution_count,
                                        const FiveValueCounts& easy_solution_count) {
    std::vector<int> candidates;
    for (int t = 1; t <= FIVE_NUMBER_HIGHEST_TARGET; ++t)
        if (is_five_number_candidate(level, solution_count[t], easy_solution_count[t])) candidates.push_back(t);
    return candidates;
}

int choose_five_number_target(const std::vector<int>& candidates, forms::Chance& chance) {
    if (candidates.empty()) throw std::invalid_argument("no candidate to choose a target from");
    // k runs from 1 to the candidate count, hence the - 1.
    const int k = whole_from_one_to(static_cast<int>(candidates.size()), chance);
    return candidates[k - 1];
}

std::string compose_five_number_hint(const FiveNumberFirstStep& s) {
    if (s.empty()) throw std::invalid_argument("no first step recorded");
    const std::string x_letter = five_number_letter(s.first_position);
    const std::string y_letter = five_number_letter(s.second_position);
    const std::int64_t x = s.first_number, y = s.second_number, r = s.first_result;

    std::string step;
    // Each later match overrides an earlier one: x = y = 2 with r = 4 fits both sum and product,
    // and the product text is used. Difference and quotient put the second number first.
    if (is_sum(r, x, y)) step = x_letter + " + " + y_letter;
    if (is_difference(r, y, x)) step = y_letter + " - " + x_letter;
    if (is_product(r, x, y)) step = x_letter + " x " + y_letter;
    if (x > 0 && is_quotient(r, y, x)) step = y_letter + " / " + x_letter;
    if (step.empty()) throw std::invalid_argument("no operation of the two numbers gives the result");
    return " HINT   " + step + " = " + spaced_number(s.first_result);
}

FiveNumberProblem generate_five_number_problem(int level, forms::Chance& chance) {
    check_level(level);
    FiveNumberProblem problem;
    FivePassCounts first_pass;
    std::vector<int> candidates;

    FiveNumbers numbers{};
    // Up to MOST_REJECTED_DRAWS random draws are tried before falling back to the walk from the
    // last draw.
    for (int rejected = 0; rejected < MOST_REJECTED_DRAWS; ++rejected) {
        numbers = draw_five_numbers(chance);
        candidates = candidates_of(level, numbers, first_pass);
        if (!candidates.empty()) break;
    }
    if (candidates.empty()) {
        // Only a chance that keeps failing comes here; no random fraction is
        // asked for until the target.
        for (;;) {
            numbers = next_five_number_set(numbers);
            candidates = candidates_of(level, numbers, first_pass);
            if (!candidates.empty()) break;
        }
    }

    problem.numbers = numbers;
    problem.target_number = choose_five_number_target(candidates, chance);
    // Every candidate has a count of at least one, and count() always fills an empty record when
    // it counts, so this record is never empty.
    problem.recorded_solution = first_pass.recorded_solution[problem.target_number];
    problem.hint_text = compose_five_number_hint(problem.recorded_solution);
    return problem;
}

// ---- The continuation search ----

std::optional<ContinuationHit> continuation_search(const FiveNumbers& numbers, int first_operand,
                                                   int second_operand, int step_one_result,
                                                   int target) {
    const auto place = arrange(numbers, first_operand, second_operand);
    // Pass 1 keeps every intermediate within the highest target and is skipped when X itself
    // exceeds it; pass 2 lifts the limit. The six orders and shapes A to D are tried in turn, and
    // the first hit found is returned.
    const int x = step_one_result;
    auto reaches = [&](const StepResults& final_results, int& operation) {
        for (int m = FIRST_OPERATION; m <= LAST_OPERATION; ++m) {
            // A target equal to impossible_result can never match.
            if (final_results[m] != impossible_result && final_results[m] == target) {
                operation = m;
                return true;
            }
        }
        return false;
    };

    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 1 && x > FIVE_NUMBER_HIGHEST_TARGET) continue;
        const int limit = pass == 1 ? FIVE_NUMBER_HIGHEST_TARGET : std::numeric_limits<int>::max();
        auto may_use = [&](int v) { return v != impossible_result && v <= limit; };

        for (const auto& order : ORDERS) {
            const Placed& pp = place[order[0]];
            const Placed& qq = place[order[1]];
            const Placed& rr = place[order[2]];
            const int p = pp.value, q = qq.value, r = rr.value;
            ContinuationHit hit;
            hit.pass = pass;
            hit.p = p;
            hit.q = q;
            hit.r = r;
            hit.p_position = pp.position;
            hit.q_position = qq.position;
            hit.r_position = rr.position;
            // Fills the shape and the two intermediate steps, then returns a copy of hit.
            auto found = [&](ContinuationShape shape, int j, int first, int k, int second) {
                hit.shape = shape;
                hit.first_operation = j;
                hit.first_value = first;
                hit.second_operation = k;
                hit.second_value = second;
                return hit;
            };

            // Shape A, (X.p).(q.r).
            {
                const StepResults xp = compute_step_results(x, p);
                const StepResults qr = compute_step_results(q, r);
                for (int j = 1; j <= 4; ++j) {
                    if (!may_use(xp[j])) continue;
                    for (int k = 1; k <= 4; ++k) {
                        if (!may_use(qr[k])) continue;
                        if (reaches(compute_step_results(xp[j], qr[k]), hit.final_operation))
                            return found(ContinuationShape::A, j, xp[j], k, qr[k]);
                    }
                }
            }
            // Shape B, ((X.p).q).r.
            {
                const StepResults xp = compute_step_results(x, p);
                for (int j = 1; j <= 4; ++j) {
                    if (!may_use(xp[j])) continue;
                    const StepResults xpq = compute_step_results(xp[j], q);
                    for (int k = 1; k <= 4; ++k) {
                        if (!may_use(xpq[k])) continue;
                        if (reaches(compute_step_results(xpq[k], r), hit.final_operation))
                            return found(ContinuationShape::B, j, xp[j], k, xpq[k]);
                    }
                }
            }
            // Shape C, (X.(p.q)).r.
            {
                const StepResults pq = compute_step_results(p, q);
                for (int j = 1; j <= 4; ++j) {
                    if (!may_use(pq[j])) continue;
                    const StepResults xpq = compute_step_results(x, pq[j]);
                    for (int k = 1; k <= 4; ++k) {
                        if (!may_use(xpq[k])) continue;
                        if (reaches(compute_step_results(xpq[k], r), hit.final_operation))
                            return found(ContinuationShape::C, j, pq[j], k, xpq[k]);
                    }
                }
            }
            // Shape D, ((p.q).r).X.
            {
                const StepResults pq = compute_step_results(p, q);
                for (int j = 1; j <= 4; ++j) {
                    if (!may_use(pq[j])) continue;
                    const StepResults pqr = compute_step_results(pq[j], r);
                    for (int k = 1; k <= 4; ++k) {
                        if (!may_use(pqr[k])) continue;
                        if (reaches(compute_step_results(pqr[k], x), hit.final_operation))
                            return found(ContinuationShape::D, j, pq[j], k, pqr[k]);
                    }
                }
            }
        }
    }
    return std::nullopt;
}

std::string compose_second_hint(const FiveNumbers& numbers, int first_operand, int second_operand,
                                int step_one_result, const ContinuationHit& hit) {
    const std::string f_letter = five_number_letter(position_of(numbers, first_operand));
    const std::string s_letter = five_number_letter(position_of(numbers, second_operand));
    const std::int64_t f = first_operand, s = second_operand, x = step_one_result;

    const char* step_sign = nullptr;
    // Later matches override earlier ones, so a step that fits several operations is written with
    // the last: quotient over product over difference over sum.
    if (is_sum(x, f, s)) step_sign = " + ";
    if (is_difference(x, f, s)) step_sign = " - ";
    if (is_product(x, f, s)) step_sign = " X ";
    if (is_quotient(x, f, s)) step_sign = " / ";
    if (!step_sign) throw std::invalid_argument("no operation of step 1 gives its result");
    const std::string step = "(" + f_letter + step_sign + s_letter + ")";

    const std::string p_letter = five_number_letter(hit.p_position);
    const std::string q_letter = five_number_letter(hit.q_position);
    const std::string value = " = " + spaced_number(hit.first_value);

    if (hit.shape == ContinuationShape::A || hit.shape == ContinuationShape::B) {
        const char* sign = operation_text(hit.first_operation);  // throws for no operation
        const bool ordered = hit.first_operation == SUBTRACTION || hit.first_operation == DIVISION;
        // For minus or divide, p is written first when the step-one result is the smaller number.
        if (ordered && step_one_result < hit.p) return "HINT  " + p_letter + sign + step + value;
        return "HINT  " + step + sign + p_letter + value;
    }

    const std::int64_t p = hit.p, q = hit.q, v = hit.first_value;
    const std::string sum = p_letter + " + " + q_letter;
    const std::string product = p_letter + " X " + q_letter;
    const std::string quotient = q_letter + " / " + p_letter;
    const std::string difference = q_letter + " - " + p_letter;
    std::string pair;
    // Shapes C and D test in different orders, and the last match wins: with p = 2, q = 4 and
    // value 2, both difference and quotient fit, so C writes the difference and D the quotient.
    if (hit.shape == ContinuationShape::C) {
        if (is_sum(v, p, q)) pair = sum;
        if (is_product(v, p, q)) pair = product;
        if (is_quotient(v, q, p)) pair = quotient;
        if (is_difference(v, q, p)) pair = difference;
    } else {
        if (is_sum(v, p, q)) pair = sum;
        if (is_difference(v, q, p)) pair = difference;
        if (is_product(v, p, q)) pair = product;
        if (is_quotient(v, q, p)) pair = quotient;
    }
    if (pair.empty()) throw std::invalid_argument("no operation of p and q gives the hit's value");
    return "HINT  " + pair + value;
}

// ---- The completion search ----

std::array<SourcedValue, 3> order_largest_first(std::array<SourcedValue, 3> values) {
    // Three compare-and-swaps sort the three values from largest to smallest.
    auto exchange = [&](int i, int k) {
        if (values[i].value < values[k].value) std::swap(values[i], values[k]);
    };
    exchange(0, 1);
    exchange(0, 2);
    exchange(1, 2);
    return values;
}

std::optional<CompletionHit> completion_search(const std::array<SourcedValue, 3>& available,
                                               int target) {
    const auto green = order_largest_first(available);
    // Pairings of the sorted values: largest with middle, largest with smallest, then middle with
    // smallest, the third value being left for the last step.
    constexpr int PAIRINGS[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};

    for (int pass = 1; pass <= 2; ++pass) {
        const int limit = pass == 1 ? FIVE_NUMBER_HIGHEST_TARGET : std::numeric_limits<int>::max();
        for (int pairing = 0; pairing < 3; ++pairing) {
            const SourcedValue& first = green[PAIRINGS[pairing][0]];
            const SourcedValue& second = green[PAIRINGS[pairing][1]];
            const SourcedValue& remaining = green[PAIRINGS[pairing][2]];
            const StepResults step_three = compute_step_results(first.value, second.value);
            for (int j = 1; j <= 4; ++j) {
                const int s = step_three[j];
                // Pass 1 caps the step-three result at the highest target; pass 2 has no cap.
                if (s == impossible_result || s > limit) continue;
                const StepResults step_four = compute_step_results(remaining.value, s);
                for (int k = 1; k <= 4; ++k) {
                    if (step_four[k] == impossible_result || step_four[k] != target) continue;
                    CompletionHit hit;
                    hit.pass = pass;
                    hit.pairing = pairing + 1;
                    hit.pair_first = first;
                    hit.pair_second = second;
                    hit.step_three_operation = j;
                    hit.step_three_result = s;
                    hit.remaining = remaining;
                    hit.step_four_operation = k;
                    const SourcedValue result{s, THIRD_STEP_RESULT_SOURCE};
                    // Step four names the larger of the remaining value and the step-three result
                    // first, the remaining value winning a tie; THIRD_STEP_RESULT_SOURCE marks the
                    // value that came from step three.
                    hit.step_four_first = remaining.value < s ? result : remaining;
                    hit.step_four_second = remaining.value < s ? remaining : result;
                    return hit;
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace quorbit
