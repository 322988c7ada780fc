// Drawing a five-number problem at each level: numbers, both counting passes,
// candidates, redraws and the target; and the two searches that judge the
// player's steps. Each repetition poses many problems from one seeded chance,
// as a long game would; the counters report the draws of five numbers per
// problem on average and at most.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "bench/counting_chance.h"
#include "bench/run.h"
#include "forms/services.h"
#include "puzzle5/five_number_problem.h"

namespace {

using bench_support::CountingChance;

void BM_FiveNumberProblem(benchmark::State& bench) {
    const int level = static_cast<int>(bench.range(0));
    CountingChance chance(2026 + level);
    std::int64_t problems = 0;
    std::int64_t most_fractions = 0;
    for (auto _ : bench) {
        const std::int64_t before = chance.draws;
        const auto problem = quorbit::generate_five_number_problem(level, chance);
        ++problems;
        if (chance.draws - before > most_fractions) most_fractions = chance.draws - before;
        benchmark::DoNotOptimize(problem.target_number);
    }
    // Five fractions or a few more per draw, one for the target.
    bench.counters["fractions_per_problem"] =
        benchmark::Counter(static_cast<double>(chance.draws) / static_cast<double>(problems));
    bench.counters["most_fractions"] = benchmark::Counter(static_cast<double>(most_fractions));
}
BENCHMARK(BM_FiveNumberProblem)
    ->DenseRange(1, 4)
    ->ArgName("level")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One pass over the 60 assignments, full and easy operations.
void BM_FiveNumberPass(benchmark::State& bench) {
    const auto routine =
        bench.range(0) == 0 ? quorbit::FivePassRoutine::full : quorbit::FivePassRoutine::easy;
    CountingChance chance(7);
    std::vector<quorbit::FiveNumbers> draws;
    for (int i = 0; i < 256; ++i) draws.push_back(quorbit::draw_five_numbers(chance));
    std::size_t i = 0;
    for (auto _ : bench) {
        const auto counts = quorbit::count_structured_solutions(draws[i++ % draws.size()], routine);
        benchmark::DoNotOptimize(counts.solution_count[24]);
    }
}
BENCHMARK(BM_FiveNumberPass)->Arg(0)->Arg(1)->ArgName("easy")->Unit(benchmark::kMicrosecond);

// The continuation search after every first step of generated problems: each
// pair of numbers with each operation that gives a result, right or wrong.
struct FirstStep {
    quorbit::FiveNumbers numbers;
    int first, second, result, target;
};

std::vector<FirstStep> first_steps() {
    CountingChance chance(11);
    std::vector<FirstStep> steps;
    for (int p = 0; p < 40; ++p) {
        const auto problem = quorbit::generate_five_number_problem(p % 4 + 1, chance);
        const auto& n = problem.numbers;
        for (int i = 0; i < 5; ++i)
            for (int k = i + 1; k < 5; ++k) {
                const auto r = quorbit::compute_step_results(n[k], n[i]);
                for (int op = quorbit::FIRST_OPERATION; op <= quorbit::LAST_OPERATION; ++op)
                    if (r[op] != quorbit::impossible_result)
                        steps.push_back({n, n[k], n[i], r[op], problem.target_number});
            }
    }
    return steps;
}

void BM_ContinuationSearch(benchmark::State& bench) {
    const std::vector<FirstStep> steps = first_steps();
    std::size_t i = 0;
    for (auto _ : bench) {
        const FirstStep& s = steps[i++ % steps.size()];
        const auto hit =
            quorbit::continuation_search(s.numbers, s.first, s.second, s.result, s.target);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_ContinuationSearch)->Unit(benchmark::kMicrosecond);

// The completion search over three values and targets 1 to 50, most of them
// out of reach, so that both passes run to the end.
void BM_CompletionSearch(benchmark::State& bench) {
    const int values[] = {1, 2, 3, 5, 7, 9, 12, 18, 24, 36, 51, 272};
    std::vector<std::array<quorbit::SourcedValue, 3>> triples;
    for (int a : values)
        for (int b : values)
            for (int c : values) triples.push_back({{{a, 0}, {b, 3}, {c, 5}}});
    std::size_t i = 0;
    for (auto _ : bench) {
        const auto& t = triples[i % triples.size()];
        const int target = static_cast<int>(i % 50) + 1;
        ++i;
        const auto hit = quorbit::completion_search(t, target);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_CompletionSearch)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) { return bench::run(argc, argv); }
