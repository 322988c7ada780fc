// The player file "math.txt": one line per finished Ten Problem or Time Trial
// game, only ever appended to.
//
//   "Ann Lee","12-14-2026",3,#FALSE#,1125,30<CR><LF>
//
// Every reader goes one physical line at a time and skips a line it cannot
// read whole (wrong number of fields, a field of the wrong kind, an empty name,
// a game code or hint delay the program never writes), so one bad line never
// spoils the rest.
// No failure of the file stops the program: operations report it and go on.
// Anything in the file's place that is not a regular file (after following
// links: a FIFO, a device, a directory) is never read from or written to.
//
// Several copies of the program may share one file: an append goes out as one
// write under the file's lock, taken exclusive, so lines never tear or mix.
// Readers read without the lock, and take it shared only for a last line
// without line end, which may be another copy's line not written whole yet.
// Neither waits for ever: a reader that cannot have the lock passes over that
// last line, and an append that cannot have it writes nothing and tells that
// the file is busy. On a file system without locks, reading and appending go
// on without them.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/game_state.h"

namespace quorbit {

inline constexpr const char* PLAYER_FILE_NAME = "math.txt";

// The longest line a reader takes, its line end (LF or CR LF) not counted. A
// longer line is no record the program wrote: readers pass over it without
// holding it, and appending refuses to write one.
inline constexpr std::size_t LONGEST_LINE = 1 << 20;

struct GameRecord {
    std::string player_name;
    std::string game_date;
    int game_code = 0;
    bool time_trial_game = false;
    int score = 0;
    int hint_delay = 30;
};

// One line (without its line end) read as a record; nothing when it is malformed.
// Text that is not valid UTF-8 is taken as Windows-1252 and turned into UTF-8.
std::optional<GameRecord> parse_game_record(std::string_view line);
// The record as written to the file, CR LF included.
std::string encode_game_record(const GameRecord& record);
// Every well-formed record of the file at path, in file order; empty when the
// file is missing or unreadable.
std::vector<GameRecord> read_game_records(const std::string& path);
// The well-formed records of one player (name equal character for character),
// in file order, one at a time, holding no more than one line in memory; the
// record passed is valid only during the call. The other players' lines are
// passed over without a full read.
void for_each_player_record(const std::string& path, std::string_view player_name,
                            const std::function<void(const GameRecord&)>& on_record);

// A name the file's format can carry: no double quote, no control character.
bool storable_player_name(std::string_view name);

// Creates the player file empty when it is missing; an existing file is left
// as it is. Sets player_file_name. False when the file could not be created,
// or when something else than a regular file stands in its place.
bool create_player_file(GameState& state, const std::string& directory = ".");
// Fills player_names with every distinct name, in the order of its first line.
void scan_player_names(GameState& state, const std::string& directory = ".");
// Restores the signed-in player's mode, hint delay, first-time flags and game
// count from the player's lines, and returns the game code of the last one
// (0 when the player has no line).
int restore_returning_player(GameState& state, const std::string& directory = ".");

// Why a line could not be written, where the system says why.
enum class WriteTrouble {
    None,
    NoSpace,       // the disk, or the user's share of it, is full
    NoPermission,  // the file or its folder may not be changed by this user
    ReadOnly,      // the disk can only be read
    Busy,          // another copy of the program held the file's lock for
                   // longer than an append waits
    Other,         // any other failure, and a record the file cannot carry
};

struct AppendResult {
    bool written = false;
    WriteTrouble trouble = WriteTrouble::None;
    explicit operator bool() const { return written; }
};

// Appends the record of the game that has just ended and updates final_score,
// games_played (which stops at the largest int) and played_time_trial, whether
// or not the line could be written. When it could not, the file is as it was,
// a last line cut short not closed either; only on a file system without
// locks, where another copy may append in the meantime, can a part of the line
// written before a full disk stay behind, followed by that copy's line.
AppendResult append_game_record(GameState& state, int score, const std::string& date,
                                const std::string& directory = ".");

namespace detail {
// The write(2) that appending goes through: it returns the bytes written, or
// -1 with errno set. Tests put another in its place to play a full disk or an
// interrupted write.
using WriteCall = long (*)(int fd, const void* data, std::size_t size);
extern WriteCall player_file_write;
// The flock(2) that the file's lock goes through, always asked not to block:
// 0, or -1 with errno set. Tests put another in its place to play a file
// system without locks.
using LockCall = int (*)(int fd, int operation);
extern LockCall player_file_lock;
// Called each time the lock was found held by another copy, with the tries
// so far and the time since the first: waits a little and returns true to try
// again, or returns false to give up. The program's own gives up after two
// seconds. Tests put another in its place to give up at once, or to let the
// holder finish first.
using LockWaitCall = bool (*)(int tries, std::chrono::steady_clock::duration waited);
extern LockWaitCall player_file_lock_wait;
}  // namespace detail

}  // namespace quorbit
