#include "shell/record_game.h"

#include "forms/context.h"
#include "shell/player_file.h"

namespace quorbit {

void record_game(forms::Context& ctx, int score) {
    if (append_game_record(ctx.state, score, ctx.clock().date_text(), ctx.directory)) return;
    if (ctx.told_games_unsaved) return;
    ctx.told_games_unsaved = true;
    ctx.tell("Your game could not be saved: the player file math.txt cannot be written in this folder.  You can "
             "go on playing, but your scores will not be kept.",
             "Quorbit", forms::Icon::Exclamation);
}

}  // namespace quorbit
