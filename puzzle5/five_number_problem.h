// The problems of the five-number puzzle and the searches that judge the
// player's steps.
//
// A problem is five different numbers A < B < C < D < E from 1 to 18 and a
// target from 1 to 50, reached by using every number once in four steps. The
// player enters the first two steps; the program finds the last two.
//
// Positions 1 to 5 name the numbers A to E (five_number_letter gives the letter);
// since the numbers are sorted, a smaller position holds a smaller number.
//
// The generator is a function of the level and of the random fractions it asks
// the chance for, in a fixed order: the five numbers (each drawn again at once
// while it equals one drawn before it), then, if the draw has any candidate
// value, the rank of the target among them; a draw without a candidate starts
// over from the first number. The generator never reseeds the chance: the
// window seeds it once per problem start, so that every redraw goes on with
// the sequence instead of starting it again.
//
// The searches are functions of the values the window shows; they read no
// window state and remember nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "forms/services.h"
#include "puzzle3/step_results.h"

namespace quorbit {

inline constexpr int FIVE_NUMBER_LEVELS = 4;
// The numbers are drawn from 1 to this at every level.
inline constexpr int FIVE_NUMBER_LARGEST = 18;
// Targets are values 1 to this; a partial result above it is not carried on
// by the counting passes.
inline constexpr int FIVE_NUMBER_HIGHEST_TARGET = 50;

// A to E at indexes 0 to 4 (positions 1 to 5), ascending.
using FiveNumbers = std::array<int, 5>;

// "A" for position 1 to "E" for position 5; throws std::out_of_range otherwise.
const char* five_number_letter(int position);

// ---- Drawing ----

// Draws five different numbers from 1 to FIVE_NUMBER_LARGEST: positions 1 to
// 5 in turn, each whole_part(18 x r) + 1, each drawn again at once while it
// equals one drawn before it; then sorted ascending. A chance that keeps
// giving taken numbers (only a scripted one does) cannot hold the draw up:
// after MOST_REDRAWS_OF_A_NUMBER redraws the next free number above the last
// one drawn is taken, going round from 18 to 1.
inline constexpr int MOST_REDRAWS_OF_A_NUMBER = 100;
FiveNumbers draw_five_numbers(forms::Chance& chance);

// ---- The counting passes ----

// Which step routine a pass combines with.
enum class FivePassRoutine {
    full,  // compute_step_results
    easy,  // compute_easy_step_results
};

// The first step of one counted solution: the numbers at positions a and b
// (a < b, so first_number < second_number) and the first step's result.
// first_number 0 means nothing is recorded.
struct FiveNumberFirstStep {
    int first_number = 0;
    int second_number = 0;
    int first_result = 0;
    int first_position = 0;   // a, 1 to 5
    int second_position = 0;  // b, 1 to 5

