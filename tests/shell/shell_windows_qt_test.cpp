// Start-up, sign-in, welcome and farewell, driven as a player drives them.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "deadline.h"
#include "forms/pictures.h"
#include "harness.h"
#include "shell/player_file.h"
#include "shell/record_game.h"
#include "shell/windows.h"

using namespace forms;
using namespace quorbit;
using testing_support::Program;

namespace {

const char* const LARGE_FONT_TEXT =
    "Quorbit requires small fonts (the default windows setting) to display properly.\r\rTo change your fonts:\r"
    "1.  Right click anywhere on your Desktop\r2.  Select Properties\r3.  Click on Settings\r"
    "4.  click on the advanced button\r5. Select small fonts\r\r"
    "Click on yes if you'd like to continue the game anyway\r"
    "Click on no if you'd like to exit the game and adjust your screen settings";

const MessageBox QUIT_BOX{"Are You Sure You Want To Quit?", "Quit?", Buttons::YesNo, Icon::Question, Answer::No};

// A stand-in for a window that other parts of the game provide.
void stand_in(Program& p, const std::string& name) {
    // Each time a window of this name is opened, the factory builds a plain Form with the
    // forms_test_form layout and the given name. The lambda copies name by value because it is
    // called long after this function has returned.
    p.ctx().register_window(name, [name](Context& c) { return std::make_unique<Form>(c, "forms_test_form", name); });
}

// Builds one encoded player-file record; concatenating several of these builds a whole file. The
// fifth field is always 500, the same value the save tests pass to record_game, so a record
// written by a real save can be compared with one built here.
std::string line(const std::string& name, int code, bool time_trial, int delay) {
    return encode_game_record(GameRecord{name, "12-01-2026", code, time_trial, 500, delay});
}

// One Program serves most tests. Tests that need several clean starts build their own Program
// named fresh inside a loop, so files and windows from one case never reach the next.
struct ShellTest : ::testing::Test {
    Program p;

    // Starts the program and lets the splash lead on to the sign-in window.
    name_form& start(const std::string& player_file) {
        // The file must be written before startup_form opens, because opening it is what reads the
        // names.
        p.write_player_file(player_file);
        p.ctx().open("startup_form");
        auto& timer = p.window<startup_form>("startup_form").timer("Timer1");
        // The splash closes and sign-in opens only on the third tick, so exactly three fires are
        // needed; settle then lets the queued window changes finish.
        for (int i = 0; i < 3; ++i) timer.fire();
        p.settle();
        return p.window<name_form>("name_form");
    }

    void type_name(name_form& w, const std::string& name) {
        // Clearing first makes the typed text replace what is there instead of being added to it.
        w.text_box("player_name_textbox").set_text("");
        w.text_box("player_name_textbox").type(name);
    }

    void sign_in_new(const std::string& name) {
        auto& w = start("");
        type_name(w, name);
        // Calls the handler directly, so the sign-in happens whether or not OK is enabled at that
        // moment.
        w.ok_button_Click();
        p.settle();
    }
};

// ------------------------------------------------------------ start-up

TEST_F(ShellTest, StartUpGivesTheSharedStateItsValuesAndCreatesThePlayerFile) {
    // Values that differ from the start-up defaults, so the checks below pass only if opening the
    // splash really overwrote them.
    p.state().game_code = 7;
    p.state().sound_on = false;
    p.state().set_mode(COMBAT);
    p.ctx().open("startup_form");
    const GameState& s = p.state();
    EXPECT_EQ(s.game_code, -1);
    EXPECT_TRUE(s.sound_on);
    EXPECT_EQ(s.game_type, TEN_PROBLEM);
    EXPECT_TRUE(s.ten_problem_game);
    EXPECT_FALSE(s.time_trial_game);
    EXPECT_FALSE(s.combat_game);
    EXPECT_EQ(s.hint_delay, 30);
    EXPECT_TRUE(s.no_level_chosen_yet);
    EXPECT_FALSE(s.seen_puzzle_instructions);
    EXPECT_FALSE(s.seen_no_solution_page);
    EXPECT_EQ(s.player_file_name, "math.txt");
    // With no player file present, start-up creates an empty one.
    EXPECT_TRUE(std::filesystem::is_regular_file(p.player_file()));
    EXPECT_EQ(p.read_player_file(), "");
    // At the default font size no question box is shown.
    EXPECT_TRUE(p.boxes().asked.empty());
}

TEST_F(ShellTest, SplashLeadsToSignInOnTheThirdTickWithTheNamesRead) {
    // Three records but only two names: Zoe appears twice and must be listed once, so the list
    // count is 2.
    p.write_player_file(line("Zoe", 1, false, 30) + line("ann", 2, false, 30) + line("Zoe", 3, false, 30));
    p.ctx().open("startup_form");
    auto& timer = p.window<startup_form>("startup_form").timer("Timer1");
    EXPECT_TRUE(timer.enabled());
    timer.fire();
    // After two ticks the splash is still up and sign-in has not opened yet.
    timer.fire();
    EXPECT_TRUE(p.is_open("startup_form"));
    EXPECT_FALSE(p.is_open("name_form"));
    timer.fire();
    EXPECT_FALSE(p.is_open("startup_form"));
    auto& sign_in = p.window<name_form>("name_form");
    auto& list = sign_in.list_box("player_name_list");
    ASSERT_EQ(list.list_count(), 2);
    EXPECT_EQ(list.list(0), "ann");  // sorted ignoring case
    EXPECT_EQ(list.list(1), "Zoe");
}

// Runs a look at the state of things when a window of that name is first
// painted.
class AtFirstPaint : public QObject {
public:
    // Installed on the application, so the filter sees events for every widget, not just one
    // window.
    AtFirstPaint(const char* window, std::function<void()> look) : window_(window), look_(std::move(look)) {
        qApp->installEventFilter(this);
    }
    // Removing the filter here stops the look from running after the test that owns this object is
    // over.
    ~AtFirstPaint() override { qApp->removeEventFilter(this); }
    // Public so that a test can assert that a paint actually happened before it trusts what the
    // look recorded.
    bool painted = false;

