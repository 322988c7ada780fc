#include "shell/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace quorbit {
namespace {

TEST(NumberTexts, SpacedAndPlainDifferOnlyForNumbersFromZeroUp) {
    struct Case {
        long long n;
        const char* spaced;
        const char* plain;
    };
    const Case cases[] = {
        {0, " 0", "0"},
        {7, " 7", "7"},
        {1125, " 1125", "1125"},
        {-1, "-1", "-1"},
        {-1000, "-1000", "-1000"},
        {std::numeric_limits<long long>::min(), "-9223372036854775808", "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(spaced_number(c.n), c.spaced);
        EXPECT_EQ(plain_number(c.n), c.plain);
    }
    // Joined after a caption that ends in a blank, two blanks stand before the digits.
    EXPECT_EQ("Score " + spaced_number(75), "Score  75");
}

TEST(NumberValue, ReadsTheLeadingNumberSkippingBlanksAnywhere) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"1125", 1125},
        {"  12ab", 12},
        {" 1 2", 12},          // blanks inside the number are skipped too
        {"\t7\n5", 75},        // tabs and line feeds count as blanks
        {"  -3", -3},
        {"- 3", -3},
        {"+4", 4},
        {"3.5x", 3.5},
        {".5", 0.5},
        {"-.25", -0.25},
        {"1.2.3", 1.2},        // a second point ends the number
        {"1,234", 1},          // so does a thousands separator
        {"Score  75", 0},      // no leading digits
        {"-", 0},
        {"-x5", 0},
        {".", 0},
        {"007", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_DOUBLE_EQ(number_value(c.text), c.value);
    }
}

TEST(NumberValue, ReadsTheLastFourCharactersOfATotalCaption) {
    // The game windows read a game's score this way.
    const std::string caption = "Total Score " + spaced_number(75);
    EXPECT_EQ(number_value(std::string_view(caption).substr(caption.size() - 4)), 75);
    const std::string full = "Total Score " + spaced_number(1125);
    EXPECT_EQ(number_value(std::string_view(full).substr(full.size() - 4)), 1125);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbourOthersToTheNearest) {
    struct Case {
        double x;
        long long rounded;
    };
    const Case cases[] = {
        {62.5, 62}, {63.5, 64}, {0.5, 0},   {1.5, 2},    {2.5, 2},     {-0.5, 0},
        {-1.5, -2}, {-2.5, -2}, {-3.5, -4}, {12.49, 12}, {12.51, 13},  {-12.51, -13},
        {0.0, 0},   {-0.0, 0},  {100, 100}, {-7, -7},    {0.4999999999999999, 0},
        // The penalty chain: every halving of a problem's points.
        {50.0 / 2, 25}, {25.0 / 2, 12}, {12.0 / 2, 6}, {6.0 / 2, 3}, {3.0 / 2, 2}, {2.0 / 2, 1},
        {1.0 / 2, 0},
        // Beyond 2^52 every double is already whole.
        {4503599627370497.0, 4503599627370497LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(round_half_even(c.x), c.rounded);
    }
}

TEST(RoundHalfEven, ValuesBeyondTheRangeAreHeldToIt) {
    constexpr long long most = std::numeric_limits<long long>::max();
    constexpr long long least = std::numeric_limits<long long>::min();
    EXPECT_EQ(round_half_even(1e300), most);
    EXPECT_EQ(round_half_even(-1e300), least);
    EXPECT_EQ(round_half_even(std::numeric_limits<double>::infinity()), most);
    EXPECT_EQ(round_half_even(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(whole_part(1e300), most);
    EXPECT_EQ(whole_part(-std::numeric_limits<double>::infinity()), least);
}

TEST(RoundHalfEven, ExactFractionsRoundWithoutFloatingError) {
    struct Case {
        std::int64_t numerator;
        std::int64_t denominator;
        long long rounded;
    };
    constexpr std::int64_t big = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {125, 2, 62},  {127, 2, 64},  {5, 2, 2},    {7, 2, 4},   {1, 2, 0},    {3, 2, 2},
        {-1, 2, 0},    {-3, 2, -2},   {-5, 2, -2},  {-7, 2, -4}, {-125, 2, -62},
        {10, 3, 3},    {11, 3, 4},    {-10, 3, -3}, {-11, 3, -4}, {0, 7, 0},   {12, 4, 3},
        {-12, 4, -3},  {1, 3, 0},     {2, 3, 1},    {-2, 3, -1},
        // A negative denominator moves only the sign.
        {5, -2, -2},   {-7, -2, 4},
        // Values near the edge of the type: no product may overflow.
        {big, big, 1}, {big - 1, big, 1}, {big / 2, big, 0}, {big / 2 + 1, big, 1},
        {big, 2, big / 2 + 1},  // a half above the odd quotient 2^62 - 1 goes up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
        EXPECT_EQ(round_half_even(c.numerator, c.denominator), c.rounded);
    }
}

TEST(RoundHalfEven, FractionAgreesWithTheDoubleWhereTheDoubleIsExact) {
    for (std::int64_t numerator = -2000; numerator <= 2000; ++numerator) {
        for (std::int64_t denominator : {1, 2, 4, 8, 16}) {
            ASSERT_EQ(round_half_even(numerator, denominator),
                      round_half_even(static_cast<double>(numerator) / static_cast<double>(denominator)))
                << numerator << "/" << denominator;
        }
    }
}

TEST(WholePart, IsTheFloorForBothSigns) {
    struct Case {
        double x;
        long long whole;
    };
    const Case cases[] = {
        {0.0, 0}, {0.999, 0}, {1.0, 1}, {2.5, 2}, {-0.001, -1}, {-2.5, -3}, {-3.0, -3},
        // A random whole number from 1 to 6 with r just below 1 is still 6.
        {6 * 0.9999999999999999 + 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(whole_part(c.x), c.whole);
    }
}

}  // namespace
}  // namespace quorbit
