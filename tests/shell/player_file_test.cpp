#include "shell/player_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/deadline.h"

namespace quorbit {
namespace {

namespace fs = std::filesystem;

// The fields of a record in a form that gtest compares and prints.
auto fields_of(const GameRecord& r) {
    return std::make_tuple(r.player_name, r.game_date, r.game_code, r.time_trial_game, r.score,
                           r.hint_delay);
}

GameRecord record(std::string name, std::string date, int code, bool time_trial, int score,
                  int delay) {
    return GameRecord{std::move(name), std::move(date), code, time_trial, score, delay};
}

// A fresh directory for each test, removed afterwards, with helpers to lay
// down and read back the player file byte for byte.
class PlayerFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        const std::string test_name =
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (;;) {
            fs::path candidate = fs::temp_directory_path() /
                                 ("quorbit-" + test_name + "-" + std::to_string(random()));
            if (fs::create_directory(candidate)) {
                dir_ = candidate;
                break;
            }
        }
        state.set_start_up_values();
        state.player_file_name.clear();
    }

    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string dir() const { return dir_.string(); }
    const fs::path& dir_path() const { return dir_; }
    fs::path file() const { return dir_ / "math.txt"; }

    void write_file(const std::string& bytes) const {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::string file_bytes() const {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> scanned_names() {
        scan_player_names(state, dir());
        return state.player_names;
    }

    GameState state;

private:
    fs::path dir_;
};

// A name of plain letters that makes the line of this record, line end not
// counted, exactly `length` bytes long.
std::string name_for_line_of(std::size_t length, const std::string& date, int code, bool time_trial,
                             int score, int delay) {
    const std::size_t rest = encode_game_record(record("", date, code, time_trial, score, delay)).size() - 2;
    return std::string(length - rest, 'a');
}

// ---------------------------------------------------------------------------
// One line

TEST(ParseGameRecord, ReadsEveryFormOfAWellFormedLine) {
    struct Case {
        const char* what;
        std::string line;
        GameRecord expected;
    };
    const Case cases[] = {
        {"as the program writes it", "\"Ann Lee\",\"12-14-2026\",3,#FALSE#,1125,30",
         record("Ann Lee", "12-14-2026", 3, false, 1125, 30)},
        {"commas inside quotes", "\"Lee, Ann\",\"12,14\",-5,#TRUE#,0,1000",
         record("Lee, Ann", "12,14", -5, true, 0, 1000)},
        {"blanks before fields and after unquoted ones",
         "   \"Bob\",  \"12-15-2026\",  0 , #TRUE#  ,  7 ,\t60  ",
         record("Bob", "12-15-2026", 0, true, 7, 60)},
        {"blanks inside quotes are kept", "\" Ann \",\"d\",12,#FALSE#,9,5",
         record(" Ann ", "d", 12, false, 9, 5)},
        {"unquoted texts are trimmed", "  Cy Twain  ,12-16-2026,1,#FALSE#,10234,55",
         record("Cy Twain", "12-16-2026", 1, false, 10234, 55)},
        {"leading zeros and minus zero", "\"A\",\"d\",-0,#FALSE#,0042,010",
         record("A", "d", 0, false, 42, 10)},
        {"UTF-8 is kept", "\"Jos\xC3\xA9\",\"d\",2,#FALSE#,5,5",
         record("Jos\xC3\xA9", "d", 2, false, 5, 5)},
        {"Windows-1252 becomes UTF-8", "\"Jos\xE9 \x80\x81\x9F\",\"d\",2,#FALSE#,5,5",
         record("Jos\xC3\xA9 \xE2\x82\xAC\xC2\x81\xC5\xB8", "d", 2, false, 5, 5)},
        {"one stray byte turns the whole line", "\"\xC3\xA9\xE9\",\"d\",2,#FALSE#,5,5",
         record("\xC3\x83\xC2\xA9\xC3\xA9", "d", 2, false, 5, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto parsed = parse_game_record(c.line);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(fields_of(*parsed), fields_of(c.expected));
    }
}

// The ways a line can fail, each on a line that is otherwise good. The
// malformed values (code 4, Time Trial, delay 1000) are chosen so that a line
// read by mistake changes a restored player visibly.
struct MalformedLine {
    const char* what;
    std::string line;
};

std::vector<MalformedLine> malformed_lines(const std::string& n) {
    const std::string q = "\"" + n + "\",\"12-14-2026\",";
    return {
        {"empty line", ""},
        {"only blanks", "   "},
        {"five fields", q + "4,#TRUE#,500"},
        {"seven fields", q + "4,#TRUE#,500,1000,1"},
        {"trailing comma", q + "4,#TRUE#,500,1000,"},
        {"game code 13", q + "13,#TRUE#,500,1000"},
        {"game code -6", q + "-6,#TRUE#,500,1000"},
        {"hint delay 7", q + "4,#TRUE#,500,7"},
        {"hint delay 0", q + "4,#TRUE#,500,0"},
        {"hint delay 65", q + "4,#TRUE#,500,65"},
        {"Boolean in lower case", q + "4,#true#,500,1000"},
        {"Boolean without marks", q + "4,TRUE,500,1000"},
        {"Boolean quoted", q + "4,\"#TRUE#\",500,1000"},
        {"text in the game code", q + "4a,#TRUE#,500,1000"},
        {"text in the score", q + "4,#TRUE#,five,1000"},
        {"empty score", q + "4,#TRUE#,,1000"},
        {"sign alone", q + "4,#TRUE#,-,1000"},
        {"plus sign", q + "+4,#TRUE#,500,1000"},
        {"decimal point", q + "4,#TRUE#,500.0,1000"},
        {"negative score", q + "4,#TRUE#,-1,1000"},
        {"score beyond a whole number", q + "4,#TRUE#,99999999999,1000"},
        {"quoted number", q + "\"4\",#TRUE#,500,1000"},
        {"unterminated quote", "\"" + n + ",12-14-2026,4,#TRUE#,500,1000"},
        {"junk after a closing quote", "\"" + n + "\"x,\"12-14-2026\",4,#TRUE#,500,1000"},
        {"blank after a closing quote", "\"" + n + "\" ,\"12-14-2026\",4,#TRUE#,500,1000"},
        {"quote inside an unquoted field", n + "\"x,\"12-14-2026\",4,#TRUE#,500,1000"},
        {"control character in the name", "\"" + n + "\t\",\"12-14-2026\",4,#TRUE#,500,1000"},
        {"empty name", "\"\",\"12-14-2026\",4,#TRUE#,500,1000"},
        {"no name at all", "  ,\"12-14-2026\",4,#TRUE#,500,1000"},
    };
}

TEST(ParseGameRecord, RefusesEveryMalformedLine) {
    for (const MalformedLine& m : malformed_lines("Ann")) {
        SCOPED_TRACE(m.what);
        EXPECT_FALSE(parse_game_record(m.line).has_value()) << m.line;
    }
}

TEST(ParseGameRecord, TakesEveryGameCodeAndHintDelayTheProgramWrites) {
    for (int code = -5; code <= 12; ++code) {
        for (int delay : {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 1000}) {
            auto parsed = parse_game_record("\"A\",\"d\"," + std::to_string(code) +
                                            ",#FALSE#,1," + std::to_string(delay));
            ASSERT_TRUE(parsed.has_value()) << code << " " << delay;
            EXPECT_EQ(parsed->game_code, code);
            EXPECT_EQ(parsed->hint_delay, delay);
        }
    }
}

TEST(EncodeGameRecord, WritesTheExactBytesOfALine) {
    struct Case {
        GameRecord in;
        const char* bytes;
    };
    const Case cases[] = {
        {record("Ann Lee", "12-14-2026", 3, false, 1125, 30),
         "\"Ann Lee\",\"12-14-2026\",3,#FALSE#,1125,30\r\n"},
        {record("Lee, Ann", "01-02-2027", -2, true, 7, 1000),
         "\"Lee, Ann\",\"01-02-2027\",-2,#TRUE#,7,1000\r\n"},
        {record("Jos\xC3\xA9", "01-02-2027", 12, false, 10234, 5),
         "\"Jos\xC3\xA9\",\"01-02-2027\",12,#FALSE#,10234,5\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode_game_record(c.in), c.bytes);
        std::string line = encode_game_record(c.in);
        line.resize(line.size() - 2);
        auto back = parse_game_record(line);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(fields_of(*back), fields_of(c.in));
    }
}

TEST(StorablePlayerName, RefusesWhatTheLineCannotCarry) {
    struct Case {
        std::string name;
        bool storable;
    };
    const Case cases[] = {
        {"Ann Lee", true},
        {"Lee, Ann", true},
        {"Jos\xC3\xA9", true},
        {"", true},
        {"O'Neil", true},
        {"Ann \"Al\" Lee", false},
        {"Ann\r\nLee", false},
        {"Ann\tLee", false},
        {std::string("Ann\0Lee", 7), false},
        {"Ann\x7F", false},
        {"\x1F", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storable_player_name(c.name), c.storable) << c.name;
    }
}

// The name is looked at eight bytes at a time: every byte is told right
// wherever it stands, in a whole eight or among the last few bytes.
TEST(StorablePlayerName, TellsEveryByteWhereverItStands) {
    for (std::size_t place = 0; place < 23; ++place) {
        for (int byte = 0; byte < 256; ++byte) {
            std::string name(23, 'a');
            name[place] = static_cast<char>(byte);
            const bool storable = byte >= 0x20 && byte != '"' && byte != 0x7F;
            ASSERT_EQ(storable_player_name(name), storable) << "byte " << byte << " at " << place;
        }
    }
}

// ---------------------------------------------------------------------------
// Creation

TEST_F(PlayerFileTest, CreateMakesAMissingFileEmptyAndLeavesAnExistingOneAlone) {
    EXPECT_TRUE(create_player_file(state, dir()));
    EXPECT_EQ(state.player_file_name, "math.txt");
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_EQ(fs::file_size(file()), 0u);
    EXPECT_TRUE(scanned_names().empty());

    const std::string kept = "\"Ann\",\"12-14-2026\",1,#FALSE#,5,30";  // no line end
    write_file(kept);
    EXPECT_TRUE(create_player_file(state, dir()));
    EXPECT_EQ(file_bytes(), kept);
}

// ---------------------------------------------------------------------------
// Reading a whole file

// Well-formed lines of every kind, both line ends, a blank line and a last
// line cut short without its line end.
const std::string MIXED_FILE =
    "\"Ann Lee\",\"12-14-2026\",3,#FALSE#,1125,30\r\n"
    "\"ann lee\",\"12-14-2026\",-3,#TRUE#,40,10\n"
    "\"Lee, Ann\",\"12-15-2026\",-1,#FALSE#,300,1000\r\n"
    "\r\n"
    "   \"Bob\",  \"12-15-2026\",  0, #FALSE#, 10234 , 60\n"
    "\n"
    "Cy Twain  ,12-16-2026,12,#TRUE#,0,5\r\n"
    "\"Jos\xE9\",\"12-16-2026\",-5,#FALSE#,9,15\r\n"
    "\"Dee\",\"12-16-2026\",8,#TRUE#,50,20\r\n"
    "\"Jos\xC3\xA9\",\"12-16-2026\",9,#FALSE#,9,15\n"
    "\"Dee\",\"12-17-2026\",6,#FALSE#,60,25\r\n"
    "\"Ann Lee\",\"12-17-2026\",4,#TRUE#,7,45";

TEST_F(PlayerFileTest, ReadsEveryWellFormedLineOfAMixedFileInOrder) {
    write_file(MIXED_FILE);
    std::vector<std::tuple<std::string, std::string, int, bool, int, int>> read;
    for (const GameRecord& r : read_game_records(file().string())) read.push_back(fields_of(r));
    decltype(read) expected = {
        {"Ann Lee", "12-14-2026", 3, false, 1125, 30},
        {"ann lee", "12-14-2026", -3, true, 40, 10},
        {"Lee, Ann", "12-15-2026", -1, false, 300, 1000},
        {"Bob", "12-15-2026", 0, false, 10234, 60},
        {"Cy Twain", "12-16-2026", 12, true, 0, 5},
        {"Jos\xC3\xA9", "12-16-2026", -5, false, 9, 15},
        {"Dee", "12-16-2026", 8, true, 50, 20},
        {"Jos\xC3\xA9", "12-16-2026", 9, false, 9, 15},
        {"Dee", "12-17-2026", 6, false, 60, 25},
        {"Ann Lee", "12-17-2026", 4, true, 7, 45},
    };
    EXPECT_EQ(read, expected);
}

TEST_F(PlayerFileTest, ScanListsEachDistinctNameOnceInTheOrderOfItsFirstLine) {
    write_file(MIXED_FILE);
    state.player_names = {"left over"};
    const std::vector<std::string> expected = {"Ann Lee", "ann lee", "Lee, Ann", "Bob",
                                               "Cy Twain", "Jos\xC3\xA9", "Dee"};
    EXPECT_EQ(scanned_names(), expected);
    EXPECT_EQ(state.player_count(), 7);
    EXPECT_EQ(state.player_file_name, "math.txt");
}

TEST_F(PlayerFileTest, ScanSkipsEveryMalformedLineAndGoesOn) {
    for (const MalformedLine& m : malformed_lines("Ghost")) {
        SCOPED_TRACE(m.what);
        write_file("\"Ann\",\"12-14-2026\",1,#FALSE#,5,30\r\n" + m.line +
                   "\r\n\"Bob\",\"12-14-2026\",1,#FALSE#,5,30\r\n");
        EXPECT_EQ(scanned_names(), (std::vector<std::string>{"Ann", "Bob"}));
    }
}

TEST_F(PlayerFileTest, ScanListsSixHundredNamesWithoutACap) {
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 600; ++i) {
        expected.push_back("Player " + std::to_string(i));
        bytes += encode_game_record(record(expected.back(), "12-14-2026", 1, false, i, 30));
    }
    // Every player plays again, in reverse order: the list keeps the first order.
    for (int i = 599; i >= 0; --i) {
        bytes += encode_game_record(record(expected[i], "12-15-2026", 2, false, i, 30));
    }
    write_file(bytes);
    EXPECT_EQ(scanned_names(), expected);
}

// Names alike in their first bytes, longer or shorter, each listed once, in
// the order of their first line, among enough others to make the list grow.
TEST_F(PlayerFileTest, ScanTellsApartNamesThatAreAlikeForMostOfTheirLength) {
    const std::string stem(24, 'a');
    const std::vector<std::string> alike = {stem, stem + "b", stem + "c", stem.substr(1) + "b",
                                            stem + "b" + stem, stem + "c" + stem, "b" + stem};
    std::string bytes;
    std::vector<std::string> expected;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t k = 0; k < alike.size(); ++k) {
            const std::string& name = alike[(k * 3 + round) % alike.size()];
            bytes += encode_game_record(record(name, "12-14-2026", 1, false, 5, 30));
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) expected.push_back(name);
            for (int other = 0; other < 300; ++other) {
                const std::string name_of_other = stem + std::to_string(other);
                bytes += encode_game_record(record(name_of_other, "12-14-2026", 1, false, 5, 30));
                if (round == 0 && k == 0) expected.push_back(name_of_other);
            }
        }
    }
    write_file(bytes);
    EXPECT_EQ(scanned_names(), expected);
}

// Names that the scan's table could take for one another, each written in
// every way a line holds it: quoted in plain ASCII, which the scan reads and
// hashes in one pass, unquoted between blanks, and quoted on a line in the
// Windows code page. Each is listed once, in the order of its first line.
TEST_F(PlayerFileTest, ScanTellsApartNamesItsTableCouldTakeForOneAnother) {
    const std::string head = "Alexandra-Christina Montgomery-Whitfield-Hughes";
    std::vector<std::string> every_length;
    for (std::size_t size = 1; size <= head.size(); ++size) {
        for (char last : {'x', 'y'}) every_length.push_back(head.substr(0, size - 1) + last);
    }
    struct Case {
        const char* what;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"every length up to six times eight bytes, alike but for the last byte or the length",
         every_length},
        // The same hash, as the scan hashes a name on a little-endian
        // processor: alike in their length and first 31 bytes.
        {"the same hash", {"Alexandra-Christina Montgomery e00000000", "Alexandra-Christina Montgomery l0000000s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes;
        for (int round = 0; round < 2; ++round) {
            for (const std::string& name : c.names) {
                bytes += "\"" + name + "\",\"12-14-2026\",1,#FALSE#,5,30\r\n";
                bytes += "  " + name + " ,12-14-2026,2,#FALSE#,5,30\r\n";
                bytes += " \"" + name + "\",\"12-14-2026 \xE9t\xE9\",3,#FALSE#,5,30\r\n";
            }
        }
        write_file(bytes);
        EXPECT_EQ(scanned_names(), c.names);
    }
}

// The longest name a line holds is listed once however often it comes, also
// from a line in the Windows code page, where it is three times as long once
// turned into UTF-8.
TEST_F(PlayerFileTest, ScanListsTheLongestNameOnce) {
    struct Case {
        const char* what;
        char byte;
        std::string in_utf8;
    };
    const Case cases[] = {
        {"plain ASCII", 'a', "a"},
        {"Windows code page", '\x80', "\xE2\x82\xAC"},
    };
    const std::string bob = "\"Bob\",\"12-14-2026\",1,#FALSE#,5,30\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name(name_for_line_of(LONGEST_LINE, "12-14-2026", 1, false, 5, 30).size(), c.byte);
        const std::string line = encode_game_record(record(name, "12-14-2026", 1, false, 5, 30));
        write_file(line + bob + line + line);
        std::string listed;
        for (std::size_t k = 0; k < name.size(); ++k) listed += c.in_utf8;
        const std::vector<std::string> expected = {listed, "Bob"};
        // Compared without printing names of a million letters.
        EXPECT_TRUE(scanned_names() == expected) << scanned_names().size() << " names";
    }
}

// Player files whose lines are those of a mixed file, cut and spliced at
// random, with quotes, commas, blanks and bytes of the Windows code page
// thrown in.
std::vector<std::string> spliced_files() {
    std::vector<std::string> lines;
    std::istringstream in(MIXED_FILE);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (const MalformedLine& m : malformed_lines("Ann Lee")) lines.push_back(m.line);
    const std::string noise[] = {"\"", ",", " ", "\t", "\xE9", "\xC3\xA9", "\x80", "\xC3", "Ann", "1", "#TRUE#"};
    std::mt19937 chance(7);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(chance() % n); };

