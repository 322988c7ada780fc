// The five-number window at play: entering steps 1 and 2, the flying
// numbers, judging both steps, error marks, Erase Entry, and the completion
// and reveal of steps 3 and 4.
#include "puzzle3/scoring.h"
#include "puzzle3/step_results.h"
#include "puzzle5/five_number_scoring.h"
#include "puzzle5/threeDS.h"
#include "shell/numbers.h"
#include "shell/sound_cues.h"

namespace quorbit {

using namespace five_number_window;
using forms::Pointer;

namespace {

// Colours passed to mark_used: accept_number gives step-1 numbers RED and step-2 numbers
// DARK_GREEN, and reveal() uses MAGENTA for step 3 and BLUE for step 4. The undo handlers give the
// hand pointer back to each puzzle square whose fore colour equals BLUE.
constexpr forms::Color BLUE{0, 0, 255};
constexpr forms::Color RED{255, 0, 0};
constexpr forms::Color DARK_GREEN{0, 128, 0};
constexpr forms::Color MAGENTA{255, 0, 255};
// A value kept for the computed step 3, not yet revealed.
constexpr forms::Color RESERVED{0, 230, 0};

// Texts shown through complain() and tell() when a click is refused or an entry has to start over.
const char* const GREEN_SQUARES = "Please select from green squares.";
const char* const OPERATION_BELOW = "Please select an operation below.";
const char* const DIVIDE_EVENLY = "Oops, the numbers must divide evenly.  Select again.";
const char* const FIRST_NUMBER_AGAIN = "Click on the first number from your solution.";
// SHOW_STEPS_3_AND_4_IMAGE_Click tells which step to reveal by comparing the button caption with
// SEE_THIRD_STEP, so the trailing space is part of that match and the two captions must stay
// distinct.
const char* const SEE_THIRD_STEP = "SEE THIRD STEP ";
const char* const SEE_FOURTH_STEP = "SEE FOURTH STEP ";

}  // namespace

// ------------------------------------------------------------ clicking numbers

bool threeDS::step_two_under_way() const { return label("second_step_label").visible(); }

// The hint highlights are hidden before the click is judged, so even a refused click clears them.
void threeDS::puzzle_square_Click(int i) {
    shape("puzzle_square_yellow").set_visible(false);
    label("SHOW_FIRST_HINT_LABEL").set_visible(false);
    image("SHOW_FIRST_HINT_IMAGE").set_visible(false);
    if (refuse_number(i, false)) return;
    accept_number(i);
}

// The step-1 result passes marks_first, so while either error mark is shown the click is refused
// for the mark before the green test can report anything else.
void threeDS::first_step_answer_label_Click() {
    shape("first_step_answer_yellow").set_visible(false);
    label("SHOW_FIRST_HINT_LABEL").set_visible(false);
    image("SHOW_FIRST_HINT_IMAGE").set_visible(false);
    if (refuse_number(FIRST_STEP_RESULT_SOURCE, true)) return;
    accept_number(FIRST_STEP_RESULT_SOURCE);
}

// The tests a number click must pass, in order; the step-1 result tests a
// shown error mark first. Returns whether the click was refused.
bool threeDS::refuse_number(int source, bool marks_first) {
    // Either step's error mark blocks number clicks until that mark's own handler clears the row.
    bool mark_shown = label("first_step_error_label").visible() || label("SECOND_STEP_ERROR_LABEL").visible();
    // The order decides which message the player sees. An ordinary square reports a non-green
    // choice even while a mark is shown; after that come the mark, the hourglass of a flight in
    // progress, and the NoDrop pointer that accept_number sets on each number it takes.
    if (marks_first && mark_shown) {
        complain("");
    } else if (!green(source)) {
        // Once a step's first number is taken, awaiting_operation is set, so the message asks for
        // an operation instead of a green square.
        complain(awaiting_operation ? OPERATION_BELOW : GREEN_SQUARES);
    } else if (mark_shown) {
        complain("");
    } else if (hourglass()) {
        complain("Please wait.");
    } else if (source_label(source).pointer() == Pointer::NoDrop) {
        complain("Please click on valid square.");
    } else {
        return false;
    }
    return true;
}

void threeDS::accept_number(int source) {
    forms::Context& ctx = context();
    forms::Label& number = source_label(source);
    const std::string caption = number.caption();
    const int value = static_cast<int>(number_value(caption));
    const bool step_two = step_two_under_way();

    // The NoDrop pointer makes refuse_number turn away any further click on this number until
    // restore gives it back.
    number.set_pointer(Pointer::NoDrop);
    ++operands_clicked;
    // A step's first number waits for an operation. The second is checked against a shown division
    // sign before anything flies, and a remainder undoes the entry through undo_division.
    if (operands_clicked == 1) {
        awaiting_operation = true;
        give_squares_pointer(Pointer::NoDrop);
    } else if (image(sign(step_two ? 1 : 0, DIVISION)).visible()) {
        second_operand = value;
        if (!divides_evenly(first_operand, second_operand)) {
            undo_division(step_two, source);
            return;
        }
    }

    // The number flies to its slot.
    fly_tick = 0;
    fly_source = source;
    fly_pending[source] = true;
    set_hourglass(true);
    give_squares_pointer(Pointer::NoDrop);
    label(ANSWERS[0]).set_pointer(Pointer::NoDrop);
    sound_cue(ctx, play_drop2);
    // The last argument is true only for sources below 5, the puzzle squares.
    mark_used(source, step_two ? DARK_GREEN : RED, source < 5);

    if (operands_clicked == 1) first_operand = value;
    // Row 0 holds step 1 in slots 0 and 1, and row 1 holds step 2 in slots 2 and 3. For example,
    // the second number of step 2 goes to slot 2*1+1 = 3.
    const int row = step_two ? 1 : 0;
    if (operands_clicked == 1) {
        if (step_two) {
            label("second_hint_label").set_visible(false);
            label("show_second_hint_label").set_visible(false);
            image("show_second_hint_image").set_visible(false);
            // The step's first source is kept so that Erase Entry, a division undo and the step-2
            // error mark can restore it.
            step_two_begun = true;
            step_two_first_source = source;
        } else {
            step_one_begun = true;
        }
        label(slot_label(2 * row)).set_caption(plain_number(value));
        fly_slot = 2 * row;
        for (const char* title : ROW_TITLES[row]) label(title).set_visible(true);
        tell("Now click below on the correct operation.");
    } else {
        second_operand = value;
        // Step 1 keeps the square's caption as it stands here; flight() rewrites slot 1 from
        // second_operand on its first tick.
        label(slot_label(2 * row + 1)).set_caption(step_two ? plain_number(value) : caption);
        if (step_two) step_two_second_source = source;
        fly_slot = 2 * row + 1;
        // The counter returns to 0, so the next number click starts a new step.
        operands_clicked = 0;
        // Erase Entry waits until the step has been judged: clearing the row
        // now would leave the landing number a step without its first number.
        show_erase_button(false);
    }
}

// A division that does not come out even undoes the step's entry.
void threeDS::undo_division(bool step_two, int clicked_source) {
    sound_cue(context(), play_shhh);
    complain(DIVIDE_EVENLY);
    operands_clicked = 0;
    const int row = step_two ? 1 : 0;
    image(sign(row, DIVISION)).set_visible(false);
    shape(slot_cover(2 * row)).set_visible(false);
    image(slot_gray(2 * row)).set_visible(false);
    label(slot_label(2 * row)).set_visible(false);
    label(slot_click_cover(2 * row)).set_visible(false);
    fly_tick = 0;
    show_erase_button(false);
    if (!step_two) {
        step_one_begun = false;
        for (int i = 0; i < 5; ++i) restore(i);
        return;
    }
    restore(clicked_source);
    step_two_begun = false;
    restore(step_two_first_source);
}

// ------------------------------------------------------------ operations

void threeDS::operation_label_Click(int step, int operation) {
    // flight() shows the operation labels when a first number lands, and a click on a hidden label
    // does nothing. step is 1-based and selects row step - 1.
    if (!label(OPERATION_LABELS[step - 1][operation - 1]).visible()) return;
    shape("operation_yellow").set_visible(false);
    awaiting_operation = false;
    // Subtraction and division are ordered: complete_step_one and complete_step_two swap the
    // operands when the first is smaller. So 3 then 12 with minus is judged as 12 - 3 = 9.
    ordered_operation = operation == SUBTRACTION || operation == DIVISION;
    image(panel(step - 1)).set_visible(true);
    sound_cue(context(), play_drop2);
    tell("Now click on the next number from your solution.");
    image(sign(step - 1, operation)).set_visible(true);
    for (const char* name : OPERATION_LABELS[step - 1]) label(name).set_visible(false);
    give_green_numbers_the_hand(step == 2);
}

// ------------------------------------------------------------ the flight

// A number's trail from its source to a slot, and the slot shown with its
// grey mark and cover.
void threeDS::fly_to_slot(int source, int slot) {
    forms::Label& from = source_label(source);
    forms::Label& to = label(slot_label(slot));
    trail_from_x = from.left();
    trail_from_y = from.top();
    trail_to_x = to.left();
    trail_to_y = to.top() - 8;
    draw_number_trail(container("green_black_cube"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
    to.set_alignment(forms::Align::Center);
    fit_digits(to);
    to.set_visible(true);
    label(slot_click_cover(slot)).set_visible(true);
    image(slot_gray(slot)).place(to.left() - 4, to.top() - 11);
    image(slot_gray(slot)).set_visible(true);
    shape(slot_cover(slot)).place(to.left(), to.top());
    shape(slot_cover(slot)).set_visible(true);
}

// Runs on repeated calls while fly_pending[fly_source] is set. After accept_number sets fly_tick
// to 0, the first call raises it to 1, jumps it to 6 and draws the number in its slot. The second
// call (7) waits, and the third (8) finishes, so a number lands on the third call.
void threeDS::flight() {
    if (!fly_pending[fly_source]) return;
    ++fly_tick;
    if (fly_tick < 6) {
        sound_cue(context(), play_whoosh);
        fly_tick = 6;
        if (fly_slot == 0) label(slot_label(0)).set_caption(plain_number(first_operand));
        if (fly_slot == 1) label(slot_label(1)).set_caption(plain_number(second_operand));
        fly_to_slot(fly_source, fly_slot);
        return;
    }
    if (fly_tick < 8) return;

    // Slots 0 and 2 hold a step's first number, so landing there offers the operations and Erase
    // Entry. Slots 1 and 3 hold the second number and lead to judging the step.
    switch (fly_slot) {
        case 0:
        case 2: {
            const int row = fly_slot / 2;
            for (const char* name : OPERATION_LABELS[row]) label(name).set_visible(true);
            if (row == 0) tell("Now select plus, minus, times, or divides.");
            if (row == 1) label(ANSWERS[0]).set_pointer(Pointer::NoDrop);
            // Clearing the pending flag stops further ticks until the next number is accepted.
            fly_pending[fly_source] = false;
            show_erase_button(true);
            erase_number_trail(container("azure_blue_square"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
            set_hourglass(false);
            break;
        }
        case 1: complete_step_one(); break;
        case 3: complete_step_two(); break;
    }
}

// ------------------------------------------------------------ judging

// The value of a row's step by the sign it shows.
int threeDS::step_result(int row) {
    int operation = ADDITION;
    for (int op = ADDITION; op <= DIVISION; ++op) {
        forms::Image& s = image(sign(row, op));
        s.zorder(0);
        if (s.visible()) operation = op;
    }
    switch (operation) {
        case SUBTRACTION: return first_operand - second_operand;
        case MULTIPLICATION: return first_operand * second_operand;
        case DIVISION: return second_operand == 0 ? 0 : first_operand / second_operand;
        default: return first_operand + second_operand;
    }
}

void threeDS::complete_step_one() {
    forms::Context& ctx = context();
    // For example, 3 then 12 with division becomes 12 / 3 = 4 rather than 0.
    if (ordered_operation && first_operand < second_operand) {
        std::swap(first_operand, second_operand);
        sound_cue(ctx, play_drop2);
    }
    label(slot_label(0)).set_caption(plain_number(first_operand));
    label(slot_label(1)).set_caption(plain_number(second_operand));
    const int result = step_result(0);
    forms::Label& answer = label(ANSWERS[0]);
    answer.set_caption(plain_number(result));
    fit_digits(answer);
    image(equal_sign(0)).set_visible(true);
    answer.set_visible(true);
    label("HINT_LABEL").set_visible(false);
    erase_number_trail(container("azure_blue_square"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
    image(ANSWER_BACKINGS[0]).place(answer.left() - 3, answer.top() - 11);
    image(ANSWER_BACKINGS[0]).set_visible(true);
    fly_pending[fly_source] = false;
    show_erase_button(false);

    // continuation_search gets the five puzzle values, the step's operands and its result, and
    // decides whether the step can still lead to target_number. No hit means a wrong start.
    FiveNumbers shown{};
    for (int i = 0; i < 5; ++i) shown[i] = static_cast<int>(number_value(label("puzzle_square", i).caption()));
    std::optional<ContinuationHit> hit =
        continuation_search(shown, first_operand, second_operand, result, target_number);
    if (!hit) {
        sound_cue(ctx, play_m_error);
        wrong_step("first_step_error_label", "first_step_error_image", "Oops, wrong start.  Click to try again.");
        return;
    }
    sound_cue(ctx, play_tada);
    // second_hint_start and second_hint_ready record when step 1 was judged right, and the hint
    // caption is composed now from the hit that was found.
    second_hint_start = ctx.clock().now_ms();
    second_hint_ready = true;
    label("second_hint_label").set_caption(compose_second_hint(shown, first_operand, second_operand, result, *hit));
    // Step 2 is opened: the hourglass goes off, the green numbers get the hand, and the row 1
    // titles are shown.
    set_hourglass(false);
    give_green_numbers_the_hand(true);
    for (const char* title : ROW_TITLES[1]) label(title).set_visible(true);
}

void threeDS::complete_step_two() {
    forms::Context& ctx = context();
    if (ordered_operation && first_operand < second_operand) {
        std::swap(first_operand, second_operand);
        sound_cue(ctx, play_drop2);
    }
    for (int slot : {2, 3}) {
        forms::Label& l = label(slot_label(slot));
        l.set_caption(plain_number(slot == 2 ? first_operand : second_operand));
        fit_digits(l);
    }
    forms::Label& answer = label(ANSWERS[1]);
    answer.set_caption(plain_number(step_result(1)));
    fit_digits(answer);
    image(equal_sign(1)).set_visible(true);
    answer.set_visible(true);
    erase_number_trail(container("azure_blue_square"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
    forms::Image& backing = image(ANSWER_BACKINGS[1]);
    backing.place(answer.left() - 3, answer.top() - 11);
    backing.set_visible(true);

    // The values still available, in source order.
    std::array<SourcedValue, 3> available{};
    int count = 0;
    for (int source = 0; source <= SECOND_STEP_RESULT_SOURCE; ++source) {
        if (!green(source)) continue;
        if (count < 3) available[count] = {static_cast<int>(number_value(source_label(source).caption())), source};
        ++count;
    }
    std::optional<CompletionHit> hit = count == 3 ? completion_search(available, target_number) : std::nullopt;
    // Cleared on both outcomes, so flight() stops ticking either way.
    fly_pending[fly_source] = false;
    if (hit) {
        fill_in_steps_three_and_four(*hit);
        return;
    }
    show_erase_button(false);
    // On failure the backing is moved 2 pixels further left than in the success path.
    backing.place(answer.left() - 5, answer.top() - 11);
    sound_cue(ctx, play_m_error);
    wrong_step("SECOND_STEP_ERROR_LABEL", "second_step_error_image", "Oops, second step is wrong.  Click to continue.");
}

// A wrong step: half the points, the bonus gone, and the error mark that
// clears the step.
void threeDS::wrong_step(const char* error_label, const char* error_image, const std::string& text) {
    penalty();
    running_bonus();
    set_hourglass(false);
    forms::Label& error = label(error_label);
    forms::Image& mark = image(error_image);
    error.set_visible(true);
    mark.set_visible(true);
    label("instruction_label").set_caption("");
    error.set_caption(text);
    // The error image is placed 10 pixels to the right of the error label's right edge, after the
    // label's caption is set.
    mark.set_left(error.left() + error.width() + 10);
}

// Marks the problem solved and adds the elapsed whole seconds to game_seconds. It stores the
// captions, sources and operations of steps 3 and 4 without showing them; reveal() shows them
// later, stage by stage, after the button click.
void threeDS::fill_in_steps_three_and_four(const CompletionHit& hit) {
    forms::Context& ctx = context();
    sound_cue(ctx, play_tada);
    problem_solved = true;
    game_seconds += whole_seconds(ctx.clock().elapsed_ms(problem_start_time));
    // When pairing is 1, the step-3 titles are left for reveal() to show on its first tick.
    if (hit.pairing != 1) {
        for (const char* title : ROW_TITLES[2]) label(title).set_visible(true);
    }

    // Step 3: its pair is kept for it.
    source_label(hit.pair_first.source).set_back_color(RESERVED);
    source_label(hit.pair_second.source).set_back_color(RESERVED);
    const SourcedValue step_three[2] = {hit.pair_first, hit.pair_second};
    for (int k = 0; k < 2; ++k) {
        forms::Label& slot = label(slot_label(4 + k));
        slot.set_caption(plain_number(step_three[k].value));
        fit_digits(slot);
    }
    // The sources are kept for reveal(), which flies each of these numbers from its source to a
    // slot from 4 to 7.
    step_three_first_source = hit.pair_first.source;
    step_three_second_source = hit.pair_second.source;
    image(panel(2)).set_visible(true);
    step_three_operation = hit.step_three_operation;
    forms::Label& third = label(ANSWERS[2]);
    third.set_caption(plain_number(hit.step_three_result));
    fit_digits(third);

    // Step 4: the remaining value and the step-3 result, the larger first.
    const SourcedValue step_four[2] = {hit.step_four_first, hit.step_four_second};
    for (int k = 0; k < 2; ++k) {
        forms::Label& slot = label(slot_label(6 + k));
        slot.set_caption(plain_number(step_four[k].value));
        fit_digits(slot);
    }
    step_four_first_source = hit.step_four_first.source;
    step_four_second_source = hit.step_four_second.source;
    step_four_operation = hit.step_four_operation;
    // Step 4's answer copies the caption of answer_square.
    label(ANSWERS[3]).set_caption(label("answer_square").caption());

    label("instruction_label").set_visible(false);
    label("SHOW_STEPS_3_AND_4_LABEL").set_caption(SEE_THIRD_STEP);
    label("SHOW_STEPS_3_AND_4_LABEL").set_visible(true);
    image("SHOW_STEPS_3_AND_4_IMAGE").set_visible(true);
    label("show_second_hint_label").set_visible(false);
    image("show_second_hint_image").set_visible(false);
    show_erase_button(false);
    // reveal_pending arms reveal(), but reveal() ticks only once the button click sets
    // reveal_requested.
    reveal_tick = 0;
    reveal_pending = true;
    book_points(false);
}

// ------------------------------------------------------------ undoing

// Clears a row of the player's (0 or 1) but its title.
void threeDS::clear_row(int row) {
    for (int op = ADDITION; op <= DIVISION; ++op) image(sign(row, op)).set_visible(false);
    for (int slot : {2 * row, 2 * row + 1}) {
        shape(slot_cover(slot)).set_visible(false);
        image(slot_gray(slot)).set_visible(false);
        label(slot_label(slot)).set_visible(false);
        set_points(label(slot_label(slot)), 30);
        label(slot_click_cover(slot)).set_visible(false);
    }
    image(equal_sign(row)).set_visible(false);
    label(ANSWERS[row]).set_visible(false);
    set_points(label(ANSWERS[row]), 30);
    image(ANSWER_BACKINGS[row]).set_visible(false);
    shape(ANSWER_COVERS[row]).set_visible(false);
    label(std::string("label_") + ANSWER_COVERS[row]).set_visible(false);
}

// flight() shows Erase Entry when a first number lands; the next number click, a division undo or
// a step's completion hides it. So it undoes a lone first number of step 1 or step 2, and it is
// refused while any number is still in flight.
void threeDS::erase_image_Click() {
    forms::Context& ctx = context();
    // A number on its way to a slot lands first.
    for (bool pending : fly_pending) {
        if (pending) {
            complain("");
            return;
        }
    }
    sound_cue(ctx, play_laserppt);
    shape("erase_dark").set_visible(false);
    show_erase_button(false);
    awaiting_operation = false;
    operands_clicked = 0;
    fly_tick = 0;
    // Slot 2 is shown only once step 2's first number has flown. A hidden slot 2 therefore means
    // the entry being erased belongs to step 1.
    if (!label(slot_label(2)).visible()) {
        step_one_begun = false;
        for (const char* name : OPERATION_LABELS[0]) label(name).set_visible(false);
        tell(FIRST_NUMBER_AGAIN);
        set_hourglass(false);
        clear_row(0);
        // Only puzzle squares that are visible are restored.
        for (int i = 0; i < 5; ++i) {
            if (label("puzzle_square", i).visible()) restore(i);
        }
        return;
    }
    for (const char* name : OPERATION_LABELS[1]) label(name).set_visible(false);
    step_two_begun = false;
    tell(FIRST_NUMBER_AGAIN);
    set_hourglass(false);
    clear_row(1);
    // The step-1 result is restored whether or not it was step 2's first number, and a first
    // number taken from a puzzle square (below 5) is restored too.
    restore(FIRST_STEP_RESULT_SOURCE);
    if (step_two_first_source < 5) restore(step_two_first_source);
    // Puzzle squares whose fore colour is BLUE get the hand pointer back for a new step-2 entry.
    for (int i = 0; i < 5; ++i) {
        if (label("puzzle_square", i).fore_color() == BLUE) label("puzzle_square", i).set_pointer(Pointer::Hand);
    }
    label("SECOND_STEP_ERROR_LABEL").set_visible(false);
    image("second_step_error_image").set_visible(false);
}

// Does nothing unless the mark is shown. Otherwise it resets the counters, clears row 0 and gives
// back all five puzzle squares, so step 1 starts afresh.
void threeDS::first_step_error_image_Click() {
    if (!image("first_step_error_image").visible()) return;
    sound_cue(context(), play_laserppt);
    shape("first_step_error_dark").set_visible(false);
    tell(FIRST_NUMBER_AGAIN);
    set_hourglass(false);
    operands_clicked = 0;
    fly_tick = 0;
    clear_row(0);
    step_one_begun = false;
    for (int i = 0; i < 5; ++i) restore(i);
    label("first_step_error_label").set_visible(false);
    image("first_step_error_image").set_visible(false);
}

// Works like the step-1 handler but on row 1: the step-1 result is restored, and of step 2's two
// numbers only those taken from puzzle squares (sources below 5).
void threeDS::second_step_error_image_Click() {
    if (!image("second_step_error_image").visible()) return;
    sound_cue(context(), play_laserppt);
    shape("second_step_error_dark").set_visible(false);
    tell(FIRST_NUMBER_AGAIN);
    set_hourglass(false);
    operands_clicked = 0;
    fly_tick = 0;
    clear_row(1);
    step_two_begun = false;
    restore(FIRST_STEP_RESULT_SOURCE);
    for (int source : {step_two_first_source, step_two_second_source}) {
        if (source < 5) restore(source);
    }
    for (int i = 0; i < 5; ++i) {
        if (label("puzzle_square", i).fore_color() == BLUE) label("puzzle_square", i).set_pointer(Pointer::Hand);
    }
    label("SECOND_STEP_ERROR_LABEL").set_visible(false);
    image("second_step_error_image").set_visible(false);
}

// ------------------------------------------------------------ the reveal of steps 3 and 4

void threeDS::SHOW_STEPS_3_AND_4_IMAGE_Click() {
    // Each click swaps the caption between the two texts, and the third-step click also clears the
    // hourglass. reveal_requested lets reveal() run, and the button stays hidden until reveal()
    // shows it again at tick 16, ready for step 4.
    forms::Image& button = image("SHOW_STEPS_3_AND_4_IMAGE");
    if (!button.visible()) return;
    sound_cue(context(), play_musica);
    shape("show_steps_3_dark").set_visible(false);
    reveal_requested = true;
    forms::Label& caption = label("SHOW_STEPS_3_AND_4_LABEL");
    bool third = caption.caption() == SEE_THIRD_STEP;
    caption.set_caption(third ? SEE_FOURTH_STEP : SEE_THIRD_STEP);
    caption.set_visible(false);
    button.set_visible(false);
    if (third) set_hourglass(false);
}

// One number of a computed step flies from its source to its slot.
void threeDS::reveal_number(int source, int slot, forms::Color digits) {
    // Unlike accept_number it sets no fly_pending entry, so flight() leaves the number alone and
    // reveal()'s own ticks erase its trail.
    forms::Context& ctx = context();
    sound_cue(ctx, play_drop2);
    sound_cue(ctx, play_whoosh);
    mark_used(source, digits, false);
    fly_slot = slot;
    fly_to_slot(source, slot);
}

void threeDS::reveal() {
    // Ticks advance only while both reveal_pending and reveal_requested are set, and each stage
    // comes two calls after the one before. A number flies at ticks 1, 10, 18 and 26 and then
    // jumps ahead (1 to 6, 10 to 14, 18 to 22, 26 to 30), so its trail is erased two calls later,
    // at 8, 16, 24 or 32.
    if (!reveal_pending || !reveal_requested) return;
    forms::Context& ctx = context();
    ++reveal_tick;
    switch (reveal_tick) {
        case 1:
            for (const char* title : ROW_TITLES[2]) label(title).set_visible(true);
            reveal_number(step_three_first_source, 4, MAGENTA);
            reveal_tick = 6;
            break;
        case 8:
            sound_cue(ctx, play_drop2);
            image(sign(2, step_three_operation)).set_visible(true);
            erase_number_trail(container("azure_blue_square"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
            break;
        case 10:
            reveal_number(step_three_second_source, 5, MAGENTA);
            reveal_tick = 14;
            break;
        case 16: {
            forms::Label& answer = label(ANSWERS[2]);
            image(equal_sign(2)).set_visible(true);
            answer.set_visible(true);
            sound_cue(ctx, play_tada);
            image(ANSWER_BACKINGS[2]).place(answer.left() - 3, answer.top() - 11);
            image(ANSWER_BACKINGS[2]).set_visible(true);
            erase_number_trail(container("azure_blue_square"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
            sound_cue(ctx, play_drop2);
            // Clearing reveal_requested halts the ticks at 16 until the button, now reading
            // SEE_FOURTH_STEP, is clicked again.
            reveal_requested = false;
            label("instruction_label").set_visible(false);
            label("SHOW_STEPS_3_AND_4_LABEL").set_visible(true);
            image("SHOW_STEPS_3_AND_4_IMAGE").set_visible(true);
            label("show_second_hint_label").set_visible(false);
            image("show_second_hint_image").set_visible(false);
            show_erase_button(false);
            break;
        }
        case 18:
            reveal_number(step_four_first_source, 6, BLUE);
            reveal_tick = 22;
            break;
        case 24:
            sound_cue(ctx, play_drop2);
            erase_number_trail(container("azure_blue_square"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
            image(sign(3, step_four_operation)).set_visible(true);
            for (const char* title : ROW_TITLES[3]) label(title).set_visible(true);
            image(panel(3)).set_visible(true);
            break;
        case 26:
            reveal_number(step_four_second_source, 7, BLUE);
            reveal_tick = 30;
            break;
        case 32: {
            sound_cue(ctx, play_drop2);
            forms::Label& answer = label(ANSWERS[3]);
            image(equal_sign(3)).set_visible(true);
            answer.set_visible(true);
            image(ANSWER_BACKINGS[3]).place(answer.left() - 5, answer.top() - 11);
            image(ANSWER_BACKINGS[3]).set_visible(true);
            erase_number_trail(container("azure_blue_square"), trail_from_x, trail_from_y, trail_to_x, trail_to_y);
            sound_cue(ctx, play_tada);
            set_hourglass(false);
            // With reveal_pending cleared, later calls return at once.
            reveal_pending = false;
            end_of_problem();
            break;
        }
        default:
            break;
    }
}

}  // namespace quorbit
