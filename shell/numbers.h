// Numbers as the windows show and read them, and the program's rounding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorbit {

// The digits of n preceded by one blank when n >= 0, by "-" when negative.
std::string spaced_number(long long n);
// The digits of n, with "-" before a negative number and no leading blank.
std::string plain_number(long long n);
// The value of a text read as a number: blanks are skipped, the leading digits
// (with an optional sign and decimal point) are read; no leading digits gives 0.
double number_value(std::string_view text);
// Nearest whole number, an exact half going to the even neighbour (62.5 -> 62).
long long round_half_even(double x);
// The same for the exact fraction numerator / denominator (denominator > 0), so
// that values on a .5 boundary round exactly, whatever floating error would do.
long long round_half_even(std::int64_t numerator, std::int64_t denominator);
// The largest whole number not greater than x.
long long whole_part(double x);

}  // namespace quorbit
