/*
 * Sets up one program under test per Program: a fresh temporary directory and a forms::Context
 * built from recording and scripted test services, with the quorbit windows registered, all torn
 * down again by the destructor. PaintCounter sees every event in the application and counts paints
 * around a change, and the free functions send left-button mouse input to a widget in its own
 * pixels.
 */
#include "harness.h"

#include <QMouseEvent>
#include <atomic>
#include <sstream>
#include <unistd.h>

#include "app/window_list.h"

namespace testing_support {

Program::Program() {
    // The process id and a per-process counter keep directories apart, both between test programs
    // run at once and between Programs in one process; a leftover of that name is removed first.
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("quorbit-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);

    forms::Services s;
    auto clock = std::make_unique<forms::TestClock>();
    // Each raw pointer is taken before its unique_ptr is moved into the services, since the
    // moved-from pointer is empty afterwards.
    clock_ = clock.get();
    s.clock = std::move(clock);
    s.chance = std::make_unique<forms::SeededChance>(12345);
    auto sound = std::make_unique<forms::RecordingSoundPlayer>();
    sound_ = sound.get();
    s.sound = std::move(sound);
    auto printer = std::make_unique<forms::RecordingPrinter>();
    printer_ = printer.get();
    s.printer = std::move(printer);
    auto boxes = std::make_unique<forms::ScriptedResponder>();
    boxes_ = boxes.get();
    s.messages = std::move(boxes);

    ctx_ = std::make_unique<forms::Context>(std::move(s), /*real_timers=*/false, state_);
    ctx_->directory = dir_.string();
    quorbit::register_windows(*ctx_);
}

Program::~Program() {
    // The context goes first and deferred work is flushed after it, so the windows it closed are
    // destroyed before the working directory is removed.
    ctx_.reset();
    forms::Context::flush_deferred();
    std::filesystem::remove_all(dir_);
}

void Program::write_player_file(const std::string& bytes) {
    std::ofstream out(player_file(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Program::read_player_file() const {
    std::ifstream in(player_file(), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void Program::settle() { forms::Context::flush_deferred(); }

PaintCounter::PaintCounter() { qApp->installEventFilter(this); }
PaintCounter::~PaintCounter() { qApp->removeEventFilter(this); }

int PaintCounter::paints_after(const std::function<void()>& change) {
    // A control that is shown paints only in the second round of events;
    // a third makes sure that nothing comes later still.
    auto catch_up = [] {
        for (int round = 0; round < 3; ++round) QApplication::processEvents();
    };
    // Catching up before the count is reset keeps paints left over from earlier work out of the
    // result.
    catch_up();
    paints_ = 0;
    change();
    catch_up();
    return paints_;
}

bool PaintCounter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) ++paints_;
    return false;
}

void click(QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2)); }

void press(QWidget& w, int x, int y) { QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }

void move_to(QWidget& w, int x, int y) {
    QPointF at(x, y);
    // The event is built by hand so that it carries the left button as held, which makes it a drag
    // step; sendEvent delivers it at once.
    QMouseEvent e(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void release(QWidget& w, int x, int y) { QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }

}  // namespace testing_support
