/*
 * Builds the five-number puzzle window, lays it out and runs each problem's start. The constructor
 * binds every click and timer handler. Form_Load places covers, pictures and pointers once per
 * game. Each start click clears the board, draws and shows a new problem, then tests whether the
 * game is over. Numbers are addressed as sources 0 to 7: the five squares, then the results of
 * steps 1 to 3. Whether a source is used is read back from its label's ground colour, green for
 * unused and cyan for used, so mark_used, restore and give_green_numbers_the_hand all depend on
 * that colour.
 */
#include "puzzle5/threeDS.h"

#include "puzzle3/scoring.h"
#include "puzzle5/five_number_scoring.h"
#include "shell/numbers.h"
#include "shell/sound_cues.h"

namespace quorbit {

using namespace five_number_window;
using forms::Pointer;

namespace {

// BLUE is the digit colour of an unused number, set by restore and show_problem; CYAN is the
// ground mark_used gives a used number.
constexpr forms::Color BLUE{0, 0, 255};
constexpr forms::Color CYAN{0, 255, 255};

}  // namespace

void register_five_number_window(forms::Context& ctx) {
    // The name given here is the same one the constructor passes to the PuzzleWindow base.
    ctx.register_window<threeDS>("threeDS");
}

threeDS::threeDS(forms::Context& ctx) : PuzzleWindow(ctx, "threeDS") {
    // menu_ must exist before Form_Load runs, since Form_Load calls show_sound, show_hint_delay
    // and show_mode on it.
    menu_ = std::make_unique<GameMenu>(*this, MenuWindow::threeDS);
    image("start_image").on_click = [this] { start_image_Click(); };
    // The index is captured by value, so square i reports i to puzzle_square_Click however late it
    // is clicked.
    for (int i = 0; i < 5; ++i) label("puzzle_square", i).on_click = [this, i] { puzzle_square_Click(i); };
    label("first_step_answer_label").on_click = [this] { first_step_answer_label_Click(); };
    // Step and operation are passed 1-based, as operation_label_Click takes them, while
    // OPERATION_LABELS is indexed from 0, hence the minus ones.
    for (int step = 1; step <= 2; ++step) {
        for (int op = 1; op <= 4; ++op) {
            label(OPERATION_LABELS[step - 1][op - 1]).on_click = [this, step, op] { operation_label_Click(step, op); };
        }
    }
    image("erase_image").on_click = [this] { erase_image_Click(); };
    image("first_step_error_image").on_click = [this] { first_step_error_image_Click(); };
    image("second_step_error_image").on_click = [this] { second_step_error_image_Click(); };
    image("SHOW_FIRST_HINT_IMAGE").on_click = [this] { SHOW_FIRST_HINT_IMAGE_Click(); };
    image("show_second_hint_image").on_click = [this] { show_second_hint_image_Click(); };
    image("SHOW_STEPS_3_AND_4_IMAGE").on_click = [this] { SHOW_STEPS_3_AND_4_IMAGE_Click(); };
    label("SHOW_STEPS_3_AND_4_LABEL").on_click = [this] { SHOW_STEPS_3_AND_4_LABEL_Click(); };
    // Timer1_Timer drives the start caption's blink, the hint offers, the running bonus and the
    // flights; Timer2_Timer drives the panels, the Time Trial clock and the reveal.
    timer("Timer1").on_timer = [this] { Timer1_Timer(); };
    timer("Timer2").on_timer = [this] { Timer2_Timer(); };
    wire_press_feedback();
}

// The level is the shared game_code less 8: a game_code of 10 gives level 2, which show_problem
// passes to the generator.
int threeDS::level() const { return context().state.game_code - 8; }

// The pressed looks; the limits are twips from the control's top left.
void threeDS::wire_press_feedback() {
    press_feedback(image("start_image"), shape("start_dark"), 600, 600);
    press_feedback(image("erase_image"), shape("erase_dark"), 600, 600);
    press_feedback(image("SHOW_FIRST_HINT_IMAGE"), shape("show_first_hint_dark"), 600, 600);
    press_feedback(image("show_second_hint_image"), shape("show_second_hint_dark"), 600, 600);
    press_feedback(image("SHOW_STEPS_3_AND_4_IMAGE"), shape("show_steps_3_dark"), 600, 600);
    for (const char* mark : {"first_step_error", "second_step_error"}) {
        forms::Image& button = image(std::string(mark) + "_image");
        forms::Shape& dark = shape(std::string(mark) + "_dark");
        // The two error buttons have their dark shapes moved on each press, 3 right and 4 down of
        // the button, rather than placed once like the buttons above.
        press_feedback(button, dark, 600, 600, [&button, &dark] {
            dark.place(button.left() + 3, button.top() + 4);
            return true;
        });
    }
    // One yellow shape serves all eight operation labels, so the callback moves it onto whichever
    // label is pressed; its height limit of 450 is lower than the buttons' 600.
    forms::Shape& operation_look = shape("operation_yellow");
    for (const auto& row : OPERATION_LABELS) {
        for (const char* name : row) {
            forms::Label& op = label(name);
            press_feedback(op, operation_look, 600, 450, [&op, &operation_look] {
                operation_look.place(op.left() - 1, op.top() + 1);
                return true;
            });
        }
    }
    forms::Shape& square_look = shape("puzzle_square_yellow");
    for (int i = 0; i < 5; ++i) {
        forms::Label& sq = label("puzzle_square", i);
        press_feedback(sq, square_look, 660, 660, [this, i, &sq, &square_look] {
            // A square whose pointer is not the hand gets no pressed look, and the callback
            // returns false at once without moving the shared yellow shape.
            if (sq.pointer() != Pointer::Hand) return false;
            square_look.place(image("puzzle_square_background", i).left() + 1, sq.top());
            square_look.zorder(0);
            return true;
        });
    }
    forms::Label& answer = label("first_step_answer_label");
    forms::Shape& answer_look = shape("first_step_answer_yellow");
    // The step-1 result uses the same hand-pointer test as the squares; it is the only result that
    // gets a pressed look.
    press_feedback(answer, answer_look, 660, 660, [this, &answer, &answer_look] {
        if (answer.pointer() != Pointer::Hand) return false;
        answer_look.place(image("first_step_answer_background").left() + 1, answer.top());
        answer_look.zorder(0);
        return true;
    });
}

// ------------------------------------------------------------ opening

void threeDS::Form_Load() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;

