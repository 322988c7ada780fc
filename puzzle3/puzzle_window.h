// What the three puzzle windows share: the main-window behaviour, the game
// menu, and the pressed look of their buttons.
#pragma once

#include <functional>

#include "forms/form.h"
#include "shell/quitting.h"

namespace quorbit {

class PuzzleWindow : public MainForm {
public:
    using MainForm::MainForm;

protected:
    // Shows `look` while the mouse button is held down on `pressed`. A
    // movement reported beyond the box (twips from the control's top left;
    // the limits themselves are inside) hides it, and so does the click.
    // `on_press` runs first and says whether to show the look (it may place it).
    void press_feedback(forms::Control& pressed, forms::Control& look, int box_x, int box_y,
                        std::function<bool()> on_press = {});

    // The trail of a flying number: 200 stamps of the cube picture from one
    // point to another (pixels), and its wipe, 20 stamps of a patch in the
    // window's colour followed by a repaint.
    void draw_number_trail(const forms::Container& cube, int from_x, int from_y, int to_x, int to_y);
    void erase_number_trail(const forms::Container& patch, int from_x, int from_y, int to_x, int to_y);
};

}  // namespace quorbit
