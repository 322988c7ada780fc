// The three-number window's animation: one tick during a flight (the trail of
// 200 stamps) and one outside it, a whole problem solved by clicks, and what
// each game window costs while it waits for a click with its timers running.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/window_list.h"
#include "bench/run.h"
#include "forms/context.h"
#include "forms/qt_services.h"
#include "puzzle3/threeDM.h"
#include "shell/game_state.h"

namespace {


struct Board {
    quorbit::GameState game = quorbit::GameState::at_start_up();
    forms::Context ctx{forms::quiet_services(7), false, game};
    quorbit::threeDM* w = nullptr;
    Board() {
        ctx.directory = (std::filesystem::temp_directory_path() / "quorbit-bench").string();
        std::filesystem::create_directories(ctx.directory);
        quorbit::register_windows(ctx);
        ctx.state.sign_in("Bench");
        ctx.state.game_code = 2;
        w = dynamic_cast<quorbit::threeDM*>(ctx.open("threeDM"));
        pose();
    }
    void pose() {
        ctx.state.problem_number = 0;  // an endless game
        w->start_image_Click();
        w->numbers = {3, 8, 5};
        for (int i = 0; i < 3; ++i) w->label("puzzle_square", i).set_caption(std::to_string(w->numbers[i]));
        w->target_number = 25;
        w->label("answer_square").set_caption("25");
        w->unsolvable_problem = false;
    }
};

void BM_tick_starting_a_flight(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        state.PauseTiming();
        b.w->fly_pending = {};
        b.w->fly_pending[0] = true;
        b.w->fly_source = 0;
        b.w->fly_slot = 0;
        b.w->fly_tick = 0;
        state.ResumeTiming();
        b.w->Timer1_Timer();
    }
}
BENCHMARK(BM_tick_starting_a_flight)->Unit(benchmark::kMicrosecond);

void BM_tick_outside_a_flight(benchmark::State& state) {
    Board b;
    for (auto _ : state) b.w->Timer1_Timer();
}
BENCHMARK(BM_tick_outside_a_flight)->Unit(benchmark::kMicrosecond);

void BM_problem_solved_by_clicks(benchmark::State& state) {
    Board b;
    auto fly = [&] { for (int i = 0; i < 3; ++i) b.w->Timer1_Timer(); };
    for (auto _ : state) {
        b.pose();
        b.w->puzzle_square_Click(1);
        fly();
        b.w->operation_label_Click(1, 2);
        b.w->puzzle_square_Click(0);
        fly();
        b.w->first_step_answer_label_Click();
        fly();
        b.w->operation_label_Click(2, 3);
        b.w->puzzle_square_Click(2);
        fly();
    }
}
BENCHMARK(BM_problem_solved_by_clicks)->Unit(benchmark::kMillisecond);

// CPU time of the process in ms, and the times it went to sleep and woke.
struct Usage {
    double cpu_ms;
    long wakeups;
    static Usage now() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        return {t.tv_sec * 1e3 + t.tv_nsec / 1e6, r.ru_nvcsw};
    }
};

// Runs the event loop for a while and reports the CPU it took and the
// wake-ups, per second of waiting.
void wait_and_report(benchmark::State& state, int seconds) {
    QApplication::processEvents();
    Usage start = Usage::now();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    Usage end = Usage::now();
    state.counters["cpu_ms_per_s"] = (end.cpu_ms - start.cpu_ms) / seconds;
    state.counters["wakeups_per_s"] = static_cast<double>(end.wakeups - start.wakeups) / seconds;
}

// The windows that wait for a click in the middle of a problem, with the game
// code each is opened at; the last argument is the baseline, a bare window
// with no timer.
struct WaitingWindow {
    const char* name;
    int game_code;
};
constexpr WaitingWindow WAITING_WINDOWS[] = {
    {"threeDM", 2}, {"threeD4", 6}, {"threeDS", 10}, {"Multiple_Choice_form", -1}, {"bare window", 0}};

// A window in the middle of a problem, its timers ticking on the real clock,
// nobody clicking; the bonus runs down once a second. The three-number window
// runs first, and each other reports its CPU as a ratio to it (vs_threeDM).
void BM_waiting_window(benchmark::State& state) {
    static double three_number_cpu = 0;
    const WaitingWindow& which = WAITING_WINDOWS[state.range(0)];
    state.SetLabel(which.name);
    forms::Services services = forms::quiet_services(7);
    services.clock = std::make_unique<forms::SystemClock>();
    quorbit::GameState game = quorbit::GameState::at_start_up();
    forms::Context ctx{std::move(services), true, game};
    ctx.directory = (std::filesystem::temp_directory_path() / "quorbit-bench").string();
    std::filesystem::create_directories(ctx.directory);
    quorbit::register_windows(ctx);
    ctx.state.sign_in("Bench");
    ctx.state.game_code = which.game_code;
    ctx.state.hint_delay = 1000;
    ctx.state.seen_intermediate_instructions = true;
    ctx.state.seen_advanced_instructions = true;
    QWidget bare;
    forms::Form* w = ctx.has_window(which.name) ? ctx.open(which.name) : nullptr;
    if (w) {
        w->image("start_image").fire_click();
    } else {
        bare.resize(632, 425);
        bare.show();
    }
    for (auto _ : state) wait_and_report(state, 3);
    const double cpu = state.counters["cpu_ms_per_s"];
    if (state.range(0) == 0) three_number_cpu = cpu;
    if (three_number_cpu > 0) state.counters["vs_threeDM"] = cpu / three_number_cpu;
    if (w) w->discard();
    forms::Context::flush_deferred();
}
BENCHMARK(BM_waiting_window)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    bench::drop_offscreen_notes();
    QApplication app(argc, argv);
    return bench::run(argc, argv);
}
