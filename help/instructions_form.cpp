// The puzzle tutorial: the rule of the puzzle games, a sample problem built
// piece by piece, and its solution in two steps, each on its own script.
#include <QCursor>
#include <QPushButton>
#include <QWidget>

#include "help/tutorials.h"
#include "shell/sound_cues.h"

namespace quorbit {

namespace {

using forms::Color;
using forms::Pointer;

// RED marks the numbers of step one and MAGENTA those of step two; both get a TURQUOISE background
// through use_number and show_step_number.
constexpr Color RED{255, 0, 0};
constexpr Color MAGENTA{255, 0, 255};
constexpr Color TURQUOISE{0, 220, 220};

// These are the clickable buttons. Form_Load gives each a hand pointer, while the rest of the
// client area keeps the forbidden cursor set in the constructor.
const char* const BUTTONS[] = {"skip_ommand", "ok_button", "first_step_button", "second_step_button",
                               "play_button"};

}  // namespace

// Wires Timer2 and the five buttons. Form_Load, not the constructor, resets the flags and hides
// the pieces that the scripts show later.
instructions_form::instructions_form(forms::Context& ctx) : MainForm(ctx, "instructions_form") {
    client()->setCursor(Qt::ForbiddenCursor);
    timer("Timer2").on_timer = [this] { Timer2_Timer(); };
    button("ok_button").on_click = [this] { ok_button_Click(); };
    button("first_step_button").on_click = [this] { first_step_button_Click(); };
    button("second_step_button").on_click = [this] { second_step_button_Click(); };
    button("play_button").on_click = [this] { play_button_Click(); };
    button("skip_ommand").on_click = [this] { skip_ommand_Click(); };
}

void instructions_form::Form_Load() {
    centre_on_screen();

    // Only the intro script runs at first. The sample and both steps wait for their flags, which
    // the buttons set, and those buttons also reset their counters, so the counters are not reset
    // here.
    moving_on = false;
    intro_tick = 0;
    first_step_demo_shown = false;
    second_step_demo_shown = false;
    sample_shown = false;

    // Label4 is filled now but shown only at sample tick 69; Label5 is shown at step-one tick 39.
    label("Label4").set_caption(
        "The green squares are the numbers used to solve the problem.  In this case, you must figure out how to use "
        "4, 3, and 5 to get 6.  The solution is 4 - 3 = 1; 1 + 5 = 6.  Therefore, the first step in solving the "
        "problem is 4 - 3 = 1.  In the game, you would click on 4, then minus, then 3.");
    label("Label5").set_caption(
        "Now, using the remaining green squares, you must solve the problem.\rDo you see the answer?");

    for (const char* name : BUTTONS) button(name).set_pointer(Pointer::Hand);
    // Tab goes from first_step_button to play_button and then to second_step_button.
    QWidget::setTabOrder(button("first_step_button").push_button(), button("play_button").push_button());
    QWidget::setTabOrder(button("play_button").push_button(), button("second_step_button").push_button());

    // The four Line2 segments, the step-one panel and squares 3 to 7 start hidden. Squares 3 to 7
    // are the step copies and the new number, and the step scripts show them.
    for (int i = 0; i < 4; ++i) line("Line2", i).set_visible(false);
    image("first_step_panel").set_visible(false);
    for (int i = 3; i <= 7; ++i) label("puzzle_square", i).set_visible(false);

    sound_cue(context(), play_laserppt);
    label("instructions_label").set_visible(true);
}

// ------------------------------------------------------------------ the script

void instructions_form::Timer2_Timer() {
    // The intro always runs, and each later script runs only once its flag is set. All running
    // scripts advance in the same tick, so several can play side by side.
    run_intro();
    if (sample_shown) run_sample();
    if (first_step_demo_shown) run_step_one();
    if (second_step_demo_shown) run_step_two();
}

void instructions_form::run_intro() {
    forms::Context& ctx = context();
    // next_tick caps this counter at 41, so case 40 fires once and every later tick falls to
    // default.
    switch (next_tick(intro_tick, INTRO_LAST_TICK)) {
        case 10:
            sound_cue(ctx, play_laserppt);
            label("instructions_description").set_visible(true);
            break;
        case 40:
            sound_cue(ctx, play_laserppt);
            button("ok_button").set_visible(true);
            break;
        default: break;
    }
}

void instructions_form::run_sample() {
    forms::Context& ctx = context();
    int tick = next_tick(sample_tick, SAMPLE_LAST_TICK);
    switch (tick) {
        case 15:
            sound_cue(ctx, play_laserppt);
            label("sample_problem_label").set_visible(true);
            break;
        case 30:
        case 31:
        case 32:
            sound_cue(ctx, play_pop);
            // Ticks 30 to 32 show squares and backgrounds 0 to 2, the numbers 4, 3 and 5, one per
            // tick. Tick 30 gives index 0 and tick 32 gives index 2.
            label("puzzle_square", tick - 30).set_visible(true);
            image("puzzle_square_background", tick - 30).set_visible(true);
            break;
        case 33:
            sound_cue(ctx, play_type);
            image("sample_problem_equal_sign").set_visible(true);
            break;
        case 34:
            sound_cue(ctx, play_pop);
            label("answer_square").set_visible(true);
            image("answer_square_background", 0).set_visible(true);
            break;
        case 54:
            sound_cue(ctx, play_laserppt);
            label("solution_label").set_visible(true);
            break;
        case 69:
            sound_cue(ctx, play_laserppt);
            label("Label4").set_visible(true);
            break;
        // SAMPLE_LAST_TICK is 105, so the first-step button appears once and the sample script
        // then idles at 106.
        case 105:
            sound_cue(ctx, play_laserppt);
            button("first_step_button").set_visible(true);
            break;
        default: break;
    }
}

void instructions_form::run_step_one() {
    forms::Context& ctx = context();
    switch (next_tick(first_step_demo_tick, STEP_ONE_LAST_TICK)) {
        case 15:
            sound_cue(ctx, play_laserppt);
            image("first_step_panel").set_visible(true);
            label("step_one_label").set_visible(true);
            break;
        case 16:
            sound_cue(ctx, play_pop);
            // Each step shows a copy of a number in its own row with a Line2 segment, then gives
            // the original the used look. Here square 0 (the 4) is copied to square 3.
            show_step_number(label("puzzle_square", 3), image("first_step_first_background"), RED);
            line("Line2", 1).set_visible(true);
            use_number(label("puzzle_square", 0), image("puzzle_square_background", 0), RED);
            break;
        case 18:
            sound_cue(ctx, play_type);
            image("first_step_minus_sign").set_visible(true);
            break;
        case 20:
            sound_cue(ctx, play_pop);
            // The second number of step one: square 1 (the 3) is copied to square 4.
            show_step_number(label("puzzle_square", 4), image("first_step_second_background"), RED);
            line("Line2", 0).set_visible(true);
            use_number(label("puzzle_square", 1), image("puzzle_square_background", 1), RED);
            break;
        case 22:
            sound_cue(ctx, play_type);
            image("first_step_equal_sign").set_visible(true);
            break;
        case 24:
            // A new number, green with blue digits, that the next step may use.
            sound_cue(ctx, play_pop);
            image("answer_square_background", 1).set_visible(true);
            label("puzzle_square", 5).set_visible(true);
            break;
        case 39:
            sound_cue(ctx, play_laserppt);
            label("Label5").set_visible(true);
            break;
        case 59:
            sound_cue(ctx, play_laserppt);
            button("second_step_button").set_visible(true);
            // Focus goes to the new button, ready for the keyboard.
            button("second_step_button").set_focus();
            break;
        default: break;
    }
}

void instructions_form::run_step_two() {
    forms::Context& ctx = context();
    switch (next_tick(second_step_demo_tick, STEP_TWO_LAST_TICK)) {
        case 15:
            sound_cue(ctx, play_laserppt);
            image("second_step_panel").set_visible(true);
            label("step_two_label").set_visible(true);
            break;
        case 16:
            sound_cue(ctx, play_pop);
            // Square 2 (the 5) is copied to square 6 in magenta.
            show_step_number(label("puzzle_square", 6), image("second_step_first_background"), MAGENTA);
            line("Line2", 2).set_visible(true);
            use_number(label("puzzle_square", 2), image("puzzle_square_background", 2), MAGENTA);
            break;
        case 18:
            sound_cue(ctx, play_type);
            image("second_step_plus_sign").set_visible(true);
            break;
        case 20:
            sound_cue(ctx, play_pop);
            show_step_number(label("puzzle_square", 7), image("second_step_second_background"), MAGENTA);
            line("Line2", 3).set_visible(true);
            // The second operand is square 5, the result that step one shows at its tick 24. The
            // second-step button appears only at step-one tick 59, so square 5 is already shown
            // when this runs.
            use_number(label("puzzle_square", 5), image("answer_square_background", 1), MAGENTA);
            break;
        case 22:
            sound_cue(ctx, play_type);
            image("second_step_equal_sign").set_visible(true);
            break;
        case 24:
            sound_cue(ctx, play_pop);
            image("answer_square_background", 2).set_visible(true);
            label("second_step_answer_square").set_visible(true);
            break;
        case 40:
            sound_cue(ctx, play_laserppt);
            // STEP_TWO_LAST_TICK is 40, so Play!!! appears once, as the last entry of the
            // tutorial.
            button("play_button").set_visible(true);
            button("play_button").set_focus();
            break;
        default: break;
    }
}

void instructions_form::use_number(forms::Label& number, forms::Image& frame, Color step_color) {
    // Unlike show_step_number, this leaves visibility alone. The original stays in place,
    // recoloured, and its frame takes the picture of gray_background.
    number.set_fore_color(step_color);
    number.set_back_color(TURQUOISE);
    frame.set_picture(image("gray_background").picture());
}

void instructions_form::show_step_number(forms::Label& number, forms::Image& frame, Color step_color) {
    number.set_fore_color(step_color);
    number.set_back_color(TURQUOISE);
    // The copy and its frame become visible; the original's look is left to use_number.
    number.set_visible(true);
    frame.set_visible(true);
}

// ------------------------------------------------------------------ the buttons

void instructions_form::ok_button_Click() {
    sound_cue(context(), play_musica);
    // Starts the sample script from 0, so its first entry, tick 15, comes 1.5 s after the click.
    // The button hides, so the sample starts only once.
    sample_shown = true;
    button("ok_button").set_visible(false);
    sample_tick = 0;
}

void instructions_form::first_step_button_Click() {
    sound_cue(context(), play_musica);
    button("first_step_button").set_visible(false);
    // Hides the explanation of step one while the demonstration plays it out.
    label("Label4").set_visible(false);
    first_step_demo_shown = true;
    first_step_demo_tick = 0;
}

void instructions_form::second_step_button_Click() {
    // Label5 asks the player to find step two, so it goes before the demonstration shows it.
    label("Label5").set_visible(false);
    second_step_demo_tick = 0;
    second_step_demo_shown = true;
    sound_cue(context(), play_musica);
    button("second_step_button").set_visible(false);
}

// Play!!! and Skip take the same path out.
void instructions_form::play_button_Click() { leave_for_puzzle(); }

void instructions_form::skip_ommand_Click() { leave_for_puzzle(); }

// Play!!! and Skip lead to level one of the three-number game, whatever led
// here. Opened from a Help menu, the tutorial lies above a main window: that
// window is closed, so that one main window holds the game and the puzzle
// opens fresh at level one.
void instructions_form::leave_for_puzzle() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;
    sound_cue(ctx, play_musica);
    // Marks the tutorial as seen whichever button led out.
    s.seen_puzzle_instructions = true;
    move_on();
    // The trial length and the game code are set before the window check, so they hold even when
    // has_window finds no threeDM.
    s.time_trial_seconds = 150;
    s.game_code = 1;
    if (!ctx.has_window("threeDM")) return;
    // Closing comes before opening. close_main_windows also looks up threeDM, so a puzzle window
    // opened first could be found and closed with the others.
    close_main_windows(ctx);
    ctx.open("threeDM");
}

}  // namespace quorbit
