// The four-number window at play: entering the three rows, the flying
// numbers, judging each row as it is completed, the red marks and Erase Entry.
#include <utility>
#include <vector>

#include "puzzle3/step_results.h"
#include "puzzle4/threeD4.h"
#include "shell/numbers.h"
#include "shell/sound_cues.h"

namespace quorbit {

using namespace four_window;
using forms::Pointer;

namespace {

// Shared instruction texts; handlers pick OPERATION_SQUARES over GREEN_SQUARE whenever a first
// number is waiting for its operation or the operation labels are showing.
const char* const GREEN_SQUARE = "Please click on a green square.";
const char* const OPERATION_SQUARES = "Please click on one of the black operation squares below.";
const char* const DIVIDE_EVENLY = "Oops, the numbers must divide evenly.  Select again.";
const char* const FIRST_NUMBER_AGAIN = "Click on the first number from your solution.";
const char* const NEXT_OPERATION = "Now click below on the correct operation.";
const char* const COMBAT_WRONG = "Oops, you are wrong. Click to continue";

// The flight: the first tick draws the trail, the third lands the number.
constexpr int TRAIL_DRAWN = 6;
// Counter trace for one flight: the first call to land() raises 0 to 1 and jumps it to TRAIL_DRAWN
// (6), the next reaches 7 and does nothing, and the one after reaches 8 and lands.
constexpr int LANDED = 8;

// Indexed by source - FIRST_RESULT in make_available and make_used, like RESULT_FRAMES, so index 0
// is the first row's result and index 1 the second's.
const char* const RESULT_COVERS[2] = {"first_step_answer_cover", "second_step_answer_cover"};

}  // namespace

// ------------------------------------------------------------ looks

forms::Label& threeD4::source_label(int source) const {
    // Sources below FIRST_RESULT are puzzle squares looked up by index; the two result constants
    // map to the row-result labels, and any other value also falls through to the puzzle_square
    // lookup.
    if (source == FIRST_RESULT) return label(RESULTS[0]);
    if (source == SECOND_RESULT) return label(RESULTS[1]);
    return label("puzzle_square", source);
}

// Whether a source can still be used is held only in its back color: make_available paints it
// green and make_used paints it cyan.
bool threeD4::available(int source) const { return source_label(source).back_color() == forms::colors::green; }

// The value is parsed back from the caption, so it is whatever show_number or a caption setter
// last wrote there.
int threeD4::value_of(int source) const { return static_cast<int>(number_value(source_label(source).caption())); }

// Undoes make_used: green back, blue text, black frame, cover hidden. Its horizontal offsets
// (left() - 3 for squares, left edge 509 for results) differ by two pixels from make_used's
// (left() - 5 and 511).
void threeD4::make_available(int source) {
    forms::Label& number = source_label(source);
    number.set_back_color(forms::colors::green);
    number.set_fore_color(BLUE);
    const std::string frame = image("always_black_background").picture();
    if (source < FIRST_RESULT) {
        forms::Image& background = image("puzzle_square_background", source);
        background.set_picture(frame);
        background.place(number.left() - 3, number.top() - 11);
        shape("puzzle_square_cover", source).set_visible(false);
    } else {
        image(RESULT_FRAMES[source - FIRST_RESULT]).set_picture(frame);
        shape(RESULT_COVERS[source - FIRST_RESULT]).set_visible(false);
        number.set_left(509);
    }
}

// row must be 1 to 3, since it indexes ROW_COLORS; the number takes that row's text color, and the
// cyan back makes available() false from then on.
void threeD4::make_used(int source, int row) {
    forms::Label& number = source_label(source);
    number.set_back_color(CYAN);
    number.set_fore_color(ROW_COLORS[row - 1]);
    const std::string frame = image("gray_background").picture();
    if (source < FIRST_RESULT) {
        forms::Image& background = image("puzzle_square_background", source);
        background.set_picture(frame);
        background.set_left(number.left() - 5);
        shape("puzzle_square_cover", source).set_visible(true);
    } else {
        image(RESULT_FRAMES[source - FIRST_RESULT]).set_picture(frame);
        shape(RESULT_COVERS[source - FIRST_RESULT]).set_visible(true);
        number.set_left(511);
    }
}

// refuse_value_click treats any pointer other than Hand as "not clickable now", so this pointer is
// the clickability flag.
void threeD4::set_clickable(int source, bool on) { source_label(source).set_pointer(on ? Pointer::Hand : Pointer::NoDrop); }

// Counting to 6 instead of 4 also reaches the sources past the four squares, so results get the
// hand only when with_results is set.
void threeD4::give_available_the_hand(bool with_results) {
    for (int source = 0; source < (with_results ? 6 : 4); ++source) {
        if (available(source)) set_clickable(source, true);
    }
}

// Only the four squares are checked; blue text is what make_available sets, so these are the
// squares currently available, whatever their back color shows.
void threeD4::give_blue_squares_the_hand() {
    for (int i = 0; i < 4; ++i) {
        if (label("puzzle_square", i).fore_color() == BLUE) set_clickable(i, true);
    }
}

void threeD4::number_points(forms::Label& number, double points) {
    forms::FontSpec font = number.font_spec();
    font.points = points;
    number.set_font(font);
}

// Values above 99 are drawn at 20 points, all others at 30: 144 gets 20, while 72 or a negative
// value gets 30. clear_row sets 30 back.
void threeD4::show_number(forms::Label& number, long long value) {
    number.set_caption(plain_number(value));
    number_points(number, value > 99 ? 20 : 30);
}

void threeD4::instruct(const std::string& text, bool opaque, int left) {
    forms::Label& instruction = label("instruction_label");
    instruction.set_caption(text);
    instruction.set_transparent(!opaque);
    instruction.set_left(left);
}

// Any row whose first operation label is visible counts, which the refusal messages take as "an
// operation choice is pending".
bool threeD4::plus_button_shown() const {
    for (const auto& row : OPERATION_LABELS) {
        if (label(row[0]).visible()) return true;
    }
    return false;
}

// The row is inferred from what is visible: no second-step label means row 1, no second-step
// answer means row 2, otherwise row 3.
int threeD4::row_in_progress() const {
    if (!label("second_step_label").visible()) return 1;
    if (!label("SECOND_STEP_ANSWER_LABEL").visible()) return 2;
    return 3;
}

// ------------------------------------------------------------ clicking numbers

// The tests a number click must pass, in their order; a refusal sounds and
// says why.
bool threeD4::refuse_value_click(int source) {
    bool square = source < FIRST_RESULT;
    auto refuse = [this](const char* text, bool opaque) {
        sound_cue(context(), play_m_error);
        if (text) instruct(text, opaque);
        return true;
    };
    // A visible row-1 or row-2 error text means a red mark is waiting to be clicked; such refusals
    // sound but leave the instruction untouched (nullptr text).
    bool error_shown = label(ERROR_LABELS[0]).visible() || label(ERROR_LABELS[1]).visible();
    const char* green_or_operation = awaiting_operation ? OPERATION_SQUARES : GREEN_SQUARE;
    // The test order differs by kind: a square that is not green is reported before a pending
    // error, while for a result the pending error is checked first and stays silent.
    if (square) {
        if (!available(source)) return refuse(green_or_operation, true);
        if (error_shown) return refuse(nullptr, false);
    } else {
        if (error_shown) return refuse(nullptr, false);
        if (!available(source)) return refuse(green_or_operation, true);
    }
    // accept_number sets the hourglass for the flight and land() clears it, so clicks during a
    // flight are refused here.
    if (hourglass()) return refuse("Please wait.", false);
    // Available but not currently given the hand: results get a plain refusal, squares the message
    // matching whether operations are showing.
    if (source_label(source).pointer() != Pointer::Hand) {
        if (!square) return refuse("Please click on valid square.", false);
        return refuse(plus_button_shown() ? OPERATION_SQUARES : GREEN_SQUARE, true);
    }
    // One number is already in and its operation has not been chosen yet.
    if (operands_clicked == 1 && awaiting_operation) return refuse(OPERATION_SQUARES, true);
    return false;
}

void threeD4::puzzle_square_Click(int i) {
    // The highlight, the unsolvable button and the first hint are hidden before the refusal test,
    // so even a refused click removes them.
    shape("puzzle_square_yellow").set_visible(false);
    for (const char* name : UNSOLVABLE_BUTTON) control(name).set_visible(false);
    label("SHOW_FIRST_HINT_LABEL").set_visible(false);
    image("SHOW_FIRST_HINT_IMAGE").set_visible(false);
    if (refuse_value_click(i)) return;

    for (const char* name : COMBAT_PANEL) control(name).set_visible(false);
    // In a combat game, only the first accepted click of the player whose turn it is records
    // first_click_time; the per-player flag stops later clicks from moving it.
    if (context().state.combat_game && (q_has_turn || p_has_turn)) {
        bool& clicked = q_has_turn ? q_first_click_done : p_first_click_done;
        if (!clicked) {
            clicked = true;
            first_click_time = context().clock().now_ms();
        }
    }
    accept_number(i);
}

void threeD4::first_step_answer_label_Click() {
    shape("first_step_answer_yellow").set_visible(false);
    label("SHOW_FIRST_HINT_LABEL").set_visible(false);
    image("SHOW_FIRST_HINT_IMAGE").set_visible(false);
    if (refuse_value_click(FIRST_RESULT)) return;
    accept_number(FIRST_RESULT);
}

void threeD4::SECOND_STEP_ANSWER_LABEL_Click() {
    shape("second_step_answer_yellow").set_visible(false);
    label("show_second_hint_label").set_visible(false);
    image("show_second_hint_image").set_visible(false);
    if (refuse_value_click(SECOND_RESULT)) return;
    accept_number(SECOND_RESULT);
}

// An accepted number: the row's bookkeeping, then its flight to the slot.
void threeD4::accept_number(int source) {
    forms::Context& ctx = context();
    const int row = row_in_progress();
    const int value = value_of(source);
    set_clickable(source, false);
    ++operands_clicked;
    // After the first number, the squares and the first result lose the hand until
    // operation_label_Click gives it back.
    if (operands_clicked == 1) {
        awaiting_operation = true;
        give_squares_pointer(Pointer::NoDrop);
        set_clickable(FIRST_RESULT, false);
    } else if (image(SIGNS[row - 1][DIVISION - 1]).visible() && division_refused(first_operand, value)) {
        refuse_division(row, source);
        return;
    }

    // The flight state shared with land(): the tick counter, which source is flying and its
    // pending flag; the hourglass blocks clicks until the number lands.
    fly_tick = 0;
    fly_source = source;
    fly_pending[source] = true;
    set_hourglass(true);
    give_squares_pointer(Pointer::NoDrop);
    set_clickable(FIRST_RESULT, false);
    sound_cue(ctx, play_drop2);
    make_used(source, row);

    const bool first = operands_clicked == 1;
    if (first) {
        first_operand = value;
    } else {
        second_operand = value;
        // Resetting here makes the next row's first pick count as operand 1 again.
        operands_clicked = 0;
        // The row is on its way to completion: nothing is left to erase.
        show_erase_button(false);
        shape("erase_dark").set_visible(false);
    }
    // Each row owns two slots: row 1 uses 0 and 1, row 2 uses 2 and 3, row 3 uses 4 and 5, so row
    // 2's second number goes to slot 3.
    fly_slot = 2 * (row - 1) + (first ? 0 : 1);
    show_number(label(SLOTS[fly_slot]), value);

    if (!first) {
        // The sources of rows 2 and 3 are remembered so that error_mark_Click and
        // erase_image_Click can make them available again.
        if (row == 2) step_two_second_source = source;
        if (row == 3) step_three_second_source = source;
        return;
    }
    switch (row) {
        case 1:
            step_one_begun = true;
            label(TITLES[0]).set_visible(true);
            label(SHADOWS[0]).set_visible(true);
            break;
        case 2:
            label("second_hint_label").set_visible(false);
            label("show_second_hint_label").set_visible(false);
            image("show_second_hint_image").set_visible(false);
            step_two_begun = true;
            step_two_first_source = source;
            label(TITLES[1]).set_visible(true);
            label(SHADOWS[1]).set_visible(true);
            break;
        case 3:
            step_three_first_source = source;
            // Row 3's title and shadow appear here only when it starts from the second result.
            if (source == SECOND_RESULT) {
                label("second_hint_label").set_visible(false);
                label("show_second_hint_label").set_visible(false);
                image("show_second_hint_image").set_visible(false);
                label(TITLES[2]).set_visible(true);
                label(SHADOWS[2]).set_visible(true);
            }
            break;
    }
    instruct(NEXT_OPERATION, false);
}

// A division that does not come out even, or one with 0, takes the whole row back.
void threeD4::refuse_division(int row, int source) {
    forms::Context& ctx = context();
    // The extra sound is skipped only when row 2's refused second number is a puzzle square.
    if (!(row == 2 && source < FIRST_RESULT)) sound_cue(ctx, play_shhh);
    sound_cue(ctx, play_m_error);
    // The instruction is opaque for rows 2 and 3 and transparent for row 1.
    instruct(DIVIDE_EVENLY, row != 1);
    // In row 3 a number square or row 2's result brings the hidden line back.
    if (row == 3 && source != FIRST_RESULT) label("instruction_label").set_visible(true);

    // Only the row's first slot and its divide sign are hidden, because the refused second number
    // never got a slot.
    operands_clicked = 0;
    const int slot = 2 * (row - 1);
    for (const char* name : {SIGNS[row - 1][DIVISION - 1], SLOTS[slot], SLOT_CATCHERS[slot], SLOT_SHAPES[slot],
                             SLOT_FRAMES[slot]}) {
        control(name).set_visible(false);
    }
    fly_tick = 0;
    show_erase_button(false);
    shape("erase_dark").set_visible(false);
    // The refused source was never passed to make_used, so only its hand is given back.
    set_clickable(source, true);
    // Row 1 reopens all four squares; rows 2 and 3 reopen only their recorded first source.
    switch (row) {
        case 1:
            step_one_begun = false;
            for (int i = 0; i < 4; ++i) {
                make_available(i);
                set_clickable(i, true);
            }
            break;
        case 2:
            step_two_begun = false;
            make_available(step_two_first_source);
            set_clickable(step_two_first_source, true);
            break;
        case 3:
            make_available(step_three_first_source);
            set_clickable(step_three_first_source, true);
            break;
    }
}

// ------------------------------------------------------------ operations

void threeD4::operation_label_Click(int row, int operation) {
    shape("operation_yellow").set_visible(false);
    // Ignored unless a first number is waiting for its operation; this is the only place the wait
    // ends.
    if (!awaiting_operation) return;
    awaiting_operation = false;
    // complete_row uses this to put the larger number first for minus and divide.
    ordered_operation = operation == SUBTRACTION || operation == DIVISION;
    image(PANELS[row - 1]).set_visible(true);
    sound_cue(context(), play_drop2);
    // Row 1's times and divides leave the line's ground as it was.
    bool keep_ground = row == 1 && (operation == MULTIPLICATION || operation == DIVISION);
    instruct("Now click on the next number from your solution.",
             keep_ground && !label("instruction_label").transparent());
    // The visible sign image is how complete_row and accept_number later learn the chosen
    // operation.
    image(SIGNS[row - 1][operation - 1]).set_visible(true);
    for (const char* name : OPERATION_LABELS[row - 1]) label(name).set_visible(false);
    // The row results become clickable only from row 2 on, since row 1 has no result to use yet.
    give_available_the_hand(row >= 2);
}

// ------------------------------------------------------------ the flight

void threeD4::land() {
    // Called once per tick; it returns at once unless the current source is still in flight.
    if (!fly_pending[fly_source]) return;
    forms::Context& ctx = context();
    ++fly_tick;
    // Row and operand order come from the slot: slot 3 is row 2's second number, slot 4 row 3's
    // first.
    const int row = fly_slot / 2 + 1;
    const bool first = fly_slot % 2 == 0;
    forms::Label& slot = label(SLOTS[fly_slot]);
    if (fly_tick < TRAIL_DRAWN) {
        sound_cue(ctx, play_whoosh);
        forms::Label& from = source_label(fly_source);
        trail_from_x = from.left();
        trail_from_y = from.top();
        trail_to_x = slot.left();
        trail_to_y = slot.top() - 8;
        // Jumping the counter to TRAIL_DRAWN makes this drawing branch run only once per flight.
        fly_tick = TRAIL_DRAWN;
        draw_number_trail(container("green_black_cube"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
        slot.set_visible(true);
        label(SLOT_CATCHERS[fly_slot]).set_visible(true);
        forms::Shape& cover = shape(SLOT_SHAPES[fly_slot]);
        cover.place(slot.left(), slot.top());
        cover.set_visible(true);
        forms::Image& frame = image(SLOT_FRAMES[fly_slot]);
        frame.place(slot.left() - 4, slot.top() - 11);
        frame.set_visible(true);
        // The first slot's caption is written again, centered, from first_operand.
        if (fly_slot == 0) {
            slot.set_alignment(forms::Align::Center);
            slot.set_caption(plain_number(first_operand));
            label("SHOW_FIRST_HINT_LABEL").set_visible(false);
            image("SHOW_FIRST_HINT_IMAGE").set_visible(false);
        }
        if (fly_slot == 2) {
            label("show_second_hint_label").set_visible(false);
            image("show_second_hint_image").set_visible(false);
        }
        return;
    }
    // The pause between drawing the trail and landing: this return is taken while the counter is
    // 7.
    if (fly_tick < LANDED) return;

    fly_pending[fly_source] = false;
    erase_number_trail(container("azure_blue_square"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
    // A first number ends its row's wait here: operation labels and Erase appear, and the previous
    // row's result loses the hand in rows 2 and 3.
    if (first) {
        set_hourglass(false);
        for (const char* name : OPERATION_LABELS[row - 1]) label(name).set_visible(true);
        if (row == 2) set_clickable(FIRST_RESULT, false);
        if (row == 3) set_clickable(SECOND_RESULT, false);
        show_erase_button(true);
        if (row == 1) instruct("Now select plus, minus, times, or divides.", false);
        return;
    }
    // A second number completes the row, and the row is then judged against the puzzle.
    show_erase_button(false);
    complete_row(row);
    switch (row) {
        case 1: judge_row_one(); break;
        case 2: judge_row_two(); break;
        default: judge_row_three(); break;
    }
}

void threeD4::cancel_flights() {
    // The trail coordinates are shared by all flights, so one erase covers them; it runs only when
    // a pending flight had already drawn its trail.
    bool trail_drawn = false;
    for (bool& pending : fly_pending) {
        trail_drawn = trail_drawn || (pending && fly_tick >= TRAIL_DRAWN);
        pending = false;
    }
    if (trail_drawn) {
        erase_number_trail(container("azure_blue_square"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
    }
    fly_tick = 0;
    set_hourglass(false);
}

// ------------------------------------------------------------ completing and judging rows

void threeD4::complete_row(int row) {
    // For minus or divide the larger number goes first: picking 3 then 12 with divide becomes 12 /
    // 3 = 4, and both slots are redrawn in the new order.
    if (ordered_operation && first_operand < second_operand) {
        std::swap(first_operand, second_operand);
        sound_cue(context(), play_drop2);
    }
    show_number(label(SLOTS[2 * (row - 1)]), first_operand);
    show_number(label(SLOTS[2 * (row - 1) + 1]), second_operand);
    // The operation is read from the visible sign images; the last visible one wins, and ADDITION
    // is used when none is visible.
    int operation = ADDITION;
    for (int op = ADDITION; op <= DIVISION; ++op) {
        if (image(SIGNS[row - 1][op - 1]).visible()) operation = op;
    }
    // The arithmetic is done in long long so a product of two ints cannot overflow before it is
    // shown.
    const long long a = first_operand;
    const long long b = second_operand;
    long long result = 0;
    switch (operation) {
        case ADDITION: result = a + b; break;
        case SUBTRACTION: result = a - b; break;
        case MULTIPLICATION: result = a * b; break;
        case DIVISION: result = b == 0 ? 0 : a / b; break;  // refused before it can come here
    }
    forms::Label& answer = label(RESULTS[row - 1]);
    show_number(answer, result);
    answer.set_visible(true);
    image(EQUAL_SIGNS[row - 1]).set_visible(true);
    forms::Image& frame = image(RESULT_FRAMES[row - 1]);
    // The result frame is always at x = 506, 11 pixels above the answer.
    frame.place(506, answer.top() - 11);
    frame.set_visible(true);
    if (row == 2) set_clickable(SECOND_RESULT, true);
    if (row == 1) label("HINT_LABEL").set_visible(false);
}

void threeD4::judge_row_one() {
    forms::Context& ctx = context();
    FourNumbers shown{};
    for (int i = 0; i < 4; ++i) shown[i] = value_of(i);
    // The four shown squares, row 1's operands and its result are tested against target_number;
    // success supplies the text for the second hint.
    Continuation way = search_continuation(shown, first_operand, second_operand, value_of(FIRST_RESULT), target_number);
    step_one_right = way.reaches_target;
    if (!way.reaches_target) {
        wrong_row(1, "Oops, wrong start.  Click to try again.");
        return;
    }
    label("second_hint_label").set_caption(way.second_hint_text);
    sound_cue(ctx, play_tada);
    // Start time of the second-hint wait, taken from the shared clock.
    second_hint_start = ctx.clock().now_ms();
    set_hourglass(false);
    give_available_the_hand(true);
    label(TITLES[1]).set_visible(true);
    label(SHADOWS[1]).set_visible(true);
}

void threeD4::judge_row_two() {
    std::vector<int> in_play;
    // The values of every still-green source among the first six are collected.
    for (int source = 0; source < 6; ++source) {
        if (available(source)) in_play.push_back(value_of(source));
    }
    check_failed = true;
    // Row 2 passes only when exactly two sources are still green and target_reachable accepts them
    // against the number in answer_square.
    if (in_play.size() == 2 &&
        target_reachable(in_play, static_cast<int>(number_value(label("answer_square").caption())))) {
        check_failed = false;
    }
    if (check_failed) {
        wrong_row(2, "Oops, second step is wrong.  Click to continue.");
        return;
    }
    sound_cue(context(), play_tada);
    for (const char* name : UNSOLVABLE_BUTTON) control(name).set_visible(false);
    label(TITLES[2]).set_visible(true);
    label(SHADOWS[2]).set_visible(true);
    step_two_begun = true;
    label("instruction_label").set_visible(false);
    for (const char* name : {"show_second_hint_label", "show_second_hint_image", "HINT_LABEL"}) {
        control(name).set_visible(false);
    }
    set_hourglass(false);
    give_available_the_hand(true);
}

void threeD4::judge_row_three() {
    // Row 3 passes only when its result equals the number in answer_square, both parsed from
    // captions.
    check_failed = number_value(label(RESULTS[2]).caption()) != number_value(label("answer_square").caption());
    if (check_failed) {
        wrong_row(3, "Oops, third step is wrong.  Click to continue.");
        return;
    }
    complete_problem(false);
}

void threeD4::wrong_move_penalty(bool with_sound) {
    if (with_sound) sound_cue(context(), play_m_error);
    penalty();
    set_hourglass(false);
}

void threeD4::wrong_row(int row, const char* message) {
    wrong_move_penalty();
    check_failed = true;
    forms::Label& text = label(ERROR_LABELS[row - 1]);
    // In a combat game every wrong row shows the same combat message.
    text.set_caption(context().state.combat_game ? COMBAT_WRONG : message);
    text.set_visible(true);
    image(ERROR_MARKS[row - 1]).set_visible(true);
    label("instruction_label").set_caption("");
    // Placed after the caption is set, so the mark follows the new text width.
    place_error_mark(row);
}

void threeD4::place_error_mark(int row) {
    forms::Label& text = label(ERROR_LABELS[row - 1]);
    // The mark goes 10 pixels to the right of the error text's right edge.
    image(ERROR_MARKS[row - 1]).set_left(text.left() + text.width() + 10);
}

// ------------------------------------------------------------ undoing

void threeD4::clear_row(int row) {
    const int r = row - 1;
    for (const char* name : OPERATION_LABELS[r]) label(name).set_visible(false);
    for (const char* name : SIGNS[r]) image(name).set_visible(false);
    for (int slot = 2 * r; slot < 2 * r + 2; ++slot) {
        number_points(label(SLOTS[slot]), 30);
        for (const char* name : {SLOTS[slot], SLOT_CATCHERS[slot], SLOT_SHAPES[slot], SLOT_FRAMES[slot]}) {
            control(name).set_visible(false);
        }
    }
    number_points(label(RESULTS[r]), 30);
    for (const char* name : {EQUAL_SIGNS[r], RESULTS[r], RESULT_FRAMES[r]}) control(name).set_visible(false);
}

void threeD4::first_step_error_image_Click() { error_mark_Click(1); }
void threeD4::second_step_error_image_Click() { error_mark_Click(2); }
void threeD4::third_step_error_image_Click() { error_mark_Click(3); }

void threeD4::error_mark_Click(int row) {
    forms::Context& ctx = context();
    forms::Image& mark = image(ERROR_MARKS[row - 1]);
    // A hidden mark ignores clicks.
    if (!mark.visible()) return;
    sound_cue(ctx, play_laserppt);
    for (const char* name : {ERROR_DARKS[row - 1], ERROR_LABELS[row - 1]}) control(name).set_visible(false);
    mark.set_visible(false);
    // For rows 2 and 3 the current flight's pending flag is cleared, so land() does nothing more.
    if (row >= 2) fly_pending[fly_source] = false;
    if (ctx.state.combat_game) {
        // In a combat game the mark ends the attempt: row 1 reports FAIL_STEP_ONE_MARK and every
        // other row FAIL_STEP_TWO_MARK.
        fail(row == 1 ? FAIL_STEP_ONE_MARK : FAIL_STEP_TWO_MARK);
        return;
    }
    operands_clicked = 0;
    fly_tick = 0;
    clear_row(row);
    switch (row) {
        case 1:
            step_one_begun = false;
            for (int i = 0; i < 4; ++i) {
                make_available(i);
                set_clickable(i, true);
            }
            show_unsolvable_button(true);
            break;
        case 2:
            instruct(FIRST_NUMBER_AGAIN, false);
            step_two_begun = false;
            make_available(FIRST_RESULT);
            set_clickable(FIRST_RESULT, true);
            // Of row 2's sources only squares are reopened here; the first result was reopened
            // just above.
            for (int source : {step_two_first_source, step_two_second_source}) {
                if (source < FIRST_RESULT) make_available(source);
            }
            give_blue_squares_the_hand();
            break;
        case 3:
            instruct(FIRST_NUMBER_AGAIN, false);
            make_available(SECOND_RESULT);
            set_clickable(SECOND_RESULT, true);
            for (int source : {step_three_first_source, step_three_second_source}) {
                if (source < FIRST_RESULT) make_available(source);
                if (source == FIRST_RESULT) {
                    make_available(FIRST_RESULT);
                    set_clickable(FIRST_RESULT, true);
                }
            }
            give_blue_squares_the_hand();
            break;
    }
}

void threeD4::erase_image_Click() {
    forms::Context& ctx = context();
    // A number still in flight blocks erasing; the click only sounds the error.
    if (!image("erase_image").visible()) return;
    // A number on its way finishes its flight first.
    for (bool pending : fly_pending) {
        if (pending) {
            sound_cue(ctx, play_m_error);
            return;
        }
    }
    sound_cue(ctx, play_laserppt);
    show_erase_button(false);
    shape("erase_dark").set_visible(false);
    operands_clicked = 0;
    awaiting_operation = false;
    fly_tick = 0;
    set_hourglass(false);

    // The visible slots tell which row is being erased: slot 2 hidden means row 1, slot 4 hidden
    // means row 2, otherwise row 3. Only a landed first number can be erased, since the button is
    // hidden once a second number is picked.
    if (!label(SLOTS[2]).visible()) {
        step_one_begun = false;
        clear_row(1);
        for (int i = 0; i < 4; ++i) {
            make_available(i);
            set_clickable(i, true);
        }
        // The instruction keeps its current opacity.
        bool opaque = !label("instruction_label").transparent();
        if (has_unsolvable_problems()) {
            instruct("Click on the first number from your solution or on UNSOLVABLE.", opaque, 20);
            show_unsolvable_button(true);
        } else {
            instruct(FIRST_NUMBER_AGAIN, opaque);
        }
        return;
    }
    if (!label(SLOTS[4]).visible()) {
        clear_row(2);
        step_two_begun = false;
        instruct(FIRST_NUMBER_AGAIN, false);
        make_available(FIRST_RESULT);
        set_clickable(FIRST_RESULT, true);
        if (step_two_first_source < FIRST_RESULT) make_available(step_two_first_source);
        give_blue_squares_the_hand();
        label(ERROR_LABELS[1]).set_visible(false);
        image(ERROR_MARKS[1]).set_visible(false);
        return;
    }
    clear_row(3);
    instruct(FIRST_NUMBER_AGAIN, false);
    make_available(SECOND_RESULT);
    set_clickable(SECOND_RESULT, true);
    // The <= also reopens the first result when row 3 began with it.
    if (step_three_first_source <= FIRST_RESULT) make_available(step_three_first_source);
    give_blue_squares_the_hand();
    // Results whose text is blue, as make_available sets it, get the hand back as well.
    for (int source : {FIRST_RESULT, SECOND_RESULT}) {
        if (source_label(source).fore_color() == BLUE) set_clickable(source, true);
    }
    label(ERROR_LABELS[2]).set_visible(false);
    image(ERROR_MARKS[2]).set_visible(false);
}

void threeD4::slot_cover_Click(int slot) {
    sound_cue(context(), play_m_error);
    // Slots 4 and up, row 3's, only sound the error and give no text.
    if (slot >= 4) return;
    instruct(plus_button_shown() ? OPERATION_SQUARES : GREEN_SQUARE, true);
}

}  // namespace quorbit
