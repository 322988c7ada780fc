/*
 * Builds and wires the menu bar of each game window and holds the actions its entries start. The
 * windows name the same entries differently, so names_of gives a table of names for each
 * MenuWindow, and build, wire and the marking methods each look it up again from kind_. The
 * constructor runs build before wire because wire finds entries by the names build created.
 * Handlers change fields of the shared GameState, such as the game code, mode, sound, hint delay
 * and tutorial flags, and then leave for another window or open a page. start_puzzle_level decides
 * whether a tutorial or the no-solution page comes before a level.
 */
#include "shell/game_menu.h"

#include "shell/sound_cues.h"

namespace quorbit {

namespace {

using forms::MenuItem;

// What one window calls its entries. Empty names mark entries the window lacks.
struct MenuNames {
    const char* game = "Game_menu";
    const char* puzzle = "normal_menu";
    const char* puzzle_games[3] = {"Three_game", "Four_game", "Five_game"};
    const char* puzzle_game_group = "";  // one indexed group in place of the three names
    const char* levels[3] = {"three_number_level_menu", "four_number_level_menu", "five_number_level_menu"};
    const char* basic_warmups = "basic_warmup_menu";
    const char* subtraction = "Subtraction";
    const char* intermediate_caption = "Intermediate Warm-up Game";
    const char* advanced_caption = "Advanced Warm-up Game";
    // options, combat and settings decide whether those entries are built and wired at all; combat
    // only matters when options is set.
    bool options = true;
    const char* ten_problem = "Ten_Problem_Game_menu";
    const char* time_trial = "Time_Trial_menu";
    const char* time_trial_caption = "Time Trial Game";
    bool combat = true;
    bool settings = true;
    const char* help = "Help_menu";
    const char* puzzle_overview = "puzzle_game_overview_menu";
    const char* instructions = "Instructions_menu";
    const char* puzzle_instructions = "puzzle_game_instructions_menu";
    const char* warmup_tutorials = "multiple_choice_instructions_menu";
    const char* advanced_tutorial_caption = "Advanced Multiple Choice Warm-up Game";
    // combat_instructions and no_solution add Help entries that only the threeDM and threeD4
    // windows get.
    bool combat_instructions = false;
    const char* scoring = "Scoring_menu";
    const char* tips = "Suggestions_menu";
    const char* tips_caption = "Game Tips and Strategies";
    bool no_solution = false;
    const char* exit = "Exit_menu";
};

// Starts from the defaults and overrides only what a window names differently or lacks; names and
// captions are kept exactly as each window spells them, because entries are later found by exact
// name.
MenuNames names_of(MenuWindow kind) {
    MenuNames n;
    switch (kind) {
        case MenuWindow::threeDM:
            n.intermediate_caption = "Intermediaite Warmup Game";
            n.advanced_caption = "Advanced Warmup Game";
            n.combat_instructions = true;
            n.tips_caption = "Game Tips";
            n.no_solution = true;
            break;
        case MenuWindow::threeD4:
            n.puzzle_games[0] = "Three_numberg";
            n.puzzle_games[1] = "Four_numberg";
            n.puzzle_games[2] = "Five_numberg";
            n.levels[0] = "three_number_game_level";
            n.levels[1] = "four_number_game_level";
            n.levels[2] = "five_number_game_level";
            n.time_trial = "time_trial_menu";
            n.advanced_tutorial_caption = "Advanced Multiple Choice Warm-up Game ";
            n.combat_instructions = true;
            n.tips_caption = "Puzzle Game Tips and Strategies";
            n.no_solution = true;
            break;
        case MenuWindow::threeDS:
            n.puzzle_games[0] = "threeng";
            n.puzzle_games[1] = "fourng";
            n.puzzle_games[2] = "fiveng";
            n.combat = false;
            n.time_trial_caption = "Time Trial";
            n.puzzle_overview = "puzzle_game_overview";
            n.puzzle_instructions = "puzzle_game_instructions";
            n.warmup_tutorials = "multiple_choice_instructions";
            break;
        // The multiple-choice window is the only one with a puzzle_game_group, so its three game
        // entries form one group indexed 0 to 2.
        case MenuWindow::Multiple_Choice_form:
            n.game = "game_menu";
            n.puzzle = "main_game_menu";
            n.puzzle_game_group = "puzzle_type_menu";
            n.levels[0] = "three_puzzle_level_menu";
            n.levels[1] = "Four_puzzle_level_menu";
            n.levels[2] = "five_puzzle_level_menu";
            n.basic_warmups = "basic_menu";
            n.subtraction = "Subtraction Only";
            n.combat = false;
            n.ten_problem = "Ten_Problem_Game_Menu";
            n.time_trial = "Time_Trial_Menu";
            n.help = "help_menu";
            n.puzzle_overview = "puzzle_game_overview";
            n.instructions = "instructions_menu";
            n.scoring = "scoring_menu";
            n.tips = "suggestions_menu";
            n.tips_caption = "Puzzle Game Tips and Strategies";
            n.exit = "exit_menu";
            break;
        // The score board builds no Options or Settings menu, and wire leaves out their handlers
        // by the same flags.
        case MenuWindow::show_scores_form:
            n.puzzle_games[0] = "threeng";
            n.puzzle_games[1] = "fourng";
            n.puzzle_games[2] = "fiveng";
            n.options = false;
            n.combat = false;
            n.settings = false;
            n.warmup_tutorials = "warmup_game_instructions";
            break;
    }
    return n;
}

const char* const GAME_CAPTIONS[3] = {"Three Number Game", "Four Number Game", "Five Number Game"};

// The window a puzzle level is played in, and its Time Trial allowance.
struct LevelWindow {
    const char* window;
    int time_trial_seconds;
    bool has_unsolvable_problems;
};

LevelWindow level_window(int game_code) {
    // Codes 1 to 4 play in threeDM with 150 Time Trial seconds, 5 to 8 in threeD4 and 9 to 12 in
    // threeDS with 240 seconds; only codes 3, 4, 7 and 8, levels 3 and 4 of the first two games,
    // have unsolvable problems.
    if (game_code <= 4) return {"threeDM", 150, game_code >= 3};
    if (game_code <= 8) return {"threeD4", 240, game_code >= 7};
    return {"threeDS", 240, false};
}

}  // namespace

// ------------------------------------------------------------ level start

void start_puzzle_level(MainForm& current, int game_code) {
    forms::Context& ctx = current.context();
    GameState& s = ctx.state;
    LevelWindow level = level_window(game_code);
    // The tutorial comes first: the no-solution page is considered only when the tutorial is not
    // due, and each needs its window to exist.
    bool tutorial = !s.seen_puzzle_instructions && ctx.has_window("instructions_form");
    bool no_solution_page =
        !tutorial && level.has_unsolvable_problems && !s.seen_no_solution_page && ctx.has_window("no_solution_form");
    const char* next = tutorial ? "instructions_form" : no_solution_page ? "no_solution_form" : level.window;
    // If even the chosen window is missing, nothing changes, not even the game code.
    if (!ctx.has_window(next)) return;

    s.no_level_chosen_yet = false;
    s.game_code = game_code;
    current.move_on();
    // On the tutorial path the Time Trial allowance is left as it was and the no-solution page is
    // not marked as seen.
    if (tutorial) {
        ctx.open(next);
        return;
    }
    s.time_trial_seconds = level.time_trial_seconds;
    if (no_solution_page) s.seen_no_solution_page = true;
    ctx.open(next);
}

void suggest_time_trial(forms::Context& ctx) {
    // Runs only while games_played is exactly 3; the increment moves it past 3, so the suggestion
    // is not repeated.
    if (ctx.state.played_time_trial || ctx.state.games_played != 3) return;
    ctx.tell("You haven't tried playing the time-trial game yet.  Many players find that game more exciting than "
             "the ten-problem game.  To play the time trial game, go to 'Options' on the menu bar.",
             "Try the time-trial game.", forms::Icon::Information);
    ++ctx.state.games_played;
}

// ------------------------------------------------------------ building

GameMenu::GameMenu(MainForm& window, MenuWindow kind) : window_(window), kind_(kind) {
    build();
    wire();
}

void GameMenu::build() {
    MenuNames n = names_of(kind_);
    forms::MenuBar& bar = window_.menu_bar();

    MenuItem& game = bar.add(nullptr, n.game, "Game");
    MenuItem& puzzle = bar.add(&game, n.puzzle, "Puzzle Game");
    for (int g = 0; g < 3; ++g) {
        // An empty group name means three separate entries; otherwise game g is index g of the
        // single group. Each game's four levels form one group indexed 0 to 3 under levels[g].
        MenuItem& sub = *n.puzzle_game_group ? bar.add(&puzzle, n.puzzle_game_group, GAME_CAPTIONS[g], g)
                                             : bar.add(&puzzle, n.puzzle_games[g], GAME_CAPTIONS[g]);
        for (int i = 0; i < 4; ++i) bar.add(&sub, n.levels[g], "Level " + std::to_string(i + 1), i);
    }
    MenuItem& basic = bar.add(&game, "warmup_menu", "Basic Warm-up Game");
    const char* basic_captions[4] = {"Addition", n.subtraction, "Multiplication", "Division"};
    // Index i of this group becomes game code -2 - i in choose_basic_warmup.
    for (int i = 0; i < 4; ++i) bar.add(&basic, n.basic_warmups, basic_captions[i], i);
    bar.add(&game, "intermediate_menu", n.intermediate_caption);
    bar.add(&game, "advanced_menu", n.advanced_caption);

    if (n.options) {
        MenuItem& options = bar.add(nullptr, "Options_menu", "Options");
        bar.add(&options, n.ten_problem, "Ten Problem Game");
        bar.add(&options, n.time_trial, n.time_trial_caption);
        if (n.combat) bar.add(&options, "combat_menu", "Combat !  Two Player Game");
    }
    if (n.settings) {
        MenuItem& settings = bar.add(nullptr, "settings_menu", "Settings");
        MenuItem& sound = bar.add(&settings, "sound_menu", "Sound");
        bar.add(&sound, "sound_control_menu", "On", 0);
        bar.add(&sound, "sound_control_menu", "Off", 1);
        MenuItem& delay = bar.add(&settings, "hint_delay_menu", "Hint Delay");
        // Hint delay entries 0 to 11 stand for 5 to 60 seconds in steps of 5, and entry 12 for no
        // hint; choose_hint_delay and show_hint_delay use the same mapping.
        for (int i = 0; i < 12; ++i) bar.add(&delay, "second_menu", std::to_string(5 * (i + 1)) + " seconds", i);
        bar.add(&delay, "second_menu", "No Hint", 12);
    }

    MenuItem& help = bar.add(nullptr, n.help, "Help");
    MenuItem& overview = bar.add(&help, "overview_menu", "Overview");
    bar.add(&overview, "grand_overview_menu", "Grand Overview");
    bar.add(&overview, n.puzzle_overview, "Puzzle Game Overview");
    MenuItem& instructions = bar.add(&help, n.instructions, "Instructions");
    bar.add(&instructions, n.puzzle_instructions, "Puzzle Game");
    bar.add(&instructions, n.warmup_tutorials, "Intermediate Multiple Choice Warm-up Game", 0);
    bar.add(&instructions, n.warmup_tutorials, n.advanced_tutorial_caption, 1);
    if (n.combat_instructions) bar.add(&help, "combat_instructions_menu", "Combat Game Instructions");
    bar.add(&help, n.scoring, "Scoring");
    bar.add(&help, "why_play_menu", "Why Play?");
    bar.add(&help, n.tips, n.tips_caption);
    if (n.no_solution) bar.add(&help, "no_solution_menu", "No Solution Explanation");
    bar.add(&help, "about_menu", "About Quorbit");

    bar.add(nullptr, n.exit, "Exit");
}

void GameMenu::wire() {
    MenuNames n = names_of(kind_);
    forms::MenuBar& bar = window_.menu_bar();
    forms::Context& ctx = window_.context();

    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < 4; ++i) {
            // Level i of game g becomes code 4g + i + 1: level 3 (i = 2) of the four-number game
            // (g = 1) is code 7, the numbering that level_window and level_entry decode.
            int code = 4 * g + i + 1;
            bar.item(n.levels[g], i).on_click = [this, code] { start_puzzle_level(window_, code); };
        }
    }
    for (int i = 0; i < 4; ++i) bar.item(n.basic_warmups, i).on_click = [this, i] { choose_basic_warmup(i); };
    // The intermediate warm-up is code -1 and always plays the click; the advanced warm-up is code
    // 0 and is silent only in the threeD4 window. The seen flag is passed by reference so that
    // choose_warmup can set it.
    bar.item("intermediate_menu").on_click = [this, &ctx] {
        choose_warmup(-1, ctx.state.seen_intermediate_instructions, true);
    };
    bar.item("advanced_menu").on_click = [this, &ctx] {
        choose_warmup(0, ctx.state.seen_advanced_instructions, kind_ != MenuWindow::threeD4);
    };
    if (n.options) {
        bar.item(n.ten_problem).on_click = [this] { choose_mode(TEN_PROBLEM); };
        bar.item(n.time_trial).on_click = [this] { choose_mode(TIME_TRIAL); };
        if (n.combat) bar.item("combat_menu").on_click = [this] { choose_mode(COMBAT); };
    }
    if (n.settings) {
        for (int i = 0; i < 2; ++i) bar.item("sound_control_menu", i).on_click = [this, i] { choose_sound(i); };
        for (int i = 0; i < 13; ++i) bar.item("second_menu", i).on_click = [this, i] { choose_hint_delay(i); };
    }
    const std::pair<const char*, const char*> pages[] = {
        {"grand_overview_menu", "grand_overview_form"}, {n.puzzle_overview, "overview_form"},
        {n.puzzle_instructions, "instructions_form"},   {"combat_instructions_menu", "combat_instructions_form"},
        {n.scoring, "scoring_form"},                    {"why_play_menu", "why_play_form"},
        {n.tips, "suggestions_form"},                   {"no_solution_menu", "no_solution_form"},
        {"about_menu", "about_form"},
    };
    // find skips entries this window lacks, such as the combat-instructions or no-solution
    // entries; the page name is copied into the lambda as a std::string.
    for (const auto& [entry, page] : pages) {
        if (MenuItem* m = bar.find(entry)) m->on_click = [this, page = std::string(page)] { open_page(page); };
    }
    for (int i = 0; i < 2; ++i) bar.item(n.warmup_tutorials, i).on_click = [this, i] { choose_warmup_tutorial(i); };
    bar.item(n.exit).on_click = [this] { choose_exit(); };
}

