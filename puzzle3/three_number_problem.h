// The problems of the three-number puzzle: three different numbers A, B and C
// and a target to reach from them in two steps (two of the numbers, then the
// result with the third), or at levels 3 and 4 sometimes a target that cannot
// be reached at all.
//
// Everything here is a function of its arguments and of the random fractions
// it asks the chance for; the draws come in a fixed order (A, B until it
// differs from A, C until it differs from both, again from A while the sum is
// too small; then the unsolvable decision at levels 3 and 4; then u and k of
// the target choice), and a rejected problem starts over from A.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "forms/services.h"

namespace quorbit {

inline constexpr int THREE_NUMBER_LEVELS = 4;
// Targets are values 1 to HIGHEST_TARGET; a two-step result must lie below it.
inline constexpr int HIGHEST_TARGET = 50;
// No game poses more unsolvable problems than this.
inline constexpr int MOST_UNSOLVABLE_PER_GAME = 2;

// The numbers of a problem: A, B and C at indexes 0, 1 and 2.
using ThreeNumbers = std::array<int, 3>;

// Pair kinds: the two numbers a first step combines.
enum : int { PAIR_A_B = 1, PAIR_A_C = 2, PAIR_B_C = 3 };

// The first step of a path: pair kind, the pair's first number, the operation
// number and the pair's second number, as found (not yet ordered for showing).
// A pair kind of 0 means no step was recorded.
struct FirstStep {
    int pair_kind = 0;
    int first_number = 0;
    int operation = 0;
    int second_number = 0;

    bool operator==(const FirstStep&) const = default;
};

// Indexed by value 1 to HIGHEST_TARGET; element 0 is unused and stays 0.
using ValueCounts = std::array<int, HIGHEST_TARGET + 1>;
using FirstSteps = std::array<FirstStep, HIGHEST_TARGET + 1>;

// What the enumeration finds: for each value, how many two-step paths reach it
// (0: unreachable), and the first step of the first path found.
struct PathTable {
    ValueCounts solution_count{};
    FirstSteps first_step{};
};

// How large a first step's result may be for the path to count.
enum class FirstResultLimit {
    below_highest_target,  // 0 to 49: the ordinary count
    none,                  // 0 and up: the recount for an unsolvable problem
};

// Per level (1 to 4; any other level throws std::out_of_range):
// the largest number drawn (10, 15, 15, 18),
int largest_number(int level);
// the smallest sum A + B + C accepted (0, 18, 18, 24),
int smallest_sum(int level);
// and K, the range of the rank k of the target among the eligible values (3, 8, 8, 3).
int target_rank_range(int level);

// Draws A, B and C for the level: each a whole number from 1 to
// largest_number(level), B again until it differs from A, C until it differs
// from both, and the whole draw again from A while the sum is below
// smallest_sum(level).
ThreeNumbers draw_three_numbers(int level, forms::Chance& chance);

// Every two-step path over the pairs A with B, A with C, B with C (in that
// order; the remaining number is C, B, A), first-step operations 1 to 4, then
// second-step operations 1 to 4. A path counts when its first result is within
// the limit and its second result t is 1 to 49; first_step(t) is the first
// step of the first path to reach t. At most 48 paths in all; equal
// expressions along different pairs count separately.
PathTable enumerate_paths(const ThreeNumbers& numbers,
                          FirstResultLimit limit = FirstResultLimit::below_highest_target);

// Level one counts only what addition and subtraction reach: a mark (1) for
// every positive value of +-A +-B +-C, and, for a number that is 1, the sum
// and the difference of the other two (multiplying or dividing by the 1).
ValueCounts level_one_marks(const ThreeNumbers& numbers);

// Whether the problem is to have no solution. Levels 1 and 2: never, and
// nothing is drawn. Levels 3 and 4: one draw from 1 to 4, unsolvable on a 3;
// never once unsolvable_count has reached 2; always at problems 9 and 10 while
// it is below 2. problem_number is the number of the problem being posed.
bool decide_unsolvable(int level, int problem_number, int unsolvable_count,
                       forms::Chance& chance);

// Levels 2 to 4 want at least 8 reachable values from 1 to 30; level 4 also
// at least 3 values from 1 to 30 with exactly one path. Level 1 takes any.
bool acceptable_problem(int level, const ValueCounts& solution_count);

// Draws u from 1 to 5, then k from 1 to target_rank_range(level), and walks
// the values 1 to 50 upwards. A solvable problem's target is the k-th eligible
// value (reachable; at level 4 only with exactly one path), an unsolvable
// one's the u-th unreachable value. Empty when the walk runs out first.
std::optional<int> choose_target(int level, bool unsolvable_problem,
                                 const ValueCounts& solution_count, forms::Chance& chance);

// "HINT    ", or in Combat "First step of problem:  ".
std::string hint_prefix(bool combat_game);

// The hint: the prefix, then the first step as the player would enter it,
// larger number first for subtraction and division, e.g. "HINT    B / A =  3"
// for 4 / 12 on the pair A, B. An unsolvable problem's hint is
// "Oops - there is no solution!" with no prefix.
std::string compose_hint(const FirstStep& first_step, bool unsolvable_problem, bool combat_game);

struct ThreeNumberProblem {
    ThreeNumbers numbers{};
    int target_number = 0;
    bool unsolvable_problem = false;
    // The recorded first step towards the target; pair kind 0 when unsolvable.
    FirstStep first_step;
    std::string hint_text;
    // The game's count of unsolvable problems, this one included.
    int unsolvable_count = 0;
};

// Poses one problem of the level (1 to 4): draws numbers, enumerates, decides
// on an unsolvable problem and recounts for it, recounts for level one, tests
// acceptance and chooses the target, starting over from the numbers until a
// problem is accepted; then composes the hint. problem_number is the number of
// the problem being posed (1 for the first of a game); unsolvable_count counts
// the unsolvable problems posed before it in this game.
ThreeNumberProblem generate_three_number_problem(int level, int problem_number,
                                                 int unsolvable_count, bool combat_game,
                                                 forms::Chance& chance);

}  // namespace quorbit
