/*
 * Checks the three-number problem generator piece by piece: the number draw, the count of paths to
 * each value, the level-one marks, the unsolvable decision, acceptance, the target choice and the
 * hint, then whole problems and whole games. The expected values come from a model written out
 * separately here: combine, all_paths, reached and model walk every way to join three numbers in
 * the same order as the generator, so counts and first steps can be compared one value at a time.
 * ScriptedDraws feeds exact draws, and a test can assert that none are left over or that an extra
 * draw throws. SeededChance drives the long game runs, which check rules rather than exact values.
 */
#include "puzzle3/three_number_problem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "forms/services.h"
#include "tests/support/strict_draws.h"
#include "puzzle3/step_results.h"

namespace quorbit {

// Lets gtest print a FirstStep as its four fields in failure messages.
void PrintTo(const FirstStep& s, std::ostream* os) {
    *os << "(" << s.pair_kind << ", " << s.first_number << ", " << s.operation << ", "
        << s.second_number << ")";
}

namespace {

// The levels' ranges, as the tests expect them (index = level).
constexpr int LARGEST[] = {0, 10, 15, 15, 18};
// The sum a + b + c must reach this at each level; the 0 at level 1 means there is no limit.
constexpr int SMALLEST_SUM[] = {0, 0, 18, 18, 24};
// k is drawn from 1 to this, per level, and picks the k-th eligible target.
constexpr int TARGET_RANKS[] = {0, 3, 8, 8, 3};
// The unsolvable decision is one draw out of 4; the decision test shows that only 3 makes a
// problem unsolvable.
constexpr int DECISION_RANGE = 4;
// u is drawn from 1 to 5 and picks the u-th value that cannot be reached.
constexpr int UNREACHABLE_RANKS = 5;
constexpr const char* NO_SOLUTION_HINT = "Oops - there is no solution!";

// Hands out the whole numbers it is told, as fractions, once each and in
// order. A draw beyond the script fails the test by an exception, which also
// ends a generator that would otherwise start over for ever.
class ScriptedDraws : public testing_support::StrictDraws<ScriptedDraws> {
public:
    // Each value v is scripted as v out of the level's largest number, so the same list of whole
    // numbers works at any level.
    ScriptedDraws& numbers(int level, std::initializer_list<int> values) {
        for (int v : values) then(v, LARGEST[level]);
        return self();
    }
    // solvable() scripts 1 and unsolvable() scripts 3 out of DECISION_RANGE; only 3 decides
    // unsolvable.
    ScriptedDraws& solvable() { return then(1, DECISION_RANGE); }
    ScriptedDraws& unsolvable() { return then(3, DECISION_RANGE); }
    // Scripts u before k, because the generator draws them in that order. Both are drawn even when
    // only one is used, as the tests with draws.left() equal to 0 show.
    ScriptedDraws& target(int level, int u, int k) {
        return then(u, UNREACHABLE_RANKS).then(k, TARGET_RANKS[level]);
    }};

// ---- The ways to combine three numbers, written out on their own ----

// x combined with y, or nothing where the operation may not give a result.
std::optional<long long> combine(int operation, long long x, long long y) {
    switch (operation) {
        case 1: return x + y;
        // Subtraction always gives the non-negative difference, so the order of x and y does not
        // matter.
        case 2: return x > y ? x - y : y - x;
        case 3:
            // Products of 10000 or more give no result.
            if (x * y >= 10000) return std::nullopt;
            return x * y;
        case 4: {
            // Division is always larger by smaller and only when exact: 12 and 4 give 3, 4 and 12
            // also give 3, and 9 and 4 give nothing. A zero divisor gives nothing.
            const long long big = std::max(x, y), small = std::min(x, y);
            if (small == 0 || big % small != 0) return std::nullopt;
            return big / small;
        }
    }
    // An operation outside 1 to 4 reaches nothing.
    return std::nullopt;
}

struct Path {
    // pair_kind 1, 2 or 3 names the pair joined first: A with B, A with C, or B with C.
    int pair_kind;
    int first, second, remaining;  // indexes into the numbers
    int op1, op2;
};

// Every path in the order of the enumeration.
std::vector<Path> all_paths() {
    std::vector<Path> paths;
    // Each row holds the pair joined first, then the number left over. Rows are in pair_kind
    // order.
    const int pairs[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
    // 3 pairs times 4 first operations times 4 second operations give 48 paths. The nesting order
    // matters, because model() keeps the first step of the first path that reaches each value.
    for (int p = 0; p < 3; ++p)
        for (int op1 = 1; op1 <= 4; ++op1)
            for (int op2 = 1; op2 <= 4; ++op2)
                paths.push_back({p + 1, pairs[p][0], pairs[p][1], pairs[p][2], op1, op2});
    return paths;
}

// What a path reaches, if its first result is allowed and its end is 1 to 49.
std::optional<int> reached(const ThreeNumbers& n, const Path& path, bool any_first_result) {
    const auto r = combine(path.op1, n[path.first], n[path.second]);
    // Unless any_first_result is set, a first result of 50 or more ends the path. For 6, 9, 12,
    // the product 6 X 12 = 72 stops here, although 72 / 9 would reach 8.
    if (!r || (!any_first_result && *r >= 50)) return std::nullopt;
    const auto t = combine(path.op2, n[path.remaining], *r);
    // Only totals from 1 to 49 count, so count[50] in a Model stays 0.
    if (!t || *t < 1 || *t > 49) return std::nullopt;
    return static_cast<int>(*t);
}

struct Model {
    // Both arrays are indexed by the value reached, 0 to 50, like ValueCounts.
    std::array<int, 51> count{};
    std::array<FirstStep, 51> first{};
};

Model model(const ThreeNumbers& n, bool any_first_result = false) {
    Model m;
    for (const Path& path : all_paths()) {
        const auto t = reached(n, path, any_first_result);
        if (!t) continue;
        // The post-increment records a first step only when a value's count goes from 0 to 1, so
        // later paths to the same value do not replace it.
        if (m.count[*t]++ == 0)
            m.first[*t] = {path.pair_kind, n[path.first], path.op1, n[path.second]};
    }
    return m;
}

// Level one: what paths reach with addition and subtraction only, or with
// multiplication and division by a given number that is 1.
std::set<int> model_level_one(const ThreeNumbers& n) {
    std::set<int> values;
    for (const Path& path : all_paths()) {
        // In the first step the 1 may be either number of the pair. In the second step it must be
        // the remaining number, so a first result of 1 does not allow multiplication or division.
        const bool by_one_first = n[path.first] == 1 || n[path.second] == 1;
        const bool by_one_second = n[path.remaining] == 1;
        if (path.op1 > 2 && !by_one_first) continue;
        if (path.op2 > 2 && !by_one_second) continue;
        if (const auto t = reached(n, path, false)) values.insert(*t);
    }
    return values;
}

// Collects the values 1 to 50 that are marked. It also checks that level_one_marks only marks each
// value, with a count of 0 or 1, rather than counting paths.
std::set<int> marked(const ValueCounts& counts) {
    std::set<int> values;
    for (int v = 1; v <= 50; ++v) {
        EXPECT_TRUE(counts[v] == 0 || counts[v] == 1) << "value " << v;
        if (counts[v] > 0) values.insert(v);
    }
    return values;
}

template <typename Visit>
void for_each_triple(int largest, Visit visit) {
    // Visits ordered triples of different numbers, so each set of three comes in all 6 orders.
    // With 18 as the largest that makes 18 * 17 * 16 = 4896 triples.
    for (int a = 1; a <= largest; ++a)
        for (int b = 1; b <= largest; ++b)
            for (int c = 1; c <= largest; ++c)
                if (a != b && a != c && b != c) visit(ThreeNumbers{a, b, c});
}

std::string text(const ThreeNumbers& n) {
    return std::to_string(n[0]) + " " + std::to_string(n[1]) + " " + std::to_string(n[2]);
}

// ---- Drawing ----

TEST(DrawThreeNumbers, DrawsEachNumberFromOneToTheLevelsLargest) {
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        ScriptedDraws draws;
        // The fractions 0.0, 0.99999 and 0.5 give 1, the largest and half the largest plus one; at
        // level 2 that is 1, 15 and 8. Every sum clears the level's limit, so exactly three draws
        // are used.
        draws.fraction(0.0).fraction(0.99999).fraction(0.5);
        const int largest = LARGEST[level];
        EXPECT_EQ(draw_three_numbers(level, draws), (ThreeNumbers{1, largest, largest / 2 + 1}));
        EXPECT_EQ(draws.left(), 0u);
    }
}

TEST(DrawThreeNumbers, DrawsBAndCAgainUntilAllThreeDiffer) {
    ScriptedDraws draws;
    // A = 5 is kept. B equals A twice, so B and C are drawn again twice, giving 5, 7, 9 after six
    // draws.
    draws.numbers(1, {5, 5, 7, 5, 7, 9});
    EXPECT_EQ(draw_three_numbers(1, draws), (ThreeNumbers{5, 7, 9}));
    EXPECT_EQ(draws.left(), 0u);
}

TEST(DrawThreeNumbers, DrawsAgainFromAWhileTheSumIsTooSmall) {
    struct Case {
        int level;
        std::initializer_list<int> script;
        ThreeNumbers expected;
    };
    // After the B and C redraws, a sum below the limit redraws all three, starting again from A.
    // In the last case 1 + 2 + 3 = 6 is too small, then 3, 3 brings a B redraw, and 3 + 9 + 12 =
    // 24 passes.
    const Case cases[] = {
        {1, {1, 2, 3}, {1, 2, 3}},                      // no limit at level 1
        {2, {4, 6, 7, 4, 6, 8}, {4, 6, 8}},             // 17 is too small, 18 will do
        {3, {4, 6, 7, 4, 6, 8}, {4, 6, 8}},
        {4, {5, 8, 10, 5, 8, 11}, {5, 8, 11}},          // 23 is too small, 24 will do
        {4, {1, 2, 3, 3, 3, 9, 9, 12}, {3, 9, 12}},    // B and C redrawn inside a redraw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", expecting " << text(c.expected));
        ScriptedDraws draws;
        draws.numbers(c.level, c.script);
        EXPECT_EQ(draw_three_numbers(c.level, draws), c.expected);
        EXPECT_EQ(draws.left(), 0u);
    }
}

// ---- Counting the ways ----

TEST(EnumeratePaths, AgreesWithEveryPathWrittenOut) {
    int triples = 0;
    for_each_triple(LARGEST[4], [&](const ThreeNumbers& n) {
        ++triples;
        // Both first-result limits are compared. Count 0 means no first step is stored, so first
        // steps are compared only where a path exists.
        for (bool any_first : {false, true}) {
            const PathTable table = enumerate_paths(
                n, any_first ? FirstResultLimit::none : FirstResultLimit::below_highest_target);
            const Model expected = model(n, any_first);
            for (int v = 1; v <= 50; ++v) {
                ASSERT_EQ(table.solution_count[v], expected.count[v])
                    << text(n) << (any_first ? " any first result" : "") << ", value " << v;
                if (expected.count[v] > 0) {
                    ASSERT_EQ(table.first_step[v], expected.first[v]) << text(n) << ", value " << v;
                }
            }
            // Value 0 is never a target, and no path may count it.
            ASSERT_EQ(table.solution_count[0], 0);
        }
    });
    EXPECT_EQ(triples, 18 * 17 * 16);
}

TEST(EnumeratePaths, LargeFirstResultsCountOnlyInTheRecount) {
    // 6 X 12 = 72 and 72 / 9 = 8: the only way to 8 passes through 72.
    const ThreeNumbers n{6, 9, 12};
    // The default limit behaves like below_highest_target, refusing first results of 50 or more.
    EXPECT_EQ(enumerate_paths(n).solution_count[8], 0);
    EXPECT_EQ(enumerate_paths(n, FirstResultLimit::none).solution_count[8], 1);
}

TEST(LevelOneMarks, MarkTheValuesOfAdditionAndSubtraction) {
    struct Case {
        ThreeNumbers numbers;
        std::set<int> values;
    };
    // For 2, 5, 9 the values come from 9 - 7, 9 - 3, 9 + 3 and 9 + 7, where 7 and 3 are the sum
    // and difference of 2 and 5.
    const Case cases[] = {
        {{2, 5, 9}, {2, 6, 12, 16}},
        {{1, 4, 6}, {1, 2, 3, 9, 10, 11}},  // 10 and 2: 4 + 6 and 6 - 4 times 1
        {{4, 1, 6}, {1, 2, 3, 9, 10, 11}},  // the 1 may stand anywhere
        {{4, 6, 1}, {1, 2, 3, 9, 10, 11}},
        {{10, 9, 8}, {7, 9, 11, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.numbers));
        EXPECT_EQ(marked(level_one_marks(c.numbers)), c.values);
    }
}

// Exhaustive over every triple up to 10, against the separate level-one model.
TEST(LevelOneMarks, AreWhatAdditionSubtractionAndTheNumberOneReach) {
    for_each_triple(LARGEST[1], [](const ThreeNumbers& n) {
        ASSERT_EQ(marked(level_one_marks(n)), model_level_one(n)) << text(n);
    });
}

// ---- Unsolvable problems ----

TEST(DecideUnsolvable, OneInFourAtLevelsThreeAndFourAndForcedAtNineAndTen) {
    struct Case {
        int level, problem_number, unsolvable_count;
        int draw;  // 0: nothing may be drawn
        bool expected;
    };
    // Every case asserts that no scripted draw is left over. So at problems 9 and 10, and at the
    // cap of two, the decision is still drawn before the count or the problem number overrides it;
    // only levels 1 and 2 skip the draw.
    const Case cases[] = {
        {1, 9, 0, 0, false},   // levels 1 and 2 never draw
        {2, 10, 0, 0, false},
        {3, 1, 0, 3, true},
        {3, 1, 0, 1, false},
        {3, 1, 0, 2, false},
        {4, 1, 0, 4, false},
        {4, 5, 1, 3, true},
        {3, 5, 2, 3, false},   // two is the most in a game
        {3, 9, 0, 1, true},    // forced at 9 and 10 while fewer than two came before
        {4, 9, 1, 2, true},
        {3, 10, 1, 4, true},
        {4, 10, 0, 1, true},
        {3, 9, 2, 3, false},
        {4, 10, 2, 1, false},
        {3, 8, 1, 1, false},   // only 9 and 10 are forced
        {4, 11, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", problem " << c.problem_number
                                        << ", " << c.unsolvable_count << " before");
        ScriptedDraws draws;
        if (c.draw != 0) draws.then(c.draw, DECISION_RANGE);
        EXPECT_EQ(decide_unsolvable(c.level, c.problem_number, c.unsolvable_count, draws),
                  c.expected);
        EXPECT_EQ(draws.left(), 0u);
    }
}

TEST(ThreeNumberProblem, ProblemsNineAndTenBringATenProblemGameToTwoUnsolvable) {
    struct Case {
        int before;
        bool ninth, tenth;
    };
    // Each case gives the count before problem 9 and the expected outcome of problems 9 and 10.
    // Whatever the count before, the game ends problem 10 with exactly two unsolvable problems.
    const Case cases[] = {{0, true, true}, {1, true, false}, {2, false, false}};
    for (int level = 3; level <= 4; ++level) {
        for (const Case& c : cases) {
            for (std::uint64_t seed = 1; seed <= 20; ++seed) {
                SCOPED_TRACE(testing::Message()
                             << "level " << level << ", " << c.before << " before, seed " << seed);
                forms::SeededChance chance(seed);
                const auto ninth = generate_three_number_problem(level, 9, c.before, false, chance);
                // The tenth problem gets the count returned by the ninth, as a game would pass it
                // on.
                const auto tenth =
                    generate_three_number_problem(level, 10, ninth.unsolvable_count, false, chance);
                EXPECT_EQ(ninth.unsolvable_problem, c.ninth);
                EXPECT_EQ(tenth.unsolvable_problem, c.tenth);
                EXPECT_EQ(tenth.unsolvable_count, 2);
            }
        }
    }
}

TEST(ThreeNumberProblem, UnsolvableTargetIsUnreachableEvenWithLargeFirstResults) {
    // For 6, 9, 12 the values 1, 5, 6, 8, 10 are out of reach with first
    // results below 50, but 8 = 6 X 12 / 9; the recount leaves 1, 5, 6, 10, 12.
    const int expected[] = {0, 1, 5, 6, 10, 12};
    // 6 + 9 + 12 = 27 clears the level 4 sum limit, so the numbers are kept as scripted at both
    // levels. u = 1 to 5 then walks the five unreachable values in order; k is scripted as 1 and
    // drawn but not used.
    for (int level = 3; level <= 4; ++level) {
        for (int u = 1; u <= 5; ++u) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", u " << u);
            ScriptedDraws draws;
            draws.numbers(level, {6, 9, 12}).unsolvable().target(level, u, 1);
            const auto problem = generate_three_number_problem(level, 2, 1, false, draws);
            EXPECT_EQ(draws.left(), 0u);
            EXPECT_EQ(problem.numbers, (ThreeNumbers{6, 9, 12}));
            EXPECT_TRUE(problem.unsolvable_problem);
            EXPECT_EQ(problem.target_number, expected[u]);
            // One unsolvable problem came before, and this one makes two. Its first step is left
            // empty, since there is no solution to hint at.
            EXPECT_EQ(problem.unsolvable_count, 2);
            EXPECT_EQ(problem.hint_text, NO_SOLUTION_HINT);
            EXPECT_EQ(problem.first_step, FirstStep{});
        }
    }
}

