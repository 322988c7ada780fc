/*
 * The welcome window greets the signed-in player by first name and leads to each game. The basic
 * warm-up chooser and the grand overview open above it, while the intermediate and advanced
 * warm-ups and the three-number puzzle leave it through move_on_to. A game whose instructions
 * window is registered and not yet seen goes to that page first. Each path checks that its next
 * window is registered before it plays the click sound or changes the state, so a name with no
 * window leaves everything as it was.
 */
#include "shell/sound_cues.h"
#include "shell/windows.h"

namespace quorbit {

namespace {
// Every one of these gets the hand pointer each time the window loads.
const char* const BUTTONS[] = {"basic_button", "intermediate_button", "advanced_button",
                               "main_game_command", "grand_overview_button", "exit_command"};
}

welcome_form::welcome_form(forms::Context& ctx) : MainForm(ctx, "welcome_form") {
    button("basic_button").on_click = [this] { basic_button_Click(); };
    button("intermediate_button").on_click = [this] { intermediate_button_Click(); };
    button("advanced_button").on_click = [this] { advanced_button_Click(); };
    button("main_game_command").on_click = [this] { main_game_command_Click(); };
    button("grand_overview_button").on_click = [this] { grand_overview_button_Click(); };
    button("exit_command").on_click = [this] { exit_command_Click(); };
}

void welcome_form::Form_Load() {
    moving_on = false;
    // The basic chooser leaves this window disabled, so each load enables it again.
    set_enabled(true);
    centre_on_screen();
    auto& greeting = label("welcome_label");
    greeting.set_caption("Welcome, " + context().state.player_first_name + "!!!");
    // The face sits 20 pixels past the greeting's right edge, measured after the name is in the
    // caption, so a long name pushes it further right.
    image("happy_face_image").set_left(greeting.left() + greeting.width() + 20);
    for (const char* name : BUTTONS) button(name).set_pointer(forms::Pointer::Hand);
}

void welcome_form::basic_button_Click() {
    forms::Context& ctx = context();
    if (!ctx.has_window("basic_warmup_selection_form")) return;
    sound_cue(ctx, play_musica);
    // The chooser opens above this window, which waits behind it, disabled.
    set_enabled(false);
    ctx.open("basic_warmup_selection_form");
}

void welcome_form::open_warmup(int code, bool& seen_tutorial) {
    forms::Context& ctx = context();
    // The instructions come first only when they are unseen and their window exists; otherwise the
    // game opens directly.
    bool tutorial = !seen_tutorial && ctx.has_window("multple_choice_instructions_form");
    const char* next = tutorial ? "multple_choice_instructions_form" : "Multiple_Choice_form";
    if (!ctx.has_window(next)) return;
    ctx.state.game_code = code;
    sound_cue(ctx, play_musica);
    // Set only once the next window is known to exist, so a missing game never marks the page as
    // read.
    if (tutorial) seen_tutorial = true;
    move_on_to(next);
}

void welcome_form::intermediate_button_Click() { open_warmup(-1, context().state.seen_intermediate_instructions); }

void welcome_form::advanced_button_Click() { open_warmup(0, context().state.seen_advanced_instructions); }

void welcome_form::main_game_command_Click() {
    forms::Context& ctx = context();
    bool tutorial = !ctx.state.seen_puzzle_instructions && ctx.has_window("instructions_form");
    const char* next = tutorial ? "instructions_form" : "threeDM";
    if (!ctx.has_window(next)) return;
    sound_cue(ctx, play_musica);
    // Code 1 and a 150-second trial are set only on the direct path to threeDM, and the
    // instructions page leaves both as they are.
    if (!tutorial) {
        ctx.state.game_code = 1;
        ctx.state.time_trial_seconds = 150;
    }
    move_on_to(next);
}

void welcome_form::grand_overview_button_Click() {
    forms::Context& ctx = context();
    if (!ctx.has_window("grand_overview_form")) return;
    sound_cue(ctx, play_musica);
    ctx.open("grand_overview_form");
}

void welcome_form::exit_command_Click() {
    sound_cue(context(), play_musica);
    if (quit_question(context()) == forms::Answer::Yes) context().end_program();
}

}  // namespace quorbit