    std::vector<std::string> files;
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        for (int k = 0; k < 12; ++k) {
            std::string line = lines[pick(lines.size())];
            switch (pick(4)) {
                case 0: line.insert(pick(line.size() + 1), noise[pick(std::size(noise))]); break;
                case 1: if (!line.empty()) line.erase(pick(line.size()), 1); break;
                case 2: line = line.substr(0, pick(line.size() + 1)) + lines[pick(lines.size())]; break;
                default: break;
            }
            bytes += line + (pick(2) ? "\r\n" : "\n");
        }
        files.push_back(bytes);
    }
    return files;
}

// One player's records read on their own are exactly that player's records
// among all the file's, whatever the lines look like: both readers are asked
// for every name of every spliced file.
TEST_F(PlayerFileTest, OnePlayersRecordsAreThoseOfTheWholeFile) {
    for (const std::string& bytes : spliced_files()) {
        write_file(bytes);
        const std::vector<GameRecord> all = read_game_records(file().string());
        std::vector<std::string> names = {"Ann Lee", "Jos\xC3\xA9", "Jos\xC3\x83\xC2\xA9", "Cy Twain"};
        for (const GameRecord& r : all) names.push_back(r.player_name);
        for (const std::string& name : names) {
            std::vector<std::tuple<std::string, std::string, int, bool, int, int>> want, got;
            for (const GameRecord& r : all) {
                if (r.player_name == name) want.push_back(fields_of(r));
            }
            for_each_player_record(file().string(), name,
                                   [&](const GameRecord& r) { got.push_back(fields_of(r)); });
            ASSERT_EQ(got, want) << "player " << name << " in\n" << bytes;
        }
    }
}

