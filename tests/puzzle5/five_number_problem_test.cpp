/*
 * Tests the five-number puzzle: drawing five different numbers from 1 to 18, counting how often
 * each target from 1 to 50 is reached in three expression shapes, choosing candidate targets by
 * level, choosing one target, writing the hints, and the continuation and completion searches.
 * Most tests compare the library against models written out here (combine, model_pass,
 * model_candidates, can_reach, first_way), several over all 8568 sets. Scripted draws feed exact
 * numbers so whole sequences can be checked, including redraws and rejected sets. A generated
 * problem flows from drawn numbers through the full and easy passes to candidates, target,
 * recorded first step and hint.
 */
#include "puzzle5/five_number_problem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/services.h"
#include "tests/support/strict_draws.h"
#include "puzzle3/step_results.h"

namespace quorbit {

// Lets gtest print a step readably in failure messages; gtest finds it by argument-dependent
// lookup because it sits in the step's own namespace, not the anonymous one.
void PrintTo(const FiveNumberFirstStep& s, std::ostream* os) {
    *os << "(" << s.first_number << " at " << s.first_position << ", " << s.second_number << " at "
        << s.second_position << " -> " << s.first_result << ")";
}

// Prints a sourced value as value@source, e.g. 9@5, so mismatches in the order and completion
// tests show both fields.
void PrintTo(const SourcedValue& v, std::ostream* os) {
    *os << v.value << "@" << v.source;
}

namespace {

// The largest number a draw can give; each scripted number is queued with it as the range it is
// drawn from.
constexpr int LARGEST = 18;

// Hands out the fractions it is told, once each and in order. A draw beyond
// the script fails the test by an exception, which also ends a generator that
// would otherwise start over for ever; a reseed fails the test.
class ScriptedDraws : public testing_support::StrictDraws<ScriptedDraws> {
public:
    // Queues each value as one draw out of LARGEST and returns itself, so calls chain as in
    // numbers(...).numbers(...).then(...).
    ScriptedDraws& numbers(std::initializer_list<int> values) {
        for (int v : values) then(v, LARGEST);
        return self();
    }
    // Same as the list form, for replaying a whole drawn set.
    ScriptedDraws& numbers(const FiveNumbers& values) {
        for (int v : values) then(v, LARGEST);
        return self();
    }
};

// A seeded chance that remembers its last fraction and refuses reseeding.
class WatchedChance : public forms::Chance {
public:
    // Wraps a seeded chance so every fraction it hands out can be read back afterwards.
    explicit WatchedChance(std::uint64_t seed) : chance_(seed) {}
    // Stores the fraction before returning it, so a test can rebuild the target index from the
    // last draw of a problem.
    double random_fraction() override { return last = chance_.random_fraction(); }
    // Reports a failure instead of reseeding, so a generator that reseeds mid-problem is caught.
    void reseed() override { ADD_FAILURE() << "the generator reseeded its chance"; }
    // Stays -1 until the first draw.
    double last = -1;

private:
    forms::SeededChance chance_;
};

// Joins the numbers with single spaces, e.g. {1, 3, 7, 10, 18} gives "1 3 7 10 18", for trace and
// failure messages.
std::string text(const FiveNumbers& n) {
    std::string s;
    for (int v : n) s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
}

// Visits every strictly ascending set of five numbers from 1 to LARGEST in lexicographic order; 18
// choose 5 gives the 8568 sets the counting test expects.
template <typename Visit>
void for_each_set(Visit visit) {
    for (int a = 1; a <= LARGEST; ++a)
        for (int b = a + 1; b <= LARGEST; ++b)
            for (int c = b + 1; c <= LARGEST; ++c)
                for (int d = c + 1; d <= LARGEST; ++d)
                    for (int e = d + 1; e <= LARGEST; ++e) visit(FiveNumbers{a, b, c, d, e});
}

// ---- The operations, written out on their own ----

// x combined with y by the full operations, or nothing where the operation
// may not give a result.
std::optional<long long> combine(int operation, long long x, long long y) {
    // Codes 1 to 4 are sum, absolute difference, product and exact quotient of the larger by the
    // smaller; each is symmetric in x and y, so callers need not try both orders.
    switch (operation) {
        case 1: return x + y;
        // Equal operands give 0, which is a valid partial result here.
        case 2: return x > y ? x - y : y - x;
        case 3:
            // Products of 10000 or more are refused, which also bounds the unlimited searches
            // built on this.
            if (x * y >= 10000) return std::nullopt;
            return x * y;
        case 4: {
            const long long big = std::max(x, y), small = std::min(x, y);
            // Refuses a zero divisor and any quotient with a remainder, e.g. 12 and 5 give nothing
            // while 12 and 3 give 4.
            if (small == 0 || big % small != 0) return std::nullopt;
            return big / small;
        }
    }
    // Any other operation code has no result.
    return std::nullopt;
}

// The easy operations are tested on their own; here they are only wrapped.
std::optional<long long> combine_easy(int operation, long long x, long long y) {
    // Indexes the array returned for the pair by the operation code; impossible_result in a slot
    // marks an operation that gives nothing.
    const int r = compute_easy_step_results(static_cast<int>(x), static_cast<int>(y))[operation];
    if (r == impossible_result) return std::nullopt;
    return r;
}

// ---- The three shapes over the assignments, written out ----

struct ShapeModel {
    // Ways of reaching each target, indexed by the target itself; slot 0 stays zero since only 1
    // to 50 are counted.
    std::array<int, 51> count{};
    // The first step that is reported for each target's solution, left default where the target is
    // never reached.
    std::array<FiveNumberFirstStep, 51> recorded{};
};

// Counts every way the five numbers reach each target in the three shapes, with full or easy
// operations, and records one first step per target: the last shape-1 way that reaches it, or
// failing that the first way of any shape.
ShapeModel model_pass(const FiveNumbers& n, bool easy) {
    auto op = [easy](int o, long long x, long long y) {
        return easy ? combine_easy(o, x, y) : combine(o, x, y);
    };
    // A partial result must exist and be at most 50; 0 passes, so a difference of equal numbers
    // can feed later steps.
    auto fits = [](const std::optional<long long>& v) { return v && *v <= 50; };

    ShapeModel m;
    // Per target, the latest shape-1 first step and the first step of any shape, kept apart so the
    // shape-1 record can override at the end.
    std::array<std::optional<FiveNumberFirstStep>, 51> last_shape_one, first_any;
    auto reach = [&](const std::optional<long long>& t, bool shape_one, const FiveNumberFirstStep& s) {
        // Only final results from 1 to 50 count, so a final 0 is dropped even though partial zeros
        // are allowed.
        if (!t || *t < 1 || *t > 50) return;
        ++m.count[*t];
        // Overwritten on every shape-1 hit, so it ends holding the last one in enumeration order.
        if (shape_one) last_shape_one[*t] = s;
        // Set once, so it keeps the first hit of any shape.
        if (!first_any[*t]) first_any[*t] = s;
    };

    // Assignments (a, b, c, d, e) of the positions 1 to 5 with a < b, in
    // ascending (lexicographic) order.
    std::array<int, 5> p{1, 2, 3, 4, 5};
    // Starting from 1, 2, 3, 4, 5, next_permutation walks all 120 position orders
    // lexicographically; the a < b filter keeps 60.
    do {
        const auto [a, b, c, d, e] = p;
        // A continue in a do-while jumps to the condition, so next_permutation still advances past
        // a skipped order.
        if (a > b) continue;
        // Positions are 1-based, so they index the numbers one lower.
        const long long A = n[a - 1], B = n[b - 1], C = n[c - 1], D = n[d - 1], E = n[e - 1];
        for (int shape = 1; shape <= 3; ++shape) {
            // Each shape accepts only some assignments of positions; for 1, 2, 3, 4, 5 all three
            // hold, e.g. shape 1 checks 6 >= 3, 4 < 5 and 27 >= 12.
            const bool allowed =
                shape == 1   ? 2 * c >= a + b && d < e && 3 * (d + e) >= 2 * (a + b + c)
                : shape == 2 ? a + b <= c + d && c < d && e >= 3
                             : c < d && c + d <= 2 * e && 2 * (c + d + e) >= 3 * (a + b);
            if (!allowed) continue;
            for (int o1 = 1; o1 <= 4; ++o1)
                for (int o2 = 1; o2 <= 4; ++o2)
                    for (int o3 = 1; o3 <= 4; ++o3) {
                        // The first operation always joins the numbers at positions a and b, and
                        // that step is what gets recorded.
                        const auto ab = op(o1, A, B);
                        if (!fits(ab)) continue;
                        // Fields in order: the two numbers, their result, then their positions.
                        const FiveNumberFirstStep first{static_cast<int>(A), static_cast<int>(B),
                                                     static_cast<int>(*ab), a, b};
                        std::optional<long long> left, right;
                        // Shape 1 is ((a.b).c) with (d.e).
                        if (shape == 1) {  // o1: a.b, o2: with c, o3: d.e
                            left = op(o2, *ab, C);
                            right = op(o3, D, E);
                        } else if (shape == 2) {  // o2: c.d, o3: (a.b) with (c.d)
                            // Shape 2 is (a.b) with (c.d), then with e; a c.d above 50 discards
                            // this choice of operations.
                            const auto cd = op(o2, C, D);
                            if (!fits(cd)) continue;
                            left = op(o3, *ab, *cd);
                            right = E;
                        } else {  // o2: c.d, o3: with e
                            // Shape 3 is ((c.d).e) with (a.b).
                            const auto cd = op(o2, C, D);
                            if (!fits(cd)) continue;
                            left = op(o3, *cd, E);
                            right = *ab;
                        }
                        // Both sides of the last operation must fit the same 0 to 50 range as the
                        // other partial results.
                        if (!fits(left) || !fits(right)) continue;
                        // Each of the four last operations is counted separately, so one choice of
                        // the first three operations can add up to four ways.
                        for (int o4 = 1; o4 <= 4; ++o4) reach(op(o4, *left, *right), shape == 1, first);
                    }
        }
    } while (std::next_permutation(p.begin(), p.end()));

    // Applies the recording rule, e.g. a target reached only by shape 2 keeps the first shape-2
    // step.
    for (int t = 1; t <= 50; ++t) {
        if (last_shape_one[t]) m.recorded[t] = *last_shape_one[t];
        else if (first_any[t]) m.recorded[t] = *first_any[t];
    }
    return m;
}

// The level's candidates from the modelled passes.
std::vector<int> model_candidates(int level, const FiveNumbers& n) {
    // Level 1 uses easy operations for its own pass too, so there its counts and easy counts are
    // equal.
    const ShapeModel first = model_pass(n, level == 1);
    const ShapeModel easy = model_pass(n, true);
    std::vector<int> values;
    for (int t = 1; t <= 50; ++t) {
        const int c = first.count[t], e = easy.count[t];
        // Level 1 takes any reached target; level 2 needs more than five ways and level 3 at least
        // one; level 4 needs one to four; levels 2 to 4 also need the easy operations to miss it.
        const bool takes = level == 1   ? c > 0
                           : level == 2 ? c > 5 && e == 0
                           : level == 3 ? c > 0 && e == 0
                                        : c >= 1 && c <= 4 && e == 0;
        if (takes) values.push_back(t);
    }
    return values;
}

// ---- Drawing ----

TEST(FiveNumberDraw, DrawsFromOneToEighteenRedrawsTakenNumbersAndSorts) {
    struct Case {
        std::vector<double> fractions;
        FiveNumbers expected;
    };
    // The middle of the slot that draws v, e.g. f(7) = 6.5 / 18, far from either slot edge.
    const auto f = [](int v) { return (v - 0.5) / LARGEST; };
    const Case cases[] = {
        {{0.0, 0.99999, 0.5, f(7), f(3)}, {1, 3, 7, 10, 18}},
        {{f(13), f(2), f(11), f(5), f(7)}, {2, 5, 7, 11, 13}},
        // A taken number is drawn again at once, as often as it comes.
        {{f(9), f(9), f(4), f(9), f(4), f(4), f(18), f(18), f(1), f(9), f(2)}, {1, 2, 4, 9, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.expected));
        ScriptedDraws draws;
        // Turns each fraction back into the number it draws, floor(r * 18) + 1, so 0.0 gives 1,
        // 0.5 gives 10 and 0.99999 gives 18.
        for (double r : c.fractions) draws.then(static_cast<int>(r * LARGEST) + 1, LARGEST);
        EXPECT_EQ(draw_five_numbers(draws), c.expected);
        // No scripted draw may be left unused, so an extra or missing draw fails the case.
        EXPECT_EQ(draws.left(), 0u);
    }
}

TEST(FiveNumberDraw, ManySeedsGiveFiveDifferentNumbersAscending) {
    // Counts how often each number 1 to 18 appears over all seeds, to show every number can be
    // drawn.
    std::array<int, LARGEST + 1> seen{};
    for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
        WatchedChance chance(seed);
        const FiveNumbers n = draw_five_numbers(chance);
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(n[i] >= 1 && n[i] <= LARGEST) << text(n);
            if (i > 0) {
                ASSERT_LT(n[i - 1], n[i]) << text(n);
            }
            ++seen[n[i]];
        }
    }
    for (int v = 1; v <= LARGEST; ++v) EXPECT_GT(seen[v], 0) << v;
}

