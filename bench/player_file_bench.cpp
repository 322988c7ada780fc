// Reading a large player file: the start-up name scan and the sign-in restore
// over 100,000 lines. Both read every line of the file, so their cost grows
// with the file, which only ever grows. The scan is also given as a ratio to a
// plain line read of the same file, there and over a school's file of years:
// 1,000,000 lines of 100,000 names. And appending a game's line, against the
// plainest append the system offers.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "bench/plain_read.h"
#include "shell/game_state.h"
#include "shell/player_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int LINE_COUNT = 100'000;
constexpr int PLAYER_COUNT = 2'000;

std::string player(int i) { return "Player " + std::to_string(i); }

// A generated file of `lines` lines of `players` names drawn at random,
// written once on first use and removed at exit.
class LargePlayerFile {
public:
    static const LargePlayerFile& get() {
        static const LargePlayerFile file(LINE_COUNT, PLAYER_COUNT);
        return file;
    }
    static const LargePlayerFile& school() {
        static const LargePlayerFile file(1'000'000, 100'000);
        return file;
    }

    const std::string& directory() const { return directory_; }

    LargePlayerFile(const LargePlayerFile&) = delete;
    LargePlayerFile& operator=(const LargePlayerFile&) = delete;

private:
    LargePlayerFile(int lines, int players) {
        std::random_device random;
        fs::path dir;
        do {
            dir = fs::temp_directory_path() / ("quorbit-bench-" + std::to_string(random()));
        } while (!fs::create_directory(dir));
        directory_ = dir.string();

        std::mt19937 chance(2026);
        std::ofstream out(dir / quorbit::PLAYER_FILE_NAME, std::ios::binary);
        for (int i = 0; i < lines; ++i) {
            quorbit::GameRecord record;
            record.player_name = player(static_cast<int>(chance() % static_cast<unsigned>(players)));
            record.game_date = "12-14-2026";
            record.game_code = static_cast<int>(chance() % 18) - 5;
            record.time_trial_game = chance() % 3 == 0;
            record.score = static_cast<int>(chance() % 2000);
            record.hint_delay = 5 * static_cast<int>(1 + chance() % 12);
            out << quorbit::encode_game_record(record);
        }
    }

    ~LargePlayerFile() {
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    std::string directory_;
};

void BM_ScanPlayerNames(benchmark::State& bench) {
    const std::string& dir = LargePlayerFile::get().directory();
    quorbit::GameState state;
    state.set_start_up_values();
    for (auto _ : bench) {
        quorbit::scan_player_names(state, dir);
        benchmark::DoNotOptimize(state.player_names.data());
    }
    bench.counters["names"] = static_cast<double>(state.player_count());
    bench.SetItemsProcessed(bench.iterations() * LINE_COUNT);
}
BENCHMARK(BM_ScanPlayerNames)->Unit(benchmark::kMillisecond);

// The scan against the plain read of the same file, each iteration timing
// both. Counter ratio: scan / plain read.
// Argument 0: 100,000 lines of 2,000 names; 1: 1,000,000 lines of 100,000 names.
void BM_ScanAgainstPlainRead(benchmark::State& bench) {
    const std::string& dir =
        (bench.range(0) == 0 ? LargePlayerFile::get() : LargePlayerFile::school()).directory();
    const std::string path = dir + "/" + quorbit::PLAYER_FILE_NAME;
    quorbit::GameState state;
    state.set_start_up_values();
    bench_support::plain_read(path);  // the file in the page cache for both
    double scan = 0;
    double plain = 0;
    for (auto _ : bench) {
        plain += bench_support::seconds_of([&] { benchmark::DoNotOptimize(bench_support::plain_read(path)); });
        const double once = bench_support::seconds_of([&] {
            quorbit::scan_player_names(state, dir);
            benchmark::DoNotOptimize(state.player_names.data());
        });
        scan += once;
        bench.SetIterationTime(once);
    }
    bench.counters["ratio"] = scan / plain;
    bench.counters["plain_ms"] = 1000 * plain / static_cast<double>(bench.iterations());
    bench.counters["names"] = static_cast<double>(state.player_count());
}
BENCHMARK(BM_ScanAgainstPlainRead)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Argument 0: a player with about 50 lines; 1: a name with no line at all.
void BM_RestoreReturningPlayer(benchmark::State& bench) {
    const std::string& dir = LargePlayerFile::get().directory();
    quorbit::GameState state;
    state.set_start_up_values();
    state.sign_in(bench.range(0) == 0 ? player(PLAYER_COUNT / 2) : "Nobody");
    int last_code = 0;
    for (auto _ : bench) {
        last_code = quorbit::restore_returning_player(state, dir);
        benchmark::DoNotOptimize(last_code);
    }
    bench.counters["games"] = state.games_played;
    bench.SetItemsProcessed(bench.iterations() * LINE_COUNT);
}
BENCHMARK(BM_RestoreReturningPlayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A directory of its own for the appends, removed when the benchmark ends.
class AppendDirectory {
public:
    AppendDirectory() {
        std::random_device random;
        do {
            dir_ = fs::temp_directory_path() / ("quorbit-bench-append-" + std::to_string(random()));
        } while (!fs::create_directory(dir_));
    }
    ~AppendDirectory() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string path() const { return dir_.string(); }
    std::string file() const { return (dir_ / quorbit::PLAYER_FILE_NAME).string(); }

private:
    fs::path dir_;
};

// One game's line appended as the game windows do it.
void BM_AppendGameRecord(benchmark::State& bench) {
    AppendDirectory dir;
    quorbit::GameState state;
    state.set_start_up_values();
    state.sign_in(player(7));
    state.game_code = 3;
    for (auto _ : bench) {
        bool written = quorbit::append_game_record(state, 1125, "12-14-2026", dir.path()).written;
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_AppendGameRecord)->Unit(benchmark::kMicrosecond);

// The baseline: open for appending, one write of the same line, close.
void BM_AppendPlainWrite(benchmark::State& bench) {
    AppendDirectory dir;
    quorbit::GameRecord record;
    record.player_name = player(7);
    record.game_date = "12-14-2026";
    record.game_code = 3;
    record.score = 1125;
    const std::string line = quorbit::encode_game_record(record);
    for (auto _ : bench) {
        int fd = ::open(dir.file().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        benchmark::DoNotOptimize(::write(fd, line.data(), line.size()));
        ::close(fd);
    }
}
BENCHMARK(BM_AppendPlainWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
