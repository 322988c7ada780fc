// The four-number game's running time bonus. Elapsed times are whole
// milliseconds of a monotonic clock, and the formula is evaluated on them
// exactly, so that a value on a half rounds to the even neighbour.
#pragma once

#include <cstdint>
#include <optional>

namespace quorbit {

// The bonus after `elapsed_ms` of thinking: 1.25 x (30 - t) at level 1 while
// t < 30 s, 0.42 x (70 - t) at levels 2 to 4 while t < 70 s, rounded half to
// even. Nothing once that time has passed: the score caption then keeps its
// last value. Levels outside 1 to 4 throw std::out_of_range.
std::optional<int> four_number_time_bonus(int level, std::int64_t elapsed_ms);

}  // namespace quorbit
