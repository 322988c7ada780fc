// The four-number window's clock, hints, claims and game modes: the running
// bonus, both SEE HINT buttons, UNSOLVABLE, the end of a problem and of a
// game, the panels, and Combat's failed turns and clear board.
#include "puzzle3/scoring.h"
#include "puzzle4/four_number_scoring.h"
#include "puzzle4/threeD4.h"
#include "shell/numbers.h"
#include "shell/sound_cues.h"

namespace quorbit {

using namespace four_window;
using forms::Pointer;

namespace {

const char* const THERE_IS_AN_ANSWER = "Oops, there is an answer.  Click on the correct number.";

}  // namespace

// ------------------------------------------------------------ the first timer

void threeD4::Timer1_Timer() {
    forms::Context& ctx = context();
    blink_start_caption();
    const std::int64_t delay_ms = std::int64_t{ctx.state.hint_delay} * 1000;

    // The first hint is offered, with a beep, until row 1 is begun.
    if (problem_active && !step_one_begun && !label("HINT_LABEL").visible() &&
        ctx.clock().elapsed_ms(problem_start_time) > delay_ms && !label("SHOW_FIRST_HINT_LABEL").visible()) {
        beep_when_sound_on();
        label("SHOW_FIRST_HINT_LABEL").set_visible(true);
        image("SHOW_FIRST_HINT_IMAGE").set_visible(true);
    }
    // The second, quietly, a while after row 1 was judged right, until row 2 is begun.
    if (problem_active && second_hint_start && !label("second_hint_label").visible() && !step_two_begun &&
        ctx.clock().elapsed_ms(*second_hint_start) > delay_ms && !label("show_second_hint_label").visible()) {
        label("show_second_hint_label").set_visible(true);
        image("show_second_hint_image").set_visible(true);
    }
    running_bonus();
    land();
}

// Each caption is set once, to the value it ends the tick with, so that a tick
// that changes nothing repaints nothing. The score stays as it is once the
// bonus has run out.
void threeD4::running_bonus() {
    if (!problem_active || time_bonus_lost) return;
    forms::Context& ctx = context();
    std::string bonus_caption = "Time Bonus 0";
    std::optional<std::string> score_caption;
    if (hint_used || second_hint_used) {
        bonus_caption = "Time Bonus  0";
        score_caption = "Score " + spaced_number(problem_score);
    } else if (std::optional<int> bonus =
                   four_number_time_bonus(level(), ctx.clock().elapsed_ms(problem_start_time))) {
        bonus_caption = "Time Bonus " + spaced_number(*bonus);
        score_caption = "Score " + spaced_number(FULL_PROBLEM_SCORE + *bonus);
    }
    if (!ctx.state.combat_game) label("time_bonus").set_caption(bonus_caption);
    if (score_caption) label("score_label").set_caption(*score_caption);
}

// ------------------------------------------------------------ hints

void threeD4::SHOW_FIRST_HINT_IMAGE_Click() {
    reveal_first_hint();
    halve_for_hint();
}

void threeD4::show_second_hint_image_Click() {
    sound_cue(context(), play_musica);
    shape("show_second_hint_dark").set_visible(false);
    label("second_hint_label").set_visible(true);
    second_hint_used = true;
    label("show_second_hint_label").set_visible(false);
    image("show_second_hint_image").set_visible(false);
    hint_used_in_game = true;
    problem_score = halved(problem_score);
    label("score_label").set_caption("Score " + spaced_number(problem_score));
}

// ------------------------------------------------------------ claims

void threeD4::no_solution_image_Click() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;
    // In Combat the button takes claims only from the player holding the turn.
    if (image("no_solution_image").pointer() == Pointer::NoDrop) {
        shape("no_solution_dark").set_visible(false);
        ctx.sound().beep();
        return;
    }
    // A claim waits until a number on its way has landed.
    bool flying = false;
    for (bool pending : fly_pending) flying = flying || pending;
    if (!problem_active || flying) {
        shape("no_solution_dark").set_visible(false);
        sound_cue(ctx, play_m_error);
        return;
    }
    sound_cue(ctx, play_musica);
    shape("no_solution_dark").set_visible(false);
    for (const char* name : UNSOLVABLE_BUTTON) control(name).set_visible(false);

    if (unsolvable_problem) {
        sound_cue(ctx, play_tada);
        check_failed = false;
        problem_active = false;
        step_one_begun = true;
        label("HINT_LABEL").set_visible(false);
        complete_problem(true);
        return;
    }
    sound_cue(ctx, play_m_error);
    check_failed = true;
    time_bonus_lost = true;
    if (!s.combat_game) label("time_bonus").set_caption("Time Bonus 0");
    forms::Label& instruction = label("instruction_label");
    forms::FontSpec font = instruction.font_spec();
    font.points = 12;
    instruction.set_font(font);
    say(THERE_IS_AN_ANSWER, true, 123);
    if (s.combat_game && (p_has_turn || q_has_turn)) {
        bool q = q_has_turn;
        fail(FAIL_CLAIM);
        // When P's failed steal ends the problem, the claim's text stays.
        if (!q && !problem_active) say(THERE_IS_AN_ANSWER, true, 123);
    }
    wrong_move_penalty(false);
}

// ------------------------------------------------------------ the end of a problem

