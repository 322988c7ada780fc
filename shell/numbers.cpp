#include "shell/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quorbit {

namespace {

constexpr long long LONG_MIN_VALUE = std::numeric_limits<long long>::min();
constexpr long long LONG_MAX_VALUE = std::numeric_limits<long long>::max();

// A whole-valued double as a long long, held to the type's range (NaN gives 0),
// so that no conversion is ever undefined.
long long clamp_to_long(double whole) {
    if (std::isnan(whole)) return 0;
    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (whole >= limit) return LONG_MAX_VALUE;
    if (whole < -limit) return LONG_MIN_VALUE;
    return static_cast<long long>(whole);
}

// The characters a number may hold anywhere: blank, tab and line feed.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string spaced_number(long long n) {
    return n >= 0 ? " " + std::to_string(n) : std::to_string(n);
}

std::string plain_number(long long n) { return std::to_string(n); }

double number_value(std::string_view text) {
    // Blanks are dropped wherever they stand, so "1 2" reads as 12; the number
    // ends at the first other character that cannot continue it.
    std::size_t i = 0;
    auto skip_blanks = [&] {
        while (i < text.size() && is_blank(text[i])) ++i;
    };

    skip_blanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }

    std::string digits;
    bool seen_point = false;
    bool seen_digit = false;
    for (;;) {
        skip_blanks();
        if (i >= text.size()) break;
        char c = text[i];
        if (is_digit(c)) {
            digits += c;
            seen_digit = true;
        } else if (c == '.' && !seen_point) {
            digits += c;
            seen_point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!seen_digit) return 0.0;

    double value = 0.0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Only a run of digits far beyond any score gets here.
        value = std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

long long round_half_even(double x) {
    if (!std::isfinite(x)) return clamp_to_long(x);
    double below = std::floor(x);
    // Exact: x and its floor are close enough that the difference is representable.
    double rest = x - below;
    double whole = below;
    if (rest > 0.5) {
        whole = below + 1.0;
    } else if (rest == 0.5) {
        whole = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
    }
    return clamp_to_long(whole);
}

long long round_half_even(std::int64_t numerator, std::int64_t denominator) {
    if (denominator == 0) return 0;
    if (denominator < 0) {
        // Only the sign moves; the two values that cannot be negated are
        // beyond any fraction the program forms.
        if (denominator == std::numeric_limits<std::int64_t>::min() ||
            numerator == std::numeric_limits<std::int64_t>::min()) {
            return 0;
        }
        numerator = -numerator;
        denominator = -denominator;
    }
    // Floor division: quotient rounded down, remainder in [0, denominator).
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    if (remainder < 0) {
        remainder += denominator;
        quotient -= 1;
    }
    // Compare remainder with denominator / 2 without forming 2 * remainder.
    std::int64_t other_side = denominator - remainder;
    if (remainder > other_side) return quotient + 1;
    if (remainder < other_side) return quotient;
    return quotient % 2 == 0 ? quotient : quotient + 1;
}

long long whole_part(double x) { return clamp_to_long(std::floor(x)); }

}  // namespace quorbit
