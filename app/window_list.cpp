/*
 * Maps each window name to its type in the context, so that ctx.open can make a window from its
 * name alone. The four- and five-number, help and tutorial windows are registered by their own
 * functions.
 */
#include "app/window_list.h"

#include "help/help_pages.h"
#include "help/tutorials.h"
#include "puzzle3/threeDM.h"
#include "puzzle4/threeD4.h"
#include "puzzle5/threeDS.h"
#include "scores/show_scores_form.h"
#include "warmup/warmup_windows.h"
#include "shell/windows.h"

namespace quorbit {

// main calls this before opening "startup_form", the name given on the first line here.
void register_windows(forms::Context& ctx) {
    ctx.register_window<startup_form>("startup_form");
    ctx.register_window<name_form>("name_form");
    ctx.register_window<welcome_form>("welcome_form");
    ctx.register_window<Good_bye_form>("Good_bye_form");
    ctx.register_window<threeDM>("threeDM");
    ctx.register_window<show_scores_form>("show_scores_form");
    ctx.register_window<Multiple_Choice_form>("Multiple_Choice_form");
    ctx.register_window<basic_warmup_selection_form>("basic_warmup_selection_form");
    register_four_number_window(ctx);
    register_five_number_window(ctx);
    register_help_windows(ctx);
    register_tutorial_windows(ctx);
}

}  // namespace quorbit
