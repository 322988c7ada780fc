/*
 * Checks the four-number puzzle: drawing four distinct numbers, counting every way to make each
 * value from 1 to 50, choosing a target (reachable, or at levels 3 and 4 sometimes unreachable),
 * wording the first hint, and judging an entered first step with a second hint. Most checks
 * compare the library against a small reference written out here: combine and combine_easy apply
 * one operation, all_paths lists every path in the search's visiting order, and model tallies
 * counts and the recorded first step per value. ScriptedDraws feeds generation an exact sequence
 * of whole numbers so each problem is fixed, and the last test plays many seeded games against the
 * same rules.
 */
#include "puzzle4/four_number_problem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "forms/services.h"
#include "tests/support/strict_draws.h"
#include "puzzle3/step_results.h"

namespace quorbit {

// Printer that gtest finds by argument-dependent lookup, because it sits in the same namespace as
// RecordedSolution, so a failed comparison shows both numbers, their positions and the result
// instead of raw bytes.
void PrintTo(const RecordedSolution& s, std::ostream* os) {
    *os << "(" << s.first_number << " at " << s.first_position << ", " << s.second_number
        << " at " << s.second_position << " give " << s.result << ")";
}

namespace {

// The levels' largest numbers, as the tests expect them (index = level).
constexpr int LARGEST[] = {0, 10, 12, 12, 12};
// The solvable-or-unsolvable decision is a whole number from 1 to this; solvable() scripts 1 and
// unsolvable() scripts 3.
constexpr int DECISION_RANGE = 4;
// The rank of an unreachable target is drawn from 1 to this, so an unsolvable target is one of the
// five smallest unreachable values.
constexpr int UNREACHABLE_RANKS = 5;
// Fixed hint for every unsolvable problem, in both the plain and the combat wording.
constexpr const char* NO_SOLUTION_HINT = "Oops - there is no solution!";

// Hands out the whole numbers it is told, as fractions, once each and in
// order. A draw beyond the script fails the test by an exception, which also
// ends a generator that would otherwise start over for ever.
class ScriptedDraws : public testing_support::StrictDraws<ScriptedDraws> {
public:
    // Scripts each value as a whole number out of the level's largest. The values may come in any
    // order because the drawn set is returned sorted: {9, 3, 5, 2} at level 1 yields 2 3 5 9.
    ScriptedDraws& numbers(int level, std::initializer_list<int> values) {
        for (int v : values) then(v, LARGEST[level]);
        return self();
    }
    // Only levels 3 and 4 draw this decision, so scripts for levels 1 and 2 leave it out.
    ScriptedDraws& solvable() { return then(1, DECISION_RANGE); }
    ScriptedDraws& unsolvable() { return then(3, DECISION_RANGE); }
    // The unreachable rank, then k out of 1 to k_range.
    ScriptedDraws& target(int k_unreachable, int k, int k_range) {
        // Both ranks are drawn for every problem that gets a target: a solvable problem still
        // consumes the unreachable rank, and an unsolvable one still consumes k.
        return then(k_unreachable, UNREACHABLE_RANKS).then(k, k_range);
    }};

// Space-separated numbers for trace and failure messages.
std::string text(const FourNumbers& n) {
    return std::to_string(n[0]) + " " + std::to_string(n[1]) + " " + std::to_string(n[2]) + " " +
           std::to_string(n[3]);
}

// Visits every ascending set of four distinct numbers from 1 to largest; for 12 that is
// 12·11·10·9/24 = 495 sets, the count the search test checks.
template <typename Visit>
void for_each_set(int largest, Visit visit) {
    for (int a = 1; a <= largest; ++a)
        for (int b = a + 1; b <= largest; ++b)
            for (int c = b + 1; c <= largest; ++c)
                for (int d = c + 1; d <= largest; ++d) visit(FourNumbers{a, b, c, d});
}

// ---- The ways to combine four numbers, written out on their own ----

using Combine = std::function<std::optional<long long>(int, long long, long long)>;

// Operation 1 adds, 2 subtracts the smaller from the larger so the result is never negative, 3
// multiplies and 4 divides the larger by the smaller; any other operation gives nothing. Operand
// order therefore never changes the result: combine(4, 3, 12) and combine(4, 12, 3) both give 4.
std::optional<long long> combine(int operation, long long x, long long y) {
    const long long big = std::max(x, y), small = std::min(x, y);
    switch (operation) {
        case 1: return x + y;
        case 2: return big - small;
        case 3:
            // Products of 10000 or more are refused: 99 × 99 = 9801 passes, 100 × 100 does not, as
            // the reachability cases expect.
            if (x * y >= 10000) return std::nullopt;
            return x * y;
        case 4:
            // Division happens only when exact and never by zero: 12 and 5 give nothing, and 0 / 0
            // is caught by small == 0.
            if (small == 0 || big % small != 0) return std::nullopt;
            return big / small;
    }
    return std::nullopt;
}

// The easy set: products by 0, 1 or 2; exact quotients by 1 or 2, or of at
// most 2.
std::optional<long long> combine_easy(int operation, long long x, long long y) {
    // Same operations as combine with narrower multiplication and division: 2 × 12 = 24 passes but
    // 3 × 4 is refused; 12 / 2 = 6 and 12 / 6 = 2 pass but 12 / 3 = 4 is refused, since both
    // divisor and quotient exceed 2.
    const long long big = std::max(x, y), small = std::min(x, y);
    switch (operation) {
        case 1: return x + y;
        case 2: return big - small;
        case 3:
            if (small > 2) return std::nullopt;
            return x * y;
        case 4:
            if (small == 0 || big % small != 0) return std::nullopt;
            if (small > 2 && big / small > 2) return std::nullopt;
            return big / small;
    }
    return std::nullopt;
}

// One way to combine positions p, q, r, s with three operations. A chained path computes ((p op1
// q) op2 r) op3 s; a paired path computes (p op1 q) op3 (r op2 s).
struct Path {
    bool paired;
    // p < q always; r and s are the other two positions, in either order.
    int p, q, r, s;  // positions 1 to 4
    int op1, op2, op3;
};

// Every path in the order the search visits them.
std::vector<Path> all_paths() {
    // 6 choices of p < q, 2 orders of the rest, 2 shapes and 64 operation triples make 1536 paths.
    // The loop order is the visiting order that decides which step gets recorded.
    std::vector<Path> paths;
    for (int p = 1; p <= 4; ++p)
        for (int q = p + 1; q <= 4; ++q) {
            std::vector<int> rest;
            for (int x = 1; x <= 4; ++x)
                if (x != p && x != q) rest.push_back(x);
            // Both orders of the remaining pair are visited even for paired paths, where combine's
            // symmetry makes them equal, so a paired expression counts twice per split. For
            // example, 1 2 3 6 reach 32 by (A + C) × (B + D) with count 4: two from each choice of
            // first pair.
            for (auto [r, s] : {std::pair{rest[0], rest[1]}, std::pair{rest[1], rest[0]}})
                for (bool paired : {false, true})
                    for (int op1 = 1; op1 <= 4; ++op1)
                        for (int op2 = 1; op2 <= 4; ++op2)
                            for (int op3 = 1; op3 <= 4; ++op3)
                                paths.push_back({paired, p, q, r, s, op1, op2, op3});
        }
    return paths;
}

const std::vector<Path>& paths_in_order() {
    // Built once on first use and shared by every later call to model, which runs for hundreds of
    // sets per test.
    static const std::vector<Path> paths = all_paths();
    return paths;
}

// What one path yields: the result of its first step and its final value.
struct Reached {
    int first_result;
    int value;
};

std::optional<Reached> reached(const FourNumbers& n, const Path& path, const Combine& f,
                               bool unlimited) {
    // A step continues only if the operation allowed it and, unless unlimited, its result is at
    // most 50.
    auto goes_on = [&](const std::optional<long long>& v) { return v && (unlimited || *v <= 50); };
    // Positions are 1-based, hence the - 1 when indexing the numbers.
    const auto first = f(path.op1, n[path.p - 1], n[path.q - 1]);
    if (!goes_on(first)) return std::nullopt;
    std::optional<long long> last;
    if (path.paired) {
        const auto pair = f(path.op2, n[path.r - 1], n[path.s - 1]);
        if (!goes_on(pair)) return std::nullopt;
        last = f(path.op3, *first, *pair);
    } else {
        const auto second = f(path.op2, *first, n[path.r - 1]);
        if (!goes_on(second)) return std::nullopt;
        last = f(path.op3, *second, n[path.s - 1]);
    }
    // Only final values from 1 to 50 count, even when intermediates are unlimited; a refused last
    // step counts for nothing.
    if (!last || *last < 1 || *last > 50) return std::nullopt;
    return Reached{static_cast<int>(*first), static_cast<int>(*last)};
}

// Reference tallies indexed by value; slot 0 is unused.
struct Model {
    // Number of paths reaching each value, duplicate expressions included.
    std::array<int, 51> count{};
    // The first step of the last chained path to a value, else of its first paired path.
    std::array<RecordedSolution, 51> recorded{};
};

// Walks every path once, in search order. Chained hits overwrite, so the last one stays; paired
// hits are kept only while the slot is empty, so the first one stays. A value reached both ways
// records its chained step.
Model model(const FourNumbers& n, const Combine& f, bool unlimited = false) {
    Model m;
    std::array<RecordedSolution, 51> last_chained{}, first_paired{};
    for (const Path& path : paths_in_order()) {
        const auto hit = reached(n, path, f, unlimited);
        if (!hit) continue;
        ++m.count[hit->value];
        // The recorded step holds the two numbers at p and q with their 1-based positions and the
        // first step's result.
        const RecordedSolution step{n[path.p - 1], path.p, n[path.q - 1], path.q, hit->first_result};
        // Drawn numbers start at 1, so a zero first_number marks a slot no path has filled yet.
        if (!path.paired) last_chained[hit->value] = step;
        else if (first_paired[hit->value].first_number == 0) first_paired[hit->value] = step;
    }
    for (int v = 1; v <= 50; ++v)
        m.recorded[v] = last_chained[v].first_number != 0 ? last_chained[v] : first_paired[v];
    return m;
}

// What the level plays with, and what the easy pass reaches (nothing at level 1).
Model level_model(const FourNumbers& n, int level) {
    // Level 1 plays with the easy operations only; levels 2 and up use the full set. Both cap
    // intermediates at 50.
    return model(n, level == 1 ? Combine(combine_easy) : Combine(combine));
}
Model easy_model(const FourNumbers& n, int level) {
    // An empty model at level 1 has every count at zero, so no value there is ruled out as easy.
    return level == 1 ? Model{} : model(n, combine_easy);
}

// The rank of v among the values 1 to 50 that pass the test, 0 if it fails it.
template <typename Test>
int rank_among(int v, Test passes) {
    // Counts the passing values from 1 up to v. With passing values 3, 8 and 21, rank_among(8) is
    // 2 and rank_among(5) is 0.
    if (!passes(v)) return 0;
    int rank = 0;
    for (int w = 1; w <= v; ++w)
        if (passes(w)) ++rank;
    return rank;
}

// K of the level: the reachable values, at levels 2 to 4 those with no easy path.
int model_candidates(const Model& level_paths, const Model& easy_paths) {
    // Example: reaching 3, 5, 8, 13 and 21, with easy paths to 5 and 13, gives K = 3.
    int k = 0;
    for (int v = 1; v <= 50; ++v)
        if (level_paths.count[v] > 0 && easy_paths.count[v] == 0) ++k;
    return k;
}

// ---- Drawing ----

TEST(DrawFourNumbers, DrawsDistinctNumbersUpToTheLevelsLargestInAscendingOrder) {
    struct Case {
        int level;
        std::vector<double> fractions;
        FourNumbers expected;
    };
    // Places each scripted value in the middle of its slot. The cases bear out that a fraction f
    // draws floor(f × largest) + 1, so at level 2 (largest 12) the value 9 becomes 8.5 / 12 and
    // maps back to 9.
    const auto at = [](int level, std::initializer_list<int> values) {
        std::vector<double> f;
        for (int v : values) f.push_back((v - 0.5) / LARGEST[level]);
        return f;
    };
    // Rows cover sorting, both ends of the range (0.0 gives 1, 0.99999 gives the largest) and
    // redraws. At level 1 the script 5 | 5 7 | 5 7 9 | 9 5 7 3 repeats B, C and D until each is
    // new, leaving 3 5 7 9.
    const Case cases[] = {
        {2, at(2, {9, 2, 7, 4}), {2, 4, 7, 9}},
        {1, {0.99999, 0.0, 0.5, 0.25}, {1, 3, 6, 10}},
        {4, {0.99999, 0.0, 0.5, 0.25}, {1, 4, 7, 12}},
        // B again until it differs from A, C from both, D from all three.
        {1, at(1, {5, 5, 7, 5, 7, 9, 9, 5, 7, 3}), {3, 5, 7, 9}},
        {3, at(3, {12, 12, 12, 11, 11, 12, 10, 10, 11, 12, 1}), {1, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", expecting " << text(c.expected));
        ScriptedDraws draws;
        for (double f : c.fractions) draws.fraction(f);
        EXPECT_EQ(draw_four_numbers(c.level, draws), c.expected);
        // Every scripted draw must be used up: a leftover means fewer draws than expected, and one
        // draw too many throws from ScriptedDraws.
        EXPECT_EQ(draws.left(), 0u);
    }
}

// ---- The search ----

TEST(SearchSolutions, AgreesWithEveryPathWrittenOut) {
    // Compares the library search with the reference model for all 495 sets under three passes:
    // the full and easy operation sets with intermediates capped, and the full set with no cap.
    int sets = 0;
    for_each_set(12, [&](const FourNumbers& n) {
        ++sets;
        struct Pass {
            const char* what;
            OperationSet operations;
            IntermediateLimit limit;
            Combine f;
            bool unlimited;
        };
        const Pass passes[] = {
            {"full", OperationSet::full, IntermediateLimit::up_to_highest_target, combine, false},
            {"easy", OperationSet::easy, IntermediateLimit::up_to_highest_target, combine_easy,
             false},
            {"recount", OperationSet::full, IntermediateLimit::none, combine, true},
        };
        for (const Pass& pass : passes) {
            // IntermediateLimit::none corresponds to the reference's unlimited mode.
            const SolutionSearch search = search_solutions(n, pass.operations, pass.limit);
            const Model expected = model(n, pass.f, pass.unlimited);
            // Value 0 is never a target and must stay uncounted.
            ASSERT_EQ(search.solution_count[0], 0);
            for (int v = 1; v <= 50; ++v) {
                ASSERT_EQ(search.solution_count[v], expected.count[v])
                    << text(n) << " " << pass.what << ", value " << v;
                // The recorded first step must match too, which pins down the search's visiting
                // order and its last-chained-else-first-paired rule.
                ASSERT_EQ(search.recorded_solution[v], expected.recorded[v])
                    << text(n) << " " << pass.what << ", value " << v;
            }
        }
    });
    EXPECT_EQ(sets, 495);
}

TEST(SearchSolutions, RecordsTheLastChainedPathElseTheFirstPairedPath) {
    // 1 2 3 4 reach 20 first by ((A X B) + C) X D, last by the chain
    // ((B + C) X D) X A: B + C = 5 is recorded.
    EXPECT_EQ(search_solutions({1, 2, 3, 4}, OperationSet::full).recorded_solution[20],
              (RecordedSolution{2, 2, 3, 3, 5}));
    // 1 2 3 6 reach 32 only as (A + C) X (B + D), found from the pair A, C
    // before the pair B, D: A + C = 4 is recorded.
    const SolutionSearch search = search_solutions({1, 2, 3, 6}, OperationSet::full);
    // Two paired paths come from the pair A, C with the rest in both orders, and two from the pair
    // B, D.
    EXPECT_EQ(search.solution_count[32], 4);
    EXPECT_EQ(search.recorded_solution[32], (RecordedSolution{1, 1, 3, 3, 4}));
}

// ---- Target ----

ValueCounts counts_of(std::initializer_list<std::pair<int, int>> value_counts) {
    // Every value that is not listed keeps a count of 0.
    ValueCounts counts{};
    for (auto [v, c] : value_counts) counts[v] = c;
    return counts;
}

TEST(WalkToTarget, CountsTheLevelsCandidatesAndTheUnreachable) {
    // 3, 8 and 21 have no easy path; 5 and 13 have.
    const ValueCounts reach = counts_of({{3, 4}, {5, 2}, {8, 1}, {13, 6}, {21, 1}});
    const ValueCounts easy = counts_of({{5, 1}, {13, 3}});
    // Every value except 50 is reachable, so 50 is the only unreachable value.
    ValueCounts all_but_fifty{};
    for (int v = 1; v < 50; ++v) all_but_fifty[v] = 1;

    struct Case {
        int level;
        bool unsolvable;
        ValueCounts reach, easy;
        int k_unreachable, k;
        std::optional<int> expected;
    };
    // At level 1 or 2, k = 2 takes the second reachable value, 5. Level 4 walks only 3, 8 and 21,
    // so k = 2 gives 8 and k = 4 runs past the end. Unsolvable rows walk the unreachable values 1,
    // 2, 4, 6, 7, ... and ignore k: rank 5 gives 7, and rank 1 with k = 9 still gives 1.
    const Case cases[] = {
        {1, false, reach, {}, 5, 2, 5},            // level 1: every reachable value
        {2, false, reach, easy, 5, 2, 5},          // levels 2 and 3 walk every reachable value
        {3, false, reach, easy, 5, 5, 21},
        {3, false, reach, easy, 5, 6, std::nullopt},
        {4, false, reach, easy, 5, 2, 8},          // level 4 skips values with an easy path
        {4, false, reach, easy, 5, 3, 21},
        {4, false, reach, easy, 1, 4, std::nullopt},
        {3, true, reach, easy, 1, 9, 1},           // unsolvable: the unreachable values
        {3, true, reach, easy, 3, 1, 4},
        {4, true, reach, easy, 5, 1, 7},           // 3 and 5 are reachable, easy or not
        {4, true, all_but_fifty, {}, 1, 1, 50},
        {4, true, all_but_fifty, {}, 2, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.unsolvable ? " unsolvable" : "")
                                        << ", k_unreachable " << c.k_unreachable << ", k " << c.k);
        EXPECT_EQ(walk_to_target(c.level, c.unsolvable, c.reach, c.easy, c.k_unreachable, c.k),
                  c.expected);
    }

    // candidate_count drops easy values at levels 2 to 4, even though walk_to_target at levels 2
    // and 3 still walks them; levels above 4 throw.
    EXPECT_EQ(candidate_count(1, reach, easy), 5);  // level 1 has no easy pass
    for (int level = 2; level <= 4; ++level) EXPECT_EQ(candidate_count(level, reach, easy), 3);
    EXPECT_THROW(candidate_count(5, reach, easy), std::out_of_range);
}

// ---- The first hint ----

TEST(FirstHintText, NamesTheLastOperationThatGivesTheResult) {
    struct Case {
        RecordedSolution step;
        bool unsolvable, combat;
        const char* expected;
    };
    // The RecordedSolution fields are the first number, its position, the second number, its
    // position and the result; positions become letters, with 1 as A. Subtraction and division are
    // written with the larger number first. When several operations give the result, division is
    // named over multiplication (1 and 7 give 7) and over subtraction (2 and 4 give 2).
    const Case cases[] = {
        {{3, 2, 9, 4, 12}, false, false, "HINT    B + D =  12"},
        {{3, 2, 9, 4, 6}, false, false, "HINT    D - B =  6"},
        {{3, 2, 9, 4, 27}, false, false, "HINT    B x D =  27"},
        {{3, 2, 9, 4, 3}, false, false, "HINT    D / B =  3"},
        {{1, 1, 7, 3, 7}, false, false, "HINT    C / A =  7"},   // not A x C
        {{2, 1, 4, 2, 2}, false, false, "HINT    B / A =  2"},   // not B - A
        {{2, 1, 4, 2, 8}, false, false, "HINT    A x B =  8"},
        {{1, 1, 2, 2, 3}, false, false, "HINT    A + B =  3"},
        {{1, 1, 2, 2, 1}, false, false, "HINT    B - A =  1"},
        {{1, 1, 2, 2, 2}, false, false, "HINT    B / A =  2"},   // not A x B
        {{10, 3, 12, 4, 120}, false, false, "HINT    C x D =  120"},
        {{3, 2, 9, 4, 12}, false, true, "First step of problem:  B + D =  12"},
        {{}, true, false, NO_SOLUTION_HINT},
        {{}, true, true, NO_SOLUTION_HINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(first_hint_text(c.step, c.unsolvable, c.combat), c.expected);
    }
    // A solvable problem needs a real step: an empty one throws, and so do 3 and 9 with a result
    // of 5, which no operation gives.
    EXPECT_THROW(first_hint_text({}, false, false), std::invalid_argument);
    EXPECT_THROW(first_hint_text({3, 2, 9, 4, 5}, false, false), std::invalid_argument);
}

// ---- Whole problems from scripted draws ----

TEST(FourNumberProblem, HintsTheRecordedFirstStepOfTheTarget) {
    // At level 1, 2 3 5 9 reach 29 as 3 + 9 = 12, 12 X 2 = 24, 24 + 5 = 29;
    // 29 is the 22nd reachable value.
    const FourNumbers n{2, 3, 5, 9};
    // K for the level-1 draw sizes the k range, so k = 22 selects the 22nd reachable value. Level
    // 1 draws no decision, and the unreachable rank of 5 is drawn but has no effect.
    const int k_range = model_candidates(level_model(n, 1), easy_model(n, 1));
    for (bool combat : {false, true}) {
        ScriptedDraws draws;
        draws.numbers(1, {9, 3, 5, 2}).target(5, 22, k_range);
        // Arguments are the level, the problem number, the unsolvable problems so far, the combat
        // wording and the draw source.
        const auto problem = generate_four_number_problem(1, 9, 0, combat, draws);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(problem.numbers, n);
        EXPECT_EQ(problem.target_number, 29);
        EXPECT_FALSE(problem.unsolvable_problem);
        EXPECT_EQ(problem.unsolvable_count, 0);
        EXPECT_EQ(problem.recorded_solution, (RecordedSolution{3, 2, 9, 4, 12}));
        EXPECT_EQ(problem.hint_text,
                  combat ? "First step of problem:  B + D =  12" : "HINT    B + D =  12");
    }
}

TEST(FourNumberProblem, ADrawWhoseValuesAllHaveEasyPathsGivesItsSmallestAtLevelTwoOnly) {
    // Every value that 1 2 11 12 reach has an easy path, so K is 0 and k is 1.
    const FourNumbers all_easy{1, 2, 11, 12};
    // K is 0, yet a k range of 1 is still scripted: a target is drawn from at least one candidate.
    ASSERT_EQ(model_candidates(level_model(all_easy, 2), easy_model(all_easy, 2)), 0);
    const Model all_easy_paths = level_model(all_easy, 2);
    int smallest = 0;
    // Scanning down and overwriting leaves the smallest reached value.
    for (int v = 50; v >= 1; --v)
        if (all_easy_paths.count[v] > 0) smallest = v;

    ScriptedDraws level_two;
    level_two.numbers(2, {11, 1, 12, 2}).target(5, 1, 1);
    const auto problem = generate_four_number_problem(2, 9, 0, false, level_two);
    EXPECT_EQ(level_two.left(), 0u);
    EXPECT_EQ(problem.numbers, all_easy);
    // Level 2 walks every reachable value, easy or not, so k = 1 lands on the smallest.
    EXPECT_EQ(problem.target_number, smallest);

    // Level 4 throws the draw away and draws again, decision and ranks included.
    const FourNumbers next{3, 5, 11, 12};
    const Model next_paths = level_model(next, 4);
    const Model next_easy = easy_model(next, 4);
    const int k_range = model_candidates(next_paths, next_easy);
    ScriptedDraws level_four;
    // With two unsolvable problems already, decision 3 still gives a solvable problem. The first
    // set's two rank draws (0.0 and 0.99) are consumed before level 4 rejects the set, then
    // everything is drawn again for 3 5 11 12.
    level_four.numbers(4, {11, 1, 12, 2}).unsolvable().fraction(0.0).fraction(0.99)
        .numbers(4, {3, 5, 11, 12}).solvable().target(5, 2, k_range);
    const auto redrawn = generate_four_number_problem(4, 1, 2, false, level_four);
    EXPECT_EQ(level_four.left(), 0u);
    EXPECT_EQ(redrawn.numbers, next);
    EXPECT_FALSE(redrawn.unsolvable_problem);
    // The redraw adds no unsolvable problem, so the count stays at 2.
    EXPECT_EQ(redrawn.unsolvable_count, 2);
    EXPECT_EQ(rank_among(redrawn.target_number,
                         [&](int v) { return next_paths.count[v] > 0 && next_easy.count[v] == 0; }),
              2);
}

TEST(FourNumberProblem, UnsolvableTargetIsUnreachableEvenWithLargeIntermediates) {
    // 1 4 7 9 leave 16, 17, 22, 31, 32 unreached with intermediates up to 50;
    // 16 = (7 X 9 + 1) / 4 goes through 63, so the recount leaves 17, 22, 31, 32, 45.
    const int expected[] = {0, 17, 22, 31, 32, 45};
    for (int level = 3; level <= 4; ++level) {
        for (int u = 1; u <= 5; ++u) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", k_unreachable " << u);
            ScriptedDraws draws;
            draws.numbers(level, {1, 4, 7, 9}).unsolvable().target(u, 1, 1);
            // Problem 2 with one unsolvable problem before; the scripted decision makes this one
            // the second.
            const auto problem = generate_four_number_problem(level, 2, 1, false, draws);
            EXPECT_EQ(draws.left(), 0u);
            EXPECT_EQ(problem.numbers, (FourNumbers{1, 4, 7, 9}));
            EXPECT_TRUE(problem.unsolvable_problem);
            EXPECT_EQ(problem.target_number, expected[u]);
            EXPECT_EQ(problem.unsolvable_count, 2);
            EXPECT_EQ(problem.hint_text, NO_SOLUTION_HINT);
            EXPECT_EQ(problem.recorded_solution, RecordedSolution{});
        }
    }
}

TEST(FourNumberProblem, UnsolvableDrawWithTooFewUnreachableValuesIsDrawnAgain) {
    // 1 2 4 10 leave only 35 and 45 out of reach: a third is not there.
    ScriptedDraws draws;
    // With decision 1 at problem 10 and no unsolvable problem yet, 1 2 4 10 becomes unsolvable,
    // but rank 3 has no value there, so the whole set is drawn again. The second set, with
    // decision 2, is unsolvable too, and rank 1 gives 17.
    draws.numbers(3, {1, 2, 4, 10}).then(1, DECISION_RANGE).target(3, 1, 1)
        .numbers(3, {1, 4, 7, 9}).then(2, DECISION_RANGE).target(1, 1, 1);
    const auto problem = generate_four_number_problem(3, 10, 0, true, draws);
    EXPECT_EQ(draws.left(), 0u);
    EXPECT_EQ(problem.numbers, (FourNumbers{1, 4, 7, 9}));
    EXPECT_TRUE(problem.unsolvable_problem);  // forced at problem 10
    EXPECT_EQ(problem.target_number, 17);
    // Only the accepted problem counts, so the total goes from 0 to 1.
    EXPECT_EQ(problem.unsolvable_count, 1);
    EXPECT_EQ(problem.hint_text, NO_SOLUTION_HINT);
}

// Levels 1 and 2 draw no decision, so their scripts go straight from the numbers to the target
// ranks.
TEST(FourNumberProblem, DecisionIsDrawnOnlyAtLevelsThreeAndFour) {
    struct Case {
        int level, problem_number, unsolvable_count;
        int decision;  // 0: nothing drawn
        bool unsolvable;
    };
    // Rows show the decision together with the problem number and the count so far. Decision 3 at
    // problem 1 gives an unsolvable problem and 2 does not; with two unsolvable problems already,
    // 3 gives a solvable one; 1 gives an unsolvable problem at problem 9 but a solvable one at
    // problem 11.
    const Case cases[] = {
        {1, 9, 0, 0, false}, {2, 10, 0, 0, false}, {3, 1, 0, 3, true},  {3, 1, 0, 2, false},
        {4, 5, 1, 3, true},  {4, 5, 2, 3, false},  {3, 9, 0, 1, true},  {4, 10, 1, 4, true},
        {3, 11, 0, 1, false}, {4, 12, 2, 3, false},
    };
    const FourNumbers n{1, 4, 7, 9};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", problem " << c.problem_number
                                        << ", " << c.unsolvable_count << " before");
        ScriptedDraws draws;
        draws.numbers(c.level, {1, 4, 7, 9});
        if (c.decision != 0) draws.then(c.decision, DECISION_RANGE);
        // The k range is K for the drawn set at this level, matching what generation draws from.
        draws.target(1, 1, model_candidates(level_model(n, c.level), easy_model(n, c.level)));
        const auto problem =
            generate_four_number_problem(c.level, c.problem_number, c.unsolvable_count, false, draws);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(problem.unsolvable_problem, c.unsolvable);
        EXPECT_EQ(problem.unsolvable_count, c.unsolvable_count + (c.unsolvable ? 1 : 0));
    }
}

