// The three-number window's scoring, hints, claims, game modes and the end of
// a game: the running bonus, penalties, booking, SEE HINT, UNSOLVABLE, the end
// of a problem and of a game, the Time Trial clock and bonus, and Combat.
#include "puzzle3/scoring.h"
#include "puzzle3/threeDM.h"
#include "shell/numbers.h"
#include "shell/sound_cues.h"

namespace quorbit {

namespace {

using forms::Pointer;

// The last characters of a caption, where the scores are read back from.
std::string last_chars(const std::string& text, std::size_t n) {
    // Returns the whole text when it has n or fewer characters, otherwise only its last n; for
    // example "abcdef" with n = 3 gives "def".
    return text.size() <= n ? text : text.substr(text.size() - n);
}

}  // namespace

// ------------------------------------------------------------ the clock of a problem

void threeDM::Timer1_Timer() {
    // Does nothing between problems. Otherwise each tick may offer the first hint, refreshes the
    // score captions and moves any flying number on by one tick through land().
    if (!problem_active) return;
    forms::Context& ctx = context();
    std::int64_t elapsed = ctx.clock().elapsed_ms(problem_start_time);

    // The hint offer comes only before step one begins, once hint_delay seconds have passed (a
    // delay of 30 means more than 30000 ms), and while neither hint label is showing. The last
    // check keeps the beep from sounding again on every later tick.
    if (!step_one_begun && !label("HINT_LABEL").visible() &&
        elapsed > std::int64_t{ctx.state.hint_delay} * 1000 && !label("SHOW_FIRST_HINT_LABEL").visible()) {
        if (ctx.state.sound_on) ctx.sound().beep();
        label("SHOW_FIRST_HINT_LABEL").set_visible(true);
        image("SHOW_FIRST_HINT_IMAGE").set_visible(true);
    }
    running_bonus(elapsed);
    land();
}

// Once time_bonus_lost is set, the captions stop changing. In a Combat game only the score caption
// is updated; the time bonus caption is left alone.
void threeDM::running_bonus(std::int64_t elapsed) {
    if (time_bonus_lost) return;
    bool combat = context().state.combat_game;
    // After a hint, the score shows problem_score with no time bonus added.
    if (hint_used) {
        if (!combat) label("time_bonus").set_caption("Time Bonus  0");
        label("score_label").set_caption("Score " + spaced_number(problem_score));
        return;
    }
    std::optional<int> bonus = three_number_time_bonus(level(), elapsed);
    // An empty bonus from three_number_time_bonus leaves both captions as they were for this tick.
    if (!bonus) return;
    if (!combat) label("time_bonus").set_caption("Time Bonus " + spaced_number(*bonus));
    label("score_label").set_caption("Score " + spaced_number(FULL_PROBLEM_SCORE + *bonus));
}

// ------------------------------------------------------------ points

// ------------------------------------------------------------ hints and claims

void threeDM::SHOW_FIRST_HINT_IMAGE_Click() {
    // The hint is revealed at every level; only the score cost depends on the level.
    reveal_first_hint();
    // At level one a hint costs the time bonus only.
    if (level() >= 2) halve_for_hint();
}

void threeDM::no_solution_image_Click() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;
    forms::Image& button = image("no_solution_image");
    // A NoDrop pointer marks the button as disabled. This beep sounds whether or not sound is
    // switched on.
    if (button.pointer() == Pointer::NoDrop) {
        ctx.sound().beep();
        return;
    }
    // A claim waits until a number on its way has landed.
    if (!problem_active || fly_pending[fly_source]) {
        sound_cue(ctx, play_m_error);
        return;
    }
    // The claim is accepted for judging from here on, so the button is hidden whether the claim
    // turns out right or wrong.
    sound_cue(ctx, play_musica);
    shape("no_solution_dark").set_visible(false);
    show_unsolvable_button(false);