    moving_on = false;
    suggest_time_trial(ctx);

    label("congratulations_label").set_caption("Congratulations, " + s.player_first_name + "!!!");
    // The second hint is not offered again until a right step 1 sets these anew.
    second_hint_start = 0;
    second_hint_ready = false;
    for (int slot = 0; slot < 8; ++slot) {
        forms::Label& l = label(slot_label(slot));
        // Each slot's click-cover label takes exactly the rectangle of that slot's number label.
        label(slot_click_cover(slot)).place(l.left(), l.top(), l.width(), l.height());
    }

    // Sizes and covers.
    for (int i = 0; i < 5; ++i) label("puzzle_square", i).resize(46, 46);
    // The target and the first two step results take the same 46 by 46 size as the puzzle squares.
    for (const char* name : {"answer_square", ANSWERS[0], ANSWERS[1]}) label(name).resize(46, 46);
    for (int i = 0; i < 5; ++i) {
        forms::Label& square = label("puzzle_square", i);
        forms::Shape& cover = shape("puzzle_square_cover", i);
        // Each cover sits one unit right of its square and is one unit larger each way; the
        // click-cover label then copies the cover's rectangle, so the two always coincide.
        cover.place(square.left() + 1, square.top(), square.width() + 1, square.height() + 1);
        label("label_puzzle_cover", i).place(cover.left(), cover.top(), cover.width(), cover.height());
    }
    for (int row = 0; row < 3; ++row) {
        forms::Label& answer = label(ANSWERS[row]);
        forms::Shape& cover = shape(ANSWER_COVERS[row]);
        cover.place(answer.left() + 1, answer.top(), answer.width() + 1, answer.height() + 1);
        label(std::string("label_") + ANSWER_COVERS[row]).place(cover.left(), cover.top(), cover.width(),
                                                                cover.height());
    }
    forms::Shape& answer_cover = shape(ANSWER_COVERS[0]);
    for (int slot = 0; slot < 8; ++slot) {
        forms::Label& l = label(slot_label(slot));
        forms::Shape& cover = shape(slot_cover(slot));
        // Slots 0 and 1 keep their cover's own left and take their label's size plus one; slots 2
        // to 7 sit on their label's corner with the size of the first answer cover, which was just
        // set above.
        if (slot < 2) {
            cover.place(cover.left(), l.top(), l.width() + 1, l.height() + 1);
        } else {
            cover.place(l.left(), l.top(), answer_cover.width(), answer_cover.height());
        }
    }

