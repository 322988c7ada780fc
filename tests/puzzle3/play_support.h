// Playing the three-number window from a test: posing a chosen problem,
// clicking numbers and operations, and letting numbers fly.
#pragma once

#include <optional>
#include <vector>

#include "harness.h"
#include "puzzle3/step_results.h"
#include "puzzle3/threeDM.h"
#include "shell/numbers.h"

namespace testing_support {

// Starts the next problem and replaces what was drawn by the given numbers and
// target, as a chosen fixture.
inline void pose(quorbit::threeDM& w, std::array<int, 3> numbers, int target, bool unsolvable = false) {
    w.start_image_Click();
    w.numbers = numbers;
    for (int i = 0; i < 3; ++i) w.label("puzzle_square", i).set_caption(std::to_string(numbers[i]));
    w.target_number = target;
    w.label("answer_square").set_caption(std::to_string(target));
    w.unsolvable_problem = unsolvable;
}

// Lets the current flight run its three ticks.
inline void fly(quorbit::threeDM& w) {
    for (int i = 0; i < 3; ++i) w.Timer1_Timer();
}

inline void square(quorbit::threeDM& w, int i) { w.label("puzzle_square", i).fire_click(); }
inline void answer(quorbit::threeDM& w) { w.label("first_step_answer_label").fire_click(); }

// Clicks the operation label of a step (1 or 2): 1 +, 2 -, 3 x, 4 /.
inline void operation(quorbit::threeDM& w, int step, int op) {
    static const char* const names[2][4] = {
        {"PLUS_OPERATION_LABEL", "MINUS_OPERATION_LABEL", "TIMES_OPERATION_LABEL", "division_operation_label"},
        {"second_step_plus_operation_label", "second_step_minus_operation_label",
         "second_step_times_operation_label", "second_step_division_operation_label"}};
    w.label(names[step - 1][op - 1]).fire_click();
}

// A number of the board: a square 0 to 2, or 3 for the step-1 answer.
inline void number(quorbit::threeDM& w, int source) {
    if (source == 3) answer(w);
    else square(w, source);
}

// Enters one step: number, operation, number, each flying home.
inline void step(quorbit::threeDM& w, int step_number, int a, int op, int b) {
    number(w, a);
    fly(w);
    operation(w, step_number, op);
    number(w, b);
    fly(w);
}

// A solution of the problem on the board, as clicks: step 1 (a, op, b) on
// squares, step 2 (c, op, d) where 3 stands for the step-1 answer.
struct Solution {
    int a, op1, b, c, op2, d;
};

inline std::optional<Solution> solve(const std::array<int, 3>& n, int target) {
    using quorbit::compute_step_results;
    const int pairs[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
    for (const auto& pair : pairs) {
        auto first = compute_step_results(n[pair[0]], n[pair[1]]);
        for (int op1 = 1; op1 <= 4; ++op1) {
            int r = first[op1];
            if (r < 0) continue;
            auto second = compute_step_results(r, n[pair[2]]);
            for (int op2 = 1; op2 <= 4; ++op2) {
                if (second[op2] == target) return Solution{pair[0], op1, pair[1], 3, op2, pair[2]};
            }
        }
    }
    return std::nullopt;
}

// Solves the problem on the board by clicking, or claims UNSOLVABLE.
inline void play_problem(quorbit::threeDM& w) {
    if (w.unsolvable_problem) {
        w.image("no_solution_image").fire_click();
        return;
    }
    auto s = solve(w.numbers, w.target_number);
    ASSERT_TRUE(s.has_value());
    step(w, 1, s->a, s->op1, s->b);
    step(w, 2, s->c, s->op2, s->d);
}

}  // namespace testing_support
