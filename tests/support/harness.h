// A program under test: the shared context with test services (a clock moved
// by hand, recorded sounds and prints, scripted message boxes, ticks fired by
// the test) and a fresh working directory for the player file.
#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "forms/context.h"
#include "forms/form.h"
#include "shell/game_state.h"

namespace testing_support {

class Program {
public:
    Program();
    ~Program();

    forms::Context& ctx() { return *ctx_; }
    quorbit::GameState& state() { return state_; }
    forms::TestClock& clock() { return *clock_; }
    forms::RecordingSoundPlayer& sound() { return *sound_; }
    forms::RecordingPrinter& printer() { return *printer_; }
    forms::ScriptedResponder& boxes() { return *boxes_; }
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path player_file() const { return dir_ / "math.txt"; }

    // Writes the player file with exactly these bytes.
    void write_player_file(const std::string& bytes);
    std::string read_player_file() const;

    // The open window of that name, as its class; fails the test when absent.
    template <class W>
    W& window(const std::string& name) {
        forms::Form* f = ctx_->find(name);
        if (!f) throw std::runtime_error(name + " is not open");
        return dynamic_cast<W&>(*f);
    }
    bool is_open(const std::string& name) const { return ctx_->find(name) != nullptr; }
    // Runs pending deferred work (destruction of closed windows).
    void settle();

private:
    std::filesystem::path dir_;
    quorbit::GameState state_ = quorbit::GameState::at_start_up();
    forms::TestClock* clock_;
    forms::RecordingSoundPlayer* sound_;
    forms::RecordingPrinter* printer_;
    forms::ScriptedResponder* boxes_;
    std::unique_ptr<forms::Context> ctx_;
};

// Counts the paint events of every widget while it exists.
class PaintCounter : public QObject {
public:
    PaintCounter();
    ~PaintCounter() override;
    // The paints that a change causes once the toolkit has caught up with it.
    int paints_after(const std::function<void()>& change);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int paints_ = 0;
};

// Mouse actions on a control, as a person does them; x and y in pixels.
void click(QWidget& w);
void press(QWidget& w, int x = 2, int y = 2);
void move_to(QWidget& w, int x, int y);
void release(QWidget& w, int x = 2, int y = 2);

}  // namespace testing_support
