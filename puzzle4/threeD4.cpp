// The four-number window: building it, opening it, the pressed looks of its
// buttons, and the start of each problem.
#include "puzzle4/threeD4.h"

#include <algorithm>

#include "puzzle3/scoring.h"
#include "shell/numbers.h"
#include "shell/sound_cues.h"

namespace quorbit {

using namespace four_window;
using forms::Pointer;

namespace {

// Left edges of the four number squares, 76 pixels apart.
constexpr int SQUARE_LEFTS[4] = {154, 230, 306, 382};
constexpr int SQUARE_TOP = 36;
constexpr int NUMBER_SIZE = 46;
constexpr int RESULT_LEFT = 509;
constexpr int RESULT_FRAME_LEFT = 506;
constexpr int SIGN_LEFT = 280;
constexpr int SIGN_TOPS[3] = {140, 228, 314};
constexpr int FIRST_SLOT_LEFT = 191;
constexpr int SECOND_SLOT_LEFT = 348;
constexpr int EQUAL_SIGN_LEFT = 443;

// Maps the game code to a level and clamps it: game code 6 gives level 2, and 9 or higher gives
// level 4.
int level_of(int game_code) { return std::clamp(game_code - 4, 1, 4); }

}  // namespace

void register_four_number_window(forms::Context& ctx) {
    ctx.register_window<threeD4>("threeD4");
}

// level_ is set here from the game code and set again in Form_Load from the same state.
threeD4::threeD4(forms::Context& ctx) : PuzzleWindow(ctx, "threeD4"), level_(level_of(ctx.state.game_code)) {
    menu_ = std::make_unique<GameMenu>(*this, MenuWindow::threeD4);
    image("start_image").on_click = [this] { start_image_Click(); };
    for (int i = 0; i < 4; ++i) label("puzzle_square", i).on_click = [this, i] { puzzle_square_Click(i); };
    label("first_step_answer_label").on_click = [this] { first_step_answer_label_Click(); };
    label("SECOND_STEP_ANSWER_LABEL").on_click = [this] { SECOND_STEP_ANSWER_LABEL_Click(); };
    for (int row = 1; row <= 3; ++row) {
        for (int op = 1; op <= 4; ++op) {
            // row and op are captured by value, so each label reports its own row and operation,
            // numbered from 1.
            label(OPERATION_LABELS[row - 1][op - 1]).on_click = [this, row, op] { operation_label_Click(row, op); };
        }
    }
    // Clicks on the slots go to these catcher labels, which Form_Load gives the slots' geometry.
    for (int slot = 0; slot < 6; ++slot) label(SLOT_CATCHERS[slot]).on_click = [this, slot] { slot_cover_Click(slot); };
    image("first_step_error_image").on_click = [this] { first_step_error_image_Click(); };
    image("second_step_error_image").on_click = [this] { second_step_error_image_Click(); };
    image("third_step_error_image").on_click = [this] { third_step_error_image_Click(); };
    image("erase_image").on_click = [this] { erase_image_Click(); };
    image("SHOW_FIRST_HINT_IMAGE").on_click = [this] { SHOW_FIRST_HINT_IMAGE_Click(); };
    image("show_second_hint_image").on_click = [this] { show_second_hint_image_Click(); };
    image("no_solution_image").on_click = [this] { no_solution_image_Click(); };
    button("skip_problem_command").on_click = [this] { skip_problem_command_Click(); };
    timer("Timer1").on_timer = [this] { Timer1_Timer(); };
    timer("Timer2").on_timer = [this] { Timer2_Timer(); };
    // Runs after the click handlers are attached, so every control it wires already has its
    // handler.
    wire_press_feedback();
}

// ------------------------------------------------------------ pressed looks

void threeD4::wire_press_feedback() {
    // Buttons whose pressed look has a place of its own.
    press_feedback(image("start_image"), shape("start_dark"), 600, 600);
    press_feedback(image("erase_image"), shape("erase_dark"), 600, 600);
    press_feedback(image("no_solution_image"), shape("no_solution_dark"), 600, 600);
    press_feedback(image("SHOW_FIRST_HINT_IMAGE"), shape("show_first_hint_dark"), 600, 600);
    press_feedback(image("show_second_hint_image"), shape("show_second_hint_dark"), 600, 600);
    // The red marks move with their messages: the look follows them.
    for (int row = 0; row < 3; ++row) {
        forms::Image& mark = image(ERROR_MARKS[row]);
        forms::Shape& dark = shape(ERROR_DARKS[row]);
        // The lambda keeps references to this window's controls and reads the mark's position when
        // it runs, so the dark look lands beside the mark wherever the mark has moved.
        press_feedback(mark, dark, 600, 600, [&mark, &dark] {
            dark.place(mark.left() + 3, mark.top() + 4);
            return true;
        });
    }
    forms::Shape& operation_look = shape("operation_yellow");
    for (int row = 0; row < 3; ++row) {
        for (const char* name : OPERATION_LABELS[row]) {
            forms::Label& op = label(name);
            // One shared yellow shape serves all twelve operation labels; it is placed beside
            // whichever label is pressed.
            press_feedback(op, operation_look, 600, 450, [&op, &operation_look, row] {
                operation_look.place(op.left() - 1, op.top() + 1);
                if (row == 2) operation_look.zorder(0);
                return true;
            });
        }
    }
    // Numbers show a frame only while they take clicks.
    auto framed = [this](forms::Label& number, forms::Shape& look) {
        press_feedback(number, look, 660, 660, [&number, &look] {
            // A number without the hand pointer takes no clicks, so this returns false and no
            // frame is placed.
            if (number.pointer() != Pointer::Hand) return false;
            look.place(number.left() - 2, number.top());
            return true;
        });
    };
    for (int i = 0; i < 4; ++i) framed(label("puzzle_square", i), shape("puzzle_square_yellow"));
    framed(label("first_step_answer_label"), shape("first_step_answer_yellow"));
    framed(label("SECOND_STEP_ANSWER_LABEL"), shape("second_step_answer_yellow"));
}

// ------------------------------------------------------------ opening

void threeD4::Form_Load() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;
    // Recomputed from the current game code, so a reopened window follows a level chosen in the
    // menu.
    level_ = level_of(s.game_code);

