/*
 * Runs the board of the number-puzzle window: button feedback, number trails, the instruction
 * line, hints, scoring, the game-over and bonus panels, the time-trial clock and two-player
 * Combat. Some scores live in captions: book_points reads a problem's points back from the score
 * and bonus labels. In Combat, a Q or P key gives that player the turn through take_turn, and
 * combat_clocks then times the first click and the answer. After a failed turn, a first buzz opens
 * a steal for the other player, while a later one ends the problem.
 */
#include "puzzle3/puzzle_window.h"

#include <cstdint>

#include "puzzle3/scoring.h"
#include "shell/game_menu.h"
#include "shell/numbers.h"
#include "shell/record_game.h"
#include "shell/sound_cues.h"

namespace quorbit {

namespace {

using forms::Pointer;

// A player whose labels have this back colour is out for now. player_gray(bool) reads the colour
// back, so the colour itself holds that state.
constexpr forms::Color LIGHT_GRAY{224, 224, 224};
constexpr forms::Color BLACK{0, 0, 0};

// Each array lists the controls that together draw one button, shown or hidden as a group.
const char* const ERASE_BUTTON[4] = {"ERASE_LABEL", "erase_image", "erase_background_image", "erase_black_label"};
const char* const UNSOLVABLE_BUTTON[4] = {"no_solution_label", "no_solution_black_label", "no_solution_image",
                                          "no_solution_background_shape"};

// The last characters of a caption, where the scores are read back from.
std::string last_chars(const std::string& text, std::size_t n) {
    // A text of n characters or fewer comes back whole. For a caption ending in 125, n = 3 gives
    // 125.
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

// In Combat the status-bar labels hold the scores, time_bonus showing Q's and
// total_game_score_label P's, which is why the single-player captions of those labels are skipped
// in Combat.
const Player Q{"q_player_label", "q_player_score_label", "q_player_border_shape", "q_combat_instructions_label",
               "time_bonus", "Q's Score  ", "Q"};
const Player P{"p_player_label", "p_player_score_label", "p_player_border_shape", "p_combat_instructions_label",
               "total_game_score_label", "P's Score  ", "P"};

// true selects Q and false selects P, as does every bool q in this file.
const Player& player(bool q) { return q ? Q : P; }

void stamp_walk(forms::Form& form, const forms::Container& picture, int from_x, int from_y, int to_x, int to_y,
                int steps) {
    // The products are 64-bit, so from times steps cannot overflow int. Each point is from + i * d
    // / steps, taken as one fraction over steps so only one rounding happens. Because i runs from
    // 1 to steps, the start is not stamped but the end is. Example: 100 to 300 in 200 steps gives
    // 101 at i = 1.
    std::int64_t dx = to_x - from_x;
    std::int64_t dy = to_y - from_y;
    for (int i = 1; i <= steps; ++i) {
        int x = static_cast<int>(round_half_even(from_x * std::int64_t{steps} + i * dx, steps));
        int y = static_cast<int>(round_half_even(from_y * std::int64_t{steps} + i * dy, steps));
        form.stamp(picture, x, y);
    }
}

}  // namespace

// ------------------------------------------------------------ the look of the board

void PuzzleWindow::press_feedback(forms::Control& pressed, forms::Control& look, int box_x, int box_y,
                                  std::function<bool()> on_press) {
    // Mouse down shows the look unless on_press returns false. Moving outside the box from 0 to
    // box_x and 0 to box_y hides it, and moving back in does not show it again.
    pressed.on_mouse_down = [&look, on_press = std::move(on_press)](int, int, int, int) {
        if (!on_press || on_press()) look.set_visible(true);
    };
    pressed.on_mouse_move = [&look, box_x, box_y](int, int, int x, int y) {
        if (x < 0 || x > box_x || y < 0 || y > box_y) look.set_visible(false);
    };
    // Wraps the click handler already set, so press_feedback must come after it. A handler set
    // later replaces this wrapper, and the look would then stay shown after a click.
    auto click = pressed.on_click;
    pressed.on_click = [&look, click] {
        look.set_visible(false);
        if (click) click();
    };
}

void PuzzleWindow::draw_number_trail(const forms::Container& cube, int from_x, int from_y, int to_x, int to_y) {
    // The drawn trail takes 200 stamps; erasing takes 20 and then a refresh.
    stamp_walk(*this, cube, from_x, from_y, to_x, to_y, 200);
}

void PuzzleWindow::erase_number_trail(const forms::Container& patch, int from_x, int from_y, int to_x, int to_y) {
    stamp_walk(*this, patch, from_x, from_y, to_x, to_y, 20);
    refresh();
}

void PuzzleWindow::say(const std::string& text, bool opaque, int left) {
    forms::Label& instruction = label("instruction_label");
    instruction.set_caption(text);
    // With opaque false, the label stays transparent over the board.
    instruction.set_transparent(!opaque);
    instruction.set_left(left);
    instruction.set_visible(true);
}

void PuzzleWindow::show_erase_button(bool on) {
    for (const char* name : ERASE_BUTTON) control(name).set_visible(on);
}

void PuzzleWindow::show_unsolvable_button(bool on) {
    // Showing is refused while has_unsolvable_problems is false; hiding always goes through.
    if (on && !has_unsolvable_problems()) return;
    for (const char* name : UNSOLVABLE_BUTTON) control(name).set_visible(on);
}

void PuzzleWindow::set_start_caption(const std::string& caption) {
    forms::Label& start = label("start_label");
    // Keeps the rest of the font and sets only the size to 12.
    forms::FontSpec font = start.font_spec();
    font.points = 12;
    start.set_font(font);
    start.set_caption(caption);
}

void PuzzleWindow::blink_start_caption() {
    forms::Label& start = label("start_label");
    if (!start.visible()) return;
    // An eight-step cycle that runs only while the caption shows: black at 0 and yellow at 5, so
    // it stays yellow for three calls in eight and black for five.
    blink_tick = (blink_tick + 1) % 8;
    if (blink_tick == 0) start.set_fore_color(BLACK);
    if (blink_tick == 5) start.set_fore_color(forms::colors::yellow);
}

void PuzzleWindow::give_squares_pointer(forms::Pointer pointer) {
    for (int i = 0; i < square_count(); ++i) label("puzzle_square", i).set_pointer(pointer);
}

// ------------------------------------------------------------ opening

void PuzzleWindow::apply_mode(GameMenu& menu) {
    GameState& s = context().state;
    // Outside Combat, a game that is not a time trial is the ten-problem game. Combat disables
    // parts of the menu, moves the hint and error labels and sets hint_delay to 1000.
    if (!s.combat_game) {
        if (!s.time_trial_game) s.set_mode(TEN_PROBLEM);
        menu.show_mode(s.game_type);
        return;
    }
    menu.disable_for_combat();
    label("HINT_LABEL").set_top(138);
    label("first_step_error_label").set_left(64);
    menu.show_mode(COMBAT);
    s.hint_delay = 1000;
}

void PuzzleWindow::place_combat_panel() {
    label("q_player_label").place(132, 220);
    label("p_player_label").place(391, 220);
    label("q_player_score_label").place(132, 266);
    label("p_player_score_label").place(391, 266);
    label("q_combat_instructions_label").place(132, 323);
    label("p_combat_instructions_label").place(132, 347);
    shape("q_player_border_shape").place(132, 220);
    shape("p_player_border_shape").place(391, 220);
    button("skip_problem_command").place(293, 371);
    button("skip_problem_command").set_pointer(Pointer::Hand);
    // Both scores start at 0, with captions to match.
    p_player_score = 0;
    q_player_score = 0;
    label("p_player_score_label").set_caption(player_score_caption(false, 0));
    label("q_player_score_label").set_caption(player_score_caption(true, 0));
}

// ------------------------------------------------------------ the problem start

void PuzzleWindow::announce_problem() {
    GameState& s = context().state;
    label("your_bonus_number_label").set_caption("0");
    // Combat numbers problems without an end, the ten-problem game shows "of 10", and a time trial
    // leaves the caption to time_trial_clock.
    if (plays_combat()) {
        label("Problem_number_label").set_caption("Problem " + spaced_number(s.problem_number));
    } else if (!s.time_trial_game) {
        label("Problem_number_label").set_caption("Problem " + spaced_number(s.problem_number) + " of 10");
    }
    for (const char* name : {"start_label", "start_image", "start_background_panel"}) control(name).set_visible(false);
    // In Combat, time_bonus shows Q's score, so it is not reset there.
    if (!plays_combat()) label("time_bonus").set_caption("Time Bonus 25");
}

// ------------------------------------------------------------ the first hint

void PuzzleWindow::reveal_first_hint() {
    sound_cue(context(), play_musica);
    shape("show_first_hint_dark").set_visible(false);
    label("HINT_LABEL").set_visible(true);
    // Both hint flags are set here; halve_for_hint also sets hint_used_in_game.
    hint_used = true;
    label("SHOW_FIRST_HINT_LABEL").set_visible(false);
    image("SHOW_FIRST_HINT_IMAGE").set_visible(false);
    hint_used_in_game = true;
}

void PuzzleWindow::halve_for_hint() {
    hint_used_in_game = true;
    problem_score = halved(problem_score);
    label("score_label").set_caption("Score " + spaced_number(problem_score));
}

// ------------------------------------------------------------ points and the end of a game

void PuzzleWindow::book_points(bool with_bonus) {
    GameState& s = context().state;
    // The problem's points come back from the last three characters of the score caption. The
    // bonus comes from its own label, which announce_problem resets to 0.
    int points = static_cast<int>(number_value(last_chars(label("score_label").caption(), 3)));
    if (with_bonus) points += static_cast<int>(number_value(label("your_bonus_number_label").caption()));
    game_total += points;
    // In Combat this only adds to game_total, because the average and total labels carry the
    // players' scores there.
    if (plays_combat()) return;
    forms::Label& average = label("average_score_label");
    average.set_visible(true);
    // A time trial shows no average; otherwise average_score works from game_total and
    // problem_number.
    average.set_caption(s.time_trial_game ? ""
                                          : "Average Score" +
                                                spaced_number(average_score(game_total, s.problem_number)));
    shown_total = game_total;
    label("total_game_score_label").set_caption("Total Score  " + plain_number(game_total));
}

void PuzzleWindow::penalty() {
    problem_score = halved(problem_score);
    label("score_label").set_caption("Score " + spaced_number(problem_score));
    time_bonus_lost = true;
    // The bonus caption drops to 0 outside Combat; time_bonus_lost is set in every mode.
    if (!plays_combat()) label("time_bonus").set_caption("Time Bonus 0");
}

void PuzzleWindow::show_game_over() {
    forms::Container& panel = container("GAME_OVER");
    panel.zorder(0);
    panel.set_visible(true);
    // game_over_tick is this panel's counter in step_panels; resetting it here gives the panel its
    // full time.
    game_over_tick = 0;
}

void PuzzleWindow::announce_combat_winner() {
    say("Click on the Play Again button to start another game.", false);
    sound_cue(context(), play_cheer);
    // Only a strictly higher Q score names Player Q, so a tie names Player P.
    std::string winner = q_player_score > p_player_score ? "Player Q" : "Player P";
    label("advanced_well_done_label").set_caption("Well Done, " + winner + "!!! ");
    show_game_over();
}

void PuzzleWindow::start_bonus_screen(int total) {
    forms::Context& ctx = context();
    // The bonus is added to the total, and each of the three numbers may be moved by
    // bonus_number_left when it returns a value.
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
    // shown_total now includes the bonus; append_record records whatever shown_total holds.
    shown_total = new_total;
    if (!plays_combat()) {
        label("total_game_score_label").set_caption("Total Score " + spaced_number(new_total));
    }
    label("total_game_score_label").set_visible(true);
    sound_cue(ctx, play_5applaus);
    forms::Container& screen = container("hint_bonus_screen");
    screen.zorder(0);
    screen.set_visible(true);
    // This screen shares game_over_tick with the game-over panel. step_panels ends the screen
    // after ten seconds, and show_game_over then resets the counter for the panel's eight.
    game_over_tick = 0;
}

void PuzzleWindow::end_bonus_screen() {
    forms::Container& screen = container("hint_bonus_screen");
    screen.set_visible(false);
    for (forms::Control* c : all_controls()) {
        // Each control inside the screen is hidden too, not only the container.
        if (c->parentWidget() == &screen) c->set_visible(false);
    }
    show_game_over();
    sound_cue(context(), play_cheer);
}

void PuzzleWindow::step_panels(int ticks_per_second) {
    // Time-outs are counted in calls. With ticks_per_second at 10, the game-over panel closes
    // after 80 calls, correct_image after 20 and the bonus screen after 100.
    if (container("GAME_OVER").visible() && ++game_over_tick >= 8 * ticks_per_second) {
        container("GAME_OVER").set_visible(false);
        game_over_tick = 0;
    }
    if (container("correct_image").visible() && ++correct_image_tick >= 2 * ticks_per_second) {
        container("correct_image").set_visible(false);
        correct_image_tick = 0;
    }
    if (container("hint_bonus_screen").visible() && ++game_over_tick >= 10 * ticks_per_second) end_bonus_screen();
}

void PuzzleWindow::time_trial_clock() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;
    if (!s.time_trial_game || plays_combat() || !problem_active) return;
    // Time left is the trial's seconds minus those used by earlier problems and by this one. For
    // example, 150 - 100 - 20 gives 30, and nothing below 0 is shown.
    int remaining = s.time_trial_seconds - game_seconds - whole_seconds(ctx.clock().elapsed_ms(problem_start_time));
    label("Problem_number_label").set_caption(remaining > 0 ? "Time Left" + spaced_number(remaining) : "Time Left 0");
}

void PuzzleWindow::append_record() { record_game(context(), shown_total); }

// ------------------------------------------------------------ Combat

bool PuzzleWindow::plays_combat() const { return context().state.combat_game; }

std::string PuzzleWindow::player_score_caption(bool, int points) const { return "Score " + plain_number(points); }

void PuzzleWindow::Form_KeyPress(int& key_ascii) {
    // Keys count only while key preview is on; take_turn turns it off and after_failed_turn turns
    // it on.
    if (!plays_combat() || !key_preview()) return;
    bool q = key_ascii == 'q' || key_ascii == 'Q';
    bool p = key_ascii == 'p' || key_ascii == 'P';
    // A player may buzz only without the turn and while not greyed out.
    if (q && !q_has_turn && !player_gray(true)) take_turn(true);
    if (p && !p_has_turn && !player_gray(false)) take_turn(false);
}

bool PuzzleWindow::player_gray(bool q) { return label(player(q).label).back_color() == LIGHT_GRAY; }

void PuzzleWindow::player_gray(bool q, bool gray) {
    const Player& who = player(q);
    label(who.label).set_back_color(gray ? LIGHT_GRAY : BLACK);
    label(who.score_label).set_back_color(gray ? LIGHT_GRAY : BLACK);
}

void PuzzleWindow::take_turn(bool q) {
    forms::Context& ctx = context();
    image("no_solution_image").set_pointer(Pointer::Hand);
    button("skip_problem_command").set_visible(false);
    button("skip_problem_command").set_enabled(false);
    steal_active = false;
    label("average_score_label").set_visible(true);
    // Key preview goes off so no second key can buzz during this turn. buzz_count then decides in
    // after_failed_turn whether a steal follows.
    set_key_preview(false);
    ++buzz_count;
    q_has_turn = q;
    p_has_turn = !q;
    // buzz_time starts the first-click clock in combat_clock.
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
    give_squares_pointer(Pointer::Hand);
}

void PuzzleWindow::add_player_point(bool q, int change) {
    int& points = q ? q_player_score : p_player_score;
    points += change;
    const Player& who = player(q);
    label(who.score_label).set_caption(player_score_caption(q, points));
    // Writes the score to both the panel and the status bar, then takes the turn and the first
    // click away from that player.
    label(who.status).set_caption(who.status_text + plain_number(points));
    (q ? q_has_turn : p_has_turn) = false;
    (q ? q_first_click_done : p_first_click_done) = false;
}

bool PuzzleWindow::combat_clocks() {
    forms::Context& ctx = context();
    if (steal_active) {
        // During a steal only the steal countdown runs, and false is returned. With steal_time 10,
        // the caption reads 0 at 10 and the steal closes once elapsed exceeds 10.
        int elapsed = rounded_seconds(ctx.clock().elapsed_ms(steal_start_time));
        forms::Label& clock = label("average_score_label");
        clock.set_caption("Steal Time " + plain_number(steal_time - elapsed));
        clock.set_visible(true);
        if (elapsed > steal_time) close_steal();
        return false;
    }
    // The clock label is hidden while nobody holds the turn.
    if (!p_has_turn && !q_has_turn) label("average_score_label").set_visible(false);
    combat_clock(true);
    combat_clock(false);
    return true;
}

bool PuzzleWindow::error_mark_shown() {
    for (const char* name : {"first_step_error_image", "second_step_error_image", "third_step_error_image"}) {
        // A control that cannot be found counts as not shown.
        if (forms::Control* mark = find_control(name); mark && mark->visible()) return true;
    }
    return false;
}

void PuzzleWindow::combat_clock(bool q) {
    bool holds = q ? q_has_turn : p_has_turn;
    if (!holds) return;
    forms::Context& ctx = context();
    bool clicked = q ? q_first_click_done : p_first_click_done;
    std::string too_long = std::string("Sorry, Player ") + player(q).name + ", you took too long to answer.";
    forms::Label& clock = label("average_score_label");
    // There are two phases. Before the first click, time runs from the buzz against
    // first_click_limit; after it, time runs from the first click against answer_time_limit.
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
    // While an error mark shows, the check and the caption pause, but elapsed still runs from
    // first_click_time, so that time counts once the mark goes.
    if (error_mark_shown()) return;
    int elapsed = rounded_seconds(ctx.clock().elapsed_ms(first_click_time));
    if (elapsed > answer_time_limit) {
        say(too_long, false);
        fail(FAIL_ANSWER_TIME);
        return;
    }
    clock.set_caption("Time Left " + plain_number(answer_time_limit - elapsed));
}

bool PuzzleWindow::lose_turn() {
    // q is read before add_player_point clears the turn flag. If neither flag is set, P loses the
    // point.
    bool q = q_has_turn;
    add_player_point(q, -1);
    shape(player(q).border).set_visible(false);
    give_squares_pointer(Pointer::NoDrop);
    player_gray(q, true);
    button("skip_problem_command").set_visible(false);
    button("skip_problem_command").set_enabled(false);
    return q;
}

void PuzzleWindow::after_failed_turn(bool q, FailKind kind) {
    // Any buzz count but 1 ends the problem; after the first buzz, the other player may steal.
    if (buzz_count != 1) {
        end_combat_problem();
        return;
    }
    const Player& other = player(!q);
    button("skip_problem_command").set_visible(true);
    button("skip_problem_command").set_enabled(true);
    image("no_solution_image").set_pointer(Pointer::NoDrop);
    label(other.keys).set_visible(true);
    steal_active = true;
    steal_start_time = context().clock().now_ms();
    player_gray(!q, false);
    set_key_preview(true);
    // The unsolvable button returns only after a wrong step mark, and both players' labels only
    // after an answer time-out.
    if (kind == FAIL_STEP_ONE_MARK || kind == FAIL_STEP_TWO_MARK) show_unsolvable_button(true);
    if (kind == FAIL_ANSWER_TIME) show_player_labels();
}

void PuzzleWindow::show_player_labels() {
    for (const char* name : {Q.label, Q.score_label, P.label, P.score_label}) label(name).set_visible(true);
}

// The problem is over without a solution: the hint shows the way, and the
// start button leads on.
void PuzzleWindow::end_combat_problem() {
    label("HINT_LABEL").set_visible(true);
    say("Please click on next problem button.", false);
    for (const char* name : UNSOLVABLE_BUTTON) control(name).set_visible(false);
    set_start_caption("Next Problem");
    for (const char* name : {"start_label", "start_image", "start_background_panel"}) control(name).set_visible(true);
    // problem_active false also stops time_trial_clock.
    problem_active = false;
}

// Every player still invited to press a key loses the chance.
void PuzzleWindow::withdraw_waiting_players() {
    for (bool q : {true, false}) {
        const Player& who = player(q);
        if (!label(who.keys).visible()) continue;
        label(who.keys).set_visible(false);
        shape(who.border).set_visible(false);
        give_squares_pointer(Pointer::NoDrop);
        player_gray(q, true);
    }
}

void PuzzleWindow::close_steal() {
    // Ends a steal that ran out: the waiting player is withdrawn and the problem ends as it does
    // after a second failure.
    steal_active = false;
    button("skip_problem_command").set_visible(false);
    button("skip_problem_command").set_enabled(false);
    label("HINT_LABEL").set_visible(true);
    withdraw_waiting_players();
    end_combat_problem();
}

void PuzzleWindow::skip_problem_command_Click() {
    sound_cue(context(), play_musica);
    // The waiting player passes, with the same end as a steal that runs out.
    button("skip_problem_command").set_visible(false);
    withdraw_waiting_players();
    end_combat_problem();
}

void PuzzleWindow::beep_when_sound_on() {
    // Unlike sign_image_Click in the warm-up tutorial, this beep follows the sound setting.
    if (context().state.sound_on) context().sound().beep();
}

}  // namespace quorbit
