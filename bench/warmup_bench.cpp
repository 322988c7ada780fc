// Posing a warm-up problem for each game code (-5 to 0): the general pair, a
// Basic game's own numbers, and the choices with their redraws. Each
// repetition poses many problems from one seeded chance, as a long game
// would; the counters report the draws per problem on average and at most.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/counting_chance.h"
#include "bench/run.h"
#include "forms/services.h"
#include "warmup/warmup_problem.h"

namespace {

using bench_support::CountingChance;

void BM_WarmupProblem(benchmark::State& bench) {
    const int game_code = static_cast<int>(bench.range(0));
    CountingChance chance(2026 + static_cast<std::uint64_t>(-game_code));
    std::int64_t problems = 0;
    std::int64_t most_draws = 0;
    for (auto _ : bench) {
        const std::int64_t draws_before = chance.draws;
        const auto problem = quorbit::pose_warmup_problem(game_code, chance);
        ++problems;
        if (chance.draws - draws_before > most_draws) most_draws = chance.draws - draws_before;
        benchmark::DoNotOptimize(problem.choices);
    }
    bench.counters["draws_per_problem"] =
        benchmark::Counter(static_cast<double>(chance.draws) / static_cast<double>(problems));
    bench.counters["most_draws"] = benchmark::Counter(static_cast<double>(most_draws));
}
BENCHMARK(BM_WarmupProblem)
    ->DenseRange(-5, 0)
    ->ArgName("game_code")
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return bench::run(argc, argv); }
