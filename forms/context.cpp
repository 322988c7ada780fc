#include "forms/context.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

#include "forms/form.h"

namespace forms {

Context::Context(Services services, bool real_timers, quorbit::GameState& game_state)
    : state(game_state), services_(std::move(services)), real_timers_(real_timers) {
    if (qApp) qApp->installEventFilter(this);
}

Context::~Context() {
    if (qApp) qApp->removeEventFilter(this);
    for (auto& f : forms_) delete f.data();
}

Answer Context::ask(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                    Answer default_answer) {
    return services_.messages->show(MessageBox{text, title, buttons, icon, default_answer});
}

void Context::tell(const std::string& text, const std::string& title, Icon icon) {
    ask(text, title, Buttons::Ok, icon, Answer::Ok);
}

void Context::register_window(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

Form* Context::find(const std::string& name) const {
    for (const auto& f : forms_) {
        if (f && f->loaded() && f->name() == name) return f.data();
    }
    return nullptr;
}

std::vector<Form*> Context::open_forms() const {
    std::vector<Form*> open;
    for (const auto& f : forms_) {
        if (f && f->loaded()) open.push_back(f.data());
    }
    return open;
}

Form* Context::open(const std::string& name) {
    if (ended_) return nullptr;
    if (Form* existing = find(name)) {
        existing->show();
        return existing;
    }
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    std::erase_if(forms_, [](const QPointer<Form>& f) { return f.isNull(); });
    Form* form = it->second(*this).release();
    forms_.emplace_back(form);
    form->Form_Load();
    if (ended_ || !form->loaded()) return nullptr;
    form->show();
    return form;
}

void Context::end_program() {
    if (ended_) return;
    ended_ = true;
    for (auto& f : forms_) {
        if (f) f->discard();
    }
    if (on_end) on_end();
}

void Context::flush_deferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

bool Context::eventFilter(QObject* watched, QEvent* event) {
    // Qt hands a key press that a widget leaves to its parent, then to the
    // parent's parent, up to the window, and this filter sees each step. A
    // previewed key is seen once, where it is first delivered: the filter
    // then delivers it itself, so that every later step it sees while that
    // delivery runs belongs to that key, and it stops Qt's own delivery.
    const QEvent* delivered = std::exchange(delivered_key_, nullptr);
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (delivered && event == delivered && delivered_key_stop_ && widget == delivered_key_stop_->parentWidget()) {
        // Qt's delivery going on, at once, from where the filter's own
        // delivery left the key untaken: it has been here already.
        key->ignore();
        if (!widget->isWindow()) {
            delivered_key_ = event;
            delivered_key_stop_ = widget;
        }
        return true;
    }
    if (std::find(delivering_keys_.begin(), delivering_keys_.end(), event) != delivering_keys_.end()) return false;

    QWidget* top = widget->window();
    Form* previewing = nullptr;
    for (auto& f : forms_) {
        if (f && f->loaded() && f->window() == top && f->key_preview()) {
            previewing = f.data();
            break;
        }
    }
    if (!previewing) return false;
    int code = key->key();
    if (code >= Qt::Key_A && code <= Qt::Key_Z) code = 'A' + (code - Qt::Key_A);
    int shift = 0;
    if (key->modifiers() & Qt::ShiftModifier) shift |= SHIFT_MASK;
    if (key->modifiers() & Qt::ControlModifier) shift |= CTRL_MASK;
    if (key->modifiers() & Qt::AltModifier) shift |= ALT_MASK;
    QPointer<Form> alive = previewing;
    QPointer<QWidget> receiver = widget;
    previewing->Form_KeyDown(code, shift);
    if (alive && alive->loaded() && !key->text().isEmpty()) {
        int ascii = key->text().at(0).unicode();
        alive->Form_KeyPress(ascii);
        if (ascii == 0) return true;
    }

    if (!receiver) return true;
    delivering_keys_.push_back(event);
    QCoreApplication::instance()->notify(widget, event);
    delivering_keys_.pop_back();
    if (!key->isAccepted() && receiver && !receiver->isWindow()) {
        delivered_key_ = event;
        delivered_key_stop_ = receiver;
    }
    return true;
}

}  // namespace forms
