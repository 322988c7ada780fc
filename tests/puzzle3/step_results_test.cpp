/*
 * Checks the step arithmetic against tables of operand pairs, along with the one-based operation
 * indexing of StepResults and the operator texts that the hints use. Each row lists the expected
 * sum, difference, product and quotient, with impossible_result for a value the game must not
 * offer.
 */
#include "puzzle3/step_results.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace quorbit {

// Sits in namespace quorbit beside StepResults, so gtest finds it by argument-dependent lookup and
// prints all four results when an EXPECT_EQ fails.
void PrintTo(const StepResults& r, std::ostream* os) {
    *os << "{" << r.sum << ", " << r.difference << ", " << r.product << ", " << r.quotient << "}";
}

namespace {

TEST(StepResults, GivesSumDifferenceProductAndExactQuotient) {
    constexpr int X = impossible_result;
    struct Case {
        int a, b;
        StepResults expected;  // sum, difference, product, quotient
    };
    // The rows fix the rules: the difference is larger minus smaller, and a quotient exists only
    // for an even division by a nonzero operand, in either order. A product must stay below 10000,
    // and the last two rows need that limit caught before a 32-bit product wraps.
    const Case cases[] = {
        {7, 3, {10, 4, 21, X}},          // 7 / 3 is not whole
        {12, 4, {16, 8, 48, 3}},
        {4, 12, {16, 8, 48, 3}},         // the larger is divided by the smaller
        {5, 5, {10, 0, 25, 1}},
        {0, 6, {6, 6, 0, X}},            // no division with 0
        {6, 0, {6, 6, 0, X}},
        {0, 0, {0, 0, 0, X}},
        {150, 80, {230, 70, X, X}},      // 12000 is not below 10000
        {100, 100, {200, 0, X, 1}},      // 10000 itself is not below 10000
        {99, 101, {200, 2, 9999, X}},    // 9999 is the largest product
        {1, 9999, {10000, 9998, 9999, 9999}},
        {65536, 65536, {131072, 0, X, 1}},      // 2^32 would wrap to 0 in 32 bits
        {46341, 46341, {92682, 0, X, 1}},       // would wrap negative in 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(compute_step_results(c.a, c.b), c.expected);
    }
}

TEST(StepResults, AreIndexedByOperationNumber) {
    const StepResults r = compute_step_results(12, 4);
    EXPECT_EQ(r[ADDITION], 16);
    EXPECT_EQ(r[SUBTRACTION], 8);
    EXPECT_EQ(r[MULTIPLICATION], 48);
    EXPECT_EQ(r[DIVISION], 3);
    EXPECT_EQ(ADDITION, 1);
    EXPECT_EQ(DIVISION, 4);
    // Indexing starts at 1 so that r[op] takes the operation numbers used by clicks; 0 and 5, just
    // outside that range, must throw.
    EXPECT_THROW(r[0], std::out_of_range);
    EXPECT_THROW(r[5], std::out_of_range);
}

TEST(StepResults, OperationTextsAsTheHintsWriteThem) {
    EXPECT_STREQ(operation_text(ADDITION), " + ");
    EXPECT_STREQ(operation_text(SUBTRACTION), " - ");
    EXPECT_STREQ(operation_text(MULTIPLICATION), " X ");
    EXPECT_STREQ(operation_text(DIVISION), " / ");
    EXPECT_THROW(operation_text(0), std::out_of_range);
}

}  // namespace
}  // namespace quorbit

namespace {

TEST(ComputeEasyStepResults, KeepsOnlyTheEasyProductsAndQuotients) {
    using quorbit::impossible_result;
    struct Case {
        int a, b;
        quorbit::StepResults expected;
    } cases[] = {
        {7, 2, {9, 5, 14, impossible_result}}, {6, 3, {9, 3, impossible_result, 2}},
        {5, 5, {10, 0, impossible_result, 1}}, {9, 1, {10, 8, 9, 9}},
        {0, 5, {5, 5, 0, impossible_result}},  {2, 7, {9, 5, 14, impossible_result}},
        {4, 2, {6, 2, 8, 2}},                  {3, 3, {6, 0, impossible_result, 1}},
        {1, 0, {1, 1, 0, impossible_result}},  {12, 2, {14, 10, 24, 6}},
        {9, 3, {12, 6, impossible_result, impossible_result}},
    };
    for (const auto& c : cases) {
        // Each row is also checked with the operands swapped, so which products and quotients
        // count as easy (12 x 2 kept but 6 x 3 dropped, say) must not depend on order.
        EXPECT_EQ(quorbit::compute_easy_step_results(c.a, c.b), c.expected) << c.a << ", " << c.b;
        EXPECT_EQ(quorbit::compute_easy_step_results(c.b, c.a), c.expected) << c.b << ", " << c.a;
    }
}

}  // namespace
