/*
 * Evaluates the puzzle scoring formulas the header declares, doing every division through the
 * shared half-to-even rounding so that exact halves always land on the even neighbour.
 */
#include "puzzle3/scoring.h"

#include "shell/numbers.h"

namespace quorbit {

int halved(int score) { return static_cast<int>(round_half_even(score, 2)); }

std::optional<int> three_number_time_bonus(int level, std::int64_t elapsed_ms) {
    if (level <= 2) {
        // Since elapsed_ms is 64-bit, these products stay in 64 bits; at 5000 ms, level 1 gives
        // 125 x 20000 / 100000 = 25.
        if (elapsed_ms >= 25'000) return std::nullopt;
        // 1.25 x (25 - t) with t = ms / 1000: 125 x (25000 - ms) / 100000.
        return static_cast<int>(round_half_even(125 * (25'000 - elapsed_ms), 100'000));
    }
    if (elapsed_ms >= 65'000) return std::nullopt;
    // 0.41666 x (65 - t) = 41666 x (65000 - ms) / 100000000.
    return static_cast<int>(round_half_even(41'666 * (65'000 - elapsed_ms), 100'000'000));
}

int whole_seconds(std::int64_t elapsed_ms) { return static_cast<int>(elapsed_ms / 1000); }

int rounded_seconds(std::int64_t elapsed_ms) { return static_cast<int>(round_half_even(elapsed_ms, 1000)); }

// Integer division rounds down: a total of 249 gives 49.
int time_trial_bonus(int total) { return total / 5; }

std::optional<int> bonus_number_left(int value) {
    if (value < 10) return 413;
    if (value < 100) return 402;
    if (value < 1000) return 392;
    return std::nullopt;
}

int average_score(int total, int problems) { return problems > 0 ? total / problems : 0; }

}  // namespace quorbit
