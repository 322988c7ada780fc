// The real services: sound through the audio device (forms/pulse_sound.h) and
// the default printer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/context.h"

namespace forms {

// Prints on the default printer; where there is none, tells the player so.
class QtPrinter : public Printer {
public:
    explicit QtPrinter(std::function<void(const std::string&)> tell) : tell_(std::move(tell)) {}
    void print_line(const std::string& text) override { lines_.push_back(text); }
    void print_empty_line() override { lines_.emplace_back(); }
    void end_document() override;

private:
    std::function<void(const std::string&)> tell_;
    std::vector<std::string> lines_;
};

// The services of the real program; the sound service has the named cues
// ready from the start.
Services real_services(const std::vector<std::string>& sound_files = {});

// Services that touch nothing outside: a clock moved by hand, sounds and
// prints recorded, message boxes answered with their defaults.
// For tools and benchmarks that open windows without a person in front.
Services quiet_services(std::uint64_t seed = 1);

}  // namespace forms