// ---- Acceptance and the target ----

ValueCounts counts_of(std::initializer_list<std::pair<int, int>> value_counts) {
    // Values that are not listed keep the zero from ValueCounts{}.
    ValueCounts counts{};
    for (auto [v, c] : value_counts) counts[v] = c;
    return counts;
}

TEST(AcceptableProblem, WantsEightValuesUpToThirtyAndAtLevelFourThreeSinglePaths) {
    struct Case {
        const char* what;
        int level;
        ValueCounts counts;
        bool expected;
    };
    // Only values up to 30 count towards the eight needed. At level 4 at least three of those must
    // have exactly one path, and the eight values are still needed as well. Level 1 accepts
    // anything.
    const Case cases[] = {
        {"nothing at level 1", 1, {}, true},
        {"seven values", 2, counts_of({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}}),
         false},
        {"eight values", 2,
         counts_of({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {30, 2}}), true},
        {"the eighth above 30", 3,
         counts_of({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {31, 9}, {49, 1}}),
         false},
        {"eight values at level 3", 3,
         counts_of({{1, 5}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}), true},
        {"eight values, no single path at level 4", 4,
         counts_of({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}), false},
        {"two single paths", 4,
         counts_of({{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {30, 1}}), false},
        {"three single paths", 4,
         counts_of({{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 2}, {7, 2}, {30, 1}}), true},
        {"the third single path above 30", 4,
         counts_of({{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 2}, {7, 2}, {30, 2}, {31, 1}}),
         false},
        {"three single paths but seven values", 4,
         counts_of({{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}, {7, 2}}), false},
        {"single paths at level 3 do not matter", 3,
         counts_of({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(acceptable_problem(c.level, c.counts), c.expected);
    }
}

TEST(ChooseTarget, DrawsUThenKAndWalksUpFromOne) {
    // 3, 8 and 21 have one path; 5 has two, 13 four.
    const ValueCounts counts = counts_of({{3, 1}, {5, 2}, {8, 1}, {13, 4}, {21, 1}});
    // Every value from 1 to 49 is reachable, which leaves 50 as the only unreachable value.
    ValueCounts all_but_fifty{};
    std::fill(all_but_fifty.begin() + 1, all_but_fifty.end() - 1, 1);
    struct Case {
        int level;
        bool unsolvable;
        const ValueCounts& counts;
        int u, k;
        std::optional<int> expected;
    };
    // The eligible values are 3, 5, 8, 13 and 21, or only 3, 8 and 21 at level 4. The unreachable
    // ones are those with count 0: 1, 2, 4, 6, 7, 9 and so on. For example, u = 3 in an unsolvable
    // problem takes 4, the third of these.
    const Case cases[] = {
        {1, false, counts, 5, 1, 3},
        {1, false, counts, 1, 3, 8},   // u before k: the other order would take 3
        {2, false, counts, 2, 5, 21},
        {3, false, counts, 1, 6, std::nullopt},  // only five are eligible
        {4, false, counts, 5, 1, 3},   // level 4 passes over 5 and 13
        {4, false, counts, 5, 2, 8},
        {4, false, counts, 1, 3, 21},
        {3, true, counts, 1, 8, 1},
        {3, true, counts, 3, 1, 4},
        {4, true, counts, 4, 3, 6},    // 5 is reachable, so neither eligible nor unreachable
        {3, true, counts, 5, 2, 7},
        {3, true, all_but_fifty, 1, 1, 50},
        {4, true, all_but_fifty, 2, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.unsolvable ? " unsolvable" : "")
                                        << ", u " << c.u << ", k " << c.k);
        ScriptedDraws draws;
        draws.target(c.level, c.u, c.k);
        EXPECT_EQ(choose_target(c.level, c.unsolvable, c.counts, draws), c.expected);
        EXPECT_EQ(draws.left(), 0u);
    }
}

// ---- Hints ----

TEST(ComposeHint, ShowsTheFirstStepLargerNumberFirst) {
    struct Case {
        FirstStep step;
        bool unsolvable, combat;
        const char* expected;
    };
    // The letters follow pair_kind: AB, AC or BC. For subtraction and division the larger number
    // is named first, so 3 and 8 become "B - A"; for addition and multiplication the pair order
    // stands. The result follows after "=" and two spaces.
    const Case cases[] = {
        {{1, 3, 2, 8}, false, false, "HINT    B - A =  5"},
        {{1, 8, 2, 3}, false, false, "HINT    A - B =  5"},
        {{1, 4, 4, 12}, false, false, "HINT    B / A =  3"},
        {{1, 12, 4, 4}, false, false, "HINT    A / B =  3"},
        {{2, 6, 1, 9}, false, false, "HINT    A + C =  15"},
        {{2, 2, 4, 8}, false, false, "HINT    C / A =  4"},
        {{2, 9, 3, 2}, false, false, "HINT    A X C =  18"},
        {{3, 4, 3, 7}, false, false, "HINT    B X C =  28"},
        {{3, 4, 2, 9}, false, false, "HINT    C - B =  5"},
        {{3, 9, 1, 4}, false, false, "HINT    B + C =  13"},
        {{1, 6, 1, 7}, false, true, "First step of problem:  A + B =  13"},
        {{3, 2, 4, 14}, false, true, "First step of problem:  C / B =  7"},
        {{}, true, false, NO_SOLUTION_HINT},
        {{}, true, true, NO_SOLUTION_HINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(compose_hint(c.step, c.unsolvable, c.combat), c.expected);
    }
    // The prefix depends only on the combat flag.
    EXPECT_EQ(hint_prefix(false), "HINT    ");
    EXPECT_EQ(hint_prefix(true), "First step of problem:  ");
}

// ---- Whole problems from scripted draws ----

TEST(ThreeNumberProblem, LevelOneTargetsComeFromAdditionAndSubtraction) {
    struct Case {
        ThreeNumbers numbers;
        int k;
        int target;
        const char* hint;
    };
    // For 2, 5, 9 the level-one values are 2, 6, 12 and 16, and k picks among them. The hint,
    // though, is the first step of the first path in the full enumeration, with all operations. So
    // for 1, 4, 6 the target 2 is hinted by 4 - 1 = 3, which then uses 6 / 3, even though level
    // one reaches 2 another way.
    const Case cases[] = {
        {{2, 5, 9}, 1, 2, "HINT    A + B =  7"},   // 9 - 7
        {{2, 5, 9}, 2, 6, "HINT    B - A =  3"},   // 9 - 3
        {{2, 5, 9}, 3, 12, "HINT    B - A =  3"},  // 9 + 3; 16 is beyond k
        {{1, 4, 6}, 1, 1, "HINT    A + B =  5"},
        {{1, 4, 6}, 2, 2, "HINT    B - A =  3"},   // 6 / 3 is first found, for 6 - 4
        {{1, 4, 6}, 3, 3, "HINT    B - A =  3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << text(c.numbers) << ", k " << c.k);
        ScriptedDraws draws;
        // u is 5, so that drawing k first would always give 3.
        draws.numbers(1, {c.numbers[0], c.numbers[1], c.numbers[2]}).target(1, 5, c.k);
        // Problem 9 with none before: at level 1 no decision is drawn, so the script holds only
        // the numbers, u and k.
        const auto problem = generate_three_number_problem(1, 9, 0, false, draws);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(problem.numbers, c.numbers);
        EXPECT_EQ(problem.target_number, c.target);
        EXPECT_FALSE(problem.unsolvable_problem);
        EXPECT_EQ(problem.unsolvable_count, 0);
        EXPECT_EQ(problem.hint_text, c.hint);
    }
}

TEST(ThreeNumberProblem, CombatHintNamesTheFirstStep) {
    ScriptedDraws draws;
    draws.numbers(1, {2, 5, 9}).target(1, 1, 2);
    // The combat flag changes only the hint's prefix; the first step is the same.
    const auto problem = generate_three_number_problem(1, 1, 0, true, draws);
    EXPECT_EQ(problem.hint_text, "First step of problem:  B - A =  3");
    EXPECT_EQ(problem.first_step, (FirstStep{PAIR_A_B, 2, SUBTRACTION, 5}));
}

TEST(ThreeNumberProblem, RejectedProblemStartsOverFromAWithANewDecision) {
    struct Case {
        const char* what;
        int level;
        ScriptedDraws draws;
        int target;
    };
    // The draws are moved into each case and used through a non-const reference, because
    // generating consumes them. A rejected triple drops its decision too: the next triple draws a
    // fresh one at level 4, and none is drawn at level 2.
    Case cases[] = {
        // 5 + 8 + 10 = 23 is redrawn before any decision; 1, 7, 17 reaches
        // too few values (9, 10, 11, 23, 24, 25) and none with one path, and
        // its unsolvable decision goes with it.
        {"level 4", 4,
         std::move(ScriptedDraws{}
                       .numbers(4, {5, 8, 10, 1, 7, 17})
                       .unsolvable()
                       .numbers(4, {6, 9, 12})
                       .solvable()
                       .target(4, 1, 2)),
         7},  // one path each: 4, 7, 11, 36
        // 1, 4, 13 reaches 3, 8, 9, 10, 16, 17, 18 up to 30: seven values.
        {"level 2", 2,
         std::move(ScriptedDraws{}.numbers(2, {1, 4, 13, 6, 9, 12}).target(2, 1, 8)),
         18},  // 2, 3, 4, 7, 9, 11, 15, 18, 27
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problem = generate_three_number_problem(c.level, 3, 0, false, c.draws);
        EXPECT_EQ(c.draws.left(), 0u);
        EXPECT_EQ(problem.numbers, (ThreeNumbers{6, 9, 12}));
        EXPECT_FALSE(problem.unsolvable_problem);
        EXPECT_EQ(problem.unsolvable_count, 0);
        EXPECT_EQ(problem.target_number, c.target);
    }
}

TEST(ThreeNumberProblem, RejectsLevelsOutsideOneToFour) {
    forms::SeededChance chance(1);
    // Levels 0 and 5 throw std::out_of_range instead of drawing anything.
    EXPECT_THROW(generate_three_number_problem(0, 1, 0, false, chance), std::out_of_range);
    EXPECT_THROW(generate_three_number_problem(5, 1, 0, false, chance), std::out_of_range);
}

// ---- Whole games from seeded chance ----

// The rank of v among the values 1 to 50 that pass the test, 0 if it fails it.
template <typename Test>
int rank_among(int v, Test passes) {
    // v's 1-based position among the values that pass, counting up from 1. With the even numbers,
    // 6 has rank 3; an odd v gives 0.
    if (!passes(v)) return 0;
    int rank = 0;
    for (int w = 1; w <= v; ++w)
        if (passes(w)) ++rank;
    return rank;
}

TEST(ThreeNumberGame, EveryProblemKeepsTheRulesOverManyGames) {
    constexpr int GAMES = 250;
    constexpr int PROBLEMS = 25;  // a long Time Trial or Combat game
    for (int level = 1; level <= 4; ++level) {
        int unsolvable_seen = 0;
        for (std::uint64_t seed = 1; seed <= GAMES; ++seed) {
            // Different seeds for each level, so the four levels do not replay the same stream of
            // chance.
            forms::SeededChance chance(seed * 7919 + level);
            int unsolvable_count = 0;
            for (int number = 1; number <= PROBLEMS; ++number) {
                // Even problem numbers are generated as combat problems, so both hint prefixes are
                // checked in every game.
                const auto p = generate_three_number_problem(level, number, unsolvable_count,
                                                             number % 2 == 0, chance);
                SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed
                                                << ", problem " << number << ": " << text(p.numbers)
                                                << " to " << p.target_number);
                const auto [a, b, c] = p.numbers;
                ASSERT_TRUE(a != b && a != c && b != c);
                for (int n : p.numbers) ASSERT_TRUE(n >= 1 && n <= LARGEST[level]);
                ASSERT_GE(a + b + c, SMALLEST_SUM[level]);

                // The model with first results below 50 decides which values are eligible and
                // which first step is expected.
                const Model paths = model(p.numbers);
                if (p.unsolvable_problem) {
                    ASSERT_GE(level, 3);
                    // Unreachability is judged with any first result allowed, so a target
                    // reachable only through a large first result is never counted as unreachable.
                    const Model any_first = model(p.numbers, true);
                    const int rank = rank_among(p.target_number,
                                                [&](int v) { return any_first.count[v] == 0; });
                    ASSERT_TRUE(rank >= 1 && rank <= 5) << "rank among the unreachable " << rank;
                    ASSERT_EQ(p.hint_text, NO_SOLUTION_HINT);
                    ++unsolvable_count;
                    ++unsolvable_seen;
                } else {
                    std::set<int> level_one;
                    if (level == 1) level_one = model_level_one(p.numbers);
                    auto eligible = [&](int v) {
                        if (level == 1) return level_one.count(v) > 0;
                        // Level 1 draws from the level-one values, level 4 from values with one
                        // path, and levels 2 and 3 from any reachable value.
                        if (level == 4) return paths.count[v] == 1;
                        return paths.count[v] > 0;
                    };
                    const int rank = rank_among(p.target_number, eligible);
                    ASSERT_TRUE(rank >= 1 && rank <= TARGET_RANKS[level])
                        << "rank among the eligible " << rank;
                    // The expected first step is from the unrestricted model even at level 1, as
                    // in the scripted level-one test.
                    ASSERT_EQ(p.first_step, paths.first[p.target_number]);
                    ASSERT_EQ(p.hint_text.rfind(hint_prefix(number % 2 == 0), 0), 0u)
                        << p.hint_text;
                }
                ASSERT_EQ(p.unsolvable_count, unsolvable_count);
                if (number == 10) {
                    // By problem 10 the forced decisions bring levels 3 and 4 to exactly two. The
                    // cap of two then holds through problem 25.
                    ASSERT_EQ(unsolvable_count, level >= 3 ? 2 : 0);
                }
            }
            ASSERT_LE(unsolvable_count, 2);
        }
        if (level >= 3) {
            // Every game at levels 3 and 4 has exactly two unsolvable problems, so the total must
            // be twice the number of games.
            EXPECT_EQ(unsolvable_seen, 2 * GAMES);
        }
    }
}

}  // namespace
}  // namespace quorbit
