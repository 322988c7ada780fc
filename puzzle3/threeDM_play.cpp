// The three-number window at play: entering the steps, the flying numbers,
// judging, error marks and Erase Entry.
#include "puzzle3/scoring.h"
#include "puzzle3/step_results.h"
#include "puzzle3/threeDM.h"
#include "shell/numbers.h"
#include "shell/sound_cues.h"

namespace quorbit {

namespace {

using forms::Pointer;

// Unused numbers have BLUE text on green; used numbers have CYAN backs.
constexpr forms::Color BLUE{0, 0, 255};
constexpr forms::Color CYAN{0, 255, 255};

// Indexed [step - 1][operation - 1], with operations in the order plus, minus, times, divides,
// matching operation values 1 to 4.
const char* const OPERATION_LABELS[2][4] = {
    {"PLUS_OPERATION_LABEL", "MINUS_OPERATION_LABEL", "TIMES_OPERATION_LABEL", "division_operation_label"},
    {"second_step_plus_operation_label", "second_step_minus_operation_label", "second_step_times_operation_label",
     "second_step_division_operation_label"}};

// The sign image left showing in a step's row is how compute_step later reads which operation was
// chosen.
const char* const STEP_SIGNS[2][4] = {
    {"first_step_operation_plus", "first_step_operation_minus", "first_step_operation_times",
     "first_step_operation_divides"},
    {"second_step_operation_plus", "second_step_operation_minus", "second_step_operation_times",
     "second_step_operation_divides"}};

// The four slots: step 1 first and second, step 2 first and second.
const char* const SLOTS[4] = {"first_step_first_label", "first_step_second_label", "second_step_first_label",
                              "second_step_second_label"};
// Both tables are indexed by slot in the same order as SLOTS.
const char* const SLOT_SHAPES[4] = {"first_step_first_cover", "first_step_second_cover", "second_step_first_cover",
                                    "second_step_second_cover"};
const char* const SLOT_FRAMES[4] = {"first_step_first_gray_image", "first_step_second_gray_image",
                                    "second_step_first_gray_image", "second_step_second_gray_image"};

const char* const ERASE_BUTTON[4] = {"ERASE_LABEL", "erase_image", "erase_background_image", "erase_black_label"};
const char* const UNSOLVABLE_BUTTON[4] = {"no_solution_label", "no_solution_black_label", "no_solution_image",
                                          "no_solution_background_shape"};

const char* const GREEN_SQUARE = "Please click on a green square.";
const char* const OPERATION_SQUARES = "Please click on one of the black operation squares below.";
const char* const DIVIDE_EVENLY = "Oops, the numbers must divide evenly.  Select again.";
const char* const FIRST_NUMBER_AGAIN = "Click on the first number from your solution.";

// The label's name plus "_cover"; for slot 0 this gives "first_step_first_label_cover". It is a
// label, not the shape named in SLOT_SHAPES.
std::string slot_cover(int slot) { return std::string(SLOTS[slot]) + "_cover"; }

}  // namespace

// ------------------------------------------------------------ looks

forms::Label& threeDM::source_label(int source) {
    // Sources 0 to 2 are the puzzle squares, and source 3 is the step-one answer.
    return source == 3 ? label("first_step_answer_label") : label("puzzle_square", source);
}

// A green back color is the only mark of a number still free to use; make_unused sets it and
// make_used replaces it with cyan.
bool threeDM::green(int source) { return source_label(source).back_color() == forms::colors::green; }

// Frees a number: green on blue text, a hand pointer, the black frame picture and its cover
// hidden.
void threeDM::make_unused(int source) {
    forms::Label& number = source_label(source);
    number.set_back_color(forms::colors::green);
    number.set_fore_color(BLUE);
    number.set_pointer(Pointer::Hand);
    const std::string frame = image("always_black_background").picture();
    if (source == 3) {
        image("first_step_answer_background").set_picture(frame);
        shape("first_step_answer_cover").set_visible(false);
    } else {
        image("puzzle_square_background", source).set_picture(frame);
        shape("puzzle_square_cover", source).set_visible(false);
    }
}

// Marks a number as taken: cyan back, red text in step 1 or magenta in step 2, no pointer, the
// gray frame and its cover shown.
void threeDM::make_used(int source, bool step_two) {
    forms::Label& number = source_label(source);
    number.set_back_color(CYAN);
    number.set_fore_color(step_two ? forms::colors::magenta : forms::colors::red);
    number.set_pointer(Pointer::NoDrop);
    const std::string frame = image("gray_background").picture();
    if (source == 3) {
        image("first_step_answer_background").set_picture(frame);
        shape("first_step_answer_cover").set_visible(true);
    } else {
        image("puzzle_square_background", source).set_picture(frame);
        shape("puzzle_square_cover", source).set_visible(true);
    }
}

// Only numbers still green get a hand. The step-one answer is included only when with_answer is
// set.
void threeDM::give_green_numbers_the_hand(bool with_answer) {
    for (int i = 0; i < 3; ++i) {
        if (green(i)) label("puzzle_square", i).set_pointer(Pointer::Hand);
    }
    if (with_answer && green(3)) label("first_step_answer_label").set_pointer(Pointer::Hand);
}

// The visible step-two title is how entry knows that new numbers belong to slots 2 and 3.
bool threeDM::step_two_shown() { return label("second_step_label").visible(); }

// Each row's plus label stands for that whole row of operation buttons being shown.
bool threeDM::operation_awaited_on_board() {
    return label(OPERATION_LABELS[0][0]).visible() || label(OPERATION_LABELS[1][0]).visible();
}

// True when the larger number does not divide evenly by the smaller, in either order, or the
// smaller is zero. For example (12, 4) and (4, 12) give false, (7, 2) gives true, (0, 5) gives
// true, and equal numbers, even (0, 0), give false.
bool threeDM::uneven(int a, int b) const {
    if (a > b) return b == 0 || a % b > 0;
    if (a < b) return a == 0 || b % a > 0;
    return false;
}

// ------------------------------------------------------------ clicking numbers

void threeDM::puzzle_square_Click(int i) {
    forms::Label& square = label("puzzle_square", i);
    shape("puzzle_square_yellow").set_visible(false);
    show_unsolvable_button(false);
    label("SHOW_FIRST_HINT_LABEL").set_visible(false);
    image("SHOW_FIRST_HINT_IMAGE").set_visible(false);

    auto refuse = [this](const std::string& text, bool opaque) {
        sound_cue(context(), play_m_error);
        if (!text.empty()) say(text, opaque);
    };
    bool error_shown = label("first_step_error_label").visible() || label("SECOND_STEP_ERROR_LABEL").visible();
    // Refusals are checked in this order: not green, error mark showing (no text), hourglass, then
    // a locked pointer.
    if (!green(i)) return refuse(awaiting_operation ? OPERATION_SQUARES : GREEN_SQUARE, true);
    if (error_shown) return refuse("", true);
    if (hourglass()) return refuse("Please wait.", true);
    if (square.pointer() == Pointer::NoDrop) {
        return refuse(operation_awaited_on_board() ? OPERATION_SQUARES : GREEN_SQUARE, true);
    }

    GameState& s = context().state;
    for (const char* name : {"q_player_label", "q_player_score_label", "p_player_label", "p_player_score_label",
                             "q_combat_instructions_label", "p_combat_instructions_label"}) {
        label(name).set_visible(false);
    }
    shape("q_player_border_shape").set_visible(false);
    shape("p_player_border_shape").set_visible(false);
    // The square is locked so that it cannot be taken twice in one step.
    square.set_pointer(Pointer::NoDrop);
    if (s.combat_game) {
        // Refers to the flag of the player whose turn it is. first_click_time is recorded only on
        // that player's first accepted number.
        bool& clicked = q_has_turn ? q_first_click_done : p_first_click_done;
        if ((q_has_turn || p_has_turn) && !clicked) {
            clicked = true;
            first_click_time = context().clock().now_ms();
        }
    }
    // The parsed value is used for the arithmetic, and the caption as shown fills slots 1 and 3.
    accept_number(i, static_cast<int>(number_value(square.caption())), square.caption());
}

void threeDM::first_step_answer_label_Click() {
    forms::Label& answer = label("first_step_answer_label");
    shape("first_step_answer_yellow").set_visible(false);
    label("SHOW_FIRST_HINT_LABEL").set_visible(false);
    image("SHOW_FIRST_HINT_IMAGE").set_visible(false);

    auto refuse = [this](const std::string& text, bool opaque) {
        sound_cue(context(), play_m_error);
        if (!text.empty()) say(text, opaque);
    };
    bool error_shown = label("first_step_error_label").visible() || label("SECOND_STEP_ERROR_LABEL").visible();
    // Unlike the squares, the error mark is checked before the colour here. A locked answer is
    // always refused with the operation message.
    if (error_shown) return refuse("", true);
    if (!green(3)) return refuse(awaiting_operation ? OPERATION_SQUARES : GREEN_SQUARE, true);
    if (hourglass()) return refuse("Please wait.", true);
    if (answer.pointer() == Pointer::NoDrop) return refuse(OPERATION_SQUARES, true);

    answer.set_pointer(Pointer::NoDrop);
    accept_number(3, static_cast<int>(number_value(answer.caption())), answer.caption());
}

// What follows an accepted number: the step's bookkeeping and its flight.
void threeDM::accept_number(int source, int value, const std::string& caption) {
    forms::Context& ctx = context();
    // operands_clicked counts the numbers taken in the current step. The first sets
    // awaiting_operation and locks the squares; a second one taken while the operation is still
    // awaited is refused, and the count goes back to 1.
    ++operands_clicked;
    if (operands_clicked == 1) {
        awaiting_operation = true;
        for (int i = 0; i < 3; ++i) label("puzzle_square", i).set_pointer(Pointer::NoDrop);
    } else if (awaiting_operation) {
        sound_cue(ctx, play_m_error);
        operands_clicked = 1;
        say(OPERATION_SQUARES, false);
        return;
    }

    bool step_two = step_two_shown();
    // On a step-one division, the second number is checked before it flies. An uneven pair, such
    // as 7 then 2, undoes step one: the count returns to 0, the sign and slot 0 are hidden and all
    // three squares turn green.
    if (operands_clicked == 2 && !step_two && image("first_step_operation_divides").visible()) {
        second_operand = value;
        show_erase_button(false);
        show_unsolvable_button(true);
        if (uneven(first_operand, second_operand)) {
            sound_cue(ctx, play_shhh);
            sound_cue(ctx, play_m_error);
            say(DIVIDE_EVENLY, true);
            operands_clicked = 0;
            image("first_step_operation_divides").set_visible(false);
            label("first_step_first_label").set_visible(false);
            label(slot_cover(0)).set_visible(false);
            shape(SLOT_SHAPES[0]).set_visible(false);
            image(SLOT_FRAMES[0]).set_visible(false);
            fly_tick = 0;
            step_one_begun = false;
            for (int i = 0; i < 3; ++i) make_unused(i);
            return;
        }
    }
    // A step-two uneven division undoes that row's first slot and frees both numbers. fly_source
    // still names the first number's source here, because this number's flight has not been set
    // yet.
    if (operands_clicked == 2 && step_two && image("second_step_operation_divides").visible()) {
        second_operand = value;
        if (uneven(first_operand, second_operand)) {
            sound_cue(ctx, play_shhh);
            sound_cue(ctx, play_m_error);
            say(DIVIDE_EVENLY, true);
            operands_clicked = 0;
            image("second_step_operation_divides").set_visible(false);
            label(SLOTS[2]).set_visible(false);
            label(slot_cover(2)).set_visible(false);
            shape(SLOT_SHAPES[2]).set_visible(false);
            image(SLOT_FRAMES[2]).set_visible(false);
            shape(SLOT_SHAPES[3]).set_visible(false);
            image(SLOT_FRAMES[3]).set_visible(false);
            make_unused(source);
            show_erase_button(false);
            make_unused(fly_source);
            return;
        }
    }

    // The number flies to its slot.
    fly_tick = 0;
    // Until land() clears fly_pending, the hourglass and the locked pointers turn away every
    // number click.
    fly_source = source;
    fly_pending[source] = true;
    set_hourglass(true);
    for (int i = 0; i < 3; ++i) label("puzzle_square", i).set_pointer(Pointer::NoDrop);
    label("first_step_answer_label").set_pointer(Pointer::NoDrop);
    sound_cue(ctx, play_drop2);
    make_used(source, step_two);

    if (operands_clicked == 1) first_operand = value;
    if (!step_two) {
        if (operands_clicked == 1) {
            step_one_begun = true;
            // Slot 0 and slot 2 show the parsed first number, while slots 1 and 3 show the caption
            // exactly as it was clicked.
            label(SLOTS[0]).set_caption(plain_number(first_operand));
            fly_slot = 0;
            label("step_one_label").set_visible(true);
            label("step_one_black_label").set_visible(true);
            say("Now click below on the correct operation.", false);
        } else {
            second_operand = value;
            label(SLOTS[1]).set_caption(caption);
            fly_slot = 1;
            // After the second number the count goes back to 0, ready for the next step.
            operands_clicked = 0;
        }
    } else {
        if (operands_clicked == 1) {
            label(SLOTS[2]).set_caption(plain_number(first_operand));
            step_two_first_source = source;
            fly_slot = 2;
            label("second_step_label").set_visible(true);
            label("second_step_black_label").set_visible(true);
            // The wording changes when step two begins with the step-one answer.
            say(source == 3 ? "Now click on the correct operation." : "Now click below on the correct operation.",
                false);
        } else {
            second_operand = value;
            label(SLOTS[3]).set_caption(caption);
            step_two_second_source = source;
            fly_slot = 3;
            operands_clicked = 0;
        }
    }
}

// ------------------------------------------------------------ operations

void threeDM::operation_label_Click(int step, int operation) {
    forms::Context& ctx = context();
    shape("operation_yellow").set_visible(false);
    awaiting_operation = false;
    // Subtraction and division are marked as ordered, so that compute_step may swap the operands.
    ordered_operation = operation == SUBTRACTION || operation == DIVISION;
    image(step == 1 ? "first_step_panel" : "second_step_panel").set_visible(true);
    sound_cue(ctx, play_drop2);
    say("Now click on the next number from your solution.", false);
    image(STEP_SIGNS[step - 1][operation - 1]).set_visible(true);
    for (const char* name : OPERATION_LABELS[step - 1]) label(name).set_visible(false);
    // Step two also makes the step-one answer clickable again if it is still green.
    give_green_numbers_the_hand(step == 2);
}

// ------------------------------------------------------------ the flight

void threeDM::land() {
    // Runs once per Timer1 tick. After accept_number sets fly_tick to 0, the first tick draws the
    // trail and jumps the count to 6, the second tick (7) waits, and the third tick (8) lands the
    // number.
    if (!fly_pending[fly_source]) return;
    forms::Context& ctx = context();
    ++fly_tick;
    if (fly_tick < 6) {
        sound_cue(ctx, play_whoosh);
        forms::Label& from = source_label(fly_source);
        forms::Label& slot = label(SLOTS[fly_slot]);
        trail_from_x = from.left();
        trail_from_y = from.top();
        trail_to_x = slot.left();
        // The trail ends 13 pixels above the slot. The frame below is placed 4 pixels left of the
        // slot and 15 pixels above it.
        trail_to_y = slot.top() - 13;
        fly_tick = 6;
        draw_number_trail(container("green_black_cube"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
        slot.set_visible(true);
        label(slot_cover(fly_slot)).set_visible(true);
        image(SLOT_FRAMES[fly_slot]).place(slot.left() - 4, slot.top() - 15);
        image(SLOT_FRAMES[fly_slot]).set_visible(true);
        shape(SLOT_SHAPES[fly_slot]).place(slot.left(), slot.top(), slot.width(), slot.height());
        shape(SLOT_SHAPES[fly_slot]).set_visible(true);
        return;
    }
    if (fly_tick < 8) return;

    // A first number (slot 0 or 2) brings up its row's operation buttons and Erase Entry. A second
    // number (slot 1 or 3) is computed and judged, and the judging clears fly_pending.
    switch (fly_slot) {
        case 0:
            for (const char* name : OPERATION_LABELS[0]) label(name).set_visible(true);
            say("Now select plus, minus, times, or divides.", false, label("instruction_label").left());
            fly_pending[fly_source] = false;
            show_erase_button(true);
            erase_number_trail(container("azure_blue_square"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
            set_hourglass(false);
            break;
        case 2:
            for (const char* name : OPERATION_LABELS[1]) label(name).set_visible(true);
            // While step two's operation is awaited, the step-one answer stays unclickable.
            label("first_step_answer_label").set_pointer(Pointer::NoDrop);
            fly_pending[fly_source] = false;
            show_erase_button(true);
            set_hourglass(false);
            erase_number_trail(container("azure_blue_square"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
            break;
        case 1:
            compute_step(1);
            judge_step_one();
            break;
        case 3:
            compute_step(2);
            judge_step_two();
            break;
    }
}

void threeDM::compute_step(int step) {
    // For subtraction and division the larger number goes first. For example, 3 then 12 with
    // divides becomes 12 / 3 = 4, and both slots are rewritten to match.
    if (first_operand < second_operand && ordered_operation) {
        std::swap(first_operand, second_operand);
        sound_cue(context(), play_drop2);
    }
    int first_slot = step == 1 ? 0 : 2;
    label(SLOTS[first_slot]).set_caption(plain_number(first_operand));
    label(SLOTS[first_slot + 1]).set_caption(plain_number(second_operand));
    int operation = ADDITION;
    // Every sign is moved with zorder(0). The last visible sign gives the operation, and addition
    // is used when none is showing.
    for (int op = ADDITION; op <= DIVISION; ++op) {
        forms::Image& sign = image(STEP_SIGNS[step - 1][op - 1]);
        sign.zorder(0);
        if (sign.visible()) operation = op;
    }
    long long result = 0;
    switch (operation) {
        case ADDITION: result = first_operand + second_operand; break;
        case SUBTRACTION: result = first_operand - second_operand; break;
        case MULTIPLICATION: result = static_cast<long long>(first_operand) * second_operand; break;
        case DIVISION: result = second_operand == 0 ? 0 : first_operand / second_operand; break;
    }
    forms::Label& answer = label(step == 1 ? "first_step_answer_label" : "SECOND_STEP_ANSWER_LABEL");
    answer.set_caption(plain_number(result));
    image(step == 1 ? "first_step_equal_sign" : "second_step_equal_sign").set_visible(true);
    answer.set_visible(true);
    if (step == 1) label("HINT_LABEL").set_visible(false);
    erase_number_trail(container("azure_blue_square"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
}

// The first step is right when some operation between the unused number and this step's result, as
// compute_step_results gives them, reaches target_number.
void threeDM::judge_step_one() {
    forms::Context& ctx = context();
    forms::Label& answer = label("first_step_answer_label");
    image("first_step_answer_background").place(answer.left() - 4, answer.top() - 15);
    image("first_step_answer_background").set_visible(true);
    fly_pending[fly_source] = false;
    show_erase_button(false);

    // The unused number is the one equal to neither operand, starting from numbers[0]. With
    // numbers {3, 5, 2} and operands 3 and 5 it is 2; with {4, 4, 2} and operands 4 and 2 no
    // number qualifies, so it stays 4.
    int unused = numbers[0];
    for (int n : numbers) {
        if (n != first_operand && n != second_operand) unused = n;
    }
    int result = static_cast<int>(number_value(answer.caption()));
    StepResults last = compute_step_results(unused, result);
    step_one_right = false;
    for (int op = ADDITION; op <= DIVISION; ++op) {
        if (last[op] == target_number) step_one_right = true;
    }
    // Showing the step-two title makes step_two_shown true, so the next numbers fill slots 2 and
    // 3.
    if (step_one_right) {
        sound_cue(ctx, play_tada);
        show_unsolvable_button(false);
        set_hourglass(false);
        give_green_numbers_the_hand(true);
        label("second_step_label").set_visible(true);
        label("second_step_black_label").set_visible(true);
        return;
    }
    // A wrong step one costs a penalty and shows an error mark. Number clicks are refused until
    // the mark is clicked.
    sound_cue(ctx, play_m_error);
    penalty();
    label("first_step_error_label").set_visible(true);
    image("first_step_error_image").set_visible(true);
    set_hourglass(false);
    label("instruction_label").set_caption("");
    label("first_step_error_label")
        .set_caption(ctx.state.combat_game ? "Oops, you are wrong. Click to continue" : "Oops, wrong start.  Click to redo.");
}

void threeDM::judge_step_two() {
    forms::Context& ctx = context();
    forms::Label& answer = label("SECOND_STEP_ANSWER_LABEL");
    // The problem is solved when the step-two answer, read back from its caption, equals
    // target_number.
    bool solved = static_cast<int>(number_value(answer.caption())) == target_number;
    if (!solved) sound_cue(ctx, play_m_error);
    fly_pending[fly_source] = false;
    show_erase_button(false);
    if (solved) {
        set_hourglass(false);
        give_green_numbers_the_hand(true);
    }
    image("second_step_answer_background").place(answer.left() - 4, answer.top() - 15);
    image("second_step_answer_background").set_visible(true);
    if (solved) {
        end_of_solved_problem();
        return;
    }
    penalty();
    label("SECOND_STEP_ERROR_LABEL").set_visible(true);
    image("second_step_error_image").set_visible(true);
    set_hourglass(false);
    label("instruction_label").set_caption("");
    label("SECOND_STEP_ERROR_LABEL").set_caption("Opps, wrong answer.  Click to try again.");
}

// ------------------------------------------------------------ undoing

void threeDM::clear_step_one_row(bool keep_title) {
    // Clears the step-one row and moves slots 0 and 1 back to lefts 133 and 339. When keep_title
    // is false, the step's title and panel are hidden too.
    for (const char* sign : STEP_SIGNS[0]) image(sign).set_visible(false);
    for (int slot : {0, 1}) {
        label(SLOTS[slot]).set_visible(false);
        label(slot_cover(slot)).set_visible(false);
        shape(SLOT_SHAPES[slot]).set_visible(false);
        image(SLOT_FRAMES[slot]).set_visible(false);
    }
    for (const char* name : {"first_step_equal_sign", "first_step_answer_label", "first_step_answer_background",
                             "first_step_answer_cover"}) {
        control(name).set_visible(false);
    }
    label(SLOTS[0]).set_left(133);
    label(SLOTS[1]).set_left(339);
    if (!keep_title) {
        for (const char* name : {"step_one_label", "step_one_black_label", "first_step_panel"}) {
            control(name).set_visible(false);
        }
    }
}

void threeDM::clear_step_two_row() {
    for (const char* sign : STEP_SIGNS[1]) image(sign).set_visible(false);
    for (int slot : {2, 3}) {
        label(SLOTS[slot]).set_visible(false);
        label(slot_cover(slot)).set_visible(false);
        shape(SLOT_SHAPES[slot]).set_visible(false);
        image(SLOT_FRAMES[slot]).set_visible(false);
    }
    for (const char* name : {"second_step_equal_sign", "SECOND_STEP_ANSWER_LABEL", "second_step_answer_background"}) {
        control(name).set_visible(false);
    }
    // The first slot of step two is lined up under the first slot of step one.
    label(SLOTS[2]).set_left(label(SLOTS[0]).left());
    label(SLOTS[3]).set_left(339);
}

void threeDM::cancel_flight() {
    bool flying = false;
    // Clears all four pending flags. The trail is erased only when land() had already drawn it,
    // which is when fly_tick reached 6.
    for (bool& pending : fly_pending) {
        flying = flying || pending;
        pending = false;
    }
    if (flying && fly_tick >= 6) {
        erase_number_trail(container("azure_blue_square"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
    }
    fly_tick = 0;
    set_hourglass(false);
}

// Back to a step's first number, after an error mark or Erase Entry.
void threeDM::restart_entry(bool with_text) {
    if (with_text) say(FIRST_NUMBER_AGAIN, false);
    set_hourglass(false);
    // Only the count and the tick are reset here; the awaited operation and the step flags are
    // left to the caller.
    operands_clicked = 0;
    fly_tick = 0;
}

void threeDM::first_step_error_image_Click() {
    forms::Context& ctx = context();
    // Does nothing unless the mark is showing. In Combat, the turn passes first, no text is shown
    // and the squares stay locked for the next player.
    if (!image("first_step_error_image").visible()) return;
    sound_cue(ctx, play_laserppt);
    shape("first_step_error_dark").set_visible(false);
    bool combat = ctx.state.combat_game;
    if (combat) fail(FAIL_STEP_ONE_MARK);
    restart_entry(!combat);
    clear_step_one_row(true);
    step_one_begun = false;
    for (int i = 0; i < 3; ++i) {
        make_unused(i);
        if (combat) label("puzzle_square", i).set_pointer(Pointer::NoDrop);
    }
    if (!combat) show_unsolvable_button(true);
    label("first_step_error_label").set_visible(false);
    image("first_step_error_image").set_visible(false);
}

void threeDM::second_step_error_image_Click() {
    forms::Context& ctx = context();
    if (!image("second_step_error_image").visible()) return;
    sound_cue(ctx, play_laserppt);
    shape("second_step_error_dark").set_visible(false);
    bool combat = ctx.state.combat_game;
    if (combat) fail(FAIL_STEP_TWO_MARK);
    restart_entry(!combat);
    clear_step_two_row();
    make_unused(3);
    // The step-one answer has just been freed, so source 3 is skipped and only the squares used in
    // step two are freed.
    for (int source : {step_two_first_source, step_two_second_source}) {
        if (source != 3) make_unused(source);
    }
    label("SECOND_STEP_ERROR_LABEL").set_visible(false);
    image("second_step_error_image").set_visible(false);
    if (combat) {
        // A failed step 2 gives the whole problem to the next player.
        clear_step_one_row(true);
        make_unused(3);
        step_one_begun = false;
        step_one_right = false;
        for (int i = 0; i < 3; ++i) {
            make_unused(i);
            label("puzzle_square", i).set_pointer(Pointer::NoDrop);
        }
    }
}

void threeDM::erase_image_Click() {
    forms::Context& ctx = context();
    // A number on its way to a slot finishes its flight first.
    if (fly_pending[fly_source]) {
        sound_cue(ctx, play_m_error);
        return;
    }
    sound_cue(ctx, play_laserppt);
    shape("erase_dark").set_visible(false);
    show_erase_button(false);
    // A hidden slot 2 means Erase Entry is undoing step one's first number; Erase Entry is shown
    // only once a first number has landed.
    if (!label(SLOTS[2]).visible()) {
        step_one_begun = false;
        for (const char* name : OPERATION_LABELS[0]) label(name).set_visible(false);
        label(SLOTS[0]).set_left(133);
        label(SLOTS[1]).set_left(339);
        show_unsolvable_button(true);
        restart_entry(true);
        clear_step_one_row(true);
        for (int i = 0; i < 3; ++i) make_unused(i);
        return;
    }
    // In step two, only that step's first number and the step-one answer are freed.
    label(SLOTS[2]).set_left(label(SLOTS[0]).left());
    label(SLOTS[3]).set_left(339);
    for (const char* name : OPERATION_LABELS[1]) label(name).set_visible(false);
    restart_entry(true);
    clear_step_two_row();
    make_unused(3);
    if (step_two_first_source != 3) make_unused(step_two_first_source);
    give_green_numbers_the_hand(false);
    label("SECOND_STEP_ERROR_LABEL").set_visible(false);
    image("second_step_error_image").set_visible(false);
}

void threeDM::slot_cover_Click(int slot) {
    // Every click on a cover gives the error sound. Except for slot 3, it also shows a hint text
    // placed at that slot's left edge.
    sound_cue(context(), play_m_error);
    if (slot == 3) return;
    forms::Label& where = label(SLOTS[slot]);
    say(operation_awaited_on_board() ? OPERATION_SQUARES : GREEN_SQUARE, true, where.left());
}

}  // namespace quorbit