    // 1. Limits of Combat; the UNSOLVABLE button at its place.
    moving_on = false;
    first_click_limit = 8;
    answer_time_limit = 40;
    steal_time = 15;
    shape("no_solution_dark").set_top(153);
    label("no_solution_label").set_top(155);
    label("no_solution_black_label").set_top(157);
    image("no_solution_image").set_top(152);
    image("no_solution_background_shape").set_top(132);

    // 2. Menu marks.
    menu_->show_level(s.game_code);
    apply_mode(*menu_);
    menu_->show_hint_delay();

    // 3. The Combat panel.
    place_combat_panel();
    label("time_bonus").set_visible(true);

    // 4.
    suggest_time_trial(ctx);

    // 5.
    label("congratulations_label").set_caption("Congratulations, " + s.player_first_name + "!!!");
    second_hint_start.reset();
    // Each catcher copies its slot's geometry so that it covers the slot exactly and takes its
    // clicks.
    for (int slot = 0; slot < 6; ++slot) label(SLOT_CATCHERS[slot]).setGeometry(label(SLOTS[slot]).geometry());

    // 6.
    container("GAME_OVER").place(5, 164);
    container("correct_image").place(48, 169);
    label("advanced_well_done_label").set_caption("Well Done, " + s.player_first_name + "!!! ");
    menu_->show_sound();

