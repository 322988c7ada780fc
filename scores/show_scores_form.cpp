/*
 * Fills the score board when it loads. It reads the statistics from the player file once and
 * writes the titles, scores, recent-game count and high-score line into labels and their black
 * shadows. It then either shows the promotion panel or starts Timer1. Each Timer1 tick hides the
 * promotion panel once its time is up and advances both rank ladders: the game ladder on labels 0
 * to 7 and the average ladder on labels 8 to 15. Their ticks are counted in game_ladder_tick and
 * average_ladder_tick, which Form_Load sets back to 0. Play Same Level Again opens the window that
 * plays the current game code.
 */
#include "scores/show_scores_form.h"

#include "shell/numbers.h"
#include "shell/sound_cues.h"

namespace quorbit {

namespace {

struct Titles {
    std::string level;
    std::string level_number;
    std::string game_name;
};

// Decodes a game code into the board's three titles: -1 is the intermediate warm-up, -2 to -5 are
// the basic warm-ups of the four operations in order, 0 is the advanced warm-up, and 1 to 12 are
// the puzzle levels, four per game. For code 6, game is 1 and level is 2, giving "4 Numbers Game",
// " LEVEL" followed by spaced_number(2), and "4 Numbers Puzzle Game".
Titles titles_of(int game_code) {
    static const char* const operations[] = {" Addition", " Subtraction", " Multiplication", " Division"};
    if (game_code == -1) return {"Warm-up Game", "Intermediate ", "Intermediate Warm-up Game"};
    if (game_code <= -2) {
        std::string operation = operations[-2 - game_code];
        return {"Basic Warm-up Game", operation, "Basic Warm-up Game  -" + operation};
    }
    if (game_code == 0) return {"Warm-up Game", "Advanced", "Warm-up Game"};
    int game = (game_code - 1) / 4;  // 0, 1, 2: three-, four-, five-number
    int level = (game_code - 1) % 4 + 1;
    std::string numbers = std::to_string(game + 3) + " Numbers";
    return {numbers + " Game", " LEVEL" + spaced_number(level), numbers + " Puzzle Game"};
}

// The window that plays a game code.
const char* game_window(int game_code) {
    // Uses the same grouping as titles_of: warm-up codes 0 and below go to the multiple-choice
    // window, 1 to 4 to threeDM, 5 to 8 to threeD4 and the rest to threeDS.
    if (game_code < 1) return "Multiple_Choice_form";
    if (game_code <= 4) return "threeDM";
    if (game_code <= 8) return "threeD4";
    return "threeDS";
}

}  // namespace

show_scores_form::show_scores_form(forms::Context& ctx) : MainForm(ctx, "show_scores_form") {
    menu_ = std::make_unique<GameMenu>(*this, MenuWindow::show_scores_form);
    button("PLAY_AGAIN_COMMAND").on_click = [this] { PLAY_AGAIN_COMMAND_Click(); };
    timer("Timer1").on_timer = [this] { Timer1_Timer(); };
}

void show_scores_form::Form_Load() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;

    moving_on = false;
    forms::Container& promotion = container("Promotion_screen_container");
    promotion.place(-1, -18);
    promotion.zorder(0);
    button("PLAY_AGAIN_COMMAND").set_pointer(forms::Pointer::Hand);

    centre_on_screen();
    show();
    game_ladder_tick = 0;
    average_ladder_tick = 0;
    sound_cue(ctx, play_5applaus);

    if (s.time_trial_game) {
        // The two ladders hold eight labels each, so i % 8 gives the same caption to rank i of the
        // game ladder (labels 0 to 7) and of the average ladder (labels 8 to 15); Ten Problem
        // games keep the layout captions.
        for (int i = 0; i < 16; ++i) {
            std::string caption(time_trial_ranks[i % 8].ladder_caption);
            label("rank_name_label", i).set_caption(caption);
            label("rank_name_background", i).set_caption(caption);
        }
    }
    // Each background label is placed one pixel right of and below its rank label, in both modes
    // and after any caption change.
    for (int i = 0; i < 16; ++i) {
        forms::Label& rank = label("rank_name_label", i);
        label("rank_name_background", i).place(rank.left() + 1, rank.top() + 1);
    }

    statistics_ = compute_score_statistics(s, ctx.directory);
    label("high_scores_label").set_caption(high_scores_caption(statistics_.matching_scores));

    Titles titles = titles_of(s.game_code);
    set_caption("Quorbit / " + titles.game_name + " / " + s.player_first_name + " Playing");
    for (const char* name : {"level_label", "level_label_black"}) label(name).set_caption(titles.level);
    for (const char* name : {"level_number_label", "level_number_black"}) {
        label(name).set_caption(titles.level_number);
    }

