/*
 * Scoring rules for a five-number problem: the running time bonus, the end-of-game test and the
 * division check.
 */
#include "puzzle5/five_number_scoring.h"

#include <algorithm>

#include "shell/numbers.h"

namespace quorbit {

std::optional<int> five_number_time_bonus(std::int64_t elapsed_ms) {
    constexpr std::int64_t window_ms = std::int64_t{FIVE_NUMBER_BONUS_SECONDS} * 1000;
    // No bonus from 65 000 ms on; a negative time is clamped after that test and counts as the
    // start.
    if (elapsed_ms >= window_ms) return std::nullopt;
    if (elapsed_ms < 0) elapsed_ms = 0;
    // 0.42 x (65 - t) with t = ms / 1000: 42 x (65000 - ms) / 100000.
    return static_cast<int>(round_half_even(42 * (window_ms - elapsed_ms), 100'000));
}

bool five_number_game_finished(bool time_trial, int problems_done, int game_seconds, int allowance_seconds) {
    if (time_trial) return game_seconds >= allowance_seconds;
    return problems_done >= FIVE_NUMBER_TEN_PROBLEMS;
}

// Equal numbers pass even when both are 0; otherwise a smaller 0 fails: (12, 0) is false, (4, 12)
// is true.
bool divides_evenly(int a, int b) {
    if (a == b) return true;
    int larger = std::max(a, b);
    int smaller = std::min(a, b);
    return smaller != 0 && larger % smaller == 0;
}

}  // namespace quorbit
