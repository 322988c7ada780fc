#include "shell/record_game.h"

#include "forms/context.h"
#include "shell/player_file.h"

namespace quorbit {

namespace {

// Why the game was not saved, in words a child or a parent can act on, and
// what that means for the games after it.
const char* why_not_saved(WriteTrouble trouble) {
    switch (trouble) {
        case WriteTrouble::NoSpace:
            return "the disk is full.  You can go on playing, but games are not kept while the disk is full.";
        case WriteTrouble::NoPermission:
            return "you do not have permission to change the player file math.txt in this folder.  You can go on "
                   "playing, but games are not kept until you have that permission.";
        case WriteTrouble::ReadOnly:
            return "the player file math.txt is on a disk that can only be read, not written.  You can go on "
                   "playing, but games are not kept while that disk can only be read.";
        case WriteTrouble::Busy:
            return "the player file math.txt is busy, because another copy of Quorbit is using it.  Your next "
                   "games will be saved once the file is free.";
        default:
            return "the player file math.txt cannot be written in this folder.  You can go on playing, but games "
                   "are not kept while it cannot be written.";
    }
}

}  // namespace

void record_game(forms::Context& ctx, int score) {
    AppendResult result = append_game_record(ctx.state, score, ctx.clock().date_text(), ctx.directory);
    if (result.written) {
        ctx.told_unsaved.reset();
        return;
    }
    const std::string text = std::string("Your game could not be saved: ") + why_not_saved(result.trouble);
    // A busy file is soon free again, so each game it costs is told. A lasting
    // trouble is not told again while the last message shown still says so.
    const bool passing = result.trouble == WriteTrouble::Busy;
    if (!passing && ctx.told_unsaved && ctx.told_unsaved->text == text &&
        ctx.told_unsaved->shown == ctx.messages_shown())
        return;
    ctx.tell(text, "Quorbit", forms::Icon::Exclamation);
    ctx.told_unsaved = forms::Context::UnsavedTold{text, ctx.messages_shown()};
}

}  // namespace quorbit