    // 7. Sizes of the numbers and their covers.
    for (int i = 0; i < 4; ++i) {
        forms::Label& square = label("puzzle_square", i);
        square.place(SQUARE_LEFTS[i], SQUARE_TOP, NUMBER_SIZE, NUMBER_SIZE);
        // The cover is placed on the square and made 2 pixels wider and 1 taller, so it hides the
        // square's border too.
        shape("puzzle_square_cover", i).place(square.left(), square.top(), square.width() + 2, square.height() + 1);
    }
    label("answer_square").place(511, SQUARE_TOP, 45, 46);
    for (int row = 0; row < 3; ++row) {
        forms::Label& result = label(RESULTS[row]);
        // Results of rows 1 and 2 sit at 509, matching the other numbers' left offset; row 3's
        // result sits at 511, like the target square.
        result.place(row < 2 ? RESULT_LEFT : 511, result.top(), NUMBER_SIZE, NUMBER_SIZE);
    }
    const char* const result_covers[2] = {"first_step_answer_cover", "second_step_answer_cover"};
    for (int row = 0; row < 2; ++row) {
        forms::Label& result = label(RESULTS[row]);
        shape(result_covers[row]).place(511, result.top(), result.width() + 1, result.height() + 1);
    }
    for (int slot = 0; slot < 6; ++slot) {
        forms::Label& place = label(SLOTS[slot]);
        shape(SLOT_SHAPES[slot]).place(place.left(), place.top(), NUMBER_SIZE + 1, NUMBER_SIZE + 1);
    }

    // 8. Caption and the Help entry of the unsolvable problems.
    set_caption(s.combat_game ? std::string("Quorbit / Four-Number Puzzle Game / ") + " Players P and Q Playing"
                              : "Quorbit / Four-Number Puzzle Game / " + s.player_first_name + " Playing");
    // The Help entry on unsolvable problems is disabled at levels 1 and 2.
    if (level() <= 2) menu_->item("no_solution_menu").set_enabled(false);

    // 9.
    unsolvable_count = 0;
    game_over_tick = 0;
    container("GAME_OVER").set_visible(false);
    time_bonus_lost = false;

    // 10.
    centre_on_screen();
    forms::Label& start_caption = label("start_label");
    forms::FontSpec font = start_caption.font_spec();
    font.points = 26;
    start_caption.set_font(font);
    image("first_step_panel").place(47, 116);
    image("second_step_panel").place(47, 204);
    image("third_step_panel").place(47, 292);

    // 11. Pictures shared out, and the start button on the Erase Entry panel.
    for (const char* name : {"second_step_error_image", "third_step_error_image"}) {
        image(name).set_picture(image("first_step_error_image").picture());
    }
    image("show_second_hint_image").set_picture(image("SHOW_FIRST_HINT_IMAGE").picture());
    for (const char* name : {"second_step_panel", "third_step_panel"}) {
        image(name).set_picture(image("first_step_panel").picture());
    }
    for (const char* name : SLOT_FRAMES) image(name).set_picture(image("gray_background").picture());
    forms::Image& erase = image("erase_image");
    shape("erase_dark").place(erase.left() + 5, erase.top() + 5);
    forms::Label& erase_caption = label("ERASE_LABEL");
    label("erase_black_label").place(erase_caption.left() + 1, erase_caption.top() + 1);
    forms::Image& panel = image("start_background_panel");
    forms::Image& erase_panel = image("erase_background_image");
    panel.place(erase_panel.left(), erase_panel.top());
    start_caption.place(panel.left() + 5, panel.top() + 2);
    forms::Image& start = image("start_image");
    start.place(panel.left() + 44, panel.top() + 38);
    shape("start_dark").place(start.left() + 5, start.top() + 5);

    // 12. The game's fields.
    game_total = 0;
    shown_total = 0;
    awaiting_operation = false;
    problem_active = false;
    hint_used_in_game = false;
    operands_clicked = 0;
    s.problem_number = 0;
    game_seconds = 0;
    forms::Container& bonus_screen = container("hint_bonus_screen");
    bonus_screen.place(-1, 144);
    bonus_screen.zorder(0);

