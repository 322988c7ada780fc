// The score board: this game's score, the highest score, the recent average,
// the two rank ladders, the promotion screen and Play Same Level Again.
#pragma once

#include <cstdint>
#include <memory>

#include "scores/score_statistics.h"
#include "shell/game_menu.h"
#include "shell/quitting.h"

namespace quorbit {

class show_scores_form : public MainForm {
public:
    explicit show_scores_form(forms::Context& ctx);

    void Form_Load() override;
    void Timer1_Timer();
    void PLAY_AGAIN_COMMAND_Click();

    GameMenu& menu_of_game() { return *menu_; }
    const ScoreStatistics& statistics() const { return statistics_; }

    int game_rank = 0;
    int average_rank = 0;
    int game_ladder_tick = 0;
    int average_ladder_tick = 0;

    // How long the promotion screen stays, in milliseconds.
    static constexpr int PROMOTION_MS = 10'000;

private:
    void show_number(const char* name, long long value);
    void step_ladder(int first_label, int target, int& tick);
    void show_rank_label(int index, bool on);

    std::unique_ptr<GameMenu> menu_;
    ScoreStatistics statistics_;
    bool promotion_showing_ = false;
    std::int64_t promotion_shown_at_ = 0;
};

}  // namespace quorbit
