#include "shell/player_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace quorbit {

namespace {

std::string file_path(const std::string& directory) {
    return directory + "/" + PLAYER_FILE_NAME;
}

// ---------------------------------------------------------------------------
// Text encodings

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Every byte below 0x80: plain ASCII, the usual case, looked at eight bytes
// at a time.
bool all_ascii(std::string_view text) {
    const char* p = text.data();
    const std::size_t size = text.size();
    std::uint64_t bytes = 0;
    std::uint64_t eight = 0;
    std::size_t k = 0;
    for (; k + 8 <= size; k += 8) {
        std::memcpy(&eight, p + k, 8);
        bytes |= eight;
    }
    if (k < size && size >= 8) {
        // The last eight bytes, some of them looked at already.
        std::memcpy(&eight, p + size - 8, 8);
        bytes |= eight;
    } else {
        for (; k < size; ++k) bytes |= static_cast<unsigned char>(p[k]);
    }
    return (bytes & 0x8080808080808080ULL) == 0;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool valid_utf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // Plain ASCII, the usual case, eight bytes at a time.
        std::uint64_t eight = 0;
        while (end - p >= 8 && (std::memcpy(&eight, p, 8), (eight & 0x8080808080808080ULL) == 0)) p += 8;
        if (p == end) break;
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (static_cast<std::size_t>(end - p) < length) return false;
        if (p[1] < low || p[1] > high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (!is_continuation(p[k])) return false;
        }
        p += length;
    }
    return true;
}

