#include "shell/player_file.h"
#include "shell/windows.h"

namespace quorbit {

namespace {

constexpr int LARGE_FONT_WIDTH = 70;

const char* const LARGE_FONT_WARNING =
    "Quorbit requires small fonts (the default windows setting) to display properly.\r"
    "\r"
    "To change your fonts:\r"
    "1.  Right click anywhere on your Desktop\r"
    "2.  Select Properties\r"
    "3.  Click on Settings\r"
    "4.  click on the advanced button\r"
    "5. Select small fonts\r"
    "\r"
    "Click on yes if you'd like to continue the game anyway\r"
    "Click on no if you'd like to exit the game and adjust your screen settings";

}  // namespace

startup_form::startup_form(forms::Context& ctx) : Form(ctx, "startup_form") {
    timer("Timer1").on_timer = [this] { Timer1_Timer(); };
}

void startup_form::Form_Load() {
    forms::Context& ctx = context();
    ctx.state.set_start_up_values();
    centre_on_screen_raised();
    if (!large_font_check()) {
        ctx.end_program();
        return;
    }
    // The splash is on the screen while the names are read, which takes a
    // while in a file of many years.
    if (!show_painted()) return;
    create_player_file(ctx.state, ctx.directory);
    scan_player_names(ctx.state, ctx.directory);
    // The splash counts its seconds only from here, so that however long the
    // font question stays open or the names take, sign-in never comes before
    // the names are read.
    timer("Timer1").set_enabled(true);
}

bool startup_form::large_font_check() {
    if (label("font_test_label").width() <= LARGE_FONT_WIDTH) return true;
    return context().ask(LARGE_FONT_WARNING, "Please Change Screen Resolution", forms::Buttons::YesNo,
                         forms::Icon::Exclamation, forms::Answer::Yes) == forms::Answer::Yes;
}

void startup_form::Timer1_Timer() {
    if (++splash_tick < 3) return;
    leaving_ = true;
    unload();
    context().open("name_form");
}

void startup_form::Form_Unload(bool&) {
    // Closing the splash before it has led on leaves nothing to play with.
    if (!leaving_) context().end_program();
}

Good_bye_form::Good_bye_form(forms::Context& ctx) : Form(ctx, "Good_bye_form") {
    button("CONTINUE_COMMAND").on_click = [this] { CONTINUE_COMMAND_Click(); };
}

void Good_bye_form::Form_Load() {
    label("goodbye_label").set_caption("Goodbye, " + context().state.player_first_name + "!!!");
    centre_on_screen_raised();
}

void Good_bye_form::CONTINUE_COMMAND_Click() { context().end_program(); }

void Good_bye_form::Form_Unload(bool&) { context().end_program(); }

}  // namespace quorbit
