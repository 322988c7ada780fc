/*
 * Computes the time bonus exactly in integer milliseconds, so a result that falls on a half rounds
 * to even rather than drifting through floating point.
 */
#include "puzzle4/four_number_scoring.h"

#include <stdexcept>
#include <string>

#include "shell/numbers.h"

namespace quorbit {

std::optional<int> four_number_time_bonus(int level, std::int64_t elapsed_ms) {
    if (level < 1 || level > 4) throw std::out_of_range("no four-number level " + std::to_string(level));
    // A negative time counts as 0, giving the maximum bonus: 38 at level 1, 29 at the other
    // levels.
    if (elapsed_ms < 0) elapsed_ms = 0;
    if (level == 1) {
        if (elapsed_ms >= 30'000) return std::nullopt;
        // 1.25 x (30 - t) with t = ms / 1000: 125 x (30000 - ms) / 100000.
        return static_cast<int>(round_half_even(125 * (30'000 - elapsed_ms), 100'000));
    }
    if (elapsed_ms >= 70'000) return std::nullopt;
    // 0.42 x (70 - t) = 42 x (70000 - ms) / 100000.
    return static_cast<int>(round_half_even(42 * (70'000 - elapsed_ms), 100'000));
}

}  // namespace quorbit
