// The warm-ups from the welcome window to the score board: a whole game of
// each kind played by clicking the right answers, and random play.
#include <random>
#include <sstream>

#include "harness.h"
#include "scores/show_scores_form.h"
#include "shell/numbers.h"
#include "shell/player_file.h"
#include "shell/windows.h"
#include "warmup/warmup_windows.h"

using namespace forms;
using namespace quorbit;
using testing_support::Program;

namespace {

Multiple_Choice_form& warmup(Program& p) { return p.window<Multiple_Choice_form>("Multiple_Choice_form"); }

// Clicks every right choice of the problem on the board.
void answer(Multiple_Choice_form& w) {
    // Only squares 2 to 6 are tried, and a hidden square or a wrong value is passed over, so only
    // right choices are clicked.
    for (int i = 2; i <= 6; ++i) {
        Label& square = w.label("puzzle_square", i);
        if (square.visible() && is_right_choice(w.problem, number_value(square.caption()))) square.fire_click();
    }
}

// Each round starts a problem and lets 3 s pass. Timer1 then ticks so the choices appear, the
// right ones are clicked and both timers tick. The loop stops once the window closes and gives up
// after 20 rounds.
void play_to_the_board(Program& p) {
    for (int guard = 0; guard < 20 && p.is_open("Multiple_Choice_form"); ++guard) {
        Multiple_Choice_form& w = warmup(p);
        w.start_image_Click();
        p.settle();
        // The start click after the last problem can lead on to the board and close this window,
        // and then w must not be touched.
        if (!p.is_open("Multiple_Choice_form")) break;
        p.clock().advance(3'000);
        w.Timer1_Timer();
        answer(w);
        w.Timer1_Timer();
        w.Timer2_Timer();
    }
}

// Signs in the new player Kim: three splash ticks, then the name typed with Enter. Both warm-up
// instructions are marked seen, so the intermediate and advanced buttons open the game directly.
struct WarmupEndToEnd : ::testing::Test {
    Program p;
    void SetUp() override {
        p.ctx().open("startup_form");
        for (int i = 0; i < 3; ++i) p.window<startup_form>("startup_form").timer("Timer1").fire();
        p.window<name_form>("name_form").text_box("player_name_textbox").type("Kim\r");
        p.settle();
        p.state().seen_intermediate_instructions = true;
        p.state().seen_advanced_instructions = true;
    }
};

TEST_F(WarmupEndToEnd, EachKindPlaysToTheBoardAndIsRecorded) {
    struct Case {
        const char* button;  // on the welcome window
        int chooser_index;   // for the Basic game
        int code;
    } cases[] = {{"intermediate_button", -1, -1}, {"advanced_button", -1, 0}, {"basic_button", 2, -4}};
    std::ostringstream expected;
    for (const auto& c : cases) {
        // After a game the board is open instead of the welcome window, so every open form is
        // discarded and the welcome window opens again.
        if (!p.is_open("welcome_form")) {
            for (Form* f : p.ctx().open_forms()) f->discard();
            p.settle();
            p.ctx().open("welcome_form");
        }
        p.window<welcome_form>("welcome_form").button(c.button).fire_click();
        p.settle();
        if (c.chooser_index >= 0) {
            p.window<basic_warmup_selection_form>("basic_warmup_selection_form")
                .button("operation_button", c.chooser_index)
                .fire_click();
            p.settle();
        }
        ASSERT_TRUE(p.is_open("Multiple_Choice_form")) << c.button;
        EXPECT_EQ(p.state().game_code, c.code);
        play_to_the_board(p);
        ASSERT_TRUE(p.is_open("show_scores_form")) << c.button;
        auto& board = p.window<show_scores_form>("show_scores_form");
        // Ten problems answered after 3 s each: 100 + 1.25 x 19 = 123.75, rounded to 124.
        EXPECT_EQ(p.state().final_score, 1240);
        EXPECT_EQ(board.label("player_score").caption(), " 1240");
        // Each game appends one line, so the expected text grows with each case and the whole file
        // is compared each time.
        expected << "\"Kim\",\"12-14-2026\"," << c.code << ",#FALSE#,1240,30\r\n";
        EXPECT_EQ(p.read_player_file(), expected.str());
    }
}

TEST_F(WarmupEndToEnd, AGameBelowAHelpPageKeepsItsOwnCode) {
    p.window<welcome_form>("welcome_form").button("advanced_button").fire_click();
    p.settle();
    Multiple_Choice_form& w = warmup(p);
    // Changes the shared code while the window is open. The next problem must still use the code 0
    // the advanced button set, shown as Level 3.
    p.state().game_code = -3;  // as a page opened above might leave it
    w.start_image_Click();
    EXPECT_EQ(w.problem.game_code, 0);
    EXPECT_EQ(w.label("game_level_label").caption(), "Level  3");
}

TEST_F(WarmupEndToEnd, ThousandsOfRandomActionsLeaveEverythingWhole) {
    // Time Trial is played only with code -1, and the other codes play ten-problem games.
    for (int code : {-5, -1, 0}) {
        p.state().game_code = code;
        p.state().set_mode(code == -1 ? TIME_TRIAL : TEN_PROBLEM);
        // Each code starts from a freshly opened warm-up with no other window left open.
        for (Form* f : p.ctx().open_forms()) f->discard();
        p.settle();
        p.ctx().open("Multiple_Choice_form");
        std::mt19937 rng(99 + code);
        for (int n = 0; n < 4000; ++n) {
            // A random click can end the game and open the board, and then the warm-up is opened
            // again.
            if (!p.is_open("Multiple_Choice_form")) {
                for (Form* f : p.ctx().open_forms()) f->discard();
                p.settle();
                p.ctx().open("Multiple_Choice_form");
            }
            Multiple_Choice_form& w = warmup(p);
            int action = static_cast<int>(rng() % 100);
            if (action < 45) {
                // Indexes 0 to 6 take in every square, hidden ones included.
                w.label("puzzle_square", static_cast<int>(rng() % 7)).fire_click();
            } else if (action < 55) {
                w.image("start_image").fire_click();
            } else if (action < 60) {
                w.image("division_sign_image").fire_click();
            } else if (action < 80) {
                w.Timer1_Timer();
            } else {
                p.clock().advance(static_cast<int>(rng() % 4000));
                w.Timer2_Timer();
            }
            p.settle();
        }
    }
    // Every line written across all the random games must end in a carriage return and parse back
    // as a game record.
    std::istringstream lines(p.read_player_file());
    std::string line;
    while (std::getline(lines, line)) {
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        EXPECT_TRUE(parse_game_record(line).has_value()) << line;
    }
}

}  // namespace
