// Drawing a three-number problem at each level: numbers, enumeration, the
// unsolvable decision and recount, acceptance and target, redraws included.
// Each repetition poses many problems from one seeded chance, as a long game
// would; the repetitions report the median and mean cost per problem, and the
// counters the draws per problem on average and at most.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/counting_chance.h"
#include "bench/run.h"
#include "forms/services.h"
#include "puzzle3/three_number_problem.h"

namespace {

using bench_support::CountingChance;

void BM_ThreeNumberProblem(benchmark::State& bench) {
    const int level = static_cast<int>(bench.range(0));
    CountingChance chance(2026 + level);
    int problem_number = 0;
    int unsolvable_count = 0;
    std::int64_t problems = 0;
    std::int64_t unsolvable = 0;
    std::int64_t most_draws = 0;
    for (auto _ : bench) {
        // Ten Problem games one after another, so that problems 9 and 10 and
        // the unsolvable recount get their share.
        if (problem_number == 10) problem_number = unsolvable_count = 0;
        ++problem_number;
        const std::int64_t draws_before = chance.draws;
        const auto problem = quorbit::generate_three_number_problem(
            level, problem_number, unsolvable_count, false, chance);
        unsolvable_count = problem.unsolvable_count;
        unsolvable += problem.unsolvable_problem ? 1 : 0;
        ++problems;
        if (chance.draws - draws_before > most_draws) most_draws = chance.draws - draws_before;
        benchmark::DoNotOptimize(problem.target_number);
    }
    bench.counters["draws_per_problem"] =
        benchmark::Counter(static_cast<double>(chance.draws) / static_cast<double>(problems));
    // The longest run of redraws seen: the worst problem's cost in draws.
    bench.counters["most_draws"] = benchmark::Counter(static_cast<double>(most_draws));
    bench.counters["unsolvable_share"] =
        benchmark::Counter(static_cast<double>(unsolvable) / static_cast<double>(problems));
}
BENCHMARK(BM_ThreeNumberProblem)
    ->DenseRange(1, 4)
    ->ArgName("level")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return bench::run(argc, argv); }
