// What the three puzzle windows share: the main-window behaviour, the pressed
// look of their buttons, the trail of a flying number, the instruction line,
// the start button and its blink, booking a problem's points, the end panels
// and the Time Trial bonus, the Time Trial clock, and Combat's players, keys,
// turns, steals and Skip Problem. Each game passes in where it differs (the
// number of squares, how often its panel timer ticks, a player's caption).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "forms/form.h"
#include "shell/quitting.h"

namespace quorbit {
class GameMenu;
}

namespace quorbit {

class PuzzleWindow : public MainForm {
public:
    using MainForm::MainForm;

    // The problem.
    int target_number = 0;
    bool unsolvable_problem = false;
    int unsolvable_count = 0;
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

    // The game.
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
    int first_click_limit = 0;
    int answer_time_limit = 0;
    int steal_time = 0;

    void Form_KeyPress(int& key_ascii) override;
    void skip_problem_command_Click();

    enum FailKind { FAIL_NO_FIRST_CLICK, FAIL_ANSWER_TIME, FAIL_STEP_ONE_MARK, FAIL_STEP_TWO_MARK, FAIL_CLAIM };

protected:
    // --- what each game says about itself ---
    virtual int square_count() const = 0;
    virtual int level() const = 0;
    // Whether the level poses unsolvable problems (levels 3 and 4 of the
    // three- and four-number games).
    virtual bool has_unsolvable_problems() const { return level() >= 3; }
    // A player's own score caption.
    virtual std::string player_score_caption(bool q, int points) const;
    // Whether this window plays Combat now (the five-number game never does,
    // whatever mode is left over in the shared state).
    virtual bool plays_combat() const;
    // A failed Combat turn: each game clears its board its own way.
    virtual void fail(FailKind kind) = 0;

    // --- the look of the board ---
    // Shows `look` while the mouse button is held down on `pressed`. A
    // movement reported beyond the box (twips from the control's top left;
    // the limits themselves are inside) hides it, and so does the click.
    // `on_press` runs first and says whether to show the look (it may place it).
    void press_feedback(forms::Control& pressed, forms::Control& look, int box_x, int box_y,
                        std::function<bool()> on_press = {});

    // The trail of a flying number: 200 stamps of the cube picture from one
    // point to another (pixels), and its wipe, 20 stamps of a patch in the
    // window's colour followed by a repaint.
    void draw_number_trail(const forms::Container& cube, int from_x, int from_y, int to_x, int to_y);
    void erase_number_trail(const forms::Container& patch, int from_x, int from_y, int to_x, int to_y);

    // The instruction line: guidance on a transparent ground, complaints on yellow.
    void say(const std::string& text, bool opaque, int left = 123);
    void show_erase_button(bool on);
    // Showing the UNSOLVABLE button happens only at the levels that have it.
    void show_unsolvable_button(bool on);
    // The start button's caption at the smaller size of the game's buttons.
    void set_start_caption(const std::string& caption);
    // The start caption blinks while it shows: yellow 0.3 s, black 0.5 s at
    // ten ticks a second.
    void blink_start_caption();
    void give_squares_pointer(forms::Pointer pointer);

    // --- opening ---
    // The mode's check marks; Combat also moves the hint and the first error
    // text, disables what Combat does not lead to and turns hints off.
    void apply_mode(GameMenu& menu);
    // The two players' labels, frames and Skip Problem in their places.
    void place_combat_panel();

    // --- the problem start ---
    // The problem's number in the status bar (a Time Trial leaves it to its
    // clock), the start button hidden, the bonus caption at its start value.
    void announce_problem();

    // --- the first hint ---
    // Shows the hint prepared at the problem start; the caller applies its
    // game's price.
    void reveal_first_hint();
    // Half the points for a hint.
    void halve_for_hint();

    // --- points and the end of a game ---
    // Adds the problem's points as its score caption shows them (and the
    // bonus label's, when asked) to the game total, with the status captions.
    void book_points(bool with_bonus);
    // Half the points, the bonus gone, for a wrong step or a wrong claim.
    void penalty();
    void show_game_over();
    void announce_combat_winner();
    void start_bonus_screen(int total);
    void end_bonus_screen();
    // The end panels' clocks, for a timer that ticks `ticks_per_second` times
    // a second: GAME_OVER 8 s, the correct panel 2 s, the bonus screen 10 s.
    void step_panels(int ticks_per_second);
    // The Time Trial clock of the problem on the board.
    void time_trial_clock();
    void append_record();

    // --- Combat ---
    bool player_gray(bool q);
    void player_gray(bool q, bool gray);
    void take_turn(bool q);
    void add_player_point(bool q, int change);
    void withdraw_waiting_players();
    void end_combat_problem();
    void close_steal();
    // The steal and answer clocks; false when the steal clock ran this tick,
    // which then does nothing else.
    bool combat_clocks();
    // A red mark waits for its click: the answer clock stands meanwhile.
    bool error_mark_shown();
    // The turn's player loses a point and the turn; returns whether it was Q.
    bool lose_turn();
    // After a failed turn: the other player's steal opens on a first try;
    // after a steal the problem is over.
    void after_failed_turn(bool q, FailKind kind);
    void show_player_labels();
    void beep_when_sound_on();

private:
    void combat_clock(bool q);
};

}  // namespace quorbit