    container("GAME_OVER").place(5, 164);
    container("correct_image").place(48, 169);
    label("advanced_well_done_label").set_caption("Well Done, " + s.player_first_name + "!!! ");

    menu_->show_sound();
    menu_->show_hint_delay();
    set_caption("Quorbit / Five-Number Puzzle Game / " + s.player_first_name + " Playing");
    // This game is Ten Problem or Time Trial, by time_trial_game alone; the
    // shared mode is left as it is (a Combat setting outlives this window).
    menu_->show_mode(s.time_trial_game ? TIME_TRIAL : TEN_PROBLEM);

    game_over_tick = 0;
    container("GAME_OVER").set_visible(false);
    reveal_requested = false;
    hint_used_in_game = false;
    container("hint_bonus_screen").place(-1, 144);
    // The hint bonus screen is placed and brought into order here once per game, hidden or not as
    // the layout leaves it.
    container("hint_bonus_screen").zorder(0);

    centre_on_screen();
    forms::Label& start_caption = label("start_label");
    forms::FontSpec font = start_caption.font_spec();
    font.points = 26;
    // The start caption is set to 26 points, keeping the rest of its font.
    start_caption.set_font(font);

    // Pictures the layout gives once.
    image("second_step_error_image").set_picture(image("first_step_error_image").picture());
    image("show_second_hint_image").set_picture(image("SHOW_FIRST_HINT_IMAGE").picture());
    image("SHOW_STEPS_3_AND_4_IMAGE").set_picture(image("SHOW_FIRST_HINT_IMAGE").picture());
    for (int row = 1; row < 4; ++row) image(panel(row)).set_picture(image(panel(0)).picture());

    // Erase Entry, and the start button on its place: the two take turns in
    // the top-left corner of the board.
    forms::Image& erase = image("erase_image");
    // The erase button's dark shape sits 5 right and 5 down of the button; its black label sits 1
    // and 1 off the caption.
    shape("erase_dark").place(erase.left() + 5, erase.top() + 5);
    forms::Label& erase_caption = label("ERASE_LABEL");
    label("erase_black_label").place(erase_caption.left() + 1, erase_caption.top() + 1);
    forms::Image& panel = image("start_background_panel");
    forms::Image& erase_panel = image("erase_background_image");
    // The start panel takes the erase panel's top-left, and everything on it follows from that
    // corner: caption 3 right, button 45 right and 38 down, the button's dark shape 5 and 5
    // further.
    panel.place(erase_panel.left(), erase_panel.top());
    start_caption.place(panel.left() + 3, panel.top());
    forms::Image& start = image("start_image");
    start.place(panel.left() + 45, panel.top() + 38);
    shape("start_dark").place(start.left() + 5, start.top() + 5);

    // The gray marks take the picture, and its size, of gray_background.
    forms::Image& gray = image("gray_background");
    // Each of the eight slots' gray marks copies both the picture and the size of gray_background.
    for (int slot = 0; slot < 8; ++slot) {
        forms::Image& mark = image(slot_gray(slot));
        mark.set_picture(gray.picture());
        mark.resize(gray.width(), gray.height());
    }

    game_total = 0;
    shown_total = 0;
    awaiting_operation = false;
    problem_active = false;
    hint_used_in_game = false;
    operands_clicked = 0;
    // clear_board raises this to 1 on the first start, and leave_when_game_is_over counts
    // problem_number - 1 as played.
    s.problem_number = 0;
    game_seconds = 0;

    // Form_Load sets the level caption once per game, from level().
    label("game_level_label").set_caption("Level " + spaced_number(level()));
    for (const char* name :
         {"Problem_number_label", "average_score_label", "time_bonus", "score_label", "total_game_score_label"}) {
        // These captions stay empty until a problem starts; in a Time Trial game
        // Problem_number_label stays empty throughout, since clear_board sets it only for Ten
        // Problem.
        label(name).set_caption("");
    }

