// The arithmetic of a five-number problem's points and of the end of a game.
// Elapsed times are whole milliseconds of a monotonic clock, and the bonus is
// evaluated on them exactly, so that a value on a half rounds to the even
// neighbour.
#pragma once

#include <cstdint>
#include <optional>

namespace quorbit {

// The running bonus lasts this long from the problem's start.
inline constexpr int FIVE_NUMBER_BONUS_SECONDS = 65;
// A Ten Problem game.
inline constexpr int FIVE_NUMBER_TEN_PROBLEMS = 10;

// The running bonus after `elapsed_ms` of thinking: 0.42 x (65 - t), rounded
// half to even, while t < 65 s (27 at the start, 19 after 20 s, 1 after
// 63.5 s, 0 after 64 s); nothing from 65 s on. The same at every level.
std::optional<int> five_number_time_bonus(std::int64_t elapsed_ms);

// Whether a game is over once `problems_done` problems have been played: ten
// in a Ten Problem game, or in a Time Trial game as soon as the solving time
// booked reaches the allowance.
bool five_number_game_finished(bool time_trial, int problems_done, int game_seconds, int allowance_seconds);

// Whether two numbers may be divided in a step: equal, or the larger a whole
// multiple of the smaller (which is not 0).
bool divides_evenly(int a, int b);

}  // namespace quorbit
