// The figures of the score board: which lines of the player file count for
// the game just played, the highest score, the recent and previous averages,
// the best scores, the two rank tables, the rank of a score or an average,
// and whether a promotion is announced.
//
// Averages stay exact: a sum and a count, compared with whole numbers in whole
// numbers, so that 899.9 never passes for 900. The only rounding is that of
// the previous average, half to even on the exact fraction.
//
// Everything is computed anew each time the board opens; nothing is written.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/game_state.h"
#include "shell/player_file.h"

namespace quorbit {

// How many of the latest matching games make the recent average.
inline constexpr int RECENT_GAME_COUNT = 10;
// How many of the best scores the high-score line lists.
inline constexpr int HIGH_SCORE_COUNT = 10;
inline constexpr int RANK_COUNT = 8;
inline constexpr int TOP_RANK = RANK_COUNT - 1;

// The start of the high-score line, two blanks at its end.
inline constexpr std::string_view HIGH_SCORES_HEADER = "Your Highest Scores:  ";

// ---------------------------------------------------------------------------
// Exact averages

// A mean of scores as the fraction sum / count, never rounded. A count of 0
// stands for the value 0. Scores are never negative, but the arithmetic holds
// for any sum.
struct ScoreAverage {
    std::int64_t sum = 0;
    std::int64_t count = 0;

    // The value as a floating-point number, for showing only; comparisons go
    // through the operators below.
    double value() const;
};

// The average against a whole number, exactly and without overflow.
std::strong_ordering operator<=>(const ScoreAverage& average, long long whole);
bool operator==(const ScoreAverage& average, long long whole);

// The largest whole number not greater than the average (as the board shows it).
long long whole_part(const ScoreAverage& average);

// ---------------------------------------------------------------------------
// Rank tables

struct Rank {
    // The smallest value that earns the rank.
    int threshold = 0;
    // The caption of the rank's label on the board's ladders, blanks included.
    std::string_view ladder_caption;
    // The lower-case word of the promotion texts, the same in both tables.
    std::string_view rank_word;
};

// Eight ranks, index 0 (lowest) to TOP_RANK, thresholds rising.
using RankTable = std::array<Rank, RANK_COUNT>;

// Ten Problem games. These captions are also the ladders' layout captions.
inline constexpr RankTable ten_problem_ranks{{
    {0, "   0   NOVICE", "novice"},
    {800, "  800   LEARNER", "player"},
    {900, "  900   VETERAN", "veteran"},
    {1000, "  1000   CALCULATOR", "calculator"},
    {1100, "  1100   MATH PRO", "math pro"},
    {1150, "  1150   MATH WHIZ", "math whiz"},
    {1200, "  1200   MATH GENIUS", "math genius"},
    {1230, "  1230   ZENITHAR", "Zenithar"},
}};

// Time Trial games. The padding differs from the Ten Problem table (four
// blanks before 450, 600 and 750) and the top title is spelled "ZENITAR".
inline constexpr RankTable time_trial_ranks{{
    {0, "   0   NOVICE", "novice"},
    {150, "  150   LEARNER", "player"},
    {300, "  300   VETERAN", "veteran"},
    {450, "    450   CALCULATOR", "calculator"},
    {600, "    600   MATH PRO", "math pro"},
    {750, "    750   MATH WHIZ", "math whiz"},
    {1000, "  1000   MATH GENIUS", "math genius"},
    {1250, "  1250   ZENITAR", "Zenithar"},
}};

// time_trial_ranks for a Time Trial game, ten_problem_ranks otherwise.
const RankTable& rank_table(bool time_trial_game);

// The highest index whose threshold is not greater than the value; every
// value at or above the top threshold is TOP_RANK, and a value below 0 (which
// no score or average is) is rank 0.
int rank_of(const RankTable& table, long long value);
int rank_of(const RankTable& table, const ScoreAverage& value);
// A floating-point value would be rounded or truncated on its way in; pass the
// exact average instead.
int rank_of(const RankTable& table, double value) = delete;

// The rank word of index 0 to TOP_RANK ("novice" ... "Zenithar"), and its
// upper-case form for the promotion texts ("NOVICE" ... "ZENITHAR"). Any other
// index throws std::out_of_range.
std::string_view rank_word(int rank);
std::string upper_rank_word(int rank);

// ---------------------------------------------------------------------------
// The figures of one opening of the board

struct ScoreStatistics {
    // Matching lines of the player file (n).
    int matching_game_count = 0;
    // The score of every matching line, sorted from highest to lowest (the
    // averages are taken before the sort, in file order).
    std::vector<int> matching_scores;
    // The largest matching score; 0 when nothing matches.
    int highest_score = 0;
    // The mean of the last min(n, 10) matching scores; 0 when nothing matches.
    ScoreAverage recent_average;
    // whole_part(recent_average).
    long long displayed_average = 0;
    // min(n, 10).
    int recent_game_count = 0;
    // From the eleventh matching game on, the mean of the ten games before the
    // last one, rounded half to even; 0 before that.
    long long previous_average = 0;
    // The rank of this game's final score, and of the recent average.
    int game_rank = 0;
    int average_rank = 0;
    // The rank words of recent_average and of previous_average.
    std::string average_rank_word{ten_problem_ranks[0].rank_word};
    std::string previous_rank_word{ten_problem_ranks[0].rank_word};
};

// Whether a line of the player file counts for the game just played: same game
// code, same mode, and the player name equal character for character.
bool matches_game(const GameRecord& record, std::string_view player_name, int game_code,
                  bool time_trial_game);

// Every figure of the board from the records of the player file in file order
// (the line of the game just played among them) and this game's final score.
// There is no limit on the number of matching lines: every one counts in
// every figure.
ScoreStatistics compute_score_statistics(const std::vector<GameRecord>& records,
                                         std::string_view player_name, int game_code,
                                         bool time_trial_game, int final_score);

// The same over the player file "math.txt" of the directory, read once with
// the tolerant reader, for the state's player_name, game_code, time_trial_game
// and final_score. A missing or unreadable file, or one without a matching
// line, gives zeros and ranks this game's score all the same.
ScoreStatistics compute_score_statistics(const GameState& state,
                                         const std::string& directory = ".");

// The caption of the high-score line: HIGH_SCORES_HEADER, then for each of the
// first HIGH_SCORE_COUNT scores (given from highest to lowest) one blank, the
// score's digits and three blanks.
std::string high_scores_caption(const std::vector<int>& sorted_scores);

// ---------------------------------------------------------------------------
// Promotion

struct Promotion {
    // Announced when there is a previous average (it is above 0), the recent
    // average is above it, and their rank words differ. A fall is never announced.
    bool announced = false;
    // "Congratulations, " first name "!!!!".
    std::string congratulations_text;
    // "Your old rank was " previous rank word in upper case ".".
    std::string old_rank_text;
    // "Your new rank is " recent rank word in upper case ".".
    std::string new_rank_text;
};

// The decision and the three texts of the promotion panel; the texts are
// filled in whether or not the promotion is announced.
Promotion decide_promotion(long long previous_average, const ScoreAverage& recent_average,
                           std::string_view average_rank_word,
                           std::string_view previous_rank_word,
                           std::string_view player_first_name);
Promotion decide_promotion(const ScoreStatistics& statistics,
                           std::string_view player_first_name);

}  // namespace quorbit
