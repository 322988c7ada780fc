/*
 * Tests the score statistics for the board: the fixed rank tables, exact averages compared against
 * whole numbers, the high-score line, the figures worked out from a player file or a list of
 * records, and the promotion decision. An independent oracle works out every expected figure the
 * plain way, and expect_matches holds a ScoreStatistics result against it field by field. The
 * file-based tests use a fixture that signs in "Ann Lee" at level 3 in Ten Problem mode inside a
 * fresh temporary directory. Each of those tests writes the player file and sets final_score
 * before it calls compute_score_statistics.
 */
#include "scores/score_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "shell/game_state.h"
#include "shell/player_file.h"

namespace quorbit {
namespace {

namespace fs = std::filesystem;

// ---- The rules as the tests expect them, written out on their own ----

constexpr int TEN_PROBLEM_THRESHOLDS[8] = {0, 800, 900, 1000, 1100, 1150, 1200, 1230};
// Both tables must rise strictly, because oracle_rank keeps the last threshold that is reached.
constexpr int TIME_TRIAL_THRESHOLDS[8] = {0, 150, 300, 450, 600, 750, 1000, 1250};
// Lower-case rank words by rank index 0 to 7, shared by both tables.
const std::vector<std::string> RANK_WORDS = {"novice",   "player",    "veteran",     "calculator",
                                             "math pro", "math whiz", "math genius", "Zenithar"};

// The rank of sum / count (count 0: the value 0) by the thresholds.
int oracle_rank(const int (&thresholds)[8], long long sum, long long count) {
    // No games is ranked as an average of 0 over 1, so it lands on rank 0 and not on a division by
    // zero.
    if (count == 0) {
        sum = 0;
        count = 1;
    }
    int rank = 0;
    // Comparing threshold * count with sum avoids division, so fractions are exact. For example,
    // 8999 over 10 gives 9000 > 8999 at 900 but 8000 <= 8999 at 800, so the rank is 1. A negative
    // sum fails even 0 * count, which leaves rank 0.
    for (int i = 0; i < 8; ++i) {
        if (static_cast<long long>(thresholds[i]) * count <= sum) rank = i;
    }
    return rank;
}

// What the board should show, worked out step by step the plain way.
struct Expected {
    // Number of lines that match on name, code and mode.
    int n = 0;
    int highest = 0;
    // Sum and count of the last up to ten matching scores.
    long long recent_sum = 0;
    long long recent_count = 0;
    // Rounded mean of the ten games before the last one; stays 0 until there are more than ten
    // games.
    long long previous = 0;
    // All matching scores in descending order.
    std::vector<int> sorted;
    int game_rank = 0;
    int average_rank = 0;
    int previous_rank = 0;
    bool promotion = false;
    std::string caption;
};

// Filters the records by exact name, game code and mode, then works out each figure. Only a score
// above 0 can raise highest, so with no match it stays 0.
Expected oracle(const std::vector<GameRecord>& records, const std::string& name, int code,
                bool time_trial, int final_score) {
    const int(&thresholds)[8] = time_trial ? TIME_TRIAL_THRESHOLDS : TEN_PROBLEM_THRESHOLDS;
    Expected e;
    std::vector<int> scores;
    for (const GameRecord& r : records) {
        if (r.player_name == name && r.game_code == code && r.time_trial_game == time_trial) {
            scores.push_back(r.score);
            if (r.score > e.highest) e.highest = r.score;
        }
    }
    const int n = static_cast<int>(scores.size());
    e.n = n;
    if (n > 0) {
        // Only the last ten games form the recent average: 14 games give indices 4 to 13.
        int first = n < 10 ? 0 : n - 10;
        for (int i = first; i < n; ++i) e.recent_sum += scores[i];
        e.recent_count = n - first;
    }
    // The previous average needs an eleventh game. It averages the ten games that come just before
    // the newest one.
    if (n > 10) {
        long long sum = 0;
        for (int i = n - 11; i < n - 1; ++i) sum += scores[i];
        long long q = sum / 10;
        long long r = sum % 10;
        // Rounds half to even. 8995 gives q 899 and r 5; q is odd, so the result is 900. 8985
        // gives q 898, which is even, so 898 stays.
        e.previous = r > 5 ? q + 1 : r < 5 ? q : (q % 2 == 0 ? q : q + 1);
    }
    // The exchange sort, position by position.
    e.sorted = scores;
    // A descending exchange sort: after pass i, position i holds the largest of the remaining
    // scores.
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (e.sorted[j] > e.sorted[i]) std::swap(e.sorted[i], e.sorted[j]);
        }
    }
    e.caption = "Your Highest Scores:  ";
    // Only the first ten sorted scores go on the line, each as a space, the number and three
    // spaces.
    for (int i = 0; i < n && i < 10; ++i) e.caption += " " + std::to_string(e.sorted[i]) + "   ";
    // This game's rank depends on its own score alone.
    e.game_rank = oracle_rank(thresholds, final_score, 1);
    e.average_rank = oracle_rank(thresholds, e.recent_sum, e.recent_count);
    e.previous_rank = oracle_rank(thresholds, e.previous, 1);
    // A promotion needs a previous average, a recent mean strictly above it (sum compared with
    // previous * count, so no rounding), and a change of rank. For example, previous 899 and
    // recent 9055/10 give 9055 > 8990, and rank 2 differs from rank 1.
    e.promotion = e.previous > 0 && e.recent_sum > e.previous * e.recent_count &&
                  e.average_rank != e.previous_rank;
    return e;
}

