// The three-number window's scoring, hints, claims, game modes and the end of
// a game: the running bonus, penalties, booking, SEE HINT, UNSOLVABLE, the end
// of a problem and of a game, the Time Trial clock and bonus, and Combat.
#include "puzzle3/scoring.h"
#include "puzzle3/threeDM.h"
#include "shell/numbers.h"
#include "shell/record_game.h"
#include "shell/sound_cues.h"

namespace quorbit {

namespace {

using forms::Pointer;

constexpr forms::Color LIGHT_GRAY{224, 224, 224};
constexpr forms::Color BLACK{0, 0, 0};

const char* const UNSOLVABLE_BUTTON[4] = {"no_solution_label", "no_solution_black_label", "no_solution_image",
                                          "no_solution_background_shape"};
const char* const NEXT_PROBLEM_PLEASE = "Please click on next problem button.";

// The last characters of a caption, where the scores are read back from.
std::string last_chars(const std::string& text, std::size_t n) {
    return text.size() <= n ? text : text.substr(text.size() - n);
}

struct Player {
    const char* label;
    const char* score_label;
    const char* border;
    const char* keys;
    const char* status;  // the status-bar label with the player's score
    const char* status_text;
    const char* name;
};

const Player Q{"q_player_label", "q_player_score_label", "q_player_border_shape", "q_combat_instructions_label",
               "time_bonus", "Q's Score  ", "Q"};
const Player P{"p_player_label", "p_player_score_label", "p_player_border_shape", "p_combat_instructions_label",
               "total_game_score_label", "P's Score  ", "P"};

const Player& player(bool q) { return q ? Q : P; }

}  // namespace

// ------------------------------------------------------------ the clock of a problem

void threeDM::Timer1_Timer() {
    if (!problem_active) return;
    forms::Context& ctx = context();
    std::int64_t elapsed = ctx.clock().elapsed_ms(problem_start_time);

    if (!step_one_begun && !label("HINT_LABEL").visible() &&
        elapsed > std::int64_t{ctx.state.hint_delay} * 1000 && !label("SHOW_FIRST_HINT_LABEL").visible()) {
        if (ctx.state.sound_on) ctx.sound().beep();
        label("SHOW_FIRST_HINT_LABEL").set_visible(true);
        image("SHOW_FIRST_HINT_IMAGE").set_visible(true);
    }
    running_bonus(elapsed);
    land();
}

void threeDM::running_bonus(std::int64_t elapsed) {
    if (time_bonus_lost) return;
    bool combat = context().state.combat_game;
    if (hint_used) {
        if (!combat) label("time_bonus").set_caption("Time Bonus  0");
        label("score_label").set_caption("Score " + spaced_number(problem_score));
        return;
    }
    std::optional<int> bonus = three_number_time_bonus(level(), elapsed);
    if (!bonus) return;
    if (!combat) label("time_bonus").set_caption("Time Bonus " + spaced_number(*bonus));
    label("score_label").set_caption("Score " + spaced_number(FULL_PROBLEM_SCORE + *bonus));
}

// ------------------------------------------------------------ points

void threeDM::show_score(int points) { label("score_label").set_caption("Score " + spaced_number(points)); }

void threeDM::penalty() {
    problem_score = halved(problem_score);
    show_score(problem_score);
    time_bonus_lost = true;
    if (!context().state.combat_game) label("time_bonus").set_caption("Time Bonus 0");
}

void threeDM::book_points(bool with_bonus) {
    GameState& s = context().state;
    int points = static_cast<int>(number_value(last_chars(label("score_label").caption(), 3)));
    if (with_bonus) points += static_cast<int>(number_value(label("your_bonus_number_label").caption()));
    game_total += points;
    if (s.combat_game) return;
    forms::Label& average = label("average_score_label");
    average.set_visible(true);
    average.set_caption(s.time_trial_game ? ""
                                          : "Average Score" +
                                                spaced_number(average_score(game_total, s.problem_number)));
    shown_total = game_total;
    label("total_game_score_label").set_caption("Total Score  " + plain_number(game_total));
}

// ------------------------------------------------------------ hints and claims

void threeDM::SHOW_FIRST_HINT_IMAGE_Click() {
    forms::Context& ctx = context();
    sound_cue(ctx, play_musica);
    shape("show_first_hint_dark").set_visible(false);
    label("HINT_LABEL").set_visible(true);
    hint_used = true;
    label("SHOW_FIRST_HINT_LABEL").set_visible(false);
    image("SHOW_FIRST_HINT_IMAGE").set_visible(false);
    hint_used_in_game = true;
    if (level() >= 2) {
        problem_score = halved(problem_score);
        show_score(problem_score);
    }
}

void threeDM::no_solution_image_Click() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;
    forms::Image& button = image("no_solution_image");
    if (button.pointer() == Pointer::NoDrop) {
        ctx.sound().beep();
        return;
    }
    // A claim waits until a number on its way has landed.
    if (!problem_active || fly_pending[fly_source]) {
        sound_cue(ctx, play_m_error);
        return;
    }
    sound_cue(ctx, play_musica);
    shape("no_solution_dark").set_visible(false);
    for (const char* name : UNSOLVABLE_BUTTON) control(name).set_visible(false);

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
    const GameState& s = context().state;
    if (s.combat_game) return p_player_score >= 5 || q_player_score >= 5;
    if (s.time_trial_game) return game_seconds >= s.time_trial_seconds;
    return s.problem_number >= 10;
}

