// The animated tutorials: the puzzle tutorial and the warm-up tutorial.
//
// Each plays a fixed script on its 100 ms timer: every tick adds one to the
// counter of each running script and then does what that script gives for the
// counter's new value (the sound first, then the change). A counter stops one
// past its script's last entry, so a tutorial left open for hours neither
// replays a step nor overflows.
#pragma once

#include <string>

#include "forms/context.h"
#include "shell/quitting.h"

namespace quorbit {

// Registers the tutorials' windows by name.
void register_tutorial_windows(forms::Context& ctx);

// Closes, as the program does, the main window (a game window, the score board
// or the welcome window) that a tutorial opened from a Help menu lies above,
// so that the game it leads into takes that window's place.
void close_main_windows(forms::Context& ctx);

// Adds one to a script counter that stops one past the script's last tick.
inline int next_tick(int& tick, int last_tick) {
    if (tick <= last_tick) ++tick;
    return tick;
}

// The tutorial of the number-puzzle games: a sample three-number problem
// (4, 3 and 5 make 6) built piece by piece, and its solution in two steps,
// 4 - 3 = 1 and 5 + 1 = 6, each shown when the player asks for it.
class instructions_form : public MainForm {
public:
    explicit instructions_form(forms::Context& ctx);

    void Form_Load() override;
    void Timer2_Timer();
    void ok_button_Click();
    void first_step_button_Click();
    void second_step_button_Click();
    void play_button_Click();
    void skip_ommand_Click();

    static constexpr int INTRO_LAST_TICK = 40;
    static constexpr int SAMPLE_LAST_TICK = 105;
    static constexpr int STEP_ONE_LAST_TICK = 59;
    static constexpr int STEP_TWO_LAST_TICK = 40;

    int intro_tick = 0;
    bool sample_shown = false;
    int sample_tick = 0;
    bool first_step_demo_shown = false;
    int first_step_demo_tick = 0;
    bool second_step_demo_shown = false;
    int second_step_demo_tick = 0;

private:
    void run_intro();
    void run_sample();
    void run_step_one();
    void run_step_two();
    // Gives a number the used look: the step's colour, the turquoise
    // background and the gray frame.
    void use_number(forms::Label& number, forms::Image& frame, forms::Color step_color);
    // Shows a step's own copy of a number.
    void show_step_number(forms::Label& number, forms::Image& frame, forms::Color step_color);
    void leave_for_puzzle();
};

// The tutorial of the Intermediate and Advanced warm-up games: the sample
// 5 ? 3 with five choices, which the player then tries. The Intermediate
// demonstration has one right choice (15 = 5 x 3), the Advanced three
// (2 = 5 - 3, 8 = 5 + 3 and 15 = 5 x 3).
class multple_choice_instructions_form : public MainForm {
public:
    explicit multple_choice_instructions_form(forms::Context& ctx);

    void Form_Load() override;
    void Timer1_Timer();
    void ok_button_Click();
    void puzzle_square_Click(int index);
    // The four signs share one handler.
    void sign_image_Click();
    void answer_button_Click();
    void second_ok_button_Click();
    void play_button_Click();
    void skip_ommand_Click();

    static constexpr int INTERMEDIATE = -1;
    static constexpr int ADVANCED = 0;
    static constexpr int INTRO_LAST_TICK = 40;
    static constexpr int SAMPLE_LAST_TICK = 155;
    // Where a right Advanced choice sets the sample counter back to, so that
    // "Show me the answer." comes again 7.9 s later.
    static constexpr int SAMPLE_RESTART_TICK = 76;

    // The warm-up this tutorial demonstrates, fixed when it opens.
    int demonstrated_code = 0;
    int intro_tick = 0;
    bool sample_shown = false;
    int sample_tick = 0;

private:
    // The three solutions of the sample, in the order "Show me the answer."
    // reveals them.
    enum Solution { DIFFERENCE = 0, SUM = 1, PRODUCT = 2 };
    bool found(Solution s) const;
    bool all_found() const;
    void show_solution(Solution s);
    // The sentence of a revealed solution, "First", "Next" or "Finally".
    std::string sentence(Solution s, bool first) const;
    void reveal(Solution s, bool first);
    void run_sample();
    void leave_for_warmup();
};

}  // namespace quorbit
