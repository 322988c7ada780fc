/*
 * Turns stored game records into the figures shown after a game. The scores for one player, game
 * code and mode are gathered in file order, averaged over the most recent games and over the
 * window before the latest one, then sorted for the highest score. They are ranked against the
 * time-trial or ten-problem rank table. Averages are kept as exact sum and count pairs and
 * compared with whole numbers by floor division, so no product is formed. decide_promotion
 * compares the recent and previous averages to build the promotion texts.
 */
#include "scores/score_statistics.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <numeric>
#include <stdexcept>

#include "shell/numbers.h"

namespace quorbit {

namespace {

// Quotient rounded down and remainder in [0, count), for count > 0.
struct FloorDivision {
    std::int64_t quotient;
    std::int64_t remainder;
};

// C++ division truncates toward zero, so a negative remainder is raised by count and the quotient
// lowered by one: -7 / 2 gives -3 remainder -1, adjusted to -4 remainder 1. Callers check that
// count > 0 first.
FloorDivision floor_divide(std::int64_t sum, std::int64_t count) {
    std::int64_t quotient = sum / count;
    std::int64_t remainder = sum % count;
    if (remainder < 0) {
        remainder += count;
        quotient -= 1;
    }
    return {quotient, remainder};
}

std::string upper_case(std::string_view word) {
    std::string upper(word);
    // The cast to unsigned char keeps std::toupper defined for bytes above 127.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The sum of the scores from index first up to (not including) last.
std::int64_t sum_of(const std::vector<int>& scores, std::size_t first, std::size_t last) {
    // Summed in 64 bits so that many int scores cannot overflow; needs first <= last <=
    // scores.size().
    return std::accumulate(scores.begin() + static_cast<std::ptrdiff_t>(first),
                           scores.begin() + static_cast<std::ptrdiff_t>(last), std::int64_t{0});
}

}  // namespace

// ---------------------------------------------------------------------------

double ScoreAverage::value() const {
    // An empty average reads as 0.0.
    if (count <= 0) return 0.0;
    return static_cast<double>(sum) / static_cast<double>(count);
}

std::strong_ordering operator<=>(const ScoreAverage& average, long long whole) {
    // An empty average compares as 0. Otherwise the floor of sum / count decides, unless it equals
    // whole, in which case a positive remainder puts the average above. For example, sum 25 and
    // count 3 give 8 remainder 1, which is greater than 8 and less than 9.
    if (average.count <= 0) return 0 <=> whole;
    // sum / count against whole without forming whole * count.
    auto [quotient, remainder] = floor_divide(average.sum, average.count);
    if (quotient != whole) return quotient <=> whole;
    return remainder > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

bool operator==(const ScoreAverage& average, long long whole) {
    return (average <=> whole) == 0;
}

long long whole_part(const ScoreAverage& average) {
    if (average.count <= 0) return 0;
    // Rounds down, so -7 over 2 gives -4, not -3.
    return floor_divide(average.sum, average.count).quotient;
}

// ---------------------------------------------------------------------------

const RankTable& rank_table(bool time_trial_game) {
    return time_trial_game ? time_trial_ranks : ten_problem_ranks;
}

// Returns the highest index from 1 up whose threshold is at most value, or 0 when there is none;
// entry 0's threshold is never read. With thresholds 0, 50, 100, a value of 75 gets rank 1.
int rank_of(const RankTable& table, long long value) {
    int rank = 0;
    for (int i = 1; i < RANK_COUNT; ++i) {
        if (table[static_cast<std::size_t>(i)].threshold <= value) rank = i;
    }
    return rank;
}

// The same scan with the exact comparison, so an average of 99.5 does not reach a threshold of
// 100.
int rank_of(const RankTable& table, const ScoreAverage& value) {
    int rank = 0;
    for (int i = 1; i < RANK_COUNT; ++i) {
        if ((value <=> table[static_cast<std::size_t>(i)].threshold) >= 0) rank = i;
    }
    return rank;
}

std::string_view rank_word(int rank) {
    if (rank < 0 || rank > TOP_RANK) {
        throw std::out_of_range("rank " + std::to_string(rank) + " is not 0 to 7");
    }
    // The words come from ten_problem_ranks for both modes.
    return ten_problem_ranks[static_cast<std::size_t>(rank)].rank_word;
}

std::string upper_rank_word(int rank) { return upper_case(rank_word(rank)); }

// ---------------------------------------------------------------------------

bool matches_game(const GameRecord& record, std::string_view player_name, int game_code,
                  bool time_trial_game) {
    return record.game_code == game_code && record.time_trial_game == time_trial_game &&
           record.player_name == player_name;
}

namespace {

// Every figure from the matching scores in file order.
ScoreStatistics statistics_of(std::vector<int> scores, bool time_trial_game, int final_score) {
    ScoreStatistics s;
    s.matching_scores = std::move(scores);
    const std::size_t n = s.matching_scores.size();
    s.matching_game_count = static_cast<int>(n);

    // Averages, while the scores are still in file order.
    const std::size_t recent = std::min<std::size_t>(n, RECENT_GAME_COUNT);
    s.recent_game_count = static_cast<int>(recent);
    s.recent_average = {sum_of(s.matching_scores, n - recent, n),
                        static_cast<std::int64_t>(recent)};
    s.displayed_average = whole_part(s.recent_average);
    if (n > RECENT_GAME_COUNT) {
        // The ten games before the most recent one.
        std::int64_t previous_sum = sum_of(s.matching_scores, n - RECENT_GAME_COUNT - 1, n - 1);
        s.previous_average = round_half_even(previous_sum, RECENT_GAME_COUNT);
    }

    // Highest first; equal scores are alike, so the order among them is no matter.
    std::sort(s.matching_scores.begin(), s.matching_scores.end(), std::greater<>());
    // The highest score is never below 0.
    if (n > 0) s.highest_score = std::max(0, s.matching_scores.front());

    const RankTable& table = rank_table(time_trial_game);
    s.game_rank = rank_of(table, static_cast<long long>(final_score));
    s.average_rank = rank_of(table, s.recent_average);
    s.average_rank_word = std::string(rank_word(s.average_rank));
    s.previous_rank_word = std::string(rank_word(rank_of(table, s.previous_average)));
    return s;
}

}  // namespace

ScoreStatistics compute_score_statistics(const std::vector<GameRecord>& records,
                                         std::string_view player_name, int game_code,
                                         bool time_trial_game, int final_score) {
    std::vector<int> scores;
    for (const GameRecord& record : records) {
        if (matches_game(record, player_name, game_code, time_trial_game)) scores.push_back(record.score);
    }
    return statistics_of(std::move(scores), time_trial_game, final_score);
}

ScoreStatistics compute_score_statistics(const GameState& state, const std::string& directory) {
    // One pass over the file that keeps only this game's scores.
    std::vector<int> scores;
    // The player name is passed to the reader, and each record is still checked against name, code
    // and mode.
    for_each_player_record(directory + "/" + PLAYER_FILE_NAME, state.player_name,
                           [&](const GameRecord& record) {
                               if (matches_game(record, state.player_name, state.game_code,
                                                state.time_trial_game)) {
                                   scores.push_back(record.score);
                               }
                           });
    return statistics_of(std::move(scores), state.time_trial_game, state.final_score);
}

// Expects the scores already sorted. It shows at most HIGH_SCORE_COUNT of them, each with one
// space before it and three after.
std::string high_scores_caption(const std::vector<int>& sorted_scores) {
    std::string caption(HIGH_SCORES_HEADER);
    const std::size_t shown = std::min<std::size_t>(sorted_scores.size(), HIGH_SCORE_COUNT);
    for (std::size_t i = 0; i < shown; ++i) {
        caption += ' ';
        caption += plain_number(sorted_scores[i]);
        caption += "   ";
    }
    return caption;
}

// ---------------------------------------------------------------------------

Promotion decide_promotion(long long previous_average, const ScoreAverage& recent_average,
                           std::string_view average_rank_word,
                           std::string_view previous_rank_word,
                           std::string_view player_first_name) {
    Promotion promotion;
    // Announced only when there was a positive previous average, the recent average is strictly
    // above it by the exact comparison, and the rank word has changed. All three texts are built
    // either way.
    promotion.announced = previous_average > 0 && recent_average > previous_average &&
                          average_rank_word != previous_rank_word;
    promotion.congratulations_text =
        "Congratulations, " + std::string(player_first_name) + "!!!!";
    promotion.old_rank_text = "Your old rank was " + upper_case(previous_rank_word) + ".";
    promotion.new_rank_text = "Your new rank is " + upper_case(average_rank_word) + ".";
    return promotion;
}

Promotion decide_promotion(const ScoreStatistics& statistics,
                           std::string_view player_first_name) {
    return decide_promotion(statistics.previous_average, statistics.recent_average,
                            statistics.average_rank_word, statistics.previous_rank_word,
                            player_first_name);
}

}  // namespace quorbit
