// The score board: figures and titles, the ladders, the promotion screen and
// Play Same Level Again.
#include <sstream>

#include "harness.h"
#include "scores/show_scores_form.h"
#include "shell/player_file.h"

using namespace forms;
using namespace quorbit;
using testing_support::Program;

namespace {

// Builds player-file content by joining the encoded records, all with the same date and last
// field.
std::string lines(const std::string& name, int code, bool time_trial, std::initializer_list<int> scores) {
    std::string out;
    for (int score : scores) out += encode_game_record(GameRecord{name, "12-01-2026", code, time_trial, score, 30});
    return out;
}

struct BoardTest : ::testing::Test {
    Program p;
    // Every board test is played as "Ann Lee", so captions use the first name "Ann".
    void SetUp() override { p.state().sign_in("Ann Lee"); }
    // Opens the board as a game window does after appending its record.
    show_scores_form& board(int code, bool time_trial, int final_score, const std::string& file) {
        p.write_player_file(file);
        p.state().game_code = code;
        p.state().set_mode(time_trial ? TIME_TRIAL : TEN_PROBLEM);
        p.state().final_score = final_score;
        auto* w = dynamic_cast<show_scores_form*>(p.ctx().open("show_scores_form"));
        if (!w) throw std::runtime_error("the board did not open");
        return *w;
    }
    // Whether ladder label i is visible.
    bool shown(show_scores_form& w, int i) { return w.label("rank_name_label", i).visible(); }
};

TEST_F(BoardTest, ShowsThisGameTheBestAndTheAverageWithTheirTitles) {
    // The "ann lee" line does not match, so the average is (1000 + 1100 + 999) / 3 = 1033,
    // truncated.
    auto& w = board(7, false, 999, lines("Ann Lee", 7, false, {1000, 1100, 999}) + lines("ann lee", 7, false, {1300}));
    EXPECT_EQ(w.caption(), "Quorbit / 4 Numbers Puzzle Game / Ann Playing");
    EXPECT_EQ(w.label("level_label").caption(), "4 Numbers Game");
    EXPECT_EQ(w.label("level_number_label").caption(), " LEVEL 3");
    EXPECT_EQ(w.label("level_number_black").caption(), " LEVEL 3");
    EXPECT_EQ(w.label("player_score").caption(), " 999");
    EXPECT_EQ(w.label("player_score").left(), 127);
    EXPECT_EQ(w.label("player_score_black").pos(), w.label("player_score").pos() + QPoint(1, 1));
    EXPECT_EQ(w.label("player_highest_score").caption(), " 1100");
    // A four-digit best score sits at 1785 / 15 = 119.
    EXPECT_EQ(w.label("player_highest_score").left(), 1785 / 15);  // four digits keep their place
    EXPECT_EQ(w.label("player_average_score").caption(), " 1033");
    EXPECT_EQ(w.label("your_last_10_game_label").caption(), "YOUR LAST  3 GAME");
    EXPECT_EQ(w.label("rank_for_10_label").caption(), "For Your Last  3 Games");
    EXPECT_EQ(w.label("high_scores_label").caption(), "Your Highest Scores:   1100    1000    999   ");
    EXPECT_TRUE(w.container("last_panel").visible());
    EXPECT_EQ(p.sound().played, std::vector<std::string>{"5applaus.wav"});
}

TEST_F(BoardTest, TitlesFollowTheGameCode) {
    struct Case {
        int code;
        const char* level;
        const char* number;
        const char* caption;
    } cases[] = {
        {-3, "Basic Warm-up Game", " Subtraction", "Quorbit / Basic Warm-up Game  - Subtraction / Ann Playing"},
        {-1, "Warm-up Game", "Intermediate ", "Quorbit / Intermediate Warm-up Game / Ann Playing"},
        {0, "Warm-up Game", "Advanced", "Quorbit / Warm-up Game / Ann Playing"},
        {2, "3 Numbers Game", " LEVEL 2", "Quorbit / 3 Numbers Puzzle Game / Ann Playing"},
        {12, "5 Numbers Game", " LEVEL 4", "Quorbit / 5 Numbers Puzzle Game / Ann Playing"},
    };
    // A fresh Program for each code, so no state or file from one case reaches the next.
    for (const auto& c : cases) {
        Program fresh;
        fresh.state().sign_in("Ann Lee");
        fresh.state().game_code = c.code;
        auto& w = dynamic_cast<show_scores_form&>(*fresh.ctx().open("show_scores_form"));
        EXPECT_EQ(w.label("level_label").caption(), c.level);
        EXPECT_EQ(w.label("level_number_label").caption(), c.number);
        EXPECT_EQ(w.caption(), c.caption);
    }
}

TEST_F(BoardTest, AFirstGameHasNoAverageToShow) {
    auto& w = board(1, false, 640, lines("Ann Lee", 1, false, {640}));
    EXPECT_FALSE(w.container("last_panel").visible());
    EXPECT_FALSE(w.container("your_last_10_game_container").visible());
}

// Rank 7: on tick t the label t - 1 is hidden and all others are shown, so the gap walks down the
// ladder.
TEST_F(BoardTest, TheGapWalksDownToTheRankWhichThenBlinksForever) {
    auto& w = board(4, false, 1230, lines("Ann Lee", 4, false, {1230}));
    ASSERT_EQ(w.game_rank, 7);
    for (int t = 1; t <= 7; ++t) {
        w.Timer1_Timer();
        for (int i = 0; i < 8; ++i) EXPECT_EQ(shown(w, i), i != t - 1) << "tick " << t << " label " << i;
    }
    w.Timer1_Timer();  // the eighth tick: the top rank blinks, hidden on even ticks
    EXPECT_TRUE(shown(w, 6));
    EXPECT_FALSE(shown(w, 7));
    EXPECT_FALSE(w.label("rank_name_background", 7).visible());
    w.Timer1_Timer();
    EXPECT_TRUE(shown(w, 7));
    // 10,001 more ticks leave game_ladder_tick bounded and the blink on an even tick, so label 7
    // is hidden.
    for (int i = 0; i < 10'001; ++i) w.Timer1_Timer();
    EXPECT_LE(w.game_ladder_tick, 7 + 2);
    EXPECT_FALSE(shown(w, 7));  // still blinking in step
    EXPECT_EQ(w.label("rank_name_label", 7).caption(), "  1230   ZENITHAR");
}

TEST_F(BoardTest, RankZeroBlinksFromTheFirstTick) {
    auto& w = board(1, false, 100, lines("Ann Lee", 1, false, {100}));
    // Rank 0 has no rows to walk, so its label shows on tick 1 and hides on tick 2.
    w.Timer1_Timer();
    EXPECT_TRUE(shown(w, 0));
    w.Timer1_Timer();
    EXPECT_FALSE(shown(w, 0));
}

TEST_F(BoardTest, TimeTrialLaddersUseTheirOwnCaptions) {
    auto& w = board(2, true, 400, lines("Ann Lee", 2, true, {300, 400}));
    // Labels 8 to 15 repeat the ladder: 11 and 15 carry the captions of ranks 3 and 7.
    EXPECT_EQ(w.label("rank_name_label", 7).caption(), "  1250   ZENITAR");
    EXPECT_EQ(w.label("rank_name_label", 11).caption(), "    450   CALCULATOR");
    EXPECT_EQ(w.label("rank_name_background", 15).caption(), "  1250   ZENITAR");
    EXPECT_EQ(w.label("rank_name_background", 3).pos(), w.label("rank_name_label", 3).pos() + QPoint(1, 1));
    // 400 and the average 350 both lie between 300 and 450, so each has rank 2.
    EXPECT_EQ(w.game_rank, 2);
    EXPECT_EQ(w.average_rank, 2);
}

TEST_F(BoardTest, APromotionIsAnnouncedForTenSecondsEvenWithoutSound) {
    p.state().sound_on = false;
    // Ten games averaging 899, then 960: the recent average is 905.1.
    auto& w = board(3, false, 960,
                    lines("Ann Lee", 3, false, {899, 899, 899, 899, 899, 899, 899, 899, 899, 899, 960}));
    Container& screen = w.container("Promotion_screen_container");
    EXPECT_TRUE(screen.visible());
    EXPECT_EQ(w.label("congratulations_label").caption(), "Congratulations, Ann!!!!");
    EXPECT_EQ(w.label("old_rank_label").caption(), "Your old rank was PLAYER.");
    EXPECT_EQ(w.label("new_rank_label").caption(), "Your new rank is VETERAN.");
    // The sting is recorded even with sound_on false.
    EXPECT_EQ(p.sound().played, std::vector<std::string>{"ds9sting.wav"});
    // The screen is still shown at 9.9 seconds and is gone once 10 seconds have passed.
    p.clock().advance(9'900);
    w.Timer1_Timer();
    EXPECT_TRUE(screen.visible());
    p.clock().advance(100);
    w.Timer1_Timer();
    EXPECT_FALSE(screen.visible());
}

TEST_F(BoardTest, NoPromotionOnAHalfRoundedAverage) {
    // The previous ten average 899.5, rounded to 900; the recent 900.6 stays veteran.
    auto& w = board(3, false, 910, lines("Ann Lee", 3, false, {899, 899, 899, 899, 899, 900, 900, 900, 900, 900, 910}));
    EXPECT_FALSE(w.container("Promotion_screen_container").visible());
}

TEST_F(BoardTest, LeavingDuringThePromotionIsSafe) {
    p.state().seen_puzzle_instructions = true;
    auto& w = board(3, false, 960,
                    lines("Ann Lee", 3, false, {899, 899, 899, 899, 899, 899, 899, 899, 899, 899, 960}));
    // Picks a level from the Game menu while the promotion screen is up; once settled, only the
    // game window is open.
    w.menu_of_game().item("three_number_level_menu", 0).click();
    p.settle();
    EXPECT_FALSE(p.is_open("show_scores_form"));
    EXPECT_TRUE(p.is_open("threeDM"));
}

TEST_F(BoardTest, WithoutAPlayerFileTheGameIsStillShown) {
    // A directory put in the player file's place makes the file unreadable; 1040 still ranks 3,
    // between 1000 and 1100.
    std::filesystem::remove(p.player_file());
    std::filesystem::create_directory(p.player_file());
    auto& w = board(1, false, 1040, "");
    EXPECT_EQ(w.label("player_score").caption(), " 1040");
    EXPECT_EQ(w.label("player_highest_score").caption(), " 0");
    EXPECT_EQ(w.game_rank, 3);
}

TEST_F(BoardTest, PlaySameLevelAgainOpensTheGameAfresh) {
    auto& w = board(2, false, 900, lines("Ann Lee", 2, false, {900}));
    // A nonzero problem number checks that playing again resets it to 0 while keeping the game
    // code.
    p.state().problem_number = 10;
    w.button("PLAY_AGAIN_COMMAND").fire_click();
    p.settle();
    EXPECT_FALSE(p.is_open("show_scores_form"));
    EXPECT_TRUE(p.is_open("threeDM"));
    EXPECT_EQ(p.state().problem_number, 0);
    EXPECT_EQ(p.state().game_code, 2);
}

TEST_F(BoardTest, TheBoardHasOnlyGameHelpAndExit) {
    auto& w = board(1, false, 900, "");
    std::vector<std::string> top;
    for (const auto& m : w.menu_bar().items()) {
        // Only items with no parent are top-level menus.
        if (!m->parent()) top.push_back(m->caption());
    }
    EXPECT_EQ(top, (std::vector<std::string>{"Game", "Help", "Exit"}));
}

}  // namespace