void threeDM::set_start_caption(const std::string& caption) {
    forms::Label& start = label("start_label");
    forms::FontSpec font = start.font_spec();
    font.points = 12;
    start.set_font(font);
    start.set_caption(caption);
}

void threeDM::show_game_over() {
    forms::Container& panel = container("GAME_OVER");
    panel.zorder(0);
    panel.set_visible(true);
    game_over_tick = 0;
}

void threeDM::end_of_solved_problem() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;
    sound_cue(ctx, play_tada);
    label("start_label").set_visible(true);
    image("start_background_panel").set_visible(true);
    problem_active = false;
    game_seconds += whole_seconds(ctx.clock().elapsed_ms(problem_start_time));

    if (s.combat_game) add_player_point(q_has_turn, +1);

    bool over = game_is_over();
    if (!over) {
        set_start_caption("Next Problem ");
        forms::Image& start = image("start_image");
        start.set_top(52);
        shape("start_dark").place(start.left() + 4, start.top() + 4);
        label("start_label").set_top(1);
        correct_image_tick = 0;
        container("correct_image").set_visible(true);
        for (const char* name : UNSOLVABLE_BUTTON) control(name).set_visible(false);
        play_praise(ctx);
    } else {
        set_start_caption(s.combat_game ? "Play Again" : "show scores");
        if (s.combat_game) {
            announce_combat_winner();
        } else if (s.time_trial_game && !hint_used_in_game) {
            start_bonus_screen(game_total + static_cast<int>(number_value(
                                                last_chars(label("score_label").caption(), 3))));
        } else {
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
    if (!(over && s.combat_game)) label("instruction_label").set_visible(false);
    if (!container("GAME_OVER").visible()) book_points(true);
}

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
    label("start_label").set_top(panel.top() + 7);
    shape("start_dark").place(start.left() + 4, start.top() + 4);
    panel.set_visible(true);
    label("start_label").set_visible(true);
}

// ------------------------------------------------------------ the end of a game

void threeDM::announce_combat_winner() {
    say("Click on the Play Again button to start another game.", false);
    sound_cue(context(), play_cheer);
    std::string winner = q_player_score > p_player_score ? "Player Q" : "Player P";
    label("advanced_well_done_label").set_caption("Well Done, " + winner + "!!! ");
    show_game_over();
}

void threeDM::start_bonus_screen(int total) {
    forms::Context& ctx = context();
    int bonus = time_trial_bonus(total);
    int new_total = total + bonus;
    struct Row {
        const char* name;
        int value;
    } rows[] = {{"your_score_number_label", total}, {"your_bonus_number_label", bonus},
                {"your_new_score_number_label", new_total}};
    for (const auto& row : rows) {
        forms::Label& number = label(row.name);
        number.set_caption(spaced_number(row.value));
        if (std::optional<int> left = bonus_number_left(row.value)) number.set_left(*left);
        number.set_visible(true);
    }
    shown_total = new_total;
    if (!ctx.state.combat_game) {
        label("total_game_score_label").set_caption("Total Score " + spaced_number(new_total));
    }
    label("total_game_score_label").set_visible(true);
    sound_cue(ctx, play_5applaus);
    forms::Container& screen = container("hint_bonus_screen");
    screen.zorder(0);
    screen.set_visible(true);
    game_over_tick = 0;
}

