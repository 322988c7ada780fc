/*
 * Computes the four results of combining two numbers, either in full or with the easy levels'
 * reduced operations, and maps operation numbers 1 to 4 to a result or to its written sign; any
 * other number throws std::out_of_range through one shared helper.
 */
#include "puzzle3/step_results.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quorbit {

namespace {

[[noreturn]] void no_such_operation(int operation) {
    throw std::out_of_range("no operation number " + std::to_string(operation));
}

}  // namespace

int StepResults::operator[](int operation) const {
    switch (operation) {
        case ADDITION: return sum;
        case SUBTRACTION: return difference;
        case MULTIPLICATION: return product;
        case DIVISION: return quotient;
    }
    // Reached only for a number outside 1 to 4; the helper never returns, so no value is needed
    // after the switch.
    no_such_operation(operation);
}

StepResults compute_step_results(int a, int b) {
    const std::int64_t x = a;
    const std::int64_t y = b;
    StepResults results;
    results.sum = static_cast<int>(x + y);
    results.difference = static_cast<int>(x > y ? x - y : y - x);

    const std::int64_t product = x * y;
    // Products from PRODUCT_LIMIT up become impossible_result: 100 x 100 = 10000 is refused, while
    // 99 x 101 = 9999 is kept.
    results.product = product < PRODUCT_LIMIT ? static_cast<int>(product) : impossible_result;

    results.quotient = impossible_result;
    if (x != 0 && y != 0) {
        // Equal numbers divide a by b.
        const std::int64_t larger = x >= y ? x : y;
        const std::int64_t smaller = x >= y ? y : x;
        const std::int64_t q = larger / smaller;  // rounded toward zero
        // The quotient counts only when multiplying back gives the larger number: 12 and 5 give q
        // = 2, and 5 x 2 = 10 is not 12, so impossible_result stays.
        if (smaller * q == larger) results.quotient = static_cast<int>(q);
    }
    return results;
}

const char* operation_text(int operation) {
    switch (operation) {
        case ADDITION: return " + ";
        case SUBTRACTION: return " - ";
        case MULTIPLICATION: return " X ";
        case DIVISION: return " / ";
    }
    no_such_operation(operation);
}

StepResults compute_easy_step_results(int a, int b) {
    StepResults r;
    r.sum = a + b;
    r.difference = a > b ? a - b : b - a;
    auto small = [](int n) { return n == 0 || n == 1 || n == 2; };
    r.product = small(a) || small(b) ? a * b : impossible_result;
    int larger = a >= b ? a : b;
    int smaller = a >= b ? b : a;
    if (a == 0 || b == 0) {
        r.quotient = impossible_result;
    } else if (smaller == 1 || (smaller == 2 && larger % 2 == 0)) {
        r.quotient = larger / smaller;
    } else if (a == b) {
        r.quotient = 1;
    } else if (larger == 2 * smaller) {
        r.quotient = 2;
    } else {
        r.quotient = impossible_result;
    }
    return r;
}

}  // namespace quorbit
