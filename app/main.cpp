// Quorbit: starts the toolkit, the shared state and the splash window.
#include <QApplication>
#include <QScreen>

#include "app/window_list.h"
#include "forms/context.h"
#include "forms/qt_services.h"
#include "shell/game_state.h"
#include "shell/sound_cues.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // With this off, closing the last window leaves the event loop running; the program ends only
    // when ctx.on_end calls exit.
    QApplication::setQuitOnLastWindowClosed(false);
    quorbit::GameState state = quorbit::GameState::at_start_up();
    forms::Context ctx(forms::real_services({quorbit::SOUND_FILES.begin(), quorbit::SOUND_FILES.end()}),
                       /*real_timers=*/true, state);
    // Rounds the logical DPI to the nearest whole number: 95.6 gives 96.
    ctx.font_dpi = static_cast<int>(QGuiApplication::primaryScreen()->logicalDotsPerInch() + 0.5);
    ctx.on_end = [] { QCoreApplication::exit(0); };
    quorbit::register_windows(ctx);
    // If the context has already ended, exit(0) ran before exec, where it has no effect, so return
    // here rather than wait.
    if (!ctx.open("startup_form") && ctx.ended()) return 0;
    return QApplication::exec();
}