// The scan, which reads little more than the name of a line whose player is
// listed already, lists the names of all the file's records, whatever the
// lines look like.
TEST_F(PlayerFileTest, TheScanListsTheNamesOfAllTheRecords) {
    for (const std::string& bytes : spliced_files()) {
        write_file(bytes);
        std::vector<std::string> want;
        for (const GameRecord& r : read_game_records(file().string())) {
            if (std::find(want.begin(), want.end(), r.player_name) == want.end()) want.push_back(r.player_name);
        }
        ASSERT_EQ(scanned_names(), want) << bytes;
    }
}

TEST_F(PlayerFileTest, ReadersFindNothingWhenTheFileIsMissingOrCannotBeRead) {
    EXPECT_TRUE(scanned_names().empty());  // no file at all
    fs::create_directory(file());          // a directory in the file's place
    state.player_names = {"left over"};
    EXPECT_TRUE(scanned_names().empty());
    EXPECT_TRUE(read_game_records(file().string()).empty());
    state.sign_in("Ann");
    EXPECT_EQ(restore_returning_player(state, dir()), 0);
    EXPECT_EQ(state.games_played, 0);
}

// ---------------------------------------------------------------------------
// Restoring a returning player

struct Restored {
    int last_code;
    bool time_trial_game;
    int hint_delay;
    int games_played;
    bool puzzle, intermediate, advanced, no_solution, played_time_trial;
};