// ------------------------------------------------------------ marks

std::string GameMenu::level_group(int game) const { return names_of(kind_).levels[game]; }

std::string GameMenu::mode_entry_name(int game_type) const {
    MenuNames n = names_of(kind_);
    if (game_type == TIME_TRIAL) return n.time_trial;
    // An empty name stands for no combat entry, and show_mode skips it.
    if (game_type == COMBAT) return n.combat ? "combat_menu" : "";
    return n.ten_problem;
}

MenuItem& GameMenu::level_entry(int game_code) const {
    // Code 7 gives group 1, the four-number levels, and entry 2.
    return item(level_group((game_code - 1) / 4), (game_code - 1) % 4);
}

void GameMenu::show_level(int game_code) const {
    // Warm-up codes (0 and below) mark no level; only the entries of the code's own group change,
    // with one checked and three cleared.
    if (game_code < 1 || game_code > 12) return;
    std::string group = level_group((game_code - 1) / 4);
    for (int i = 0; i < 4; ++i) item(group, i).set_checked(i == (game_code - 1) % 4);
}

void GameMenu::show_mode(int game_type) const {
    for (int t : {TEN_PROBLEM, TIME_TRIAL, COMBAT}) {
        std::string name = mode_entry_name(t);
        // Marks only entries that exist: the name must be non-empty, the window must have a menu
        // bar, and the bar must hold the entry.
        if (!name.empty() && window_.has_menu_bar() && window_.menu_bar().find(name)) item(name).set_checked(t == game_type);
    }
}

