// Drawing a four-number problem at each level: numbers, the search, the easy
// pass, the unsolvable decision and recount, the target walk and the first
// hint, redraws included. Each repetition poses many problems from one seeded
// chance, as a long game would; the repetitions report the median and mean
// cost per problem, and the counters the draws per problem on average and at
// most. A second benchmark judges row 1: the continuation search for every
// first step a player can enter, towards every target.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "bench/counting_chance.h"
#include "bench/run.h"
#include "forms/services.h"
#include "puzzle3/step_results.h"
#include "puzzle4/four_number_problem.h"

namespace {

using bench_support::CountingChance;

void BM_FourNumberProblem(benchmark::State& bench) {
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
        const auto problem = quorbit::generate_four_number_problem(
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
BENCHMARK(BM_FourNumberProblem)
    ->DenseRange(1, 4)
    ->ArgName("level")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// One judgement of row 1 per iteration, cycling through every first step of a
// few problems (the larger number first for subtraction and division, uneven
// divisions left out) and every target.
void BM_FirstStepJudge(benchmark::State& bench) {
    struct Judgement {
        quorbit::FourNumbers numbers;
        int first_operand, second_operand, result, target;
    };
    std::vector<Judgement> judgements;
    for (const quorbit::FourNumbers& n :
         {quorbit::FourNumbers{3, 5, 11, 12}, quorbit::FourNumbers{1, 2, 6, 9},
          quorbit::FourNumbers{2, 4, 7, 9}, quorbit::FourNumbers{1, 4, 7, 9}})
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                for (int operation = quorbit::FIRST_OPERATION;
                     operation <= quorbit::LAST_OPERATION; ++operation) {
                    const int small = n[i], large = n[j];
                    if (operation == quorbit::DIVISION && quorbit::division_refused(large, small))
                        continue;
                    const int result = operation == quorbit::ADDITION      ? large + small
                                       : operation == quorbit::SUBTRACTION ? large - small
                                       : operation == quorbit::MULTIPLICATION ? large * small
                                                                              : large / small;
                    for (int target = 1; target <= 50; ++target)
                        judgements.push_back({n, large, small, result, target});
                }
    std::size_t next = 0;
    std::int64_t right = 0;
    for (auto _ : bench) {
        const Judgement& j = judgements[next];
        next = (next + 1) % judgements.size();
        const auto found = quorbit::search_continuation(j.numbers, j.first_operand,
                                                        j.second_operand, j.result, j.target);
        right += found.reaches_target ? 1 : 0;
        benchmark::DoNotOptimize(found.second_hint_text.data());
    }
    bench.counters["right_share"] = benchmark::Counter(
        static_cast<double>(right) / static_cast<double>(bench.iterations()));
}
BENCHMARK(BM_FirstStepJudge)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::run(argc, argv); }
