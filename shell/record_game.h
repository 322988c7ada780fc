// Saving a finished game in the player file, for every game window.
#pragma once

namespace forms {
class Context;
}

namespace quorbit {

// Appends the game's record with its final total. When the file cannot be
// written, the player is told once in the run that games are not being saved,
// and why where the system says (a full disk, no permission, a read-only
// disk) or another copy of the program is busy with the file; the shared
// state changes all the same.
void record_game(forms::Context& ctx, int score);

}  // namespace quorbit
