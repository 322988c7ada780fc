/*
 * Builds the two sets of services a program can run with, and prints a finished document on the
 * default printer. QtPrinter gathers lines through print_line and print_empty_line; end_document
 * takes them all and paints them top to bottom, starting a new page whenever the next line would
 * pass the paintable height. real_services connects the printer's failure messages to the message
 * responder it has just made, while quiet_services gives recording and scripted services that
 * reach nothing outside.
 */
#include "forms/qt_services.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "forms/pulse_sound.h"

namespace forms {

void QtPrinter::end_document() {
    std::vector<std::string> lines;
    // Taking the lines first empties the buffer even when printing fails below, so a later
    // document never begins with this one's lines.
    lines.swap(lines_);
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        if (tell_) tell_("No printer is set up on this computer, so the page could not be printed.");
        return;
    }
    QPrinter printer(info);
    QPainter p;
    if (!p.begin(&printer)) {
        if (tell_) tell_("The printer could not be started, so the page could not be printed.");
        return;
    }
    int y = 0;
    int line_height = p.fontMetrics().lineSpacing();
    // The paintable rectangle, in device pixels at the printer's resolution, is the height the
    // lines fill; y counts down from its top and goes back to zero on each new page.
    QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    for (const auto& line : lines) {
        if (y + line_height > page.height()) {
            printer.newPage();
            y = 0;
        }
        // Text is drawn at its baseline, so the ascent is added to the top of the line's slot.
        p.drawText(0, y + p.fontMetrics().ascent(), QString::fromStdString(line));
        y += line_height;
    }
    p.end();
}

Services real_services(const std::vector<std::string>& sound_files) {
    Services s;
    s.clock = std::make_unique<SystemClock>();
    s.chance = std::make_unique<SeededChance>();
    s.sound = std::make_unique<PulseSoundPlayer>(sound_files);
    // The messages service is made before the printer because the printer's callback keeps a raw
    // pointer to it, which holds as long as the returned Services keeps its messages.
    s.messages = std::make_unique<QtMessageResponder>();
    // The printer's own messages are shown and counted with the others.
    s.printer = std::make_unique<QtPrinter>([messages = s.messages.get()](const std::string& text) {
        messages->show(MessageBox{text, "Print", Buttons::Ok, Icon::Information, Answer::Ok});
    });
    return s;
}

Services quiet_services(std::uint64_t seed) {
    Services s;
    s.clock = std::make_unique<TestClock>();
    s.chance = std::make_unique<SeededChance>(seed);
    s.sound = std::make_unique<RecordingSoundPlayer>();
    s.printer = std::make_unique<RecordingPrinter>();
    s.messages = std::make_unique<ScriptedResponder>();
    return s;
}

}  // namespace forms
