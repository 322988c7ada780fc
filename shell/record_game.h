// Saving a finished game in the player file, for every game window.
#pragma once

namespace forms {
class Context;
}

namespace quorbit {

// Appends the game's record with its final total; the shared state changes
// whether or not it could be. A game that could not be saved is told, with
// the reason where the system gives one the player can act on (a full disk,
// no permission, a read-only disk, a file kept busy by another copy of the
// program) and what that means for the games after it. It is told whenever
// the game before it was saved or another message has been shown since the
// last such message: only a lasting trouble that the last message shown
// already told is not told again.
void record_game(forms::Context& ctx, int score);

}  // namespace quorbit