    // 13. The status bar.
    if (s.combat_game) {
        label("total_game_score_label").set_caption("P's Score  0");
        label("time_bonus").set_caption("Q's Score  0");
    } else {
        label("time_bonus").set_caption("");
        label("total_game_score_label").set_caption("");
    }
    label("game_level_label").set_caption("Level " + spaced_number(level()));
    for (const char* name : {"Problem_number_label", "average_score_label", "score_label"}) {
        label(name).set_caption("");
    }

    // 14. The frames of the numbers, and the hand for everything clickable.
    for (int i = 1; i < 4; ++i) load_element("puzzle_square_background", i);
    forms::Label& target = label("answer_square");
    image("answer_square_background").place(target.left() - 5, target.top() - 11);
    for (int i = 0; i < 4; ++i) {
        forms::Label& square = label("puzzle_square", i);
        image("puzzle_square_background", i).place(square.left() - 3, square.top() - 11);
        square.set_pointer(Pointer::Hand);
    }
    for (const auto& row : OPERATION_LABELS) {
        for (const char* name : row) label(name).set_pointer(Pointer::Hand);
    }
    for (const char* name : {"start_image", "SHOW_FIRST_HINT_IMAGE", "show_second_hint_image", "no_solution_image",
                             "first_step_error_image", "second_step_error_image", "third_step_error_image",
                             "erase_image"}) {
        image(name).set_pointer(Pointer::Hand);
    }
    label("first_step_answer_label").set_pointer(Pointer::Hand);
    label("SECOND_STEP_ANSWER_LABEL").set_pointer(Pointer::Hand);
}

void threeD4::Form_Unload(bool&) {
    // Closing the window ends the program unless moving_on is set; Form_Load clears it at every
    // opening.
    if (!moving_on) context().end_program();
}

std::string threeD4::player_score_caption(bool q, int points) const {
    // Q's caption gets one space and P's two, e.g. "Score  7" for P.
    return (q ? "Score " : "Score  ") + plain_number(points);
}

// ------------------------------------------------------------ problem start

void threeD4::start_image_Click() {
    forms::Context& ctx = context();
    label("HINT_LABEL").set_visible(false);
    sound_cue(ctx, play_musica);
    const std::string caption = label("start_label").caption();
    // "Play Again" hands over to a freshly opened window and begins the problem there; if the
    // opened window is not a threeD4, no problem is begun.
    if (caption == "Play Again") {
        move_on();
        if (auto* fresh = dynamic_cast<threeD4*>(ctx.open("threeD4"))) fresh->begin_problem();
        return;
    }
    if (caption == "show scores") {
        move_on_to("show_scores_form");
        return;
    }
    // Any other caption begins a new problem in this window.
    begin_problem();
}

void threeD4::begin_problem() {
    // The board must be cleared, including the reseed, before the draw in show_problem.
    new_problem_board();
    show_problem();
}