bool threeD4::game_is_over() const {
    const GameState& s = context().state;
    if (s.combat_game) return p_player_score >= 5 || q_player_score >= 5;
    if (s.time_trial_game) return game_seconds >= s.time_trial_seconds;
    return s.problem_number >= 10;
}

// Row 3 right, or a right claim.
void threeD4::complete_problem(bool claimed) {
    forms::Context& ctx = context();
    GameState& s = ctx.state;
    problem_active = false;
    game_seconds += whole_seconds(ctx.clock().elapsed_ms(problem_start_time));
    sound_cue(ctx, play_tada);
    for (const char* name : {"instruction_label", "show_second_hint_label", "show_second_hint_image", "HINT_LABEL"}) {
        control(name).set_visible(false);
    }
    // The window is not busy between problems, however the problem ended.
    set_hourglass(false);
    if (claimed) give_squares_pointer(Pointer::NoDrop);
    if (s.combat_game && (p_has_turn || q_has_turn)) add_player_point(q_has_turn, +1);
    const bool over = game_is_over();
    book_points(false);

    if (!over) {
        set_start_caption("Next Problem");
        correct_image_tick = 0;
        container("correct_image").set_visible(true);
        play_praise(ctx);
    } else {
        set_start_caption(s.combat_game ? "Play Again" : "show scores");
        container("GAME_OVER").zorder(0);
        if (s.combat_game) {
            announce_combat_winner();
            shared_text_to_own_place();
        } else if (s.time_trial_game && !hint_used_in_game) {
            start_bonus_screen(game_total);
            shape("second_step_answer_cover").set_visible(false);
        } else {
            show_game_over();
            sound_cue(ctx, play_cheer);
        }
        if (!s.combat_game) append_record();
    }

    forms::Image& start = image("start_image");
    forms::Image& panel = image("start_background_panel");
    forms::Label& caption = label("start_label");
    start.set_visible(true);
    caption.set_top(panel.top() + 7);
    shape("start_dark").place(start.left() + 4, start.top() + 4);
    panel.set_visible(true);
    caption.set_visible(true);
}

// ------------------------------------------------------------ the second timer

void threeD4::Timer2_Timer() {
    if (context().state.combat_game) {
        bool steal_clock_ran = !combat_clocks();
        shared_text_to_own_place();
        if (steal_clock_ran) return;
    }
    const bool bonus_screen_shown = container("hint_bonus_screen").visible();
    step_panels(2);
    if (bonus_screen_shown && !container("hint_bonus_screen").visible()) {
        shape("second_step_answer_cover").set_visible(true);
    }
    time_trial_clock();
}

// ------------------------------------------------------------ Combat

void threeD4::Form_KeyPress(int& key_ascii) {
    PuzzleWindow::Form_KeyPress(key_ascii);
    shared_text_to_own_place();
}

void threeD4::skip_problem_command_Click() {
    PuzzleWindow::skip_problem_command_Click();
    shared_text_to_own_place();
}

// The common base writes its Combat texts where the three-number window has
// them; this window has them where its other guidance stands.
void threeD4::shared_text_to_own_place() {
    forms::Label& instruction = label("instruction_label");
    if (instruction.left() == 123 && instruction.caption() != THERE_IS_AN_ANSWER) instruction.set_left(153);
}

void threeD4::fail(FailKind kind) {
    switch (kind) {
        case FAIL_STEP_ONE_MARK:
        case FAIL_STEP_TWO_MARK:
            clear_all_steps();
            show_player_labels();
            break;
        case FAIL_ANSWER_TIME:
            clear_all_steps();
            break;
        case FAIL_CLAIM:
            show_player_labels();
            image("first_step_panel").set_visible(false);
            label("step_one_label").set_visible(false);
            break;
        case FAIL_NO_FIRST_CLICK:
            break;
    }
    bool q = lose_turn();
    after_failed_turn(q, kind);
    shared_text_to_own_place();
}

void threeD4::clear_all_steps() {
    // Nothing of the failed turn lands in, or is offered to, the next player.
    cancel_flights();
    second_hint_start.reset();
    step_two_begun = false;
    for (const char* name : {"second_hint_label", "show_second_hint_label", "show_second_hint_image",
                             "show_second_hint_dark", "operation_yellow", "puzzle_square_yellow",
                             "first_step_answer_yellow", "second_step_answer_yellow"}) {
        control(name).set_visible(false);
    }
    for (int row = 0; row < 3; ++row) {
        for (const char* name : {ERROR_LABELS[row], ERROR_MARKS[row], ERROR_DARKS[row]}) control(name).set_visible(false);
    }

    make_available(FIRST_RESULT);
    make_available(SECOND_RESULT);
    for (int row = 1; row <= 3; ++row) clear_row(row);
    for (const char* name : {"first_step_answer_cover", "second_step_answer_cover"}) control(name).set_visible(false);
    for (int row = 0; row < 3; ++row) {
        for (const char* name : {PANELS[row], TITLES[row], SHADOWS[row]}) control(name).set_visible(false);
    }
    show_erase_button(false);
    shape("erase_dark").set_visible(false);
    operands_clicked = 0;
    awaiting_operation = false;
    fly_tick = 0;
    step_one_begun = false;
    set_hourglass(false);
    for (int i = 0; i < 4; ++i) make_available(i);
    show_unsolvable_button(true);
}

}  // namespace quorbit
