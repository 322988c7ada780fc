/*
 * Runs the three-number puzzle window. The constructor binds each clickable control to its handler
 * and its pressed look, and Form_Load lays out the board and resets the game counters. A click on
 * the start button does one of three things: it leaves for the scores, it replaces the window for
 * Play Again, or it starts a problem. A problem starts with two calls in a fixed order.
 * new_problem_board hides and resets everything from the last problem and counts the new one.
 * show_problem then generates the numbers and the target, shows them and starts the problem clock.
 * Combat differences follow the shared state's combat_game flag throughout.
 */
#include "puzzle3/threeDM.h"

#include "puzzle3/scoring.h"
#include "puzzle3/three_number_problem.h"
#include "shell/numbers.h"
#include "shell/sound_cues.h"

namespace quorbit {

namespace {

using forms::Pointer;

constexpr forms::Color BLUE{0, 0, 255};
constexpr forms::Color BLACK{0, 0, 0};

// The first four are step one's operations, the next four step two's, each group in the order
// plus, minus, times, division; the constructor derives step and operation from this index.
const char* const OPERATION_LABELS[8] = {
    "PLUS_OPERATION_LABEL",           "MINUS_OPERATION_LABEL",
    "TIMES_OPERATION_LABEL",          "division_operation_label",
    "second_step_plus_operation_label", "second_step_minus_operation_label",
    "second_step_times_operation_label", "second_step_division_operation_label"};

// The four operand slots: step one's two, then step two's two. Each has a control of the same name
// with a _cover suffix, which takes its clicks.
const char* const SLOT_LABELS[4] = {"first_step_first_label", "first_step_second_label", "second_step_first_label",
                                    "second_step_second_label"};

// Sign images indexed [step][operation - 1]; new_problem_board stacks each step's four at one
// spot.
const char* const STEP_SIGNS[2][4] = {
    {"first_step_operation_plus", "first_step_operation_minus", "first_step_operation_times",
     "first_step_operation_divides"},
    {"second_step_operation_plus", "second_step_operation_minus", "second_step_operation_times",
     "second_step_operation_divides"}};

// The problem start hides all eight; show_problem shows the six labels again in Combat but leaves
// the two border shapes hidden.
const char* const COMBAT_PANEL[8] = {"q_player_label",
                                     "q_player_score_label",
                                     "p_player_label",
                                     "p_player_score_label",
                                     "q_combat_instructions_label",
                                     "p_combat_instructions_label",
                                     "q_player_border_shape",
                                     "p_player_border_shape"};

// The parts of the UNSOLVABLE button, shown together at level 3 and up.
const char* const UNSOLVABLE_BUTTON[4] = {"no_solution_label", "no_solution_black_label", "no_solution_image",
                                          "no_solution_background_shape"};

}  // namespace

// Only handlers and press looks are wired here; sizes, places, Combat limits and game counters are
// set in Form_Load.
threeDM::threeDM(forms::Context& ctx) : PuzzleWindow(ctx, "threeDM") {
    menu_ = std::make_unique<GameMenu>(*this, MenuWindow::threeDM);
    image("start_image").on_click = [this] { start_image_Click(); };
    for (int i = 0; i < 3; ++i) label("puzzle_square", i).on_click = [this, i] { puzzle_square_Click(i); };
    label("first_step_answer_label").on_click = [this] { first_step_answer_label_Click(); };
    for (int op = 0; op < 8; ++op) {
        // Index op gives step op / 4 + 1 and operation op % 4 + 1: index 6 is step 2, operation 3,
        // the second step's times label.
        label(OPERATION_LABELS[op]).on_click = [this, op] { operation_label_Click(op / 4 + 1, op % 4 + 1); };
    }
    for (int slot = 0; slot < 4; ++slot) {
        // Clicks on an operand slot reach its cover, which Form_Load lays exactly over the slot.
        label(std::string(SLOT_LABELS[slot]) + "_cover").on_click = [this, slot] { slot_cover_Click(slot); };
    }
    image("first_step_error_image").on_click = [this] { first_step_error_image_Click(); };
    image("second_step_error_image").on_click = [this] { second_step_error_image_Click(); };
    image("erase_image").on_click = [this] { erase_image_Click(); };
    image("SHOW_FIRST_HINT_IMAGE").on_click = [this] { SHOW_FIRST_HINT_IMAGE_Click(); };
    image("no_solution_image").on_click = [this] { no_solution_image_Click(); };
    button("skip_problem_command").on_click = [this] { skip_problem_command_Click(); };
    for (const char* name : {"q_player_label", "q_player_score_label", "q_combat_instructions_label",
                             "p_player_label", "p_player_score_label", "p_combat_instructions_label"}) {
        // Every label of the Combat panel shares one click handler.
        label(name).on_click = [this] { combat_label_Click(); };
    }
    timer("Timer1").on_timer = [this] { Timer1_Timer(); };
    timer("Timer2").on_timer = [this] { Timer2_Timer(); };
    wire_press_feedback();
}

// The level is read from the shared state's game code on every call, not kept in the window.
int threeDM::level() const { return context().state.game_code; }

void threeDM::wire_press_feedback() {
    // Each button's dark shape shows while the mouse is held within a 600 by 600 twip box from the
    // button's top left.
    press_feedback(image("start_image"), shape("start_dark"), 600, 600);
    press_feedback(image("erase_image"), shape("erase_dark"), 600, 600);
    press_feedback(image("SHOW_FIRST_HINT_IMAGE"), shape("show_first_hint_dark"), 600, 600);
    press_feedback(image("no_solution_image"), shape("no_solution_dark"), 600, 600);
    press_feedback(image("first_step_error_image"), shape("first_step_error_dark"), 600, 600);
    press_feedback(image("second_step_error_image"), shape("second_step_error_dark"), 600, 600);
    forms::Shape& operation_look = shape("operation_yellow");
    for (const char* name : OPERATION_LABELS) {
        forms::Label& op = label(name);
        // One yellow shape serves all eight operation labels; each press first moves it to one
        // unit left of and one below the pressed label.
        press_feedback(op, operation_look, 700, 550, [&op, &operation_look] {
            operation_look.place(op.left() - 1, op.top() + 1);
            return true;
        });
    }
    forms::Shape& square_look = shape("puzzle_square_yellow");
    for (auto& [i, square] : group<forms::Label>("puzzle_square")) {
        forms::Label& sq = *square;
        press_feedback(sq, square_look, 1050, 1050, [&sq, &square_look] {
            // A square whose pointer is not Hand shows no look. This covers all squares between
            // new_problem_board and show_problem, and all of them in Combat after show_problem.
            if (sq.pointer() != Pointer::Hand) return false;
            square_look.place(sq.left() - 2, sq.top() - 1);
            return true;
        });
    }
    forms::Label& answer = label("first_step_answer_label");
    forms::Shape& answer_look = shape("first_step_answer_yellow");
    press_feedback(answer, answer_look, 1050, 1050, [&answer, &answer_look] {
        // The step one answer follows the same rule: no yellow look unless its pointer is Hand.
        if (answer.pointer() != Pointer::Hand) return false;
        answer_look.place(answer.left() - 2, answer.top() - 1);
        return true;
    });
}

void threeDM::Form_Load() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;

