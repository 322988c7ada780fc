// The services a window reaches outside itself: time, chance, sound and
// printing. Each has a real implementation and one for tests; windows only
// ever see these interfaces.
//
// This header is plain C++ so that the rules can use the clock and chance too.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace forms {

// Time. Spans are measured on a monotonic clock in whole milliseconds, so that
// they never run backwards and midnight is like any other moment.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic clock; only differences mean anything.
    virtual std::int64_t now_ms() = 0;
    // Today's date as "MM-DD-YYYY".
    virtual std::string date_text() = 0;
    // Milliseconds since an earlier reading of now_ms(); never negative.
    std::int64_t elapsed_ms(std::int64_t since) {
        std::int64_t d = now_ms() - since;
        return d < 0 ? 0 : d;
    }
};

class SystemClock : public Clock {
public:
    std::int64_t now_ms() override;
    std::string date_text() override;
};

// A clock that moves only when told to.
class TestClock : public Clock {
public:
    std::int64_t now_ms() override { return ms_; }
    std::string date_text() override { return date_; }
    void advance(std::int64_t ms) { ms_ += ms; }
    void set_date(std::string date) { date_ = std::move(date); }

private:
    std::int64_t ms_ = 1'000'000;
    std::string date_ = "12-14-2026";
};

// Formats a calendar date as "MM-DD-YYYY", leading zeros kept.
std::string format_date(int year, int month, int day);

// Chance: random fractions r with 0 <= r < 1.
class Chance {
public:
    virtual ~Chance() = default;
    virtual double random_fraction() = 0;
    // Starts a new sequence, seeded from the clock (a problem start does this).
    virtual void reseed() = 0;
    // A whole number from 1 to k.
    int random_whole(int k);
};

class SeededChance : public Chance {
public:
    explicit SeededChance(std::uint64_t seed) : engine_(seed) {}
    SeededChance();  // seeded from the clock
    double random_fraction() override;
    void reseed() override;

private:
    std::mt19937_64 engine_;
};

// A chance that returns the fractions it is given, in turn, then starts over;
// reseeding changes nothing.
class ScriptedChance : public Chance {
public:
    explicit ScriptedChance(std::vector<double> values) : values_(std::move(values)) {}
    double random_fraction() override;
    void reseed() override {}
    void set(std::vector<double> values) { values_ = std::move(values); next_ = 0; }

private:
    std::vector<double> values_;
    std::size_t next_ = 0;
};

// Sound: starts playing a sound file by name and returns at once.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const std::string& file_name) = 0;
    // The system beep (not a sound cue).
    virtual void beep() = 0;
};

class RecordingSoundPlayer : public SoundPlayer {
public:
    void play(const std::string& file_name) override { played.push_back(file_name); }
    void beep() override { played.push_back("beep"); }
    std::vector<std::string> played;
};

// The printer: lines of text, empty lines, and the end of a document.
class Printer {
public:
    virtual ~Printer() = default;
    virtual void print_line(const std::string& text) = 0;
    virtual void print_empty_line() = 0;
    virtual void end_document() = 0;
};

class RecordingPrinter : public Printer {
public:
    void print_line(const std::string& text) override { pending.push_back(text); }
    void print_empty_line() override { pending.emplace_back(); }
    void end_document() override {
        documents.push_back(pending);
        pending.clear();
    }
    std::vector<std::string> pending;
    std::vector<std::vector<std::string>> documents;
};

}  // namespace forms
