// The problems of the four-number puzzle: four different numbers A to D, in
// ascending order, and a target from 1 to 50 to reach in three steps, each
// combining two values; at levels 3 and 4 sometimes a target that cannot be
// reached at all. Also the searches that judge the player's steps and give
// the second hint.
//
// Everything here is a function of its arguments and of the random fractions
// it asks the chance for; the draws come in a fixed order (A, B until it
// differs from A, C until it differs from both, D until it differs from all
// three; then the unsolvable decision at levels 3 and 4; then the unreachable
// rank and the rank k of the target), and a draw without a target starts over
// from A. The chance is never reseeded here: the window does that once per
// problem start.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "forms/services.h"
#include "puzzle3/step_results.h"
#include "puzzle3/three_number_problem.h"

namespace quorbit {

// Targets and counted values run from 1 to HIGHEST_TARGET (50) inclusive;
// ValueCounts is indexed by value, element 0 unused.
inline constexpr int FOUR_NUMBER_LEVELS = 4;

// The numbers of a problem: A to D at indexes 0 to 3, distinct and ascending.
// Positions (1 to 4) and letters ("A" to "D") name them in the hints.
using FourNumbers = std::array<int, 4>;

// "A" to "D" for position 1 to 4; throws std::out_of_range for any other.
const char* position_letter(int position);

// The first step of one solution that reaches a value: its two numbers with
// their positions (first_position < second_position, so the first number is
// the smaller) and the step's result. A first number of 0 means that nothing
// is recorded (every given number is at least 1).
struct RecordedSolution {
    int first_number = 0;
    int first_position = 0;
    int second_number = 0;
    int second_position = 0;
    int result = 0;

    bool recorded() const { return first_number != 0; }
    bool operator==(const RecordedSolution&) const = default;
};

using RecordedSolutions = std::array<RecordedSolution, HIGHEST_TARGET + 1>;

// The operation set of a search: compute_step_results, or
// compute_easy_step_results (level 1, and the easy pass of levels 2 to 4).
enum class OperationSet { full, easy };

// Which intermediate results (first and second step) a path may go on with.
enum class IntermediateLimit {
    up_to_highest_target,  // 0 to 50: the search and the easy pass
    none,                  // any but impossible_result: the unsolvable recount
};

// What the search finds: for each value 1 to 50 the number of paths that
// reach it, and the first step of one of them.
struct SolutionSearch {
    ValueCounts solution_count{};
    RecordedSolutions recorded_solution{};
};

// The largest number drawn at a level (1 to 4): 10, 12, 12, 12. Any other
// level throws std::out_of_range, as do all functions here that take a level.
int four_number_largest(int level);

// Draws A to D for the level, each from 1 to four_number_largest(level) and
// again until it differs from those before it, and sorts them ascending.
FourNumbers draw_four_numbers(int level, forms::Chance& chance);

// Every path of two shapes, chained ((p o q) o r) o s and paired
// (p o q) o (r o s), over the twelve orderings: {p, q} the pairs of positions
// in order (1,2), (1,3), (1,4), (2,3), (2,4), (3,4), and r, s the other two in
// either order, the lower first. Operations are tried 1 to 4, first step
// outermost; within an ordering the chained paths come first. An intermediate
// result goes on when it is not impossible_result and within the limit; every
// final result from 1 to 50 counts one path. recorded_solution(t) is the first
// step of the last chained path to reach t or, when no chained path does, of
// the first paired path.
SolutionSearch search_solutions(const FourNumbers& numbers, OperationSet operations,
                                IntermediateLimit limit = IntermediateLimit::up_to_highest_target);

// K, the range of the rank of a solvable target: at level 1 the count of
// reachable values; at levels 2 to 4 of reachable values with no easy path.
int candidate_count(int level, const ValueCounts& solution_count,
                    const ValueCounts& easy_solution_count);

// Walks the values 1 to 50 upwards. A solvable problem's target is the k-th
// reachable value (at level 4 only values with no easy path are counted); an
// unsolvable one's the k_unreachable-th value that nothing reaches. Empty when
// the walk runs out first.
std::optional<int> walk_to_target(int level, bool unsolvable_problem,
                                  const ValueCounts& solution_count,
                                  const ValueCounts& easy_solution_count, int k_unreachable,
                                  int k);

// The first hint: hint_prefix(combat_game), the step as the player would
// enter it, " = " and the spaced result, e.g. "HINT    B + D =  12". The sign
// is read from the values: of x + y, y - x, x X y and y / x (x the smaller),
// the last that gives the result is named, so C / A is preferred to A X C
// when A is 1. An unsolvable problem's hint is "Oops - there is no solution!"
// with no prefix. Throws std::invalid_argument for a solvable problem without
// a recorded step.
std::string first_hint_text(const RecordedSolution& step, bool unsolvable_problem,
                            bool combat_game);

struct FourNumberProblem {
    FourNumbers numbers{};
    int target_number = 0;
    bool unsolvable_problem = false;
    // The recorded first step towards the target; nothing when unsolvable.
    RecordedSolution recorded_solution;
    std::string hint_text;
    // The game's count of unsolvable problems, this one included.
    int unsolvable_count = 0;
};

// Poses one problem of the level (1 to 4): draws the numbers, searches them
// (with the easy operations at level 1, and at levels 2 to 4 with the full
// ones and once more with the easy ones), decides on an unsolvable problem,
// draws the unreachable rank (1 to 5) and k (1 to K), recounts an unsolvable
// problem without limits on intermediate results and walks to the target,
// starting over from the numbers until a target is found; then composes the
// first hint. problem_number is the number of the problem being posed (1 for
// the first of a game); unsolvable_count counts the unsolvable problems posed
// before it in this game.
FourNumberProblem generate_four_number_problem(int level, int problem_number,
                                               int unsolvable_count, bool combat_game,
                                               forms::Chance& chance);

// ---- Judging the player's steps ----

// Whether the values in play (1 to 4 of them, 0 or more each) can still be
// combined into target_number: two of them at a time by compute_step_results,
// the result joining the others, until one value is left. Intermediate
// results have no limit; only impossible_result stops a way (so nothing is
// ever divided by 0). Two values: whether one of their four results is the
// target, as row 2 is judged.
bool target_reachable(std::span<const int> values, int target_number);

// The continuation of a completed first step.
struct Continuation {
    bool reaches_target = false;
    // "HINT  " and the second step of a way to finish, e.g. "HINT  C + D =  9"
    // or "HINT  (A + B) X C =  21"; empty when the target is out of reach.
    std::string second_hint_text;
};

// Judges row 1: whether first_result, with the two numbers the step did not
// use, can reach target_number, and names the second step of the first way
// found. first_operand and second_operand are the row's numbers as entered
// (the larger first for subtraction and division); they must be two different
// given numbers, and first_result one of their four results read in that
// order, else std::invalid_argument is thrown.
//
// The four numbers are rearranged (operands at 1 and 2, the other two at 3
// and 4) and the step is named "(" + letter + sign + letter + ")", the last
// matching of +, -, X, / winning. Then a limited pass (nothing when the result
// is above 51; pair results up to 51 and second results up to 50) and an
// unlimited pass each try (c, d) = (3, 4) and (4, 3): first the result with
// the pair c o d, then the result with c and that with d. The first way found
// is named.
Continuation search_continuation(const FourNumbers& numbers, int first_operand,
                                 int second_operand, int first_result, int target_number);

// Whether a division of x by y (either order) must be refused because it does
// not come out even. A division with 0 is always refused.
bool division_refused(int x, int y);

}  // namespace quorbit
