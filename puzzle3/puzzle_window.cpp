#include "puzzle3/puzzle_window.h"

#include <cstdint>

#include "shell/numbers.h"

namespace quorbit {

void PuzzleWindow::press_feedback(forms::Control& pressed, forms::Control& look, int box_x, int box_y,
                                  std::function<bool()> on_press) {
    pressed.on_mouse_down = [&look, on_press = std::move(on_press)](int, int, int, int) {
        if (!on_press || on_press()) look.set_visible(true);
    };
    pressed.on_mouse_move = [&look, box_x, box_y](int, int, int x, int y) {
        if (x < 0 || x > box_x || y < 0 || y > box_y) look.set_visible(false);
    };
    auto click = pressed.on_click;
    pressed.on_click = [&look, click] {
        look.set_visible(false);
        if (click) click();
    };
}

namespace {
void stamp_walk(forms::Form& form, const forms::Container& picture, int from_x, int from_y, int to_x, int to_y,
                int steps) {
    std::int64_t dx = to_x - from_x;
    std::int64_t dy = to_y - from_y;
    for (int i = 1; i <= steps; ++i) {
        int x = static_cast<int>(round_half_even(from_x * std::int64_t{steps} + i * dx, steps));
        int y = static_cast<int>(round_half_even(from_y * std::int64_t{steps} + i * dy, steps));
        form.stamp(picture, x, y);
    }
}
}  // namespace

void PuzzleWindow::draw_number_trail(const forms::Container& cube, int from_x, int from_y, int to_x, int to_y) {
    stamp_walk(*this, cube, from_x, from_y, to_x, to_y, 200);
}

void PuzzleWindow::erase_number_trail(const forms::Container& patch, int from_x, int from_y, int to_x, int to_y) {
    stamp_walk(*this, patch, from_x, from_y, to_x, to_y, 20);
    refresh();
}

}  // namespace quorbit
