/*
 * Runs the multiple-choice warm-up game window and a small chooser that picks a Basic game. The
 * start button resets the board, poses a problem through pose_warmup_problem and starts its clock.
 * A click on a choice either ends the problem, for Basic and Intermediate, or writes one solution
 * to the chalk board, for Advanced. Timer1 enables the choices, shows the hint, the Time Trial
 * clock and the live bonus, and books a solved problem. Timer2 blinks the start caption, brings
 * the signs back after an Advanced solution and plays the game-over cheer. The handlers share the
 * problem and the flags problem_active, problem_unsolved, time_bonus_lost and message_shown_at_.
 */
#include "warmup/warmup_windows.h"

#include <algorithm>

#include "puzzle3/scoring.h"
#include "shell/numbers.h"
#include "shell/record_game.h"
#include "shell/sound_cues.h"

namespace quorbit {

namespace {

using forms::Pointer;

constexpr forms::Color BLUE{0, 0, 255};
constexpr forms::Color BLACK{0, 0, 0};

// The sign images by operation number.
const char* const SIGNS[5] = {"", "plus_sign_image", "minus_sign_image", "multiplication_sign_image",
                              "division_sign_image"};
// Indexed by operation number like SIGNS; index 0 is left empty.
const char* const CHALK_SIGNS[5] = {"", "+", "-", "x", "/"};
// Each name is an element array of four labels, one per chalk board row, indexed 0 to 3.
const char* const CHALK_ROW[5] = {"first_chalk_board_number", "chalk_board_operation", "second_chalk_board_number",
                                  "chalk_board_equal_sign", "chalk_board_answer"};

// Where the sign of the answer stands: between the two numbers.
constexpr int SIGN_BETWEEN_LEFT = 270;
constexpr int SIGN_BETWEEN_TOP = 50;

// book_problem reads the booked points from the score caption's last three characters; for
// example, "Score 125" gives "125".
std::string last_chars(const std::string& text, std::size_t n) {
    return text.size() <= n ? text : text.substr(text.size() - n);
}

const char* game_name(int game_code) {
    switch (game_code) {
        case ADVANCED_WARMUP: return "Advanced Warm-up Game";
        case INTERMEDIATE_WARMUP: return "Intermediate Multiple Choice Warm-up Game";
        case BASIC_ADDITION_WARMUP: return "Basic Multiple Choice Warm-up Game - Addition";
        case BASIC_SUBTRACTION_WARMUP: return "Basic Multiple Choice Warm-up Game - Subtraction";
        case BASIC_MULTIPLICATION_WARMUP: return "Basic Multiple Choice Warm-up Game - Multiplication";
        // The default covers Basic division and any other code.
        default: return "Basic Multiple Choice Warm-up Game - Division";
    }
}

}  // namespace

Multiple_Choice_form::Multiple_Choice_form(forms::Context& ctx) : MainForm(ctx, "Multiple_Choice_form") {
    menu_ = std::make_unique<GameMenu>(*this, MenuWindow::Multiple_Choice_form);
    image("start_image").on_click = [this] { start_image_Click(); };
    // Squares 0 and 1 show the two numbers, and squares 2 to 6 show the five choices.
    for (int i = 0; i <= 6; ++i) label("puzzle_square", i).on_click = [this, i] { puzzle_square_Click(i); };
    // All four signs share one handler, which only tells the player to click a choice.
    for (int op = 1; op <= 4; ++op) image(SIGNS[op]).on_click = [this] { sign_image_Click(); };
    timer("Timer1").on_timer = [this] { Timer1_Timer(); };
    timer("Timer2").on_timer = [this] { Timer2_Timer(); };

    // Pressed looks.
    forms::Image& start = image("start_image");
    forms::Shape& start_dark = shape("start_dark");
    // The handler set above is copied here, before it is replaced, so the wrapper below can still
    // run the start logic.
    auto start_click = start.on_click;
    start.on_mouse_down = [&start_dark](int, int, int, int) { start_dark.set_visible(true); };
    start.on_mouse_move = [&start_dark](int, int, int x, int y) {
        // Moving the pointer outside 0 to 600 while the button is held lifts the pressed look,
        // without clicking.
        if (x < 0 || x > 600 || y < 0 || y > 600) start_dark.set_visible(false);
    };
    start.on_click = [&start_dark, start_click] {
        start_dark.set_visible(false);
        start_click();
    };
    forms::Shape& yellow = shape("puzzle_square_yellow");
    for (int i = 0; i <= 6; ++i) {
        forms::Label& square = label("puzzle_square", i);
        square.on_mouse_down = [&square, &yellow](int, int, int, int) {
            // Only squares with the hand pointer light up. Those are the choices, once Timer1 has
            // enabled them.
            if (square.pointer() != Pointer::Hand) return;
            yellow.place(square.left() - 2, square.top());
            yellow.set_visible(true);
        };
        square.on_mouse_move = [&yellow](int, int, int x, int y) {
            if (x < 0 || x > 660 || y < 0 || y > 660) yellow.set_visible(false);
        };
    }
}

void Multiple_Choice_form::Form_Load() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;