    // moving_on is cleared so that a fresh window starts with no move under way.
    moving_on = false;
    // This game's Combat limits for the first click, the answer and a steal; the shared Combat
    // clocks compare against them, so they are set before any problem starts.
    first_click_limit = 8;
    answer_time_limit = 40;
    steal_time = 15;

    menu_->show_level(s.game_code);
    apply_mode(*menu_);

    place_combat_panel();

    suggest_time_trial(ctx);

    label("congratulations_label").set_caption("Congratulations, " + s.player_first_name + "!!!");
    for (const char* slot : SLOT_LABELS) {
        forms::Label& l = label(slot);
        // Each operand slot's cover takes exactly the slot's place and size, so it is the cover
        // that catches the click.
        label(std::string(slot) + "_cover").place(l.left(), l.top(), l.width(), l.height());
    }
    container("GAME_OVER").place(5, 194);
    label("advanced_well_done_label").set_caption("Well Done, " + s.player_first_name + "!!! ");
    container("correct_image").place(48, 169);

    menu_->show_sound();
    menu_->show_hint_delay();

    set_caption(s.combat_game ? std::string("Quorbit / Three-Number Puzzle Game / ") + " Players P and Q Playing"
                              : "Quorbit / Three-Number Puzzle Game / " + s.player_first_name + " Playing");
    // Levels 1 and 2 pose no unsolvable problems, so the UNSOLVABLE menu item is disabled there.
    if (level() == 1 || level() == 2) menu_->item("no_solution_menu").set_enabled(false);
    centre_on_screen();

