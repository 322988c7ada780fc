// The game state shared by every window: which game, which mode, which player,
// which settings, and which first-time pages the player has already seen.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorbit {

// Modes of play as stored in game_type.
enum : int { TEN_PROBLEM = 1, TIME_TRIAL = 2, COMBAT = 3 };

struct GameState {
    int game_code = 0;
    int game_type = 0;
    bool ten_problem_game = false;
    bool time_trial_game = false;
    bool combat_game = false;
    int hint_delay = 0;
    bool sound_on = false;
    std::string player_name;
    std::string player_first_name;
    // Every distinct name found in the player file at start-up, in the order of
    // its first line. The table grows as needed: no player is left out.
    std::vector<std::string> player_names;
    int final_score = 0;
    int games_played = 0;
    int problem_number = 0;
    int time_trial_seconds = 0;
    bool seen_puzzle_instructions = false;
    bool seen_intermediate_instructions = false;
    bool seen_advanced_instructions = false;
    bool seen_no_solution_page = false;
    bool played_time_trial = false;
    bool no_level_chosen_yet = false;
    std::string player_file_name;
    // The warm-up that a tutorial opened from a Help menu is to show (-1
    // Intermediate, 0 Advanced); the game code changes only when the tutorial
    // leads into that warm-up, so the window below keeps its own game.
    std::optional<int> warmup_tutorial_code;

    int player_count() const { return static_cast<int>(player_names.size()); }

    // The values the splash window gives the record when the program starts.
    void set_start_up_values();
    // A state holding those values, as a program begins with it.
    static GameState at_start_up();
    // Sets game_type and the three mode flags together, so that they always agree.
    void set_mode(int type);
    // Sets player_name and player_first_name from the name as typed or chosen.
    void sign_in(const std::string& name);
};

// The part of a name before its first blank: the whole name when it has no blank,
// empty when it begins with one.
std::string first_name_of(const std::string& name);

}  // namespace quorbit