Restored restored_from(const GameState& s, int last_code) {
    return {last_code,
            s.time_trial_game,
            s.hint_delay,
            s.games_played,
            s.seen_puzzle_instructions,
            s.seen_intermediate_instructions,
            s.seen_advanced_instructions,
            s.seen_no_solution_page,
            s.played_time_trial};
}

void expect_restored(const Restored& got, const Restored& want) {
    EXPECT_EQ(got.last_code, want.last_code);
    EXPECT_EQ(got.time_trial_game, want.time_trial_game);
    EXPECT_EQ(got.hint_delay, want.hint_delay);
    EXPECT_EQ(got.games_played, want.games_played);
    EXPECT_EQ(got.puzzle, want.puzzle);
    EXPECT_EQ(got.intermediate, want.intermediate);
    EXPECT_EQ(got.advanced, want.advanced);
    EXPECT_EQ(got.no_solution, want.no_solution);
    EXPECT_EQ(got.played_time_trial, want.played_time_trial);
}

TEST_F(PlayerFileTest, RestoreTakesTheLastLineForModeAndDelayAndAllLinesForFlags) {
    write_file(MIXED_FILE);
    struct Case {
        const char* name;
        Restored want;
    };
    // last code, time trial, delay, games; puzzle, intermediate, advanced,
    // no solution, played time trial
    const Case cases[] = {
        {"Ann Lee", {4, true, 45, 2, true, false, false, true, true}},
        {"ann lee", {-3, true, 10, 1, false, false, false, false, true}},
        {"Lee, Ann", {-1, false, 1000, 1, false, true, false, false, false}},
        {"Bob", {0, false, 60, 1, false, false, true, false, false}},
        {"Jos\xC3\xA9", {9, false, 15, 2, true, false, false, false, false}},
        {"Dee", {6, false, 25, 2, true, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.set_start_up_values();
        state.player_file_name.clear();
        state.sign_in(c.name);
        int last = restore_returning_player(state, dir());
        expect_restored(restored_from(state, last), c.want);
        EXPECT_EQ(state.game_type, c.want.time_trial_game ? TIME_TRIAL : TEN_PROBLEM);
        EXPECT_EQ(state.ten_problem_game, !c.want.time_trial_game);
        EXPECT_FALSE(state.combat_game);
        EXPECT_EQ(state.player_file_name, "math.txt");
    }
}

TEST_F(PlayerFileTest, RestoreSetsEachFirstTimeFlagFromItsGameCodes) {
    struct Case {
        int code;
        bool puzzle, intermediate, advanced, no_solution;
    };
    const Case cases[] = {
        {-5, false, false, false, false}, {-4, false, false, false, false},
        {-3, false, false, false, false}, {-2, false, false, false, false},
        {-1, false, true, false, false},  {0, false, false, true, false},
        {1, true, false, false, false},   {2, true, false, false, false},
        {3, true, false, false, true},    {4, true, false, false, true},
        {5, true, false, false, false},   {6, true, false, false, false},
        {7, true, false, false, true},    {8, true, false, false, true},
        {9, true, false, false, false},   {10, true, false, false, false},
        {11, true, false, false, false},  {12, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        write_file(encode_game_record(record("Ann", "12-14-2026", c.code, false, 5, 30)));
        state.sign_in("Ann");
        int last = restore_returning_player(state, dir());
        expect_restored(restored_from(state, last),
                        {c.code, false, 30, 1, c.puzzle, c.intermediate, c.advanced,
                         c.no_solution, false});
    }
}

TEST_F(PlayerFileTest, RestoreWithoutAMatchingLineClearsFlagsAndKeepsTheRest) {
    // The name was listed at start-up, but its lines are gone; a twin in
    // another case does not count.
    write_file("\"ann\",\"12-14-2026\",4,#TRUE#,5,1000\r\n");
    state.sign_in("Ann");
    state.seen_puzzle_instructions = state.seen_intermediate_instructions = true;
    state.seen_advanced_instructions = state.seen_no_solution_page = true;
    state.played_time_trial = true;
    state.games_played = 9;
    state.hint_delay = 25;
    state.set_mode(COMBAT);
    state.time_trial_game = false;

    EXPECT_EQ(restore_returning_player(state, dir()), 0);
    expect_restored(restored_from(state, 0),
                    {0, false, 25, 0, false, false, false, false, false});
    EXPECT_EQ(state.game_type, TEN_PROBLEM);
    EXPECT_TRUE(state.ten_problem_game);
    EXPECT_TRUE(state.combat_game);  // sign-in leaves Combat to the menus
}

TEST_F(PlayerFileTest, RestoreIgnoresEveryMalformedLineOfThePlayer) {
    for (const MalformedLine& m : malformed_lines("Ann")) {
        SCOPED_TRACE(m.what);
        write_file("\"Ann\",\"12-14-2026\",1,#FALSE#,5,30\r\n" + m.line + "\r\n");
        state.set_start_up_values();
        state.sign_in("Ann");
        int last = restore_returning_player(state, dir());
        expect_restored(restored_from(state, last),
                        {1, false, 30, 1, true, false, false, false, false});
    }
}

// ---------------------------------------------------------------------------
// Appending a game

TEST_F(PlayerFileTest, AppendCreatesTheFileAndWritesOneWholeLinePerGame) {
    state.sign_in("Ann Lee");
    state.game_code = 3;
    state.hint_delay = 30;
    EXPECT_TRUE(append_game_record(state, 1125, "12-14-2026", dir()));
    EXPECT_EQ(state.player_file_name, "math.txt");
    EXPECT_EQ(state.final_score, 1125);
    EXPECT_EQ(state.games_played, 1);
    EXPECT_FALSE(state.played_time_trial);

    state.set_mode(TIME_TRIAL);
    state.game_code = -2;
    state.hint_delay = 1000;
    EXPECT_TRUE(append_game_record(state, 10234, "01-02-2027", dir()));
    EXPECT_EQ(state.final_score, 10234);
    EXPECT_EQ(state.games_played, 2);
    EXPECT_TRUE(state.played_time_trial);

    EXPECT_EQ(file_bytes(),
              "\"Ann Lee\",\"12-14-2026\",3,#FALSE#,1125,30\r\n"
              "\"Ann Lee\",\"01-02-2027\",-2,#TRUE#,10234,1000\r\n");
}

TEST_F(PlayerFileTest, AppendEndsALastLineCutShortBeforeWritingItsOwn) {
    const std::string bob = "\"Bob\",\"12-13-2026\",1,#FALSE#,5,30";
    const std::string ann = "\"Ann\",\"12-14-2026\",2,#FALSE#,7,30\r\n";
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"empty file", "", ann},
        {"ends with CR LF", bob + "\r\n", bob + "\r\n" + ann},
        {"ends with LF", bob + "\n", bob + "\n" + ann},
        {"cut before the line end", bob, bob + "\r\n" + ann},
        {"cut between CR and LF", bob + "\r", bob + "\r\n" + ann},
        {"cut inside a field", "\"Bo", "\"Bo\r\n" + ann},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(c.before);
        state.sign_in("Ann");
        state.game_code = 2;
        state.hint_delay = 30;
        EXPECT_TRUE(append_game_record(state, 7, "12-14-2026", dir()));
        EXPECT_EQ(file_bytes(), c.after);
        EXPECT_EQ(scanned_names().back(), "Ann");
    }
}

TEST_F(PlayerFileTest, AppendedLinesComeBackAtTheNextSignIn) {
    state.sign_in("Jos\xC3\xA9 \xC3\x91 \"");  // a double quote cannot be stored
    state.game_code = 5;
    EXPECT_FALSE(append_game_record(state, 5, "12-14-2026", dir()));

    state.sign_in("Jos\xC3\xA9 \xC3\x91");
    state.set_mode(TIME_TRIAL);
    state.game_code = 0;
    state.hint_delay = 1000;
    ASSERT_TRUE(append_game_record(state, 480, "12-14-2026", dir()));
    state.set_mode(TEN_PROBLEM);
    state.game_code = 7;
    state.hint_delay = 5;
    ASSERT_TRUE(append_game_record(state, 9999, "12-15-2026", dir()));

    GameState later;
    later.set_start_up_values();
    later.sign_in("Jos\xC3\xA9 \xC3\x91");
    EXPECT_EQ(restore_returning_player(later, dir()), 7);
    expect_restored(restored_from(later, 7), {7, false, 5, 2, true, false, true, true, true});
    EXPECT_EQ(scanned_names(), (std::vector<std::string>{"Jos\xC3\xA9 \xC3\x91"}));
}

TEST_F(PlayerFileTest, AppendWritesNoLineThatTheReadersWouldSkipOrMisread) {
    const std::string before = "\"Bob\",\"12-13-2026\",1,#FALSE#,5,30\r\n";
    struct Case {
        const char* what;
        std::string name;
        int code;
        int delay;
        std::string date;
    };
    const Case cases[] = {
        {"double quote in the name", "Ann \"Al\"", 1, 30, "12-14-2026"},
        {"a line end in the name forges a line",
         "Ann\",\"12-14-2026\",8,#TRUE#,9999,30\r\n\"Eve", 1, 30, "12-14-2026"},
        {"hint delay never set", "Ann", 1, 0, "12-14-2026"},
        {"game code out of range", "Ann", 13, 30, "12-14-2026"},
        {"quote in the date", "Ann", 1, 30, "12\"14"},
        {"a line one byte longer than a reader takes",
         name_for_line_of(LONGEST_LINE + 1, "12-14-2026", 1, true, 42, 30), 1, 30, "12-14-2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(before);
        state.sign_in(c.name);
        state.game_code = c.code;
        state.hint_delay = c.delay;
        state.set_mode(TIME_TRIAL);
        state.games_played = 3;
        state.played_time_trial = false;
        AppendResult result = append_game_record(state, 42, c.date, dir());
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.trouble, WriteTrouble::Other);
        EXPECT_EQ(file_bytes(), before);
        // The game still counts for this run.
        EXPECT_EQ(state.final_score, 42);
        EXPECT_EQ(state.games_played, 4);
        EXPECT_TRUE(state.played_time_trial);
    }
}

// Writer and readers count a line the same way, without its line end: the
// longest line a reader takes is written and read back, also when it was the
// last line, cut short, and a later append closes it.
TEST_F(PlayerFileTest, ALineOfTheLongestLengthIsWrittenAndReadBack) {
    const std::string name = name_for_line_of(LONGEST_LINE, "12-14-2026", 2, false, 7, 30);
    state.sign_in(name);
    state.game_code = 2;
    ASSERT_TRUE(append_game_record(state, 7, "12-14-2026", dir()));
    const std::string longest = file_bytes().substr(0, LONGEST_LINE);
    ASSERT_EQ(file_bytes(), longest + "\r\n");
    EXPECT_EQ(scanned_names(), std::vector<std::string>{name});

    const std::string bob = "\"Bob\",\"12-14-2026\",1,#FALSE#,5,30\r\n";
    for (const char* cut_after : {"", "\r"}) {
        SCOPED_TRACE(*cut_after ? "cut after its CR" : "cut before its line end");
        write_file(longest + cut_after);
        EXPECT_EQ(scanned_names(), std::vector<std::string>{name});
        state.sign_in("Bob");
        state.game_code = 1;
        state.hint_delay = 30;
        ASSERT_TRUE(append_game_record(state, 5, "12-14-2026", dir()));
        EXPECT_EQ(file_bytes(), longest + "\r\n" + bob);
        EXPECT_EQ(scanned_names(), (std::vector<std::string>{name, "Bob"}));
    }
    // One byte more is no record the program wrote.
    write_file("a" + longest + "\r\n" + bob);
    EXPECT_EQ(scanned_names(), std::vector<std::string>{"Bob"});
}

TEST_F(PlayerFileTest, TheGameCountStopsAtTheLargestInt) {
    state.sign_in("Ann");
    state.game_code = 1;
    state.games_played = std::numeric_limits<int>::max() - 1;
    EXPECT_TRUE(append_game_record(state, 5, "12-14-2026", dir()));
    EXPECT_EQ(state.games_played, std::numeric_limits<int>::max());
    EXPECT_TRUE(append_game_record(state, 6, "12-14-2026", dir()));
    EXPECT_EQ(state.games_played, std::numeric_limits<int>::max());
}

TEST_F(PlayerFileTest, AFileThatCannotBeWrittenStopsNothing) {
    fs::create_directory(file());  // a directory where the file should be
    EXPECT_FALSE(create_player_file(state, dir()));
    EXPECT_EQ(state.player_file_name, "math.txt");

    state.sign_in("Ann");
    state.game_code = 9;
    state.hint_delay = 30;
    state.set_mode(TIME_TRIAL);
    state.player_file_name.clear();
    AppendResult result = append_game_record(state, 300, "12-14-2026", dir());
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.trouble, WriteTrouble::Other);
    EXPECT_EQ(state.player_file_name, "math.txt");
    EXPECT_EQ(state.final_score, 300);
    EXPECT_EQ(state.games_played, 1);
    EXPECT_TRUE(state.played_time_trial);

    const std::string nowhere = (fs::path(dir()) / "no such directory").string();
    EXPECT_FALSE(create_player_file(state, nowhere));
    result = append_game_record(state, 1, "12-14-2026", nowhere);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.trouble, WriteTrouble::Other);
    EXPECT_EQ(state.games_played, 2);
}