    bool empty() const { return first_number == 0; }
    bool operator==(const FiveNumberFirstStep&) const = default;
};

// Indexed by value 1 to FIVE_NUMBER_HIGHEST_TARGET; element 0 stays unused.
using FiveValueCounts = std::array<int, FIVE_NUMBER_HIGHEST_TARGET + 1>;
using FiveNumberFirstSteps = std::array<FiveNumberFirstStep, FIVE_NUMBER_HIGHEST_TARGET + 1>;

struct FivePassCounts {
    // How many (assignment, shape, operations) reach each value.
    FiveValueCounts solution_count{};
    // For each reached value, the first step of the last shape-1 solution
    // counted, or, for a value that shape 1 does not reach, of the first.
    FiveNumberFirstSteps recorded_solution{};
};

// One pass: the 60 assignments of the roles a, b, c, d, e to the positions (a
// from 1 to 5, b from a + 1 to 5, then c, d and e each from 1 to 5 skipping
// the positions taken) and for each, in this order, the three shapes
//   1: ((a.b).c).(d.e)  when 2c >= a + b, d < e and 3(d + e) >= 2(a + b + c),
//   2: ((a.b).(c.d)).e  when a + b <= c + d, c < d and e >= 3,
//   3: (a.b).((c.d).e)  when c < d, c + d <= 2e and 2(c + d + e) >= 3(a + b)
// (conditions on positions, not values). Every partial result must be usable
// (not impossible_result, not above FIVE_NUMBER_HIGHEST_TARGET; 0 is usable);
// each of the last combination's four results from 1 to
// FIVE_NUMBER_HIGHEST_TARGET is counted, equal ones separately.
FivePassCounts count_structured_solutions(const FiveNumbers& numbers, FivePassRoutine routine);

// The routine of pass 1: easy at level 1, full at levels 2 to 4. Pass 2 is
// always easy. Throws std::out_of_range for a level outside 1 to 4.
FivePassRoutine five_number_first_pass_routine(int level);

// Whether value t is a candidate target at the level, given its count in
// pass 1 and in pass 2 (the easy operations):
//   level 1: solution_count > 0
//   level 2: solution_count > 5 and easy_solution_count = 0
//   level 3: solution_count > 0 and easy_solution_count = 0
//   level 4: solution_count 1 to 4 and easy_solution_count = 0
bool is_five_number_candidate(int level, int solution_count, int easy_solution_count);

// Whether the level's rule reads the easy count at all (not at level 1,
// whose two passes would count alike).
bool five_number_needs_easy_pass(int level);

// The candidate values, ascending.
std::vector<int> five_number_candidates(int level, const FiveValueCounts& solution_count,
                                        const FiveValueCounts& easy_solution_count);

// k = whole_part(K x r + 1) for K candidates, and the k-th candidate.
// Throws std::invalid_argument when there is none.
int choose_five_number_target(const std::vector<int>& candidates, forms::Chance& chance);

// The first hint for a recorded first step (x, y, r), x < y, letters X and Y:
// " HINT   " and then, by the last of these that holds,
//   r = x + y:  X + Y,   r = y - x:  Y - X,   r = x * y:  X x Y,
//   r = y / x (as a fraction):  Y / X,
// then " = " and spaced_number(r); e.g. " HINT   D / B =  2" for 2 and 4 with
// result 2. Throws std::invalid_argument for an empty record or one that no
// test describes.
std::string compose_five_number_hint(const FiveNumberFirstStep& first_step);

struct FiveNumberProblem {
    FiveNumbers numbers{};
    int target_number = 0;
    // The first step that the hint names.
    FiveNumberFirstStep recorded_solution;
    std::string hint_text;
};

// A draw is given up for the walk below after this many draws in a row
// without a candidate. At most about one draw in five has none (level 2), so
// a real chance does not get there.
inline constexpr int MOST_REJECTED_DRAWS = 100;

// Poses one problem of the level (1 to 4; otherwise std::out_of_range): draws
// the numbers, runs the passes, and draws again until some value is a
// candidate; then chooses the target and composes the hint. After
// MOST_REJECTED_DRAWS draws in a row without a candidate (a scripted chance
// that keeps giving the same numbers) the numbers are no longer drawn: the
// sets of five are walked in ascending order from the last one drawn, going
// round, to the first with a candidate, which every level has.
FiveNumberProblem generate_five_number_problem(int level, forms::Chance& chance);

// ---- Judging step 1: the continuation search ----

enum class ContinuationShape {
    A,  // (X.p).(q.r)
    B,  // ((X.p).q).r
    C,  // (X.(p.q)).r
    D,  // ((p.q).r).X
};

// The first way found to go on from a step-1 result X with the three unused
// numbers p, q and r to the target. Positions are those of the five numbers.
struct ContinuationHit {
    int pass = 0;  // 1 or 2
    ContinuationShape shape = ContinuationShape::A;
    int p = 0, q = 0, r = 0;
    int p_position = 0, q_position = 0, r_position = 0;
    // The first combination: X.p for shapes A and B, p.q for C and D.
    int first_operation = 0;
    int first_value = 0;
    // The second: q.r (A), first.q (B), X.first (C), first.r (D).
    int second_operation = 0;
    int second_value = 0;
    // The last combination, whose result is the target:
    // first.second (A), second.r (B and C), second.X (D).
    int final_operation = 0;

