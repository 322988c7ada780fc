#include "shell/record_game.h"

#include "forms/context.h"
#include "shell/player_file.h"

namespace quorbit {

namespace {

// Why the game was not saved, in words a child or a parent can act on.
const char* why_not_saved(WriteTrouble trouble) {
    switch (trouble) {
        case WriteTrouble::NoSpace:
            return "the disk is full.";
        case WriteTrouble::NoPermission:
            return "you do not have permission to change the player file math.txt in this folder.";
        case WriteTrouble::ReadOnly:
            return "the player file math.txt is on a disk that can only be read, not written.";
        case WriteTrouble::Busy:
            return "the player file math.txt is busy, because another copy of Quorbit is using it.";
        default:
            return "the player file math.txt cannot be written in this folder.";
    }
}

}  // namespace

void record_game(forms::Context& ctx, int score) {
    AppendResult result = append_game_record(ctx.state, score, ctx.clock().date_text(), ctx.directory);
    if (result.written) return;
    // A busy file is soon free again; any other trouble lasts, and is told
    // once, while nothing else has been told since: the player then knows
    // that the scores are not being kept.
    const bool passing = result.trouble == WriteTrouble::Busy;
    const std::string text = std::string("Your game could not be saved: ") + why_not_saved(result.trouble) +
                             (passing ? "  Your next games will be saved once the file is free."
                                      : "  You can go on playing, but your scores will not be kept.");
    if (!passing && text == ctx.last_told_unsaved) return;
    ctx.last_told_unsaved = text;
    ctx.tell(text, "Quorbit", forms::Icon::Exclamation);
}

}  // namespace quorbit