TEST(FourNumberProblem, RejectsLevelsOutsideOneToFour) {
    // A seeded source is enough, since only the throws are checked and no draw sequence is.
    forms::SeededChance chance(1);
    EXPECT_THROW(generate_four_number_problem(0, 1, 0, false, chance), std::out_of_range);
    EXPECT_THROW(generate_four_number_problem(5, 1, 0, false, chance), std::out_of_range);
    EXPECT_THROW(draw_four_numbers(5, chance), std::out_of_range);
}

// ---- Judging: reachability ----

// Whether three values reach the target, every way written out.
bool three_reach(long long a, long long b, long long c, long long target) {
    // Reference for three values: each of the three pairs is combined first, then the result is
    // combined with the remaining value. 3 - i - j is the index left over, because the indices 0,
    // 1 and 2 add up to 3; the order within a pair is irrelevant, as combine is symmetric.
    // Intermediates have no cap beyond combine's own.
    const long long v[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            const long long other = v[3 - i - j];
            for (int op = 1; op <= 4; ++op) {
                const auto first = combine(op, v[i], v[j]);
                if (!first) continue;
                for (int op2 = 1; op2 <= 4; ++op2)
                    if (combine(op2, *first, other) == target) return true;
            }
        }
    return false;
}

TEST(TargetReachable, AgreesWithTheUnlimitedCountForEveryDraw) {
    // target_reachable has no intermediate cap, so it must agree with the unlimited model for
    // every set and target.
    for_each_set(12, [](const FourNumbers& n) {
        const Model unlimited = model(n, combine, true);
        for (int t = 1; t <= 50; ++t)
            ASSERT_EQ(target_reachable(n, t), unlimited.count[t] > 0) << text(n) << " to " << t;
    });
}