    // Only elements 1 to 4 are loaded; element 0 is used as it stands.
    for (int i = 1; i < 5; ++i) load_element("puzzle_square_background", i);
    forms::Label& target = label("answer_square");
    // Backings sit up and left of their labels: the target's 5 left and 11 up, each square's 3
    // left and 11 up.
    image("answer_square_background").place(target.left() - 5, target.top() - 11);
    for (int i = 0; i < 5; ++i) {
        forms::Label& square = label("puzzle_square", i);
        image("puzzle_square_background", i).place(square.left() - 3, square.top() - 11);
    }
    for (int i = 0; i < 5; ++i) label("puzzle_square", i).set_pointer(Pointer::Hand);
    for (const auto& row : OPERATION_LABELS) {
        for (const char* name : row) label(name).set_pointer(Pointer::Hand);
    }
    label(ANSWERS[0]).set_pointer(Pointer::Hand);
    for (const char* name : {"start_image", "SHOW_FIRST_HINT_IMAGE", "show_second_hint_image",
                             "SHOW_STEPS_3_AND_4_IMAGE", "first_step_error_image", "second_step_error_image",
                             "erase_image"}) {
        image(name).set_pointer(Pointer::Hand);
    }
}

// ------------------------------------------------------------ problem start

void threeDS::start_image_Click() {
    // The order matters: clear_board raises problem_number and resets the board, show_problem
    // draws and starts the clock, and only then is the end tested. After problem 10 of a Ten
    // Problem game, this click raises problem_number to 11, so 11 - 1 = 10 counts as played and
    // the window moves on.
    clear_board();
    show_problem();
    leave_when_game_is_over();
}

// The problem start up to the drawing: the board cleared for a new problem.
void threeDS::clear_board() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;

    sound_cue(ctx, play_musica);
    shape("start_dark").set_visible(false);
    label("second_hint_label").set_visible(false);
    // Every per-problem flag goes back to its start value here, so no hint, bonus loss or reveal
    // of the last problem carries over.
    reveal_requested = false;
    reveal_pending = false;
    second_hint_used = false;
    second_hint_ready = false;
    hint_used = false;
    problem_active = false;
    problem_solved = false;
    time_bonus_lost = false;
    second_hint_start = 0;
    for (const char* name : {"SHOW_FIRST_HINT_LABEL", "SHOW_FIRST_HINT_IMAGE", "equal_sign_blue_image"}) {
        control(name).set_visible(false);
    }
    // Nothing of the last problem may land in this one.
    fly_pending.fill(false);
    fly_tick = 0;
    operands_clicked = 0;
    awaiting_operation = false;

    // Every number back to unused, and hidden.
    const std::string black_frame = image("always_black_background").picture();
    for (int i = 0; i < 5; ++i) {
        restore(i);
        label("letter_label", i).set_visible(false);
        label("puzzle_square", i).set_visible(false);
        image("puzzle_square_background", i).set_visible(false);
        image("puzzle_square_background", i).set_picture(black_frame);
    }
    // Sources 5 to 7, the results of steps 1 to 3, are restored too, which also refits their digit
    // size to the caption they still hold.
    for (int source = 5; source < 8; ++source) restore(source);
    for (const char* name : {ANSWER_COVERS[0], ANSWER_COVERS[1], ANSWER_COVERS[2], "answer_square",
                             "answer_square_background"}) {
        control(name).set_visible(false);
    }

    // The step rows back in their places.
    const int sign_tops[4] = {121, 197, 274, 350};
    for (int row = 0; row < 4; ++row) {
        for (int op = 1; op <= 4; ++op) image(sign(row, op)).place(280, sign_tops[row]);
    }
    // Slots 0 and 1 take the first answer's top. In rows 1 to 3 the first slot also takes slot 0's
    // left, and the second slot takes only its row answer's top.
    int first_row_top = label(ANSWERS[0]).top();
    label(slot_label(0)).set_top(first_row_top);
    label(slot_label(1)).set_top(first_row_top);
    for (int row = 1; row < 4; ++row) {
        label(slot_label(2 * row)).set_left(label(slot_label(0)).left());
        label(slot_label(2 * row)).set_top(label(ANSWERS[row]).top());
        label(slot_label(2 * row + 1)).set_top(label(ANSWERS[row]).top());
    }
    for (int slot = 0; slot < 8; ++slot) {
        image(slot_gray(slot)).set_visible(false);
        shape(slot_cover(slot)).set_visible(false);
        label(slot_label(slot)).set_alignment(forms::Align::Center);
    }
    for (int row = 0; row < 4; ++row) {
        for (int op = 1; op <= 4; ++op) image(sign(row, op)).set_visible(false);
    }

    // This is the only place the problem number rises, once per start click.
    ++s.problem_number;
    correct_image_tick = 0;
    container("correct_image").set_visible(false);
    // From the second problem on, the squares, the step results and the yellow shape are reordered
    // again, with the yellow shape last.
    if (s.problem_number > 1) {
        for (int i = 0; i < 5; ++i) label("puzzle_square", i).zorder(0);
        for (int row = 0; row < 3; ++row) label(ANSWERS[row]).zorder(0);
        shape("puzzle_square_yellow").zorder(0);
    }
    if (!s.time_trial_game) {
        label("Problem_number_label").set_caption("Problem " + spaced_number(s.problem_number) + " of 10");
    }

    for (const char* name : {"start_label", "start_image", "start_background_panel"}) control(name).set_visible(false);
    label("time_bonus").set_caption("Time Bonus 25");
    set_hourglass(true);

    // problem_score starts full and is what the Score caption shows once no bonus applies; hints
    // or a wrong step halve it.
    problem_score = FULL_PROBLEM_SCORE;
    check_failed = false;
    // One seed per problem: every draw that is rejected goes on with the sequence.
    ctx.chance().reseed();
    // With both flags cleared, hint_offers may offer the first hint again once the hint delay
    // passes.
    step_one_begun = false;
    step_two_begun = false;
    for (int row = 0; row < 4; ++row) image(panel(row)).set_visible(false);
}