    bool operator==(const ContinuationHit&) const = default;
};

// Whether X and the three numbers not used by step 1 can reach the target,
// and the first way found. first_operand and second_operand are the numbers
// of step 1 as shown (the larger first for a subtraction or division); they
// must be two different numbers of the five, otherwise std::invalid_argument.
//
// The unused numbers are taken in ascending order as positions 3 to 5; their
// six orders (3,4,5), (3,5,4), (4,3,5), (4,5,3), (5,3,4), (5,4,3) give p, q
// and r, and for each order the shapes A, B, C, D are tried, operations
// nested with the first combination outermost, the last combination's results
// compared with the target in operation order. Pass 1 carries on no partial
// result above 50 and is skipped when X is above 50; pass 2 leaves out only
// impossible results. The first final result equal to the target is the hit.
std::optional<ContinuationHit> continuation_search(const FiveNumbers& numbers, int first_operand,
                                                   int second_operand, int step_one_result,
                                                   int target);

// The second hint for a right step 1 and its hit: "HINT  ", then the next step
// written with letters, the step-1 result as its step in brackets, e.g.
// "HINT  (E - D) X A =  2" or "HINT  A X B =  10". The step text takes the
// last of F + S, F - S, F X S, F / S (as a fraction) that equals X.
// Throws std::invalid_argument when the operands are not two of the numbers
// or no operation of them gives step_one_result.
std::string compose_second_hint(const FiveNumbers& numbers, int first_operand, int second_operand,
                                int step_one_result, const ContinuationHit& hit);

// ---- Judging step 2: the completion search ----

// Sources of the values a step can use: 0 to 4 the squares A to E, then the
// results of steps 1, 2 and 3.
inline constexpr int FIRST_STEP_RESULT_SOURCE = 5;
inline constexpr int SECOND_STEP_RESULT_SOURCE = 6;
inline constexpr int THIRD_STEP_RESULT_SOURCE = 7;

struct SourcedValue {
    int value = 0;
    int source = 0;

    bool operator==(const SourcedValue&) const = default;
};

// The three values available after step 2 ordered largest first by three
// compare-exchanges (first with second, first with third, second with third),
// each exchanging only when the earlier value is the smaller, so that equal
// values keep their order.
std::array<SourcedValue, 3> order_largest_first(std::array<SourcedValue, 3> values);

// Steps 3 and 4 as found.
struct CompletionHit {
    int pass = 0;     // 1 or 2
    int pairing = 0;  // 1: first with second, 2: first with third, 3: second with third
    // Step 3: the pair, the larger first, and its result s.
    SourcedValue pair_first;
    SourcedValue pair_second;
    int step_three_operation = 0;
    int step_three_result = 0;
    // Step 4: the remaining value with s, operation step_four_operation.
    SourcedValue remaining;
    int step_four_operation = 0;
    // Step 4 as shown: the larger first, and the remaining value first when
    // the two are equal; s has the source THIRD_STEP_RESULT_SOURCE.
    SourcedValue step_four_first;
    SourcedValue step_four_second;

    bool operator==(const CompletionHit&) const = default;
};

// Whether the three available values (gathered in source order) reach the
// target in two steps, and the first way found: ordered largest first, then
// the pairings first with second, first with third, second with third; for
// each, the step-3 results by operation, each usable one combined with the
// remaining value, the results compared with the target by operation. Pass 1
// uses a step-3 result only when it is 50 or less, pass 2 any that is not
// impossible.
std::optional<CompletionHit> completion_search(const std::array<SourcedValue, 3>& available,
                                               int target);

}  // namespace quorbit