    // A paint of any child widget counts, because the check is on the widget's top-level window
    // name. The painted flag makes the look run only once, and returning false lets the paint go
    // on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && !painted && widget && widget->window()->objectName() == window_) {
            painted = true;
            look_();
        }
        return false;
    }

private:
    QString window_;
    std::function<void()> look_;
};

// The splash is on the screen before the names are read, and its seconds
// count from when they have been.
TEST_F(ShellTest, SplashIsPaintedBeforeTheNamesAreRead) {
    p.write_player_file(line("Zoe", 1, false, 30) + line("ann", 2, false, 30));
    // Starting values are the opposite of what is expected, so the checks pass only if the look
    // really set them.
    int names_read = -1;
    bool counting = true;
    // The look runs inside open(), during the splash's first paint; it captures by reference to
    // write into the locals above.
    AtFirstPaint first("startup_form", [&] {
        names_read = p.state().player_count();
        counting = p.window<startup_form>("startup_form").timer("Timer1").enabled();
    });
    p.ctx().open("startup_form");
    ASSERT_TRUE(first.painted) << "the splash was not painted while it loaded";
    // At first paint no names have been read and the timer is still off. Once open returns there
    // are two names and the timer is running, so the three ticks count from after the reading.
    EXPECT_EQ(names_read, 0);
    EXPECT_FALSE(counting);
    EXPECT_EQ(p.state().player_count(), 2);
    EXPECT_TRUE(p.window<startup_form>("startup_form").timer("Timer1").enabled());
}

// A FIFO with no writer, or a link to an endless device, would make a plain read of the file hang
// or run forever. The Deadline fails the test after 60 seconds instead of letting it hang.
TEST_F(ShellTest, StartUpReachesSignInWhenThePlayerFileIsAFifoOrAnEndlessDevice) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link to /dev/zero");
        Program fresh;
        if (fifo) {
            ASSERT_EQ(mkfifo(fresh.player_file().c_str(), 0644), 0);
        } else {
            std::filesystem::create_symlink("/dev/zero", fresh.player_file());
        }
        testing_support::Deadline deadline(std::chrono::seconds(60), "start-up beside a player file that never ends");
        fresh.ctx().open("startup_form");
        for (int i = 0; i < 3; ++i) fresh.window<startup_form>("startup_form").timer("Timer1").fire();
        fresh.settle();
        auto& w = fresh.window<name_form>("name_form");
        // Nothing usable was read, so the list stays empty and the player signs in as new.
        EXPECT_EQ(w.list_box("player_name_list").list_count(), 0);
        type_name(w, "Ann");
        w.ok_button_Click();
        EXPECT_TRUE(fresh.is_open("welcome_form"));
        // Games are played but cannot be kept: the player is told once.
        record_game(fresh.ctx(), 500);
        record_game(fresh.ctx(), 600);
        // Two failed saves but only one box, because the second failure matches the message
        // already shown.
        ASSERT_EQ(fresh.boxes().asked.size(), 1u);
        EXPECT_NE(fresh.boxes().asked[0].text.find("could not be saved"), std::string::npos);
        EXPECT_EQ(fresh.state().games_played, 2);
        // The special file is left as it was; start-up did not replace it with a regular file.
        EXPECT_EQ(std::filesystem::status(fresh.player_file()).type(),
                  fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::character);
    }
}