    // Game counters start over. problem_number starts at 0, and new_problem_board raises it before
    // each problem, so the first problem is number 1.
    game_over_tick = 0;
    game_total = 0;
    awaiting_operation = false;
    problem_active = false;
    hint_used_in_game = false;
    operands_clicked = 0;
    unsolvable_count = 0;
    game_seconds = 0;
    s.problem_number = 0;

    for (auto& [i, square] : group<forms::Label>("puzzle_square")) square->resize(67, 68);
    for (const char* name : {"answer_square", "first_step_answer_label", "SECOND_STEP_ANSWER_LABEL"}) {
        label(name).resize(67, 68);
    }
    for (auto& [i, cover] : group<forms::Shape>("puzzle_square_cover")) {
        forms::Label& square = label("puzzle_square", i);
        // Each square's cover is one unit wider and taller than the square itself.
        cover->place(square.left(), square.top(), square.width() + 1, square.height() + 1);
    }
    forms::Label& answer = label("first_step_answer_label");
    shape("first_step_answer_cover").place(answer.left(), answer.top(), answer.width() + 1, answer.height() + 1);

    container("hint_bonus_screen").place(-1, 140);

    label("game_level_label").set_caption("Level " + spaced_number(level()));
    for (const char* name : {"Problem_number_label", "average_score_label", "score_label"}) {
        label(name).set_caption("");
    }
    if (s.combat_game) {
        // In Combat, P's and Q's scores take over the total and bonus captions, starting from 0.
        label("total_game_score_label").set_caption("P's Score  0");
        label("time_bonus").set_caption("Q's Score  0");
        // The problem's points still count, unseen: the status bar shows the players.
        label("score_label").set_visible(false);
    } else {
        label("time_bonus").set_caption("");
        label("total_game_score_label").set_caption("");
    }
    label("time_bonus").set_visible(true);

    forms::Image& start = image("start_image");
    shape("start_dark").place(start.left() + 4, start.top() + 4);
    image("erase_background_image").place(0, 0);
    forms::Image& erase = image("erase_image");
    // The erase button, its dark shape and its captions take the start button's place;
    // new_problem_board hides them and announce_problem hides the start button.
    erase.place(start.left(), start.top());
    shape("erase_dark").place(erase.left() + 4, erase.top() + 4);
    forms::Label& start_caption = label("start_label");
    forms::Label& erase_caption = label("ERASE_LABEL");
    erase_caption.place(start_caption.left() + 10, start_caption.top());
    label("erase_black_label").place(erase_caption.left() + 1, erase_caption.top() + 1);

    // All four gray slot backgrounds copy the one picture of gray_background.
    const std::string gray = image("gray_background").picture();
    for (const char* name : {"first_step_first_gray_image", "first_step_second_gray_image",
                             "second_step_first_gray_image", "second_step_second_gray_image"}) {
        image(name).set_picture(gray);
    }