void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Windows-1252 bytes 0x80 to 0x9F; the five bytes the code page leaves
// undefined keep their own value, as Windows itself maps them.
constexpr char32_t CP1252_HIGH[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Older copies of the program wrote names in the Windows code page.
std::string cp1252_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else if (c < 0xA0) {
            append_utf8(out, CP1252_HIGH[c - 0x80]);
        } else {
            append_utf8(out, c);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Fields of a line

bool is_blank(char c) { return c == ' ' || c == '\t'; }

struct Field {
    std::string_view text;
    bool quoted = false;
};

// The fields of one line: as many as a record has, and room to notice one more.
struct Fields {
    static constexpr std::size_t ROOM = 7;
    std::array<Field, ROOM> field;
    std::size_t count = 0;
};

// Reads the field that starts at pos and moves pos past it and past the comma
// after it. False when a quoted field is never closed or is followed by
// anything but a comma or the line end, or when an unquoted field holds a
// double quote. `more` tells whether a comma followed.
bool next_field(std::string_view line, std::size_t& pos, Field& field, bool& more) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    more = false;
    if (pos < line.size() && line[pos] == '"') {
        std::size_t close = line.find('"', pos + 1);
        if (close == std::string_view::npos) return false;
        field.text = line.substr(pos + 1, close - pos - 1);
        field.quoted = true;
        pos = close + 1;
        if (pos < line.size()) {
            if (line[pos] != ',') return false;
            more = true;
            ++pos;
        }
        return true;
    }
    std::size_t comma = line.find(',', pos);
    std::size_t stop = comma == std::string_view::npos ? line.size() : comma;
    std::size_t last = stop;
    while (last > pos && is_blank(line[last - 1])) --last;
    field.text = line.substr(pos, last - pos);
    field.quoted = false;
    if (field.text.find('"') != std::string_view::npos) return false;
    if (comma != std::string_view::npos) {
        more = true;
        pos = comma + 1;
    }
    return true;
}

// Splits a line into its comma-separated fields. False when a field is
// malformed (next_field). Stops once more fields are found than a record has;
// the caller then knows the line is too long.
bool split_fields(std::string_view line, Fields& fields) {
    fields.count = 0;
    std::size_t pos = 0;
    bool more = true;
    while (more && fields.count < Fields::ROOM) {
        if (!next_field(line, pos, fields.field[fields.count], more)) return false;
        ++fields.count;
    }
    return true;
}

// Digits with an optional leading "-", fitting an int.
std::optional<int> whole_number(const Field& field) {
    if (field.quoted) return std::nullopt;
    std::string_view text = field.text;
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t first_digit = negative ? 1 : 0;
    if (text.size() == first_digit) return std::nullopt;
    // One past the largest magnitude an int holds, so that the most negative
    // int is read too; any longer run of digits stops there.
    constexpr std::int64_t LIMIT = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t value = 0;
    for (std::size_t k = first_digit; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
        value = value * 10 + (text[k] - '0');
        if (value > LIMIT) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<bool> boolean(const Field& field) {
    if (field.quoted) return std::nullopt;
    if (field.text == "#TRUE#") return true;
    if (field.text == "#FALSE#") return false;
    return std::nullopt;
}

bool known_game_code(int code) { return code >= -5 && code <= 12; }

bool known_hint_delay(int delay) {
    return delay == 1000 || (delay >= 5 && delay <= 60 && delay % 5 == 0);
}

bool same_record(const GameRecord& a, const GameRecord& b) {
    return a.player_name == b.player_name && a.game_date == b.game_date &&
           a.game_code == b.game_code && a.time_trial_game == b.time_trial_game &&
           a.score == b.score && a.hint_delay == b.hint_delay;
}

// ---------------------------------------------------------------------------
// Opening the file

// Closes its descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Closes it now; false when the close reports an error, as a file system
    // may do for a write it could not finish.
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Opens path (O_CREAT among the flags creates a missing file) only when it is
// a regular file, links followed; -1 otherwise, with errno telling why the
// open failed, or 0 when something else stands in the file's place. A FIFO,
// a device or a directory in its place is refused before it is opened, so
// that no open waits for a FIFO's other end and no read runs on for ever on a
// device; O_NONBLOCK and a second look at what was opened cover a file
// swapped in between the two.
int open_regular_file(const std::string& path, int flags) {
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        errno = 0;
        return -1;
    }
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        errno = 0;
        return -1;
    }
    // Of no use on a regular file: taken off, so that nothing hangs on how a
    // system treats it there.
    int status = ::fcntl(fd, F_GETFL);
    if (status >= 0 && (status & O_NONBLOCK) != 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

// read(2), going on after an interruption; 0 at the end of the file and on
// an error.
std::size_t read_some(int fd, char* data, std::size_t size) {
    for (;;) {
        ssize_t count = ::read(fd, data, size);
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) return 0;
    }
}

// ---------------------------------------------------------------------------
// The lock that copies of the program sharing the file take

// How long a reader or an append waits for another copy of the program to
// let go of the file's lock.
constexpr std::chrono::milliseconds LONGEST_LOCK_WAIT{2000};

int system_flock(int fd, int operation) { return ::flock(fd, operation); }

// Waits a little longer each time, up to a hundredth of a second, and gives
// up after LONGEST_LOCK_WAIT.
bool wait_for_lock(int tries, std::chrono::steady_clock::duration waited) {
    if (waited >= LONGEST_LOCK_WAIT) return false;
    const std::chrono::microseconds pause{100 << std::min(tries - 1, 7)};
    std::this_thread::sleep_for(std::min(pause, std::chrono::microseconds{10'000}));
    return true;
}

enum class Lock {
    Held,         // taken: it goes with the descriptor when that is closed
    Busy,         // another copy held it for longer than the wait
    Unsupported,  // the lock call fails otherwise: the file system has no locks,
                  // and no copy can take one there
};

// Takes the file's lock, shared (LOCK_SH, to read) or exclusive (LOCK_EX, to
// append), waiting while another copy holds it, as long as
// detail::player_file_lock_wait lets it.
Lock lock_file(int fd, int kind) {
    const auto start = std::chrono::steady_clock::now();
    for (int tries = 1;; ++tries) {
        if (detail::player_file_lock(fd, kind | LOCK_NB) == 0) return Lock::Held;
        if (errno != EWOULDBLOCK && errno != EINTR) return Lock::Unsupported;
        if (!detail::player_file_lock_wait(tries, std::chrono::steady_clock::now() - start)) return Lock::Busy;
    }
}

// ---------------------------------------------------------------------------
// Reading the file

// A byte-order mark that a text editor may put before the first line.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Calls on_line with every physical line of the file, line end removed. LF
// ends a line, with or without a CR before it; a last line without line end
// counts too, as a file edited by hand may end. A line longer than
// LONGEST_LINE, line end and a byte-order mark not counted, is passed over. A
// file that cannot be opened or read gives no lines.
//
// Another copy of the program may be appending a line at the same moment, and
// the file shows it a part at a time while it is written, so that only a last
// line without line end may be one not written whole yet. The file is read
// without the lock, which is taken shared only for such a line: once no
// append is under way, the line is read again from its start, with whatever
// came after it. When the lock cannot be had, the line is passed over.
template <typename OnLine>
void for_each_line(const std::string& path, OnLine&& on_line) {
    Descriptor file(open_regular_file(path, O_RDONLY));
    if (!file.valid()) return;

    // Every line comes here once, without its LF, however it was read.
    bool first = true;
    auto deliver = [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (std::exchange(first, false) && line.starts_with(BYTE_ORDER_MARK)) {
            line.remove_prefix(BYTE_ORDER_MARK.size());
        }
        if (line.size() > LONGEST_LINE) return;
        on_line(line);
    };

    // The most of a line that is held: the longest line, a byte-order mark
    // before it and its CR.
    constexpr std::size_t LONGEST_HELD = BYTE_ORDER_MARK.size() + LONGEST_LINE + 1;
    std::string pending;   // the start of a line that goes on in the next block
    bool overlong = false; // the current line has passed LONGEST_HELD
    static constexpr std::size_t BLOCK = 1 << 16;
    std::vector<char> block(BLOCK);
    // Reads on from where the file stands to its end.
    auto read_to_end = [&] {
        std::size_t count = 0;
        while ((count = read_some(file.get(), block.data(), BLOCK)) > 0) {
            const char* p = block.data();
            const char* end = p + count;
            while (p < end) {
                const auto* newline = static_cast<const char*>(std::memchr(p, '\n', end - p));
                const char* stop = newline != nullptr ? newline : end;
                auto piece = static_cast<std::size_t>(stop - p);
                if (newline != nullptr && pending.empty() && !overlong) {
                    // The whole line lies in this block.
                    deliver(std::string_view(p, piece));
                    p = newline + 1;
                    continue;
                }
                if (!overlong) {
                    if (pending.size() + piece > LONGEST_HELD) {
                        overlong = true;
                        pending.clear();
                        pending.shrink_to_fit();
                    } else {
                        pending.append(p, piece);
                    }
                }
                if (newline == nullptr) break;
                if (overlong) {
                    first = false;
                } else {
                    deliver(pending);
                }
                pending.clear();
                overlong = false;
                p = newline + 1;
            }
        }
    };
    read_to_end();
    if (pending.empty() || overlong) return;
    switch (lock_file(file.get(), LOCK_SH)) {
        case Lock::Busy:
            return;
        case Lock::Unsupported:
            break;
        case Lock::Held: {
            // No append is under way: the last line, which is all in pending,
            // is read again.
            const off_t line_start = ::lseek(file.get(), 0, SEEK_CUR) - static_cast<off_t>(pending.size());
            if (line_start < 0 || ::lseek(file.get(), line_start, SEEK_SET) != line_start) return;
            pending.clear();
            read_to_end();
            if (pending.empty() || overlong) return;
            break;
        }
    }
    deliver(pending);
}

// The line as UTF-8: the line itself, or the line turned from the Windows code
// page into scratch.
std::string_view as_utf8(std::string_view line, std::string& scratch) {
    if (valid_utf8(line)) return line;
    scratch = cp1252_to_utf8(line);
    return scratch;
}

// Reads a line into record, reusing its storage; scratch holds the line turned
// into UTF-8 when it was in the Windows code page. False, with record in no
// particular state, when the line is no record the program could have written.
bool parse_record_into(std::string_view line, GameRecord& record, std::string& scratch) {
    line = as_utf8(line, scratch);

    Fields fields;
    if (!split_fields(line, fields) || fields.count != 6) return false;
    const auto& f = fields.field;

    // A name the format cannot carry, or no name at all, is no player's.
    if (f[0].text.empty() || !storable_player_name(f[0].text)) return false;

    auto code = whole_number(f[2]);
    auto time_trial = boolean(f[3]);
    auto score = whole_number(f[4]);
    auto delay = whole_number(f[5]);
    if (!code || !known_game_code(*code)) return false;
    if (!time_trial) return false;
    if (!score || *score < 0) return false;
    if (!delay || !known_hint_delay(*delay)) return false;

    record.player_name.assign(f[0].text);
    record.game_date.assign(f[1].text);
    record.game_code = *code;
    record.time_trial_game = *time_trial;
    record.score = *score;
    record.hint_delay = *delay;
    return true;
}

// The name as a line in the Windows code page holds it; nothing when the name
// has a character that code page lacks. The inverse of cp1252_to_utf8.
std::optional<std::string> utf8_to_cp1252(std::string_view name) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(name.data());
    const auto* end = p + name.size();
    while (p < end) {
        char32_t code = *p;
        std::size_t length = code < 0x80 ? 1 : code < 0xE0 ? 2 : code < 0xF0 ? 3 : 4;
        if (static_cast<std::size_t>(end - p) < length) return std::nullopt;
        if (length > 1) {
            code &= length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07;
            for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (p[k] & 0x3F);
        }
        p += length;
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out += static_cast<char>(code);
            continue;
        }
        const char32_t* high = std::find(std::begin(CP1252_HIGH), std::end(CP1252_HIGH), code);
        if (high == std::end(CP1252_HIGH)) return std::nullopt;
        out += static_cast<char>(0x80 + (high - std::begin(CP1252_HIGH)));
    }
    return out;
}

// Tells cheaply, from a line's first field as it stands in the file, whether
// the line can be one of this player's: the field must hold the name as UTF-8
// or, for a line in the Windows code page, as that code page writes it. Only
// the lines that pass are read in full.
class NameFilter {
public:
    explicit NameFilter(std::string_view name)
        : utf8_(name), cp1252_(utf8_to_cp1252(name)) {}

    bool may_match(std::string_view line) const {
        Field first;
        std::size_t pos = 0;
        bool more = false;
        if (!next_field(line, pos, first, more) || !more) return false;
        return first.text == utf8_ || (cp1252_ && first.text == *cp1252_);
    }

private:
    std::string utf8_;
    std::optional<std::string> cp1252_;
};

// ---------------------------------------------------------------------------
// The names that the scan lists

// A word of eight bytes, each of them this one.
constexpr std::uint64_t every_byte(unsigned char byte) { return byte * 0x0101010101010101ULL; }

constexpr std::uint64_t HIGH_BITS = every_byte(0x80);
constexpr std::uint64_t LOW_BITS = every_byte(0x7F);

// Eight bytes of text as one word.
std::uint64_t eight_bytes(const char* p) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, p, 8);
    return eight;
}

// The high bit of every byte of the word that is zero, and of no other.
std::uint64_t zero_bytes(std::uint64_t eight) { return ~(((eight & LOW_BITS) + LOW_BITS) | eight | LOW_BITS); }

// How many of the word's bytes, in the order they have in memory, come before
// the first one that zero_bytes marked in marks (not 0).
unsigned bytes_before(std::uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<unsigned>(std::countr_zero(marks)) / 8;
    } else {
        return static_cast<unsigned>(std::countl_zero(marks)) / 8;
    }
}