void expect_matches(const ScoreStatistics& s, const Expected& e) {
    EXPECT_EQ(s.matching_game_count, e.n);
    EXPECT_EQ(s.highest_score, e.highest);
    EXPECT_EQ(s.recent_average.sum, e.recent_sum);
    EXPECT_EQ(s.recent_average.count, e.recent_count);
    EXPECT_EQ(s.recent_game_count, e.recent_count);
    // The shown average truncates the exact mean: 9055/10 shows as 905.
    EXPECT_EQ(s.displayed_average, e.recent_count == 0 ? 0 : e.recent_sum / e.recent_count);
    EXPECT_EQ(s.previous_average, e.previous);
    EXPECT_EQ(s.matching_scores, e.sorted);
    EXPECT_EQ(high_scores_caption(s.matching_scores), e.caption);
    EXPECT_EQ(s.game_rank, e.game_rank);
    EXPECT_EQ(s.average_rank, e.average_rank);
    EXPECT_EQ(s.average_rank_word, RANK_WORDS[static_cast<std::size_t>(e.average_rank)]);
    EXPECT_EQ(s.previous_rank_word, RANK_WORDS[static_cast<std::size_t>(e.previous_rank)]);
    // Only whether a promotion is announced is checked here; the texts are checked in other tests.
    EXPECT_EQ(decide_promotion(s, "Ann").announced, e.promotion);
}

GameRecord game(std::string name, int code, bool time_trial, int score) {
    // Every test record has the same date and the same last field, so only name, code, mode and
    // score vary.
    return GameRecord{std::move(name), "12-14-2026", code, time_trial, score, 30};
}

// ---- Rank tables ----