    moving_on = false;
    suggest_time_trial(ctx);
    label("total_game_score_label").set_caption(" ");
    for (const char* name : {"total_game_score_label", "average_score_label", "score_label", "Problem_number_label"}) {
        label(name).set_visible(false);
    }
    game_total = 0;
    // The Time Trial allowance is forced to 60 seconds before it is copied into allowance_.
    s.time_trial_seconds = 60;
    // The game of this window, fixed for its lifetime: a help page or a
    // tutorial opened above it cannot change it.
    game_code_ = s.game_code;
    allowance_ = s.time_trial_seconds;
    time_trial_ = s.time_trial_game;
    centre_on_screen();
    label("advanced_well_done_label").set_caption("Well Done, " + s.player_first_name + "!!!");
    game_seconds = 0;
    problem_active = false;
    game_over_tick = 0;

    menu_->show_sound();
    menu_->show_hint_delay();
    menu_->item("Time_Trial_Menu").set_checked(s.time_trial_game);
    menu_->item("Ten_Problem_Game_Menu").set_checked(!s.time_trial_game);

    set_caption(std::string("Quorbit / ") + game_name(game_code_) + " / " + s.player_first_name + " Playing");
    // Uses the same formula as warmup_level, without its code check.
    label("game_level_label").set_caption("Level " + spaced_number(std::max(1, game_code_ + 3)));

    container("advanced_game_over").set_visible(false);
    forms::Image& start = image("start_image");
    // Offsets the dark shape 4 pixels down and right of the start image.
    shape("start_dark").place(start.left() + 4, start.top() + 4);
    // Zero here, so the first start makes this problem 1.
    warmup_problem_number = 0;
    sign_animation = false;

    container("chalk_board").place(6, 187);
    label("solutions_label").place(200, 3);

    // Element 0 of the backgrounds is expected to exist already; only 1 to 6 are loaded.
    for (int i = 1; i <= 6; ++i) load_element("puzzle_square_background", i);
    start.set_pointer(Pointer::Hand);
    for (int i = 2; i <= 6; ++i) label("puzzle_square", i).set_pointer(Pointer::Hand);
    for (int i = 0; i <= 6; ++i) {
        forms::Label& square = label("puzzle_square", i);
        image("puzzle_square_background", i).place(square.left() - 3, square.top() - 11);
    }
    forms::Label& answer = label("answer_square");
    image("answer_square_background").place(answer.left() - 5, answer.top() - 11);
}

// ------------------------------------------------------------ the problem start