// Draws the problem and shows it: the rest of the problem start.
void threeDS::show_problem() {
    forms::Context& ctx = context();

    // The generator draws from the chance source that clear_board just reseeded; numbers keeps A
    // to E for the clicks, and target_number keeps the value to reach.
    FiveNumberProblem problem = generate_five_number_problem(level(), ctx.chance());
    numbers = problem.numbers;
    target_number = problem.target_number;
    for (int i = 0; i < 5; ++i) label("puzzle_square", i).set_caption(plain_number(numbers[i]));
    label("answer_square").set_caption(plain_number(target_number));
    label("HINT_LABEL").set_caption(problem.hint_text);

    // Every operation label and the step-1 result get the hand pointer back for the new problem.
    for (const auto& row : OPERATION_LABELS) {
        for (const char* name : row) label(name).set_pointer(Pointer::Hand);
    }
    label(ANSWERS[0]).set_pointer(Pointer::Hand);

    for (int row = 0; row < 4; ++row) {
        for (const char* title : ROW_TITLES[row]) label(title).set_visible(false);
        for (int slot : {2 * row, 2 * row + 1}) {
            label(slot_label(slot)).set_visible(false);
            label(slot_click_cover(slot)).set_visible(false);
        }
        for (int op = 1; op <= 4; ++op) image(sign(row, op)).set_visible(false);
        image(equal_sign(row)).set_visible(false);
        label(ANSWERS[row]).set_visible(false);
        // Every answer, and the slots of rows 1 to 3, go back to 30 points; the row-0 slots keep
        // the size the layout gives them.
        set_points(label(ANSWERS[row]), 30);
        if (row > 0) {
            set_points(label(slot_label(2 * row)), 30);
            set_points(label(slot_label(2 * row + 1)), 30);
        }
    }
    image(panel(3)).set_visible(false);

    const std::string black_frame = image("always_black_background").picture();
    for (int row = 0; row < 4; ++row) {
        forms::Image& backing = image(ANSWER_BACKINGS[row]);
        backing.set_visible(false);
        // Only the first three backings get the black frame and the green and blue look, since
        // only the results of steps 1 to 3 are sources that can be used.
        if (row < 3) {
            backing.set_picture(black_frame);
            label(ANSWERS[row]).set_fore_color(BLUE);
            label(ANSWERS[row]).set_back_color(forms::colors::green);
        }
    }

    for (int i = 0; i < 5; ++i) {
        forms::Label& square = label("puzzle_square", i);
        square.set_visible(true);
        square.set_pointer(Pointer::Hand);
        image("puzzle_square_background", i).set_visible(true);
    }
    image("equal_sign_blue_image").set_visible(true);
    forms::Label& target = label("answer_square");
    target.set_visible(true);
    image("answer_square_background").set_visible(true);
    // The target gets its own colours, yellow on magenta, so it is never read as green by green(),
    // and the no-drop pointer marks it as not clickable.
    target.set_fore_color(forms::colors::yellow);
    target.set_back_color(forms::colors::magenta);
    target.set_pointer(Pointer::NoDrop);
    for (int i = 0; i < 5; ++i) label("letter_label", i).set_visible(true);

    tell("Now click on the first number from your solution.");

    // The clock starts only when the board is drawn. Timer1_Timer returns early until
    // problem_active is set, so the bonus and the first hint's delay count from this moment.
    problem_start_time = ctx.clock().now_ms();
    problem_active = true;
    play_laserppt(ctx);
    set_hourglass(false);
    for (const char* name : {"score_label", "time_bonus", "average_score_label"}) label(name).set_visible(true);
}