// The error number that every write of the player file fails with.
int failing_write_error = 0;

// Has the write-call shape so it can be installed as detail::player_file_write. Every call sets
// errno to the chosen error and reports failure with -1, the way a failed write does.
long failing_write(int, const void*, std::size_t) {
    errno = failing_write_error;
    return -1;
}

// Exact texts shared by the two save-failure tests, so both check the very same wording.
const std::string FULL_DISK =
    "Your game could not be saved: the disk is full.  You can go on playing, but games are not kept while the disk "
    "is full.";
const std::string NO_PERMISSION_TEXT =
    "Your game could not be saved: you do not have permission to change the player file math.txt in this folder.  "
    "You can go on playing, but games are not kept until you have that permission.";
const std::string BUSY_FILE =
    "Your game could not be saved: the player file math.txt is busy, because another copy of Quorbit is using "
    "it.  Your next games will be saved once the file is free.";

// A game that cannot be saved is told, with the reason where the system gives
// one the player can act on; the same again is not told twice.
TEST_F(ShellTest, AGameThatCannotBeSavedIsToldOnceWithTheReason) {
    // Each system error that a player can act on has its own text. EIO has no specific text here
    // and gets the general "cannot be written" one.
    const struct {
        int error;
        std::string text;
    } cases[] = {
        {ENOSPC, FULL_DISK},
        {EACCES, NO_PERMISSION_TEXT},
        {EROFS,
         "Your game could not be saved: the player file math.txt is on a disk that can only be read, not written.  "
         "You can go on playing, but games are not kept while that disk can only be read."},
        {EIO,
         "Your game could not be saved: the player file math.txt cannot be written in this folder.  You can go on "
         "playing, but games are not kept while it cannot be written."},
    };
    // The real write is kept so it can be put back once the cases have run, so later tests write
    // for real again.
    const detail::WriteCall real_write = detail::player_file_write;
    detail::player_file_write = failing_write;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Program fresh;
        // Signs in and sets a game code directly on the state, so record_game can run without
        // opening any windows.
        fresh.state().sign_in("Ann");
        fresh.state().game_code = 2;
        failing_write_error = c.error;
        record_game(fresh.ctx(), 500);
        record_game(fresh.ctx(), 600);
        ASSERT_EQ(fresh.boxes().asked.size(), 1u);
        EXPECT_EQ(fresh.boxes().asked[0].text, c.text);
        // Every save-failure box has the same title and an exclamation icon, whatever the reason.
        EXPECT_EQ(fresh.boxes().asked[0].title, "Quorbit");
        EXPECT_EQ(fresh.boxes().asked[0].icon, Icon::Exclamation);
        EXPECT_EQ(fresh.state().games_played, 2);
        // Nothing was written, so the file stays empty.
        EXPECT_EQ(fresh.read_player_file(), "");
    }
    detail::player_file_write = real_write;
}

// Used as the lock-wait hook. It returns false at once without waiting, so a lock held by the test
// counts as busy straight away.
bool give_up(int, std::chrono::steady_clock::duration) { return false; }

