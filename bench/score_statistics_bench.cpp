// The figures of the score board over a 100,000-line player file: reading the
// file and working out the statistics, as the board does each time it opens,
// and the statistics alone over records already in memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "scores/score_statistics.h"
#include "shell/game_state.h"
#include "shell/player_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int LINE_COUNT = 100'000;
constexpr int PLAYER_COUNT = 2'000;
// Every second line is a level-3 Ten Problem game of this player, so that
// 50,000 lines match: far more than any real player, and the most work.
const std::string KEEN_PLAYER = "Ann Lee";
constexpr int KEEN_CODE = 3;

std::string player(int i) { return "Player " + std::to_string(i); }

// The generated file and its records, made once on first use; the file is
// removed at exit.
class LargePlayerFile {
public:
    static const LargePlayerFile& get() {
        static const LargePlayerFile file;
        return file;
    }

    const std::string& directory() const { return directory_; }
    const std::vector<quorbit::GameRecord>& records() const { return records_; }

    LargePlayerFile(const LargePlayerFile&) = delete;
    LargePlayerFile& operator=(const LargePlayerFile&) = delete;

private:
    LargePlayerFile() {
        std::random_device random;
        fs::path dir;
        do {
            dir = fs::temp_directory_path() / ("quorbit-scores-bench-" + std::to_string(random()));
        } while (!fs::create_directory(dir));
        directory_ = dir.string();

        std::mt19937 chance(2026);
        std::ofstream out(dir / quorbit::PLAYER_FILE_NAME, std::ios::binary);
        records_.reserve(LINE_COUNT);
        for (int i = 0; i < LINE_COUNT; ++i) {
            quorbit::GameRecord record;
            if (i % 2 == 0) {
                record.player_name = KEEN_PLAYER;
                record.game_code = KEEN_CODE;
                record.time_trial_game = false;
            } else {
                record.player_name = player(static_cast<int>(chance() % PLAYER_COUNT));
                record.game_code = static_cast<int>(chance() % 18) - 5;
                record.time_trial_game = chance() % 3 == 0;
            }
            record.game_date = "12-14-2026";
            record.score = static_cast<int>(chance() % 1400);
            record.hint_delay = 5 * static_cast<int>(1 + chance() % 12);
            out << quorbit::encode_game_record(record);
            records_.push_back(record);
        }
    }

    ~LargePlayerFile() {
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    std::string directory_;
    std::vector<quorbit::GameRecord> records_;
};

quorbit::GameState board_state(bool keen) {
    quorbit::GameState state;
    state.set_start_up_values();
    state.sign_in(keen ? KEEN_PLAYER : "Nobody");
    state.game_code = KEEN_CODE;
    state.set_mode(quorbit::TEN_PROBLEM);
    state.final_score = 1100;
    return state;
}

// Everything the board works out when it opens: read, select, average, sort,
// rank, the high-score line and the promotion decision.
// Argument 0: the player with 50,000 matching lines; 1: a name with none.
void BM_OpenBoardStatistics(benchmark::State& bench) {
    const std::string& dir = LargePlayerFile::get().directory();
    const quorbit::GameState state = board_state(bench.range(0) == 0);
    int matching = 0;
    for (auto _ : bench) {
        quorbit::ScoreStatistics statistics = quorbit::compute_score_statistics(state, dir);
        std::string caption = quorbit::high_scores_caption(statistics.matching_scores);
        quorbit::Promotion promotion =
            quorbit::decide_promotion(statistics, state.player_first_name);
        benchmark::DoNotOptimize(caption.data());
        benchmark::DoNotOptimize(promotion.announced);
        matching = statistics.matching_game_count;
    }
    bench.counters["matching"] = matching;
    bench.SetItemsProcessed(bench.iterations() * LINE_COUNT);
}
BENCHMARK(BM_OpenBoardStatistics)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The statistics alone, without reading the file.
void BM_StatisticsOverRecords(benchmark::State& bench) {
    const auto& records = LargePlayerFile::get().records();
    const bool keen = bench.range(0) == 0;
    for (auto _ : bench) {
        quorbit::ScoreStatistics statistics = quorbit::compute_score_statistics(
            records, keen ? KEEN_PLAYER : "Nobody", KEEN_CODE, false, 1100);
        benchmark::DoNotOptimize(statistics.matching_scores.data());
    }
    bench.SetItemsProcessed(bench.iterations() * LINE_COUNT);
}
BENCHMARK(BM_StatisticsOverRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