TEST(FiveNumberDraw, AChanceThatKeepsGivingTakenNumbersCannotHoldItUp) {
    struct Case {
        std::vector<double> fractions;
        FiveNumbers expected;
    };
    // ScriptedChance gives its fractions round again for ever, so these cases cannot finish
    // without the draw falling back to free numbers.
    const Case cases[] = {
        {{0.0}, {1, 2, 3, 4, 5}},              // every draw a 1
        {{0.99}, {1, 2, 3, 4, 18}},            // every draw an 18: round to 1
        // Only 1 and 10 come: the next free number above whichever came last.
        {{0.0, 0.5}, {1, 2, 3, 10, 11}},
        {{1.0}, {1, 2, 3, 4, 18}},             // a fraction out of range is held to 18
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.expected));
        // Unlike ScriptedDraws, this chance neither fails on running out nor counts what is left.
        forms::ScriptedChance chance(c.fractions);
        EXPECT_EQ(draw_five_numbers(chance), c.expected);
    }
}

// ---- Counting ----

TEST(FiveNumberCounting, AgreesWithTheShapesWrittenOutForEveryDraw) {
    // For every set, both passes must match the model at each target in count and recorded step,
    // and the number of sets with a candidate at each level is tallied.
    int sets = 0;
    std::array<int, 5> accepted{};
    for_each_set([&](const FiveNumbers& n) {
        ++sets;
        std::array<FivePassCounts, 2> passes;
        for (bool easy : {false, true}) {
            // Indexed by the bool, so slot 0 holds the full pass and slot 1 the easy one.
            const FivePassCounts& pass = passes[easy] =
                count_structured_solutions(n, easy ? FivePassRoutine::easy : FivePassRoutine::full);
            const ShapeModel expected = model_pass(n, easy);
            // The library's array also has slot 0, which must stay zero.
            ASSERT_EQ(pass.solution_count[0], 0);
            for (int t = 1; t <= 50; ++t) {
                ASSERT_EQ(pass.solution_count[t], expected.count[t])
                    << text(n) << (easy ? " easy" : "") << ", value " << t;
                ASSERT_EQ(pass.recorded_solution[t], expected.recorded[t])
                    << text(n) << (easy ? " easy" : "") << ", value " << t;
            }
        }
        for (int level = 1; level <= 4; ++level) {
            // Level 1's first pass is the easy one, as in model_candidates.
            const FivePassCounts& first = passes[level == 1];
            if (!five_number_candidates(level, first.solution_count, passes[1].solution_count).empty())
                ++accepted[level];
        }
    });
    // All 18 choose 5 sets were visited, once each.
    EXPECT_EQ(sets, 8568);
    // Every draw has a candidate at level 1; at the other levels most do,
    // and the walk for a failing chance has draws to find.
    EXPECT_EQ(accepted[1], 8568);
    for (int level = 2; level <= 4; ++level) EXPECT_GT(accepted[level], 6000) << level;
}