// Every game that is not saved is told, unless the last message shown already
// says so: a busy file each time, since it is soon free; a lasting trouble
// again once a game was saved since, or another message was shown since.
TEST_F(ShellTest, EveryGameThatIsNotSavedIsToldUnlessTheLastMessageSaysSo) {
    // QUIT_ANSWERED_NO shows a different message between saves. Each other step records one game
    // under a given condition.
    enum Step { SAVED, BUSY, DISK_FULL, NO_PERMISSION, QUIT_ANSWERED_NO };
    const struct {
        std::vector<Step> steps;
        std::vector<std::string> told;
    } cases[] = {
        {{BUSY, BUSY, SAVED, BUSY}, {BUSY_FILE, BUSY_FILE, BUSY_FILE}},
        {{BUSY, DISK_FULL, DISK_FULL}, {BUSY_FILE, FULL_DISK}},
        {{DISK_FULL, BUSY, DISK_FULL}, {FULL_DISK, BUSY_FILE, FULL_DISK}},
        // Space freed, a game saved, and the disk full again.
        {{DISK_FULL, SAVED, DISK_FULL}, {FULL_DISK, FULL_DISK}},
        {{DISK_FULL, DISK_FULL, SAVED, SAVED, DISK_FULL, DISK_FULL}, {FULL_DISK, FULL_DISK}},
        {{DISK_FULL, NO_PERMISSION, DISK_FULL}, {FULL_DISK, NO_PERMISSION_TEXT, FULL_DISK}},
        {{DISK_FULL, QUIT_ANSWERED_NO, DISK_FULL, DISK_FULL}, {FULL_DISK, QUIT_BOX.text, FULL_DISK}},
    };
    const detail::WriteCall real_write = detail::player_file_write;
    const detail::LockWaitCall real_wait = detail::player_file_lock_wait;
    detail::player_file_lock_wait = give_up;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        Program fresh;
        fresh.state().sign_in("Ann");
        fresh.state().game_code = 2;
        std::string kept;
        int games = 0;
        for (Step step : cases[k].steps) {
            if (step == QUIT_ANSWERED_NO) {
                // The quit question is shown and refused. It counts as a message shown since, but
                // it records no game.
                fresh.boxes().will_answer(Answer::No);
                EXPECT_EQ(quit_question(fresh.ctx()), Answer::No);
                continue;
            }
            // Another copy holds the file's lock, or every write fails.
            int holder = ::open(fresh.player_file().c_str(), O_RDWR | O_CREAT, 0644);
            ASSERT_GE(holder, 0);
            if (step == BUSY) {
                // An exclusive flock on the test's own descriptor makes the program find the file
                // held, as if another copy were using it.
                ASSERT_EQ(flock(holder, LOCK_EX), 0);
            }
            // NO_PERMISSION steps fail with EACCES. SAVED and BUSY steps use the real write: a
            // BUSY save fails because of the lock, not because of the write.
            failing_write_error = step == DISK_FULL ? ENOSPC : EACCES;
            detail::player_file_write = step == SAVED || step == BUSY ? real_write : failing_write;
            record_game(fresh.ctx(), 500);
            ++games;
            ::close(holder);
            // Only saved games add a record. Its fields match what record_game writes for Ann at
            // game code 2 with the default delay of 30.
            if (step == SAVED) kept += encode_game_record(GameRecord{"Ann", "12-14-2026", 2, false, 500, 30});
        }
        std::vector<std::string> told;
        for (const auto& box : fresh.boxes().asked) told.push_back(box.text);
        EXPECT_EQ(told, cases[k].told);
        // Every game is counted whether it was saved or not; the quit step adds none.
        EXPECT_EQ(fresh.state().games_played, games);
        EXPECT_EQ(fresh.read_player_file(), kept);
    }
    detail::player_file_write = real_write;
    detail::player_file_lock_wait = real_wait;
}

TEST_F(ShellTest, FontCheckMeasuresTheDefaultFontAgainstSeventyPixels) {
    // The Forms are built directly from the startup_form layout rather than opened, so only the
    // label is measured and no font question is asked.
    p.ctx().font_dpi = 96;
    Form small(p.ctx(), "startup_form");
    EXPECT_LE(small.label("font_test_label").width(), 70);
    p.ctx().font_dpi = 120;
    Form large(p.ctx(), "startup_form");
    // At 120 dpi the test label is wider than 70 pixels, which is what marks the fonts as large.
    EXPECT_GT(large.label("font_test_label").width(), 70);
}

TEST_F(ShellTest, LargeFontsAskFirstAndNoEndsTheProgramBeforeAnythingElse) {
    p.ctx().font_dpi = 120;
    p.boxes().will_answer(Answer::No);
    // A No answer makes open return no window and end the program.
    EXPECT_EQ(p.ctx().open("startup_form"), nullptr);
    ASSERT_EQ(p.boxes().asked.size(), 1u);
    EXPECT_EQ(p.boxes().asked[0], (MessageBox{LARGE_FONT_TEXT, "Please Change Screen Resolution", Buttons::YesNo,
                                              Icon::Exclamation, Answer::Yes}));
    EXPECT_TRUE(p.ctx().ended());
    // The font question comes before the player file is created, so after No no file exists.
    EXPECT_FALSE(std::filesystem::exists(p.player_file()));
}

