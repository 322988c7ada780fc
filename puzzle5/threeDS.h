// The five-number puzzle window: the player enters the first two steps, the
// window finds the last two and reveals them one at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "puzzle3/puzzle_window.h"
#include "puzzle5/five_number_problem.h"
#include "shell/game_menu.h"
#include "shell/numbers.h"

namespace forms {
class Context;
}

namespace quorbit {

// Registers the five-number window by name.
void register_five_number_window(forms::Context& ctx);

// The names of the window's controls, row by row.
namespace five_number_window {

inline constexpr const char* ROWS[4] = {"first_step", "second_step", "third_step", "fourth_step"};
inline constexpr const char* ROW_TITLES[4][2] = {{"step_one_label", "step_one_black"},
                                                 {"second_step_label", "SECOND_STEP_BLACK"},
                                                 {"step_three_label", "STEP_THREE_BLACK"},
                                                 {"step_four_label", "STEP_FOUR_BLACK"}};
inline constexpr const char* ANSWERS[4] = {"first_step_answer_label", "SECOND_STEP_ANSWER_LABEL",
                                           "THIRD_STEP_ANSWER_LABEL", "FOURTH_STEP_ANSWER_LABEL"};
inline constexpr const char* ANSWER_BACKINGS[4] = {"first_step_answer_background", "second_step_answer_background",
                                                   "third_step_background_image", "fourth_step_background_image"};
inline constexpr const char* ANSWER_COVERS[3] = {"first_step_answer_cover", "second_step_answer_cover",
                                                 "third_step_answer_cover"};
inline constexpr const char* OPERATION_LABELS[2][4] = {
    {"PLUS_OPERATION_LABEL", "MINUS_OPERATION_LABEL", "TIMES_OPERATION_LABEL", "division_operation_label"},
    {"second_step_plus_operation_label", "second_step_minus_operation_label", "second_step_times_operation_label",
     "second_step_division_operation_label"}};
inline constexpr const char* SIGN_NAMES[4] = {"plus", "minus", "times", "divides"};
inline constexpr const char* ERASE_BUTTON[4] = {"ERASE_LABEL", "erase_image", "erase_background_image",
                                                "erase_black_label"};

// Slots 0 to 7: rows 1 to 4, the first and the second number of each.
inline std::string slot_label(int slot) {
    return std::string(ROWS[slot / 2]) + (slot % 2 == 0 ? "_first_label" : "_second_label");
}
inline std::string slot_click_cover(int slot) { return slot_label(slot) + "_cover"; }
inline std::string slot_cover(int slot) {
    return std::string(ROWS[slot / 2]) + (slot % 2 == 0 ? "_first_cover" : "_second_cover");
}
inline std::string slot_gray(int slot) {
    return std::string(ROWS[slot / 2]) + (slot % 2 == 0 ? "_first_gray_image" : "_second_gray_image");
}
// The sign of an operation (1 to 4) in a row (0 to 3).
inline std::string sign(int row, int operation) {
    return std::string(ROWS[row]) + "_operation_" + SIGN_NAMES[operation - 1];
}
inline std::string equal_sign(int row) { return std::string(ROWS[row]) + "_equal_sign"; }
inline std::string panel(int row) { return std::string(ROWS[row]) + "_panel"; }

inline void set_points(forms::Label& label, double points) {
    forms::FontSpec font = label.font_spec();
    font.points = points;
    label.set_font(font);
}
// Three-digit numbers take smaller digits, so that they fit their square.
inline void fit_digits(forms::Label& label) { set_points(label, number_value(label.caption()) > 99 ? 20 : 30); }

}  // namespace five_number_window

class threeDS : public PuzzleWindow {
public:
    explicit threeDS(forms::Context& ctx);

    void Form_Load() override;
    void Timer1_Timer();
    void Timer2_Timer();

    // The start button: the problem start and the end test.
    void start_image_Click();

    // Entering steps 1 and 2.
    void puzzle_square_Click(int index);
    void first_step_answer_label_Click();
    void operation_label_Click(int step, int operation);  // step 1 or 2, operation 1 to 4
    void erase_image_Click();
    void first_step_error_image_Click();
    void second_step_error_image_Click();

    // Hints and the reveal of steps 3 and 4.
    void SHOW_FIRST_HINT_IMAGE_Click();
    void show_second_hint_image_Click();
    void SHOW_STEPS_3_AND_4_IMAGE_Click();
    void SHOW_STEPS_3_AND_4_LABEL_Click() {}

    GameMenu& menu_of_game() { return *menu_; }
    int level() const override;

    // The problem on the board: A to E, ascending.
    FiveNumbers numbers{};

    // Hints and the state of the problem.
    bool second_hint_used = false;
    // Step 1 was judged right: the second hint may be offered from
    // second_hint_start (monotonic milliseconds) on.
    bool second_hint_ready = false;
    std::int64_t second_hint_start = 0;
    bool step_two_begun = false;
    bool check_failed = false;
    bool problem_solved = false;

    // Entry. Sources: 0 to 4 the squares, then the results of steps 1, 2 and 3.
    int fly_source = 0;
    std::array<bool, 11> fly_pending{};
    int fly_tick = 0;
    int fly_slot = 0;  // 0 to 7: rows 1 to 4, first and second slot
    int trail_from_x = 0, trail_from_y = 0, trail_to_x = 0, trail_to_y = 0;
    int step_two_first_source = 0;
    int step_two_second_source = 0;

    // Steps 3 and 4 as the completion found them, and their reveal.
    int step_three_first_source = 0, step_three_second_source = 0, step_three_operation = 0;
    int step_four_first_source = 0, step_four_second_source = 0, step_four_operation = 0;
    bool reveal_pending = false;
    bool reveal_requested = false;
    int reveal_tick = 0;

protected:
    int square_count() const override { return 5; }
    bool has_unsolvable_problems() const override { return false; }
    bool plays_combat() const override { return false; }
    // No Combat in this game.
    void fail(FailKind) override {}

private:
    // Problem start.
    void wire_press_feedback();
    void clear_board();
    void show_problem();
    bool leave_when_game_is_over();
    // The look of the numbers.
    forms::Label& source_label(int source) const;
    bool green(int source) const;
    void mark_used(int source, forms::Color digits, bool clicked_square);
    void restore(int source);
    void give_green_numbers_the_hand(bool with_answer);
    void tell(const std::string& text);
    void complain(const std::string& text);
    // Entry.
    bool step_two_under_way() const;
    bool refuse_number(int source, bool mark_first);
    void accept_number(int source);
    void undo_division(bool step_two, int clicked_source);
    void flight();
    void fly_to_slot(int source, int slot);
    void clear_row(int row);
    int step_result(int row);
    void complete_step_one();
    void complete_step_two();
    void fill_in_steps_three_and_four(const CompletionHit& hit);
    void wrong_step(const char* error_label, const char* error_image, const std::string& text);
    // Hints and points.
    void hint_offers();
    void running_bonus();
    // The reveal and the end of a problem.
    void reveal();
    void reveal_number(int source, int slot, forms::Color digits);
    void end_of_problem();

    std::unique_ptr<GameMenu> menu_;
};

}  // namespace quorbit