TEST(ScoreRankTables, CaptionsAndWordsToTheLetter) {
    // The ladder captions are pinned character for character, spacing and spelling included,
    // because the board shows them verbatim.
    const std::vector<std::string> ten_problem = {
        "   0   NOVICE",         "  800   LEARNER",    "  900   VETERAN",
        "  1000   CALCULATOR",   "  1100   MATH PRO",  "  1150   MATH WHIZ",
        "  1200   MATH GENIUS",  "  1230   ZENITHAR"};
    const std::vector<std::string> time_trial = {
        "   0   NOVICE",         "  150   LEARNER",      "  300   VETERAN",
        "    450   CALCULATOR",  "    600   MATH PRO",   "    750   MATH WHIZ",
        "  1000   MATH GENIUS",  "  1250   ZENITAR"};
    const std::vector<std::string> upper = {"NOVICE",   "PLAYER",    "VETERAN",     "CALCULATOR",
                                            "MATH PRO", "MATH WHIZ", "MATH GENIUS", "ZENITHAR"};
    for (int i = 0; i < 8; ++i) {
        const auto k = static_cast<std::size_t>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(ten_problem_ranks[k].ladder_caption, ten_problem[k]);
        EXPECT_EQ(time_trial_ranks[k].ladder_caption, time_trial[k]);
        EXPECT_EQ(ten_problem_ranks[k].threshold, TEN_PROBLEM_THRESHOLDS[i]);
        EXPECT_EQ(time_trial_ranks[k].threshold, TIME_TRIAL_THRESHOLDS[i]);
        EXPECT_EQ(ten_problem_ranks[k].rank_word, RANK_WORDS[k]);
        EXPECT_EQ(time_trial_ranks[k].rank_word, RANK_WORDS[k]);
        EXPECT_EQ(rank_word(i), RANK_WORDS[k]);
        EXPECT_EQ(upper_rank_word(i), upper[k]);
    }
    // rank_table must hand back the very same table objects, not copies.
    EXPECT_EQ(&rank_table(false), &ten_problem_ranks);
    EXPECT_EQ(&rank_table(true), &time_trial_ranks);
    // Rank indices outside 0 to 7 throw and are not clamped.
    EXPECT_THROW(rank_word(-1), std::out_of_range);
    EXPECT_THROW(rank_word(8), std::out_of_range);
}

// Whole numbers and exact fractions just below, at and just above every threshold.
TEST(ScoreRankTables, RankAtAndAroundEveryThreshold) {
    for (bool time_trial : {false, true}) {
        const RankTable& table = rank_table(time_trial);
        const int(&thresholds)[8] = time_trial ? TIME_TRIAL_THRESHOLDS : TEN_PROBLEM_THRESHOLDS;
        // Starts at rank 1, because only thresholds above 0 have a rank below them.
        for (int i = 1; i < 8; ++i) {
            SCOPED_TRACE(testing::Message() << "time trial " << time_trial << ", rank " << i);
            const long long t = thresholds[i];
            EXPECT_EQ(rank_of(table, t - 1), i - 1);
            EXPECT_EQ(rank_of(table, t), i);
            EXPECT_EQ(rank_of(table, t + 1), i);
            EXPECT_EQ(rank_of(table, ScoreAverage{10 * t - 1, 10}), i - 1);  // t - 0.1
            EXPECT_EQ(rank_of(table, ScoreAverage{10 * t, 10}), i);
            EXPECT_EQ(rank_of(table, ScoreAverage{10 * t + 1, 10}), i);  // t + 0.1
            // A fraction with denominator 9 cannot be written exactly in tenths, so this case
            // checks exactness beyond one decimal.
            EXPECT_EQ(rank_of(table, ScoreAverage{9 * t - 1, 9}), i - 1);  // t - 1/9
        }
    }
}

TEST(ScoreRankTables, ExamplesOfTheRules) {
    struct Case {
        bool time_trial;
        long long sum;
        long long count;
        int rank;
    };
    // The cases cover both ends of each table, fractional averages, a count of 0, the int64
    // maximum, which must not overflow, and a negative sum, which stays at rank 0.
    const Case cases[] = {
        {false, 799, 1, 0},   {false, 800, 1, 1},    {false, 1229, 1, 6},  {false, 1230, 1, 7},
        {false, 1310, 1, 7},  {true, 149, 1, 0},     {true, 150, 1, 1},    {true, 1249, 1, 6},
        {true, 1250, 1, 7},   {true, 3000, 1, 7},    {false, 8999, 10, 1},  // 899.9
        {false, 12299, 10, 6},  // 1229.9, which the board shows as 1229
        {false, 12300, 10, 7}, {false, 0, 0, 0},     {true, 0, 0, 0},      {false, 0, 1, 0},
        {false, std::numeric_limits<std::int64_t>::max(), 1, 7},
        {false, -5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sum << "/" << c.count << " tt " << c.time_trial);
        const RankTable& table = rank_table(c.time_trial);
        EXPECT_EQ(rank_of(table, ScoreAverage{c.sum, c.count}), c.rank);
        // With a count of 1 the whole-number overload of rank_of must agree with the fraction
        // overload.
        if (c.count == 1) {
            EXPECT_EQ(rank_of(table, static_cast<long long>(c.sum)), c.rank);
        }
    }
    EXPECT_EQ(whole_part(ScoreAverage{12299, 10}), 1229);
}