// The word with its first count bytes in memory order (fewer than eight)
// kept and the others zero, as memcpy of those bytes into a zero word gives.
std::uint64_t first_bytes(std::uint64_t eight, unsigned count) {
    if (count == 0) return 0;
    if constexpr (std::endian::native == std::endian::little) {
        return eight & (~std::uint64_t{0} >> (64 - 8 * count));
    } else {
        return eight & (~std::uint64_t{0} << (64 - 8 * count));
    }
}

// The hash of a name, fed its bytes eight at a time, the last few padded with
// zeros: as they come in the pass that finds where a line's name ends
// (quoted_ascii_name), or from a name at hand (hash_of_name). Every bit of the
// name reaches the low bits, that choose a slot of the table.
class NameHash {
public:
    void add(std::uint64_t eight) { hash_ = (hash_ ^ eight) * 0x9E3779B97F4A7C15ULL; }

    // The hash, once every byte of a name of this size has been added.
    std::uint64_t of_size(std::size_t size) const {
        std::uint64_t hash = hash_ ^ size;
        hash = (hash ^ (hash >> 30)) * 0xBF58476D1CE4E5B9ULL;
        hash = (hash ^ (hash >> 27)) * 0x94D049BB133111EBULL;
        return hash ^ (hash >> 31);
    }

private:
    std::uint64_t hash_ = 0;
};