// Clears the board for a new problem: the problem start up to the draw.
void threeD4::new_problem_board() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;

    // Nothing of the last problem may land in, be offered in or score this one.
    cancel_flights();
    for (int row = 0; row < 3; ++row) {
        for (const char* name : {ERROR_LABELS[row], ERROR_MARKS[row], ERROR_DARKS[row]}) control(name).set_visible(false);
    }
    show_erase_button(false);
    shape("erase_dark").set_visible(false);
    operands_clicked = 0;
    awaiting_operation = false;

    // 2. The Combat panel.
    for (const char* name : COMBAT_PANEL) control(name).set_visible(false);
    p_has_turn = q_has_turn = false;
    p_first_click_done = q_first_click_done = false;
    // Both players lose their grey look, whoever held the turn before.
    for (bool q : {true, false}) player_gray(q, false);
    if (s.combat_game) {
        label("instruction_label").set_visible(false);
        image("no_solution_image").set_pointer(Pointer::NoDrop);
    }
    buzz_count = 0;
    steal_active = false;
    button("skip_problem_command").set_visible(false);

    // 3. The rows in place.
    give_squares_pointer(Pointer::NoDrop);
    shape("start_dark").set_visible(false);
    for (int row = 0; row < 3; ++row) {
        for (const char* sign : SIGNS[row]) image(sign).place(SIGN_LEFT, SIGN_TOPS[row]);
        int top = label(RESULTS[row]).top();
        label(SLOTS[2 * row]).place(FIRST_SLOT_LEFT, top);
        label(SLOTS[2 * row + 1]).place(SECOND_SLOT_LEFT, top);
        image(EQUAL_SIGNS[row]).set_left(EQUAL_SIGN_LEFT);
        for (const char* name : {RESULTS[row], SLOTS[2 * row], SLOTS[2 * row + 1]}) number_points(label(name), 30);
    }

    // 4. The problem's state.
    second_hint_start.reset();
    hint_used = false;
    second_hint_used = false;
    problem_active = false;
    step_two_begun = false;
    for (const char* name : {"SHOW_FIRST_HINT_LABEL", "SHOW_FIRST_HINT_IMAGE", "show_second_hint_label",
                             "show_second_hint_image", "second_hint_label", "equal_sign_blue_image"}) {
        control(name).set_visible(false);
    }

    // 5. The numbers, plain again.
    const std::string black_frame = image("always_black_background").picture();
    for (int i = 0; i < 4; ++i) {
        forms::Label& square = label("puzzle_square", i);
        forms::Image& frame = image("puzzle_square_background", i);
        frame.place(square.left() - 3, square.top() - 11);
        label("letter_label", i).set_visible(false);
        square.set_visible(false);
        frame.set_visible(false);
        frame.set_picture(black_frame);
        square.set_fore_color(BLUE);
        square.set_back_color(forms::colors::green);
        shape("puzzle_square_cover", i).set_visible(false);
    }
    for (const char* name : {"answer_square", "answer_square_background"}) control(name).set_visible(false);
    for (int slot = 0; slot < 6; ++slot) {
        image(SLOT_FRAMES[slot]).set_visible(false);
        shape(SLOT_SHAPES[slot]).set_visible(false);
        label(SLOTS[slot]).set_alignment(forms::Align::Center);
    }
    for (const auto& row : SIGNS) {
        for (const char* sign : row) image(sign).set_visible(false);
    }

    // 6.
    ++s.problem_number;
    for (int row = 0; row < 2; ++row) {
        forms::Label& result = label(RESULTS[row]);
        // From the second problem on, row 1 and 2 results are moved back to 509.
        if (s.problem_number >= 2) result.set_left(RESULT_LEFT);
        image(RESULT_FRAMES[row]).place(RESULT_FRAME_LEFT, result.top() - 11);
    }
    correct_image_tick = 0;
    container("correct_image").set_visible(false);

    // 7.
    announce_problem();
    // The problem's points start at 100: a claim before the first tick of the
    // clock scores this problem, not what the last one showed.
    label("score_label").set_caption("Score " + spaced_number(FULL_PROBLEM_SCORE));

    // 8.
    set_key_preview(s.combat_game);
    set_hourglass(true);
    problem_score = FULL_PROBLEM_SCORE;
    check_failed = false;
    time_bonus_lost = false;
    step_one_right = false;
    step_one_begun = false;
    // One reseed per problem start, after the board is cleared and before any draw, so that the
    // problem drawn next depends only on the new seed.
    ctx.chance().reseed();
    for (const char* name : PANELS) image(name).set_visible(false);
}

