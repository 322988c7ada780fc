/*
 * Builds a form's window, runs its life from load to unload, and keeps the pixels painted under
 * its controls. The constructor makes a FormWindow whose central widget is a ClientArea, builds
 * the controls from the layout and only then marks the form loaded. A close, from the window's box
 * or from unload(), runs Form_Unload with a cancel flag and then finish_unload, which stops the
 * timers, hides the window and schedules deletion. unloading_ keeps a close raised during
 * Form_Unload from asking again, and painting_ with close_held_ postpones a close that arrives
 * while show_painted waits. Stamped containers pile up on one surface image until refresh wipes
 * it.
 */
#include "forms/form.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "forms/context.h"
#include "forms/pictures.h"

namespace forms {

namespace {

// The client area: back colour, background picture and drawing surface, under
// the controls.
class ClientArea : public QWidget {
public:
    ClientArea(Form& form, QWidget* parent) : QWidget(parent), form_(form) {}
    // The client area asks only for its minimum size, whatever its children would want.
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        form_.paint_client(p);
    }

private:
    Form& form_;
};

}  // namespace

FormWindow::FormWindow(Form& form) : form_(form) {}

void FormWindow::closeEvent(QCloseEvent* event) { form_.handle_close_event(event); }

Form::Form(Context& context, const std::string& layout_name) : Form(context, layout_name, layout_name) {}

Form::Form(Context& context, const std::string& layout_name, const std::string& window_name)
    : context_(context), name_(window_name) {
    window_ = new FormWindow(*this);
    window_->setObjectName(QString::fromStdString(window_name));
    client_ = new ClientArea(*this, window_);
    // Tracking sends mouse moves to the client area even while no button is down.
    client_->setMouseTracking(true);
    window_->setCentralWidget(client_);
    // loaded_ is set only after the layout is built, so show() does nothing for a form whose build
    // threw.
    build_from_resource(layout_name);
    loaded_ = true;
}

Form::~Form() {
    // Timers stop before the window and its controls are deleted, so no tick reaches a
    // half-destroyed form.
    for (auto& [name, t] : timers_) t->stop_for_good();
    delete window_;
}

// ------------------------------------------------------------- lifecycle

