// The four-number puzzle window: four numbers A to D, a target, and three
// step rows to reach it. Built on the puzzle windows' common base; what is its
// own is the fourth number, the third row, the continuation search that judges
// the first row and gives the second hint, and its restoring rules.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "puzzle3/puzzle_window.h"
#include "puzzle4/four_number_problem.h"
#include "shell/game_menu.h"

namespace forms {
class Context;
}

namespace quorbit {

// Registers the four-number window by name.
void register_four_number_window(forms::Context& ctx);

class threeD4 : public PuzzleWindow {
public:
    explicit threeD4(forms::Context& ctx);

    void Form_Load() override;
    // Closed by the user, this window ends the program at once, without the
    // quit question.
    void Form_Unload(bool& cancel) override;
    void Form_KeyPress(int& key_ascii) override;
    void Timer1_Timer();
    void Timer2_Timer();

    // The start button: the next problem, the score board, or a new Combat game.
    void start_image_Click();

    // Entering the steps. Sources of a number: the squares 0 to 3, then
    // FIRST_RESULT and SECOND_RESULT, the results of rows 1 and 2.
    void puzzle_square_Click(int index);
    void first_step_answer_label_Click();
    void SECOND_STEP_ANSWER_LABEL_Click();
    void operation_label_Click(int row, int operation);  // row 1 to 3, operation 1 to 4
    void slot_cover_Click(int slot);                      // 0 to 5: row 1 first, second; row 2 ...
    void first_step_error_image_Click();
    void second_step_error_image_Click();
    void third_step_error_image_Click();
    void erase_image_Click();

    // Hints, claims and Combat.
    void SHOW_FIRST_HINT_IMAGE_Click();
    void show_second_hint_image_Click();
    void no_solution_image_Click();
    void skip_problem_command_Click();
    // Combat, after a failed turn: the board back to the four numbers.
    void clear_all_steps();

    GameMenu& menu_of_game() { return *menu_; }
    int level() const override { return level_; }

    static constexpr int FIRST_RESULT = 4;
    static constexpr int SECOND_RESULT = 5;

    // The problem on the board.
    FourNumbers numbers{};

    // Entry.
    bool step_two_begun = false;
    bool check_failed = false;
    int fly_source = 0;
    std::array<bool, 6> fly_pending{};
    int fly_tick = 0;
    int fly_slot = 0;  // the slot the number flies to, numbered as slot_cover_Click's
    int trail_from_x = 0, trail_from_y = 0, trail_to_x = 0, trail_to_y = 0;
    int step_two_first_source = 0;
    int step_two_second_source = 0;
    int step_three_first_source = 0;
    int step_three_second_source = 0;

    // Hints: the second is offered a while after row 1 was judged right.
    bool second_hint_used = false;
    std::optional<std::int64_t> second_hint_start;  // monotonic milliseconds

protected:
    int square_count() const override { return 4; }
    // P's caption has two blanks before the points, Q's one.
    std::string player_score_caption(bool q, int points) const override;
    void fail(FailKind kind) override;

private:
    // Opening and the problem start.
    void wire_press_feedback();
    void begin_problem();
    void new_problem_board();
    void show_problem();
    // Looks of the numbers in play.
    forms::Label& source_label(int source) const;
    bool available(int source) const;
    void make_available(int source);
    void make_used(int source, int row);
    void set_clickable(int source, bool on);
    void give_available_the_hand(bool with_results);
    void give_blue_squares_the_hand();
    int value_of(int source) const;
    // A number written into a slot or a result: size 20 above 99, else 30.
    void show_number(forms::Label& label, long long value);
    void number_points(forms::Label& label, double points);
    // Messages: the instruction line keeps its visibility unless told.
    void instruct(const std::string& text, bool opaque, int left = 153);
    void shared_text_to_own_place();
    bool plus_button_shown() const;
    // Entry.
    int row_in_progress() const;
    bool refuse_value_click(int source);
    void accept_number(int source);
    void refuse_division(int row, int source);
    void land();
    void complete_row(int row);
    void judge_row_one();
    void judge_row_two();
    void judge_row_three();
    void wrong_row(int row, const char* message);
    void wrong_move_penalty(bool with_sound = true);
    void place_error_mark(int row);
    void clear_row(int row);
    void cancel_flights();
    void error_mark_Click(int row);
    // Scoring and the end of a problem.
    void running_bonus();
    void complete_problem(bool claimed);
    bool game_is_over() const;

