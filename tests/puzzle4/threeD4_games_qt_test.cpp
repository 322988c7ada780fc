// Whole four-number games, from the menus to the record: every level in every
// mode, solved by clicking (or claimed where there is no solution), and a long
// run of random clicks, keys and ticks.
#include <random>
#include <sstream>

#include "puzzle3/threeDM.h"
#include "scores/show_scores_form.h"
#include "shell/player_file.h"
#include "shell/windows.h"
#include "threeD4_play_support.h"

using namespace forms;
using namespace quorbit;
using namespace testing_support;

namespace {

threeD4& puzzle(Program& p) { return p.window<threeD4>("threeD4"); }

// Plays the game in the open window, problem after problem, with time passing
// as a child thinks; in Combat the players take turns at the keys, and every
// third problem the first one fails so that the other steals. Stops when the
// game is over.
void play_game(Program& p, int think_ms) {
    for (int n = 0; n < 200; ++n) {
        threeD4& w = puzzle(p);
        std::string caption = w.label("start_label").caption();
        if (caption == "show scores" || caption == "Play Again") return;
        w.start_image_Click();
        p.clock().advance(think_ms);
        w.Timer1_Timer();
        w.Timer2_Timer();
        if (p.state().combat_game) {
            int first = n % 2 ? 'q' : 'p';
            w.Form_KeyPress(first);
            if (n % 3 == 2) {
                p.clock().advance(9'000);  // too slow: the other player steals
                w.Timer2_Timer();
                int other = first == 'q' ? 'p' : 'q';
                w.Form_KeyPress(other);
            }
        }
        play_problem(w);
    }
    FAIL() << "the game did not end";
}

TEST(FourNumberGames, ANewPlayerPlaysATenProblemGameAtEveryLevelFromTheMenus) {
    Program p;
    p.state().sign_in("Mia Chen");
    p.state().seen_puzzle_instructions = true;
    p.state().hint_delay = 30;
    p.state().set_mode(TEN_PROBLEM);
    p.state().game_code = 1;
    p.ctx().open("threeDM");
    auto& three = p.window<threeDM>("threeDM");
    three.menu_of_game().item("four_number_level_menu", 0).click();
    p.settle();

    std::ostringstream expected;
    for (int level = 1; level <= 4; ++level) {
        if (level == 3) {
            // The first time at level 3, the no-solution page comes first.
            ASSERT_TRUE(p.is_open("no_solution_form"));
            p.window<Form>("no_solution_form").discard();
            p.settle();
            p.ctx().open("threeD4");
        }
        threeD4& w = puzzle(p);
        EXPECT_EQ(w.label("game_level_label").caption(), "Level  " + std::to_string(level));
        EXPECT_EQ(p.state().time_trial_seconds, 240);
        play_game(p, 6'000);
        threeD4& done = puzzle(p);
        int total = done.game_total;
        EXPECT_EQ(p.state().problem_number, 10);
        EXPECT_EQ(done.label("start_label").caption(), "show scores");
        EXPECT_EQ(done.label("total_game_score_label").caption(), "Total Score  " + std::to_string(total));
        EXPECT_GE(total, 10 * 100);
        expected << "\"Mia Chen\",\"12-14-2026\"," << level + 4 << ",#FALSE#," << total << ",30\r\n";
        EXPECT_EQ(p.read_player_file(), expected.str());

        done.start_image_Click();
        p.settle();
        ASSERT_TRUE(p.is_open("show_scores_form"));
        EXPECT_FALSE(p.is_open("threeD4"));
        auto& board = p.window<show_scores_form>("show_scores_form");
        EXPECT_EQ(board.label("player_score").caption(), " " + std::to_string(total));
        if (level < 4) {
            board.menu_of_game().item("four_number_level_menu", level).click();
            p.settle();
        }
    }
}

TEST(FourNumberGames, EveryLevelPlaysToItsEndInTimeTrialAndCombat) {
    for (int level = 1; level <= 4; ++level) {
        for (int mode : {TIME_TRIAL, COMBAT}) {
            SCOPED_TRACE("level " + std::to_string(level) + " mode " + std::to_string(mode));
            Program p;
            p.state().sign_in("Leo");
            p.state().hint_delay = 30;
            p.state().game_code = level + 4;
            p.state().set_mode(mode);
            p.state().time_trial_seconds = 240;
            p.ctx().open("threeD4");
            play_game(p, 25'000);
            threeD4& w = puzzle(p);
            if (mode == TIME_TRIAL) {
                // 240 seconds at 25 a problem: the tenth problem ends the game.
                EXPECT_EQ(p.state().problem_number, 10);
                EXPECT_EQ(w.game_seconds, 250);
                EXPECT_TRUE(w.container("hint_bonus_screen").visible());
                int total = w.game_total + w.game_total / 5;
                EXPECT_EQ(w.label("total_game_score_label").caption(), "Total Score  " + std::to_string(total));
                EXPECT_EQ(p.read_player_file(), "\"Leo\",\"12-14-2026\"," + std::to_string(level + 4) + ",#TRUE#," +
                                                     std::to_string(total) + ",30\r\n");
            } else {
                EXPECT_TRUE(w.p_player_score == 5 || w.q_player_score == 5);
                EXPECT_EQ(w.label("start_label").caption(), "Play Again");
                std::string winner = w.q_player_score == 5 ? "Q" : "P";
                EXPECT_EQ(w.label("advanced_well_done_label").caption(), "Well Done, Player " + winner + "!!! ");
                EXPECT_TRUE(p.read_player_file().empty());
            }
        }
    }
}

// Random play as a person plays: clicks on whatever shows and takes clicks,
// keys, ticks and time, now and then a mode or level from the menu. Nothing
// may crash, the entry stays in order, the mode fields agree, and every line
// written reads back.
TEST(FourNumberGames, ThousandsOfRandomActionsLeaveEverythingWhole) {
    const char* const menu_entries[] = {"Ten_Problem_Game_menu", "time_trial_menu", "combat_menu"};
    for (int mode = TEN_PROBLEM; mode <= COMBAT; ++mode) {
        Program p;
        p.state().sign_in("Monkey");
        p.state().seen_puzzle_instructions = true;
        p.state().seen_no_solution_page = true;
        p.state().time_trial_seconds = 240;
        p.state().game_code = 7;
        p.state().set_mode(mode);
        p.state().hint_delay = 5;
        p.ctx().open("threeD4");
        std::mt19937 rng(4242 + mode);
        for (int n = 0; n < 20000; ++n) {
            threeD4& w = puzzle(p);
            std::vector<Control*> shown;
            for (Control* c : w.all_controls()) {
                if (!c->on_click || !c->isVisibleTo(w.client())) continue;
                if (c->name() == "start_image" && w.label("start_label").caption() == "show scores") continue;
                shown.push_back(c);
            }
            int action = static_cast<int>(rng() % 1000);
            bool at_rest = w.problem_active && !w.step_one_begun && !w.hourglass() &&
                           !w.image("first_step_error_image").visible() &&
                           (!p.state().combat_game || w.p_has_turn || w.q_has_turn);
            if (action < 120 && at_rest) {
                play_problem(w);  // now and then a player who sees the answer
            } else if (action < 550 && !shown.empty()) {
                shown[rng() % shown.size()]->fire_click();
            } else if (action < 650) {
                int key = "qpQPx"[rng() % 5];
                w.Form_KeyPress(key);
            } else if (action < 820) {
                w.Timer1_Timer();
            } else if (action < 999) {
                p.clock().advance(static_cast<int>(rng() % 3000));
                w.Timer2_Timer();
            } else if (rng() % 2) {
                w.menu_of_game().item("four_number_game_level", static_cast<int>(rng() % 4)).click();
            } else {
                w.menu_of_game().item(menu_entries[rng() % 3]).click();
            }
            p.settle();
            const GameState& s = p.state();
            ASSERT_EQ(s.ten_problem_game, s.game_type == TEN_PROBLEM);
            ASSERT_EQ(s.time_trial_game, s.game_type == TIME_TRIAL);
            ASSERT_EQ(s.combat_game, s.game_type == COMBAT);
            ASSERT_TRUE(p.is_open("threeD4")) << "step " << n;
            threeD4& now = puzzle(p);
            int flying = 0;
            for (bool pending : now.fly_pending) flying += pending ? 1 : 0;
            ASSERT_LE(flying, 1) << "step " << n;
            ASSERT_EQ(now.hourglass(), flying == 1) << "step " << n;
            ASSERT_TRUE(now.operands_clicked == 0 || now.operands_clicked == 1) << "step " << n;
            ASSERT_TRUE(!now.awaiting_operation || now.operands_clicked == 1) << "step " << n;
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