TEST(FiveNumberCounting, CountsKnownDraws) {
    // 2, 5, 7, 11, 13: 50 is reached in six ways, none with easy operations.
    const FivePassCounts full = count_structured_solutions({2, 5, 7, 11, 13}, FivePassRoutine::full);
    const FivePassCounts easy = count_structured_solutions({2, 5, 7, 11, 13}, FivePassRoutine::easy);
    EXPECT_EQ(full.solution_count[50], 6);
    EXPECT_EQ(easy.solution_count[50], 0);
    // 2, 6, 7, 15, 18: 39 twice and 46 once, 46 only by shape 2, which
    // records its first solution.
    const FivePassCounts level_four = count_structured_solutions({2, 6, 7, 15, 18}, FivePassRoutine::full);
    EXPECT_EQ(level_four.solution_count[39], 2);
    EXPECT_EQ(level_four.solution_count[46], 1);
    // 2 at position 1 and 15 at position 4 give 13; with no shape-1 way to 46, the first shape-2
    // way is recorded.
    EXPECT_EQ(level_four.recorded_solution[46], (FiveNumberFirstStep{2, 15, 13, 1, 4}));
}

// ---- Candidates and target ----

TEST(FiveNumberCandidates, FollowsEachLevelsRule) {
    struct Case {
        int level, count, easy_count;
        bool expected;
    };
    // Edges of each rule: level 2 at five and six ways, level 4 at four and five, and an easy
    // count of one rejecting at levels 2 to 4 but not at level 1.
    const Case cases[] = {
        {1, 0, 0, false}, {1, 1, 1, true},  {1, 40, 40, true},
        {2, 5, 0, false}, {2, 6, 0, true},  {2, 60, 1, false}, {2, 6, 3, false},
        {3, 0, 0, false}, {3, 1, 0, true},  {3, 9, 0, true},   {3, 9, 1, false},
        {4, 0, 0, false}, {4, 1, 0, true},  {4, 4, 0, true},   {4, 5, 0, false}, {4, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.count << " and "
                                        << c.easy_count << " easy");
        EXPECT_EQ(is_five_number_candidate(c.level, c.count, c.easy_count), c.expected);
    }
    // Levels outside 1 to 4 throw rather than fall to a default rule.
    EXPECT_THROW(is_five_number_candidate(0, 1, 0), std::out_of_range);
    EXPECT_THROW(is_five_number_candidate(5, 1, 0), std::out_of_range);
}

TEST(FiveNumberTarget, TakesTheKthCandidateAscending) {
    const std::vector<int> candidates{3, 8, 21, 40};
    for (int k = 1; k <= 4; ++k) {
        ScriptedDraws draws;
        // Draws k out of the four candidates, which must pick the k-th in ascending order.
        draws.then(k, 4);
        EXPECT_EQ(choose_five_number_target(candidates, draws), candidates[k - 1]);
        EXPECT_EQ(draws.left(), 0u);
    }
    // A fraction of 1.0 gives the last candidate rather than one past the end.
    forms::ScriptedChance out_of_range({1.0});
    EXPECT_EQ(choose_five_number_target(candidates, out_of_range), 40);
    forms::ScriptedChance chance({0.5});
    // An empty candidate list throws.
    EXPECT_THROW(choose_five_number_target({}, chance), std::invalid_argument);
}

