/*
 * Runs the sign-in window, where a player either types a new name or double-clicks a returning one
 * in the list filled from state.player_names. A typed name must be non-empty, storable in the
 * player file and unlike every listed name ignoring case; it is then signed in and the welcome
 * window follows. A chosen name is signed in and its saved settings restored from the player file,
 * and the last game code it played picks the window that opens next.
 */
#include <QString>

#include "shell/player_file.h"
#include "shell/sound_cues.h"
#include "shell/windows.h"

namespace quorbit {

namespace {

// Lower case of every letter, accented ones included.
std::string lower(const std::string& s) { return QString::fromStdString(s).toLower().toStdString(); }

// The window that leads back to a returning player's game.
struct LevelWindow {
    const char* window;
    int time_trial_seconds;
};

// Codes 1 to 4 lead to threeDM with 150 seconds, 5 to 8 to threeD4 and anything higher to threeDS,
// both with 240; code 6 gives threeD4 and 240.
LevelWindow level_window(int game_code) {
    if (game_code <= 4) return {"threeDM", 150};
    if (game_code <= 8) return {"threeD4", 240};
    return {"threeDS", 240};
}

}  // namespace

name_form::name_form(forms::Context& ctx) : MainForm(ctx, "name_form") {
    auto& box = text_box("player_name_textbox");
    box.on_change = [this] { player_name_textbox_Change(); };
    box.on_key_press = [this](int& key) { player_name_textbox_KeyPress(key); };
    button("ok_button").on_click = [this] { ok_button_Click(); };
    list_box("player_name_list").on_dblclick = [this] { player_name_list_DblClick(); };
    button("exit_command").on_click = [this] { exit_command_Click(); };
}

void name_form::Form_Load() {
    moving_on = false;
    button("ok_button").set_pointer(forms::Pointer::Hand);
    button("exit_command").set_pointer(forms::Pointer::Hand);
    centre_on_screen();
    list_box("player_name_list").add_items(context().state.player_names);
    text_box("player_name_textbox").set_focus();
}

// Any edit re-enables OK, which refuse turns off.
void name_form::player_name_textbox_Change() { button("ok_button").set_enabled(true); }

void name_form::ok_button_Click() { sign_in_new_player(); }

void name_form::player_name_textbox_KeyPress(int& key_ascii) {
    // Only Enter (13) signs in; setting the key to 0 keeps it out of the box.
    if (key_ascii != 13) return;
    key_ascii = 0;
    sign_in_new_player();
}

void name_form::refuse(const std::string& text, const std::string& title) {
    context().tell(text, title, forms::Icon::Exclamation);
    button("ok_button").set_enabled(false);
}

void name_form::sign_in_new_player() {
    forms::Context& ctx = context();
    std::string name = text_box("player_name_textbox").text();
    if (name.empty()) {
        refuse("You must enter your name to play!", "Name");
        return;
    }
    if (!storable_player_name(name)) {
        refuse("Sorry, a name cannot hold quotation marks or special characters.  Please type your name with "
               "letters, numbers and blanks only.",
               "Name Error");
        return;
    }
    // Lower case through QString, so that "Élise" typed also matches a stored "élise".
    std::string typed = lower(name);
    for (const auto& stored : ctx.state.player_names) {
        if (lower(stored) == typed) {
            refuse("Sorry, your first name is already being used by another player.  Please enter your first and "
                   "last name.",
                   "Name Error");
            return;
        }
    }
    sound_cue(ctx, play_musica);
    ctx.state.sign_in(name);
    move_on_to("welcome_form");
}

void name_form::player_name_list_DblClick() {
    forms::Context& ctx = context();
    auto& list = list_box("player_name_list");
    int chosen = list.list_index();
    // A double-click with no row selected gives a negative index and does nothing.
    if (chosen < 0) return;
    sound_cue(ctx, play_musica);
    ctx.state.sign_in(list.list(chosen));
    // The player's last saved game code, or 0 when none is found; warm-up codes, which are below
    // 1, also lead to the welcome window.
    ctx.state.game_code = restore_returning_player(ctx.state, ctx.directory);
    if (ctx.state.game_code < 1) {
        move_on_to("welcome_form");
        return;
    }
    LevelWindow next = level_window(ctx.state.game_code);
    ctx.state.time_trial_seconds = next.time_trial_seconds;
    move_on_to(next.window);
}

void name_form::exit_command_Click() {
    sound_cue(context(), play_musica);
    // The program ends only on a Yes; any other answer leaves the window open.
    if (quit_question(context()) == forms::Answer::Yes) context().end_program();
}

}  // namespace quorbit
