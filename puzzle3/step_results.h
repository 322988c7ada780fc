// One step of a puzzle: two numbers combined by each of the four operations.
// The three-, four- and five-number games and the warm-ups all use it.
#pragma once

namespace quorbit {

// Operation numbers, the same in every puzzle and warm-up window.
enum : int { ADDITION = 1, SUBTRACTION = 2, MULTIPLICATION = 3, DIVISION = 4 };
inline constexpr int FIRST_OPERATION = ADDITION;
inline constexpr int LAST_OPERATION = DIVISION;

// A result the operation may not give: a product of PRODUCT_LIMIT or more, a
// quotient that is not whole, or a division with 0.
inline constexpr int impossible_result = -1000;

// Products from this value up are impossible results.
inline constexpr int PRODUCT_LIMIT = 10000;

struct StepResults {
    int sum = 0;
    int difference = 0;  // never negative
    int product = 0;
    int quotient = 0;    // the larger number divided by the smaller

    // The result of operation 1 to 4; throws std::out_of_range for any other.
    int operator[](int operation) const;

    bool operator==(const StepResults&) const = default;
};

// The four results of combining a and b, whole numbers of 0 or more (the given
// numbers and earlier results, an impossible_result already dropped):
// a + b; |a - b|; a x b if below PRODUCT_LIMIT; the larger divided by the
// smaller if that is exact and neither is 0. The order of a and b does not
// matter. Arithmetic is done in 64 bits, so no product overflows.
StepResults compute_step_results(int a, int b);

// The reduced operation set of the easiest levels of the four- and
// five-number games: sum and difference always; a product only when a number
// is 0, 1 or 2; a quotient only by 1, by 2 of an even number, of a number by
// itself (1) or of a number by its half (2).
StepResults compute_easy_step_results(int a, int b);

// " + ", " - ", " X " or " / " for operation 1 to 4, as the hints write them;
// throws std::out_of_range for any other operation.
const char* operation_text(int operation);

}  // namespace quorbit