// ---- The first hint ----

TEST(FiveNumberFirstHint, TheLastMatchingOperationNamesTheStep) {
    struct Case {
        FiveNumberFirstStep step;
        const char* expected;
    };
    // The operations are tried as +, -, x, / and the last one giving the result names the step,
    // e.g. 2 and 4 giving 2 match both - and /, so / stands; - and / put the larger number first,
    // while + and x keep the step's order.
    const Case cases[] = {
        {{2, 4, 6, 2, 4}, " HINT   B + D =  6"},
        {{2, 4, 8, 2, 4}, " HINT   B x D =  8"},
        {{2, 4, 2, 2, 4}, " HINT   D / B =  2"},    // 4 - 2 is also 2: the division stands
        {{1, 5, 5, 1, 5}, " HINT   E / A =  5"},    // 1 x 5 is also 5
        {{1, 5, 4, 1, 5}, " HINT   E - A =  4"},
        {{1, 5, 6, 1, 5}, " HINT   A + E =  6"},
        {{2, 3, 1, 1, 3}, " HINT   C - A =  1"},    // 3 / 2 is not 1, though it rounds down to it
        {{5, 17, 12, 2, 5}, " HINT   E - B =  12"},
        {{7, 14, 2, 3, 4}, " HINT   D / C =  2"},
        {{3, 14, 42, 1, 2}, " HINT   A x B =  42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(compose_five_number_hint(c.step), c.expected);
    }
    // A default step and a step whose numbers cannot make its result, 2 and 5 giving 4, both
    // throw.
    EXPECT_THROW(compose_five_number_hint({}), std::invalid_argument);
    EXPECT_THROW(compose_five_number_hint({2, 5, 4, 1, 2}), std::invalid_argument);
}

// ---- Whole problems from scripted draws ----

TEST(FiveNumberProblem, KnownDrawsGiveTheirTargetsAndHints) {
    struct Case {
        const char* what;
        int level;
        FiveNumbers numbers;
        std::vector<int> candidates;
        int target;
        const char* hint;
    };
    // Level 1's candidates for 1, 2, 3, 4, 5: every target from 1 to 22, then 24, 26 and 28.
    std::vector<int> one_to_five;
    for (int t = 1; t <= 22; ++t) one_to_five.push_back(t);
    for (int t : {24, 26, 28}) one_to_five.push_back(t);
    const Case cases[] = {
        {"level 1, target 8", 1, {1, 2, 3, 4, 5}, one_to_five, 8, " HINT   B + D =  6"},
        {"level 1, target 1", 1, {1, 2, 3, 4, 5}, one_to_five, 1, " HINT   D / B =  2"},
        {"level 2, only 50", 2, {2, 5, 7, 11, 13}, {50}, 50, " HINT   B x C =  35"},
        {"level 4, 39 or 46", 4, {2, 6, 7, 15, 18}, {39, 46}, 46, " HINT   D - A =  13"},
        {"level 2, target 48", 2, {1, 2, 3, 4, 5}, {}, 48, " HINT   E / A =  5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Uses the level's own first-pass routine, easy at level 1, as the generator must.
        const FivePassCounts first = count_structured_solutions(c.numbers, five_number_first_pass_routine(c.level));
        const FivePassCounts easy = count_structured_solutions(c.numbers, FivePassRoutine::easy);
        const std::vector<int> candidates =
            five_number_candidates(c.level, first.solution_count, easy.solution_count);
        // An empty expected list leaves the candidates unchecked, as for the level-2 case aiming
        // at 48.
        if (!c.candidates.empty()) {
            EXPECT_EQ(candidates, c.candidates);
        }
        const auto at = std::find(candidates.begin(), candidates.end(), c.target);
        ASSERT_NE(at, candidates.end());
        // The target's 1-based place among the candidates, which the scripted draw then selects.
        const int k = static_cast<int>(at - candidates.begin()) + 1;

        // Six numbers are scripted for five: the repeat of numbers[3] must be drawn again, so all
        // six are used.
        ScriptedDraws draws;
        // Drawn out of order, with a repeat, to be sorted.
        draws.numbers({c.numbers[3], c.numbers[0], c.numbers[3], c.numbers[4], c.numbers[2],
                       c.numbers[1]})
            .then(k, static_cast<int>(candidates.size()));
        const FiveNumberProblem p = generate_five_number_problem(c.level, draws);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(p.numbers, c.numbers);
        EXPECT_EQ(p.target_number, c.target);
        EXPECT_EQ(p.hint_text, c.hint);
        // The problem carries the same first step that the first pass recorded for its target.
        EXPECT_EQ(p.recorded_solution, first.recorded_solution[c.target]);
    }
}

TEST(FiveNumberProblem, ADrawWithoutACandidateIsDrawnAgainFromTheSameSequence) {
    // 1, 2, 3, 6, 18 has no candidate at level 2: nothing is reached more
    // than five times without the easy operations reaching it too.
    ASSERT_TRUE(model_candidates(2, {1, 2, 3, 6, 18}).empty());
    ScriptedDraws draws;
    // The first set is rejected and a second set is drawn from the same draws; then(1, 1) picks
    // the only candidate, 50.
    draws.numbers({18, 6, 3, 2, 1}).numbers({13, 2, 11, 5, 7}).then(1, 1);
    const FiveNumberProblem p = generate_five_number_problem(2, draws);
    EXPECT_EQ(draws.left(), 0u);
    EXPECT_EQ(p.numbers, (FiveNumbers{2, 5, 7, 11, 13}));
    EXPECT_EQ(p.target_number, 50);
}

// The generator must end however poorly the chance behaves.
TEST(FiveNumberProblem, AScriptedChanceThatKeepsFailingCannotStallIt) {
    // The same rejected draw for ever: after MOST_REJECTED_DRAWS of them the
    // sets are walked upwards from it to the first with a candidate, past
    // 1, 2, 3, 13, 14, which has none either.
    const FiveNumbers rejected{1, 2, 3, 12, 18};
    ASSERT_TRUE(model_candidates(2, rejected).empty());
    ASSERT_TRUE(model_candidates(2, {1, 2, 3, 13, 14}).empty());
    std::vector<double> fractions;
    // Middle-of-slot fractions, so each draw lands squarely on its number.
    for (int v : rejected) fractions.push_back((v - 0.5) / LARGEST);
    forms::ScriptedChance same_draw(fractions);
    const FiveNumberProblem p = generate_five_number_problem(2, same_draw);
    // Walking upward in set order from 1, 2, 3, 12, 18 passes 1, 2, 3, 13, 14 and stops at the
    // next set.
    EXPECT_EQ(p.numbers, (FiveNumbers{1, 2, 3, 13, 15}));
    const std::vector<int> walked_to = model_candidates(2, {1, 2, 3, 13, 15});
    // The target's exact choice depends on the script, so only its membership among the candidates
    // is checked.
    EXPECT_NE(std::find(walked_to.begin(), walked_to.end(), p.target_number), walked_to.end());

    // A constant chance at every level, which also draws only 1s.
    for (int level = 1; level <= 4; ++level)
        for (double r : {0.0, 0.3, 0.999}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", fraction " << r);
            // A single fraction drawn again and again, forcing the draw fallback and possibly the
            // walk past rejected sets at any level.
            forms::ScriptedChance constant({r});
            const FiveNumberProblem q = generate_five_number_problem(level, constant);
            const std::vector<int> candidates = model_candidates(level, q.numbers);
            EXPECT_NE(std::find(candidates.begin(), candidates.end(), q.target_number),
                      candidates.end())
                << text(q.numbers) << " to " << q.target_number;
        }
}

TEST(FiveNumberProblem, RejectsLevelsOutsideOneToFour) {
    forms::SeededChance chance(1);
    EXPECT_THROW(generate_five_number_problem(0, chance), std::out_of_range);
    EXPECT_THROW(generate_five_number_problem(5, chance), std::out_of_range);
}

// ---- Many seeded problems ----

TEST(FiveNumberProblem, ManySeedsKeepTheRules) {
    for (int level = 1; level <= 4; ++level) {
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            // 7919 spreads the seeds and adding the level gives each level its own seeds; each
            // seed's chance then serves three problems in a row.
            WatchedChance chance(seed * 7919 + level);
            for (int problem = 1; problem <= 3; ++problem) {
                const FiveNumberProblem p = generate_five_number_problem(level, chance);
                SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed << ": "
                                                << text(p.numbers) << " to " << p.target_number);
                for (int i = 0; i < 5; ++i) {
                    ASSERT_TRUE(p.numbers[i] >= 1 && p.numbers[i] <= LARGEST);
                    if (i > 0) {
                        ASSERT_LT(p.numbers[i - 1], p.numbers[i]);
                    }
                }
                const std::vector<int> candidates = model_candidates(level, p.numbers);
                ASSERT_FALSE(candidates.empty());
                // The last fraction drawn chose the target.
                const int k = static_cast<int>(candidates.size() * chance.last + 1);
                ASSERT_EQ(p.target_number, candidates[k - 1]);

                // The recorded step and hint are checked against the model's recording rule for
                // the level's first pass.
                const ShapeModel first = model_pass(p.numbers, level == 1);
                const FiveNumberFirstStep& s = first.recorded[p.target_number];
                ASSERT_EQ(p.recorded_solution, s);
                ASSERT_EQ(p.hint_text, compose_five_number_hint(s));
                // The hint must start with " HINT   ", which rfind at 0 tests without searching
                // further.
                ASSERT_EQ(p.hint_text.rfind(" HINT   ", 0), 0u);
            }
        }
    }
}