// ---- Exact averages ----

TEST(ScoreAverageTest, ComparesExactlyWithWholeNumbers) {
    constexpr std::int64_t big = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t sum;
        std::int64_t count;
        long long whole;
        std::strong_ordering order;
        long long floor;
    };
    // Each case gives the three-way comparison with a whole number and the floor. For example,
    // -1/10 floors to -1, not 0, and 0/0 compares equal to 0.
    const Case cases[] = {
        {9006, 10, 900, std::strong_ordering::greater, 900},  // 900.6
        {9000, 10, 900, std::strong_ordering::equal, 900},
        {8999, 10, 900, std::strong_ordering::less, 899},
        {8995, 10, 899, std::strong_ordering::greater, 899},  // 899.5
        {2, 3, 0, std::strong_ordering::greater, 0},
        {2, 3, 1, std::strong_ordering::less, 0},
        {0, 0, 0, std::strong_ordering::equal, 0},
        {0, 0, 1, std::strong_ordering::less, 0},
        {-1, 10, 0, std::strong_ordering::less, -1},
        {-1, 10, -1, std::strong_ordering::greater, -1},
        // No product whole * count is formed, so nothing overflows.
        {big, 10, big / 10, std::strong_ordering::greater, big / 10},
        {big - 7, 10, big / 10, std::strong_ordering::equal, big / 10},
        {big, 10, big, std::strong_ordering::less, big / 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sum << "/" << c.count << " vs " << c.whole);
        ScoreAverage a{c.sum, c.count};
        EXPECT_TRUE((a <=> c.whole) == c.order);
        EXPECT_EQ(a == c.whole, c.order == std::strong_ordering::equal);
        EXPECT_EQ(whole_part(a), c.floor);
    }
    EXPECT_DOUBLE_EQ((ScoreAverage{9055, 10}.value()), 905.5);
    EXPECT_DOUBLE_EQ((ScoreAverage{}.value()), 0.0);
}

// ---- The high-score line ----

TEST(ScoreHighScoresCaption, BlanksAndOnlyTheTenBest) {
    EXPECT_EQ(high_scores_caption({}), "Your Highest Scores:  ");
    // Each score is preceded by one space and followed by three.
    EXPECT_EQ(high_scores_caption({1240, 1100}), "Your Highest Scores:   1240    1100   ");
    EXPECT_EQ(high_scores_caption({0}), "Your Highest Scores:   0   ");
    std::vector<int> twelve;
    // Twelve scores, 1200 down to 1090. They are already descending, so the expected line keeps
    // only 1200 to 1110.
    for (int s = 1200; s > 1080; s -= 10) twelve.push_back(s);
    std::string expected = "Your Highest Scores:  ";
    for (int s = 1200; s > 1100; s -= 10) expected += " " + std::to_string(s) + "   ";
    EXPECT_EQ(high_scores_caption(twelve), expected);
}

// ---- The statistics over small player files ----