void GameMenu::show_sound() const {
    bool on = window_.context().state.sound_on;
    item("sound_control_menu", 0).set_checked(on);
    item("sound_control_menu", 1).set_checked(!on);
}

void GameMenu::show_hint_delay() const {
    int delay = window_.context().state.hint_delay;
    for (int i = 0; i < 13; ++i) {
        // A delay of 1000 is how choose_hint_delay stores No Hint; a delay of 15 checks entry 2
        // only.
        item("second_menu", i).set_checked(i < 12 ? delay == 5 * (i + 1) : delay == 1000);
    }
}

void GameMenu::disable_for_combat() const {
    MenuNames n = names_of(kind_);
    // Of the puzzle games only the five-number one is disabled, along with every warm-up entry.
    item(n.puzzle_games[2]).set_enabled(false);
    item("warmup_menu").set_enabled(false);
    item("intermediate_menu").set_enabled(false);
    item("advanced_menu").set_enabled(false);
}

// ------------------------------------------------------------ handlers

void GameMenu::choose_basic_warmup(int index) {
    forms::Context& ctx = window_.context();
    if (!ctx.has_window("Multiple_Choice_form")) return;
    // Index 0 to 3 gives codes -2 to -5, matching the order of the basic warm-up captions.
    ctx.state.game_code = -2 - index;
    window_.move_on_to("Multiple_Choice_form");
}

