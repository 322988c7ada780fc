// Every game window waiting for a click in the middle of a problem, its timers
// ticking: only a tick that changes what the window shows paints anything.
#include <string>
#include <vector>

#include "harness.h"

using namespace forms;
using namespace quorbit;
using testing_support::PaintCounter;
using testing_support::Program;

namespace {

// What a window shows of its controls, to tell a tick that changed something
// from one that changed nothing.
std::vector<std::string> looks_of(const Form& w) {
    std::vector<std::string> looks;
    for (const Control* c : w.all_controls()) {
        std::string look = c->name() + " " + std::to_string(c->isVisible()) + " " +
                           std::to_string(c->x()) + "," + std::to_string(c->y()) + " " +
                           std::to_string(c->width()) + "x" + std::to_string(c->height());
        if (auto* l = dynamic_cast<const Label*>(c)) {
            look += " " + l->caption() + " " + std::to_string(l->fore_color().r) + std::to_string(l->fore_color().g) +
                    std::to_string(l->fore_color().b);
        }
        if (auto* i = dynamic_cast<const Image*>(c)) look += " " + i->picture();
        looks.push_back(look);
    }
    return looks;
}

TEST(WaitingWindows, ATickThatChangesNothingPaintsNothing) {
    struct Case {
        const char* window;
        int game_code;
        int mode;
        int hint_delay;
        int ms;  // how long the window waits
        // The ticks that change what it shows: the bonus running down about
        // once a second, the hint offer, the warm-up's choices appearing.
        int fewest_changing, most_changing;
        int fewest_quiet;
    };
    const Case cases[] = {
        {"threeDM", 2, TEN_PROBLEM, 30, 6000, 5, 12, 100},
        {"threeD4", 6, TEN_PROBLEM, 5, 8000, 3, 14, 80},
        {"threeDS", 10, TEN_PROBLEM, 5, 8000, 2, 14, 100},
        {"Multiple_Choice_form", -1, TEN_PROBLEM, 5, 8000, 2, 20, 100},
        {"Multiple_Choice_form", -1, TIME_TRIAL, 5, 8000, 2, 20, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + (c.mode == TIME_TRIAL ? " Time Trial" : ""));
        Program p;
        GameState& s = p.state();
        s.sign_in("Ann Lee");
        s.seen_puzzle_instructions = true;
        s.seen_no_solution_page = true;
        s.seen_intermediate_instructions = true;
        s.seen_advanced_instructions = true;
        s.game_code = c.game_code;
        s.set_mode(c.mode);
        s.hint_delay = c.hint_delay;
        s.time_trial_seconds = 240;
        Form* w = p.ctx().open(c.window);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w->window()));
        w->image("start_image").fire_click();

        // The test clock moves on 10 ms at a time, and each timer fires when
        // its interval comes round.
        PaintCounter counter;
        int changing = 0;
        int quiet = 0;
        Timer* timers[] = {&w->timer("Timer1"), &w->timer("Timer2")};
        for (int now = 10; now <= c.ms; now += 10) {
            p.clock().advance(10);
            for (Timer* timer : timers) {
                if (now % timer->interval() != 0) continue;
                auto before = looks_of(*w);
                int paints = counter.paints_after([&] { timer->fire(); });
                if (looks_of(*w) == before) {
                    EXPECT_EQ(paints, 0) << timer->name() << " at " << now << " ms";
                    ++quiet;
                } else {
                    EXPECT_GT(paints, 0) << timer->name() << " at " << now << " ms";
                    ++changing;
                }
            }
        }
        EXPECT_GE(changing, c.fewest_changing);
        EXPECT_LE(changing, c.most_changing);
        EXPECT_GE(quiet, c.fewest_quiet);
    }
}

}  // namespace
