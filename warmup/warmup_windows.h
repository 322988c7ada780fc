// The warm-up window, which plays the Basic, Intermediate and Advanced
// multiple-choice games, and the Basic operation chooser.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "shell/game_menu.h"
#include "shell/quitting.h"
#include "warmup/warmup_problem.h"

namespace quorbit {

class Multiple_Choice_form : public MainForm {
public:
    explicit Multiple_Choice_form(forms::Context& ctx);

    void Form_Load() override;
    void start_image_Click();
    void puzzle_square_Click(int index);
    void sign_image_Click();
    void Timer1_Timer();
    void Timer2_Timer();

    GameMenu& menu_of_game() { return *menu_; }

    WarmupProblem problem;
    int warmup_problem_number = 0;
    int problem_score = 0;
    bool problem_unsolved = false;
    bool time_bonus_lost = false;
    bool problem_active = false;
    std::int64_t problem_start_time = 0;  // monotonic milliseconds
    int solutions_found = 0;
    std::array<bool, 5> operation_found{};  // by operation number 1 to 4
    bool sign_animation = false;
    int sign_animation_tick = 0;
    int live_bonus = 0;
    int game_total = 0;
    int game_seconds = 0;
    int answer_operation = 0;
    int game_over_tick = 0;
    int blink_tick = 0;

    // How long a complaint stays in the instruction line before the game's
    // own instruction comes back.
    static constexpr int MESSAGE_MS = 2'500;

private:
    void place_signs_in_grid();
    void move_answer_sign(int operation);
    void show_game_signs();
    std::string game_instruction() const;
    void complain(const std::string& text);
    void wrong_click(int index);
    void right_advanced_choice(int index, int value);
    void write_chalk_row(int row, int operation, int first, int second, int value);
    void book_problem(std::int64_t elapsed);

    std::unique_ptr<GameMenu> menu_;
    std::int64_t message_shown_at_ = -1;
    int game_code_ = 0;
    int allowance_ = 0;
    bool time_trial_ = false;
};

class basic_warmup_selection_form : public MainForm {
public:
    explicit basic_warmup_selection_form(forms::Context& ctx);
    void Form_Load() override;
    void operation_button_Click(int index);
};

}  // namespace quorbit