std::uint64_t hash_of_name(std::string_view name) {
    NameHash hash;
    std::size_t k = 0;
    for (; k + 8 <= name.size(); k += 8) hash.add(eight_bytes(name.data() + k));
    if (k < name.size()) {
        std::uint64_t last = 0;
        std::memcpy(&last, name.data() + k, name.size() - k);
        hash.add(last);
    }
    return hash.of_size(name.size());
}

// Where a line's name lies in the line, and its hash.
struct LineName {
    std::size_t start = 0;
    std::size_t size = 0;
    std::uint64_t hash = 0;
};

// Reads a line's first field when it is as the program writes it, a quoted
// name of plain ASCII followed by a comma, in one pass eight bytes at a time
// that finds the closing quote, tells ASCII and hashes the name. The field
// is then the one next_field reads. False for any other line, and for a line
// that is no record; next_field tells them apart.
bool quoted_ascii_name(std::string_view line, LineName& name) {
    std::size_t pos = 0;
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    if (pos == line.size() || line[pos] != '"') return false;
    const std::size_t start = pos + 1;
    std::size_t end = start;
    NameHash hash;
    std::uint64_t bytes = 0;  // every byte of the name, or'ed together
    for (;;) {
        const std::size_t left = line.size() - end;
        std::uint64_t eight = 0;
        if (left >= 8) {
            eight = eight_bytes(line.data() + end);
        } else {
            std::memcpy(&eight, line.data() + end, left);  // zeros after the line's end
        }
        const std::uint64_t quotes = zero_bytes(eight ^ every_byte('"'));
        if (quotes != 0) {
            const unsigned before = bytes_before(quotes);
            eight = first_bytes(eight, before);
            if (before > 0) hash.add(eight);
            bytes |= eight;
            end += before;
            break;
        }
        if (left <= 8) return false;  // never closed
        hash.add(eight);
        bytes |= eight;
        end += 8;
    }
    if ((bytes & HIGH_BITS) != 0) return false;
    if (end + 1 >= line.size() || line[end + 1] != ',') return false;
    name = {start, end - start, hash.of_size(end - start)};
    return true;
}

