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
    void start_image_Click();

    GameMenu& menu_of_game() { return *menu_; }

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

    // The game's state.
    int game_over_tick = 0;
    int game_total = 0;
    bool awaiting_operation = false;
    bool hint_used_in_game = false;
    int operands_clicked = 0;
    int game_seconds = 0;

    // Combat.
    int p_player_score = 0;
    int q_player_score = 0;
    bool p_has_turn = false;
    bool q_has_turn = false;
    bool p_first_click_done = false;
    bool q_first_click_done = false;
    int buzz_count = 0;
    bool steal_active = false;

private:
    int level() const;
    void wire_press_feedback();
    void new_problem_board();
    void show_problem();
    std::unique_ptr<GameMenu> menu_;
};

}  // namespace quorbit