void threeDM::end_bonus_screen() {
    forms::Container& screen = container("hint_bonus_screen");
    screen.set_visible(false);
    for (forms::Control* c : all_controls()) {
        if (c->parentWidget() == &screen) c->set_visible(false);
    }
    show_game_over();
    sound_cue(context(), play_cheer);
}

void threeDM::append_record() { record_game(context(), shown_total); }

// ------------------------------------------------------------ the second timer

void threeDM::Timer2_Timer() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;

    if (s.combat_game) {
        if (steal_active) {
            int elapsed = rounded_seconds(ctx.clock().elapsed_ms(steal_start_time));
            forms::Label& clock = label("average_score_label");
            clock.set_caption("Steal Time " + plain_number(steal_time - elapsed));
            clock.set_visible(true);
            if (elapsed > steal_time) close_steal();
            return;
        }
        if (!p_has_turn && !q_has_turn) label("average_score_label").set_visible(false);
        combat_clock(true);
        combat_clock(false);
    }

    forms::Label& start = label("start_label");
    if (start.visible()) {
        blink_tick = (blink_tick + 1) % 8;
        if (blink_tick == 0) start.set_fore_color(BLACK);
        if (blink_tick == 5) start.set_fore_color(forms::colors::yellow);
    }

    if (s.time_trial_game && !s.combat_game && problem_active) {
        int remaining = s.time_trial_seconds - game_seconds -
                        whole_seconds(ctx.clock().elapsed_ms(problem_start_time));
        label("Problem_number_label").set_caption(remaining > 0 ? "Time Left" + spaced_number(remaining)
                                                                : "Time Left 0");
    }

    if (container("GAME_OVER").visible() && ++game_over_tick >= 80) {
        container("GAME_OVER").set_visible(false);
        game_over_tick = 0;
    }
    if (container("correct_image").visible() && ++correct_image_tick >= 20) {
        container("correct_image").set_visible(false);
        correct_image_tick = 0;
    }
    if (container("hint_bonus_screen").visible() && ++game_over_tick >= 100) end_bonus_screen();
}

// ------------------------------------------------------------ Combat

void threeDM::Form_KeyPress(int& key_ascii) {
    GameState& s = context().state;
    if (!s.combat_game || !key_preview()) return;
    bool q = key_ascii == 'q' || key_ascii == 'Q';
    bool p = key_ascii == 'p' || key_ascii == 'P';
    if (q && !q_has_turn && !player_gray(true)) take_turn(true);
    if (p && !p_has_turn && !player_gray(false)) take_turn(false);
}

bool threeDM::player_gray(bool q) { return label(player(q).label).back_color() == LIGHT_GRAY; }

void threeDM::player_gray(bool q, bool gray) {
    const Player& who = player(q);
    label(who.label).set_back_color(gray ? LIGHT_GRAY : BLACK);
    label(who.score_label).set_back_color(gray ? LIGHT_GRAY : BLACK);
}

void threeDM::take_turn(bool q) {
    forms::Context& ctx = context();
    image("no_solution_image").set_pointer(Pointer::Hand);
    button("skip_problem_command").set_visible(false);
    button("skip_problem_command").set_enabled(false);
    steal_active = false;
    label("average_score_label").set_visible(true);
    set_key_preview(false);
    ++buzz_count;
    q_has_turn = q;
    p_has_turn = !q;
    buzz_time = ctx.clock().now_ms();
    const Player& who = player(q);
    shape(who.border).set_visible(true);
    label(who.label).set_visible(true);
    label(who.score_label).set_visible(true);
    player_gray(!q, true);
    say(q ? "Player Q please click on the first number of your solution."
          : "Player P please click on first number of your solution.",
        false);
    label(Q.keys).set_visible(false);
    label(P.keys).set_visible(false);
    for (int i = 0; i < 3; ++i) label("puzzle_square", i).set_pointer(Pointer::Hand);
}

void threeDM::add_player_point(bool q, int change) {
    int& points = q ? q_player_score : p_player_score;
    points += change;
    const Player& who = player(q);
    label(who.score_label).set_caption("Score " + plain_number(points));
    label(who.status).set_caption(who.status_text + plain_number(points));
    (q ? q_has_turn : p_has_turn) = false;
    (q ? q_first_click_done : p_first_click_done) = false;
}