std::string Multiple_Choice_form::game_instruction() const {
    switch (game_code_) {
        case BASIC_ADDITION_WARMUP: return "Use addition to solve.";
        case BASIC_SUBTRACTION_WARMUP: return "Use subtraction to solve.";
        case BASIC_MULTIPLICATION_WARMUP: return "Use multiplication to solve.";
        case BASIC_DIVISION_WARMUP: return "Use division to solve.";
        // Intermediate and Advanced both use this instruction.
        default: return "Use addition, subtraction, multiplicaton, or division  to solve.";
    }
}

void Multiple_Choice_form::place_signs_in_grid() {
    // A Basic game stacks all four signs on the answer spot; show_game_signs then shows only its
    // own sign.
    if (warmup_kind(game_code_) == WarmupKind::basic) {
        for (int op = 1; op <= 4; ++op) image(SIGNS[op]).place(SIGN_BETWEEN_LEFT, SIGN_BETWEEN_TOP);
        return;
    }
    image(SIGNS[1]).place(245, 33);
    image(SIGNS[2]).place(245, 66);
    image(SIGNS[3]).place(298, 33);
    image(SIGNS[4]).place(298, 66);
}

void Multiple_Choice_form::show_game_signs() {
    int code = game_code_;
    for (int op = 1; op <= 4; ++op) {
        // The || skips basic_operation for the other kinds, which would otherwise throw for their
        // codes.
        bool shown = warmup_kind(code) != WarmupKind::basic || basic_operation(code) == op;
        image(SIGNS[op]).set_visible(shown);
    }
}

void Multiple_Choice_form::start_image_Click() {
    forms::Context& ctx = context();

    sign_animation = false;
    sign_animation_tick = 0;
    problem_active = false;
    for (const char* element : CHALK_ROW) {
        // Hides all four chalk rows for every element name.
        for (int r = 0; r < 4; ++r) label(element, r).set_visible(false);
    }
    // Clears the operations already found, so Timer2 can show every sign again.
    operation_found = {};
    solutions_found = 0;
    shape("start_dark").set_visible(false);
    sound_cue(ctx, play_musica);

    image("equal_sign_image").set_visible(false);
    const std::string frame = image("always_black_background").picture();
    for (int i = 0; i <= 6; ++i) {
        forms::Label& square = label("puzzle_square", i);
        square.set_visible(false);
        image("puzzle_square_background", i).set_visible(false);
        image("puzzle_square_background", i).set_picture(frame);
        bool number = i < 2;
        // The two numbers are blue on green; the choices are yellow on magenta.
        square.set_fore_color(number ? BLUE : forms::colors::yellow);
        square.set_back_color(number ? forms::colors::green : forms::colors::magenta);
    }
    label("answer_square").set_visible(false);
    image("answer_square_background").set_visible(false);

    ++warmup_problem_number;
    if (time_trial_ && warmup_problem_number == 1) label("Problem_number_label").set_caption("");
    // The choices stay refused until Timer1's first tick gives them the hand pointer.
    for (int i = 2; i <= 6; ++i) label("puzzle_square", i).set_pointer(Pointer::NoDrop);
    image("correct_image").set_visible(false);
    label("answer_square").set_caption("?");
    place_signs_in_grid();
    if (!time_trial_) {
        label("Problem_number_label").set_caption("Problem " + spaced_number(warmup_problem_number) + " of 10");
    }
    label("Problem_number_label").set_visible(true);
    for (int op = 1; op <= 4; ++op) image(SIGNS[op]).set_visible(false);
    for (const char* name : {"start_label", "start_image", "start_background_panel"}) control(name).set_visible(false);
    label("time_bonus").set_caption("Time Bonus 25");
    // The points start whole, whatever the last problem's caption said.
    label("score_label").set_caption("Score " + spaced_number(FULL_PROBLEM_SCORE));

    forms::Label& instruction = label("instruction_label");
    instruction.set_transparent(true);
    instruction.set_caption(game_instruction());
    instruction.set_visible(true);
    // -1 means no timed message is showing.
    message_shown_at_ = -1;

    set_hourglass(true);
    problem_score = FULL_PROBLEM_SCORE;
    problem_unsolved = true;
    time_bonus_lost = false;

    ctx.chance().reseed();
    problem = pose_warmup_problem(game_code_, ctx.chance());
    label("puzzle_square", 0).set_caption(plain_number(problem.pair.first));
    label("puzzle_square", 1).set_caption(plain_number(problem.pair.second));
    for (int i = 0; i < WARMUP_CHOICES; ++i) label("puzzle_square", i + 2).set_caption(plain_number(problem.choices[i]));
    for (int i = 0; i <= 6; ++i) {
        label("puzzle_square", i).set_visible(true);
        image("puzzle_square_background", i).set_visible(true);
    }
    show_game_signs();
    play_laserppt(ctx);
    problem_active = true;
    // The clock starts only after the problem is shown, so drawing the board does not count
    // against the bonus.
    problem_start_time = ctx.clock().now_ms();
    container("chalk_board").set_visible(false);

    // The check comes after posing, so the game-ending start still poses a problem. Clearing
    // problem_active stops Timer1 from running it.
    if (warmup_game_over(time_trial_, warmup_problem_number, game_seconds, allowance_)) {
        if (time_trial_) label("Problem_number_label").set_caption("Time Left 0");
        problem_active = false;
        if (forms::Form* board = ctx.find("show_scores_form")) {
            // If a scores form is already open, its move_on runs before this window moves on to
            // it.
            if (auto* main = dynamic_cast<MainForm*>(board)) main->move_on();
        }
        move_on_to("show_scores_form");
    }
}

