#include "puzzle3/puzzle_window.h"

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

}  // namespace quorbit