// The names listed so far, each found again from its text alone: an
// open-addressing table, never more than half full, whose slots hold a name's
// hash and where its bytes lie in a store of their own, the names one after
// another. A look-up reads a slot, or a few side by side, and the stored
// bytes of a name only when the hashes agree, as for another name they next
// to never do. Both lie anywhere in memory: so that a look-up need not wait
// for them, the scan has them fetched some lines ahead, the slot first
// (first_slot), the name once the slot is there (likely_name).
class ListedNames {
public:
    // names: the list, empty at first, that add() fills.
    explicit ListedNames(std::vector<std::string>& names) : names_(names), slots_(1024) {}

    // The slot where a look-up of a name with this hash starts.
    const void* first_slot(std::uint64_t hash) const { return &slots_[hash & mask()]; }

    // The listed name that a look-up of a name with this hash compares, as
    // far as the slot where it starts and the one after tell, where nearly
    // every look-up ends; empty when they tell none.
    std::string_view likely_name(std::uint64_t hash) const {
        const std::size_t k = hash & mask();
        const Slot& slot = slots_[k].hash == hash ? slots_[k] : slots_[(k + 1) & mask()];
        if (slot.hash != hash || slot.where == 0) return {};
        return stored(slot);
    }

    // hash: hash_of_name(name).
    bool contains(std::uint64_t hash, std::string_view name) const {
        for (std::size_t k = hash & mask(); slots_[k].where != 0; k = (k + 1) & mask()) {
            const Slot& slot = slots_[k];
            if (slot.hash == hash && stored(slot) == name) return true;
        }
        return false;
    }

    // Lists a name that is not listed yet, last. A listed name is never empty.
    void add(std::string_view name) {
        names_.emplace_back(name);
        const Slot slot = {hash_of_name(name), (std::uint64_t{bytes_.size()} << SIZE_BITS) | name.size()};
        bytes_.append(name);
        if (2 * names_.size() > slots_.size()) grow();
        enter(slot);
    }

private:
    // The size of a name takes the low SIZE_BITS bits of a slot's `where`,
    // and its offset in the store the others, up to 4 TB. A name is shorter
    // than its line, three times over when the line was in the Windows code
    // page, whose every byte turns into at most three bytes of UTF-8.
    static constexpr unsigned SIZE_BITS = 22;
    static_assert(3 * LONGEST_LINE < std::size_t{1} << SIZE_BITS);

    struct Slot {
        std::uint64_t hash = 0;
        std::uint64_t where = 0;  // 0 in a free slot
    };