void threeDM::combat_clock(bool q) {
    bool holds = q ? q_has_turn : p_has_turn;
    if (!holds) return;
    forms::Context& ctx = context();
    bool clicked = q ? q_first_click_done : p_first_click_done;
    std::string too_long = std::string("Sorry, Player ") + player(q).name + ", you took too long to answer.";
    forms::Label& clock = label("average_score_label");
    if (!clicked) {
        int elapsed = rounded_seconds(ctx.clock().elapsed_ms(buzz_time));
        if (elapsed > first_click_limit) {
            say(too_long, false);
            fail(FAIL_NO_FIRST_CLICK);
            return;
        }
        clock.set_caption("Time Left " + plain_number(first_click_limit - elapsed));
        return;
    }
    if (label("first_step_error_label").visible() || label("SECOND_STEP_ERROR_LABEL").visible()) return;
    int elapsed = rounded_seconds(ctx.clock().elapsed_ms(first_click_time));
    if (elapsed > answer_time_limit) {
        say(too_long, false);
        fail(FAIL_ANSWER_TIME);
        return;
    }
    clock.set_caption("Time Left " + plain_number(answer_time_limit - elapsed));
}

void threeDM::fail(FailKind kind) {
    forms::Context& ctx = context();
    bool q = q_has_turn;
    const Player& who = player(q);
    add_player_point(q, -1);
    shape(who.border).set_visible(false);
    for (int i = 0; i < 3; ++i) label("puzzle_square", i).set_pointer(Pointer::NoDrop);
    player_gray(q, true);
    button("skip_problem_command").set_visible(false);
    button("skip_problem_command").set_enabled(false);

    auto show_player_labels = [this] {
        for (const char* name : {Q.label, Q.score_label, P.label, P.score_label}) label(name).set_visible(true);
    };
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

    if (buzz_count == 1) {
        const Player& other = player(!q);
        button("skip_problem_command").set_visible(true);
        button("skip_problem_command").set_enabled(true);
        image("no_solution_image").set_pointer(Pointer::NoDrop);
        label(other.keys).set_visible(true);
        steal_active = true;
        steal_start_time = ctx.clock().now_ms();
        player_gray(!q, false);
        set_key_preview(true);
        if (kind == FAIL_STEP_ONE_MARK || kind == FAIL_STEP_TWO_MARK) {
            if (level() >= 3) for (const char* name : UNSOLVABLE_BUTTON) control(name).set_visible(true);
        }
        if (kind == FAIL_ANSWER_TIME) show_player_labels();
        return;
    }
    end_combat_problem();
}

// The problem is over without a solution: the hint shows the way, and the
// start button leads on.
void threeDM::end_combat_problem() {
    label("HINT_LABEL").set_visible(true);
    say(NEXT_PROBLEM_PLEASE, false);
    for (const char* name : UNSOLVABLE_BUTTON) control(name).set_visible(false);
    set_start_caption("Next Problem");
    for (const char* name : {"start_label", "start_image", "start_background_panel"}) control(name).set_visible(true);
    problem_active = false;
}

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
    make_unused(3);
    image("first_step_answer_background").set_visible(false);
    for (int i = 0; i < 3; ++i) make_unused(i);
    if (level() >= 3) for (const char* name : UNSOLVABLE_BUTTON) control(name).set_visible(true);
}

// Every player still invited to press a key loses the chance.
void threeDM::withdraw_waiting_players() {
    for (bool q : {true, false}) {
        const Player& who = player(q);
        if (!label(who.keys).visible()) continue;
        label(who.keys).set_visible(false);
        shape(who.border).set_visible(false);
        for (int i = 0; i < 3; ++i) label("puzzle_square", i).set_pointer(Pointer::NoDrop);
        player_gray(q, true);
    }
}

void threeDM::close_steal() {
    steal_active = false;
    button("skip_problem_command").set_visible(false);
    button("skip_problem_command").set_enabled(false);
    label("HINT_LABEL").set_visible(true);
    withdraw_waiting_players();
    end_combat_problem();
}

void threeDM::skip_problem_command_Click() {
    sound_cue(context(), play_musica);
    button("skip_problem_command").set_visible(false);
    withdraw_waiting_players();
    end_combat_problem();
}

void threeDM::combat_label_Click() {
    if (context().state.sound_on) context().sound().beep();
}

}  // namespace quorbit
