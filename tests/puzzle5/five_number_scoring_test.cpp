// The five-number game's running bonus, the end of a game, and even division.
#include <gtest/gtest.h>

#include "puzzle5/five_number_scoring.h"

using namespace quorbit;

namespace {

// The cases pin 0.42 points for each second left of 65, rounded to the nearest whole with a half
// going to the even neighbour. At 20,000 ms, 0.42 × 45 = 18.9 gives 19. At 40,000 ms, 0.42 × 25 =
// 10.5 gives 10. From 65,000 ms on there is no value at all, not zero.
TEST(FiveNumberTimeBonus, RunsDownFromTwentySevenOverSixtyFiveSeconds) {
    struct Case {
        std::int64_t ms;
        std::optional<int> bonus;
    } cases[] = {
        {0, 27},          // 27.3
        {70, 27},         // the first tick: 27.27
        {20'000, 19},     // 18.9
        {40'000, 10},     // exactly 10.5: to the even neighbour
        {63'500, 1},      // 0.63
        {64'000, 0},      // 0.42
        {64'999, 0},
        {65'000, std::nullopt},
        {1'000'000, std::nullopt},
    };
    // The elapsed milliseconds go into the failure message so that a failing row names itself.
    for (const auto& c : cases) EXPECT_EQ(five_number_time_bonus(c.ms), c.bonus) << c.ms;
}

// With the allowance passed as 240 seconds, the ten-problem game ignores the seconds and ends at
// ten or more problems. The time trial ignores the problem count and ends only at 240 seconds or
// more.
TEST(FiveNumberGameEnd, TenProblemsOrTheTimeTrialAllowance) {
    struct Case {
        bool time_trial;
        int problems, seconds;
        bool finished;
    } cases[] = {
        {false, 9, 10'000, false}, {false, 10, 0, true},  {false, 11, 0, true},
        {true, 40, 239, false},    {true, 1, 240, true},  {true, 3, 245, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(five_number_game_finished(c.time_trial, c.problems, c.seconds, 240), c.finished)
            << c.time_trial << " " << c.problems << " " << c.seconds;
    }
}

// Equal values count as even, so 0 and 0 pass while 5 and 0 fail either way round. Otherwise
// either number must be a whole multiple of the other, so 1 and 17 pass.
TEST(DividesEvenly, EqualOrAWholeMultipleEitherWayRound) {
    struct Case {
        int a, b;
        bool even;
    } cases[] = {{12, 4, true}, {4, 12, true}, {7, 7, true}, {7, 2, false}, {2, 7, false},
                 {0, 0, true},  {5, 0, false}, {0, 5, false}, {272, 2, true}, {1, 17, true}};
    for (const auto& c : cases) EXPECT_EQ(divides_evenly(c.a, c.b), c.even) << c.a << " " << c.b;
}

}  // namespace
