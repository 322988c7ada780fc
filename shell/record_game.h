// Saving a finished game in the player file, for every game window.
#pragma once

namespace forms {
class Context;
}

namespace quorbit {

// Appends the game's record with its final total; the shared state changes
// whether or not it could be. When the file cannot be written, the player is
// told that games are not being saved, and why where the system says (a full
// disk, no permission, a read-only disk), once for as long as nothing else is
// told. When another copy of the program keeps the file busy, the player is
// told that this game was not saved, and that later ones will be.
void record_game(forms::Context& ctx, int score);

}  // namespace quorbit
