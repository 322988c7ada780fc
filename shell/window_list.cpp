/*
 * Gives the context a factory for each window name, so that opening that name later builds a new
 * window of the matching class. The four-number and five-number games, the help pages and the
 * tutorials register their own windows.
 */
#include "help/help_pages.h"
#include "help/tutorials.h"
#include "puzzle3/threeDM.h"
#include "puzzle4/threeD4.h"
#include "puzzle5/threeDS.h"
#include "scores/show_scores_form.h"
#include "warmup/warmup_windows.h"
#include "shell/windows.h"

namespace quorbit {

namespace {
template <class W>
void add(forms::Context& ctx, const char* name) {
    // The factory captures nothing and builds W on whatever context it is given.
    ctx.register_window(name, [](forms::Context& c) { return std::make_unique<W>(c); });
}
}  // namespace

void register_windows(forms::Context& ctx) {
    add<startup_form>(ctx, "startup_form");
    add<name_form>(ctx, "name_form");
    add<welcome_form>(ctx, "welcome_form");
    add<Good_bye_form>(ctx, "Good_bye_form");
    add<threeDM>(ctx, "threeDM");
    add<show_scores_form>(ctx, "show_scores_form");
    add<Multiple_Choice_form>(ctx, "Multiple_Choice_form");
    add<basic_warmup_selection_form>(ctx, "basic_warmup_selection_form");
    register_four_number_window(ctx);
    register_five_number_window(ctx);
    register_help_windows(ctx);
    register_tutorial_windows(ctx);
}

}  // namespace quorbit
