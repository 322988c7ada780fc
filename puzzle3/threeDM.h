// The three-number puzzle window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "puzzle3/puzzle_window.h"
#include "shell/game_menu.h"

namespace quorbit {

class threeDM : public PuzzleWindow {
public:
    explicit threeDM(forms::Context& ctx);

    void Form_Load() override;
    void Timer1_Timer();
    void Timer2_Timer();

    // The start button, and the problem start.
    void start_image_Click();

    // Entering the steps.
    void puzzle_square_Click(int index);
    void first_step_answer_label_Click();
    void operation_label_Click(int step, int operation);  // step 1 or 2, operation 1 to 4
    void slot_cover_Click(int slot);                       // 0 to 3: step 1 first, second; step 2 first, second
    void first_step_error_image_Click();
    void second_step_error_image_Click();
    void erase_image_Click();

    // Hints, claims and Combat.
    void SHOW_FIRST_HINT_IMAGE_Click();
    void no_solution_image_Click();
    void combat_label_Click();

    GameMenu& menu_of_game() { return *menu_; }
    int level() const override;

    // The problem on the board.
    std::array<int, 3> numbers{};

    // Entry.
    int fly_source = 0;  // a square 0 to 2, or 3 for the step-1 answer
    std::array<bool, 4> fly_pending{};
    int fly_tick = 0;
    int fly_slot = 0;  // the slot the number flies to, numbered as slot_cover_Click's
    int trail_from_x = 0, trail_from_y = 0, trail_to_x = 0, trail_to_y = 0;
    int step_two_first_source = 0;
    int step_two_second_source = 0;

protected:
    int square_count() const override { return 3; }
    void fail(FailKind kind) override;

private:
    // Problem start.
    void wire_press_feedback();
    void new_problem_board();
    void show_problem();
    // Looks of numbers.
    forms::Label& source_label(int source);
    bool green(int source);
    void make_unused(int source);
    void make_used(int source, bool step_two);
    void give_green_numbers_the_hand(bool with_answer);
    // Captions and buttons.
    bool step_two_shown();
    bool operation_awaited_on_board();
    // Entry.
    void accept_number(int source, int value, const std::string& caption);
    bool uneven(int a, int b) const;
    void land();
    void compute_step(int step);
    void judge_step_one();
    void judge_step_two();
    void clear_step_one_row(bool keep_title);
    void clear_step_two_row();
    void cancel_flight();
    void restart_entry(bool with_text);
    // Scoring.
    void running_bonus(std::int64_t elapsed);
    // Ends.
    void end_of_solved_problem();
    void end_of_claimed_problem();
    bool game_is_over() const;
    // Combat.
    void clear_board_for_time_out();

    std::unique_ptr<GameMenu> menu_;
};

}  // namespace quorbit