    // Elements 1 and 2 of the square backgrounds are loaded before the loop below places indices 0
    // to 2.
    load_element("puzzle_square_background", 1);
    load_element("puzzle_square_background", 2);
    forms::Label& target = label("answer_square");
    // The target's frame and each square's frame sit 4 units left of the label and 15 above it.
    image("answer_square_background").place(target.left() - 4, target.top() - 15);
    for (int i = 0; i < 3; ++i) {
        forms::Label& square = label("puzzle_square", i);
        image("puzzle_square_background", i).place(square.left() - 4, square.top() - 15);
    }

    // The Hand pointer is what lets the squares and the step one answer show their yellow press
    // look.
    for (int i = 0; i < 3; ++i) label("puzzle_square", i).set_pointer(Pointer::Hand);
    for (const char* name : OPERATION_LABELS) label(name).set_pointer(Pointer::Hand);
    for (const char* name : {"start_image", "SHOW_FIRST_HINT_IMAGE", "no_solution_image", "first_step_error_image",
                             "second_step_error_image", "erase_image"}) {
        image(name).set_pointer(Pointer::Hand);
    }
    answer.set_pointer(Pointer::Hand);
}

// ------------------------------------------------------------ problem start

void threeDM::start_image_Click() {
    forms::Context& ctx = context();
    const std::string caption = label("start_label").caption();
    // The start caption chooses the action. "show scores" leaves for the scores window. "Play
    // Again" replaces this window with a new one and starts its first problem at once. Any other
    // caption starts a problem here.
    if (caption == "show scores") {
        move_on_to("show_scores_form");
        return;
    }
    if (caption == "Play Again") {
        move_on();
        // The click goes to the newly opened window; if open returns no threeDM, no problem
        // starts.
        if (auto* fresh = dynamic_cast<threeDM*>(ctx.open("threeDM"))) fresh->start_image_Click();
        return;
    }
    // The order matters: the board is cleared and problem_number raised before the problem is
    // generated from that number.
    new_problem_board();
    show_problem();
}

