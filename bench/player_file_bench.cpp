// Reading a large player file: the start-up name scan and the sign-in restore
// over 100,000 lines. Both read every line of the file, so their cost grows
// with the file, which only ever grows. The scan is also given as a ratio to a
// plain line read of the same file, there and over a school's file of years:
// 1,000,000 lines of 100,000 names, short ones, a mix of short and long, and
// long ones that all start alike. And appending a game's line, against the
// plainest append the system offers.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "bench/plain_read.h"
#include "bench/run.h"
#include "shell/game_state.h"
#include "shell/player_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int LINE_COUNT = 100'000;
constexpr int PLAYER_COUNT = 2'000;

std::string player(int i) { return "Player " + std::to_string(i); }

// Names as people write them: a first and a last name and a class number,
// either way round, and for a third of the players two first names and a
// double last name, 25 bytes or more. Every i gives a name of its own.
std::string full_name(int i) {
    static constexpr std::array<const char*, 40> FIRST = {
        "Anna", "Benjamin", "Charlotte", "Daniel", "Emily", "Felix", "Grace", "Henry",
        "Isabel", "Jacob", "Katherine", "Liam", "Maria", "Nathan", "Olivia", "Patrick",
        "Quinn", "Rachel", "Samuel", "Theresa", "Ursula", "Victor", "William", "Xavier",
        "Yasmin", "Zachary", "Amelia", "Oscar", "Sophie", "Thomas", "Lucia", "Marcus",
        "Nora", "Elias", "Hannah", "Jonas", "Clara", "Mateo", "Ruth", "Simon"};
    static constexpr std::array<const char*, 50> LAST = {
        "Anderson", "Baptiste", "Campbell", "Delacroix", "Edwards", "Fischer", "Gonzalez",
        "Harrison", "Ivanova", "Jackson", "Kowalski", "Lindqvist", "Martinez", "Nakamura",
        "O'Connor", "Petersen", "Quintero", "Robinson", "Schneider", "Takahashi", "Underwood",
        "Vasquez", "Williams", "Yamamoto", "Zimmerman", "Albrecht", "Bergstrom", "Castillo",
        "Donnelly", "Eriksson", "Ferreira", "Gallagher", "Hoffmann", "Jimenez", "Kennedy",
        "Lambert", "Morrison", "Nowakowski", "Oliveira", "Pereira", "Richter", "Sullivan",
        "Thompson", "Valentin", "Whitfield", "Youngblood", "Zielinski", "Abbott", "Brennan",
        "Carvalho"};
    const int form = i % 3;
    const int first = i / 3 % 40;
    const int last = i / 3 / 40 % 50;
    const std::string number = std::to_string(i / 3 / 40 / 50);
    switch (form) {
        case 0:
            return std::string(FIRST[first]) + " " + FIRST[(first * 7 + 3) % 40] + " " + LAST[last] + "-" +
                   LAST[(last * 3 + 1) % 50] + " " + number;
        case 1:
            return std::string(FIRST[first]) + " " + LAST[last] + " " + number;
        default:
            return std::string(LAST[last]) + ", " + FIRST[first] + " " + number;
    }
}

// Every child's full name written the same way, as a school may do it: the
// names differ only after their first 31 bytes.
std::string shared_head_name(int i) { return "Alexandra-Christina Montgomery " + std::to_string(i); }

// A generated file of `lines` lines of `players` names drawn at random,
// written once on first use and removed at exit.
class LargePlayerFile {
public:
    static const LargePlayerFile& get() {
        static const LargePlayerFile file(LINE_COUNT, PLAYER_COUNT, player);
        return file;
    }
    // A school's file of years.
    static const LargePlayerFile& school() {
        static const LargePlayerFile file(1'000'000, 100'000, player);
        return file;
    }
    static const LargePlayerFile& school_full_names() {
        static const LargePlayerFile file(1'000'000, 100'000, full_name);
        return file;
    }
    static const LargePlayerFile& school_shared_head() {
        static const LargePlayerFile file(1'000'000, 100'000, shared_head_name);
        return file;
    }

    const std::string& directory() const { return directory_; }

    LargePlayerFile(const LargePlayerFile&) = delete;
    LargePlayerFile& operator=(const LargePlayerFile&) = delete;

private:
    // name(i): the name of player i.
    LargePlayerFile(int lines, int players, std::string (*name)(int)) {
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
            record.player_name = name(static_cast<int>(chance() % static_cast<unsigned>(players)));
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

// The scan against the plain read of the same file, in processor time, as the
// median of the ratios of many rounds, each timing a scan between two reads
// (bench_support::AgainstPlainRead), so that runs agree. Counters: ratio (scan /
// plain read), its lowest and highest round, and the plain read's time.
void BM_ScanAgainstPlainRead(benchmark::State& bench, const LargePlayerFile& (*file)()) {
    const std::string& dir = file().directory();
    // Every scan takes its large blocks fresh from the system, as the scan at
    // a player's start-up does, and gives them back. Left to itself, the
    // allocator keeps them or gives them back according to the sizes of the
    // blocks it has seen so far, whatever ran before: some runs would then
    // count a few thousand page faults per scan, tens of milliseconds on some
    // virtual machines, and others none.
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
    quorbit::GameState state;
    state.set_start_up_values();
    bench_support::AgainstPlainRead against(dir + "/" + quorbit::PLAYER_FILE_NAME);
    quorbit::scan_player_names(state, dir);  // not counted: it grows the memory the others take
    for (auto _ : bench) {
        bench.SetIterationTime(against.round([&] {
            quorbit::scan_player_names(state, dir);
            benchmark::DoNotOptimize(state.player_names.data());
        }));
    }
    bench.counters["ratio"] = against.ratio();
    bench.counters["lowest"] = against.lowest_ratio();
    bench.counters["highest"] = against.highest_ratio();
    bench.counters["plain_ms"] = 1000 * against.plain_seconds();
    bench.counters["names"] = static_cast<double>(state.player_count());
}
// 100,000 lines of 2,000 names.
BENCHMARK_CAPTURE(BM_ScanAgainstPlainRead, short_names, &LargePlayerFile::get)
    ->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);
// 1,000,000 lines of 100,000 names: "Player 123"; a third of them 25 bytes or
// longer; all starting "Alexandra-Christina Montgomery ".
BENCHMARK_CAPTURE(BM_ScanAgainstPlainRead, school_short_names, &LargePlayerFile::school)
    ->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanAgainstPlainRead, school_full_names, &LargePlayerFile::school_full_names)
    ->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanAgainstPlainRead, school_shared_head, &LargePlayerFile::school_shared_head)
    ->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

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

int main(int argc, char** argv) { return bench::run(argc, argv); }