// ------------------------------------------------------------ the answer check

void Multiple_Choice_form::complain(const std::string& text) {
    forms::Label& instruction = label("instruction_label");
    instruction.set_caption(text);
    instruction.set_transparent(false);
    instruction.set_visible(true);
    // A message is only timed while a problem runs; Timer1 restores the instruction once
    // MESSAGE_MS has passed.
    message_shown_at_ = problem_active ? context().clock().now_ms() : -1;
}

void Multiple_Choice_form::sign_image_Click() {
    // Unlike a refused choice click, this beep ignores the sound setting.
    context().sound().beep();
    forms::Label& instruction = label("instruction_label");
    instruction.set_caption("Please click on one of the purple squares.");
    instruction.set_visible(true);
    message_shown_at_ = problem_active ? context().clock().now_ms() : -1;
}

void Multiple_Choice_form::move_answer_sign(int operation) {
    for (int op = 1; op <= 4; ++op) {
        forms::Image& sign = image(SIGNS[op]);
        if (op == operation) {
            sign.place(SIGN_BETWEEN_LEFT, SIGN_BETWEEN_TOP);
            sign.set_visible(true);
        } else {
            sign.set_visible(false);
        }
    }
}

void Multiple_Choice_form::puzzle_square_Click(int index) {
    forms::Context& ctx = context();
    forms::Label& square = label("puzzle_square", index);
    // Refuses clicks on the two number squares, on choices not yet enabled, and any click once the
    // problem is solved or no longer active.
    if (square.pointer() == Pointer::NoDrop || !problem_active || !problem_unsolved) {
        if (ctx.state.sound_on) ctx.sound().beep();
        complain(index >= 2 ? "Please wait until all choices are visible." : "Please click one of the five purple squares.");
        return;
    }
    shape("puzzle_square_yellow").set_visible(false);
    sound_cue(ctx, play_musica);
    sign_animation = false;
    sign_animation_tick = 0;

    int value = static_cast<int>(number_value(square.caption()));
    // Negative codes are the Basic and Intermediate games, which have a single answer.
    if (game_code_ < 0) {
        if (!is_right_choice(problem, value)) {
            wrong_click(index);
            return;
        }
        label("total_game_score_label").set_visible(true);
        problem_unsolved = false;
        image("correct_image").set_visible(true);
        forms::Label& instruction = label("instruction_label");
        instruction.set_transparent(true);
        instruction.set_caption("Please click on next problem button.");
        message_shown_at_ = -1;
        for (int i = 2; i <= 6; ++i) {
            label("puzzle_square", i).set_visible(false);
            image("puzzle_square_background", i).set_visible(false);
            image("Big_red_X", i).set_visible(false);
        }
        // After this, Timer1's next tick books the problem, because problem_unsolved is now false.
        label("answer_square").set_caption(plain_number(value));
        // A Basic game gets its own operation back; for Intermediate, the value is a result of the
        // pair, so an operation is found.
        answer_operation = quorbit::answer_operation(problem, value).value_or(ADDITION);
        move_answer_sign(answer_operation);
        sound_cue(ctx, play_tada);
        return;
    }
    if (!is_right_choice(problem, value)) {
        wrong_click(index);
        return;
    }
    right_advanced_choice(index, value);
}

