/*
 * Asks the quit question when the user closes a main window, and lets the program close one
 * without asking by setting moving_on before unloading it.
 */
#include "shell/quitting.h"

namespace quorbit {

forms::Answer quit_question(forms::Context& ctx) {
    return ctx.ask("Are You Sure You Want To Quit?", "Quit?", forms::Buttons::YesNo, forms::Icon::Question,
                   forms::Answer::No);
}

void MainForm::Form_Unload(bool& cancel) {
    if (moving_on) return;
    if (quit_question(context()) == forms::Answer::Yes) {
        context().open("Good_bye_form");
    } else {
        cancel = true;
    }
}

void MainForm::move_on() {
    moving_on = true;
    unload();
}

bool MainForm::move_on_to(const std::string& window) {
    if (!context().has_window(window)) return false;
    // The window closes before the next one opens; moving_on makes Form_Unload return at once,
    // without asking.
    move_on();
    context().open(window);
    return true;
}

}  // namespace quorbit
