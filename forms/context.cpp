#include "forms/context.h"

#include <QApplication>
#include <QKeyEvent>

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
    return services_.messages->answer(MessageBox{text, title, buttons, icon, default_answer});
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
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key that no one takes travels up to the parents: preview it once.
    if (!widget) return false;
    if (event == last_key_ && last_receiver_ && widget != last_receiver_ && widget->isAncestorOf(last_receiver_)) return false;
    last_key_ = event;
    last_receiver_ = widget;
    QWidget* top = widget->window();
    for (auto& f : forms_) {
        if (!f || !f->loaded() || f->window() != top || !f->key_preview()) continue;
        auto* key = static_cast<QKeyEvent*>(event);
        int code = key->key();
        if (code >= Qt::Key_A && code <= Qt::Key_Z) code = 'A' + (code - Qt::Key_A);
        int shift = 0;
        if (key->modifiers() & Qt::ShiftModifier) shift |= SHIFT_MASK;
        if (key->modifiers() & Qt::ControlModifier) shift |= CTRL_MASK;
        if (key->modifiers() & Qt::AltModifier) shift |= ALT_MASK;
        QPointer<Form> alive = f;
        f->Form_KeyDown(code, shift);
        if (!alive || !alive->loaded() || key->text().isEmpty()) return false;
        int ascii = key->text().at(0).unicode();
        alive->Form_KeyPress(ascii);
        return ascii == 0;
    }
    return false;
}

}  // namespace forms