    // A right claim ends the problem at once. It hides the step-one row, stops the problem, adds
    // its whole seconds to game_seconds, locks the three squares and books the points before
    // end_of_claimed_problem runs.
    if (unsolvable_problem) {
        sound_cue(ctx, play_tada);
        for (const char* name : {"step_one_label", "step_one_black_label", "first_step_panel"}) {
            control(name).set_visible(false);
        }
        step_one_right = true;
        problem_active = false;
        game_seconds += whole_seconds(ctx.clock().elapsed_ms(problem_start_time));
        step_one_begun = true;
        label("HINT_LABEL").set_visible(false);
        set_hourglass(false);
        for (int i = 0; i < 3; ++i) label("puzzle_square", i).set_pointer(Pointer::NoDrop);
        book_points(false);
        if (!s.combat_game) label("total_game_score_label").set_visible(true);
        end_of_claimed_problem();
        return;
    }
    // A wrong claim in Combat first passes the turn through fail(). In every mode it then costs a
    // penalty and brings up a larger instruction asking for a number.
    if (s.combat_game && (p_has_turn || q_has_turn)) fail(FAIL_CLAIM);
    sound_cue(ctx, play_m_error);
    penalty();
    forms::Label& instruction = label("instruction_label");
    forms::FontSpec font = instruction.font_spec();
    font.points = 12;
    instruction.set_font(font);
    say("Oops, there is an answer.  Click on the correct number.", true);
}

// ------------------------------------------------------------ the end of a problem

bool threeDM::game_is_over() const {
    // A Combat game ends when either player reaches 5 points, and a Time Trial ends once
    // game_seconds reaches time_trial_seconds (120 and 121, for example). Any other game ends at
    // problem 10.
    const GameState& s = context().state;
    if (s.combat_game) return p_player_score >= 5 || q_player_score >= 5;
    if (s.time_trial_game) return game_seconds >= s.time_trial_seconds;
    return s.problem_number >= 10;
}

void threeDM::end_of_solved_problem() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;
    sound_cue(ctx, play_tada);
    label("start_label").set_visible(true);
    image("start_background_panel").set_visible(true);
    problem_active = false;
    game_seconds += whole_seconds(ctx.clock().elapsed_ms(problem_start_time));

    // The point is added before game_is_over runs, so a player's fifth point ends the game on this
    // same problem.
    if (s.combat_game) add_player_point(q_has_turn, +1);

    bool over = game_is_over();
    // When the game goes on, the start button becomes Next Problem and moves to top 52, its shadow
    // is set 4 pixels right and down, and correct_image is shown with its tick reset to 0.
    if (!over) {
        set_start_caption("Next Problem ");
        forms::Image& start = image("start_image");
        start.set_top(52);
        shape("start_dark").place(start.left() + 4, start.top() + 4);
        label("start_label").set_top(1);
        correct_image_tick = 0;
        container("correct_image").set_visible(true);
        show_unsolvable_button(false);
        play_praise(ctx);
    } else {
        set_start_caption(s.combat_game ? "Play Again" : "show scores");
        if (s.combat_game) {
            announce_combat_winner();
        } else if (s.time_trial_game && !hint_used_in_game) {
            start_bonus_screen(game_total + static_cast<int>(number_value(
                                                last_chars(label("score_label").caption(), 3))));
        } else {
            // Both orders show game over, cheer and book the points; they differ only in whether
            // booking comes first.
            if (!s.time_trial_game) {
                show_game_over();
                sound_cue(ctx, play_cheer);
                book_points(true);
            } else {
                book_points(true);
                show_game_over();
                sound_cue(ctx, play_cheer);
            }
        }
        if (!s.combat_game) append_record();
    }

    image("start_image").set_visible(true);
    image("start_background_panel").set_visible(true);
    label("HINT_LABEL").set_visible(false);
    // The instruction stays visible only when a Combat game has just ended.
    if (!(over && s.combat_game)) label("instruction_label").set_visible(false);
    // For a problem that does not end the game, this is the only place its points are booked,
    // because the branch above books none; it runs only while GAME_OVER is hidden.
    if (!container("GAME_OVER").visible()) book_points(true);
}