void Multiple_Choice_form::wrong_click(int index) {
    forms::Context& ctx = context();
    // Repeated wrong clicks keep halving the points. The score caption now shows the halved points
    // without a bonus, and book_problem reads that caption.
    problem_score = halved(problem_score);
    label("time_bonus").set_caption("Time Bonus 0");
    label("score_label").set_caption("Score " + spaced_number(problem_score));
    // Stops Timer1 from rewriting the bonus and score captions for the rest of this problem.
    time_bonus_lost = true;
    sound_cue(ctx, play_m_error);
    forms::Label& square = label("puzzle_square", index);
    forms::Image& cross = image("Big_red_X", index);
    cross.place(square.left() - 9, square.top() - 16);
    cross.set_visible(true);
}

void Multiple_Choice_form::write_chalk_row(int row, int operation, int first, int second, int value) {
    // Rows 0 and 1 fill the left column and rows 2 and 3 the right; even rows sit at top 89 and
    // odd rows at 130. For example, row 2 is the right column at top 89.
    bool left_column = row < 2;
    int top = row % 2 == 0 ? 89 : 130;
    auto put = [&](const char* element, const std::string& caption, int left) {
        forms::Label& l = label(element, row);
        l.set_caption(caption);
        l.place(left, top);
        l.set_visible(true);
    };
    // A one-digit number moves 16 pixels right, so its digit lines up with the ones digit of a
    // two-digit number.
    put("first_chalk_board_number", plain_number(first), left_column ? (first < 10 ? 69 : 53) : (first < 10 ? 386 : 370));
    put("chalk_board_operation", CHALK_SIGNS[operation], left_column ? 100 : 417);
    put("second_chalk_board_number", plain_number(second), left_column ? 131 : 448);
    put("chalk_board_equal_sign", "=", left_column ? 167 : 484);
    put("chalk_board_answer", plain_number(value), left_column ? (value < 10 ? 214 : 198) : (value < 10 ? 531 : 515));
}

void Multiple_Choice_form::right_advanced_choice(int index, int value) {
    forms::Context& ctx = context();
    label("total_game_score_label").set_visible(true);
    ++solutions_found;
    forms::Label& instruction = label("instruction_label");
    instruction.set_transparent(true);
    instruction.set_caption("CORRECT !!! Now click on another solution.");
    message_shown_at_ = ctx.clock().now_ms();
    label("puzzle_square", index).set_visible(false);
    image("puzzle_square_background", index).set_visible(false);
    label("answer_square").set_caption(plain_number(value));
    if (solutions_found == 1) container("chalk_board").set_visible(true);

    // The clamp keeps the row in 0 to 3, since there are only four rows.
    int row = std::min(solutions_found - 1, 3);
    // The problem stays open until every distinct solution has been clicked; a right choice
    // disappears once it is found, so it cannot be counted twice.
    bool more = solutions_found < problem.distinct_results.count;
    // The last solution gets praise instead of the tada.
    if (more) sound_cue(ctx, play_tada);
    answer_operation = operation_giving(problem.pair, value).value_or(ADDITION);
    move_answer_sign(answer_operation);
    write_chalk_row(row, answer_operation, problem.pair.first, problem.pair.second, value);
    // Marks the operation as found, so Timer2 leaves its sign hidden.
    operation_found[answer_operation] = true;
    if (also_found_as_division(answer_operation, problem.pair)) {
        // With 1 as the second number, the product and the quotient are both x, so three rows at
        // most are used by the solutions. Row 3 is free for the division.
        write_chalk_row(3, DIVISION, problem.pair.first, 1, value);
        operation_found[DIVISION] = true;
    }
    if (more) {
        // Timer2 brings the remaining signs back to the grid after 30 ticks.
        sign_animation = true;
        return;
    }
    problem_unsolved = false;
    image("correct_image").set_visible(true);
    play_praise(ctx);
    instruction.set_caption("Please click on next problem button.");
    message_shown_at_ = -1;
    for (int i = 2; i <= 6; ++i) {
        label("puzzle_square", i).set_visible(false);
        image("puzzle_square_background", i).set_visible(false);
        image("Big_red_X", i).set_visible(false);
    }
}

