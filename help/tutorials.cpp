/*
 * Registers the two tutorial windows by name and closes the main windows that a tutorial opened
 * from a Help menu lies above.
 */
#include "help/tutorials.h"

#include <memory>

namespace quorbit {

void register_tutorial_windows(forms::Context& ctx) {
    ctx.register_window<instructions_form>("instructions_form");
    ctx.register_window<multple_choice_instructions_form>("multple_choice_instructions_form");
}

void close_main_windows(forms::Context& ctx) {
    for (const char* name :
         {"threeDM", "threeD4", "threeDS", "Multiple_Choice_form", "show_scores_form", "welcome_form"}) {
        // Names with no window, or with one that is not a MainForm, are skipped.
        if (auto* main = dynamic_cast<MainForm*>(ctx.find(name))) main->move_on();
    }
}

}  // namespace quorbit