// Clears the board for a new problem: the problem start up to the drawing.
void threeDM::new_problem_board() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;

    label("HINT_LABEL").set_visible(false);
    sound_cue(ctx, play_musica);

    // The whole Combat panel is hidden; show_problem brings its labels back only in Combat.
    for (const char* name : COMBAT_PANEL) control(name).set_visible(false);
    // Combat state from the last problem is cleared, so no player starts with a turn, a first
    // click, a buzz or an open steal.
    p_has_turn = q_has_turn = false;
    p_first_click_done = q_first_click_done = false;
    for (const char* name : {"q_player_label", "q_player_score_label", "p_player_label", "p_player_score_label"}) {
        label(name).set_back_color(BLACK);
    }
    if (s.combat_game) {
        label("instruction_label").set_visible(false);
        image("no_solution_image").set_pointer(Pointer::NoDrop);
    }
    buzz_count = 0;
    steal_active = false;
    button("skip_problem_command").set_visible(false);

    // The squares refuse clicks from here on; show_problem gives them the Hand pointer again,
    // outside Combat only.
    for (int i = 0; i < 3; ++i) label("puzzle_square", i).set_pointer(Pointer::NoDrop);
    shape("start_dark").set_visible(false);

    for (int step = 0; step < 2; ++step) {
        // All four sign images of a step are stacked at one spot, at row 195 for step one and row
        // 308 for step two.
        for (const char* sign : STEP_SIGNS[step]) image(sign).place(250, step == 0 ? 195 : 308);
    }
    // The operand slots return to their start places: left 133 and 339, on the row of their step's
    // answer label.
    label("first_step_second_label").set_left(339);
    label("second_step_second_label").set_left(339);
    label("first_step_first_label").set_left(133);
    int first_row_top = label("first_step_answer_label").top();
    label("first_step_first_label").set_top(first_row_top);
    label("first_step_second_label").set_top(first_row_top);
    label("second_step_first_label").set_left(label("first_step_first_label").left());
    int second_row_top = label("SECOND_STEP_ANSWER_LABEL").top();
    label("second_step_first_label").set_top(second_row_top);
    label("second_step_second_label").set_top(second_row_top);

    hint_used = false;
    problem_active = false;
    for (const char* name : {"SHOW_FIRST_HINT_LABEL", "SHOW_FIRST_HINT_IMAGE", "equal_sign_blue_image"}) {
        control(name).set_visible(false);
    }
    // Nothing of the last problem may land in, refuse or score this one.
    cancel_flight();
    for (const char* name : {"first_step_error_label", "first_step_error_image", "SECOND_STEP_ERROR_LABEL",
                             "second_step_error_image", "ERASE_LABEL", "erase_image", "erase_background_image",
                             "erase_black_label"}) {
        control(name).set_visible(false);
    }
    operands_clicked = 0;
    awaiting_operation = false;
    // The caption shows the full 100 points; problem_score is set to the same value further down.
    label("score_label").set_caption("Score " + spaced_number(FULL_PROBLEM_SCORE));

    const std::string black_frame = image("always_black_background").picture();
    for (int i = 0; i < 3; ++i) {
        label("letter_label", i).set_visible(false);
        forms::Label& square = label("puzzle_square", i);
        square.set_visible(false);
        forms::Image& frame = image("puzzle_square_background", i);
        frame.set_visible(false);
        // The frames go back to the black picture, and the squares to blue on green, which undoes
        // the last problem's colouring.
        frame.set_picture(black_frame);
        square.set_fore_color(BLUE);
        square.set_back_color(forms::colors::green);
        shape("puzzle_square_cover", i).set_visible(false);
    }
    for (const char* name : {"answer_square", "answer_square_background", "first_step_first_gray_image",
                             "first_step_second_gray_image", "second_step_first_gray_image",
                             "second_step_second_gray_image", "first_step_first_cover", "first_step_second_cover",
                             "second_step_first_cover", "second_step_second_cover"}) {
        control(name).set_visible(false);
    }
    for (const char* slot : SLOT_LABELS) label(slot).set_alignment(forms::Align::Center);

    // Raised here, before announce_problem shows it and show_problem passes it to the generator.
    ++s.problem_number;
    correct_image_tick = 0;
    container("correct_image").set_visible(false);
    announce_problem();

    // Key presses reach the form first only in Combat, where Form_KeyPress handles the players'
    // keys.
    set_key_preview(s.combat_game);
    set_hourglass(true);
    // 100, the same value as FULL_PROBLEM_SCORE and the caption set above.
    problem_score = 100;
    time_bonus_lost = false;
    // The random source is reseeded for each problem, before show_problem draws from it.
    ctx.chance().reseed();
    step_one_right = false;
    step_one_begun = false;
    image("first_step_panel").set_visible(false);
    image("second_step_panel").set_visible(false);
}

