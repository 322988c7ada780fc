// Everything a window needs from outside itself: the shared game state, the
// services, message boxes, and the way to open other windows by name.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/messages.h"
#include "forms/services.h"

namespace quorbit {
struct GameState;
}  // namespace quorbit

namespace forms {

class Form;

struct Services {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Chance> chance;
    std::unique_ptr<SoundPlayer> sound;
    std::unique_ptr<Printer> printer;
    std::unique_ptr<MessageResponder> messages;
};

class Context : public QObject {
    Q_OBJECT
public:
    // real_timers: whether timers tick by themselves (tests fire them by hand).
    // The game's state belongs to the caller and must outlive the context; the
    // toolkit hands it to the windows and never looks inside.
    Context(Services services, bool real_timers, quorbit::GameState& state);
    ~Context() override;

    quorbit::GameState& state;
    // Where the player file lives.
    std::string directory = ".";
    // The dots per inch that font sizes are measured with.
    int font_dpi = 96;
    // The last message that told the player a game could not be saved, and
    // how many messages had been shown once it was; none before the first,
    // and none again once a game is saved.
    struct UnsavedTold {
        std::string text;
        std::size_t shown = 0;
    };
    std::optional<UnsavedTold> told_unsaved;

    Clock& clock() { return *services_.clock; }
    Chance& chance() { return *services_.chance; }
    SoundPlayer& sound() { return *services_.sound; }
    Printer& printer() { return *services_.printer; }
    bool real_timers() const { return real_timers_; }
    // How many message boxes have been shown so far.
    std::size_t messages_shown() const { return services_.messages->shown(); }

    // --- message boxes ---
    Answer ask(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
               Answer default_answer);
    void tell(const std::string& text, const std::string& title, Icon icon);

    // --- windows ---
    using Factory = std::function<std::unique_ptr<Form>(Context&)>;
    void register_window(const std::string& name, Factory factory);
    // Registers the window class W, built from this context, under its name.
    template <class W>
    void register_window(const std::string& name) {
        register_window(name, [](Context& c) { return std::make_unique<W>(c); });
    }
    bool has_window(const std::string& name) const { return factories_.count(name) != 0; }
    // Opens a window: an open one of that name comes to the front; otherwise a
    // fresh one is built, loaded and shown. Nothing when no window of that name
    // exists, or when its load closed it or ended the program.
    Form* open(const std::string& name);
    // The open window of that name, if any.
    Form* find(const std::string& name) const;
    // Every open window, oldest first.
    std::vector<Form*> open_forms() const;

    // --- the end of the program ---
    // Closes every window without its close handler and ends the program.
    void end_program();
    bool ended() const { return ended_; }
    // What ending does beyond closing the windows (the real program quits).
    std::function<void()> on_end;

    // Runs the deferred destruction of unloaded windows now (tests).
    static void flush_deferred();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    Services services_;
    bool real_timers_;
    std::map<std::string, Factory> factories_;
    std::vector<QPointer<Form>> forms_;
    bool ended_ = false;
    // Key preview: the key presses the filter is delivering itself, innermost
    // last, and the one whose delivery Qt may still carry on, at the very next
    // event, up the parents of the widget it stopped at.
    std::vector<const QEvent*> delivering_keys_;
    const QEvent* delivered_key_ = nullptr;
    QPointer<QWidget> delivered_key_stop_;
};

}  // namespace forms
