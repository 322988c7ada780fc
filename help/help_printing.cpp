/*
 * Turns a help text into printed lines. wrap_for_printing breaks long lines at spaces, text_lines
 * splits at CR, LF or CR LF, and print_help_text sends a title, an empty line and those lines to
 * the printer, then ends the document. with_crlf_line_ends adds a CR before each bare LF, and
 * wrapping only counts a new line from a CR.
 */
#include "help/help_printing.h"

#include "forms/services.h"

namespace quorbit {

namespace {

// A byte that continues a UTF-8 sequence takes no place of its own.
bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string wrap_for_printing(const std::string& text) {
    constexpr int BREAK_AFTER = 70;
    std::string printed;
    printed.reserve(text.size() + text.size() / 32);
    // The characters since the last break or CR; continuation bytes of UTF-8 are not counted.
    int count = 0;
    for (char c : text) {
        if (continues_character(c)) {
            printed += c;
            continue;
        }
        if (c == '\r') count = 0;
        // The break goes in before the first space after 70 counted characters, so that space
        // starts the next line: at count 71 a space makes count 0, then 1 as it is added.
        if (c == ' ' && count > BREAK_AFTER) {
            count = 0;
            printed += "\r\n";
        }
        ++count;
        printed += c;
    }
    return printed;
}

std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // a line has begun since the last line end
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair is one line end; a lone CR or LF is one too.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
            open = false;
            continue;
        }
        line += c;
        open = true;
    }
    // Text after the last line end still makes a line, but a final line end adds no empty one.
    if (open) lines.push_back(line);
    return lines;
}

std::string with_crlf_line_ends(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Example: "a\nb\r\nc" becomes "a\r\nb\r\nc".
        if (c == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += c;
    }
    return out;
}

void print_help_text(forms::Printer& printer, const std::string& title, const std::string& text) {
    printer.print_line(title);
    printer.print_empty_line();
    for (const std::string& line : text_lines(wrap_for_printing(text))) {
        if (line.empty()) printer.print_empty_line();
        else printer.print_line(line);
    }
    printer.end_document();
}

}  // namespace quorbit
