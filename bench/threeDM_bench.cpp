// The three-number window's animation: one tick during a flight (the trail of
// 200 stamps) and one outside it, and a whole problem solved by clicks.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

#include "forms/context.h"
#include "forms/qt_services.h"
#include "puzzle3/threeDM.h"
#include "shell/windows.h"

namespace {


struct Board {
    forms::Context ctx{forms::quiet_services(7), false};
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

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
