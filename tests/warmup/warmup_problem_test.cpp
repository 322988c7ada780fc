/*
 * Checks the warm-up problem rules: the game codes, how the two numbers are drawn, the choices and
 * result sets of Basic, Intermediate and Advanced games, which click is right and which sign it
 * shows, and the time bonus, clocks and game end. Most tests feed a ScriptedDraws whose fractions
 * pick each drawn number exactly. Each case is thus a trace of the draws in the order the code
 * takes them, and ends by checking that the script was used up. One test instead runs many seeded
 * problems per game against rules written out on their own here.
 */
#include "warmup/warmup_problem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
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

// Lets gtest show a pair as (x, y) in failure messages and in PrintToString, used for the traces
// below.
void PrintTo(const WarmupPair& p, std::ostream* os) { *os << "(" << p.first << ", " << p.second << ")"; }

namespace {

// The six game codes, from Advanced at 0 down to Basic division at -5.
constexpr int ALL_CODES[] = {-5, -4, -3, -2, -1, 0};

// Hands out the draws it is told, once each and in order. A draw beyond the
// script fails the test by an exception, which also ends a redraw loop that
// would otherwise go on for ever.
class ScriptedDraws : public testing_support::StrictDraws<ScriptedDraws> {
public:
    // The next draw of a whole number from 1 to range gives value.
    ScriptedDraws& whole(int value, int range) { return then(value, range); }
    // Scripts one draw from 1 to range per value, in the order given; general uses it with 12, so
    // {6, 3} makes a first draw of 6 and a second of 3.
    ScriptedDraws& wholes(std::initializer_list<int> values, int range) {
        for (int v : values) whole(v, range);
        return self();
    }
    // The next draws of a whole number from 0 to range - 1 give the values.
    ScriptedDraws& below(std::initializer_list<int> values, int range) {
        // Each fraction lies mid-way in its slice, (v + 0.5) / range, so 3 of 5 gives 0.7, the
        // middle of the fifth from 0.6 to 0.8, away from both edges; whole centres on value - 0.5
        // because its numbers start at 1.
        for (int v : values) fractions_.push_back((v + 0.5) / range);
        return self();
    }
    // The draws of the general pair, x first.
    ScriptedDraws& general(std::initializer_list<int> values) { return wholes(values, 12); }};

WarmupChoices run(int from) {
    WarmupChoices c{};
    // WARMUP_CHOICES consecutive numbers from from, the shape of a Basic game's choices; run(24)
    // starts 24, 25, 26.
    for (int i = 0; i < WARMUP_CHOICES; ++i) c[i] = from + i;
    return c;
}

std::vector<int> values_of(const ResultSet& set) {
    // Only the first count entries hold results; the rest of the array is ignored.
    return {set.values.begin(), set.values.begin() + set.count};
}

// ---- Written out on their own, for the checks over many draws ----

// The four results of x and y (x >= y >= 1), nothing where not possible.
std::array<std::optional<int>, 4> results_of(int x, int y) {
    // The order is sum, difference, product, quotient; x >= y keeps the difference at 0 or above,
    // and y >= 1 keeps the remainder test from dividing by zero.
    std::array<std::optional<int>, 4> r{x + y, x - y, x * y, std::nullopt};
    if (x % y == 0) r[3] = x / y;
    return r;
}

std::set<int> result_values(int x, int y) {
    // Repeats collapse here, so 2 and 2 give {0, 1, 4} from 4, 0, 4 and 1.
    std::set<int> values;
    for (const auto& r : results_of(x, y))
        if (r) values.insert(*r);
    return values;
}

// Every pair each game can pose.
std::set<std::pair<int, int>> possible_pairs(int game_code) {
    std::set<std::pair<int, int>> pairs;
    auto all_up_to = [&](int largest) {
        for (int x = 1; x <= largest; ++x)
            for (int y = 1; y <= x; ++y) pairs.insert({x, y});
    };
    switch (game_code) {
        // Addition and subtraction pose any ordered pair up to their own largest number, 10 and
        // 30.
        case -2: all_up_to(10); break;
        case -3: all_up_to(30); break;
        // Division poses a product and its first factor, so 3 and 8 give 24 and 3; 100 and 10 is
        // left out because a draw of 10 with 10 is posed as 90 and 10.
        case -5:
            for (int a = 1; a <= 10; ++a)
                for (int b = 1; b <= 10; ++b)
                    if (a != 10 || b != 10) pairs.insert({a * b, a});
            break;
        default:
            // The general pair, for Intermediate, Advanced and Basic multiplication: up to 12, a
            // product of at most 99, no second number above 3 once x passes 10, and not 10 with
            // 10.
            for (int x = 1; x <= 12; ++x)
                for (int y = 1; y <= x; ++y)
                    if (x * y <= 99 && !(x > 10 && y > 3) && !(x == 10 && y == 10))
                        pairs.insert({x, y});
    }
    return pairs;
}

// ---- Game codes ----

TEST(WarmupGameCodes, KindOperationAndLevelOfEachCode) {
    struct Case {
        int code;
        WarmupKind kind;
        int operation;  // 0: not a Basic game
        int level;
    };
    const Case cases[] = {
        {0, WarmupKind::advanced, 0, 3},
        {-1, WarmupKind::intermediate, 0, 2},
        {-2, WarmupKind::basic, ADDITION, 1},
        {-3, WarmupKind::basic, SUBTRACTION, 1},
        {-4, WarmupKind::basic, MULTIPLICATION, 1},
        {-5, WarmupKind::basic, DIVISION, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_TRUE(is_warmup_code(c.code));
        EXPECT_EQ(warmup_kind(c.code), c.kind);
        EXPECT_EQ(warmup_level(c.code), c.level);
        if (c.operation != 0) {
            EXPECT_EQ(basic_operation(c.code), c.operation);
        } else {
            // Only the Basic codes have an operation; asking 0 or -1 for one throws.
            EXPECT_THROW(basic_operation(c.code), std::out_of_range);
        }
    }
    for (int code : {-6, 1, 2}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(is_warmup_code(code));
        EXPECT_THROW(warmup_kind(code), std::out_of_range);
        EXPECT_THROW(warmup_level(code), std::out_of_range);
        ScriptedDraws draws;
        // The script is empty, so any draw would throw runtime_error and fail this check; an
        // out_of_range here shows the code is refused before anything is drawn.
        EXPECT_THROW(pose_warmup_problem(code, draws), std::out_of_range);
        EXPECT_EQ(draws.left(), 0u);
    }
}

// ---- The two numbers ----

TEST(DrawGeneralPair, RedrawsAndExchangesInTheirOrder) {
    struct Case {
        const char* what;
        std::initializer_list<int> script;
        WarmupPair expected;
    };
    // Each later draw replaces only y while x stays, as the expected pairs show: 5 and 11 are
    // exchanged to 11 and 5, which has x above 10 with y above 3; then 12 gives a product of 132,
    // 7 breaks the same rule again, and 3 is taken, giving 11 and 3.
    const Case cases[] = {
        {"taken at once", {6, 3}, {6, 3}},
        {"equal numbers", {1, 1}, {1, 1}},
        {"the larger second is exchanged", {3, 6}, {6, 3}},
        {"12 with 1", {1, 12}, {12, 1}},
        {"products above 99 are drawn again", {12, 12, 9, 3}, {12, 3}},
        {"a product of 99 passes, then 11 with 9 does not", {9, 11, 2}, {11, 2}},
        {"12 with 4 is drawn again", {12, 4, 2}, {12, 2}},
        {"after the exchange x keeps the larger", {5, 11, 12, 7, 3}, {11, 3}},
        {"after an exchange to 12", {8, 12, 4, 1}, {12, 1}},
        {"10 with 10 is drawn again", {10, 10, 10, 9}, {10, 9}},
        {"10 with 4 is taken", {4, 10}, {10, 4}},
        {"11 with 3 is taken", {11, 3}, {11, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDraws draws;
        draws.general(c.script);
        EXPECT_EQ(draw_general_pair(draws), c.expected);
        EXPECT_EQ(draws.left(), 0u);
    }
    // The ends of the fractions: 0 gives 1, just below 1 gives 12.
    ScriptedDraws ends;
    // 0.0 draws x as 1 and 0.999999 draws y as 12, which is then exchanged.
    ends.fraction(0.0).fraction(0.999999);
    EXPECT_EQ(draw_general_pair(ends), (WarmupPair{12, 1}));
}

TEST(DrawWarmupPair, BasicGamesDrawTheirOwnNumbersAfterTheGeneralPair) {
    struct Case {
        const char* what;
        int code;
        std::initializer_list<int> own;  // the game's own draws after the general pair
        int range;
        WarmupPair expected;
    };
    // Division draws its divisor, then its quotient, so 3 and 8 become 24 and 3, and a quotient of
    // 1 poses a number divided by itself; 10 with 10 is posed with 9 as the quotient, giving 90
    // and 10.
    const Case cases[] = {
        {"Intermediate keeps the general pair", -1, {}, 0, {6, 3}},
        {"Advanced keeps it", 0, {}, 0, {6, 3}},
        {"Basic multiplication keeps it", -4, {}, 0, {6, 3}},
        {"addition 1 and 1", -2, {1, 1}, 10, {1, 1}},
        {"addition, larger first", -2, {3, 10}, 10, {10, 3}},
        {"subtraction up to 30", -3, {28, 30}, 30, {30, 28}},
        {"subtraction of equal numbers", -3, {17, 17}, 30, {17, 17}},
        {"division 10 by 10 becomes 90 and 10", -5, {10, 10}, 10, {90, 10}},
        {"division with b 1", -5, {7, 1}, 10, {7, 7}},
        {"division 3 by 8", -5, {3, 8}, 10, {24, 3}},
        {"division 1 by 10", -5, {1, 10}, 10, {10, 1}},
        {"division 10 by 9", -5, {10, 9}, 10, {90, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDraws draws;
        // The general pair is drawn first in every game, so even Basic addition takes 3 and 6 from
        // the script before its own numbers.
        draws.general({3, 6});
        if (c.range > 0) draws.wholes(c.own, c.range);
        EXPECT_EQ(draw_warmup_pair(c.code, draws), c.expected);
        EXPECT_EQ(draws.left(), 0u);
    }
}

// ---- The choices ----

TEST(BasicChoices, FiveInARowWithTheAnswerAtTheDrawnPlaceButNeverBelowZero) {
    struct Case {
        int answer, place;
        WarmupChoices expected;
    };
    // The run starts at answer - (place - 1) unless that is below 0, when it starts at the answer
    // itself: 2 at place 3 gives 0 to 4, but 2 at place 4 would start at -1 and so gives 2 to 6.
    const Case cases[] = {
        {2, 1, run(2)}, {2, 2, run(1)}, {2, 3, run(0)},
        {2, 4, run(2)}, {2, 5, run(2)},  // the run would start below 0
        {0, 1, run(0)}, {0, 3, run(0)}, {0, 5, run(0)},
        {4, 5, run(0)}, {25, 5, run(21)}, {9, 4, run(6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << " at " << c.place);
        ScriptedDraws draws;
        // The place is drawn from 0 to 4, one below the place counted from 1.
        draws.below({c.place - 1}, 5);
        EXPECT_EQ(basic_choices(c.answer, draws), c.expected);
        EXPECT_EQ(draws.left(), 0u);
    }
}

TEST(BasicProblem, PosesTheExamplesWithTheirAnswers) {
    struct Case {
        const char* what;
        int code;
        std::initializer_list<int> general;
        std::initializer_list<int> own;  // the game's own draws, from 1 to range
        int range;
        int place;
        WarmupPair pair;
        int answer;
        WarmupChoices choices;
    };
    // Draws come as the general pair, then the game's own numbers, then the place; 3 from 28 is
    // posed as 28 and 3, whose answer 25 at place 2 starts the run at 24.
    const Case cases[] = {
        {"1 + 1 with the answer 4th", -2, {6, 3}, {1, 1}, 10, 4, {1, 1}, 2, run(2)},
        {"1 + 1 with the answer 3rd", -2, {6, 3}, {1, 1}, 10, 3, {1, 1}, 2, run(0)},
        {"17 - 17", -3, {6, 3}, {17, 17}, 30, 5, {17, 17}, 0, run(0)},
        {"3 from 28", -3, {6, 3}, {3, 28}, 30, 2, {28, 3}, 25, run(24)},
        {"90 / 10", -5, {6, 3}, {10, 10}, 10, 1, {90, 10}, 9, run(9)},
        {"7 / 7", -5, {6, 3}, {7, 1}, 10, 2, {7, 7}, 1, run(0)},
        // 9 x 11 = 99 passes the product test, then 11 with 9 is drawn again.
        {"11 x 2 from the general pair", -4, {9, 11, 2}, {}, 0, 3, {11, 2}, 22, run(20)},
        {"11 x 9 is drawn again", -4, {11, 9, 3}, {}, 0, 5, {11, 3}, 33, run(29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDraws draws;
        draws.general(c.general);
        if (c.range > 0) draws.wholes(c.own, c.range);
        draws.below({c.place - 1}, 5);
        const WarmupProblem p = pose_warmup_problem(c.code, draws);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(p.game_code, c.code);
        EXPECT_EQ(p.pair, c.pair);
        EXPECT_EQ(p.step_results, compute_step_results(c.pair.first, c.pair.second));
        EXPECT_EQ(p.correct_answer, c.answer);
        EXPECT_EQ(p.choices, c.choices);
        // Basic games leave the result set empty.
        EXPECT_EQ(p.distinct_results.count, 0);
    }
}

TEST(ResultSets, PoolWithoutZeroAndSolutionsWithoutRepeats) {
    struct Case {
        WarmupPair pair;
        std::vector<int> pool;
        std::vector<int> solutions;
    };
    // Both keep results in the order sum, difference, product, quotient, dropping repeats after
    // their first showing; the pool also drops 0, so 5 and 5, giving 10, 0, 25 and 1, have the
    // pool 10, 25, 1.
    const Case cases[] = {
        {{5, 5}, {10, 25, 1}, {10, 0, 25, 1}},
        {{7, 2}, {9, 5, 14}, {9, 5, 14}},      // no quotient
        {{6, 3}, {9, 3, 18, 2}, {9, 3, 18, 2}},
        {{7, 1}, {8, 6, 7}, {8, 6, 7}},        // product and quotient coincide
        {{2, 2}, {4, 1}, {4, 0, 1}},           // the product repeats the sum
        {{4, 2}, {6, 2, 8}, {6, 2, 8}},        // the quotient repeats the difference
        {{1, 1}, {2, 1}, {2, 0, 1}},
        {{11, 3}, {14, 8, 33}, {14, 8, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.pair));
        const StepResults r = compute_step_results(c.pair.first, c.pair.second);
        EXPECT_EQ(values_of(intermediate_answer_pool(r)), c.pool);
        EXPECT_EQ(values_of(advanced_solutions(r)), c.solutions);
    }
}

TEST(IntermediateProblem, WrongNumbersAvoidTheResultsAndEachOther) {
    struct Case {
        const char* what;
        WarmupPair pair;
        std::vector<std::vector<int>> wrong;  // each position's draws, the last accepted
        int k;                                // the answer's rank in the pool, 1 up
        int answer;
        WarmupChoices choices;
    };
    // Each wrong number is drawn again while it is a result or already taken, then the answer's
    // rank is drawn from 1 to the pool size, and the choices come out sorted. For 7 and 2 the
    // third draws 0, taken by the first, then 7; the fourth passes over 14, 5 and 9 as results and
    // 7 and 10 as taken, before 50.
    const Case cases[] = {
        {"5 and 5: 0, 10 and 1 are results", {5, 5}, {{0, 10, 1, 3}, {3, 4}, {5}, {25, 10, 0, 99}},
         1, 10, {3, 4, 5, 10, 99}},
        {"5 and 5, the product", {5, 5}, {{3}, {4}, {5}, {99}}, 2, 25, {3, 4, 5, 25, 99}},
        {"5 and 5, the quotient", {5, 5}, {{3}, {4}, {5}, {99}}, 3, 1, {1, 3, 4, 5, 99}},
        {"7 and 2: 9, 5 and 14 are results", {7, 2}, {{9, 5, 0}, {10}, {0, 7}, {14, 5, 9, 7, 10, 50}},
         3, 14, {0, 7, 10, 14, 50}},
        {"7 and 2, the difference", {7, 2}, {{0}, {10}, {7}, {50}}, 2, 5, {0, 5, 7, 10, 50}},
        {"2 and 2: pool of two", {2, 2}, {{0, 4, 1, 10}, {2}, {3}, {0, 4, 1, 10, 60}}, 2, 1,
         {1, 2, 3, 10, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDraws draws;
        draws.general({c.pair.first, c.pair.second});
        for (std::size_t i = 0; i < c.wrong.size(); ++i)
            for (int v : c.wrong[i]) draws.below({v}, i < 3 ? 11 : 100);
        const int pool_size = intermediate_answer_pool(
                                  compute_step_results(c.pair.first, c.pair.second))
                                  .count;
        draws.whole(c.k, pool_size);
        const WarmupProblem p = pose_warmup_problem(-1, draws);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(p.pair, c.pair);
        EXPECT_EQ(p.correct_answer, c.answer);
        EXPECT_EQ(p.choices, c.choices);
        EXPECT_EQ(p.distinct_results, intermediate_answer_pool(p.step_results));
    }
}

TEST(AdvancedProblem, HoldsEverySolutionAndFillsUpWithWrongNumbers) {
    struct Case {
        const char* what;
        WarmupPair pair;
        std::initializer_list<int> wrong;  // draws from 0 to x * y + 4
        WarmupChoices choices;
    };
    // Every solution is among the choices, and the rest are drawn from 0 to x * y + 4, drawn again
    // while a solution or already taken. 6 and 3 have four solutions, so one wrong number is kept:
    // 18 and 3 are solutions and 22, the top of the range, is taken. 7 and 1 have three, so two
    // are kept, a repeated 11 refused.
    const Case cases[] = {
        {"6 and 3: four solutions and one from 0 to 22", {6, 3}, {18, 3, 22}, {2, 3, 9, 18, 22}},
        {"6 and 3 with a 0", {6, 3}, {0}, {0, 2, 3, 9, 18}},
        {"7 and 1: two from 0 to 11", {7, 1}, {7, 11, 11, 8, 0}, {0, 6, 7, 8, 11}},
        {"2 and 2: 0 is a solution", {2, 2}, {0, 4, 8, 1, 2}, {0, 1, 2, 4, 8}},
        {"4 and 2", {4, 2}, {12, 2, 0}, {0, 2, 6, 8, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDraws draws;
        draws.general({c.pair.first, c.pair.second})
            .below(c.wrong, c.pair.first * c.pair.second + 5);
        const WarmupProblem p = pose_warmup_problem(0, draws);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(p.pair, c.pair);
        EXPECT_EQ(p.choices, c.choices);
        EXPECT_EQ(p.correct_answer, std::nullopt);
        EXPECT_EQ(p.distinct_results, advanced_solutions(p.step_results));
    }
}

// ---- Over many draws ----

TEST(WarmupProblem, ManyDrawsKeepEveryRuleOfTheirGame) {
    // Every seeded problem must keep its game's rules; over the run every allowed pair, every
    // Basic place, every rank of each pool size and the ends of the wrong-number ranges must also
    // show up.
    constexpr int PROBLEMS = 20000;
    for (int code : ALL_CODES) {
        SCOPED_TRACE(testing::Message() << "game code " << code);
        const WarmupKind kind = warmup_kind(code);
        const auto allowed = possible_pairs(code);
        std::set<std::pair<int, int>> seen_pairs;
        std::set<int> basic_places;           // where the answer stood, answers of 4 up
        std::map<int, std::set<int>> ranks;   // pool size -> ranks drawn
        std::set<int> small_wrong;
        int largest_wrong = -1;
        bool advanced_top_seen = false;       // a wrong number of x * y + 4

        // Each code gets its own fixed seed, 7000 for Advanced up to 7005 for division, so a
        // failure repeats exactly.
        forms::SeededChance chance(7000 + static_cast<std::uint64_t>(-code));
        for (int n = 0; n < PROBLEMS; ++n) {
            const WarmupProblem p = pose_warmup_problem(code, chance);
            const int x = p.pair.first, y = p.pair.second;
            const std::string where = "pair " + std::to_string(x) + ", " + std::to_string(y);
            ASSERT_TRUE(allowed.count({x, y})) << where;
            seen_pairs.insert({x, y});
            ASSERT_EQ(p.step_results, compute_step_results(x, y)) << where;

            const WarmupChoices& c = p.choices;
            ASSERT_EQ(std::set<int>(c.begin(), c.end()).size(), 5u) << where;
            ASSERT_GE(*std::min_element(c.begin(), c.end()), 0) << where;
            const std::set<int> results = result_values(x, y);

            if (kind == WarmupKind::basic) {
                // The operation number less 1 indexes the sum, difference, product, quotient
                // order, which needs ADDITION to DIVISION to number 1 to 4 in that order.
                const auto expected = results_of(x, y)[basic_operation(code) - 1];
                ASSERT_TRUE(expected.has_value()) << where;
                ASSERT_EQ(p.correct_answer, *expected) << where;
                for (int i = 1; i < 5; ++i) ASSERT_EQ(c[i], c[i - 1] + 1) << where;
                ASSERT_TRUE(*expected - c[0] >= 0 && *expected - c[0] < 5) << where;
                // Only answers of 4 or more count, since a smaller answer can never stand at place
                // 5 without the run starting below 0.
                if (*expected >= 4) basic_places.insert(*expected - c[0] + 1);
                continue;
            }
            ASSERT_TRUE(std::is_sorted(c.begin(), c.end())) << where;

            if (kind == WarmupKind::intermediate) {
                std::set<int> pool_oracle = results;
                pool_oracle.erase(0);
                const std::vector<int> pool = values_of(p.distinct_results);
                ASSERT_EQ(std::set<int>(pool.begin(), pool.end()), pool_oracle) << where;
                ASSERT_TRUE(p.correct_answer.has_value());
                const int answer = *p.correct_answer;
                const auto at = std::find(pool.begin(), pool.end(), answer);
                ASSERT_NE(at, pool.end()) << where;
                // Ranks are kept from 0 per pool size, so the end check asks for 0 to size - 1.
                ranks[p.distinct_results.count].insert(static_cast<int>(at - pool.begin()));
                ASSERT_EQ(std::count(c.begin(), c.end(), answer), 1) << where;
                int above_ten = 0;
                for (int v : c) {
                    if (v == answer) continue;
                    ASSERT_FALSE(results.count(v)) << where << ", wrong " << v;
                    ASSERT_LE(v, 99) << where;
                    // The first three wrong numbers come from 0 to 10, so at most one choice
                    // besides the answer may exceed 10.
                    if (v > 10) ++above_ten;
                    else small_wrong.insert(v);
                    largest_wrong = std::max(largest_wrong, v);
                }
                ASSERT_LE(above_ten, 1) << where;
            } else {
                ASSERT_EQ(p.correct_answer, std::nullopt);
                const std::vector<int> solutions = values_of(p.distinct_results);
                ASSERT_EQ(std::set<int>(solutions.begin(), solutions.end()), results) << where;
                ASSERT_TRUE(solutions.size() == 3 || solutions.size() == 4) << where;
                for (int v : c) {
                    if (results.count(v)) continue;
                    ASSERT_LE(v, x * y + 4) << where;
                    if (v == x * y + 4) advanced_top_seen = true;
                }
                for (int s : results) ASSERT_EQ(std::count(c.begin(), c.end(), s), 1) << where;
            }
        }
        // Every pair the game may pose turns up, so no range is cut short.
        EXPECT_EQ(seen_pairs, allowed);
        if (kind == WarmupKind::basic) {
            EXPECT_EQ(basic_places, (std::set<int>{1, 2, 3, 4, 5}));
        } else if (kind == WarmupKind::intermediate) {
            for (const auto& [size, drawn] : ranks) {
                std::set<int> all;
                for (int i = 0; i < size; ++i) all.insert(i);
                EXPECT_EQ(drawn, all) << "pool of " << size;
            }
            // Every number from 0 to 10 must turn up as a small wrong number somewhere, and 99,
            // the top of the fourth draw, as well.
            EXPECT_EQ(small_wrong.size(), 11u);
            EXPECT_EQ(largest_wrong, 99);
        } else {
            EXPECT_TRUE(advanced_top_seen);
        }
    }
}

// ---- Clicks and signs ----

TEST(IsRightChoice, OneAnswerOrAnyResult) {
    // One script serves both problems: 7 and 1 with wrong numbers 0, 2, 3 and 50 and rank 3 of the
    // pool 8, 6, 7, giving the answer 7; then 7 and 2 with wrong numbers 0 and 1 from 0 to 18.
    ScriptedDraws draws;
    draws.general({7, 1}).below({0, 2, 3}, 11).below({50}, 100).whole(3, 3);
    const WarmupProblem intermediate = pose_warmup_problem(-1, draws);
    ASSERT_EQ(intermediate.correct_answer, 7);
    EXPECT_TRUE(is_right_choice(intermediate, 7.0));
    // 8 and 6 are results of 7 and 1, yet wrong, since Intermediate accepts only its one answer;
    // 7.5 is no whole number.
    for (double v : {8.0, 6.0, 0.0, 2.0, 7.5, -1000.0}) EXPECT_FALSE(is_right_choice(intermediate, v)) << v;

    draws.general({7, 2}).below({0, 1}, 19);
    const WarmupProblem advanced = pose_warmup_problem(0, draws);
    ASSERT_EQ(advanced.step_results.quotient, impossible_result);
    // Advanced accepts any result, here 9, 5 and 14, with no quotient since 7 / 2 is not whole.
    for (double v : {9.0, 5.0, 14.0}) EXPECT_TRUE(is_right_choice(advanced, v)) << v;
    for (double v : {0.0, 1.0, 3.5, -1000.0}) EXPECT_FALSE(is_right_choice(advanced, v)) << v;
    EXPECT_EQ(draws.left(), 0u);
}

TEST(AnswerOperation, TheLastOfAdditionSubtractionDivisionMultiplicationWins) {
    struct Case {
        WarmupPair pair;
        long long value;
        std::optional<int> operation;
    };
    // When more operations give the value, the last in the order addition, subtraction, division,
    // multiplication wins: 4 from 2 and 2 is sum and product, giving MULTIPLICATION; 2 from 4 and
    // 2 is difference and quotient, giving DIVISION.
    const Case cases[] = {
        {{2, 2}, 4, MULTIPLICATION},  // also the sum
        {{2, 2}, 0, SUBTRACTION},
        {{2, 2}, 1, DIVISION},
        {{4, 2}, 2, DIVISION},        // also the difference
        {{4, 2}, 6, ADDITION},
        {{7, 1}, 7, MULTIPLICATION},  // also the quotient
        {{7, 1}, 8, ADDITION},
        {{7, 1}, 6, SUBTRACTION},
        {{7, 2}, 14, MULTIPLICATION},
        {{7, 2}, 3, std::nullopt},    // 7 / 2 is not 3
        {{7, 2}, 4, std::nullopt},
        {{90, 10}, 9, DIVISION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.pair) << " giving " << c.value);
        EXPECT_EQ(operation_giving(c.pair, c.value), c.operation);
        // Intermediate and Advanced signs match operation_giving exactly.
        for (int code : {-1, 0}) {
            WarmupProblem p;
            p.game_code = code;
            p.pair = c.pair;
            EXPECT_EQ(answer_operation(p, c.value), c.operation);
        }
    }
    // A Basic game's sign is its own, whatever else gives the answer.
    for (int code = -5; code <= -2; ++code) {
        WarmupProblem p;
        p.game_code = code;
        p.pair = {2, 2};
        // In the subtraction game 2 - 2 is 0, not 4, yet the sign is still SUBTRACTION.
        EXPECT_EQ(answer_operation(p, 4), basic_operation(code)) << code;
    }
    // 7 times 1 and 7 divided by 1 are both 7, so that product also shows as a quotient; 7 times 2
    // does not.
    EXPECT_TRUE(also_found_as_division(MULTIPLICATION, {7, 1}));
    EXPECT_FALSE(also_found_as_division(MULTIPLICATION, {7, 2}));
    EXPECT_FALSE(also_found_as_division(DIVISION, {7, 1}));
    EXPECT_FALSE(also_found_as_division(ADDITION, {1, 1}));
}

// ---- Points and clocks ----

TEST(WarmupTimeBonus, RunsDownExactlyOverTwentyTwoSeconds) {
    struct Case {
        std::int64_t ms;
        std::optional<int> bonus;
    };
    // The bonus is 1.25 x (22 - t) with t in seconds, that is (22000 - ms) / 800, rounded half to
    // even: 11200 ms gives 10800 / 800 = 13.5 and so 14; from 22000 ms on there is none.
    const Case cases[] = {
        {-86'000'000, 28},  // a span that ran backwards counts as none
        {-1, 28},
        {0, 28},            // 27.5 to the even 28
        {70, 27},
        {500, 27},
        {800, 26},          // 26.5 to the even 26
        {1600, 26},         // 25.5 to the even 26
        {2000, 25},
        {10'000, 15},
        // Halves that floating-point evaluation of 1.25 x (22 - t) misses.
        {11'200, 14},       // 13.5
        {17'600, 6},        // 5.5
        {18'400, 4},        // 4.5
        {20'800, 2},        // 1.5
        {20'400, 2},        // 2
        {21'200, 1},        // 1
        {21'600, 0},        // 0.5 to the even 0
        {21'999, 0},
        {22'000, std::nullopt},
        {600'000, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(warmup_time_bonus(c.ms), c.bonus) << c.ms << " ms";

    // Every millisecond: never above the maximum, never rising, never below 0.
    int last = MOST_WARMUP_BONUS;
    for (std::int64_t ms = 0; ms < WARMUP_BONUS_MS; ++ms) {
        const auto bonus = warmup_time_bonus(ms);
        ASSERT_TRUE(bonus.has_value()) << ms;
        ASSERT_LE(*bonus, last) << ms;
        ASSERT_GE(*bonus, 0) << ms;
        last = *bonus;
    }
}

TEST(WarmupClocks, WholeSecondsHintAndTimeLeft) {
    struct Seconds {
        std::int64_t ms;
        int seconds;
    };
    // Whole seconds round down, count a negative span as 0 and stop at the largest int: 3.6e12 ms
    // is 3.6e9 seconds, above 2147483647.
    for (const Seconds& c : {Seconds{-5, 0}, Seconds{0, 0}, Seconds{999, 0}, Seconds{1000, 1},
                             Seconds{59'999, 59}, Seconds{3'600'000'000'000, 2147483647}})
        EXPECT_EQ(warmup_whole_seconds(c.ms), c.seconds) << c.ms;

    struct Hint {
        std::int64_t ms;
        int delay;
        bool due;
    };
    // A hint is due only during the second whose whole-second count equals the delay, so a delay
    // of 5 covers 5000 to 5999 ms.
    for (const Hint& c : {Hint{4'999, 5, false}, Hint{5'000, 5, true}, Hint{5'999, 5, true},
                          Hint{6'000, 5, false}, Hint{-100, 5, false}, Hint{60'500, 60, true},
                          Hint{999'999, 1000, false}, Hint{1'000'000, 1000, true}})
        EXPECT_EQ(warmup_hint_due(c.ms, c.delay), c.due) << c.ms << " ms, delay " << c.delay;

    struct Left {
        int allowance, booked;
        std::int64_t ms;
        int left;
    };
    // Time left is the allowance less the booked seconds less the span's whole seconds, never
    // below 0, a negative span counting as 0: 60 - 12 - 3 gives 45 at 3500 ms.
    for (const Left& c : {Left{60, 0, 0, 60}, Left{60, 0, 999, 60}, Left{60, 12, 3'500, 45},
                          Left{60, 58, 1'999, 1}, Left{60, 58, 2'000, 0}, Left{60, 59, 30'000, 0},
                          Left{60, 75, 0, 0}, Left{60, 10, -4'000, 50}})
        EXPECT_EQ(warmup_time_left(c.allowance, c.booked, c.ms), c.left)
            << c.booked << " booked, " << c.ms << " ms";
}

TEST(WarmupGameEnd, TenProblemsOrTheTimeTrialAllowance) {
    struct Case {
        bool time_trial;
        int problem_number, game_seconds;
        bool goes_on;   // after a booking
        bool over;      // at the end of a problem start
    };
    // Ten Problem goes on after booking problems 1 to 9 and is over at the start of any number
    // above 10; Time Trial goes on below the 60-second allowance and is over from it on, whatever
    // the problem number.
    const Case cases[] = {
        {false, 1, 0, true, false},
        {false, 9, 0, true, false},
        {false, 10, 0, false, false},  // the tenth booking ends; its problem start did not
        {false, 11, 0, false, true},   // the "show scores" click
        {false, 10, 500, false, false}, // seconds do not count in Ten Problem
        {true, 1, 59, true, false},
        {true, 30, 60, false, true},
        {true, 8, 75, false, true},
        {true, 11, 0, true, false},    // problems do not count in Time Trial
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.time_trial ? "Time Trial" : "Ten Problem")
                                        << ", problem " << c.problem_number << ", "
                                        << c.game_seconds << " s");
        EXPECT_EQ(warmup_game_goes_on(c.time_trial, c.problem_number, c.game_seconds, 60), c.goes_on);
        EXPECT_EQ(warmup_game_over(c.time_trial, c.problem_number, c.game_seconds, 60), c.over);
    }
}

}  // namespace
}  // namespace quorbit