// ---- The continuation search ----

// Whether the values reach the target, each used once, with any operations
// in any order (no limit on partial results).
bool can_reach(std::vector<long long> values, long long target) {
    // Tries every pair, every operation, replaces the pair by its result and recurses on the
    // shorter list; the list is passed by value so each branch works on its own copy.
    if (values.size() == 1) return values[0] == target;
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t k = i + 1; k < values.size(); ++k)
            for (int o = 1; o <= 4; ++o) {
                const auto v = combine(o, values[i], values[k]);
                if (!v) continue;
                // The result goes first and the untouched values follow, so every later pair is
                // still tried.
                std::vector<long long> rest{*v};
                for (std::size_t m = 0; m < values.size(); ++m)
                    if (m != i && m != k) rest.push_back(values[m]);
                if (can_reach(rest, target)) return true;
            }
    return false;
}

// Every way the search tries, in its order, each evaluated on its own; the
// first that reaches the target.
struct Way {
    // 1 when every partial result stays at most 50, 2 when that limit is dropped.
    int pass;
    ContinuationShape shape;
    // The three unused values in the order the way uses them.
    long long p, q, r;
    // The first, second and last operation codes.
    int j, k, m;
    // The results of the first and second operations.
    long long first, second;
};

std::optional<Way> first_way(long long x, const std::array<long long, 3>& unused, long long target) {
    // All six orders of the three unused values, tried in this order.
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    const ContinuationShape shapes[] = {ContinuationShape::A, ContinuationShape::B,
                                        ContinuationShape::C, ContinuationShape::D};
    // Loop nesting gives the order the ways are tried: pass, order of the unused values, shape,
    // then first, second and last operation.
    for (int pass = 1; pass <= 2; ++pass) {
        // A first result above 50 makes pass 1 impossible, so only pass 2 can use it.
        if (pass == 1 && x > 50) continue;
        // Pass 1 also needs each partial result to be at most 50; pass 2 only needs it to exist.
        auto ok = [pass](const std::optional<long long>& v) { return v && (pass == 2 || *v <= 50); };
        for (const auto& o : orders) {
            const long long p = unused[o[0]], q = unused[o[1]], r = unused[o[2]];
            for (ContinuationShape shape : shapes)
                for (int j = 1; j <= 4; ++j)
                    for (int k = 1; k <= 4; ++k)
                        for (int m = 1; m <= 4; ++m) {
                            std::optional<long long> first, second, last;
                            switch (shape) {
                                case ContinuationShape::A:
                                    // Shape A is (x with p) with (q with r).
                                    first = combine(j, x, p);
                                    second = combine(k, q, r);
                                    if (ok(first) && ok(second)) last = combine(m, *first, *second);
                                    break;
                                case ContinuationShape::B:
                                    // Shape B is ((x with p) with q) with r.
                                    first = combine(j, x, p);
                                    if (ok(first)) second = combine(k, *first, q);
                                    if (ok(first) && ok(second)) last = combine(m, *second, r);
                                    break;
                                case ContinuationShape::C:
                                    // Shape C is (x with (p with q)) with r.
                                    first = combine(j, p, q);
                                    if (ok(first)) second = combine(k, x, *first);
                                    if (ok(first) && ok(second)) last = combine(m, *second, r);
                                    break;
                                case ContinuationShape::D:
                                    // Shape D is ((p with q) with r) with x.
                                    first = combine(j, p, q);
                                    if (ok(first)) second = combine(k, *first, r);
                                    if (ok(first) && ok(second)) last = combine(m, *second, x);
                                    break;
                            }
                            // The last result is not limited, as it must equal a target of at most
                            // 50 anyway.
                            if (last && *last == target)
                                return Way{pass, shape, p, q, r, j, k, m, *first, *second};
                        }
        }
    }
    return std::nullopt;
}

