// The game menu bar of the four game windows and the score board: switching
// game, level and mode, the settings, the help pages and Exit. One tree, built
// from tables; each window's differences (control names, a few captions,
// missing menus) come from its own column of those tables.
#pragma once

#include <string>

#include "forms/menus.h"
#include "shell/quitting.h"

namespace quorbit {

enum class MenuWindow { threeDM, threeD4, threeDS, Multiple_Choice_form, show_scores_form };

// Opens the puzzle window of a level (game codes 1 to 12) in place of the
// current window, through the puzzle tutorial the first time and through the
// no-solution page the first time at levels 3 and 4 of the three- and
// four-number games.
void start_puzzle_level(MainForm& current, int game_code);

// The one-time suggestion to try a Time Trial game, for a player with exactly
// three saved games and none in Time Trial.
void suggest_time_trial(forms::Context& ctx);

class GameMenu {
public:
    // Builds the menu bar on the window and wires every entry.
    GameMenu(MainForm& window, MenuWindow kind);

    forms::MenuItem& item(const std::string& name, int index = -1) const { return window_.menu(name, index); }

    // The level entry of a puzzle game code (1 to 12).
    forms::MenuItem& level_entry(int game_code) const;
    // Checks the level entry of the code, unchecking the others of its game.
    void show_level(int game_code) const;
    // Checks the entry of the mode (Ten Problem, Time Trial, Combat), unchecking the others.
    void show_mode(int game_type) const;
    void show_sound() const;
    void show_hint_delay() const;
    // Combat leads only to three- and four-number levels.
    void disable_for_combat() const;

    // Control names of this window's entries.
    std::string level_group(int game) const;  // game 0, 1, 2: three-, four-, five-number
    std::string mode_entry_name(int game_type) const;

private:
    void build();
    void wire();
    void choose_basic_warmup(int index);
    void choose_warmup(int code, bool& seen_tutorial, bool click_sound);
    void choose_mode(int game_type);
    void choose_sound(int index);
    void choose_hint_delay(int index);
    void open_page(const std::string& page);
    void choose_warmup_tutorial(int index);
    void choose_exit();

    MainForm& window_;
    MenuWindow kind_;
};

}  // namespace quorbit
