/*
 * Sets up and updates the GameState record every window shares: the start-up defaults, the mode
 * flags kept in step with game_type, and the signed-in player's full and first name.
 */
#include "shell/game_state.h"

namespace quorbit {

void GameState::set_start_up_values() {
    game_code = -1;
    sound_on = true;
    combat_game = false;
    hint_delay = 30;
    seen_no_solution_page = false;
    no_level_chosen_yet = true;
    seen_puzzle_instructions = false;
    time_trial_game = false;
    ten_problem_game = true;
    game_type = TEN_PROBLEM;
    player_file_name = "math.txt";
}

GameState GameState::at_start_up() {
    GameState state;
    state.set_start_up_values();
    return state;
}

void GameState::set_mode(int type) {
    game_type = type;
    ten_problem_game = type == TEN_PROBLEM;
    time_trial_game = type == TIME_TRIAL;
    combat_game = type == COMBAT;
}

void GameState::sign_in(const std::string& name) {
    player_name = name;
    player_first_name = first_name_of(name);
}

std::string first_name_of(const std::string& name) {
    // With no blank, find gives npos and substr takes the whole name; with a leading blank, it
    // gives 0 and the result is empty.
    return name.substr(0, name.find(' '));
}

}  // namespace quorbit