TEST(FiveNumberContinuation, FindsTheFirstWayExactlyWhenTheTargetCanBeReached) {
    // Counts searches, hits and second-pass hits so the test can show it met each case.
    int searched = 0, hits = 0, second_pass_hits = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        forms::SeededChance chance(seed);
        const FiveNumbers n = draw_five_numbers(chance);
        for (int i = 0; i < 5; ++i)
            for (int k = i + 1; k < 5; ++k) {
                // The three numbers other than the pair, in ascending order.
                std::array<long long, 3> unused{};
                int u = 0;
                for (int m = 0; m < 5; ++m)
                    if (m != i && m != k) unused[u++] = n[m];
                for (int op = 1; op <= 4; ++op) {
                    const auto x = combine(op, n[i], n[k]);
                    if (!x) continue;
                    // The ordered operations show the larger number first;
                    // the others as clicked, either way round.
                    const bool ordered = op == 2 || op == 4;
                    for (bool larger_first : {true, false}) {
                        if (ordered && !larger_first) continue;
                        // The numbers are ascending and i < k, so larger_first puts n[k] first.
                        const int f = larger_first ? n[k] : n[i];
                        const int s = larger_first ? n[i] : n[k];
                        for (int target = 1; target <= 50; ++target) {
                            SCOPED_TRACE(testing::Message() << text(n) << ": " << f << " op " << op
                                                            << " " << s << " = " << *x << ", target "
                                                            << target);
                            ++searched;
                            const auto hit =
                                continuation_search(n, f, s, static_cast<int>(*x), target);
                            const bool reachable =
                                can_reach({*x, unused[0], unused[1], unused[2]}, target);
                            // The search must succeed exactly when the four values can reach the
                            // target by some route, and the model must agree.
                            ASSERT_EQ(hit.has_value(), reachable);
                            const auto way = first_way(*x, unused, target);
                            ASSERT_EQ(way.has_value(), reachable);
                            if (!hit) continue;
                            ++hits;
                            if (hit->pass == 2) ++second_pass_hits;
                            // The search must return the very first way in the model's order,
                            // field for field.
                            ASSERT_EQ(hit->pass, way->pass);
                            ASSERT_EQ(hit->shape, way->shape);
                            ASSERT_EQ(hit->p, way->p);
                            ASSERT_EQ(hit->q, way->q);
                            ASSERT_EQ(hit->r, way->r);
                            ASSERT_EQ(hit->first_operation, way->j);
                            ASSERT_EQ(hit->second_operation, way->k);
                            ASSERT_EQ(hit->final_operation, way->m);
                            ASSERT_EQ(hit->first_value, way->first);
                            ASSERT_EQ(hit->second_value, way->second);
                            // Each reported position must point at the value it names.
                            ASSERT_EQ(n[hit->p_position - 1], hit->p);
                            ASSERT_EQ(n[hit->q_position - 1], hit->q);
                            ASSERT_EQ(n[hit->r_position - 1], hit->r);
                            // Every hit can be put into words, naming p and
                            // ending with the value of the first combination.
                            const std::string hint =
                                compose_second_hint(n, f, s, static_cast<int>(*x), *hit);
                            const std::string ending = " =  " + std::to_string(hit->first_value);
                            ASSERT_EQ(hint.rfind("HINT  ", 0), 0u) << hint;
                            ASSERT_NE(hint.find(five_number_letter(hit->p_position)),
                                      std::string::npos)
                                << hint;
                            ASSERT_EQ(hint.substr(hint.size() - ending.size()), ending) << hint;
                        }
                    }
                }
            }
    }
    // Each kind of outcome must occur, so neither pass goes untested.
    EXPECT_GT(hits, 0);
    EXPECT_GT(second_pass_hits, 0);
    EXPECT_LT(hits, searched);
}

TEST(FiveNumberContinuation, KnownFirstSteps) {
    // 12 - 9 = 3 with 2, 5, 7 to 20: shape C, 2 X 5 = 10, 3 + 10, 13 + 7.
    {
        // 12 - 9 = 3 leaves 2, 5 and 7; pass 1 and shape C pair 2 and 5 first.
        const auto hit = continuation_search({2, 5, 7, 9, 12}, 12, 9, 3, 20);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->pass, 1);
        EXPECT_EQ(hit->shape, ContinuationShape::C);
        EXPECT_EQ(hit->p_position, 1);
        EXPECT_EQ(hit->q_position, 2);
        EXPECT_EQ(hit->first_operation, MULTIPLICATION);
        EXPECT_EQ(hit->first_value, 10);
        EXPECT_EQ(compose_second_hint({2, 5, 7, 9, 12}, 12, 9, 3, *hit), "HINT  A X B =  10");
    }
    // 17 X 16 = 272 with 2, 3, 4 to 37: only pass 2, 272 / 2, 136 / 4, 34 + 3.
    {
        // 272 is above 50, so pass 1 is skipped entirely.
        const auto hit = continuation_search({2, 3, 4, 16, 17}, 17, 16, 272, 37);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->pass, 2);
        EXPECT_EQ(hit->shape, ContinuationShape::B);
        EXPECT_EQ(hit->p, 2);
        EXPECT_EQ(hit->q, 4);
        EXPECT_EQ(hit->r, 3);
        EXPECT_EQ(hit->first_operation, DIVISION);
        EXPECT_EQ(hit->first_value, 136);
        EXPECT_EQ(hit->second_value, 34);
        EXPECT_EQ(hit->final_operation, ADDITION);
        EXPECT_EQ(compose_second_hint({2, 3, 4, 16, 17}, 17, 16, 272, *hit),
                  "HINT  (E X D) / A =  136");
    }
    // 8 - 6 = 2 with 1, 3, 4 to 24: shape A, 2 X 1 = 2.
    {
        // 3 X 4 = 12 for the other side, then 2 X 12 = 24.
        const auto hit = continuation_search({1, 3, 4, 6, 8}, 8, 6, 2, 24);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->shape, ContinuationShape::A);
        EXPECT_EQ(hit->p_position, 1);
        EXPECT_EQ(hit->first_operation, MULTIPLICATION);
        EXPECT_EQ(hit->first_value, 2);
        EXPECT_EQ(compose_second_hint({1, 3, 4, 6, 8}, 8, 6, 2, *hit), "HINT  (E - D) X A =  2");
    }
    // A wrong start: 5 - 4 = 1 leaves 1, 1, 2, 3, which make at most 12.
    EXPECT_FALSE(continuation_search({1, 2, 3, 4, 5}, 5, 4, 1, 50));
}