void GameMenu::choose_warmup(int code, bool& seen_tutorial, bool click_sound) {
    forms::Context& ctx = window_.context();
    // The tutorial comes first while its seen flag is clear. The flag is set only when the
    // tutorial is actually opened, and nothing changes if the next window is missing.
    bool tutorial = !seen_tutorial && ctx.has_window("multple_choice_instructions_form");
    const char* next = tutorial ? "multple_choice_instructions_form" : "Multiple_Choice_form";
    if (!ctx.has_window(next)) return;
    if (click_sound) sound_cue(ctx, play_musica);
    ctx.state.game_code = code;
    if (tutorial) seen_tutorial = true;
    window_.move_on_to(next);
}

void GameMenu::choose_mode(int game_type) {
    window_.context().state.set_mode(game_type);
    // Passes this window's own name, so after the mode change the move leads back into the same
    // window rather than to another one.
    window_.move_on_to(window_.name());
}

void GameMenu::choose_sound(int index) {
    window_.context().state.sound_on = index == 0;
    show_sound();
}

void GameMenu::choose_hint_delay(int index) {
    window_.context().state.hint_delay = index == 12 ? 1000 : 5 * (index + 1);
    show_hint_delay();
}

void GameMenu::open_page(const std::string& page) { window_.context().open(page); }

void GameMenu::choose_warmup_tutorial(int index) {
    forms::Context& ctx = window_.context();
    // Index 0 stores -1 and index 1 stores 0, the intermediate and advanced warm-up codes.
    const char* tutorial = "multple_choice_instructions_form";
    if (!ctx.has_window(tutorial)) return;
    // The tutorial shows this warm-up; the game code changes only when the
    // tutorial leads into it, so the window below keeps its own game.
    ctx.state.warmup_tutorial_code = index - 1;
    if (kind_ == MenuWindow::Multiple_Choice_form) {
        window_.move_on_to(tutorial);
    } else {
        ctx.open(tutorial);
    }
}

void GameMenu::choose_exit() {
    forms::Context& ctx = window_.context();
    // Any answer but Yes leaves the window open and unchanged.
    if (quit_question(ctx) != forms::Answer::Yes) return;
    window_.move_on();
    ctx.open("Good_bye_form");
}

}  // namespace quorbit
