// The puzzle tutorial and the warm-up tutorial: their scripts tick by tick,
// their buttons and clicks, and every way into and out of them.
#include <QPushButton>
#include <algorithm>
#include <set>

#include "harness.h"
#include "help/tutorials.h"
#include "puzzle3/threeDM.h"
#include "shell/game_menu.h"
#include "shell/windows.h"

using namespace forms;
using namespace quorbit;
using testing_support::Program;

namespace {

// Colour checks in the used-look test rely on these values. A number that no step has taken yet
// reads BLUE on GREEN with frame_black. Step one's taken numbers read RED on TURQUOISE with
// frame_gray, and step two's read MAGENTA on TURQUOISE.
constexpr Color GREEN{0, 255, 0};
constexpr Color BLUE{0, 0, 255};
constexpr Color RED{255, 0, 0};
constexpr Color MAGENTA{255, 0, 255};
constexpr Color TURQUOISE{0, 220, 220};

// The quit question expected from every close box, compared whole against what the box double
// recorded. Tests that call close_box without will_answer expect the form to stay open, just as
// after No.
const MessageBox QUIT_BOX{"Are You Sure You Want To Quit?", "Quit?", Buttons::YesNo, Icon::Question, Answer::No};

// A main window with the game menu, standing in for a game window or the
// score board; each one built gets its own serial number.
class MenuStandIn : public MainForm {
public:
    MenuStandIn(Context& ctx, const std::string& name, MenuWindow kind)
        : MainForm(ctx, "forms_test_form", name), menu(*this, kind), serial(++built) {}
    // Each load clears the inherited moving_on flag.
    void Form_Load() override { moving_on = false; }
    GameMenu menu;
    int serial;
    static inline int built = 0;
};

// One row per menu window. It holds the name the window is registered under, its menu kind, and
// the Help menu item names that reach each tutorial from it. threeDS uses names without the
// "_menu" ending, and the score board reaches the warm-up tutorial through
// "warmup_game_instructions".
struct MenuWindowNames {
    const char* name;
    MenuWindow kind;
    const char* puzzle_tutorial_entry;
    const char* warmup_tutorial_group;
};
const MenuWindowNames MENU_WINDOWS[] = {
    {"threeDM", MenuWindow::threeDM, "puzzle_game_instructions_menu", "multiple_choice_instructions_menu"},
    {"threeD4", MenuWindow::threeD4, "puzzle_game_instructions_menu", "multiple_choice_instructions_menu"},
    {"threeDS", MenuWindow::threeDS, "puzzle_game_instructions", "multiple_choice_instructions"},
    {"Multiple_Choice_form", MenuWindow::Multiple_Choice_form, "puzzle_game_instructions_menu",
     "multiple_choice_instructions_menu"},
    {"show_scores_form", MenuWindow::show_scores_form, "puzzle_game_instructions_menu", "warmup_game_instructions"},
};

// Each factory captures its own copies of the row's name and kind. Opening any name in
// MENU_WINDOWS therefore builds a MenuStandIn whose GameMenu is of that row's kind.
void register_menu_stand_ins(Program& p) {
    for (const auto& w : MENU_WINDOWS) {
        p.ctx().register_window(w.name, [name = std::string(w.name), kind = w.kind](Context& c) {
            return std::make_unique<MenuStandIn>(c, name, kind);
        });
    }
}

const char* const MAIN_WINDOWS[] = {"threeDM", "threeD4", "threeDS", "Multiple_Choice_form", "show_scores_form",
                                    "welcome_form"};

// Keeps only the open forms whose names are in MAIN_WINDOWS, in open_forms order. Tutorials and
// other windows are dropped, so an empty result means no main window is open.
std::vector<std::string> open_main_windows(Program& p) {
    std::vector<std::string> names;
    for (Form* f : p.ctx().open_forms()) {
        if (std::find(std::begin(MAIN_WINDOWS), std::end(MAIN_WINDOWS), f->name()) != std::end(MAIN_WINDOWS)) {
            names.push_back(f->name());
        }
    }
    return names;
}

// Each visible control is listed by name, and a control in an array also gets its index. For
// example, puzzle_square at index 2 becomes "puzzle_square(2)", while a lone control with index -1
// keeps its bare name.
std::vector<std::string> visible_controls(const Form& w) {
    std::vector<std::string> names;
    for (const Control* c : w.all_controls()) {
        if (c->visible()) names.push_back(c->name() + (c->index() >= 0 ? "(" + std::to_string(c->index()) + ")" : ""));
    }
    return names;
}

// One entry of a script: its tick, its cue and the controls it shows.
struct Entry {
    // The timer fire, counted from 1 after the script starts, at which the cue plays and the
    // controls appear.
    int tick;
    const char* cue;
    // Name and array index of each control that appears at this tick; -1 marks a control that is
    // not in an array.
    std::vector<std::pair<const char*, int>> shown;
};

// Fires the script tick by tick past its last entry and checks that each
// entry's cue is played at its tick and nowhere else, and that each entry's
// controls appear exactly at its tick.
void check_script(Program& p, Form& w, const char* timer, const std::vector<Entry>& script, bool sound_on) {
    // script.back() needs a non-empty script whose last entry has the largest tick. The loop runs
    // three ticks past it to prove nothing replays; with a last tick of 40 it fires 43 times.
    int last = script.back().tick;
    for (int t = 1; t <= last + 3; ++t) {
        // Only the cues added by this one fire are compared, so sounds played by clicks between
        // check_script calls never enter the check.
        size_t before = p.sound().played.size();
        w.timer(timer).fire();
        // The size is cast to long so it can be added to the vector iterator.
        std::vector<std::string> played(p.sound().played.begin() + static_cast<long>(before), p.sound().played.end());
        std::vector<std::string> expected;
        for (const Entry& e : script) {
            // With sound off the expected list stays empty, so every tick must be silent while the
            // controls still appear on time.
            if (e.tick == t && sound_on) expected.push_back(e.cue);
        }
        EXPECT_EQ(played, expected) << "tick " << t;
        for (const Entry& e : script) {
            for (auto [name, index] : e.shown) {
                // Each listed control is checked at every tick, so it must be hidden before its
                // tick and visible from then on. The script must therefore start with all of them
                // hidden.
                EXPECT_EQ(w.control(name, index).visible(), e.tick <= t) << name << "(" << index << ") at tick " << t;
            }
        }
    }
}

// Fires the timer n times without any checks; n of 0 fires nothing.
void fire(Form& w, const char* timer, int ticks) {
    for (int i = 0; i < ticks; ++i) w.timer(timer).fire();
}

// ====================================================================== the puzzle tutorial

struct PuzzleTutorialTest : ::testing::Test {
    Program p;
    // Sound starts on so that cues are recorded; the table test overrides this per pass.
    PuzzleTutorialTest() { p.state().sound_on = true; }