void Form::show() {
    if (!loaded_) return;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

bool Form::show_painted() {
    show();
    QWindow* handle = window_->windowHandle();
    // Waits only for a window that has a native handle but is not yet on screen; excluding user
    // input keeps clicks from running handlers during the wait.
    if (handle != nullptr && !handle->isExposed()) {
        constexpr int LONGEST_WAIT_MS = 1000;
        QElapsedTimer waited;
        waited.start();
        // Wakes the wait at its end, should nothing else come.
        QTimer wake;
        wake.setSingleShot(true);
        // WaitForMoreEvents blocks until some event arrives; this single-shot timer makes sure one
        // does after 1000 ms, so the loop cannot hang.
        wake.start(LONGEST_WAIT_MS);
        // While this is set, handle_close_event refuses a close and records it in close_held_
        // instead.
        painting_ = true;
        // What the window system has sent already is taken however late.
        do {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        } while (!handle->isExposed() && !waited.hasExpired(LONGEST_WAIT_MS));
        painting_ = false;
    }
    // A close refused during the wait is carried out now; the result is false if that close
    // unloaded the form and true if Form_Unload cancelled it.
    if (std::exchange(close_held_, false)) {
        close_box();
        return loaded_;
    }
    window_->repaint();
    return loaded_;
}

bool Form::unload() {
    if (!loaded_) return true;
    // A call made from inside Form_Unload skips asking again and goes straight to finish_unload.
    if (!unloading_) {
        unloading_ = true;
        bool cancel = false;
        Form_Unload(cancel);
        unloading_ = false;
        if (cancel) return false;
    }
    finish_unload();
    return true;
}

void Form::close_box() { window_->close(); }

void Form::handle_close_event(QCloseEvent* event) {
    // An unloaded form, or a close raised while Form_Unload runs, closes without asking.
    if (!loaded_ || unloading_) {
        event->accept();
        return;
    }
    if (painting_) {
        event->ignore();
        close_held_ = true;
        return;
    }
    unloading_ = true;
    bool cancel = false;
    Form_Unload(cancel);
    unloading_ = false;
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    finish_unload();
}

void Form::finish_unload() {
    if (!loaded_) return;
    // Cleared first, so a second call, from discard() or a later close, returns at once;
    // deleteLater leaves the form alive until control is back in the event loop.
    loaded_ = false;
    for (auto& [name, t] : timers_) t->stop_for_good();
    window_->hide();
    deleteLater();
}

void Form::discard() { finish_unload(); }

// ------------------------------------------------------------- properties

std::string Form::caption() const { return window_->windowTitle().toStdString(); }
void Form::set_caption(const std::string& caption) { window_->setWindowTitle(QString::fromStdString(caption)); }
bool Form::enabled() const { return window_->isEnabled(); }
void Form::set_enabled(bool on) { window_->setEnabled(on); }

void Form::set_hourglass(bool on) {
    if (on == hourglass_) return;
    hourglass_ = on;
    if (on) client_->setCursor(Qt::WaitCursor);
    else client_->unsetCursor();
    // Each control combines the form's hourglass with its own pointer.
    for (Control* c : order_) c->apply_cursor(on);
}

int Form::left() const { return window_->frameGeometry().x(); }
int Form::top() const { return window_->frameGeometry().y(); }
int Form::outer_width() const {
    // A window not yet shown is measured by its size hint.
    QSize s = window_->isVisible() ? window_->frameGeometry().size() : window_->sizeHint();
    return s.width();
}
int Form::outer_height() const {
    QSize s = window_->isVisible() ? window_->frameGeometry().size() : window_->sizeHint();
    return s.height();
}
void Form::move_to(int left_px, int top_px) { window_->move(left_px, top_px); }
int Form::client_width() const { return client_->width(); }
int Form::client_height() const { return client_->height(); }

void Form::centre_on_screen() {
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    // For example, a 1920-pixel-wide screen at x 0 and an 800-pixel-wide window give left (1920 -
    // 800) / 2 = 560.
    move_to(screen.x() + (screen.width() - outer_width()) / 2, screen.y() + (screen.height() - outer_height()) / 2);
}

void Form::centre_on_screen_raised() {
    centre_on_screen();
    move_to(left(), top() - to_pixels(200));
}

// ------------------------------------------------------------- controls

Control* Form::find_control(const std::string& name, int index) const {
    auto it = controls_.find({name, index});
    return it == controls_.end() ? nullptr : it->second;
}

Control& Form::control(const std::string& name, int index) const {
    Control* c = find_control(name, index);
    if (!c) {
        // With an index of -1 the message leaves off the parentheses, e.g. "frm has no control
        // btn" rather than "frm has no control btn(3)".
        throw LayoutError(name_ + " has no control " + name +
                          (index >= 0 ? "(" + std::to_string(index) + ")" : ""));
    }
    return *c;
}

Timer& Form::timer(const std::string& name) const {
    auto it = timers_.find(name);
    if (it == timers_.end()) throw LayoutError(name_ + " has no timer " + name);
    return *it->second;
}

// ------------------------------------------------------------- menus

MenuBar& Form::menu_bar() {
    if (!menu_bar_) {
        // Made on first use; kept non-native so the bar stays inside the form's window.
        menu_bar_ = std::make_unique<MenuBar>(window_->menuBar());
        window_->menuBar()->setNativeMenuBar(false);
    }
    return *menu_bar_;
}

MenuItem& Form::menu(const std::string& name, int index) const {
    if (!menu_bar_) throw LayoutError(name_ + " has no menu bar");
    return menu_bar_->item(name, index);
}

// ------------------------------------------------------------- drawing surface

void Form::stamp(const Container& source, int x, int y) {
    // The surface covers the client area in the pixels of the window's screen.
    qreal ratio = client_->devicePixelRatioF();
    QSize pixels = device_pixels(client_->size(), ratio);
    // The surface is rebuilt when the client area or its pixel ratio changes; the old marks are
    // drawn in at their device-independent size, so they keep their place on the form.
    if (surface_.size() != pixels || surface_.devicePixelRatio() != ratio) {
        QImage grown(pixels, QImage::Format_ARGB32_Premultiplied);
        grown.setDevicePixelRatio(ratio);
        grown.fill(Qt::transparent);
        if (!surface_.isNull()) {
            QPainter p(&grown);
            p.drawImage(QRectF(QPointF(0, 0), surface_.deviceIndependentSize()), surface_);
        }
        surface_ = grown;
    }
    QPainter p(&surface_);
    p.drawImage(x, y, source.image());
    p.end();
    // Lets refresh skip the wipe and the repaint when nothing was stamped since the last one.
    surface_blank_ = false;
    client_->update();
}

void Form::refresh() {
    // A surface with nothing on it looks the same wiped.
    if (surface_blank_) return;
    surface_.fill(Qt::transparent);
    surface_blank_ = true;
    client_->update();
}

void Form::paint_client(QPainter& p) {
    // The back colour fills all of a window enlarged beyond its layout; the
    // picture keeps the layout's size.
    p.fillRect(client_->rect(), QColor(back_color_.r, back_color_.g, back_color_.b));
    // The picture is drawn at the layout's size, and the surface goes over it; child controls
    // paint above all of this.
    if (!picture_.empty()) draw_picture(p, QPoint(0, 0), picture_, layout_size_);
    if (!surface_.isNull()) p.drawImage(0, 0, surface_);
}

void Form::restack(QWidget* parent) {
    if (!parent) return;
    // Keep the current order within each kind, lights first, heavies above.
    std::vector<Control*> lights, heavies;
    for (QObject* o : parent->children()) {
        // Raising one after another leaves the last raised on top: children L1, H1, L2 end as L1,
        // L2, H1, each kind keeping its order.
        if (auto* c = qobject_cast<Control*>(o)) (c->light() ? lights : heavies).push_back(c);
    }
    for (Control* c : lights) c->raise();
    for (Control* c : heavies) c->raise();
}

}  // namespace forms