    std::string_view stored(const Slot& slot) const {
        return {bytes_.data() + (slot.where >> SIZE_BITS),
                static_cast<std::size_t>(slot.where & ((std::uint64_t{1} << SIZE_BITS) - 1))};
    }

    std::size_t mask() const { return slots_.size() - 1; }

    void enter(const Slot& slot) {
        std::size_t k = slot.hash & mask();
        while (slots_[k].where != 0) k = (k + 1) & mask();
        slots_[k] = slot;
    }

    // Twice the slots, and every name entered anew from its slot, which holds
    // its hash. Taken in the order of the old slots, the names land in nearly
    // the same order in the new ones, which are so written from end to end
    // rather than all over.
    void grow() {
        std::vector<Slot> old(2 * slots_.size());
        std::swap(old, slots_);
        for (const Slot& slot : old) {
            if (slot.where != 0) enter(slot);
        }
    }

    std::vector<std::string>& names_;
    std::string bytes_;        // the listed names, one after another
    std::vector<Slot> slots_;  // a power of two of them
};

template <typename OnRecord>
void for_each_record(const std::string& path, OnRecord&& on_record) {
    GameRecord record;
    std::string scratch;
    for_each_line(path, [&](std::string_view line) {
        if (parse_record_into(line, record, scratch)) on_record(record);
    });
}

// ---------------------------------------------------------------------------
// Appending

bool read_byte_at(int fd, off_t offset, char& byte) {
    for (;;) {
        ssize_t count = ::pread(fd, &byte, 1, offset);
        if (count == 1) return true;
        if (count < 0 && errno == EINTR) continue;
        return false;
    }
}

// Writes text at the end of the file, which was `length` bytes long, going on
// after an interrupted or short write. When the text cannot be written whole
// (a full disk), the file is cut back to its length, so that no torn line
// stays behind; but not when it has grown by more than this text, since the
// growth is then someone else's. False when the text could not be written
// whole, with error set to the failed write's error number (0 when it gave none).
bool write_whole_or_nothing(int fd, std::string_view text, off_t length, int& error) {
    std::size_t done = 0;
    error = 0;
    while (done < text.size()) {
        long count = detail::player_file_write(fd, text.data() + done, text.size() - done);
        if (count > 0) {
            done += static_cast<std::size_t>(count);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            if (count < 0) error = errno;
            break;
        }
    }
    if (done >= text.size()) return true;
    struct stat now {};
    if (done > 0 && ::fstat(fd, &now) == 0 && now.st_size == length + static_cast<off_t>(done)) {
        while (::ftruncate(fd, length) != 0 && errno == EINTR) {
        }
    }
    return false;
}

long system_write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

// What the player can be told of a failure with this error number.
WriteTrouble trouble_of(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return WriteTrouble::NoSpace;
        case EACCES:
        case EPERM:
            return WriteTrouble::NoPermission;
        case EROFS:
            return WriteTrouble::ReadOnly;
        default:
            return WriteTrouble::Other;
    }
}

AppendResult not_written(int error) { return {false, trouble_of(error)}; }

// One more game, up to the largest count an int holds.
void count_game(int& games) {
    if (games < std::numeric_limits<int>::max()) ++games;
}

}  // namespace

namespace detail {
WriteCall player_file_write = system_write;
LockCall player_file_lock = system_flock;
LockWaitCall player_file_lock_wait = wait_for_lock;
}  // namespace detail

// ---------------------------------------------------------------------------

std::optional<GameRecord> parse_game_record(std::string_view line) {
    GameRecord record;
    std::string scratch;
    if (!parse_record_into(line, record, scratch)) return std::nullopt;
    return record;
}

std::string encode_game_record(const GameRecord& record) {
    std::string line;
    line.reserve(record.player_name.size() + 48);
    line += '"';
    line += record.player_name;
    line += "\",\"";
    line += record.game_date;
    line += "\",";
    line += std::to_string(record.game_code);
    line += record.time_trial_game ? ",#TRUE#," : ",#FALSE#,";
    line += std::to_string(record.score);
    line += ',';
    line += std::to_string(record.hint_delay);
    line += "\r\n";
    return line;
}

std::vector<GameRecord> read_game_records(const std::string& path) {
    std::vector<GameRecord> records;
    for_each_record(path, [&](const GameRecord& record) { records.push_back(record); });
    return records;
}

