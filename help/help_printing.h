// Printing a help page: the page's text broken into printed lines at blanks
// after about seventy characters, under the page's title.
//
// Plain C++: the printer is the service interface of forms/services.h.
#pragma once

#include <string>
#include <vector>

namespace forms {
class Printer;
}

namespace quorbit {

// Breaks the lines of a text for printing. Walking the text one character at a
// time with a count of the characters taken since the line began: a carriage
// return sets the count to 0; a blank met while the count is above 70 sets it
// to 0 and a carriage return and line feed are put before the blank; then the
// count goes up by one and the character is kept. Every character of the text
// stays, the blank at a break included (it begins the new line). Characters
// are counted as code points of the UTF-8 text, not as bytes.
std::string wrap_for_printing(const std::string& text);

// The lines of a text: the pieces between its line ends (CR LF, or a lone CR
// or LF). A line end at the very end of the text ends the last line and
// starts no empty one.
std::vector<std::string> text_lines(const std::string& text);

// Turns the plain line ends of a text box ("\n") back into the CR LF of the
// help texts; CR LF already there stays as it is.
std::string with_crlf_line_ends(const std::string& text);

// Prints a help page: the title as one line, one empty line, the wrapped text
// line by line, and the end of the document, which sends it to the printer.
void print_help_text(forms::Printer& printer, const std::string& title, const std::string& text);

}  // namespace quorbit