TEST(TargetReachable, TakesOneToFourValuesAndNeverDividesByZero) {
    struct Case {
        std::vector<int> values;
        int target;
        bool expected;
    };
    // Rows cover zero operands (adding or multiplying by 0, never dividing), a target of 0, one to
    // four values and the 10000 product cap. For example, 132 / 3 = 44 and 44 - 5 = 39.
    const Case cases[] = {
        {{7}, 7, true},
        {{7}, 8, false},
        {{7, 0}, 7, true},      // adding the 0
        {{7, 0}, 0, true},      // times 0
        {{0, 7}, 1, false},     // no division with 0
        {{0, 0}, 1, false},
        {{5, 5}, 1, true},
        {{12, 3}, 4, true},
        {{12, 5}, 2, false},
        {{3, 7, 3}, 0, true},   // what 1 2 3 7 leave after A + B: (C - 3) X D
        {{3, 7, 3}, 1, true},   // (D - 3) - C
        {{3, 7, 3}, 14, false},
        {{132, 3, 5}, 39, true},
        {{99, 99, 1}, 9801, true},
        {{100, 100, 1}, 10000, false},  // products stop below 10000
        {{1, 2, 3, 7}, 50, false},
        {{1, 2, 3, 7}, 49, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.values.size() << " values to " << c.target);
        EXPECT_EQ(target_reachable(c.values, c.target), c.expected);
        // Three-value rows also check three_reach, which the continuation test relies on as its
        // reference.
        if (c.values.size() == 3) {
            EXPECT_EQ(three_reach(c.values[0], c.values[1], c.values[2], c.target), c.expected);
        }
    }
    // Fewer than one value or more than four throws.
    EXPECT_THROW(target_reachable(std::vector<int>{}, 1), std::invalid_argument);
    EXPECT_THROW(target_reachable(std::vector<int>{1, 2, 3, 4, 5}, 1), std::invalid_argument);
}

