// The five-number window's hints, running bonus, Time Trial clock, panels and
// the end of a problem and of a game.
#include "puzzle3/scoring.h"
#include "puzzle5/five_number_scoring.h"
#include "puzzle5/threeDS.h"
#include "shell/numbers.h"
#include "shell/sound_cues.h"

namespace quorbit {

// ------------------------------------------------------------ the clocks

void threeDS::Timer1_Timer() {
    blink_start_caption();
    if (!problem_active) return;
    hint_offers();
    if (!problem_solved) running_bonus();
    flight();
}

void threeDS::Timer2_Timer() {
    step_panels(2);
    if (!problem_solved) time_trial_clock();
    reveal();
}

// SEE HINT comes once the hint delay has passed: the first hint's from the
// problem's start until step 1 is begun, the second's from a right step 1
// until step 2 is begun.
void threeDS::hint_offers() {
    forms::Context& ctx = context();
    const std::int64_t delay_ms = std::int64_t{ctx.state.hint_delay} * 1000;
    if (!step_one_begun && !label("HINT_LABEL").visible() && ctx.clock().elapsed_ms(problem_start_time) > delay_ms &&
        !label("SHOW_FIRST_HINT_LABEL").visible()) {
        beep_when_sound_on();
        label("SHOW_FIRST_HINT_LABEL").set_visible(true);
        image("SHOW_FIRST_HINT_IMAGE").set_visible(true);
    }
    if (second_hint_ready && !label("second_hint_label").visible() && !step_two_begun &&
        ctx.clock().elapsed_ms(second_hint_start) > delay_ms && !label("show_second_hint_label").visible()) {
        beep_when_sound_on();
        label("show_second_hint_label").set_visible(true);
        image("show_second_hint_image").set_visible(true);
    }
}

// The captions of the problem's points: no bonus once a hint or a wrong step
// has cost half, nor from 65 seconds on. Each is set once, to its value at the
// end of the tick, so that a tick that changes nothing repaints nothing.
void threeDS::running_bonus() {
    std::optional<int> bonus;
    if (!time_bonus_lost && !hint_used && !second_hint_used) {
        bonus = five_number_time_bonus(context().clock().elapsed_ms(problem_start_time));
    }
    label("time_bonus").set_caption("Time Bonus " + spaced_number(bonus.value_or(0)));
    label("score_label").set_caption("Score " + spaced_number(bonus ? FULL_PROBLEM_SCORE + *bonus : problem_score));
}

// ------------------------------------------------------------ hints

void threeDS::SHOW_FIRST_HINT_IMAGE_Click() {
    if (!image("SHOW_FIRST_HINT_IMAGE").visible()) return;
    reveal_first_hint();
    halve_for_hint();
}

void threeDS::show_second_hint_image_Click() {
    if (!image("show_second_hint_image").visible()) return;
    sound_cue(context(), play_musica);
    shape("show_second_hint_dark").set_visible(false);
    label("second_hint_label").set_visible(true);
    second_hint_used = true;
    label("show_second_hint_label").set_visible(false);
    image("show_second_hint_image").set_visible(false);
    halve_for_hint();
}

// ------------------------------------------------------------ the end of a problem

void threeDS::end_of_problem() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;
    if (!five_number_game_finished(s.time_trial_game, s.problem_number, game_seconds, s.time_trial_seconds)) {
        set_start_caption("Next Problem ");
        label("start_label").set_top(image("start_background_panel").top() + 7);
        play_praise(ctx);
        correct_image_tick = 0;
        container("correct_image").set_visible(true);
    } else {
        set_start_caption("show scores");
        if (s.time_trial_game && !hint_used_in_game) {
            start_bonus_screen(game_total);
        } else {
            show_game_over();
            sound_cue(ctx, play_cheer);
        }
        append_record();
    }
    for (const char* name : {"start_label", "start_image", "start_background_panel"}) control(name).set_visible(true);
    label("instruction_label").set_visible(false);
}

}  // namespace quorbit