TEST_F(ShellTest, LargeFontsYesGoesOnAsUsual) {
    p.ctx().font_dpi = 120;
    p.boxes().will_answer(Answer::Yes);
    // Yes goes on exactly as at normal size: the file is created and the splash timer runs.
    ASSERT_NE(p.ctx().open("startup_form"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(p.player_file()));
    EXPECT_TRUE(p.window<startup_form>("startup_form").timer("Timer1").enabled());
}

// ------------------------------------------------------------ sign-in

TEST_F(ShellTest, OkIsEnabledByAnyChangeAndDisabledAfterEachRefusal) {
    // Three players, one of them with an accented name given as UTF-8 bytes, used to test
    // case-blind clashes.
    auto& w = start(line("Ann Lee", 1, false, 30) + line("Zed", 1, false, 30) + line("\xC3\x89mile", 1, false, 30));
    Button& ok = w.button("ok_button");
    // OK starts disabled until the name box changes.
    EXPECT_FALSE(ok.enabled());
    EXPECT_EQ(ok.pointer(), Pointer::Hand);
    EXPECT_EQ(w.button("exit_command").pointer(), Pointer::Hand);

    struct Case {
        std::string typed;
        MessageBox box;
    } cases[] = {
        {"", {"You must enter your name to play!", "Name", Buttons::Ok, Icon::Exclamation, Answer::Ok}},
        {"ann lee",
         {"Sorry, your first name is already being used by another player.  Please enter your first and last name.",
          "Name Error", Buttons::Ok, Icon::Exclamation, Answer::Ok}},
        {"ZED",
         {"Sorry, your first name is already being used by another player.  Please enter your first and last name.",
          "Name Error", Buttons::Ok, Icon::Exclamation, Answer::Ok}},
        {"\xC3\xA9MILE",  // accented letters differ in case too
         {"Sorry, your first name is already being used by another player.  Please enter your first and last name.",
          "Name Error", Buttons::Ok, Icon::Exclamation, Answer::Ok}},
    };
    for (const auto& c : cases) {
        // Typing the text plus "x" and then setting the text guarantees at least one change, even
        // for the empty case. That change is what re-enables OK after the previous refusal.
        type_name(w, c.typed + "x");
        w.text_box("player_name_textbox").set_text(c.typed);
        EXPECT_TRUE(ok.enabled()) << c.typed;
        // Clicks the real push button, so the click goes through only because the change above
        // enabled OK.
        testing_support::click(*ok.push_button());
        ASSERT_FALSE(p.boxes().asked.empty());
        EXPECT_EQ(p.boxes().asked.back(), c.box) << c.typed;
        EXPECT_FALSE(ok.enabled()) << c.typed;
        EXPECT_TRUE(p.is_open("name_form"));
    }
    // Every case was refused, so no player is signed in.
    EXPECT_EQ(p.state().player_name, "");
}

TEST_F(ShellTest, ANameTheFileCannotHoldIsRefusedPlainly) {
    auto& w = start("");
    // A double quote or a tab cannot be stored in the file. Each is refused with a Name Error box
    // that mentions quotation marks, and OK is disabled again.
    for (std::string bad : {std::string("Ann \"the great\""), std::string("Tab\tName")}) {
        w.text_box("player_name_textbox").set_text(bad);
        w.ok_button_Click();
        ASSERT_FALSE(p.boxes().asked.empty());
        EXPECT_EQ(p.boxes().asked.back().title, "Name Error");
        EXPECT_NE(p.boxes().asked.back().text.find("quotation marks"), std::string::npos);
        EXPECT_FALSE(w.button("ok_button").enabled());
        EXPECT_TRUE(p.is_open("name_form"));
    }
}

TEST_F(ShellTest, EnterSignsInEvenWhileOkIsDisabled) {
    auto& w = start("");
    w.text_box("player_name_textbox").set_text("Maya Rose");
    // Forces OK off to show that Return in the text box does not depend on the button's state.
    w.button("ok_button").set_enabled(false);
    // Clears earlier sounds so only those made by the sign-in are checked.
    p.sound().played.clear();
    w.text_box("player_name_textbox").type("\r");
    p.settle();
    EXPECT_FALSE(p.is_open("name_form"));
    auto& welcome = p.window<welcome_form>("welcome_form");
    EXPECT_EQ(p.state().player_name, "Maya Rose");
    EXPECT_EQ(p.state().player_first_name, "Maya");
    EXPECT_EQ(welcome.label("welcome_label").caption(), "Welcome, Maya!!!");
    // Only the welcome music plays.
    EXPECT_EQ(p.sound().played, std::vector<std::string>{"Musica.wav"});
    // A new player keeps the start-up values.
    EXPECT_EQ(p.state().hint_delay, 30);
    EXPECT_EQ(p.state().games_played, 0);
    EXPECT_EQ(p.state().game_type, TEN_PROBLEM);
}

// From the keyboard: Return in the name box signs in, and so does Return on
// the OK button when it has the focus.
TEST_F(ShellTest, ReturnSignsInFromTheNameBoxAndFromTheFocusedOkButton) {
    for (bool on_ok : {false, true}) {
        SCOPED_TRACE(on_ok ? "OK button" : "name box");
        Program fresh;
        fresh.write_player_file("");
        fresh.ctx().open("startup_form");
        for (int i = 0; i < 3; ++i) fresh.window<startup_form>("startup_form").timer("Timer1").fire();
        fresh.settle();
        auto& w = fresh.window<name_form>("name_form");
        w.text_box("player_name_textbox").type("Maya Rose");
        if (on_ok) w.button("ok_button").set_focus();
        // The key goes to the window, and the widget that has focus decides what Return does.
        QTest::keyClick(w.window()->windowHandle(), Qt::Key_Return);
        fresh.settle();
        EXPECT_FALSE(fresh.is_open("name_form"));
        EXPECT_TRUE(fresh.is_open("welcome_form"));
        EXPECT_EQ(fresh.state().player_name, "Maya Rose");
    }
}

TEST_F(ShellTest, NamesAreTakenAsTyped) {
    struct Case {
        std::string typed, first;
    } cases[] = {{"Ann Lee", "Ann"}, {"Ann", "Ann"}, {"   ", ""}, {" Bo", ""}, {"Ann  Lee ", "Ann"}};
    for (const auto& c : cases) {
        Program fresh;
        // No player file is written here, so start-up creates an empty one and every name is new.
        fresh.ctx().open("startup_form");
        for (int i = 0; i < 3; ++i) fresh.window<startup_form>("startup_form").timer("Timer1").fire();
        auto& w = fresh.window<name_form>("name_form");
        w.text_box("player_name_textbox").set_text(c.typed);
        w.ok_button_Click();
        EXPECT_EQ(fresh.state().player_name, c.typed);
        EXPECT_EQ(fresh.state().player_first_name, c.first) << '"' << c.typed << '"';
        EXPECT_TRUE(fresh.is_open("welcome_form"));
    }
}

TEST_F(ShellTest, ReturningPlayersGoBackToTheirLastGame) {
    struct Case {
        int code;
        const char* window;
        int seconds;
    } cases[] = {{3, "threeDM", 150}, {1, "threeDM", 150}, {6, "threeD4", 240}, {12, "threeDS", 240}};
    for (const auto& c : cases) {
        Program fresh;
        // The game windows are registered so opening them works; no_solution_form is registered
        // only so the test can check it stays shut.
        for (const char* w : {"threeDM", "threeD4", "threeDS", "no_solution_form"}) stand_in(fresh, w);
        // Two records for Ann. The last one decides the code, the time-trial flag and the 1000
        // delay, while games_played counts both records, giving 2.
        fresh.write_player_file(line("Ann", -2, false, 15) + line("Ann", c.code, true, 1000));
        fresh.ctx().open("startup_form");
        for (int i = 0; i < 3; ++i) fresh.window<startup_form>("startup_form").timer("Timer1").fire();
        auto& w = fresh.window<name_form>("name_form");
        // Entry 0 is Ann, the only name listed.
        w.list_box("player_name_list").double_click_entry(0);
        EXPECT_TRUE(fresh.is_open(c.window)) << c.code;
        EXPECT_FALSE(fresh.is_open("name_form"));
        EXPECT_FALSE(fresh.is_open("no_solution_form"));
        EXPECT_EQ(fresh.state().game_code, c.code);
        EXPECT_EQ(fresh.state().time_trial_seconds, c.seconds);
        EXPECT_EQ(fresh.state().game_type, TIME_TRIAL);
        EXPECT_EQ(fresh.state().hint_delay, 1000);
        EXPECT_EQ(fresh.state().games_played, 2);
    }
}

TEST_F(ShellTest, AReturningWarmUpPlayerIsWelcomedWithThatWarmUp) {
    // Ann's last record has code -3 with time trial on, so she is welcomed instead of being sent
    // straight into a game. The instructions are marked as already seen.
    auto& w = start(line("Ann", 5, false, 30) + line("Ann", -3, true, 45));
    p.sound().played.clear();
    w.list_box("player_name_list").double_click_entry(0);
    p.settle();
    EXPECT_EQ(p.sound().played, std::vector<std::string>{"Musica.wav"});
    EXPECT_EQ(p.state().game_code, -3);
    EXPECT_TRUE(p.state().time_trial_game);
    EXPECT_TRUE(p.state().seen_puzzle_instructions);
    EXPECT_EQ(p.window<welcome_form>("welcome_form").label("welcome_label").caption(), "Welcome, Ann!!!");
}

TEST_F(ShellTest, DoubleClickWithoutAnEntryDoesNothing) {
    auto& w = start(line("Ann", 1, false, 30));
    // Index -1 stands for a double-click that did not land on any entry.
    w.list_box("player_name_list").double_click_entry(-1);
    EXPECT_TRUE(p.is_open("name_form"));
    EXPECT_EQ(p.state().player_name, "");
}

TEST_F(ShellTest, SignInExitEndsAtOnceAndTheCloseBoxAsksFirst) {
    auto& w = start("");
    // The exit button asks the quit question too; answering No keeps the sign-in window open.
    p.boxes().will_answer(Answer::No);
    w.exit_command_Click();
    EXPECT_EQ(p.boxes().asked.back(), QUIT_BOX);
    EXPECT_TRUE(p.is_open("name_form"));
    p.boxes().will_answer(Answer::Yes);
    // Yes at the close box shows the farewell, and the program ends only when that farewell
    // unloads.
    w.close_box();
    EXPECT_TRUE(p.is_open("Good_bye_form"));
    EXPECT_FALSE(p.ctx().ended());
    p.ctx().find("Good_bye_form")->unload();
    EXPECT_TRUE(p.ctx().ended());
}

TEST_F(ShellTest, SignInExitYesEndsWithoutTheFarewell) {
    auto& w = start("");
    p.boxes().will_answer(Answer::Yes);
    // Yes at the exit button ends the program at once and never opens the farewell.
    w.exit_command_Click();
    EXPECT_TRUE(p.ctx().ended());
    EXPECT_EQ(p.ctx().find("Good_bye_form"), nullptr);
}

// ------------------------------------------------------------ welcome

TEST_F(ShellTest, WelcomeGreetsAndTheFaceFollowsTheGreeting) {
    sign_in_new("Christopher Robin");
    auto& w = p.window<welcome_form>("welcome_form");
    Label& greeting = w.label("welcome_label");
    // Only the first name, up to the space, appears in the greeting.
    EXPECT_EQ(greeting.caption(), "Welcome, Christopher!!!");
    // The face sits 20 pixels to the right of the greeting's right edge, so it moves along with
    // the length of the name.
    EXPECT_EQ(w.image("happy_face_image").left(), greeting.left() + greeting.width() + 20);
    EXPECT_EQ(w.image("happy_face_image").top(), 25);
    for (const char* b : {"basic_button", "intermediate_button", "advanced_button", "main_game_command",
                          "grand_overview_button", "exit_command"}) {
        EXPECT_EQ(w.button(b).pointer(), Pointer::Hand) << b;
    }
    EXPECT_TRUE(w.enabled());
}

TEST_F(ShellTest, WelcomeButtonsLeadIntoTheGamesThroughTheirTutorialsOnce) {
    for (const char* w : {"multple_choice_instructions_form", "Multiple_Choice_form", "instructions_form", "threeDM",
                          "basic_warmup_selection_form", "grand_overview_form"}) {
        stand_in(p, w);
    }
    struct Case {
        const char* button;
        int code;
        const char* first;
        const char* then;
    } cases[] = {{"intermediate_button", -1, "multple_choice_instructions_form", "Multiple_Choice_form"},
                 {"advanced_button", 0, "multple_choice_instructions_form", "Multiple_Choice_form"}};
    sign_in_new("Ann");
    for (const auto& c : cases) {
        for (const char* expected : {c.first, c.then}) {
            // Each round starts with every form discarded and a newly opened welcome, so the only
            // thing carried over between clicks is the shared state.
            for (Form* f : p.ctx().open_forms()) f->discard();
            p.settle();
            auto* w = static_cast<welcome_form*>(p.ctx().open("welcome_form"));
            // The first click on a button opens its instructions, and the second click on the same
            // button goes straight to the game; game_code is set the same way both times.
            testing_support::click(*w->button(c.button).push_button());
            p.settle();
            EXPECT_TRUE(p.is_open(expected)) << c.button;
            EXPECT_FALSE(p.is_open("welcome_form")) << c.button;
            EXPECT_EQ(p.state().game_code, c.code);
        }
    }
}

TEST_F(ShellTest, MainPuzzleGamesShowsTheTutorialToANewPlayerAndLevelOneAfter) {
    stand_in(p, "instructions_form");
    stand_in(p, "threeDM");
    sign_in_new("Ann");
    // For a new player this opens the instructions and sets game_code to -1.
    p.window<welcome_form>("welcome_form").main_game_command_Click();
    EXPECT_TRUE(p.is_open("instructions_form"));
    EXPECT_EQ(p.state().game_code, -1);

    // Once the instructions are marked as seen, the same button opens threeDM at code 1 with 150
    // seconds.
    p.state().seen_puzzle_instructions = true;
    p.ctx().find("instructions_form")->discard();
    p.settle();
    p.ctx().open("welcome_form");
    p.window<welcome_form>("welcome_form").main_game_command_Click();
    EXPECT_TRUE(p.is_open("threeDM"));
    EXPECT_EQ(p.state().game_code, 1);
    EXPECT_EQ(p.state().time_trial_seconds, 150);
}

TEST_F(ShellTest, BasicWaitsDisabledBehindTheChooserAndOverviewOpensAbove) {
    stand_in(p, "basic_warmup_selection_form");
    stand_in(p, "grand_overview_form");
    sign_in_new("Ann");
    auto& w = p.window<welcome_form>("welcome_form");
    // The overview opens on top of the welcome and leaves it usable.
    w.grand_overview_button_Click();
    EXPECT_TRUE(p.is_open("grand_overview_form"));
    EXPECT_TRUE(w.enabled());
    // The basic chooser leaves the welcome open but disabled behind it.
    w.basic_button_Click();
    EXPECT_TRUE(p.is_open("basic_warmup_selection_form"));
    EXPECT_TRUE(p.is_open("welcome_form"));
    EXPECT_FALSE(w.enabled());
}

TEST_F(ShellTest, LeadingToAWindowThatIsNotThereLeavesEverythingAsItWas) {
    sign_in_new("Ann");
    auto& w = p.window<welcome_form>("welcome_form");
    // move_on_to returns false for a name with no registered window. The welcome stays open and
    // its moving_on flag is left false.
    EXPECT_FALSE(w.move_on_to("no_such_window"));
    p.settle();
    EXPECT_TRUE(p.is_open("welcome_form"));
    EXPECT_FALSE(w.moving_on);
}

TEST_F(ShellTest, WelcomeCloseBoxAsksAndYesSaysGoodbye) {
    // " Bo" has an empty first name, so the farewell reads "Goodbye, !!!".
    sign_in_new(" Bo");
    auto& w = p.window<welcome_form>("welcome_form");
    p.boxes().will_answer(Answer::No);
    w.close_box();
    EXPECT_TRUE(p.is_open("welcome_form"));
    p.boxes().will_answer(Answer::Yes);
    w.close_box();
    EXPECT_FALSE(p.is_open("welcome_form"));
    auto& bye = p.window<Good_bye_form>("Good_bye_form");
    EXPECT_EQ(bye.label("goodbye_label").caption(), "Goodbye, !!!");
    EXPECT_EQ(bye.caption(), "  Quorbit");
    // Continue ends the program and leaves no forms open.
    bye.CONTINUE_COMMAND_Click();
    EXPECT_TRUE(p.ctx().ended());
    EXPECT_TRUE(p.ctx().open_forms().empty());
}

TEST_F(ShellTest, SoundOffSilencesTheClickSound) {
    auto& w = start("");
    // With sound off, OK plays nothing, not even the welcome music.
    p.state().sound_on = false;
    p.sound().played.clear();
    w.text_box("player_name_textbox").set_text("Ann");
    w.ok_button_Click();
    EXPECT_TRUE(p.sound().played.empty());
}

// The farewell's white texts lie on dark sky: no bright part of its picture
// (the sun, a star) lies under any of them, nor under the Exit button.
TEST_F(ShellTest, TheFarewellPictureLeavesTheTextsOnDarkSky) {
    // A long name makes the goodbye label wide, so it covers more of the picture.
    p.state().sign_in("Maximilian Alexander");
    Form* bye = p.ctx().open("Good_bye_form");
    ASSERT_NE(bye, nullptr);
    QImage sky(bye->client()->size(), QImage::Format_RGB32);
    // Renders the farewell's client area into an image so its pixels can be checked.
    bye->client()->render(&sky, QPoint(), QRegion(), {});
    for (const char* name : {"goodbye_label", "enjoy_label", "Label1", "Label2", "CONTINUE_COMMAND"}) {
        // The geometry is clipped to the image so every pixel read below is in range; an empty
        // result means the control is off the picture.
        QRect place = bye->control(name).geometry() & sky.rect();
        ASSERT_FALSE(place.isEmpty()) << name;
        int brightest = 0;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x) brightest = std::max(brightest, qGray(sky.pixel(x, y)));
        }
        // Every pixel under each text and under the Exit button must have a gray level below 100.
        EXPECT_LT(brightest, 100) << name;
    }
}

TEST(Pictures, EveryPictureTheLayoutsNameExists) {
    // Each picture name the layouts refer to must be found by picture_exists.
    for (const char* name : {"splash", "goodbye", "quorbit_icon", "hand", "happy_face", "welcome_star", "book",
                             "sign_in"}) {
        EXPECT_TRUE(picture_exists(name)) << name;
    }
    // The splash picture must have exactly this size.
    EXPECT_EQ(picture_size("splash"), QSize(536, 284));
}

}  // namespace
