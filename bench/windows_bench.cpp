// Opening each window offscreen, and the memory the program holds at sign-in.
#include <QApplication>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>

#include "app/window_list.h"
#include "bench/run.h"
#include "forms/context.h"
#include "forms/form.h"
#include "forms/qt_services.h"
#include "shell/game_state.h"

namespace {


// The context with the game state it hands to the windows, as the program
// holds them.
struct Program {
    quorbit::GameState state = quorbit::GameState::at_start_up();
    forms::Context ctx{forms::quiet_services(1), false, state};
};

std::unique_ptr<Program> make_program() {
    auto p = std::make_unique<Program>();
    p->ctx.directory = (std::filesystem::temp_directory_path() / "quorbit-bench").string();
    std::filesystem::create_directories(p->ctx.directory);
    quorbit::register_windows(p->ctx);
    for (int i = 0; i < 40; ++i) p->state.player_names.push_back("Player " + std::to_string(i));
    p->state.sign_in("Player 1");
    return p;
}

long resident_kb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

void open_window(benchmark::State& state, const char* name) {
    auto p = make_program();
    for (auto _ : state) {
        forms::Form* f = p->ctx.open(name);
        benchmark::DoNotOptimize(f);
        if (f) f->discard();
        forms::Context::flush_deferred();
    }
}

void BM_open_startup_form(benchmark::State& s) { open_window(s, "startup_form"); }
void BM_open_name_form(benchmark::State& s) { open_window(s, "name_form"); }
void BM_open_welcome_form(benchmark::State& s) { open_window(s, "welcome_form"); }
void BM_open_Good_bye_form(benchmark::State& s) { open_window(s, "Good_bye_form"); }
BENCHMARK(BM_open_startup_form)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_open_name_form)->Unit(benchmark::kMillisecond);

// The sign-in window listing n distinct names, as a busy school computer's
// player file holds them; the time should grow as n log n.
void BM_open_name_form_with_many_names(benchmark::State& s) {
    auto p = make_program();
    p->state.player_names.clear();
    std::mt19937 chance(11);
    for (int i = 0; i < s.range(0); ++i) {
        std::string name = "Player " + std::to_string(chance() % 1'000'000'000) + "-" + std::to_string(i);
        if (i % 3 == 0) name[0] = 'p';  // upper and lower case mixed
        p->state.player_names.push_back(name);
    }
    for (auto _ : s) {
        forms::Form* f = p->ctx.open("name_form");
        benchmark::DoNotOptimize(f);
        if (f) f->discard();
        forms::Context::flush_deferred();
    }
    s.SetComplexityN(s.range(0));
}
BENCHMARK(BM_open_name_form_with_many_names)
    ->RangeMultiplier(10)->Range(100, 100'000)->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_open_welcome_form)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_open_Good_bye_form)->Unit(benchmark::kMillisecond);

void BM_open_threeDM(benchmark::State& s) { open_window(s, "threeDM"); }
void BM_open_threeD4(benchmark::State& s) { open_window(s, "threeD4"); }
void BM_open_threeDS(benchmark::State& s) { open_window(s, "threeDS"); }
void BM_open_Multiple_Choice_form(benchmark::State& s) { open_window(s, "Multiple_Choice_form"); }
void BM_open_instructions_form(benchmark::State& s) { open_window(s, "instructions_form"); }
BENCHMARK(BM_open_threeDM)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_open_threeD4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_open_threeDS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_open_Multiple_Choice_form)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_open_instructions_form)->Unit(benchmark::kMillisecond);

// The score board over a player file of 100,000 lines, a tenth of them this
// player's games of this kind.
void BM_open_show_scores_form_over_a_large_file(benchmark::State& state) {
    auto p = make_program();
    {
        std::ofstream file(std::filesystem::path(p->ctx.directory) / "math.txt", std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 100'000; ++i) {
            file << "\"" << (i % 10 == 0 ? "Player 1" : "Player " + std::to_string(i % 97)) << "\",\"12-01-2026\","
                 << (i % 10 == 0 ? 3 : 1 + i % 12) << ",#FALSE#," << (500 + i % 800) << ",30\r\n";
        }
    }
    p->state.game_code = 3;
    p->state.final_score = 1000;
    for (auto _ : state) {
        forms::Form* f = p->ctx.open("show_scores_form");
        benchmark::DoNotOptimize(f);
        if (f) f->discard();
        forms::Context::flush_deferred();
    }
    std::filesystem::remove(std::filesystem::path(p->ctx.directory) / "math.txt");
}
BENCHMARK(BM_open_show_scores_form_over_a_large_file)->Unit(benchmark::kMillisecond);

// The argument that makes this program the child that BM_resident_at_sign_in
// measures.
constexpr std::string_view RESIDENT_CHILD = "--resident-at-sign-in";

// The child: the program at its sign-in window in a process that has done
// nothing else, as a player's has; prints its resident memory in kB.
int resident_at_sign_in_child(int argc, char** argv) {
    QApplication app(argc, argv);
    auto p = make_program();
    p->ctx.open("name_form");
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
    std::cout << resident_kb() << std::endl;
    return 0;
}

// The program as it stands at the sign-in window: resident memory in kB,
// measured in a fresh process, so that nothing the other benchmarks left
// behind counts.
void BM_resident_at_sign_in(benchmark::State& state) {
    long kb = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromUtf8(RESIDENT_CHILD.data())});
        if (!child.waitForFinished(60'000) || child.exitCode() != 0) {
            state.SkipWithError("the measured child did not finish");
            return;
        }
        kb = child.readAllStandardOutput().trimmed().toLong();
    }
    state.counters["resident_kB"] = static_cast<double>(kb);
}
BENCHMARK(BM_resident_at_sign_in)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 2 && argv[1] == RESIDENT_CHILD) return resident_at_sign_in_child(argc, argv);
    bench::drop_offscreen_notes();
    QApplication app(argc, argv);
    return bench::run(argc, argv);
}