void for_each_player_record(const std::string& path, std::string_view player_name,
                            const std::function<void(const GameRecord&)>& on_record) {
    const NameFilter filter(player_name);
    GameRecord record;
    std::string scratch;
    for_each_line(path, [&](std::string_view line) {
        if (!filter.may_match(line)) return;
        if (!parse_record_into(line, record, scratch)) return;
        if (record.player_name == player_name) on_record(record);
    });
}

bool storable_player_name(std::string_view name) {
    // Eight bytes at a time: a byte below 0x20 is one whose high bit is clear
    // and stays clear when 0x60 is added to its other seven.
    auto unstorable = [](std::uint64_t eight) {
        const std::uint64_t control = ~(((eight & LOW_BITS) + every_byte(0x60)) | eight) & HIGH_BITS;
        return control | zero_bytes(eight ^ every_byte('"')) | zero_bytes(eight ^ every_byte(0x7F));
    };
    std::size_t k = 0;
    for (; k + 8 <= name.size(); k += 8) {
        if (unstorable(eight_bytes(name.data() + k)) != 0) return false;
    }
    if (k == name.size()) return true;
    std::uint64_t last = every_byte(' ');  // blanks after the name's end
    std::memcpy(&last, name.data() + k, name.size() - k);
    return unstorable(last) == 0;
}

bool create_player_file(GameState& state, const std::string& directory) {
    state.player_file_name = PLAYER_FILE_NAME;
    // Opening for appending creates a missing file and leaves an existing one alone.
    Descriptor file(open_regular_file(file_path(directory), O_WRONLY | O_APPEND | O_CREAT));
    return file.valid() && file.close();
}

void scan_player_names(GameState& state, const std::string& directory) {
    state.player_file_name = PLAYER_FILE_NAME;
    state.player_names.clear();
    ListedNames listed(state.player_names);

    // Most lines are those of a player listed already: of them only the name
    // is read, as every reader reads a line's first field, and looked up; a
    // line whose name is not listed yet is read in full. The look-ups come
    // some lines late, in file order, so that the processor has fetched what
    // they read by then: the slot where a look-up starts is asked for as its
    // line is read, the listed name that the slot leads to halfway. The lines
    // wait as copies.
    class Waiting {
    public:
        void hold(std::string_view line, const LineName& name) {
            size_ = line.size();
            if (size_ <= short_.size()) {
                std::memcpy(short_.data(), line.data(), size_);
            } else {
                long_.assign(line);
            }
            name_ = name;
        }
        std::string_view line() const {
            return {size_ <= short_.size() ? short_.data() : long_.data(), size_};
        }
        std::string_view name() const { return line().substr(name_.start, name_.size); }
        std::uint64_t hash() const { return name_.hash; }

    private:
        std::array<char, 128> short_{};
        std::string long_;
        std::size_t size_ = 0;
        LineName name_;
    };
    constexpr std::size_t LATE = 16;
    std::array<Waiting, LATE> waiting;
    std::size_t next = 0;  // where the next line waits, after the oldest
    std::size_t held = 0;
    GameRecord record;
    std::string scratch;
    auto look_up = [&](const Waiting& w) {
        if (listed.contains(w.hash(), w.name())) return;
        if (parse_record_into(w.line(), record, scratch)) listed.add(record.player_name);
    };

    std::string utf8;
    for_each_line(file_path(directory), [&](std::string_view line) {
        // A name of ASCII bytes reads the same whether the line is UTF-8 or
        // in the Windows code page, the commas, quotes and blanks that bound
        // it too: only for another name is the whole line looked at. The
        // usual name, quoted, is found and hashed in one pass.
        std::string_view text = line;
        LineName name;
        if (!quoted_ascii_name(line, name)) {
            Field field;
            std::size_t pos = 0;
            bool more = false;
            if (!next_field(text, pos, field, more) || !more) return;  // no record
            if (!all_ascii(field.text)) {
                text = as_utf8(line, utf8);
                pos = 0;
                if (!next_field(text, pos, field, more) || !more) return;
            }
            name = {static_cast<std::size_t>(field.text.data() - text.data()), field.text.size(),
                    hash_of_name(field.text)};
        }
        Waiting& w = waiting[next];
        if (held == LATE) {
            look_up(w);
        } else {
            ++held;
        }
        w.hold(text, name);
        // The prefetches stand here rather than in functions of ListedNames,
        // which a compiler may take for functions that only read, and drop.
        __builtin_prefetch(listed.first_slot(name.hash));
        if (held > LATE / 2) {
            // For the line that came LATE / 2 lines before this one.
            const std::string_view likely = listed.likely_name(waiting[(next + LATE / 2) % LATE].hash());
            if (!likely.empty()) {
                __builtin_prefetch(likely.data());
                __builtin_prefetch(&likely.back());
            }
        }
        next = (next + 1) % LATE;
    });
    for (std::size_t k = LATE - held; k < LATE; ++k) look_up(waiting[(next + k) % LATE]);
}