    show_number("player_score", s.final_score);
    show_number("player_highest_score", statistics_.highest_score);

    std::string count = spaced_number(statistics_.recent_game_count);
    for (const char* name : {"your_last_10_game_label", "your_last_10_game_black"}) {
        label(name).set_caption("YOUR LAST " + count + " GAME");
    }
    for (const char* name : {"rank_for_10_label", "rank_for_10_black"}) {
        label(name).set_caption("For Your Last " + count + " Games");
    }
    // With a single matching game the recent average would be that one score, so the average panel
    // is hidden; every other count, 0 included, shows displayed_average.
    if (statistics_.matching_game_count == 1) {
        container("last_panel").set_visible(false);
        container("your_last_10_game_container").set_visible(false);
    } else {
        for (const char* name : {"your_last_10_game_label", "your_last_10_game_black", "player_average_score",
                                 "player_average_score_black"}) {
            label(name).set_visible(true);
        }
        show_number("player_average_score", statistics_.displayed_average);
    }

    game_rank = statistics_.game_rank;
    average_rank = statistics_.average_rank;
    Promotion promotion_texts = decide_promotion(statistics_, s.player_first_name);
    if (promotion_texts.announced) {
        label("congratulations_label").set_caption(promotion_texts.congratulations_text);
        label("old_rank_label").set_caption(promotion_texts.old_rank_text);
        label("new_rank_label").set_caption(promotion_texts.new_rank_text);
        promotion.set_visible(true);
        play_ds9sting(ctx);
        // The screen stays ten seconds; the board's own timer takes it away,
        // so the window goes on answering (and may be left) meanwhile.
        promotion_showing_ = true;
        promotion_shown_at_ = ctx.clock().now_ms();
        return;
    }
    timer("Timer1").set_enabled(true);
    promotion.set_visible(false);
}

// A score with its leading blank; numbers below 1000 sit one digit further
// right, so that they end where four-digit numbers end.
void show_scores_form::show_number(const char* name, long long value) {
    forms::Label& number = label(name);
    number.set_caption(spaced_number(value));
    // 127 is the left edge for numbers below 1000; the shadow is placed after this move, so it
    // follows the shifted label.
    if (value < 1000) number.set_left(127);
    forms::Label& shadow = label(std::string(name) + "_black");
    shadow.set_caption(number.caption());
    shadow.place(number.left() + 1, number.top() + 1);
}

void show_scores_form::Timer1_Timer() {
    // Runs on every tick, so both ladders keep moving while the promotion panel is up; the panel
    // is hidden on the first tick at least PROMOTION_MS after the start time that Form_Load
    // recorded.
    if (promotion_showing_ &&
        context().clock().elapsed_ms(promotion_shown_at_) >= PROMOTION_MS) {
        promotion_showing_ = false;
        container("Promotion_screen_container").set_visible(false);
    }
    step_ladder(0, game_rank, game_ladder_tick);
    step_ladder(8, average_rank, average_ladder_tick);
}

void show_scores_form::show_rank_label(int index, bool on) {
    label("rank_name_label", index).set_visible(on);
    label("rank_name_background", index).set_visible(on);
}

// One tick of a ladder: a gap walks down from the lowest rank to just above
// the achieved one, which then blinks for as long as the board stays open.
void show_scores_form::step_ladder(int b, int r, int& t) {
    // Trace for target 3 starting at label 0: ticks 1 to 3 hide labels 0, 1 and 2 in turn, showing
    // the previous one again each time. From tick 4 on, label 2 stays shown and label 3 is hidden
    // on even ticks and shown on odd ones. Tick 6 is set back to 4, which has the same parity, so
    // the blink goes on unbroken and the tick stays small.
    ++t;
    if (t <= r) {
        show_rank_label(b + t - 1, false);
        if (t > 1) show_rank_label(b + t - 2, true);
        return;
    }
    // For target 0 there is no label below to restore, and the blinking starts on the first tick.
    if (r > 0) show_rank_label(b + r - 1, true);
    show_rank_label(b + r, t % 2 == 1);
    // Past the target only the parity counts.
    if (t >= r + 3) t = r + 1;
}

void show_scores_form::PLAY_AGAIN_COMMAND_Click() {
    forms::Context& ctx = context();
    const char* next = game_window(ctx.state.game_code);
    // Nothing changes when the window for this code is missing; otherwise the problem count
    // restarts at 0 for the same game code.
    if (!ctx.has_window(next)) return;
    sound_cue(ctx, play_musica);
    ctx.state.problem_number = 0;
    move_on_to(next);
}

}  // namespace quorbit