// Draws the problem and shows it: the rest of the problem start.
void threeD4::show_problem() {
    forms::Context& ctx = context();
    GameState& s = ctx.state;

    // 9. and 10.
    FourNumberProblem problem =
        generate_four_number_problem(level(), s.problem_number, unsolvable_count, s.combat_game, ctx.chance());
    numbers = problem.numbers;
    target_number = problem.target_number;
    unsolvable_problem = problem.unsolvable_problem;
    // Taken from the problem, which already counts this problem when it is unsolvable.
    unsolvable_count = problem.unsolvable_count;
    // The first hint is prepared now but stays hidden; start_image_Click hides HINT_LABEL at each
    // start.
    label("HINT_LABEL").set_caption(problem.hint_text);
    for (int i = 0; i < 4; ++i) label("puzzle_square", i).set_caption(plain_number(numbers[i]));
    forms::Label& target = label("answer_square");
    target.set_caption(plain_number(target_number));

    // 11. The rows hidden.
    for (int row = 0; row < 2; ++row) {
        // Only rows 1 and 2 get the hand on their operations and results, since those results
        // become numbers to be used.
        for (const char* name : OPERATION_LABELS[row]) label(name).set_pointer(Pointer::Hand);
        label(RESULTS[row]).set_pointer(Pointer::Hand);
    }
    for (int row = 0; row < 3; ++row) {
        for (const char* name : {TITLES[row], SHADOWS[row], EQUAL_SIGNS[row], RESULTS[row]}) {
            control(name).set_visible(false);
        }
        for (const char* sign : SIGNS[row]) image(sign).set_visible(false);
    }
    for (int slot = 0; slot < 6; ++slot) {
        label(SLOTS[slot]).set_visible(false);
        label(SLOT_CATCHERS[slot]).set_visible(false);
    }
    for (const char* name : {"first_step_answer_cover", "second_step_answer_cover", "third_step_answer_background"}) {
        control(name).set_visible(false);
    }

    // 12. The results of rows 1 and 2 as numbers to be used.
    for (int row = 0; row < 2; ++row) {
        forms::Image& frame = image(RESULT_FRAMES[row]);
        frame.set_visible(false);
        frame.set_picture(image("always_black_background").picture());
        label(RESULTS[row]).set_fore_color(BLUE);
        label(RESULTS[row]).set_back_color(forms::colors::green);
    }

    // 13. The problem shows.
    for (int i = 0; i < 4; ++i) {
        label("puzzle_square", i).set_visible(true);
        image("puzzle_square_background", i).set_visible(true);
    }
    for (const char* name : {"equal_sign_blue_image", "answer_square", "answer_square_background"}) {
        control(name).set_visible(true);
    }
    if (s.combat_game) {
        for (const char* name : COMBAT_PANEL) {
            // Only the Combat panel's labels are shown here; its other controls stay hidden.
            if (control(name).kind() == forms::Kind::Label) control(name).set_visible(true);
        }
        button("skip_problem_command").set_visible(true);
        button("skip_problem_command").set_enabled(true);
        image("no_solution_image").set_pointer(Pointer::NoDrop);
    }
    show_unsolvable_button(true);
    // In Combat the squares keep the NoDrop pointer set while the board was cleared.
    if (!s.combat_game) give_squares_pointer(Pointer::Hand);

    // 14.
    target.set_fore_color(forms::colors::yellow);
    target.set_back_color(forms::colors::magenta);
    target.set_pointer(Pointer::NoDrop);
    for (int i = 0; i < 4; ++i) label("letter_label", i).set_visible(true);

    // 15.
    if (!s.combat_game) {
        if (level() >= 3) {
            forms::Label& instruction = label("instruction_label");
            forms::FontSpec font = instruction.font_spec();
            font.points = 12;
            instruction.set_font(font);
            say("Now click on the first number from your solution or on UNSOLVABLE.", false, 5);
        } else {
            say("Now click on the first number from your solution.", false, 153);
        }
    }

    // 16. The clock starts once the problem shows: the draw never counts.
    problem_start_time = ctx.clock().now_ms();
    problem_active = true;
    play_laserppt(ctx);
    // The hourglass set in new_problem_board is cleared only once the problem is fully shown.
    set_hourglass(false);
    if (!s.combat_game) {
        for (const char* name : {"score_label", "time_bonus", "average_score_label"}) label(name).set_visible(true);
    }
}

}  // namespace quorbit
