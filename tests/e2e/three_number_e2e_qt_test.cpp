// The program from its splash window to finished three-number games: signing
// in, choosing levels and modes from the menu, solving every problem by
// clicking (or claiming UNSOLVABLE where there is no solution), and the
// player file that results. Also a long run of random clicks, keys and ticks.
#include <random>
#include <sstream>

#include "../puzzle3/play_support.h"
#include "help/tutorials.h"
#include "scores/show_scores_form.h"
#include "shell/player_file.h"
#include "shell/windows.h"

using namespace forms;
using namespace quorbit;
using namespace testing_support;

namespace {

threeDM& puzzle(Program& p) { return p.window<threeDM>("threeDM"); }

// A player on the way to a level reads the page that comes first and goes on.
void go_on_past_pages(Program& p) {
    if (p.is_open("instructions_form")) {
        p.window<instructions_form>("instructions_form").skip_ommand_Click();
        p.settle();
    }
    if (p.is_open("no_solution_form")) {
        p.ctx().find("no_solution_form")->button("play_button").fire_click();
        p.settle();
    }
}

void sign_in_new(Program& p, const std::string& name) {
    p.ctx().open("startup_form");
    for (int i = 0; i < 3; ++i) p.window<startup_form>("startup_form").timer("Timer1").fire();
    auto& sign_in = p.window<name_form>("name_form");
    sign_in.text_box("player_name_textbox").type(name + "\r");
    p.settle();
}

// Plays a whole game in the open window, problem after problem, with time
// passing as a child thinks; stops when the game is over.
void play_game(Program& p, int think_ms) {
    for (int guard = 0; guard < 200; ++guard) {
        threeDM& w = puzzle(p);
        std::string caption = w.label("start_label").caption();
        if (caption == "show scores" || caption == "Play Again") return;
        w.start_image_Click();
        p.clock().advance(think_ms);
        w.Timer1_Timer();
        w.Timer2_Timer();
        play_problem(w);
    }
    FAIL() << "the game did not end";
}

TEST(ThreeNumberEndToEnd, ANewPlayerPlaysATenProblemGameAtEveryLevel) {
    Program p;
    sign_in_new(p, "Mia Chen");
    p.window<welcome_form>("welcome_form").main_game_command_Click();
    p.settle();
    EXPECT_TRUE(p.is_open("instructions_form"));  // a new player sees the tutorial first
    go_on_past_pages(p);
    ASSERT_TRUE(p.is_open("threeDM"));
    EXPECT_EQ(p.state().game_code, 1);

    std::ostringstream expected;
    for (int level = 1; level <= 4; ++level) {
        if (level > 1) {
            // From the score board's menu to the next level.
            p.window<show_scores_form>("show_scores_form").menu_of_game().item("three_number_level_menu", level - 1).click();
            p.settle();
            go_on_past_pages(p);
        }
        threeDM& w = puzzle(p);
        EXPECT_EQ(w.label("game_level_label").caption(), "Level  " + std::to_string(level));
        play_game(p, 4'000);
        threeDM& done = puzzle(p);
        int total = done.game_total;
        EXPECT_EQ(p.state().problem_number, 10);
        EXPECT_EQ(done.label("start_label").caption(), "show scores");
        EXPECT_EQ(done.label("total_game_score_label").caption(), "Total Score  " + std::to_string(total));
        expected << "\"Mia Chen\",\"12-14-2026\"," << level << ",#FALSE#," << total << ",30\r\n";
        EXPECT_EQ(p.read_player_file(), expected.str());

        done.start_image_Click();
        p.settle();
        ASSERT_TRUE(p.is_open("show_scores_form"));
        auto& board = p.window<show_scores_form>("show_scores_form");
        EXPECT_EQ(board.label("player_score").caption(), " " + std::to_string(total));
        EXPECT_EQ(board.label("player_highest_score").caption(), " " + std::to_string(total));
        EXPECT_EQ(board.label("level_number_label").caption(), " LEVEL " + std::to_string(level));
        EXPECT_EQ(board.game_rank, rank_of(ten_problem_ranks, static_cast<long long>(total)));
        EXPECT_FALSE(board.container("last_panel").visible());  // the first game of its level
    }
    // Four saved games, and one more count for the Time Trial suggestion,
    // shown once when the fourth game's window opened after three saved games.
    EXPECT_EQ(p.state().games_played, 5);
    ASSERT_EQ(p.boxes().asked.size(), 1u);
    EXPECT_EQ(p.boxes().asked[0].title, "Try the time-trial game.");
    EXPECT_FALSE(p.state().no_level_chosen_yet);
}

TEST(ThreeNumberEndToEnd, ATimeTrialGameIsRecordedWithItsBonus) {
    Program p;
    sign_in_new(p, "Leo");
    p.state().seen_puzzle_instructions = true;
    p.window<welcome_form>("welcome_form").main_game_command_Click();
    p.settle();
    puzzle(p).menu_of_game().item("Time_Trial_menu").click();
    p.settle();
    play_game(p, 20'000);
    threeDM& w = puzzle(p);
    // 150 seconds at 20 a problem: the eighth problem ends the game.
    EXPECT_EQ(p.state().problem_number, 8);
    EXPECT_TRUE(w.container("hint_bonus_screen").visible());
    int total = w.game_total;
    EXPECT_EQ(p.read_player_file(), "\"Leo\",\"12-14-2026\",1,#TRUE#," + std::to_string(total) + ",30\r\n");
    EXPECT_EQ(w.label("your_new_score_number_label").caption(), " " + std::to_string(total));
}

TEST(ThreeNumberEndToEnd, AReturningPlayerComesBackToTheLastLevelAndMode) {
    Program p;
    p.write_player_file("\"Leo\",\"12-01-2026\",3,#TRUE#,900,45\r\n");
    p.ctx().open("startup_form");
    for (int i = 0; i < 3; ++i) p.window<startup_form>("startup_form").timer("Timer1").fire();
    p.window<name_form>("name_form").list_box("player_name_list").double_click_entry(0);
    p.settle();
    threeDM& w = puzzle(p);
    EXPECT_EQ(w.label("game_level_label").caption(), "Level  3");
    EXPECT_TRUE(w.menu_of_game().item("Time_Trial_menu").checked());
    EXPECT_TRUE(w.menu_of_game().item("second_menu", 8).checked());  // 45 seconds
}

// Random play: clicks on every clickable control, keys, ticks and time, with
// now and then a mode or level chosen from the menu. Nothing may crash, the
// mode fields always agree, and every line written reads back.
TEST(ThreeNumberEndToEnd, ThousandsOfRandomActionsLeaveEverythingWhole) {
    const char* const clickable[] = {
        "start_image", "first_step_answer_label", "PLUS_OPERATION_LABEL", "MINUS_OPERATION_LABEL",
        "TIMES_OPERATION_LABEL", "division_operation_label", "second_step_plus_operation_label",
        "second_step_minus_operation_label", "second_step_times_operation_label",
        "second_step_division_operation_label", "first_step_first_label_cover", "first_step_second_label_cover",
        "second_step_first_label_cover", "second_step_second_label_cover", "first_step_error_image",
        "second_step_error_image", "erase_image", "SHOW_FIRST_HINT_IMAGE", "no_solution_image",
        "skip_problem_command", "q_player_label", "p_combat_instructions_label"};
    const char* const menu_entries[] = {"Ten_Problem_Game_menu", "Time_Trial_menu", "combat_menu"};
    for (int mode = TEN_PROBLEM; mode <= COMBAT; ++mode) {
        Program p;
        p.state().sign_in("Monkey");
        p.state().seen_puzzle_instructions = true;
        p.state().seen_no_solution_page = true;
        p.state().time_trial_seconds = 150;
        p.state().game_code = 3;
        p.state().set_mode(mode);
        p.state().hint_delay = 5;
        p.ctx().open("threeDM");
        std::mt19937 rng(4242 + mode);
        for (int n = 0; n < 6000; ++n) {
            threeDM& w = puzzle(p);
            int action = static_cast<int>(rng() % 100);
            if (action < 30) {
                w.label("puzzle_square", static_cast<int>(rng() % 3)).fire_click();
            } else if (action < 60) {
                w.control(clickable[rng() % std::size(clickable)]).fire_click();
            } else if (action < 70) {
                int key = "qpQPx"[rng() % 5];
                w.Form_KeyPress(key);
            } else if (action < 85) {
                w.Timer1_Timer();
            } else if (action < 97) {
                p.clock().advance(static_cast<int>(rng() % 3000));
                w.Timer2_Timer();
            } else if (action < 99) {
                w.menu_of_game().item("three_number_level_menu", static_cast<int>(rng() % 4)).click();
            } else {
                w.menu_of_game().item(menu_entries[rng() % 3]).click();
            }
            p.settle();
            const GameState& s = p.state();
            ASSERT_EQ(s.ten_problem_game, s.game_type == TEN_PROBLEM);
            ASSERT_EQ(s.time_trial_game, s.game_type == TIME_TRIAL);
            ASSERT_EQ(s.combat_game, s.game_type == COMBAT);
            ASSERT_TRUE(p.is_open("threeDM")) << "step " << n;
        }
        std::istringstream lines(p.read_player_file());
        std::string line;
        while (std::getline(lines, line)) {
            ASSERT_FALSE(line.empty());
            ASSERT_EQ(line.back(), '\r');
            line.pop_back();
            EXPECT_TRUE(parse_game_record(line).has_value()) << line;
        }
    }
}

}  // namespace