// A claimed problem ends like a solved one, but the claim path has already stopped the problem,
// added its seconds, played the fanfare and booked its points.
void threeDM::end_of_claimed_problem() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;
    label("start_label").set_visible(true);
    image("start_background_panel").set_visible(true);

    if (s.combat_game) add_player_point(q_has_turn, +1);

    bool over = game_is_over();
    if (!over) {
        set_start_caption("Next Problem");
        correct_image_tick = 0;
        container("correct_image").set_visible(true);
        play_praise(ctx);
    } else {
        set_start_caption(s.combat_game ? "Play Again" : "show scores");
        if (s.combat_game) {
            announce_combat_winner();
        } else if (s.time_trial_game && !hint_used_in_game) {
            start_bonus_screen(game_total);
            // The claim's points are in the total already; only the bonus is added.
            game_total += static_cast<int>(number_value(label("your_bonus_number_label").caption()));
        } else {
            show_game_over();
            sound_cue(ctx, play_cheer);
        }
        if (!s.combat_game) append_record();
    }

    label("HINT_LABEL").set_visible(false);
    if (!(over && s.combat_game)) label("instruction_label").set_visible(false);
    forms::Image& start = image("start_image");
    forms::Image& panel = image("start_background_panel");
    start.set_visible(true);
    // The start caption sits 7 pixels below the panel's top, and its shadow sits 4 pixels right of
    // and below the button.
    label("start_label").set_top(panel.top() + 7);
    shape("start_dark").place(start.left() + 4, start.top() + 4);
    panel.set_visible(true);
    label("start_label").set_visible(true);
}

// ------------------------------------------------------------ the second timer

void threeDM::Timer2_Timer() {
    // In a Combat game, a false result from combat_clocks() skips the rest of this tick.
    if (context().state.combat_game && !combat_clocks()) return;
    blink_start_caption();
    time_trial_clock();
    step_panels(10);
}

// ------------------------------------------------------------ Combat

void threeDM::fail(FailKind kind) {
    // The turn is given up first. Its result goes on to after_failed_turn, which runs for every
    // kind after the switch has hidden what that failure left on the board.
    bool q = lose_turn();
    switch (kind) {
        case FAIL_STEP_ONE_MARK:
        case FAIL_STEP_TWO_MARK:
            show_player_labels();
            for (const char* name : {"first_step_panel", "step_one_label", "step_one_black_label"}) {
                control(name).set_visible(false);
            }
            if (kind == FAIL_STEP_TWO_MARK) {
                for (const char* name : {"second_step_panel", "second_step_label", "second_step_black_label"}) {
                    control(name).set_visible(false);
                }
            }
            break;
        // A failed claim hides only the panel and the step-one title; the black label under the
        // title stays.
        case FAIL_CLAIM:
            show_player_labels();
            image("first_step_panel").set_visible(false);
            label("step_one_label").set_visible(false);
            break;
        case FAIL_ANSWER_TIME:
            clear_board_for_time_out();
            break;
        case FAIL_NO_FIRST_CLICK:
            break;
    }
    after_failed_turn(q, kind);
}

// Cancels any flight before hiding the rows, so a trail already drawn is erased. It then resets
// the entry counters and the awaited operation, so the next player starts a fresh step one.
void threeDM::clear_board_for_time_out() {
    cancel_flight();
    step_one_right = false;
    step_one_begun = false;
    operands_clicked = 0;
    awaiting_operation = false;
    for (const char* name : {"PLUS_OPERATION_LABEL", "MINUS_OPERATION_LABEL", "TIMES_OPERATION_LABEL",
                             "division_operation_label", "second_step_plus_operation_label",
                             "second_step_minus_operation_label", "second_step_times_operation_label",
                             "second_step_division_operation_label", "ERASE_LABEL", "erase_image",
                             "erase_background_image", "erase_black_label", "erase_dark", "first_step_panel",
                             "second_step_panel", "step_one_label", "step_one_black_label", "second_step_label",
                             "second_step_black_label"}) {
        control(name).set_visible(false);
    }
    clear_step_one_row(true);
    clear_step_two_row();
    // The step-one answer and all three squares turn green again, which also gives each of them a
    // hand pointer until the line below takes it away.
    make_unused(3);
    image("first_step_answer_background").set_visible(false);
    for (int i = 0; i < 3; ++i) make_unused(i);
    // Green again, but only the player who takes the next turn may click them.
    give_squares_pointer(Pointer::NoDrop);
    show_unsolvable_button(true);
}

// Clicking the Combat label does nothing but beep.
void threeDM::combat_label_Click() { beep_when_sound_on(); }

}  // namespace quorbit
