// Printing a help page: where the lines break, and what reaches the printer.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "forms/services.h"
#include "help/help_printing.h"

using namespace quorbit;

namespace {

// Builds a string of n copies of c.
std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Drops every CR and LF. Equal results show that wrapping only added line ends and neither lost
// nor changed any other character.
std::string without_line_ends(std::string s) {
    std::string out;
    for (char c : s) {
        if (c != '\r' && c != '\n') out += c;
    }
    return out;
}

// The break rule stated line by line: the text's first line breaks before its
// first blank at position 72 or later, a line after one of the text's own line
// ends at its first blank at position 70 or later, and a line begun by a break
// (which starts with the blank) at its first blank at position 72 or later.
std::string line_by_line(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        std::size_t end = text.find("\r\n", start);
        std::string rest = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // from is a 1-based position, hence the index from - 1. Only the text's first line uses
        // 72; each later line of the text starts at 70.
        std::size_t from = first ? 72 : 70;  // 1-based position
        for (;;) {
            std::size_t at = std::string::npos;
            for (std::size_t i = from - 1; i < rest.size(); ++i) {
                if (rest[i] == ' ') {
                    at = i;
                    break;
                }
            }
            if (at == std::string::npos) {
                out += rest;
                break;
            }
            // The printed line stops before the blank. The rest keeps the blank at its front and
            // is searched again from 72, so a line begun by a break follows the first-line rule.
            out += rest.substr(0, at) + "\r\n";
            rest = rest.substr(at);
            from = 72;
        }
        if (end == std::string::npos) break;
        // The text's own line end is copied as it is, and the next line starts at 70.
        out += "\r\n";
        start = end + 2;
        first = false;
    }
    return out;
}

TEST(HelpPrinting, BreaksAtTheFirstBlankPastSeventyCharacters) {
    struct Case {
        const char* what;
        std::string text;
        std::string printed;
    } cases[] = {
        {"empty text", "", ""},
        {"short line", "one two", "one two"},
        {"blank at 71 of the first line: no break", repeat('a', 70) + " b", repeat('a', 70) + " b"},
        {"blank at 72 of the first line breaks", repeat('a', 71) + " b", repeat('a', 71) + "\r\n b"},
        {"only the first blank past the limit breaks", repeat('a', 75) + " b c", repeat('a', 75) + "\r\n b c"},
        {"blank at 69 after the text's line end: no break", "x\r\n" + repeat('a', 68) + " b",
         "x\r\n" + repeat('a', 68) + " b"},
        {"blank at 70 after the text's line end breaks", "x\r\n" + repeat('a', 69) + " b",
         "x\r\n" + repeat('a', 69) + "\r\n b"},
        {"a break's own line: blank at 71 stays", repeat('a', 71) + " " + repeat('b', 69) + " c",
         repeat('a', 71) + "\r\n " + repeat('b', 69) + " c"},
        {"a break's own line: blank at 72 breaks", repeat('a', 71) + " " + repeat('b', 70) + " c",
         repeat('a', 71) + "\r\n " + repeat('b', 70) + "\r\n c"},
        {"a line without a late blank is not broken", "a " + repeat('b', 200), "a " + repeat('b', 200)},
        {"a line end restarts the count", repeat('a', 60) + "\r\n" + repeat('b', 60) + " c",
         repeat('a', 60) + "\r\n" + repeat('b', 60) + " c"},
        {"an empty line between paragraphs", repeat('a', 71) + " b\r\n\r\n" + repeat('c', 69) + " d",
         repeat('a', 71) + "\r\n b\r\n\r\n" + repeat('c', 69) + "\r\n d"},
        // "•" is three bytes of UTF-8 and one character.
        {"a character counts once, whatever its bytes", "\xE2\x80\xA2" + repeat('a', 69) + " b",
         "\xE2\x80\xA2" + repeat('a', 69) + " b"},
        {"a character counts once: one more breaks", "\xE2\x80\xA2" + repeat('a', 70) + " b",
         "\xE2\x80\xA2" + repeat('a', 70) + "\r\n b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrap_for_printing(c.text), c.printed) << c.what;
    }
}

TEST(HelpPrinting, AgreesWithTheLineByLineRuleAndKeepsEveryCharacter) {
    // A fixed seed makes all 2000 random texts the same on every run.
    std::mt19937 gen(20260514);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        int pieces = std::uniform_int_distribution<int>(0, 60)(gen);
        for (int i = 0; i < pieces; ++i) {
            // About one piece in ten is a line end, three in ten a blank, and the rest a run of 1
            // to 30 copies of one letter.
            int kind = std::uniform_int_distribution<int>(0, 9)(gen);
            if (kind == 0) text += "\r\n";
            else if (kind <= 3) text += ' ';
            else text += repeat('a' + kind, std::uniform_int_distribution<int>(1, 30)(gen));
        }
        std::string printed = wrap_for_printing(text);
        // On failure the message prints the text, so the case can be replayed by hand.
        ASSERT_EQ(printed, line_by_line(text)) << text;
        // Unwrapping gives the text back: only line ends were added.
        ASSERT_EQ(without_line_ends(printed), without_line_ends(text));
    }
}

TEST(HelpPrinting, LinesAreThePiecesBetweenLineEnds) {
    using Lines = std::vector<std::string>;
    // Lines split at CR LF, lone LF or lone CR. An empty text gives no lines, and a single final
    // line end adds no empty last line.
    EXPECT_EQ(text_lines(""), Lines{});
    EXPECT_EQ(text_lines("a b\r\n\r\nc\r\n"), (Lines{"a b", "", "c"}));
    EXPECT_EQ(text_lines("a\r\n\r\n\r\nb"), (Lines{"a", "", "", "b"}));
    EXPECT_EQ(text_lines("a\nb\rc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(with_crlf_line_ends("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
}

TEST(HelpPrinting, PrintsTitleEmptyLineTextAndEndsTheDocument) {
    forms::RecordingPrinter printer;
    // The Q and 70 q's make 71 characters, so the blank comes at position 72 and the line breaks
    // there.
    std::string long_line = "Q" + repeat('q', 70) + " and more";
    print_help_text(printer, "Why Play?", long_line + "\r\n\r\n  second\r\n");
    ASSERT_EQ(printer.documents.size(), 1u);
    // Nothing is left pending, so the document was ended and not left half-sent.
    EXPECT_TRUE(printer.pending.empty());
    EXPECT_EQ(printer.documents[0],
              (std::vector<std::string>{"Why Play?", "", "Q" + repeat('q', 70), " and more", "", "  second"}));
}

}  // namespace