int restore_returning_player(GameState& state, const std::string& directory) {
    state.seen_puzzle_instructions = false;
    state.seen_no_solution_page = false;
    state.seen_advanced_instructions = false;
    state.seen_intermediate_instructions = false;
    state.played_time_trial = false;
    state.games_played = 0;
    int last_code = 0;

    state.player_file_name = PLAYER_FILE_NAME;
    for_each_player_record(file_path(directory), state.player_name, [&](const GameRecord& record) {
        last_code = record.game_code;
        state.time_trial_game = record.time_trial_game;
        state.hint_delay = record.hint_delay;
        count_game(state.games_played);
        if (record.game_code > 0) state.seen_puzzle_instructions = true;
        if (record.time_trial_game) state.played_time_trial = true;
        if (record.game_code == 0) state.seen_advanced_instructions = true;
        if (record.game_code == -1) state.seen_intermediate_instructions = true;
        switch (record.game_code) {
            case 3: case 4: case 7: case 8: state.seen_no_solution_page = true; break;
            default: break;
        }
    });

    // The mode follows the restored flag; a Combat game is never restored.
    state.ten_problem_game = !state.time_trial_game;
    state.game_type = state.time_trial_game ? TIME_TRIAL : TEN_PROBLEM;
    return last_code;
}

AppendResult append_game_record(GameState& state, int score, const std::string& date,
                                const std::string& directory) {
    state.player_file_name = PLAYER_FILE_NAME;
    state.final_score = score;
    count_game(state.games_played);
    if (state.time_trial_game) state.played_time_trial = true;

    GameRecord record;
    record.player_name = state.player_name;
    record.game_date = date;
    record.game_code = state.game_code;
    record.time_trial_game = state.time_trial_game;
    record.score = score;
    record.hint_delay = state.hint_delay;
    std::string line = encode_game_record(record);

    // Only a line that every reader takes back as this very record is written;
    // anything else (a name with a double quote or a line break, a code or
    // delay out of range, a line too long to read) would be a line the
    // readers skip, or worse, misread.
    const std::string_view bare_line = std::string_view(line).substr(0, line.size() - 2);
    if (bare_line.size() > LONGEST_LINE) return not_written(0);
    auto read_back = parse_game_record(bare_line);
    if (!read_back || !same_record(*read_back, record)) return not_written(0);

    Descriptor file(open_regular_file(file_path(directory), O_RDWR | O_APPEND | O_CREAT));
    if (!file.valid()) return not_written(errno);

    // Another copy of the program may append at the same moment. Under the
    // lock, the look at the last byte and the write belong together, so two
    // appends never both close the same cut line; and the line goes out in
    // one write at the end (O_APPEND), so no other line lands inside it. The
    // holder of the lock may be in the middle of a line of its own: when the
    // lock cannot be had, nothing is written, since the line would land inside
    // that one or close it. Only a file system without locks, where no copy
    // can take one, is written without.
    if (lock_file(file.get(), LOCK_EX) == Lock::Busy) return {false, WriteTrouble::Busy};
    struct stat now {};
    if (::fstat(file.get(), &now) != 0) return not_written(errno);

    // A last line cut short (no line end) is closed first, so that the new
    // line starts a line of its own; a lone CR only needs its LF.
    std::string text;
    char last = '\n';
    if (now.st_size > 0 && read_byte_at(file.get(), now.st_size - 1, last)) {
        if (last == '\r') {
            text = "\n";
        } else if (last != '\n') {
            text = "\r\n";
        }
    }
    text += line;

    int write_error = 0;
    if (!write_whole_or_nothing(file.get(), text, now.st_size, write_error)) return not_written(write_error);
    // The close lets go of the lock, once the data is with the file system.
    if (!file.close()) return not_written(errno);
    return {true, WriteTrouble::None};
}

}  // namespace quorbit
