// The figures of the score board over a 100,000-line player file: reading the
// file and working out the statistics, as the board does each time it opens,
// and the statistics alone over records already in memory. The board's cost is
// also given as a ratio to a plain line-by-line read of the same file, timed in
// the same run, since absolute times drift with the machine's load.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bench/plain_read.h"
#include "bench/run.h"
#include "scores/score_statistics.h"
#include "shell/game_state.h"
#include "shell/player_file.h"

// Every allocation of this program is counted, so that the heap a piece of
// work needs at its peak can be read off.
namespace heap {
std::atomic<long long> live{0};
std::atomic<long long> peak{0};

void* take(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    long long now = live += static_cast<long long>(malloc_usable_size(p));
    long long high = peak.load(std::memory_order_relaxed);
    while (now > high && !peak.compare_exchange_weak(high, now)) {
    }
    return p;
}

void give(void* p) {
    if (p == nullptr) return;
    live -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

// The peak above the heap in use when the work starts, in bytes.
long long peak_growth(const auto& work) {
    const long long start = live.load();
    peak = start;
    work();
    return peak.load() - start;
}
}  // namespace heap

void* operator new(std::size_t size) { return heap::take(size); }
void* operator new[](std::size_t size) { return heap::take(size); }
void operator delete(void* p) noexcept { heap::give(p); }
void operator delete[](void* p) noexcept { heap::give(p); }
void operator delete(void* p, std::size_t) noexcept { heap::give(p); }
void operator delete[](void* p, std::size_t) noexcept { heap::give(p); }

namespace {

namespace fs = std::filesystem;

constexpr int LINE_COUNT = 100'000;
constexpr int PLAYER_COUNT = 2'000;
// Every second line is a level-3 Ten Problem game of this player, so that
// 50,000 lines match: far more than any real player, and the most work.
const std::string KEEN_PLAYER = "Ann Lee";
constexpr int KEEN_CODE = 3;

std::string player(int i) { return "Player " + std::to_string(i); }

quorbit::GameRecord random_record(std::mt19937& chance, int i) {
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
    return record;
}

fs::path fresh_directory(const std::string& stem) {
    std::random_device random;
    fs::path dir;
    do {
        dir = fs::temp_directory_path() / (stem + std::to_string(random()));
    } while (!fs::create_directory(dir));
    return dir;
}

// A generated player file of `lines` lines, made once on first use and
// removed at exit; the 100,000-line file keeps its records in memory too.
class GeneratedPlayerFile {
public:
    static const GeneratedPlayerFile& large() {
        static const GeneratedPlayerFile file(LINE_COUNT, true);
        return file;
    }
    static const GeneratedPlayerFile& huge() {
        static const GeneratedPlayerFile file(1'000'000, false);
        return file;
    }

    const std::string& directory() const { return directory_; }
    const std::vector<quorbit::GameRecord>& records() const { return records_; }

    GeneratedPlayerFile(const GeneratedPlayerFile&) = delete;
    GeneratedPlayerFile& operator=(const GeneratedPlayerFile&) = delete;

private:
    GeneratedPlayerFile(int lines, bool keep_records) {
        fs::path dir = fresh_directory("quorbit-scores-bench-");
        directory_ = dir.string();
        std::mt19937 chance(2026);
        std::ofstream out(dir / quorbit::PLAYER_FILE_NAME, std::ios::binary);
        for (int i = 0; i < lines; ++i) {
            quorbit::GameRecord record = random_record(chance, i);
            out << quorbit::encode_game_record(record);
            if (keep_records) records_.push_back(std::move(record));
        }
    }

    ~GeneratedPlayerFile() {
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
    const std::string& dir = GeneratedPlayerFile::large().directory();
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
    const auto& records = GeneratedPlayerFile::large().records();
    const bool keen = bench.range(0) == 0;
    for (auto _ : bench) {
        quorbit::ScoreStatistics statistics = quorbit::compute_score_statistics(
            records, keen ? KEEN_PLAYER : "Nobody", KEEN_CODE, false, 1100);
        benchmark::DoNotOptimize(statistics.matching_scores.data());
    }
    bench.SetItemsProcessed(bench.iterations() * LINE_COUNT);
}
BENCHMARK(BM_StatisticsOverRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

using bench_support::plain_read;
using bench_support::seconds_of;

// The board's statistics against the plain read of the same file, each
// iteration timing both. Counters: ratio (board / plain read), and the most
// heap the statistics take at once, in kB.
// Arguments: 0 the keen player (half the lines match), 1 a name with no line;
// then 0 for the 100,000-line file, 1 for the 1,000,000-line file.
void BM_BoardAgainstPlainRead(benchmark::State& bench) {
    const bool huge = bench.range(1) == 1;
    const std::string dir = huge ? GeneratedPlayerFile::huge().directory() : GeneratedPlayerFile::large().directory();
    const std::string path = dir + "/" + quorbit::PLAYER_FILE_NAME;
    const quorbit::GameState state = board_state(bench.range(0) == 0);
    plain_read(path);  // the file in the page cache for both
    double board = 0;
    double plain = 0;
    for (auto _ : bench) {
        plain += seconds_of([&] { benchmark::DoNotOptimize(plain_read(path)); });
        double once = seconds_of([&] {
            quorbit::ScoreStatistics statistics = quorbit::compute_score_statistics(state, dir);
            benchmark::DoNotOptimize(statistics.matching_scores.data());
        });
        board += once;
        bench.SetIterationTime(once);
    }
    bench.counters["ratio"] = board / plain;
    bench.counters["plain_ms"] = 1000 * plain / static_cast<double>(bench.iterations());
    const long long heap_peak = heap::peak_growth([&] {
        benchmark::DoNotOptimize(quorbit::compute_score_statistics(state, dir).highest_score);
    });
    bench.counters["heap_peak_kB"] = static_cast<double>(heap_peak) / 1024;
}
BENCHMARK(BM_BoardAgainstPlainRead)
    ->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})
    ->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::run(argc, argv); }