    instructions_form& open() {
        // A null result from dynamic_cast, when the form is missing or of another type, becomes an
        // exception, so the test fails instead of dereferencing null.
        auto* w = dynamic_cast<instructions_form*>(p.ctx().open("instructions_form"));
        if (!w) throw std::runtime_error("the puzzle tutorial did not open");
        return *w;
    }
    // Timer2 drives every part of the puzzle tutorial's script.
    static void tick(instructions_form& w, int n) { fire(w, "Timer2", n); }
    // 40 ticks reaches the intro entry that shows ok_button, and Continue can then be clicked. The
    // helpers below use the same approach: 105 sample ticks show first_step_button, 59 step-one
    // ticks show second_step_button, and 40 step-two ticks show play_button.
    static void to_sample(instructions_form& w) {
        tick(w, 40);
        w.ok_button_Click();
    }
    static void to_step_one(instructions_form& w) {
        to_sample(w);
        tick(w, 105);
        w.first_step_button_Click();
    }
    static void to_step_two(instructions_form& w) {
        to_step_one(w);
        tick(w, 59);
        w.second_step_button_Click();
    }
    static void to_end(instructions_form& w) {
        to_step_two(w);
        tick(w, 40);
    }
};

TEST_F(PuzzleTutorialTest, OpensWithOnlyTheTitleAndSkipThenTheIntroAtTicksTenAndForty) {
    auto& w = open();
    // Opening plays one laserppt cue at once, before any tick.
    EXPECT_EQ(p.sound().played, std::vector<std::string>{"laserppt.wav"});
    EXPECT_EQ(visible_controls(w), (std::vector<std::string>{"instructions_label", "skip_ommand"}));
    // Label5 already carries its caption at opening, although it stays hidden until step one's
    // tick 39.
    EXPECT_EQ(w.label("Label5").caption(),
              "Now, using the remaining green squares, you must solve the problem.\rDo you see the answer?");
    for (const char* b : {"skip_ommand", "ok_button", "first_step_button", "second_step_button", "play_button"}) {
        EXPECT_EQ(w.button(b).pointer(), Pointer::Hand) << b;
    }
    // The opening cue is cleared so that the played list afterwards holds only tick cues.
    p.sound().played.clear();
    check_script(p, w, "Timer2",
                 {{10, "laserppt.wav", {{"instructions_description", -1}}}, {40, "laserppt.wav", {{"ok_button", -1}}}},
                 true);
}

TEST_F(PuzzleTutorialTest, TheSampleAndBothStepsFollowTheirTickTablesWithSoundOnOrOff) {
    // The sample shows puzzle_square 0 to 2, step one shows 3 to 5, and step two shows 6 and 7.
    // answer_square_background 0, 1 and 2 appear in that order across the three parts, each part
    // counting ticks again from 1.
    const std::vector<Entry> sample = {
        {15, "laserppt.wav", {{"sample_problem_label", -1}}},
        {30, "pop.wav", {{"puzzle_square", 0}, {"puzzle_square_background", 0}}},
        {31, "pop.wav", {{"puzzle_square", 1}, {"puzzle_square_background", 1}}},
        {32, "pop.wav", {{"puzzle_square", 2}, {"puzzle_square_background", 2}}},
        {33, "type.wav", {{"sample_problem_equal_sign", -1}}},
        {34, "pop.wav", {{"answer_square", -1}, {"answer_square_background", 0}}},
        {54, "laserppt.wav", {{"solution_label", -1}}},
        {69, "laserppt.wav", {{"Label4", -1}}},
        {105, "laserppt.wav", {{"first_step_button", -1}}}};
    const std::vector<Entry> step_one = {
        {15, "laserppt.wav", {{"first_step_panel", -1}, {"step_one_label", -1}}},
        {16, "pop.wav", {{"puzzle_square", 3}, {"first_step_first_background", -1}, {"Line2", 1}}},
        {18, "type.wav", {{"first_step_minus_sign", -1}}},
        {20, "pop.wav", {{"puzzle_square", 4}, {"first_step_second_background", -1}, {"Line2", 0}}},
        {22, "type.wav", {{"first_step_equal_sign", -1}}},
        {24, "pop.wav", {{"answer_square_background", 1}, {"puzzle_square", 5}}},
        {39, "laserppt.wav", {{"Label5", -1}}},
        {59, "laserppt.wav", {{"second_step_button", -1}}}};
    const std::vector<Entry> step_two = {
        {15, "laserppt.wav", {{"second_step_panel", -1}, {"step_two_label", -1}}},
        {16, "pop.wav", {{"puzzle_square", 6}, {"second_step_first_background", -1}, {"Line2", 2}}},
        {18, "type.wav", {{"second_step_plus_sign", -1}}},
        {20, "pop.wav", {{"puzzle_square", 7}, {"second_step_second_background", -1}, {"Line2", 3}}},
        {22, "type.wav", {{"second_step_equal_sign", -1}}},
        {24, "pop.wav", {{"answer_square_background", 2}, {"second_step_answer_square", -1}}},
        {40, "laserppt.wav", {{"play_button", -1}}}};
    // Both passes share one Program. sound_on is set before opening, and each pass discards its
    // form and settles so the next pass opens a fresh tutorial.
    for (bool sound_on : {true, false}) {
        SCOPED_TRACE(sound_on ? "sound on" : "sound off");
        p.state().sound_on = sound_on;
        auto& w = open();
        tick(w, 40);
        // Clearing here, just before Continue, makes the Musica count at the end cover exactly the
        // three clicks.
        p.sound().played.clear();
        w.ok_button_Click();
        EXPECT_FALSE(w.button("ok_button").visible());
        check_script(p, w, "Timer2", sample, sound_on);
        w.first_step_button_Click();
        EXPECT_FALSE(w.button("first_step_button").visible());
        EXPECT_FALSE(w.label("Label4").visible());
        check_script(p, w, "Timer2", step_one, sound_on);
        w.second_step_button_Click();
        EXPECT_FALSE(w.button("second_step_button").visible());
        EXPECT_FALSE(w.label("Label5").visible());
        check_script(p, w, "Timer2", step_two, sound_on);
        // Continue and the two Show Me buttons.
        EXPECT_EQ(std::count(p.sound().played.begin(), p.sound().played.end(), "Musica.wav"), sound_on ? 3 : 0);
        w.discard();
        p.settle();
    }
}

// The sample's numbers take the used look as the steps take them; each
// step's own copies are turquoise in the step's colour.
TEST_F(PuzzleTutorialTest, NumbersTakeTheUsedLookWhenAStepTakesThem) {
    auto& w = open();
    // Returns the number label's fore and back colour with the picture of its frame. frame_index
    // defaults to -1 for frames that are single images.
    auto look = [&](int square, const char* frame, int frame_index = -1) {
        Label& l = w.label("puzzle_square", square);
        return std::make_tuple(l.fore_color(), l.back_color(), w.image(frame, frame_index).picture());
    };
    to_step_one(w);
    // At step-one tick 15 the panel is shown, but no number has been taken yet, so sample square 0
    // still looks unused.
    tick(w, 15);
    EXPECT_EQ(look(0, "puzzle_square_background", 0), std::make_tuple(BLUE, GREEN, std::string("frame_black")));
    tick(w, 1);  // 16
    // The sample's square 0 and the step's own copy, square 3, change together at the tick of the
    // step's first pop.
    EXPECT_EQ(look(0, "puzzle_square_background", 0), std::make_tuple(RED, TURQUOISE, std::string("frame_gray")));
    EXPECT_EQ(look(3, "first_step_first_background"), std::make_tuple(RED, TURQUOISE, std::string("frame_gray")));
    EXPECT_EQ(look(1, "puzzle_square_background", 1), std::make_tuple(BLUE, GREEN, std::string("frame_black")));
    tick(w, 4);  // 20
    EXPECT_EQ(look(1, "puzzle_square_background", 1), std::make_tuple(RED, TURQUOISE, std::string("frame_gray")));
    EXPECT_EQ(look(4, "first_step_second_background"), std::make_tuple(RED, TURQUOISE, std::string("frame_gray")));
    tick(w, 4);  // 24: the new number is unused
    EXPECT_EQ(look(5, "answer_square_background", 1), std::make_tuple(BLUE, GREEN, std::string("frame_black")));
    EXPECT_EQ(look(2, "puzzle_square_background", 2), std::make_tuple(BLUE, GREEN, std::string("frame_black")));

    // 24 + 35 = 59, the tick where second_step_button appears. After the click, 16 ticks reach
    // step two's first pop.
    tick(w, 35);  // 59
    w.second_step_button_Click();
    tick(w, 16);
    EXPECT_EQ(look(2, "puzzle_square_background", 2), std::make_tuple(MAGENTA, TURQUOISE, std::string("frame_gray")));
    EXPECT_EQ(look(6, "second_step_first_background"), std::make_tuple(MAGENTA, TURQUOISE, std::string("frame_gray")));
    // Step one's answer, square 5, keeps the unused look until step two takes it at tick 20.
    EXPECT_EQ(look(5, "answer_square_background", 1), std::make_tuple(BLUE, GREEN, std::string("frame_black")));
    tick(w, 4);  // 20
    EXPECT_EQ(look(5, "answer_square_background", 1), std::make_tuple(MAGENTA, TURQUOISE, std::string("frame_gray")));
    EXPECT_EQ(look(7, "second_step_second_background"), std::make_tuple(MAGENTA, TURQUOISE, std::string("frame_gray")));
}

TEST_F(PuzzleTutorialTest, TheSecondStepButtonAndPlayTakeTheFocusInTheirTabOrder) {
    auto& w = open();
    QPushButton* first = w.button("first_step_button").push_button();
    QPushButton* play = w.button("play_button").push_button();
    QPushButton* second = w.button("second_step_button").push_button();
    // The next widget that the Tab key reaches.
    auto next_tab = [](QWidget* from) {
        // Follows the focus chain past widgets without TabFocus. If no other widget takes Tab
        // focus, the walk comes back to from and returns it rather than looping forever.
        QWidget* w = from->nextInFocusChain();
        while (w != from && !(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
        return w;
    };
    // The expected Tab order is first_step_button, play_button, then second_step_button.
    EXPECT_EQ(next_tab(first), play);
    EXPECT_EQ(next_tab(play), second);

    to_step_one(w);
    // to_step_one leaves step one at tick 0, so 58 ticks is one short of tick 59, where
    // second_step_button appears and takes the focus.
    tick(w, 58);
    EXPECT_NE(w.window()->focusWidget(), second);
    tick(w, 1);
    EXPECT_EQ(w.window()->focusWidget(), second);
    w.second_step_button_Click();
    // Step two's tick 40 shows play_button, which takes the focus in turn.
    tick(w, 40);
    EXPECT_EQ(w.window()->focusWidget(), play);
}

// Each counter stops past its script's last entry: hours later nothing is
// replayed and nothing overflows.
TEST_F(PuzzleTutorialTest, SeventyThousandTicksRepeatNoCue) {
    auto& w = open();
    to_end(w);
    size_t cues = p.sound().played.size();
    // Every counter is expected to rest at its LAST_TICK + 1 however many more ticks fire, and
    // play_button stays shown.
    tick(w, 70'000);
    EXPECT_EQ(p.sound().played.size(), cues);
    EXPECT_EQ(w.intro_tick, instructions_form::INTRO_LAST_TICK + 1);
    EXPECT_EQ(w.sample_tick, instructions_form::SAMPLE_LAST_TICK + 1);
    EXPECT_EQ(w.first_step_demo_tick, instructions_form::STEP_ONE_LAST_TICK + 1);
    EXPECT_EQ(w.second_step_demo_tick, instructions_form::STEP_TWO_LAST_TICK + 1);
    EXPECT_TRUE(w.button("play_button").visible());
}

TEST_F(PuzzleTutorialTest, SkipBeforeContinueLeadsToLevelOneOfTheThreeNumberGame) {
    // Game code 7 and 240 seconds are starting values that Skip must replace with level one and
    // 150 seconds.
    p.state().game_code = 7;
    p.state().time_trial_seconds = 240;
    auto& w = open();
    // Tick 20 falls between the intro's cues, before Continue is shown; Skip is already usable.
    tick(w, 20);
    p.sound().played.clear();
    // Clicks the Qt button itself rather than calling the handler, so the button's connection to
    // skip_ommand_Click is exercised too.
    testing_support::click(*w.button("skip_ommand").push_button());
    p.settle();
    EXPECT_FALSE(p.is_open("instructions_form"));
    ASSERT_TRUE(p.is_open("threeDM"));
    EXPECT_EQ(p.window<threeDM>("threeDM").label("game_level_label").caption(), "Level  1");
    EXPECT_TRUE(p.state().seen_puzzle_instructions);
    EXPECT_EQ(p.state().game_code, 1);
    EXPECT_EQ(p.state().time_trial_seconds, 150);
    // The first cue after Skip, with sound on, is Musica.wav.
    EXPECT_EQ(p.sound().played.front(), "Musica.wav");
    EXPECT_TRUE(p.boxes().asked.empty());
}

TEST_F(PuzzleTutorialTest, TheCloseBoxAsksToQuitAndNoLeavesTheScriptRunning) {
    auto& w = open();
    to_sample(w);
    // to_sample leaves the sample at tick 0. After 31 ticks square 1 is shown and square 2 is due
    // at tick 32, so the single tick after the box proves the count neither reset nor skipped
    // while the question was up.
    tick(w, 31);
    p.boxes().will_answer(Answer::No);
    w.close_box();
    p.settle();
    ASSERT_EQ(p.boxes().asked.size(), 1u);
    EXPECT_EQ(p.boxes().asked[0], QUIT_BOX);
    ASSERT_TRUE(p.is_open("instructions_form"));
    EXPECT_TRUE(w.label("puzzle_square", 1).visible());
    EXPECT_FALSE(w.label("puzzle_square", 2).visible());
    tick(w, 1);
    EXPECT_TRUE(w.label("puzzle_square", 2).visible());

    // Yes closes the tutorial into Good_bye_form, and quitting does not mark the puzzle tutorial
    // as seen.
    p.boxes().will_answer(Answer::Yes);
    w.close_box();
    p.settle();
    EXPECT_FALSE(p.is_open("instructions_form"));
    EXPECT_TRUE(p.is_open("Good_bye_form"));
    EXPECT_FALSE(p.state().seen_puzzle_instructions);
}

TEST_F(PuzzleTutorialTest, EveryOpeningStartsAgainFromTheIntroduction) {
    auto& first = open();
    to_step_one(first);
    // No answer is prepared, so the box's answer is not Yes and the form stays open.
    first.close_box();  // No
    first.discard();
    p.settle();
    auto& again = open();
    EXPECT_EQ(visible_controls(again), (std::vector<std::string>{"instructions_label", "skip_ommand"}));
    // The reopened form starts at intro_tick 0 with the sample not shown, whatever stage the
    // discarded one had reached.
    EXPECT_EQ(again.intro_tick, 0);
    EXPECT_FALSE(again.sample_shown);
}

// Play!!! and Skip from every way in: one main window remains, the
// three-number window, opened fresh at level one.
TEST_F(PuzzleTutorialTest, PlayAndSkipLeaveOneFreshThreeNumberWindowAtLevelOneFromEveryWayIn) {
    register_menu_stand_ins(p);
    struct Way {
        const char* below;  // the main window it is opened from
        bool help_menu;     // above it from its Help menu, or in its place from a level entry
        bool play;
    };
    // Three ways per window, fifteen in all: the Help menu with Play, the Help menu with Skip, and
    // a level entry with Play.
    std::vector<Way> ways;
    for (const auto& m : MENU_WINDOWS) {
        ways.push_back({m.name, true, true});
        ways.push_back({m.name, true, false});
        ways.push_back({m.name, false, true});
    }
    for (const Way& way : ways) {
        SCOPED_TRACE(std::string(way.below) + (way.help_menu ? " Help menu" : " level entry") +
                     (way.play ? " Play" : " Skip"));
        // Each way starts with no forms open.
        for (Form* f : p.ctx().open_forms()) f->discard();
        p.settle();
        // The flag ends up equal to help_menu: set for Help menu ways, and clear for level-entry
        // ways, so that level entry 7 leads into the tutorial instead of straight to the level.
        p.state().seen_puzzle_instructions = !way.help_menu ? false : true;
        // Game code 6 and 240 seconds are the values that Play or Skip must replace with 1 and
        // 150.
        p.state().game_code = 6;
        p.state().time_trial_seconds = 240;
        auto& below = dynamic_cast<MenuStandIn&>(*p.ctx().open(way.below));
        int old_serial = below.serial;
        // The dereference relies on way.below having been taken from MENU_WINDOWS, so find_if
        // always finds its row.
        const MenuWindowNames& names =
            *std::find_if(std::begin(MENU_WINDOWS), std::end(MENU_WINDOWS),
                          [&](const MenuWindowNames& m) { return std::string(m.name) == way.below; });
        if (way.help_menu) {
            // From the Help menu the tutorial opens above the window, which stays open, and the
            // game code stays at 6 until Play or Skip.
            below.menu.item(names.puzzle_tutorial_entry).click();
            EXPECT_TRUE(p.is_open(way.below));
            EXPECT_EQ(p.state().game_code, 6);
        } else {
            below.menu.level_entry(7).click();
            p.settle();
            EXPECT_EQ(open_main_windows(p), std::vector<std::string>{});
        }
        auto& w = p.window<instructions_form>("instructions_form");
        if (way.play) {
            to_end(w);
            w.play_button_Click();
        } else {
            w.skip_ommand_Click();
        }
        p.settle();
        EXPECT_FALSE(p.is_open("instructions_form"));
        EXPECT_EQ(open_main_windows(p), std::vector<std::string>{"threeDM"});
        // A larger serial proves threeDM was built anew, even on the ways where threeDM itself was
        // the window below.
        EXPECT_GT(p.window<MenuStandIn>("threeDM").serial, old_serial);
        EXPECT_EQ(p.state().game_code, 1);
        EXPECT_EQ(p.state().time_trial_seconds, 150);
        EXPECT_TRUE(p.state().seen_puzzle_instructions);
        EXPECT_TRUE(p.boxes().asked.empty());
    }
}

TEST_F(PuzzleTutorialTest, TheWelcomeWindowsMainGamesButtonGoesThroughTheTutorialOnce) {
    p.state().sign_in("Ann");
    p.ctx().open("welcome_form");
    p.window<welcome_form>("welcome_form").main_game_command_Click();
    p.settle();
    EXPECT_FALSE(p.is_open("welcome_form"));
    auto& w = p.window<instructions_form>("instructions_form");
    w.skip_ommand_Click();
    p.settle();
    EXPECT_EQ(open_main_windows(p), std::vector<std::string>{"threeDM"});
    p.window<threeDM>("threeDM").menu_of_game().level_entry(2).click();
    p.settle();
    EXPECT_FALSE(p.is_open("instructions_form"));
    EXPECT_EQ(p.window<threeDM>("threeDM").label("game_level_label").caption(), "Level  2");
}

// ====================================================================== the warm-up tutorial

struct WarmupTutorialTest : ::testing::Test {
    Program p;
    // Sound starts on so that cues are recorded; the beep test turns it off.
    WarmupTutorialTest() { p.state().sound_on = true; }

    multple_choice_instructions_form& open(int code) {
        // The game code is set before opening because the tutorial takes its version from it: -1
        // opens the Intermediate version and 0 the Advanced version.
        p.state().game_code = code;
        auto* w = dynamic_cast<multple_choice_instructions_form*>(p.ctx().open("multple_choice_instructions_form"));
        if (!w) throw std::runtime_error("the warm-up tutorial did not open");
        return *w;
    }
    multple_choice_instructions_form& tutorial() {
        return p.window<multple_choice_instructions_form>("multple_choice_instructions_form");
    }
    // Timer1 drives the warm-up tutorial's script.
    static void tick(multple_choice_instructions_form& w, int n) { fire(w, "Timer1", n); }
    // Up to the moment the five choices are all shown.
    static void to_choices(multple_choice_instructions_form& w) {
        // 40 intro ticks show ok_button. After Continue, 65 sample ticks reach the last of the
        // five choices, puzzle_square 6.
        tick(w, 40);
        w.ok_button_Click();
        tick(w, 65);
    }
    // Returns only the cues played while act runs, in order.
    std::vector<std::string> cues_of(const std::function<void()>& act) {
        size_t before = p.sound().played.size();
        act();
        return {p.sound().played.begin() + static_cast<long>(before), p.sound().played.end()};
    }
    static std::vector<std::string> choices(multple_choice_instructions_form& w) {
        std::vector<std::string> c;
        // Labels 2 to 6 are the five choices. They read 1, 3, 4, 15, 20 in the Intermediate
        // version and 2, 3, 8, 15, 20 in the Advanced one.
        for (int i = 2; i <= 6; ++i) c.push_back(w.label("puzzle_square", i).caption());
        return c;
    }
    // The sign shown in the middle of the block of four, and the answer.
    static std::string shown_solution(multple_choice_instructions_form& w) {
        // Exactly one sign may be visible, placed at left 254 and top 165. A second visible sign,
        // or one placed elsewhere, returns a string that matches no expected value. The result has
        // the form "multiplication_sign_image 15".
        std::string sign;
        for (const char* s : {"plus_sign_image", "minus_sign_image", "multiplication_sign_image",
                              "division_sign_image"}) {
            Image& i = w.image(s);
            if (!i.visible()) continue;
            if (!sign.empty() || i.left() != 254 || i.top() != 165) return "not one sign in the middle";
            sign = s;
        }
        return sign + " " + w.label("answer_square").caption();
    }
    // The three yellow_cover shapes in index order; in both versions' results the third is the
    // multiplication marker.
    static std::vector<bool> markers(multple_choice_instructions_form& w) {
        return {w.shape("yellow_cover", 0).visible(), w.shape("yellow_cover", 1).visible(),
                w.shape("yellow_cover", 2).visible()};
    }
};

TEST_F(WarmupTutorialTest, BothVersionsOpenWithTheirTitlesTextsAndChoices) {
    auto& intermediate = open(-1);
    EXPECT_EQ(visible_controls(intermediate), (std::vector<std::string>{"instructions_label", "skip_ommand"}));
    EXPECT_EQ(intermediate.label("instructions_label").caption(),
              "Intermediate Multiple Choice Warm-up Game Instructions ");
    EXPECT_EQ(intermediate.label("instructions_for_player").caption(),
              "In this game, you use addition, subtraction, multiplication, or division to solve problems.  Once you "
              "know the answer, click on the corresponding purple square.  Click the continue button to see a sample "
              "problem.");
    // The Intermediate choices hold a single right answer, 15, at index 5.
    EXPECT_EQ(choices(intermediate), (std::vector<std::string>{"1", "3", "4", "15", "20"}));
    intermediate.discard();
    p.settle();

    auto& advanced = open(0);
    EXPECT_EQ(advanced.label("instructions_label").caption(), "Advanced Multiple Choice Warm-up Game Instructions");
    EXPECT_EQ(advanced.label("instructions_for_player").caption(),
              "In this game, you use addition, subtraction, multiplication, or division to solve problems.  There "
              "will be more than one solution and you must click on ALL sollutions to answer the problem correctly.  "
              "For a sample problem, click continue.");
    EXPECT_EQ(choices(advanced), (std::vector<std::string>{"2", "3", "8", "15", "20"}));
    // Nothing was cleared or ticked, so the two cues are the one laserppt each opening plays.
    EXPECT_EQ(p.sound().played, (std::vector<std::string>{"laserppt.wav", "laserppt.wav"}));
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(advanced.label("puzzle_square", i).pointer(), Pointer::Hand);
}

TEST_F(WarmupTutorialTest, TheScriptFollowsItsTickTables) {
    // Both versions follow the same tick tables.
    for (int code : {-1, 0}) {
        SCOPED_TRACE(code);
        auto& w = open(code);
        p.sound().played.clear();
        check_script(p, w, "Timer1",
                     {{10, "laserppt.wav", {{"instructions_for_player", -1}}}, {40, "laserppt.wav", {{"ok_button", -1}}}},
                     true);
        w.ok_button_Click();
        // The sample counts ticks from 1 again after Continue; the four sign images appear one
        // tick apart, from 32 to 35.
        check_script(p, w, "Timer1",
                     {{15, "laserppt.wav", {{"sample_problem_label", -1}}},
                      {30, "pop.wav", {{"puzzle_square", 0}, {"puzzle_square_background", 0}}},
                      {32, "type.wav", {{"plus_sign_image", -1}}},
                      {33, "type.wav", {{"minus_sign_image", -1}}},
                      {34, "type.wav", {{"multiplication_sign_image", -1}}},
                      {35, "type.wav", {{"division_sign_image", -1}}},
                      {37, "pop.wav", {{"puzzle_square", 1}, {"puzzle_square_background", 1}}},
                      {39, "type.wav", {{"equal_sign_image", -1}}},
                      {41, "pop.wav", {{"answer_square", -1}, {"answer_square_background", -1}}},
                      {56, "laserppt.wav", {{"possible_solutions_label", -1}}},
                      {61, "pop.wav", {{"puzzle_square", 2}, {"puzzle_square_background", 2}}},
                      {62, "pop.wav", {{"puzzle_square", 3}, {"puzzle_square_background", 3}}},
                      {63, "pop.wav", {{"puzzle_square", 4}, {"puzzle_square_background", 4}}},
                      {64, "pop.wav", {{"puzzle_square", 5}, {"puzzle_square_background", 5}}},
                      {65, "pop.wav", {{"puzzle_square", 6}, {"puzzle_square_background", 6}}},
                      {75, "laserppt.wav", {{"solution_label", -1}}},
                      {155, "laserppt.wav", {{"answer_button", -1}}}},
                     true);
        // By tick 158 the prompt shown at tick 75 has given way to the caption "Solution".
        EXPECT_EQ(w.label("solution_label").caption(), "Solution");
        w.discard();
        p.settle();
    }
    // The prompt of tick 75 in each version.
    for (auto [code, prompt] : {std::pair{-1, "Do you see the solution?  If you do, click on it."},
                                std::pair{0, "Do you see a solution?  If you do, click on it."}}) {
        auto& w = open(code);
        // 65 + 10 = 75, the prompt's tick.
        to_choices(w);
        tick(w, 10);
        EXPECT_EQ(w.label("solution_label").caption(), prompt);
        w.discard();
        p.settle();
    }
}

TEST_F(WarmupTutorialTest, IntermediateWrongChoicesGetCrossesAndFifteenStillSolves) {
    auto& w = open(-1);
    to_choices(w);
    tick(w, 10);  // the prompt
    // Index 2 reads 1, 3 reads 3, 4 reads 4 and 6 reads 20; each is wrong and gets its own red
    // cross.
    for (int i : {2, 3, 4, 6}) {
        EXPECT_EQ(cues_of([&] { w.puzzle_square_Click(i); }), std::vector<std::string>{"m_error.wav"}) << i;
        EXPECT_TRUE(w.image("Big_red_X", i).visible()) << i;
    }
    // Index 5 reads 15, which is 5 x 3, so the multiplication sign is shown with the answer 15.
    EXPECT_EQ(cues_of([&] { w.puzzle_square_Click(5); }), std::vector<std::string>{"tada.wav"});
    EXPECT_TRUE(w.image("correct_image").visible());
    EXPECT_EQ(shown_solution(w), "multiplication_sign_image 15");
    EXPECT_EQ(markers(w), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(w.label("solution_label").visible());
    EXPECT_TRUE(w.button("play_button").visible());
    // The crosses from the wrong clicks stay after the right one.
    for (int i : {2, 3, 4, 6}) EXPECT_TRUE(w.image("Big_red_X", i).visible()) << i;
    EXPECT_FALSE(w.image("Big_red_X", 5).visible());

    // Solved: "Show me the answer." does not come at tick 155.
    EXPECT_EQ(cues_of([&] { tick(w, 200); }), std::vector<std::string>{});
    EXPECT_FALSE(w.button("answer_button").visible());
    EXPECT_FALSE(w.label("solution_label").visible());
}

// A right click before tick 75 solves the sample: the prompt stays away.
TEST_F(WarmupTutorialTest, IntermediateSolvedBeforeThePromptKeepsThePromptAway) {
    auto& w = open(-1);
    to_choices(w);
    w.puzzle_square_Click(5);
    // 100 ticks from 65 pass both tick 75 and tick 155 without any cue.
    EXPECT_EQ(cues_of([&] { tick(w, 100); }), std::vector<std::string>{});
    EXPECT_FALSE(w.label("solution_label").visible());
    EXPECT_FALSE(w.button("answer_button").visible());
}

TEST_F(WarmupTutorialTest, IntermediateShowMeTheAnswerSolvesTheSample) {
    auto& w = open(-1);
    to_choices(w);
    // 65 + 90 = 155, the tick of "Show me the answer.".
    tick(w, 90);  // 155
    ASSERT_TRUE(w.button("answer_button").visible());
    // In the Intermediate version the answer button solves the sample at once with tada, just as a
    // right click does.
    EXPECT_EQ(cues_of([&] { w.answer_button_Click(); }), std::vector<std::string>{"tada.wav"});
    EXPECT_FALSE(w.button("answer_button").visible());
    EXPECT_FALSE(w.label("solution_label").visible());
    EXPECT_TRUE(w.image("correct_image").visible());
    EXPECT_EQ(shown_solution(w), "multiplication_sign_image 15");
    EXPECT_EQ(markers(w), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(w.button("play_button").visible());
}

// The Advanced trial: "Show me the answer." reveals 2, 8, 15 in that order of
// what is missing, OK reveals 8, 15, 2; the sentences say First, Next or
// Finally; then the notice, then Play!!!.
TEST_F(WarmupTutorialTest, AdvancedRevealOrdersAndSentences) {
    struct Case {
        // Indices of the right choices are 2 (reads 2), 4 (reads 8) and 5 (reads 15). The first
        // sentence says First only when none has been found, and the last says Finally.
        std::vector<int> clicks_first;  // right choices found before asking
        std::vector<std::string> sentences;  // after "Show me the answer.", then after each OK
        std::vector<std::string> signs;
    } cases[] = {
        {{},
         {"First, using subtraction, you get 5 - 3 = 2.", "Next, using addition, you get 5 + 3 = 8.",
          "Finally, using multiplication, you get 5 x 3 = 15."},
         {"minus_sign_image 2", "plus_sign_image 8", "multiplication_sign_image 15"}},
        {{4},
         {"Next, using subtraction, you get 5 - 3 = 2.", "Finally, using multiplication, you get 5 x 3 = 15."},
         {"minus_sign_image 2", "multiplication_sign_image 15"}},
        {{2},
         {"Next, using addition, you get 5 + 3 = 8.", "Finally, using multiplication, you get 5 x 3 = 15."},
         {"plus_sign_image 8", "multiplication_sign_image 15"}},
        {{5, 4},
         {"Finally, using subtraction, you get 5 - 3 = 2."},
         {"minus_sign_image 2"}},
        {{5},
         {"Next, using subtraction, you get 5 - 3 = 2.", "Finally, using addition, you get 5 + 3 = 8."},
         {"minus_sign_image 2", "plus_sign_image 8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.clicks_first));
        auto& w = open(0);
        to_choices(w);
        for (int i : c.clicks_first) {
            // Each right click plays tada and asks for the next solution, as long as one is still
            // missing.
            EXPECT_EQ(cues_of([&] { w.puzzle_square_Click(i); }), std::vector<std::string>{"tada.wav"});
            EXPECT_EQ(w.label("solution_label").caption(), "Now Click On The Next Correct Solution.");
            EXPECT_TRUE(w.label("solution_label").visible());
            // A right click sets the count to 76, just past the prompt's tick. Then 76 + 78 = 154,
            // so one more tick reaches 155; without clicks, 65 + 89 = 154.
            EXPECT_EQ(w.sample_tick, 76);
        }
        // "Show me the answer." comes at tick 155, 7.9 s after a right click.
        tick(w, c.clicks_first.empty() ? 89 : 78);
        EXPECT_FALSE(w.button("answer_button").visible());
        tick(w, 1);
        ASSERT_TRUE(w.button("answer_button").visible());
        EXPECT_EQ(w.label("solution_label").caption(), "Solution");
        EXPECT_TRUE(w.label("solution_label").visible());

        // In the Advanced version the answer button plays laserppt and starts the reveal, instead
        // of solving the sample with tada.
        EXPECT_EQ(cues_of([&] { w.answer_button_Click(); }), std::vector<std::string>{"laserppt.wav"});
        EXPECT_FALSE(w.button("answer_button").visible());
        EXPECT_TRUE(w.button("second_ok_button").visible());
        for (size_t k = 0; k < c.sentences.size(); ++k) {
            if (k > 0) {
                // Each OK after the first sentence plays Musica and then laserppt before showing
                // the next missing solution.
                EXPECT_EQ(cues_of([&] { w.second_ok_button_Click(); }),
                          (std::vector<std::string>{"Musica.wav", "laserppt.wav"}));
            }
            EXPECT_EQ(w.label("solution_label").caption(), c.sentences[k]);
            EXPECT_TRUE(w.label("solution_label").visible());
            EXPECT_EQ(shown_solution(w), c.signs[k]);
        }
        // Once every solution has been shown, all three markers are visible.
        EXPECT_EQ(markers(w), (std::vector<bool>{true, true, true}));
        EXPECT_FALSE(w.label("notice_label").visible());
        // Everything found: a further "Show me the answer." changes nothing.
        EXPECT_EQ(cues_of([&] { w.answer_button_Click(); }), std::vector<std::string>{});

        // The OK after the last sentence shows the notice instead of Play!!!, and the OK after
        // that plays Musica and tada and shows Play!!!.
        EXPECT_EQ(cues_of([&] { w.second_ok_button_Click(); }),
                  (std::vector<std::string>{"Musica.wav", "laserppt.wav"}));
        EXPECT_TRUE(w.label("notice_label").visible());
        EXPECT_FALSE(w.label("solution_label").visible());
        EXPECT_FALSE(w.button("play_button").visible());
        EXPECT_EQ(cues_of([&] { w.second_ok_button_Click(); }), (std::vector<std::string>{"Musica.wav", "tada.wav"}));
        EXPECT_TRUE(w.button("play_button").visible());
        EXPECT_TRUE(w.image("correct_image").visible());
        EXPECT_FALSE(w.label("notice_label").visible());
        EXPECT_FALSE(w.button("second_ok_button").visible());
        w.discard();
        p.settle();
    }
}

TEST_F(WarmupTutorialTest, AdvancedAllFoundByClicksShowsTheNoticeAndOkThenPlay) {
    auto& w = open(0);
    to_choices(w);
    // Index 3 reads 3, which is not a solution in the Advanced set.
    w.puzzle_square_Click(3);  // 3 is wrong
    EXPECT_TRUE(w.image("Big_red_X", 3).visible());
    for (int i : {5, 2}) w.puzzle_square_Click(i);
    EXPECT_FALSE(w.label("notice_label").visible());
    // Index 4 reads 8, the last one missing. The last solution found keeps its sign on screen, and
    // the notice follows at once without any sentence.
    w.puzzle_square_Click(4);
    EXPECT_EQ(shown_solution(w), "plus_sign_image 8");
    EXPECT_FALSE(w.label("solution_label").visible());
    EXPECT_TRUE(w.label("notice_label").visible());
    EXPECT_TRUE(w.button("second_ok_button").visible());
    EXPECT_EQ(w.label("notice_label").caption(),
              "Note:  You would have to click on ALL of the solutions to answer the problem correctly.");
    EXPECT_EQ(cues_of([&] { w.second_ok_button_Click(); }), (std::vector<std::string>{"Musica.wav", "tada.wav"}));
    EXPECT_TRUE(w.button("play_button").visible());
    EXPECT_TRUE(w.image("correct_image").visible());
}

// The signs beep and ask for a purple square whatever the sound setting; the
// two green numbers answer the same way; the next choice hides the request.
TEST_F(WarmupTutorialTest, SignsAndTheGreenNumbersBeepEvenWithSoundOff) {
    // Sound is off before opening, so the script plays nothing up to the choices.
    p.state().sound_on = false;
    auto& w = open(-1);
    to_choices(w);
    EXPECT_EQ(p.sound().played, std::vector<std::string>{});
    for (const char* sign : {"plus_sign_image", "minus_sign_image", "multiplication_sign_image",
                             "division_sign_image"}) {
        // The request is hidden before each click, so each sign must show it anew.
        w.label("error_label").set_visible(false);
        w.image(sign).fire_click();
        EXPECT_TRUE(w.label("error_label").visible()) << sign;
    }
    // Indices 0 and 1 are the two green numbers of the problem.
    for (int i : {0, 1}) w.label("puzzle_square", i).fire_click();
    // Six beeps: one for each of the four signs and one for each of the two green numbers, despite
    // sound being off.
    EXPECT_EQ(p.sound().played, std::vector<std::string>(6, "beep"));
    EXPECT_EQ(w.label("error_label").caption(), "Please click on one of the purple squares.");
    EXPECT_TRUE(p.is_open("multple_choice_instructions_form"));
    // Index 3 is a wrong purple choice: it hides the request and gets its cross.
    w.label("puzzle_square", 3).fire_click();
    EXPECT_FALSE(w.label("error_label").visible());
    EXPECT_TRUE(w.image("Big_red_X", 3).visible());
    EXPECT_EQ(p.sound().played.size(), 6u);  // the error cue is silent
}

TEST_F(WarmupTutorialTest, SeventyThousandTicksRepeatNoCue) {
    auto& w = open(0);
    to_choices(w);
    // Index 2 reads 2, a right choice, which moves the sample count to 76.
    w.puzzle_square_Click(2);
    size_t cues = p.sound().played.size();
    tick(w, 70'000);
    EXPECT_EQ(p.sound().played.size(), cues + 1);  // the one tick 155 after the right click
    // Both counters rest at LAST_TICK + 1 after 70,000 ticks.
    EXPECT_EQ(w.intro_tick, multple_choice_instructions_form::INTRO_LAST_TICK + 1);
    EXPECT_EQ(w.sample_tick, multple_choice_instructions_form::SAMPLE_LAST_TICK + 1);
}

TEST_F(WarmupTutorialTest, TheCloseBoxAsksToQuit) {
    auto& w = open(-1);
    // Tick 10 shows instructions_for_player, which must still be visible after the answer No.
    tick(w, 10);
    w.close_box();  // No
    ASSERT_EQ(p.boxes().asked.size(), 1u);
    EXPECT_EQ(p.boxes().asked[0], QUIT_BOX);
    EXPECT_TRUE(p.is_open("multple_choice_instructions_form"));
    EXPECT_TRUE(w.label("instructions_for_player").visible());
}

// Play!!! and Skip lead into the warm-up demonstrated, from every way in; a
// Help menu's tutorial leaves the game of the window below alone until then.
TEST_F(WarmupTutorialTest, PlayAndSkipLeadIntoTheWarmupDemonstratedFromEveryWayIn) {
    // 5 windows, 2 versions and Play or Skip give twenty passes.
    register_menu_stand_ins(p);
    for (const auto& m : MENU_WINDOWS) {
        for (int index : {0, 1}) {
            for (bool play : {true, false}) {
                SCOPED_TRACE(std::string(m.name) + " " + std::to_string(index) + (play ? " Play" : " Skip"));
                for (Form* f : p.ctx().open_forms()) f->discard();
                p.settle();
                // Game code 3 and problem 7 are values that Play or Skip must replace: the code
                // becomes the demonstrated one and the problem number 0.
                p.state().game_code = 3;
                p.state().problem_number = 7;
                auto& below = dynamic_cast<MenuStandIn&>(*p.ctx().open(m.name));
                int old_serial = below.serial;
                // Group index 0 opens the Intermediate version and index 1 the Advanced one, so
                // demonstrated_code is index - 1.
                below.menu.item(m.warmup_tutorial_group, index).click();
                p.settle();
                EXPECT_EQ(p.state().game_code, 3);
                // Only the warm-up window itself closes when its Help menu opens the tutorial;
                // every other window stays below it.
                EXPECT_EQ(p.is_open(m.name), std::string(m.name) != "Multiple_Choice_form");
                auto& w = tutorial();
                EXPECT_EQ(w.demonstrated_code, index - 1);
                EXPECT_FALSE(p.state().warmup_tutorial_code.has_value());
                // A change of game behind the tutorial does not change it.
                p.state().game_code = 6;
                if (play) {
                    to_choices(w);
                    // Index 5 (15) solves the Intermediate version. The Advanced version also
                    // needs 2 and 4, then the OK past the notice, before Play!!! shows.
                    w.puzzle_square_Click(5);
                    if (index == 1) {
                        w.puzzle_square_Click(2);
                        w.puzzle_square_Click(4);
                        w.second_ok_button_Click();
                    }
                    ASSERT_TRUE(w.button("play_button").visible());
                    w.play_button_Click();
                } else {
                    w.skip_ommand_Click();
                }
                p.settle();
                EXPECT_FALSE(p.is_open("multple_choice_instructions_form"));
                EXPECT_EQ(open_main_windows(p), std::vector<std::string>{"Multiple_Choice_form"});
                // Multiple_Choice_form is built anew, even on the passes where it was the window
                // below.
                EXPECT_GT(p.window<MenuStandIn>("Multiple_Choice_form").serial, old_serial);
                EXPECT_EQ(p.state().game_code, index - 1);
                EXPECT_EQ(p.state().problem_number, 0);
                EXPECT_TRUE(p.boxes().asked.empty());
            }
        }
    }
}

// On the way to a warm-up the game code names it: the welcome window's
// buttons and the game menu's warm-up entries.
TEST_F(WarmupTutorialTest, TheWayToAWarmupShowsItsTutorialOnce) {
    register_menu_stand_ins(p);
    p.state().sign_in("Ann");
    p.ctx().open("welcome_form");
    // The Advanced button leads into the tutorial with code 0 demonstrated, and Skip then starts
    // that warm-up.
    p.window<welcome_form>("welcome_form").advanced_button_Click();
    p.settle();
    EXPECT_EQ(tutorial().demonstrated_code, 0);
    tutorial().skip_ommand_Click();
    p.settle();
    EXPECT_EQ(p.state().game_code, 0);

    auto& warmup = p.window<MenuStandIn>("Multiple_Choice_form");
    // The Intermediate tutorial has not been shown yet, so its entry replaces the warm-up window
    // with the tutorial.
    warmup.menu.item("intermediate_menu").click();
    p.settle();
    EXPECT_EQ(tutorial().demonstrated_code, -1);
    EXPECT_EQ(open_main_windows(p), std::vector<std::string>{});
    tutorial().play_button_Click();
    p.settle();
    EXPECT_EQ(p.state().game_code, -1);

    // The Advanced tutorial has already been shown once, so its entry goes straight to the game
    // with no tutorial.
    p.window<MenuStandIn>("Multiple_Choice_form").menu.item("advanced_menu").click();
    p.settle();
    EXPECT_FALSE(p.is_open("multple_choice_instructions_form"));
    EXPECT_EQ(p.state().game_code, 0);
}

// Asking from the Help menu for the other warm-up's tutorial while one is
// open shows the other one from its beginning; asking for the same one keeps
// it where it is.
TEST_F(WarmupTutorialTest, TheOtherWarmupsTutorialReplacesAnOpenOne) {
    register_menu_stand_ins(p);
    // Game code 2 must survive both tutorials opened from the Help menu.
    p.state().game_code = 2;
    auto& below = dynamic_cast<MenuStandIn&>(*p.ctx().open("threeDM"));
    below.menu.item("multiple_choice_instructions_menu", 0).click();
    auto& first = tutorial();
    to_choices(first);

    // Asking for the same version keeps the same form, so its count carries on from 65 to 66.
    below.menu.item("multiple_choice_instructions_menu", 0).click();
    tick(first, 1);
    p.settle();
    EXPECT_EQ(&tutorial(), &first);
    EXPECT_EQ(first.sample_tick, 66);

    // Asking for the other version replaces it with a new Advanced tutorial that shows only its
    // title and Skip.
    below.menu.item("multiple_choice_instructions_menu", 1).click();
    tick(first, 1);
    p.settle();
    auto& second = tutorial();
    EXPECT_EQ(second.demonstrated_code, 0);
    EXPECT_EQ(second.label("instructions_label").caption(), "Advanced Multiple Choice Warm-up Game Instructions");
    EXPECT_EQ(visible_controls(second), (std::vector<std::string>{"instructions_label", "skip_ommand"}));
    EXPECT_FALSE(p.state().warmup_tutorial_code.has_value());
    EXPECT_EQ(p.state().game_code, 2);
    EXPECT_TRUE(p.is_open("threeDM"));
    EXPECT_TRUE(p.boxes().asked.empty());
}

// With the real windows: from the three-number game's Help menu to the
// Advanced warm-up, which takes the puzzle window's place.
TEST_F(WarmupTutorialTest, FromThePuzzlesHelpMenuIntoTheRealWarmup) {
    // With the puzzle tutorial marked as seen, threeDM opens straight into its game at level 2.
    p.state().seen_puzzle_instructions = true;
    p.state().game_code = 2;
    p.state().time_trial_seconds = 150;
    p.ctx().open("threeDM");
    p.window<threeDM>("threeDM").menu_of_game().item("multiple_choice_instructions_menu", 1).click();
    // Opening the tutorial from the Help menu leaves the game code at 2 until Skip sets it to 0.
    EXPECT_EQ(p.state().game_code, 2);
    tutorial().skip_ommand_Click();
    p.settle();
    EXPECT_EQ(open_main_windows(p), std::vector<std::string>{"Multiple_Choice_form"});
    EXPECT_EQ(p.state().game_code, 0);
    EXPECT_TRUE(p.boxes().asked.empty());
}

}  // namespace
