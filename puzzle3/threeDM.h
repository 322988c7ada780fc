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
    void Form_KeyPress(int& key_ascii) override;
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
    void skip_problem_command_Click();
    void combat_label_Click();

    GameMenu& menu_of_game() { return *menu_; }
    int level() const;

    // Combat time limits, in seconds.
    int first_click_limit = 0;
    int answer_time_limit = 0;
    int steal_time = 0;

    // The problem on the board.
    std::array<int, 3> numbers{};
    int target_number = 0;
    bool unsolvable_problem = false;
    int unsolvable_count = 0;

    // The problem's state.
    int problem_score = 0;
    bool time_bonus_lost = false;
    bool hint_used = false;
    bool step_one_begun = false;
    bool step_one_right = false;
    bool problem_active = false;
    std::int64_t problem_start_time = 0;  // monotonic milliseconds
    int correct_image_tick = 0;

    // Entry.
    int operands_clicked = 0;
    int first_operand = 0;
    int second_operand = 0;
    bool awaiting_operation = false;
    bool ordered_operation = false;
    int fly_source = 0;  // a square 0 to 2, or 3 for the step-1 answer
    std::array<bool, 4> fly_pending{};
    int fly_tick = 0;
    int fly_slot = 0;  // the slot the number flies to, numbered as slot_cover_Click's
    int trail_from_x = 0, trail_from_y = 0, trail_to_x = 0, trail_to_y = 0;
    int step_two_first_source = 0;
    int step_two_second_source = 0;

    // The game's state.
    int game_over_tick = 0;
    int game_total = 0;
    int shown_total = 0;  // the total the status bar shows, bonus included
    bool hint_used_in_game = false;
    int game_seconds = 0;
    int blink_tick = 0;

    // Combat.
    int p_player_score = 0;
    int q_player_score = 0;
    bool p_has_turn = false;
    bool q_has_turn = false;
    bool p_first_click_done = false;
    bool q_first_click_done = false;
    int buzz_count = 0;
    std::int64_t buzz_time = 0;
    std::int64_t first_click_time = 0;
    bool steal_active = false;
    std::int64_t steal_start_time = 0;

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
    void say(const std::string& text, bool opaque, int left = 123);
    void show_erase_button(bool on);
    void show_unsolvable_button(bool on);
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
    void penalty();
    void show_score(int points);
    void book_points(bool with_bonus);
    // Ends.
    void end_of_solved_problem();
    void end_of_claimed_problem();
    bool game_is_over() const;
    void show_game_over();
    void start_bonus_screen(int total);
    void end_bonus_screen();
    void append_record();
    void set_start_caption(const std::string& caption);
    // Combat.
    void take_turn(bool q);
    enum FailKind { FAIL_NO_FIRST_CLICK, FAIL_ANSWER_TIME, FAIL_STEP_ONE_MARK, FAIL_STEP_TWO_MARK, FAIL_CLAIM };
    void fail(FailKind kind);
    void clear_board_for_time_out();
    void close_steal();
    void withdraw_waiting_players();
    void announce_combat_winner();
    void end_combat_problem();
    void player_gray(bool q, bool gray);
    bool player_gray(bool q);
    void add_player_point(bool q, int change);
    void combat_clock(bool q);

    std::unique_ptr<GameMenu> menu_;
};

}  // namespace quorbit