// A fresh directory per test, removed afterwards.
class ScoreStatisticsFiles : public ::testing::Test {
protected:
    // Draws random names until create_directory reports that it created a new directory. This way
    // no test reuses a directory that already exists.
    void SetUp() override {
        std::random_device random;
        for (;;) {
            fs::path candidate =
                fs::temp_directory_path() / ("quorbit-scores-" + std::to_string(random()));
            if (fs::create_directory(candidate)) {
                dir_ = candidate;
                break;
            }
        }
        // Every file-based test starts as Ann Lee at level 3 in Ten Problem mode.
        state.set_start_up_values();
        state.sign_in("Ann Lee");
        state.game_code = 3;
        state.set_mode(TEN_PROBLEM);
    }
    void TearDown() override {
        std::error_code ignored;
        // Removal errors are ignored so that a failed cleanup cannot fail the test.
        fs::remove_all(dir_, ignored);
    }

    std::string dir() const { return dir_.string(); }

    void write_file(const std::string& bytes) const {
        // Truncates, so each call replaces the whole player file; the cases in a table test do not
        // pile up.
        std::ofstream out(dir_ / PLAYER_FILE_NAME, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    void write_records(const std::vector<GameRecord>& records) const {
        std::string bytes;
        // The file is the records' encodings joined in order, so their order is the order of play.
        for (const GameRecord& r : records) bytes += encode_game_record(r);
        write_file(bytes);
    }

    GameState state;
    fs::path dir_;
};

// Ann Lee's level-3 Ten Problem games with these scores, in this order.
std::vector<GameRecord> ann(std::initializer_list<int> scores) {
    std::vector<GameRecord> records;
    for (int s : scores) records.push_back(game("Ann Lee", 3, false, s));
    return records;
}

// count copies of one Ann Lee level-3 Ten Problem game.
std::vector<GameRecord> repeated(int count, int score) {
    return std::vector<GameRecord>(static_cast<std::size_t>(count),
                                   game("Ann Lee", 3, false, score));
}

std::vector<GameRecord> joined(std::vector<std::vector<GameRecord>> parts) {
    std::vector<GameRecord> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(ScoreStatisticsFiles, TableOfPlayerFiles) {
    struct Case {
        const char* name;
        std::vector<GameRecord> records;
        int final_score;
        // What the board shows: n, highest, recent sum and count, previous,
        // and whether a promotion is announced.
        int n;
        int highest;
        long long recent_sum;
        long long recent_count;
        long long previous;
        bool promotion;
    };
    // Each row pairs a file with the figures expected from it. For "eleven games", recent is 20 to
    // 110 = 650 over 10, and previous is 10 to 100 = 550 / 10 = 55.
    const std::vector<Case> cases = {
        {"first game", ann({1125}), 1125, 1, 1125, 1125, 1, 0, false},
        {"only lines that match count",
         {game("Ann Lee", 3, false, 1000), game("ann lee", 3, false, 1300),
          game("Ann Lee ", 3, false, 1300), game(" Ann Lee", 3, false, 1300),
          game("Ann Lee", 3, true, 1300), game("Ann Lee", 4, false, 1300),
          game("Bo", 3, false, 1300), game("Ann Lee", 3, false, 900)},
         900, 2, 1000, 1900, 2, 0, false},
        {"no matching line", {game("Bo", 3, false, 1200), game("Ann Lee", 3, true, 1000)}, 870,
         0, 0, 0, 0, 0, false},
        {"nine games", ann({800, 810, 820, 830, 840, 850, 860, 870, 880}), 880, 9, 880, 7560, 9, 0,
         false},
        {"ten games: no previous average", ann({1, 2, 3, 4, 5, 6, 7, 8, 9, 1000}), 1000, 10, 1000,
         1045, 10, 0, false},
        {"eleven games: recent 2 to 11, previous 1 to 10",
         ann({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}), 110, 11, 110, 650, 10, 55, false},
        {"eleven games of 4000", repeated(11, 4000), 4000, 11, 4000, 40000, 10, 4000, false},
        {"previous 899.5 rounds to 900", joined({repeated(5, 899), repeated(5, 900), ann({0})}),
         0, 11, 900, 8096, 10, 900, false},
        {"previous 898.5 rounds to 898", joined({repeated(5, 898), repeated(5, 899), ann({0})}),
         0, 11, 899, 8087, 10, 898, false},
        // 900.6 over a previous 899.5: both are veteran once the previous is rounded.
        {"half-even edge: no promotion", joined({repeated(5, 899), repeated(5, 900), ann({910})}),
         910, 11, 910, 9006, 10, 900, false},
        {"899 to 905.5: promotion", joined({repeated(10, 899), ann({964})}), 964, 11, 964, 9055,
         10, 899, true},
        {"901 to 960: same rank", joined({repeated(10, 901), ann({1491})}), 1491, 11, 1491, 9600,
         10, 901, false},
        {"950 to 940: a fall", joined({repeated(10, 950), ann({850})}), 850, 11, 950, 9400, 10,
         950, false},
        {"1260 and higher: rank 7 stays", joined({repeated(10, 1260), ann({1310})}), 1310, 11,
         1310, 12650, 10, 1260, false},
    };
    // Every case rewrites the same file, then is checked both against its row and against the
    // oracle.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_records(c.records);
        state.final_score = c.final_score;
        ScoreStatistics s = compute_score_statistics(state, dir());
        EXPECT_EQ(s.matching_game_count, c.n);
        EXPECT_EQ(s.highest_score, c.highest);
        EXPECT_EQ(s.recent_average.sum, c.recent_sum);
        EXPECT_EQ(s.recent_average.count, c.recent_count);
        EXPECT_EQ(s.previous_average, c.previous);
        EXPECT_EQ(decide_promotion(s, state.player_first_name).announced, c.promotion);
        expect_matches(s, oracle(c.records, "Ann Lee", 3, false, c.final_score));
    }
}

TEST_F(ScoreStatisticsFiles, PromotionTextsFromTheFile) {
    // The recent average is 9 * 899 + 964 = 9055, which is 905.5 and veteran, over a previous 899,
    // which is player.
    write_records(joined({repeated(10, 899), ann({964})}));
    state.final_score = 964;
    ScoreStatistics s = compute_score_statistics(state, dir());
    EXPECT_EQ(s.previous_rank_word, "player");
    EXPECT_EQ(s.average_rank_word, "veteran");
    Promotion p = decide_promotion(s, state.player_first_name);
    EXPECT_TRUE(p.announced);
    // The first name comes from signing in as "Ann Lee".
    EXPECT_EQ(p.congratulations_text, "Congratulations, Ann!!!!");
    EXPECT_EQ(p.old_rank_text, "Your old rank was PLAYER.");
    EXPECT_EQ(p.new_rank_text, "Your new rank is VETERAN.");
}

TEST_F(ScoreStatisticsFiles, TimeTrialGamesUseTheirOwnTable) {
    // The Ten Problem game of 100 is left out, so the average is (1250 + 150) / 2 = 700.
    write_records({game("Ann Lee", 3, true, 1250), game("Ann Lee", 3, false, 100),
                   game("Ann Lee", 3, true, 150)});
    state.set_mode(TIME_TRIAL);
    state.final_score = 150;
    ScoreStatistics s = compute_score_statistics(state, dir());
    EXPECT_EQ(s.matching_game_count, 2);
    EXPECT_EQ(s.highest_score, 1250);
    EXPECT_EQ(s.game_rank, 1);     // 150 is LEARNER among Time Trial ranks
    EXPECT_EQ(s.average_rank, 4);  // 700 lies between 600 and 750
    EXPECT_EQ(s.average_rank_word, "math pro");
    EXPECT_EQ(s.matching_scores, (std::vector<int>{1250, 150}));
}

// Bad lines are skipped by the reader; they neither count nor stop the rest.
TEST_F(ScoreStatisticsFiles, MalformedLinesAreSkipped) {
    // Only the first and last lines are whole records. A non-numeric score, a line with no fields,
    // a negative score and a line short of fields are each skipped, and the last line counts even
    // without a line ending.
    write_file(
        "\"Ann Lee\",\"12-14-2026\",3,#FALSE#,1100,30\r\n"
        "\"Ann Lee\",\"12-14-2026\",3,#FALSE#,12x0,30\r\n"
        "garbage\r\n"
        "\"Ann Lee\",\"12-14-2026\",3,#FALSE#,-50,30\r\n"
        "\"Ann Lee\",\"12-14-2026\",3,#FALSE#\r\n"
        "\"Ann Lee\",\"12-14-2026\",3,#FALSE#,900,30");
    state.final_score = 900;
    ScoreStatistics s = compute_score_statistics(state, dir());
    EXPECT_EQ(s.matching_game_count, 2);
    EXPECT_EQ(s.highest_score, 1100);
    EXPECT_EQ(s.recent_average.sum, 2000);
    EXPECT_EQ(s.displayed_average, 1000);
}

// No file, or one that cannot be read: zeros, and this game is still ranked.
TEST_F(ScoreStatisticsFiles, MissingOrUnreadableFileGivesZeros) {
    // 1230 is the top Ten Problem threshold, so this game alone reaches rank 7 even with no
    // history.
    state.final_score = 1230;
    auto check = [&](const std::string& directory) {
        ScoreStatistics s = compute_score_statistics(state, directory);
        EXPECT_EQ(s.matching_game_count, 0);
        EXPECT_EQ(s.highest_score, 0);
        EXPECT_EQ(s.recent_average.count, 0);
        EXPECT_EQ(s.displayed_average, 0);
        EXPECT_EQ(s.recent_game_count, 0);
        EXPECT_EQ(s.previous_average, 0);
        EXPECT_TRUE(s.matching_scores.empty());
        EXPECT_EQ(s.game_rank, 7);
        EXPECT_EQ(s.average_rank, 0);
        EXPECT_EQ(s.average_rank_word, "novice");
        EXPECT_EQ(s.previous_rank_word, "novice");
        EXPECT_EQ(high_scores_caption(s.matching_scores), "Your Highest Scores:  ");
        EXPECT_FALSE(decide_promotion(s, "Ann").announced);
    };
    {
        SCOPED_TRACE("missing file");
        check(dir());
    }
    {
        SCOPED_TRACE("missing directory");
        check((dir_ / "nowhere").string());
    }
    {
        SCOPED_TRACE("a directory in the file's place");
        // A directory named like the player file makes the file exist in name but impossible to
        // read as a file.
        fs::create_directory(dir_ / PLAYER_FILE_NAME);
        check(dir());
    }
}

// ---- The pure statistics over records ----

TEST(ScoreStatistics, EveryMatchingLineCountsBeyondTenThousand) {
    // 10,050 games of 700 make sure no cap on lines or scores cuts off the best game or the newest
    // ten.
    std::vector<GameRecord> records(10'050, game("Ann Lee", 3, false, 700));
    records[10'020].score = 1290;  // the best game, far past the ten-thousandth
    for (int i = 0; i < 10; ++i) records[10'040 + static_cast<std::size_t>(i)].score = 1000 + i;
    ScoreStatistics s = compute_score_statistics(records, "Ann Lee", 3, false, 1009);
    EXPECT_EQ(s.matching_game_count, 10'050);
    EXPECT_EQ(s.highest_score, 1290);
    // The last ten are 1000 to 1009, which sum to 10,045.
    EXPECT_EQ(s.recent_average.sum, 10'045);
    EXPECT_EQ(s.recent_average.count, 10);
    // Games 10040 to 10049: 700 and 1000 to 1008, a mean of 973.6.
    EXPECT_EQ(s.previous_average, 974);
    EXPECT_EQ(s.matching_scores.size(), 10'050u);
    EXPECT_EQ(s.matching_scores.front(), 1290);
    EXPECT_EQ(high_scores_caption(s.matching_scores),
              "Your Highest Scores:   1290    1009    1008    1007    1006    1005    1004    "
              "1003    1002    1001   ");
}

// Random player files against the plain working of the oracle.
TEST(ScoreStatistics, RandomFilesAgreeWithTheOracle) {
    const std::vector<std::string> names = {"Ann Lee", "ann lee", "Ann Lee ", "Bo"};
    const int codes[] = {3, 4, -2};
    // A fixed seed makes every run draw the same 3000 files.
    std::mt19937 chance(101);
    auto pick = [&](int k) { return static_cast<int>(chance() % static_cast<unsigned>(k)); };
    for (int round = 0; round < 3000; ++round) {
        const bool time_trial = pick(2) == 1;
        const int(&thresholds)[8] = time_trial ? TIME_TRIAL_THRESHOLDS : TEN_PROBLEM_THRESHOLDS;
        // Scores near one threshold make the rank edges likely.
        const int near = thresholds[pick(8)];
        auto score = [&] {
            // A third of the scores are uniform from 0 to 1499; the rest fall within 3 of one
            // chosen threshold and are clamped at 0.
            return pick(3) == 0 ? pick(1500) : std::max(0, near - 3 + pick(7));
        };
        std::vector<GameRecord> records;
        const int lines = pick(40);
        for (int i = 0; i < lines; ++i) {
            // Some lines get a near-miss name, another code or the other mode, so the filter is
            // exercised too.
            records.push_back(game(pick(3) == 0 ? names[static_cast<std::size_t>(pick(4))]
                                                : names[0],
                                   pick(4) == 0 ? codes[pick(3)] : 3,
                                   pick(5) == 0 ? !time_trial : time_trial, score()));
        }
        const int final_score = score();
        SCOPED_TRACE(testing::Message() << "round " << round);
        ScoreStatistics s = compute_score_statistics(records, "Ann Lee", 3, time_trial, final_score);
        expect_matches(s, oracle(records, "Ann Lee", 3, time_trial, final_score));
        // Stops at the first failing round, so one fault does not flood the output.
        if (testing::Test::HasFailure()) break;
    }
}

// ---- The promotion decision ----

TEST(ScorePromotion, NeedsAPreviousAverageARiseAndANewRank) {
    struct Case {
        long long previous;
        long long recent_sum;
        bool announced;
    };
    // Each case's previous average is weighed against a recent sum over 10 games by the Ten
    // Problem table.
    const Case cases[] = {
        {899, 9055, true},     // player to veteran
        {899, 9000, true},     // exactly the threshold
        {899, 8999, false},    // 899.9 is still player
        {901, 9600, false},    // veteran both
        {950, 9400, false},    // a fall
        {1000, 9990, false},   // a fall to a lower rank
        {0, 9000, false},      // no previous average yet
        {1260, 13000, false},  // Zenithar both
        {1229, 12300, true},   // math genius to Zenithar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.previous << " to " << c.recent_sum << "/10");
        ScoreAverage recent{c.recent_sum, 10};
        int old_rank = rank_of(ten_problem_ranks, c.previous);
        int new_rank = rank_of(ten_problem_ranks, recent);
        // This overload takes the new rank word before the old one.
        Promotion p = decide_promotion(c.previous, recent, rank_word(new_rank), rank_word(old_rank),
                                       "Ann");
        EXPECT_EQ(p.announced, c.announced);
        // The texts are built even when nothing is announced, with the rank word in capitals.
        EXPECT_EQ(p.old_rank_text, "Your old rank was " + upper_rank_word(old_rank) + ".");
        EXPECT_EQ(p.new_rank_text, "Your new rank is " + upper_rank_word(new_rank) + ".");
    }
    Promotion top = decide_promotion(1229, ScoreAverage{12300, 10}, "Zenithar", "math genius",
                                     "Jo Ann");
    EXPECT_EQ(top.congratulations_text, "Congratulations, Jo Ann!!!!");
    EXPECT_EQ(top.old_rank_text, "Your old rank was MATH GENIUS.");
    EXPECT_EQ(top.new_rank_text, "Your new rank is ZENITHAR.");
}

}  // namespace
}  // namespace quorbit
