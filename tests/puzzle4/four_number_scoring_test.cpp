// The four-number game's running bonus, on whole milliseconds.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "puzzle4/four_number_scoring.h"

using quorbit::four_number_time_bonus;

namespace {

// Each case pairs a level and an elapsed time in milliseconds with the expected bonus, or nullopt
// once that level's window has closed. The rows fit 1.25 points a second over 30 s at level 1 and
// 0.42 a second over 70 s at levels 2 to 4: level 3 at 5 s is 0.42 × 65 = 27.3, so 27.
TEST(FourNumberTimeBonus, RunsDownByLevelAndRoundsHalvesToEven) {
    struct Case {
        int level;
        long long ms;
        std::optional<int> bonus;
    } cases[] = {
        {1, 0, 38},          // 37.5 goes to the even 38: the most a problem can earn
        {1, 100, 37},        // 37.375
        {1, 10'000, 25},
        {1, 28'800, 2},      // 1.5
        {1, 29'600, 0},      // 0.5
        {1, 29'999, 0},
        {1, 30'000, std::nullopt},
        {2, 0, 29},          // 29.4
        {2, 100, 29},        // 29.358
        {3, 5'000, 27},      // 27.3
        {3, 20'000, 21},
        {4, 45'000, 10},     // 10.5
        {2, 69'000, 0},      // 0.42
        {2, 70'000, std::nullopt},
        {4, 3'600'000, std::nullopt},
    };
    // The level and time are streamed so that a failure names its row.
    for (const auto& c : cases) {
        EXPECT_EQ(four_number_time_bonus(c.level, c.ms), c.bonus) << c.level << " " << c.ms;
    }
}

// Only levels 1 to 4 exist, so 0 and 5, one on each side, must throw.
TEST(FourNumberTimeBonus, RefusesLevelsItDoesNotHave) {
    EXPECT_THROW(four_number_time_bonus(0, 0), std::out_of_range);
    EXPECT_THROW(four_number_time_bonus(5, 0), std::out_of_range);
}

}  // namespace