// ------------------------------------------------------------ the timers

void Multiple_Choice_form::Timer1_Timer() {
    // Ticks before the first start, or after booking, do nothing.
    if (!problem_active) return;
    forms::Context& ctx = context();
    GameState& s = ctx.state;
    std::int64_t elapsed = ctx.clock().elapsed_ms(problem_start_time);

    // Every tick gives the choices the hand pointer, so they can be clicked from the first tick
    // on.
    for (int i = 2; i <= 6; ++i) label("puzzle_square", i).set_pointer(Pointer::Hand);
    set_hourglass(false);
    forms::Label& instruction = label("instruction_label");
    if (message_shown_at_ >= 0 && ctx.clock().elapsed_ms(message_shown_at_) >= MESSAGE_MS) {
        message_shown_at_ = -1;
        if (problem_unsolved) instruction.set_caption(game_instruction());
    }
    // A message was shown opaque; once it expires, the instruction goes back to transparent.
    if (message_shown_at_ < 0) instruction.set_transparent(true);
    instruction.set_visible(true);
    label("average_score_label").set_visible(false);
    label("score_label").set_visible(true);
    label("time_bonus").set_visible(true);
    forms::Label& answer = label("answer_square");
    answer.set_fore_color(forms::colors::yellow);
    answer.set_back_color(forms::colors::magenta);

    WarmupKind kind = warmup_kind(game_code_);
    // correct_answer is set for every kind but Advanced, so dereferencing it here is guarded by
    // the kind test.
    if (kind != WarmupKind::advanced && problem_unsolved && warmup_hint_due(elapsed, s.hint_delay)) {
        if (kind == WarmupKind::intermediate && s.sound_on) ctx.sound().beep();
        answer_operation = quorbit::answer_operation(problem, *problem.correct_answer).value_or(ADDITION);
        move_answer_sign(answer_operation);
    }

    if (time_trial_) {
        int left = warmup_time_left(allowance_, game_seconds, elapsed);
        label("Problem_number_label").set_caption(left > 0 ? "Time Left" + spaced_number(left) : "Time Left 0");
    }

    if (!time_bonus_lost) {
        // No value comes back from 22 s on, so the captions keep their last bonus.
        if (std::optional<int> bonus = warmup_time_bonus(elapsed)) {
            live_bonus = *bonus;
            label("time_bonus").set_caption("Time Bonus " + spaced_number(live_bonus));
            label("score_label").set_caption("Score " + spaced_number(FULL_PROBLEM_SCORE + live_bonus));
        }
    }

    // Booking happens on the tick after the solve, using that tick's elapsed time.
    if (!problem_unsolved) book_problem(elapsed);
}