// Draws the problem and shows it: the rest of the problem start.
void threeDM::show_problem() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;

    // The running unsolvable_count goes in, and the updated count comes back and is stored, so the
    // next problem sees it.
    ThreeNumberProblem problem =
        generate_three_number_problem(level(), s.problem_number, unsolvable_count, s.combat_game, ctx.chance());
    numbers = problem.numbers;
    target_number = problem.target_number;
    unsolvable_problem = problem.unsolvable_problem;
    unsolvable_count = problem.unsolvable_count;
    // The hint text is set now but stays hidden, because new_problem_board hid HINT_LABEL.
    label("HINT_LABEL").set_caption(problem.hint_text);

    // The operations and the step one answer take clicks again.
    for (const char* name : OPERATION_LABELS) label(name).set_pointer(Pointer::Hand);
    forms::Label& first_answer = label("first_step_answer_label");
    first_answer.set_pointer(Pointer::Hand);
    for (const char* name :
         {"step_one_label", "step_one_black_label", "second_step_label", "second_step_black_label",
          "first_step_first_label", "first_step_second_label", "second_step_first_label", "second_step_second_label",
          "first_step_first_label_cover", "first_step_second_label_cover", "second_step_first_label_cover",
          "second_step_second_label_cover", "first_step_equal_sign", "second_step_equal_sign",
          "first_step_answer_label", "SECOND_STEP_ANSWER_LABEL", "first_step_answer_cover"}) {
        control(name).set_visible(false);
    }
    for (int step = 0; step < 2; ++step) {
        for (const char* sign : STEP_SIGNS[step]) image(sign).set_visible(false);
    }
    image("first_step_answer_background").set_visible(false);
    image("second_step_answer_background").set_visible(false);
    // Step one's answer frame goes back to black, and its label to blue on green.
    image("first_step_answer_background").set_picture(image("always_black_background").picture());
    first_answer.set_fore_color(BLUE);
    first_answer.set_back_color(forms::colors::green);

    for (int i = 0; i < 3; ++i) {
        forms::Label& square = label("puzzle_square", i);
        // Squares 0 to 2 show numbers[0] to numbers[2] in the order the generator returned them.
        square.set_caption(plain_number(numbers[i]));
        square.set_visible(true);
        image("puzzle_square_background", i).set_visible(true);
    }
    image("equal_sign_blue_image").set_visible(true);
    forms::Label& target = label("answer_square");
    target.set_caption(plain_number(target_number));
    target.set_visible(true);
    image("answer_square_background").set_visible(true);

    if (s.combat_game) {
        for (const char* name : {"q_player_label", "q_player_score_label", "p_player_label", "p_player_score_label",
                                 "q_combat_instructions_label", "p_combat_instructions_label"}) {
            label(name).set_visible(true);
        }
        button("skip_problem_command").set_visible(true);
        button("skip_problem_command").set_enabled(true);
        // In Combat nothing on the board gets the Hand pointer here: the squares stay at NoDrop,
        // and so does UNSOLVABLE.
        image("no_solution_image").set_pointer(Pointer::NoDrop);
    }
    // Levels 3 and up show all four parts of the UNSOLVABLE button.
    if (level() >= 3) {
        for (const char* name : UNSOLVABLE_BUTTON) control(name).set_visible(true);
    }
    if (!s.combat_game) {
        for (int i = 0; i < 3; ++i) label("puzzle_square", i).set_pointer(Pointer::Hand);
    }
    // The target shows yellow on magenta and refuses clicks.
    target.set_fore_color(forms::colors::yellow);
    target.set_back_color(forms::colors::magenta);
    target.set_pointer(Pointer::NoDrop);
    for (int i = 0; i < 3; ++i) label("letter_label", i).set_visible(true);

    if (!s.combat_game) {
        forms::Label& instruction = label("instruction_label");
        instruction.set_transparent(true);
        // At level 3 and up the longer instruction, which mentions UNSOLVABLE, starts at left 5 in
        // 12-point type; below that it starts at left 123.
        if (level() >= 3) {
            instruction.set_left(5);
            forms::FontSpec font = instruction.font_spec();
            font.points = 12;
            instruction.set_font(font);
            instruction.set_caption("Now click on the first number from your solution or on UNSOLVABLE.");
        } else {
            instruction.set_left(123);
            instruction.set_caption("Now click on the first number from your solution.");
        }
        instruction.set_visible(true);
    }

    // The start time is taken only after the board is drawn, so drawing is not counted in the
    // problem's elapsed time.
    problem_start_time = ctx.clock().now_ms();
    problem_active = true;
    play_laserppt(ctx);
    set_hourglass(false);
    // Outside Combat the score, bonus and average captions are shown; in Combat the score caption
    // stays hidden as Form_Load left it.
    if (!s.combat_game) {
        for (const char* name : {"score_label", "time_bonus", "average_score_label"}) label(name).set_visible(true);
    }
}

}  // namespace quorbit
