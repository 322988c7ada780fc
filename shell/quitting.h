// Main windows and quitting. One main window holds the game at a time; before
// opening the next one, it sets its moving_on flag and closes itself, so that
// its close handler knows the program closed it. A close by the user asks the
// quit question.
#pragma once

#include <string>

#include "forms/context.h"
#include "forms/form.h"
// The windows read the game's state through their context.
#include "shell/game_state.h"

namespace quorbit {

// "Are You Sure You Want To Quit?" with Yes and No, No preselected.
forms::Answer quit_question(forms::Context& ctx);

class MainForm : public forms::Form {
public:
    using forms::Form::Form;

    bool moving_on = false;

    // The close rule: a close by the program goes ahead; a close by the user
    // asks the quit question, and Yes leads to the farewell window.
    void Form_Unload(bool& cancel) override;

    // Closes this window as the program does.
    void move_on();
    // Closes this window and opens the named one in its place. While no window
    // of that name exists, nothing happens and false is returned.
    bool move_on_to(const std::string& window);
};

}  // namespace quorbit