// After the problem start: a finished game leaves for the score board.
bool threeDS::leave_when_game_is_over() {
    const GameState& s = context().state;
    // In Time Trial only the booked seconds against the allowance decide, and the count is
    // ignored; in Ten Problem, problem_number - 1 reaching 10 ends the game.
    if (!five_number_game_finished(s.time_trial_game, s.problem_number - 1, game_seconds, s.time_trial_seconds)) {
        return false;
    }
    move_on_to("show_scores_form");
    return true;
}

// ------------------------------------------------------------ the look of the numbers

forms::Label& threeDS::source_label(int source) const {
    // Sources 0 to 4 are the squares, and 5 to 7 map to ANSWERS[0] to ANSWERS[2]: source 6 is the
    // step-2 result.
    return source < 5 ? label("puzzle_square", source) : label(ANSWERS[source - 5]);
}

// The ground colour is the used/unused state itself, so any other code that recolours a number's
// ground changes what counts as usable.
bool threeDS::green(int source) const { return source_label(source).back_color() == forms::colors::green; }

// Only sources 0 to 7 are valid here, since ANSWER_COVERS has three entries. The number turns cyan
// with the given digit colour, its backing turns gray, and both covers are shown.
void threeDS::mark_used(int source, forms::Color digits, bool clicked_square) {
    forms::Label& number = source_label(source);
    number.set_back_color(CYAN);
    number.set_fore_color(digits);
    const std::string gray = image("gray_background").picture();
    forms::Image& backing = source < 5 ? image("puzzle_square_background", source) : image(ANSWER_BACKINGS[source - 5]);
    forms::Shape& cover = source < 5 ? shape("puzzle_square_cover", source) : shape(ANSWER_COVERS[source - 5]);
    forms::Label& click_cover = source < 5 ? label("label_puzzle_cover", source)
                                           : label(std::string("label_") + ANSWER_COVERS[source - 5]);
    backing.set_picture(gray);
    // A clicked square changes only the number's own order; a number used any other way has its
    // backing and both covers reordered instead.
    if (clicked_square) {
        number.zorder(1);
    } else {
        backing.zorder(0);
        cover.zorder(0);
        click_cover.zorder(0);
    }
    click_cover.set_visible(true);
    cover.set_visible(true);
}

// This is the exact reverse of mark_used: blue on green, order 0, hand pointer, black backing, and
// both covers hidden.
void threeDS::restore(int source) {
    forms::Label& number = source_label(source);
    number.set_fore_color(BLUE);
    number.set_back_color(forms::colors::green);
    number.zorder(0);
    number.set_pointer(Pointer::Hand);
    const std::string black = image("always_black_background").picture();
    if (source < 5) {
        label("label_puzzle_cover", source).set_visible(false);
        image("puzzle_square_background", source).set_picture(black);
        shape("puzzle_square_cover", source).set_visible(false);
    } else {
        label(std::string("label_") + ANSWER_COVERS[source - 5]).set_visible(false);
        image(ANSWER_BACKINGS[source - 5]).set_picture(black);
        shape(ANSWER_COVERS[source - 5]).set_visible(false);
        // A three-digit result keeps its smaller digits.
        fit_digits(number);
    }
}

// Only unused (green) squares get the hand pointer back. With with_answer set, the step-1 result
// (source 5) gets it too, again only while green.
void threeDS::give_green_numbers_the_hand(bool with_answer) {
    for (int i = 0; i < 5; ++i) {
        if (green(i)) label("puzzle_square", i).set_pointer(Pointer::Hand);
    }
    if (with_answer && green(5)) label(ANSWERS[0]).set_pointer(Pointer::Hand);
}

// Guidance, on the transparent ground, in the place the layout gives it.
void threeDS::tell(const std::string& text) {
    say(text, false, label("instruction_label").left());
}

// A refused click: the complaint on the yellow ground. While the line is
// hidden (during the reveal) only the sound tells.
void threeDS::complain(const std::string& text) {
    // The error sound plays even for empty text; an empty text leaves the instruction line as it
    // was.
    sound_cue(context(), play_m_error);
    if (text.empty()) return;
    forms::Label& instruction = label("instruction_label");
    instruction.set_caption(text);
    // The complaint shows on the label's own ground, not the transparent one that tell() uses.
    instruction.set_transparent(false);
}

}  // namespace quorbit