TEST(DivisionRefused, RefusesUnevenDivisionsAndEveryDivisionWithZero) {
    struct Case {
        int x, y;
        bool refused;
    };
    // Order does not matter: 3 and 12 are fine because 12 / 3 is exact. Any zero is refused,
    // including 0 / 7.
    const Case cases[] = {
        {12, 3, false}, {3, 12, false}, {5, 5, false}, {9, 1, false}, {1, 9, false},
        {7, 2, true},   {2, 7, true},   {7, 0, true},  {0, 7, true},  {0, 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(division_refused(c.x, c.y), c.refused) << c.x << " / " << c.y;
}

// ---- Judging row 1: the continuation search ----

// A row 1 as the window completes it: the larger number first for
// subtraction and division.
struct FirstStepEntry {
    // The numbers as the window shows them, after any swap, and the step's result.
    int first_operand, second_operand, result;
};

// Models entering a first step. An uneven or zero division cannot be entered. Subtraction and
// division put the larger number first, so enter(2, SUBTRACTION, 5) gives 5, 2, 3, while addition
// and multiplication keep the entered order.
std::optional<FirstStepEntry> enter(int x, int operation, int y) {
    if (operation == DIVISION && division_refused(x, y)) return std::nullopt;
    if ((operation == SUBTRACTION || operation == DIVISION) && x < y) std::swap(x, y);
    const int r = operation == ADDITION ? x + y
                  : operation == SUBTRACTION ? x - y
                  : operation == MULTIPLICATION ? x * y
                                                : x / y;
    return FirstStepEntry{x, y, r};
}

TEST(SearchContinuation, NamesTheSecondStepOfTheFirstWayFound) {
    struct Case {
        const char* what;
        FourNumbers numbers;
        int x, operation, y, target;
        const char* expected;  // nullptr: a wrong start
    };
    // The second hint names either the first step in brackets combined with one remaining letter,
    // or the two remaining letters combined. X is multiplication, and - and / take the larger
    // number first. A nullptr expectation means no continuation reaches the target, so the text is
    // empty.
    const Case cases[] = {
        {"past the limits: 132 / 3 = 44, 44 - 5 = 39", {3, 5, 11, 12}, 11, MULTIPLICATION, 12, 39,
         "HINT  (C X D) / A =  44"},
        {"the pair comes before the chain", {1, 2, 6, 9}, 1, ADDITION, 2, 9, "HINT  D - C =  3"},
        {"pair sum", {1, 2, 3, 4}, 1, ADDITION, 2, 4, "HINT  C + D =  7"},
        {"pair product names d first", {1, 2, 3, 4}, 1, ADDITION, 2, 9, "HINT  D X C =  12"},
        {"pair quotient, larger first", {1, 2, 3, 6}, 1, ADDITION, 2, 5, "HINT  D / C =  2"},
        {"result below the number: number first", {1, 2, 3, 8}, 1, MULTIPLICATION, 2, 1,
         "HINT  D / (A X B) =  4"},
        {"the chain with d when c gives nothing", {1, 2, 3, 4}, 2, SUBTRACTION, 1, 9,
         "HINT  D - (B - A) =  3"},
        {"result first", {1, 2, 3, 4}, 1, MULTIPLICATION, 2, 11, "HINT  (A X B) X D =  8"},
        {"a result equal to the number comes first", {1, 2, 3, 4}, 1, ADDITION, 3, 3,
         "HINT  (A + C) / D =  1"},
        {"a product by 1 is named as a division", {1, 2, 3, 4}, 2, MULTIPLICATION, 1, 11,
         "HINT  (B / A) X D =  8"},
        {"a product of 1 by a number is not", {1, 2, 3, 4}, 1, MULTIPLICATION, 2, 11,
         "HINT  (A X B) X D =  8"},
        {"the limited pass first: not D X C = 60", {1, 2, 5, 12}, 1, MULTIPLICATION, 2, 30,
         "HINT  D / (A X B) =  6"},
        {"the unlimited pass when the limited finds nothing", {1, 2, 4, 12}, 12, ADDITION, 1, 50,
         "HINT  (D + A) X C =  52"},
        {"the letters in the order entered", {1, 2, 4, 12}, 1, ADDITION, 12, 50,
         "HINT  (A + D) X C =  52"},
        {"a wrong start", {1, 2, 3, 4}, 1, ADDITION, 2, 50, nullptr},
        {"an unsolvable problem", {1, 4, 7, 9}, 9, MULTIPLICATION, 7, 17, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row is a legal entry, so enter must succeed.
        const auto entry = enter(c.x, c.operation, c.y);
        ASSERT_TRUE(entry);
        const Continuation found = search_continuation(c.numbers, entry->first_operand,
                                                       entry->second_operand, entry->result,
                                                       c.target);
        EXPECT_EQ(found.reaches_target, c.expected != nullptr);
        EXPECT_EQ(found.second_hint_text, c.expected ? c.expected : "");
    }
}

// search_continuation throws unless both operands come from the numbers and the result is one
// operation on them in entered order. Here 4 is not drawn, 5 cannot be used twice, 130 is no
// operation on 11 and 12, and 6 from 5 and 11 needs 11 first.
TEST(SearchContinuation, RefusesOperandsThatAreNotTheFirstStep) {
    const FourNumbers n{3, 5, 11, 12};
    EXPECT_THROW(search_continuation(n, 4, 5, 9, 39), std::invalid_argument);    // 4 not given
    EXPECT_THROW(search_continuation(n, 5, 5, 10, 39), std::invalid_argument);   // one number twice
    EXPECT_THROW(search_continuation(n, 11, 12, 130, 39), std::invalid_argument);
    EXPECT_THROW(search_continuation(n, 5, 11, 6, 39), std::invalid_argument);   // 5 - 11 reversed
}

// The letters' values in a second hint, evaluated as entered: "-" and "/"
// with the larger first, "/" only when even. Returns the value of the whole
// expression, and of the bracketed first step and the letters it holds.
struct HintExpression {
    // Value of the whole expression.
    long long value = 0;
    // Value of the bracketed sub-expression; empty when the hint combines two plain letters.
    std::optional<long long> bracket;
    // Letters inside the bracket, and all letters, each in the order written.
    std::string bracket_letters, letters;
};

// Reads "term op term", where a term is a letter from A to D or one bracketed "term op term"; each
// letter stands for the drawn number at that index. Any failing step makes the whole parse come
// back empty.
class HintParser {
public:
    HintParser(std::string text, const FourNumbers& n) : text_(std::move(text)), n_(n) {}

    std::optional<HintExpression> parse() {
        HintExpression e;
        const auto v = expression(e, false);
        if (!v) return std::nullopt;
        e.value = *v;
        return e;
    }

private:
    void blanks() {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }
    std::optional<long long> term(HintExpression& e) {
        blanks();
        if (at_ >= text_.size()) return std::nullopt;
        const char ch = text_[at_];
        if (ch == '(') {
            ++at_;
            const auto v = expression(e, true);
            blanks();
            if (!v || at_ >= text_.size() || text_[at_] != ')') return std::nullopt;
            ++at_;
            // Records the bracket's value so the caller can compare it with the first step's
            // result.
            e.bracket = *v;
            return v;
        }
        if (ch < 'A' || ch > 'D') return std::nullopt;
        ++at_;
        e.letters += ch;
        if (in_bracket_) e.bracket_letters += ch;
        // A letter yields n_[letter - 'A'], so A is the smallest drawn number.
        return n_[ch - 'A'];
    }
    std::optional<long long> expression(HintExpression& e, bool bracket) {
        // Saves the outer flag so that letters after a closing bracket are not counted as
        // bracketed.
        const bool outer = in_bracket_;
        in_bracket_ = bracket;
        const auto a = term(e);
        blanks();
        if (!a || at_ >= text_.size()) return std::nullopt;
        // The operator is the next character after the blanks; an unknown one falls through to an
        // empty result.
        const char op = text_[at_++];
        const auto b = term(e);
        in_bracket_ = outer;
        if (!b) return std::nullopt;
        switch (op) {
            case '+': return *a + *b;
            // Smaller-first subtraction is refused, like uneven division, which enforces the
            // larger-first rule of the hints.
            case '-': return *a >= *b ? std::optional<long long>(*a - *b) : std::nullopt;
            case 'X': return *a * *b;
            case '/':
                if (*b == 0 || *a % *b != 0) return std::nullopt;
                return *a / *b;
        }
        return std::nullopt;
    }

    std::string text_;
    // Held by reference, so the numbers must outlive the parser; the test builds and uses it
    // within one expression.
    const FourNumbers& n_;
    std::size_t at_ = 0;
    bool in_bracket_ = false;
};

// Whether some way to the target keeps to the limited pass's bounds: a first
// result up to 51, then a pair result up to 51 or a second result up to 50.
bool limited_way(long long r, long long c, long long d, long long target) {
    // The first result is capped at 51, a pair result at 51 and a chained second result at 50.
    if (r > 51) return false;
    for (int op = 1; op <= 4; ++op) {
        const auto p = combine(op, c, d);
        // Because combine is symmetric, combining r with the pair result in one order covers both
        // orders.
        if (p && *p <= 51)
            for (int op2 = 1; op2 <= 4; ++op2)
                if (combine(op2, r, *p) == target) return true;
        // The chain takes either remaining number second and the other one last.
        for (auto [x, y] : {std::pair{c, d}, std::pair{d, c}}) {
            const auto s = combine(op, r, x);
            if (s && *s <= 50)
                for (int op2 = 1; op2 <= 4; ++op2)
                    if (combine(op2, *s, y) == target) return true;
        }
    }
    return false;
}

// Covers every set, ordered pair of positions, operation and target from 1 to 50. The verdict must
// match three_reach on the first result and the two other numbers. Each positive verdict's hint
// must parse, state its own value, use the right letters and leave a last step that makes the
// target.
TEST(SearchContinuation, JudgesEveryFirstStepAndHintsATrueWayToTheTarget) {
    int right = 0;
    for_each_set(12, [&](const FourNumbers& n) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                if (i == j) continue;
                std::vector<int> rest;
                for (int k = 0; k < 4; ++k)
                    if (k != i && k != j) rest.push_back(k);
                const long long c = n[rest[0]], d = n[rest[1]];
                for (int operation = 1; operation <= 4; ++operation) {
                    // Uneven divisions cannot be entered, so they are skipped.
                    const auto entry = enter(n[i], operation, n[j]);
                    if (!entry) continue;
                    const long long r = entry->result;
                    for (int t = 1; t <= 50; ++t) {
                        const Continuation found = search_continuation(
                            n, entry->first_operand, entry->second_operand, entry->result, t);
                        const std::string what = text(n) + ": " + std::to_string(n[i]) +
                                                 operation_text(operation) +
                                                 std::to_string(n[j]) + " to " + std::to_string(t);
                        ASSERT_EQ(found.reaches_target, three_reach(r, c, d, t)) << what;
                        if (!found.reaches_target) {
                            ASSERT_EQ(found.second_hint_text, "") << what;
                            continue;
                        }
                        ++right;
                        const std::string& hint = found.second_hint_text;
                        // The hint must start with HINT and two blanks; rfind at 0 tests only the
                        // prefix.
                        ASSERT_EQ(hint.rfind("HINT  ", 0), 0u) << what;
                        const auto equals = hint.find(" = ");
                        ASSERT_NE(equals, std::string::npos) << hint;
                        const std::string stated = hint.substr(equals + 3);
                        // Two blanks follow the equals sign, so the stated value starts with a
                        // blank, which stoll skips.
                        ASSERT_EQ(stated[0], ' ') << hint;
                        const long long value = std::stoll(stated);
                        const auto e =
                            HintParser(hint.substr(6, equals - 6), n).parse();
                        ASSERT_TRUE(e) << what << ": " << hint;
                        ASSERT_EQ(e->value, value) << what << ": " << hint;

                        // What is left after the hinted second step must make the target.
                        long long other;
                        if (e->bracket) {
                            ASSERT_EQ(*e->bracket, r) << what << ": " << hint;
                            // The step as entered: the larger first for - and /.
                            const bool exchanged = entry->first_operand != n[i];
                            const std::string entered = {static_cast<char>('A' + (exchanged ? j : i)),
                                                         static_cast<char>('A' + (exchanged ? i : j))};
                            ASSERT_EQ(e->bracket_letters, entered) << what << ": " << hint;
                            ASSERT_EQ(e->letters.size(), 3u) << hint;
                            // The bracket plus one more letter makes 3 letters. The remaining
                            // number whose letter is absent is the one left for the last step:
                            // with C and D remaining and C used, D is left.
                            const int last = e->letters.find(static_cast<char>('A' + rest[0])) ==
                                                     std::string::npos
                                                 ? rest[0]
                                                 : rest[1];
                            other = n[last];
                        } else {
                            std::string pair = e->letters;
                            std::sort(pair.begin(), pair.end());
                            ASSERT_EQ(pair, (std::string{static_cast<char>('A' + rest[0]),
                                                         static_cast<char>('A' + rest[1])}))
                                << what << ": " << hint;
                            // A pair hint uses both remaining numbers, so the first result is what
                            // is left.
                            other = r;
                        }
                        bool finishes = false;
                        // Some single operation must join the hinted value with what is left to
                        // give the target.
                        for (int op = 1; op <= 4; ++op) finishes |= combine(op, value, other) == t;
                        ASSERT_TRUE(finishes) << what << ": " << hint;

                        // A way within the limited pass's bounds is preferred.
                        if (limited_way(r, c, d, t)) {
                            // When the target is reachable within the limited bounds, the hinted
                            // step must keep to them: 50 for a bracketed (chained) step and 51 for
                            // a pair.
                            ASSERT_LE(value, e->bracket ? 50 : 51) << what << ": " << hint;
                        }
                    }
                }
            }
    });
    // Guards against the loop passing without judging any start that reaches the target.
    EXPECT_GT(right, 0);
}

// ---- Whole games from seeded chance ----

TEST(FourNumberGame, EveryProblemKeepsTheRulesOverManyGames) {
    // 150 seeded games of 25 problems at each level.
    constexpr int GAMES = 150;
    constexpr int PROBLEMS = 25;  // a long Time Trial or Combat game
    for (int level = 1; level <= 4; ++level) {
        int unsolvable_seen = 0;
        for (std::uint64_t seed = 1; seed <= GAMES; ++seed) {
            // Each game at each level gets its own seed, so each level plays its own games.
            forms::SeededChance chance(seed * 7919 + level);
            int unsolvable_count = 0;
            for (int number = 1; number <= PROBLEMS; ++number) {
                // Alternates the plain and combat wording.
                const bool combat = number % 2 == 0;
                const auto p =
                    generate_four_number_problem(level, number, unsolvable_count, combat, chance);
                SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed
                                                << ", problem " << number << ": " << text(p.numbers)
                                                << " to " << p.target_number);
                const auto& n = p.numbers;
                // The numbers must be strictly ascending, from 1 up to the level's largest.
                ASSERT_TRUE(n[0] >= 1 && n[0] < n[1] && n[1] < n[2] && n[2] < n[3] &&
                            n[3] <= LARGEST[level]);
                ASSERT_TRUE(p.target_number >= 1 && p.target_number <= 50);

                if (p.unsolvable_problem) {
                    ASSERT_GE(level, 3);
                    // Unsolvable means unreachable with no intermediate cap, and the target must
                    // be among the five smallest such values.
                    const Model unlimited = model(n, combine, true);
                    const int rank = rank_among(p.target_number,
                                                [&](int v) { return unlimited.count[v] == 0; });
                    ASSERT_TRUE(rank >= 1 && rank <= 5) << "rank among the unreachable " << rank;
                    ASSERT_EQ(p.hint_text, NO_SOLUTION_HINT);
                    ASSERT_EQ(p.recorded_solution, RecordedSolution{});
                    // Every row 1 is a wrong start.
                    for (int i = 0; i < 4; ++i)
                        for (int j = 0; j < 4; ++j)
                            for (int op = 1; op <= 4 && i != j; ++op)
                                if (const auto e = enter(n[i], op, n[j])) {
                                    ASSERT_FALSE(search_continuation(n, e->first_operand,
                                                                     e->second_operand, e->result,
                                                                     p.target_number)
                                                     .reaches_target);
                                }
                    ++unsolvable_count;
                    ++unsolvable_seen;
                } else {
                    // At level 4, only values without an easy path are candidates; at levels 1 to
                    // 3, every reachable value counts, matching walk_to_target.
                    const Model paths = level_model(n, level);
                    const Model easy = easy_model(n, level);
                    auto counted = [&](int v) {
                        return paths.count[v] > 0 && (level != 4 || easy.count[v] == 0);
                    };
                    const int rank = rank_among(p.target_number, counted);
                    ASSERT_GE(rank, 1);
                    // The upper bound is K, or 1 when K is 0.
                    ASSERT_LE(rank, std::max(1, model_candidates(paths, easy)));
                    ASSERT_EQ(p.recorded_solution, paths.recorded[p.target_number]);
                    ASSERT_EQ(p.hint_text, first_hint_text(p.recorded_solution, false, combat));
                    ASSERT_EQ(p.hint_text.rfind(combat ? "First step of problem:  " : "HINT    ", 0),
                              0u);
                    // The hinted first step, entered, is judged right.
                    const RecordedSolution& s = p.recorded_solution;
                    bool accepted = false;
                    // The recorded step names no operation, so each operation that reproduces the
                    // result is tried, entered as the window would enter it.
                    for (int op = 1; op <= 4; ++op) {
                        const auto e = enter(s.first_number, op, s.second_number);
                        if (e && e->result == s.result)
                            accepted |= search_continuation(n, e->first_operand, e->second_operand,
                                                            e->result, p.target_number)
                                            .reaches_target;
                    }
                    ASSERT_TRUE(accepted) << p.hint_text;
                }
                ASSERT_EQ(p.unsolvable_count, unsolvable_count);
                // By problem 10, levels 3 and 4 have had exactly two unsolvable problems, and
                // levels 1 and 2 none.
                if (number == 10) {
                    ASSERT_EQ(unsolvable_count, level >= 3 ? 2 : 0);
                }
            }
            // No game has more than two unsolvable problems.
            ASSERT_LE(unsolvable_count, 2);
        }
        if (level >= 3) {
            // Every game at levels 3 and 4 has exactly two unsolvable problems over its 25.
            EXPECT_EQ(unsolvable_seen, 2 * GAMES);
        }
    }
}

}  // namespace
}  // namespace quorbit
