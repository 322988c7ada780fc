// Playing the four-number window from a test: posing a chosen problem,
// clicking numbers and operations, letting numbers fly, and solving the
// problem on the board by brute force.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "harness.h"
#include "puzzle3/step_results.h"
#include "puzzle4/four_number_problem.h"
#include "puzzle4/threeD4.h"

namespace testing_support {

// Starts the next problem and replaces what was drawn by the given numbers and
// target, with the first hint that belongs to them.
inline void pose(quorbit::threeD4& w, quorbit::FourNumbers numbers, int target, bool unsolvable = false) {
    using namespace quorbit;
    w.start_image_Click();
    w.numbers = numbers;
    for (int i = 0; i < 4; ++i) w.label("puzzle_square", i).set_caption(std::to_string(numbers[i]));
    w.target_number = target;
    w.label("answer_square").set_caption(std::to_string(target));
    w.unsolvable_problem = unsolvable;
    RecordedSolution step;
    if (!unsolvable && target >= 1 && target <= HIGHEST_TARGET) {
        step = search_solutions(numbers, OperationSet::full).recorded_solution[target];
    }
    if (unsolvable || step.recorded()) {
        w.label("HINT_LABEL").set_caption(first_hint_text(step, unsolvable, w.context().state.combat_game));
    }
}

// Lets the current flight run its three ticks.
inline void fly(quorbit::threeD4& w) {
    for (int i = 0; i < 3; ++i) w.Timer1_Timer();
}

// A number of the board: a square 0 to 3, 4 for row 1's result, 5 for row 2's.
inline void number(quorbit::threeD4& w, int source) {
    if (source == quorbit::threeD4::FIRST_RESULT) w.label("first_step_answer_label").fire_click();
    else if (source == quorbit::threeD4::SECOND_RESULT) w.label("SECOND_STEP_ANSWER_LABEL").fire_click();
    else w.label("puzzle_square", source).fire_click();
}

// Clicks the operation button of a row (1 to 3): 1 +, 2 -, 3 x, 4 /.
inline void operation(quorbit::threeD4& w, int row, int op) {
    w.label(quorbit::four_window::OPERATION_LABELS[row - 1][op - 1]).fire_click();
}

// Enters one row: number, operation, number, each flying home.
inline void step(quorbit::threeD4& w, int row, int a, int op, int b) {
    number(w, a);
    fly(w);
    operation(w, row, op);
    number(w, b);
    fly(w);
}

struct Row {
    int a, op, b;
};
using Solution = std::array<Row, 3>;

// A way to the target as clicks, found by trying every pair, operation and
// order: row 1 on two squares, row 2 on two of the three values then in play,
// row 3 on row 2's result and the last value.
inline std::optional<Solution> solve(const quorbit::FourNumbers& n, int target) {
    using quorbit::compute_step_results;
    using quorbit::impossible_result;
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            std::array<int, 2> rest{};
            int k = 0;
            for (int m = 0; m < 4; ++m) {
                if (m != i && m != j) rest[k++] = m;
            }
            auto first = compute_step_results(n[i], n[j]);
            for (int op1 = 1; op1 <= 4; ++op1) {
                if (first[op1] == impossible_result) continue;
                // The three values in play after row 1: the two squares left and row 1's result.
                const std::array<int, 3> sources{rest[0], rest[1], quorbit::threeD4::FIRST_RESULT};
                const std::array<int, 3> values{n[rest[0]], n[rest[1]], first[op1]};
                for (int x = 0; x < 3; ++x) {
                    for (int y = x + 1; y < 3; ++y) {
                        int last = 3 - x - y;
                        auto second = compute_step_results(values[x], values[y]);
                        for (int op2 = 1; op2 <= 4; ++op2) {
                            if (second[op2] == impossible_result) continue;
                            auto third = compute_step_results(second[op2], values[last]);
                            for (int op3 = 1; op3 <= 4; ++op3) {
                                if (third[op3] != target) continue;
                                return Solution{Row{i, op1, j}, Row{sources[x], op2, sources[y]},
                                                Row{quorbit::threeD4::SECOND_RESULT, op3, sources[last]}};
                            }
                        }
                    }
                }
            }
        }
    }
    return std::nullopt;
}

// Solves the problem on the board by clicking, or claims UNSOLVABLE.
inline void play_problem(quorbit::threeD4& w) {
    if (w.unsolvable_problem) {
        w.image("no_solution_image").fire_click();
        return;
    }
    auto s = solve(w.numbers, w.target_number);
    ASSERT_TRUE(s.has_value()) << "no way to " << w.target_number;
    for (int row = 0; row < 3; ++row) step(w, row + 1, (*s)[row].a, (*s)[row].op, (*s)[row].b);
}

}  // namespace testing_support
