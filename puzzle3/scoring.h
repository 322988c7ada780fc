// The arithmetic of a puzzle problem's points: the running time bonus, the
// halving penalty, the Time Trial bonus and the Combat clocks. Elapsed times
// are whole milliseconds of a monotonic clock, and every formula is evaluated
// on them exactly, so that a value on a half rounds to the even neighbour.
#pragma once

#include <cstdint>
#include <optional>

namespace quorbit {

// Points of a problem before any penalty.
inline constexpr int FULL_PROBLEM_SCORE = 100;

// A penalty: half the points, rounded half to even (100, 50, 25, 12, 6, 3, 2, 1, 0).
int halved(int score);

// The three-number game's running bonus after `elapsed_ms` of thinking:
// 1.25 x (25 - t) at levels 1 and 2 while t < 25 s, 0.41666 x (65 - t) at
// levels 3 and 4 while t < 65 s. Nothing once that time has passed: the
// captions then keep their last values.
std::optional<int> three_number_time_bonus(int level, std::int64_t elapsed_ms);

// Whole seconds of a span, rounded down (solving time booked per problem).
int whole_seconds(std::int64_t elapsed_ms);
// Whole seconds of a span, rounded half to even (the Combat clocks).
int rounded_seconds(std::int64_t elapsed_ms);

// The Time Trial bonus of a game without hints: a fifth of the total, rounded down.
int time_trial_bonus(int total);
// Where the bonus screen puts a number so that the digits line up on the
// right: the left in pixels, or nothing to keep the layout's place.
std::optional<int> bonus_number_left(int value);

// The average a Ten Problem game shows: the total over the problems, rounded down.
int average_score(int total, int problems);

}  // namespace quorbit