// ---------------------------------------------------------------------------
// Several copies of the program, full disks, strange files

// The lines of bytes from start on, each with its line end.
std::vector<std::string> lines_from(const std::string& bytes, std::size_t start) {
    std::vector<std::string> lines;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        end = end == std::string::npos ? bytes.size() : end + 2;
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

TEST_F(PlayerFileTest, AppendsFromSeveralProcessesAtOnceKeepEveryLineWholeAndApart) {
    const std::string bob = "\"Bob\",\"12-13-2026\",1,#FALSE#,5,30";
    struct Case {
        const char* what;
        std::string before;
        std::string closing;  // what the appends add to end the last line they find
        int writers, appends;
        std::size_t name_length;
    };
    const Case cases[] = {
        {"short lines crossing many 4 KiB blocks", bob + "\r\n", "", 4, 250, 100},
        {"lines longer than a block", "", "", 4, 30, 5000},
        {"a last line cut short is closed once", bob, "\r\n", 4, 50, 500},
        {"a last line cut between CR and LF is closed once", bob + "\r", "\n", 4, 50, 500},
    };
    auto name_of = [](int writer, int k, std::size_t length) {
        std::string name = "P" + std::to_string(writer) + "-" + std::to_string(k) + " ";
        name.resize(std::max(length, name.size()), static_cast<char>('a' + writer));
        return name;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(c.before);
        // The writers wait at the gate until it closes, then append at once.
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> writers;
        for (int w = 0; w < c.writers; ++w) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(gate[1]);
                char go;
                while (read(gate[0], &go, 1) > 0) {
                }
                GameState own;
                own.set_start_up_values();
                bool all = true;
                for (int k = 0; k < c.appends; ++k) {
                    own.sign_in(name_of(w, k, c.name_length));
                    own.game_code = 1 + k % 12;
                    all = append_game_record(own, k, "12-14-2026", dir()) && all;
                }
                _exit(all ? 0 : 1);
            }
            writers.push_back(pid);
        }
        close(gate[0]);
        close(gate[1]);
        for (pid_t pid : writers) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an append failed";
        }

        std::vector<std::string> expected;
        for (int w = 0; w < c.writers; ++w) {
            for (int k = 0; k < c.appends; ++k) {
                expected.push_back(encode_game_record(
                    record(name_of(w, k, c.name_length), "12-14-2026", 1 + k % 12, false, k, 30)));
            }
        }
        const std::string bytes = file_bytes();
        const std::string head = c.before + c.closing;
        ASSERT_EQ(bytes.substr(0, head.size()), head);
        std::vector<std::string> written = lines_from(bytes, head.size());
        std::sort(expected.begin(), expected.end());
        std::sort(written.begin(), written.end());
        std::vector<std::string> lost, stray;
        std::set_difference(expected.begin(), expected.end(), written.begin(), written.end(),
                            std::back_inserter(lost));
        std::set_difference(written.begin(), written.end(), expected.begin(), expected.end(),
                            std::back_inserter(stray));
        EXPECT_EQ(lost.size(), 0u) << "records lost or torn";
        EXPECT_EQ(stray.size(), 0u) << "torn, mixed or empty lines";
    }
}