void Multiple_Choice_form::book_problem(std::int64_t elapsed) {
    forms::Context& ctx = context();
    // Clearing this makes the booking run only once per problem.
    problem_active = false;
    game_seconds += warmup_whole_seconds(elapsed);
    // The booked points are whatever the score caption shows: full points plus the live bonus, or
    // the halved points after a wrong click.
    game_total += static_cast<int>(number_value(last_chars(label("score_label").caption(), 3)));
    forms::Label& average = label("average_score_label");
    average.set_visible(true);
    // A Time Trial shows no average, since its problem count is not fixed.
    average.set_caption(time_trial_ ? ""
                                          : "Average Score" +
                                                spaced_number(average_score(game_total, warmup_problem_number)));
    label("total_game_score_label").set_caption("Total Score " + spaced_number(game_total));

    forms::Label& start = label("start_label");
    forms::FontSpec font = start.font_spec();
    font.points = 12;
    start.set_font(font);
    if (warmup_game_goes_on(time_trial_, warmup_problem_number, game_seconds, allowance_)) {
        start.set_caption("Next Problem");
    } else {
        start.set_caption("show scores");
        label("instruction_label").set_caption("Now click on the show scores button to see your results.");
        message_shown_at_ = -1;
        // Codes below 0 (Basic and Intermediate) show the chalk board at the end of the game;
        // Timer2 hides it again for Intermediate.
        if (game_code_ < 0) container("chalk_board").set_visible(true);
        container("advanced_game_over").set_visible(true);
        game_over_tick = 0;
        record_game(ctx, game_total);
    }
    for (const char* name : {"start_label", "start_image", "start_background_panel"}) control(name).set_visible(true);
}

void Multiple_Choice_form::Timer2_Timer() {
    forms::Context& ctx = context();
    forms::Label& start = label("start_label");
    if (start.visible()) {
        // The caption turns black at tick 0 and yellow at tick 5, so it stays black for five ticks
        // and yellow for three.
        blink_tick = (blink_tick + 1) % 8;
        if (blink_tick == 0) start.set_fore_color(BLACK);
        if (blink_tick == 5) start.set_fore_color(forms::colors::yellow);
    }

    if (sign_animation && ++sign_animation_tick >= 30) {
        place_signs_in_grid();
        for (int op = 1; op <= 4; ++op) {
            // Every sign comes back except the one just used and those already found.
            image(SIGNS[op]).set_visible(op != answer_operation && !operation_found[op]);
        }
        label("answer_square").set_caption("?");
        sign_animation = false;
        sign_animation_tick = 0;
    }

    forms::Container& over = container("advanced_game_over");
    if (over.visible()) {
        ++game_over_tick;
        if (game_over_tick == 10) sound_cue(ctx, play_cheer);
        // Pinning the counter at 80 keeps this branch running on later ticks without replaying the
        // cheer at tick 10.
        if (game_over_tick >= 80) {
            int code = game_code_;
            if (code == ADVANCED_WARMUP) over.set_visible(false);
            if (code == INTERMEDIATE_WARMUP) container("chalk_board").set_visible(false);
            // The Basic panel stays; its counter stops here.
            game_over_tick = 80;
        }
    }
}

// ------------------------------------------------------------ the chooser

basic_warmup_selection_form::basic_warmup_selection_form(forms::Context& ctx)
    : MainForm(ctx, "basic_warmup_selection_form") {
    for (int i = 0; i < 4; ++i) button("operation_button", i).on_click = [this, i] { operation_button_Click(i); };
}

void basic_warmup_selection_form::Form_Load() {
    moving_on = false;
    centre_on_screen();
    for (int i = 0; i < 4; ++i) button("operation_button", i).set_pointer(Pointer::Hand);
}

void basic_warmup_selection_form::operation_button_Click(int index) {
    forms::Context& ctx = context();
    sound_cue(ctx, play_musica);
    // Button 0 gives -2 (addition), 1 gives -3, 2 gives -4, and 3 gives -5 (division). The warm-up
    // window copies this code when it loads.
    ctx.state.game_code = -2 - index;
    ctx.state.problem_number = 0;
    move_on_to("Multiple_Choice_form");
}

}  // namespace quorbit