    int level_ = 1;
    std::unique_ptr<GameMenu> menu_;
};

// The names of the window's controls, by row (0 to 2 for rows 1 to 3) and by
// slot (0 to 5: each row's first and second slot).
namespace four_window {

inline constexpr const char* OPERATION_LABELS[3][4] = {
    {"PLUS_OPERATION_LABEL", "MINUS_OPERATION_LABEL", "TIMES_OPERATION_LABEL", "division_operation_label"},
    {"second_step_plus_operation_label", "second_step_minus_operation_label", "second_step_times_operation_label",
     "second_step_division_operation_label"},
    {"third_step_plus_operation_label", "third_step_minus_operation_label", "third_step_times_operation_label",
     "third_step_division_operation_label"}};

inline constexpr const char* SIGNS[3][4] = {
    {"first_step_operation_plus", "first_step_operation_minus", "first_step_operation_times",
     "first_step_operation_divides"},
    {"second_step_operation_plus", "second_step_operation_minus", "second_step_operation_times",
     "second_step_operation_divides"},
    {"third_step_operation_plus", "third_step_operation_minus", "third_step_operation_times",
     "third_step_operation_divides"}};

inline constexpr const char* SLOTS[6] = {"first_step_first_label",  "first_step_second_label",
                                         "second_step_first_label", "second_step_second_label",
                                         "third_step_first_label",  "third_step_second_label"};
inline constexpr const char* SLOT_CATCHERS[6] = {"first_step_first_label_cover",  "first_step_second_label_cover",
                                                 "second_step_first_label_cover", "second_step_second_label_cover",
                                                 "third_step_first_label_cover",  "third_step_second_label_cover"};
inline constexpr const char* SLOT_SHAPES[6] = {"first_step_first_cover",  "first_step_second_cover",
                                               "second_step_first_cover", "second_step_second_cover",
                                               "third_step_first_cover",  "third_step_second_cover"};
inline constexpr const char* SLOT_FRAMES[6] = {"first_step_first_gray_image",  "first_step_second_gray_image",
                                               "second_step_first_gray_image", "second_step_second_gray_image",
                                               "third_step_first_gray_image",  "third_step_second_gray_image"};

inline constexpr const char* TITLES[3] = {"step_one_label", "second_step_label", "step_three_label"};
inline constexpr const char* SHADOWS[3] = {"step_one_black", "SECOND_STEP_BLACK", "STEP_THREE_BLACK"};
inline constexpr const char* PANELS[3] = {"first_step_panel", "second_step_panel", "third_step_panel"};
inline constexpr const char* EQUAL_SIGNS[3] = {"first_step_equal_sign", "second_step_equal_sign",
                                               "third_step_equal_sign"};
inline constexpr const char* RESULTS[3] = {"first_step_answer_label", "SECOND_STEP_ANSWER_LABEL",
                                           "THIRD_STEP_ANSWER_LABEL"};
inline constexpr const char* RESULT_FRAMES[3] = {"first_step_answer_background", "second_step_answer_background",
                                                 "third_step_answer_background"};
inline constexpr const char* ERROR_LABELS[3] = {"first_step_error_label", "SECOND_STEP_ERROR_LABEL",
                                                "third_step_error_label"};
inline constexpr const char* ERROR_MARKS[3] = {"first_step_error_image", "second_step_error_image",
                                               "third_step_error_image"};
inline constexpr const char* ERROR_DARKS[3] = {"first_step_error_dark", "second_step_error_dark",
                                               "third_step_error_dark"};
inline constexpr const char* UNSOLVABLE_BUTTON[4] = {"no_solution_label", "no_solution_black_label",
                                                     "no_solution_image", "no_solution_background_shape"};
inline constexpr const char* COMBAT_PANEL[8] = {"q_player_label",
                                                "q_player_score_label",
                                                "p_player_label",
                                                "p_player_score_label",
                                                "q_combat_instructions_label",
                                                "p_combat_instructions_label",
                                                "q_player_border_shape",
                                                "p_player_border_shape"};

// Rows 1, 2 and 3 write their numbers in red, dark green and magenta.
inline constexpr forms::Color ROW_COLORS[3] = {{255, 0, 0}, {0, 128, 0}, {255, 0, 255}};
inline constexpr forms::Color BLUE{0, 0, 255};
inline constexpr forms::Color CYAN{0, 255, 255};
inline constexpr forms::Color BLACK{0, 0, 0};

}  // namespace four_window

}  // namespace quorbit