// Plays the write system call as a test asks: each entry serves one call, as
// a count of bytes to write at most, or as a negative error number to fail with.
std::deque<long> scripted_writes;

long scripted_write(int fd, const void* data, std::size_t size) {
    if (scripted_writes.empty()) return ::write(fd, data, size);
    long step = scripted_writes.front();
    scripted_writes.pop_front();
    if (step < 0) {
        errno = static_cast<int>(-step);
        return -1;
    }
    return ::write(fd, data, std::min(size, static_cast<std::size_t>(step)));
}

TEST_F(PlayerFileTest, AnAppendIsWrittenWholeOrNotAtAll) {
    const std::string bob = "\"Bob\",\"12-13-2026\",1,#FALSE#,5,30";
    const std::string ann = "\"Ann\",\"12-14-2026\",2,#FALSE#,7,30\r\n";
    struct Case {
        const char* what;
        std::string before;
        std::deque<long> writes;
        bool written;
        std::string after;
        WriteTrouble trouble;
    };
    using enum WriteTrouble;
    const Case cases[] = {
        {"disk full after 18 bytes", bob + "\r\n", {18, -ENOSPC}, false, bob + "\r\n", NoSpace},
        {"disk full at once", bob + "\r\n", {-ENOSPC}, false, bob + "\r\n", NoSpace},
        {"disk full after closing a cut line", bob, {2, -ENOSPC}, false, bob, NoSpace},
        {"quota used up", bob + "\r\n", {-EDQUOT}, false, bob + "\r\n", NoSpace},
        {"no permission", bob + "\r\n", {-EACCES}, false, bob + "\r\n", NoPermission},
        {"not permitted", bob + "\r\n", {-EPERM}, false, bob + "\r\n", NoPermission},
        {"read-only disk", bob + "\r\n", {-EROFS}, false, bob + "\r\n", ReadOnly},
        {"input/output error", bob + "\r\n", {-EIO}, false, bob + "\r\n", Other},
        {"file size limit after one byte", "", {1, -EFBIG}, false, "", Other},
        {"interrupted before writing", bob + "\r\n", {-EINTR, -EINTR}, true, bob + "\r\n" + ann, None},
        {"written in pieces", bob, {1, 18, 3}, true, bob + "\r\n" + ann, None},
        {"interrupted between pieces", bob + "\r\n", {18, -EINTR}, true, bob + "\r\n" + ann, None},
    };
    const detail::WriteCall real_write = detail::player_file_write;
    detail::player_file_write = scripted_write;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(c.before);
        scripted_writes = c.writes;
        state.sign_in("Ann");
        state.game_code = 2;
        state.hint_delay = 30;
        state.games_played = 0;
        AppendResult result = append_game_record(state, 7, "12-14-2026", dir());
        EXPECT_EQ(result.written, c.written);
        EXPECT_EQ(result.trouble, c.trouble);
        EXPECT_EQ(file_bytes(), c.after);
        EXPECT_EQ(state.games_played, 1);
    }
    detail::player_file_write = real_write;
}