TEST(FiveNumberContinuation, RefusesOperandsThatAreNotTwoOfTheNumbers) {
    // 6 is not among the numbers, and 3 twice cannot be two different numbers.
    EXPECT_THROW(continuation_search({1, 2, 3, 4, 5}, 6, 1, 5, 10), std::invalid_argument);
    EXPECT_THROW(continuation_search({1, 2, 3, 4, 5}, 3, 3, 6, 10), std::invalid_argument);
}

// ---- The second hint ----

TEST(FiveNumberSecondHint, WritesTheNextStepWithLetters) {
    using S = ContinuationShape;
    // A 2, B 3, C 4, D 6, E 9.
    const FiveNumbers n{2, 3, 4, 6, 9};
    // f and s are the first step's numbers and x its result; j and value are the next operation
    // and its result.
    struct Case {
        int f, s, x;
        S shape;
        int p_position, q_position, j, value;
        const char* expected;
    };
    const Case cases[] = {
        // The step's own text: the last of +, -, X, / that gives X.
        {6, 2, 3, S::A, 2, 3, ADDITION, 6, "HINT  (D / A) + B =  6"},
        {4, 2, 2, S::A, 2, 4, ADDITION, 5, "HINT  (C / A) + B =  5"},   // 4 - 2 is 2 too
        {3, 2, 1, S::B, 3, 4, ADDITION, 5, "HINT  (B - A) + C =  5"},   // 3 / 2 is not 1
        {2, 9, 11, S::B, 2, 3, ADDITION, 14, "HINT  (A + E) + B =  14"},
        {2, 3, 6, S::A, 3, 4, ADDITION, 10, "HINT  (A X B) + C =  10"},
        // Shapes A and B: X with p, the larger first for - and /.
        {6, 2, 3, S::A, 5, 2, MULTIPLICATION, 27, "HINT  (D / A) X E =  27"},
        {6, 2, 3, S::B, 2, 3, SUBTRACTION, 0, "HINT  (D / A) - B =  0"},
        {6, 2, 3, S::A, 5, 2, SUBTRACTION, 6, "HINT  E - (D / A) =  6"},
        {6, 2, 3, S::B, 5, 2, DIVISION, 3, "HINT  E / (D / A) =  3"},
        {6, 2, 3, S::A, 2, 5, DIVISION, 1, "HINT  (D / A) / B =  1"},
        {9, 4, 36, S::B, 4, 2, DIVISION, 6, "HINT  (E X C) / D =  6"},
        // Shapes C and D: p with q, named by the last matching operation.
        {6, 2, 3, S::C, 2, 5, ADDITION, 12, "HINT  B + E =  12"},
        {6, 2, 3, S::C, 2, 5, MULTIPLICATION, 27, "HINT  B X E =  27"},
        {6, 2, 3, S::D, 2, 5, DIVISION, 3, "HINT  E / B =  3"},
        {6, 2, 3, S::D, 2, 5, SUBTRACTION, 6, "HINT  E - B =  6"},
        // 4 - 2 and 4 / 2: shape C tests the difference last, shape D the quotient.
        {9, 3, 3, S::C, 1, 3, DIVISION, 2, "HINT  C - A =  2"},
        {9, 3, 3, S::D, 1, 3, SUBTRACTION, 2, "HINT  C / A =  2"},
        // 4 - 3 is 1, and 4 / 3 rounded down would be too.
        {9, 2, 7, S::C, 2, 3, SUBTRACTION, 1, "HINT  C - B =  1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Sets the shape, positions, values, operation and first value; the other fields stay
        // default.
        ContinuationHit hit;
        hit.shape = c.shape;
        hit.p_position = c.p_position;
        hit.q_position = c.q_position;
        hit.p = n[c.p_position - 1];
        hit.q = n[c.q_position - 1];
        hit.first_operation = c.j;
        hit.first_value = c.value;
        EXPECT_EQ(compose_second_hint(n, c.f, c.s, c.x, hit), c.expected);
    }

    ContinuationHit hit;
    hit.shape = S::A;
    hit.p_position = 2;
    hit.p = 3;
    hit.first_operation = ADDITION;
    hit.first_value = 6;
    // A first operand that is not among the numbers throws, as does a result its operands cannot
    // make.
    EXPECT_THROW(compose_second_hint(n, 5, 2, 3, hit), std::invalid_argument);  // no 5
    EXPECT_THROW(compose_second_hint(n, 6, 2, 5, hit), std::invalid_argument);  // 6 and 2 make no 5
}

// ---- The completion search ----

TEST(FiveNumberOrder, ExchangesOnlyWhenTheEarlierIsSmaller) {
    struct Case {
        std::array<SourcedValue, 3> in, out;
    };
    // Sorts three values largest first, swapping only when the earlier is strictly smaller, so
    // equal values keep their order and sources.
    const Case cases[] = {
        {{{{3, 0}, {9, 1}, {2, 5}}}, {{{9, 1}, {3, 0}, {2, 5}}}},
        {{{{1, 2}, {2, 3}, {3, 6}}}, {{{3, 6}, {2, 3}, {1, 2}}}},
        {{{{5, 0}, {5, 4}, {2, 6}}}, {{{5, 0}, {5, 4}, {2, 6}}}},   // equal values keep their order
        {{{{2, 1}, {7, 2}, {7, 5}}}, {{{7, 2}, {7, 5}, {2, 1}}}},
        {{{{4, 0}, {4, 1}, {4, 2}}}, {{{4, 0}, {4, 1}, {4, 2}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(order_largest_first(c.in), c.out);
}

// Whether three values reach the target in two steps, with no limit.
bool can_complete(long long a, long long b, long long c, long long target) {
    return can_reach({a, b, c}, target);
}

TEST(FiveNumberCompletion, FindsTheFirstWayExactlyWhenTheValuesCanComplete) {
    // Includes 0 and values above 50, so zero operands and the unlimited second pass are both
    // exercised.
    const int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 12, 16, 18, 25, 36, 48, 51, 100, 272};
    int hits = 0, second_pass_hits = 0, misses = 0;
    for (int a : values)
        for (int b : values)
            for (int c : values) {
                // Sources 1, 4 and 6 tell the values apart once they are reordered.
                const std::array<SourcedValue, 3> available{{{a, 1}, {b, 4}, {c, 6}}};
                const auto green = order_largest_first(available);
                for (int target = 1; target <= 50; ++target) {
                    SCOPED_TRACE(testing::Message() << a << " " << b << " " << c << " to " << target);
                    const auto hit = completion_search(available, target);
                    ASSERT_EQ(hit.has_value(), can_complete(a, b, c, target));
                    if (!hit) {
                        ++misses;
                        continue;
                    }
                    ++hits;
                    if (hit->pass == 2) ++second_pass_hits;
                    // The first way in the search's order, each way on its own.
                    const int pairings[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
                    bool found = false;
                    for (int pass = 1; pass <= 2 && !found; ++pass)
                        for (int pr = 0; pr < 3 && !found; ++pr)
                            for (int j = 1; j <= 4 && !found; ++j)
                                for (int k = 1; k <= 4 && !found; ++k) {
                                    const SourcedValue& x = green[pairings[pr][0]];
                                    const SourcedValue& y = green[pairings[pr][1]];
                                    const SourcedValue& rest = green[pairings[pr][2]];
                                    const auto s = combine(j, x.value, y.value);
                                    // Pass 1 refuses a step-three result above 50.
                                    if (!s || (pass == 1 && *s > 50)) continue;
                                    // The remaining value comes first, though combine gives the
                                    // same result either way.
                                    const auto t = combine(k, rest.value, *s);
                                    if (!t || *t != target) continue;
                                    found = true;
                                    EXPECT_EQ(hit->pass, pass);
                                    EXPECT_EQ(hit->pairing, pr + 1);
                                    EXPECT_EQ(hit->pair_first, x);
                                    EXPECT_EQ(hit->pair_second, y);
                                    EXPECT_EQ(hit->step_three_operation, j);
                                    EXPECT_EQ(hit->step_three_result, *s);
                                    EXPECT_EQ(hit->remaining, rest);
                                    EXPECT_EQ(hit->step_four_operation, k);
                                }
                    ASSERT_TRUE(found);
                    // The pair keeps the largest-first order, so its first value is never smaller.
                    ASSERT_GE(hit->pair_first.value, hit->pair_second.value);
                    // Step 4 shows the larger first, the remaining value when equal.
                    const SourcedValue s{hit->step_three_result, THIRD_STEP_RESULT_SOURCE};
                    if (hit->remaining.value >= s.value) {
                        ASSERT_EQ(hit->step_four_first, hit->remaining);
                        ASSERT_EQ(hit->step_four_second, s);
                    } else {
                        ASSERT_EQ(hit->step_four_first, s);
                        ASSERT_EQ(hit->step_four_second, hit->remaining);
                    }
                }
            }
    EXPECT_GT(hits, 0);
    EXPECT_GT(second_pass_hits, 0);
    EXPECT_GT(misses, 0);
}

TEST(FiveNumberCompletion, KnownCompletions) {
    // 9, 3, 2 to 5: 9 / 3 = 3, then 3 + 2 = 5.
    {
        // Ordered 9, 3, 2, pairing 1 takes 9 and 3; 9 + 3, 9 - 3 and 9 X 3 give 12, 6 and 27, none
        // of which reaches 5 with 2.
        const auto hit = completion_search({{{2, 0}, {3, 1}, {9, 5}}}, 5);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->pass, 1);
        EXPECT_EQ(hit->pairing, 1);
        EXPECT_EQ(hit->pair_first, (SourcedValue{9, 5}));
        EXPECT_EQ(hit->pair_second, (SourcedValue{3, 1}));
        EXPECT_EQ(hit->step_three_operation, DIVISION);
        EXPECT_EQ(hit->step_three_result, 3);
        EXPECT_EQ(hit->step_four_operation, ADDITION);
        EXPECT_EQ(hit->step_four_first, (SourcedValue{3, THIRD_STEP_RESULT_SOURCE}));
        EXPECT_EQ(hit->step_four_second, (SourcedValue{2, 0}));
    }
    // 51, 2, 1 to 26: only the second pass, 51 + 1 = 52, 52 / 2 = 26.
    {
        // In pass 1 every pairing misses 26, e.g. 51 - 2 = 49 gives only 50, 48 or 49 with 1.
        const auto hit = completion_search({{{1, 0}, {2, 1}, {51, 6}}}, 26);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->pass, 2);
        EXPECT_EQ(hit->pairing, 2);
        EXPECT_EQ(hit->pair_first, (SourcedValue{51, 6}));
        EXPECT_EQ(hit->pair_second, (SourcedValue{1, 0}));
        EXPECT_EQ(hit->step_three_operation, ADDITION);
        EXPECT_EQ(hit->step_three_result, 52);
        EXPECT_EQ(hit->remaining, (SourcedValue{2, 1}));
        EXPECT_EQ(hit->step_four_operation, DIVISION);
        EXPECT_EQ(hit->step_four_first, (SourcedValue{52, THIRD_STEP_RESULT_SOURCE}));
        EXPECT_EQ(hit->step_four_second, (SourcedValue{2, 1}));
    }
    // A step-3 result equal to the remaining value: the remaining value first.
    {
        // Pairing 1 takes 6 and 4; 6 - 4 = 2 then 2 + 2 = 4, and with the two values equal the
        // remaining 2 is shown first.
        const auto hit = completion_search({{{2, 0}, {4, 2}, {6, 5}}}, 4);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->pairing, 1);
        EXPECT_EQ(hit->step_three_operation, SUBTRACTION);  // 6 + 4 = 10 misses with 2
        EXPECT_EQ(hit->step_three_result, 2);
        EXPECT_EQ(hit->step_four_first, (SourcedValue{2, 0}));
        EXPECT_EQ(hit->step_four_second, (SourcedValue{2, THIRD_STEP_RESULT_SOURCE}));
    }
    // No way: a wrong step 2.
    EXPECT_FALSE(completion_search({{{1, 0}, {1, 2}, {1, 6}}}, 50));
}

}  // namespace
}  // namespace quorbit