TEST_F(PlayerFileTest, AnAppendTheSystemCutsShortLeavesTheFileAsItWas) {
    // A file size limit makes the system write a part of the line and refuse
    // the rest, as a full disk does; set in a child, so that it ends with it.
    const std::string before = "\"Bob\",\"12-13-2026\",1,#FALSE#,5,30\r\n";
    write_file(before);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = before.size() + 20;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        state.sign_in("Ann");
        state.game_code = 2;
        _exit(append_game_record(state, 7, "12-14-2026", dir()) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported written; 2: no limit could be set";
    EXPECT_EQ(file_bytes(), before);
}

// Puts another call in a hook's place for as long as it lives.
template <typename Call>
class InPlaceOf {
public:
    InPlaceOf(Call& hook, Call replacement) : hook_(hook), real_(hook) { hook_ = replacement; }
    ~InPlaceOf() { hook_ = real_; }
    InPlaceOf(const InPlaceOf&) = delete;
    InPlaceOf& operator=(const InPlaceOf&) = delete;

private:
    Call& hook_;
    Call real_;
};

// The wait for a lock that another copy holds, given up at once.
bool give_up(int, std::chrono::steady_clock::duration) { return false; }

// Behind a lock that another copy keeps, an append writes nothing, whatever
// the file's last line: the holder may be in the middle of a line, which the
// append would land inside or close. It tells that the file is busy.
TEST_F(PlayerFileTest, BehindALockThatIsNeverReleasedAnAppendWritesNothing) {
    const std::string bob = "\"Bob\",\"12-13-2026\",1,#FALSE#,5,30";
    const InPlaceOf wait(detail::player_file_lock_wait, give_up);
    for (const std::string& before : {std::string(), bob + "\r\n", bob, bob + "\r"}) {
        SCOPED_TRACE(before);
        write_file(before);
        int holder = ::open(file().c_str(), O_RDONLY);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(flock(holder, LOCK_EX), 0);
        state.sign_in("Ann");
        state.game_code = 2;
        state.games_played = 0;
        AppendResult result = append_game_record(state, 7, "12-14-2026", dir());
        ::close(holder);
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.trouble, WriteTrouble::Busy);
        EXPECT_EQ(file_bytes(), before);
        EXPECT_EQ(state.games_played, 1);
    }
}

// Another copy of the program appending a record in a thread of its own, held
// up in the middle of its line: the write hook lets the first `cut` bytes of
// its first write through, then waits until the test lets it go on.
thread_local bool in_held_append = false;

class AppendHeldMidLine {
public:
    AppendHeldMidLine(const std::string& directory, const GameRecord& r, std::size_t cut)
        : cut_(cut), go_on_(go_.get_future()) {
        active_ = this;
        real_write_ = detail::player_file_write;
        detail::player_file_write = held_write;
        thread_ = std::thread([this, directory, r] {
            in_held_append = true;
            GameState own;
            own.set_start_up_values();
            own.sign_in(r.player_name);
            own.game_code = r.game_code;
            own.hint_delay = r.hint_delay;
            own.set_mode(r.time_trial_game ? TIME_TRIAL : TEN_PROBLEM);
            written_ = append_game_record(own, r.score, r.game_date, directory).written;
            if (!held_) stopped_.set_value();  // it never wrote: nothing to wait for
        });
        stopped_.get_future().wait();
    }

    ~AppendHeldMidLine() {
        finish();
        active_ = nullptr;
    }

    // Lets the copy write the rest of its line; true when it reports it written.
    bool finish() {
        if (thread_.joinable()) {
            go_.set_value();
            thread_.join();
            detail::player_file_write = real_write_;
        }
        return written_;
    }

    // A wait for the lock that lets the held copy finish its line, and so let
    // go of the lock, before the next try.
    static bool let_it_finish(int, std::chrono::steady_clock::duration) {
        active_->finish();
        return true;
    }

private:
    static long held_write(int fd, const void* data, std::size_t size) {
        AppendHeldMidLine& self = *active_;
        if (!in_held_append || self.held_) return ::write(fd, data, size);
        self.held_ = true;
        long count = ::write(fd, data, std::min(size, self.cut_));
        self.stopped_.set_value();
        self.go_on_.wait();
        return count;
    }

    static inline AppendHeldMidLine* active_ = nullptr;
    std::size_t cut_;
    detail::WriteCall real_write_ = nullptr;
    std::promise<void> stopped_;
    std::promise<void> go_;
    std::future<void> go_on_;
    bool held_ = false;     // touched by the copy's thread only
    bool written_ = false;  // read once the thread has ended
    std::thread thread_;
};

// Cy's game, appended with the state of a copy of the program; CY_LINE is
// its line.
AppendResult append_cys_game(GameState& copy, const std::string& directory) {
    copy.sign_in("Cy");
    copy.game_code = 3;
    copy.hint_delay = 30;
    return append_game_record(copy, 9, "12-14-2026", directory);
}
const std::string CY_LINE = "\"Cy\",\"12-14-2026\",3,#FALSE#,9,30\r\n";

// What a reader or an append does while another copy holds the lock in the
// middle of its line: waits until that copy has finished, or gives up.
struct WhileALineIsWritten {
    const char* what;
    detail::LockWaitCall wait;
    bool waits;
};
const WhileALineIsWritten WHILE_A_LINE_IS_WRITTEN[] = {
    {"waiting for the line", AppendHeldMidLine::let_it_finish, true},
    {"giving up", give_up, false},
};

// Sign-in must not restore a hint delay of 10 from "...,1000" cut short while
// it is being written: the reader waits for the whole line, or passes it over.
TEST_F(PlayerFileTest, AReaderNeverTakesALineAnotherCopyIsStillWriting) {
    const std::string earlier = encode_game_record(record("Ann", "12-13-2026", 1, false, 5, 30));
    const GameRecord later = record("Ann", "12-14-2026", 2, true, 7, 1000);
    const std::string later_line = encode_game_record(later);
    for (const WhileALineIsWritten& c : WHILE_A_LINE_IS_WRITTEN) {
        SCOPED_TRACE(c.what);
        write_file(earlier);
        testing_support::Deadline deadline(std::chrono::seconds(60), "reading beside a line being written");
        AppendHeldMidLine other(dir(), later, later_line.size() - 4);  // "...,7,10"
        ASSERT_EQ(file_bytes(), earlier + later_line.substr(0, later_line.size() - 4));

        const Restored both = {2, true, 1000, 2, true, false, false, false, true};
        const Restored earlier_only = {1, false, 30, 1, true, false, false, false, false};
        const InPlaceOf wait(detail::player_file_lock_wait, c.wait);
        state.sign_in("Ann");
        int last = restore_returning_player(state, dir());
        expect_restored(restored_from(state, last), c.waits ? both : earlier_only);
        EXPECT_EQ(read_game_records(file().string()).size(), c.waits ? 2u : 1u);

        EXPECT_TRUE(other.finish());
        EXPECT_EQ(file_bytes(), earlier + later_line);
        last = restore_returning_player(state, dir());
        expect_restored(restored_from(state, last), both);
    }
}

// An append never writes into a line that another copy is still writing, nor
// closes it with a line end of its own: it waits for that line, or writes
// nothing and tells that the file is busy.
TEST_F(PlayerFileTest, AnAppendNeverLandsInsideALineAnotherCopyIsStillWriting) {
    const std::string bob = "\"Bob\",\"12-13-2026\",1,#FALSE#,5,30\r\n";
    const GameRecord ann = record("Ann", "12-14-2026", 2, false, 7, 1000);
    const std::string ann_line = encode_game_record(ann);
    for (const WhileALineIsWritten& c : WHILE_A_LINE_IS_WRITTEN) {
        SCOPED_TRACE(c.what);
        write_file(bob);
        testing_support::Deadline deadline(std::chrono::seconds(60), "appending beside a line being written");
        AppendHeldMidLine other(dir(), ann, ann_line.size() / 2);

        const InPlaceOf wait(detail::player_file_lock_wait, c.wait);
        state.games_played = 0;
        AppendResult result = append_cys_game(state, dir());
        EXPECT_EQ(result.written, c.waits);
        EXPECT_EQ(result.trouble, c.waits ? WriteTrouble::None : WriteTrouble::Busy);
        EXPECT_EQ(state.games_played, 1);  // the game still counts for this run
        EXPECT_TRUE(other.finish());
        EXPECT_EQ(file_bytes(), bob + ann_line + (c.waits ? CY_LINE : ""));
    }
}

// A copy that reads the file keeps no other copy from saving its game for
// long: an append made in the middle of a read is written at once.
TEST_F(PlayerFileTest, AnAppendInTheMiddleOfAReadIsWritten) {
    const std::string before = encode_game_record(record("Ann", "12-13-2026", 1, false, 5, 30)) +
                               encode_game_record(record("Bob", "12-13-2026", 1, false, 5, 30));
    write_file(before);
    const InPlaceOf wait(detail::player_file_lock_wait, give_up);
    std::optional<AppendResult> result;
    for_each_player_record(file().string(), "Ann", [&](const GameRecord&) {
        if (result) return;
        GameState other;
        other.set_start_up_values();
        result = append_cys_game(other, dir());
    });
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->written);
    EXPECT_EQ(file_bytes(), before + CY_LINE);
}

// The error that the lock call fails with, where the file system has no locks.
int no_lock_error = 0;

int no_lock(int, int) {
    errno = no_lock_error;
    return -1;
}

// Where the file system has no locks, the file is read and appended to as
// well as it can be without them, and never found busy: a last line without
// line end, as a file edited by hand may end, is read, and an append closes it
// before its own.
TEST_F(PlayerFileTest, WithoutLocksTheFileIsReadAndAppendedToAllTheSame) {
    const std::string ann = encode_game_record(record("Ann", "12-13-2026", 1, false, 5, 30));
    const std::string bob = "\"Bob\",\"12-13-2026\",1,#FALSE#,5,30";
    const InPlaceOf lock(detail::player_file_lock, no_lock);
    for (int error : {ENOLCK, EOPNOTSUPP, EINVAL}) {
        SCOPED_TRACE(std::strerror(error));
        no_lock_error = error;
        write_file(ann + bob);
        EXPECT_EQ(scanned_names(), (std::vector<std::string>{"Ann", "Bob"}));
        AppendResult result = append_cys_game(state, dir());
        EXPECT_TRUE(result.written);
        EXPECT_EQ(result.trouble, WriteTrouble::None);
        EXPECT_EQ(file_bytes(), ann + bob + "\r\n" + CY_LINE);
    }
}

TEST_F(PlayerFileTest, WhatIsNoRegularFileIsNeitherReadNorWrittenAndHoldsNothingUp) {
    struct Case {
        const char* what;
        const char* device;  // what the file links to; none: a FIFO
        bool through_link;
    };
    const Case cases[] = {
        {"a FIFO", nullptr, false},
        {"a link to a FIFO", nullptr, true},
        {"a link to an endless device", "/dev/zero", true},
        {"a link to a device that is always full", "/dev/full", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file());
        if (c.device == nullptr) {
            const fs::path fifo = c.through_link ? dir_path() / "fifo" : file();
            fs::remove(fifo);
            ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
            if (c.through_link) fs::create_symlink(fifo, file());
        } else {
            if (!fs::exists(c.device)) {
                std::cout << c.device << " is missing here: case skipped\n";
                continue;
            }
            fs::create_symlink(c.device, file());
        }
        const fs::file_type type = fs::status(file()).type();

        testing_support::Deadline deadline(std::chrono::seconds(30), c.what);
        EXPECT_FALSE(create_player_file(state, dir()));
        EXPECT_TRUE(scanned_names().empty());
        EXPECT_TRUE(read_game_records(file().string()).empty());
        state.sign_in("Ann");
        EXPECT_EQ(restore_returning_player(state, dir()), 0);
        state.game_code = 2;
        EXPECT_FALSE(append_game_record(state, 7, "12-14-2026", dir()));
        EXPECT_EQ(fs::status(file()).type(), type);
    }
}

TEST_F(PlayerFileTest, AByteOrderMarkBeforeTheFirstLineIsIgnored) {
    write_file("\xEF\xBB\xBF\"Ann\",\"12-14-2026\",1,#FALSE#,5,30\r\n");
    EXPECT_EQ(scanned_names(), (std::vector<std::string>{"Ann"}));
}

// The longest line is the line's own bytes: a byte-order mark before the
// first line does not count toward it.
TEST_F(PlayerFileTest, TheLongestFirstLineIsReadWithOrWithoutAByteOrderMark) {
    const std::string name = name_for_line_of(LONGEST_LINE, "12-14-2026", 1, false, 5, 30);
    const std::string longest = encode_game_record(record(name, "12-14-2026", 1, false, 5, 30));
    const std::string longer = encode_game_record(record(name + "a", "12-14-2026", 1, false, 5, 30));
    const std::string bob = "\"Bob\",\"12-14-2026\",1,#FALSE#,5,30\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"the longest line", longest + bob, {name, "Bob"}},
        {"the longest line after a mark", "\xEF\xBB\xBF" + longest + bob, {name, "Bob"}},
        {"the longest line after a mark, without line end", "\xEF\xBB\xBF" + longest.substr(0, LONGEST_LINE),
         {name}},
        {"one byte more", longer + bob, {"Bob"}},
        {"one byte more after a mark", "\xEF\xBB\xBF" + longer + bob, {"Bob"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(c.bytes);
        // Compared without printing names of a million letters.
        EXPECT_TRUE(scanned_names() == c.names) << scanned_names().size() << " names";
    }
}

TEST_F(PlayerFileTest, AByteOrderMarkAfterAnOverlongFirstLineIsNoByteOrderMark) {
    const std::string huge((1 << 20) + 1, 'x');
    write_file(huge + "\r\n\xEF\xBB\xBF\"Ann\",\"12-14-2026\",1,#FALSE#,5,30\r\n" +
               "\"Bob\",\"12-14-2026\",1,#FALSE#,5,30\r\n");
    EXPECT_EQ(scanned_names(), (std::vector<std::string>{"Bob"}));
}

TEST_F(PlayerFileTest, AnOverlongLineIsSkippedAndTheNextLineRead) {
    // Longer than any name a player can type, and longer than one read block.
    const std::string huge(3 << 20, 'x');
    write_file("\"" + huge + "\",\"d\",1,#FALSE#,5,30\r\n\"Ann\",\"d\",1,#FALSE#,5,30\r\n");
    EXPECT_EQ(scanned_names(), (std::vector<std::string>{"Ann"}));
}

}  // namespace
}  // namespace quorbit
