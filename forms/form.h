// A form: one top-level window built from its layout file, with its controls,
// its menu bar and its drawing surface, and the lifecycle the windows rely on.
//
// Opening a form builds a fresh object and runs Form_Load; unloading runs
// Form_Unload, which may cancel. A handler may unload its own form and keep
// running: the window is hidden at once and the object is destroyed only after
// the current event has returned.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QObject>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "forms/controls.h"
#include "forms/menus.h"
#include "forms/types.h"

#include <QJsonObject>

namespace forms {

class Context;
class Form;

// A binding that names a control the layout lacks, or names it as the wrong kind.
class LayoutError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The elements of an indexed group, by index.
template <class T>
class Group {
public:
    T& operator[](int i) const {
        auto it = elements_.find(i);
        if (it == elements_.end()) throw LayoutError("no element " + std::to_string(i));
        return *it->second;
    }
    bool has(int i) const { return elements_.count(i) != 0; }
    int count() const { return static_cast<int>(elements_.size()); }
    auto begin() const { return elements_.begin(); }
    auto end() const { return elements_.end(); }
    void add(int i, T* element) { elements_[i] = element; }

private:
    std::map<int, T*> elements_;
};

// The top-level window of a form. Its client area paints the back colour, the
// background picture and the drawing surface, under the controls.
class FormWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit FormWindow(Form& form);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Form& form_;
};

class Form : public QObject {
    Q_OBJECT
public:
    // Builds the window and its controls from the layout of that name.
    Form(Context& context, const std::string& layout_name);
    // A window of another name built from that layout (stand-ins in tests).
    Form(Context& context, const std::string& layout_name, const std::string& window_name);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Context& context() const { return context_; }
    const std::string& name() const { return name_; }

    // --- lifecycle (driven by Context::open) ---
    virtual void Form_Load() {}
    // Called whenever the form is about to close; set cancel to keep it open.
    virtual void Form_Unload(bool& cancel) { (void)cancel; }
    // With key preview on, every key reaches these before the control with the
    // focus. Set key_ascii to 0 to swallow the key.
    virtual void Form_KeyDown(int key_code, int shift) { (void)key_code; (void)shift; }
    virtual void Form_KeyPress(int& key_ascii) { (void)key_ascii; }

    void show();
    // Shows the window and paints it at once, for a handler that has long
    // work still to do before it returns: it waits, a second at most, for the
    // window system to put the window on the screen, taking no input meanwhile.
    // A close asked for during the wait comes once the window is painted.
    // False when the form was closed then.
    bool show_painted();
    // Closes the form as the program does: runs Form_Unload and, unless it
    // cancels, hides the window and destroys the form once the current event is
    // over. Returns false when Form_Unload cancelled.
    bool unload();
    // Closes the form as the user does with the close box.
    void close_box();
    // True from the end of the build until the form has been unloaded.
    bool loaded() const { return loaded_; }
    // Hides and destroys the form without asking its close handler (the end of
    // the program).
    void discard();

    // --- properties ---
    std::string caption() const;
    void set_caption(const std::string& caption);
    bool enabled() const;
    void set_enabled(bool on);
    bool hourglass() const { return hourglass_; }
    void set_hourglass(bool on);
    bool key_preview() const { return key_preview_; }
    void set_key_preview(bool on) { key_preview_ = on; }
    Color back_color() const { return back_color_; }
    // The window's place on the screen, in pixels, and its outer size.
    int left() const;
    int top() const;
    int outer_width() const;
    int outer_height() const;
    void move_to(int left_px, int top_px);
    // Client area size in pixels.
    int client_width() const;
    int client_height() const;
    const FontSpec& default_font() const { return default_font_; }

    // --- controls, bound by name; a missing name or a wrong kind throws ---
    Label& label(const std::string& name, int index = -1) const { return bind<Label>(name, index); }
    Image& image(const std::string& name, int index = -1) const { return bind<Image>(name, index); }
    Shape& shape(const std::string& name, int index = -1) const { return bind<Shape>(name, index); }
    Line& line(const std::string& name, int index = -1) const { return bind<Line>(name, index); }
    Container& container(const std::string& name, int index = -1) const { return bind<Container>(name, index); }
    Button& button(const std::string& name, int index = -1) const { return bind<Button>(name, index); }
    TextBox& text_box(const std::string& name, int index = -1) const { return bind<TextBox>(name, index); }
    ListBox& list_box(const std::string& name, int index = -1) const { return bind<ListBox>(name, index); }
    Timer& timer(const std::string& name) const;
    Control& control(const std::string& name, int index = -1) const;
    Control* find_control(const std::string& name, int index = -1) const;
    template <class T>
    Group<T> group(const std::string& name) const {
        Group<T> g;
        for (auto& [key, c] : controls_) {
            if (key.first != name) continue;
            if (key.second < 0) throw LayoutError(name_ + "." + name + " is not a group");
            g.add(key.second, checked_cast<T>(c, name, key.second));
        }
        if (g.count() == 0) throw LayoutError(name_ + " has no control " + name);
        return g;
    }
    // Creates a new element of a group at run time, a hidden copy of the
    // group's lowest element.
    Control& load_element(const std::string& name, int index);
    // Every control, in build order.
    const std::vector<Control*>& all_controls() const { return order_; }

    // --- menus ---
    MenuBar& menu_bar();
    bool has_menu_bar() const { return menu_bar_ != nullptr; }
    MenuItem& menu(const std::string& name, int index = -1) const;

    // --- drawing surface ---
    // Copies a container's image onto the surface with its top left at (x, y)
    // pixels.
    void stamp(const Container& source, int x, int y);
    // The surface, in the pixels of the window's screen (its device pixel
    // ratio); null until something is stamped.
    const QImage& surface() const { return surface_; }
    // Repaints the window: what was stamped on the surface is gone.
    void refresh();
    void paint_client(class QPainter& painter);

    FormWindow* window() const { return window_; }
    QWidget* client() const { return client_; }
    // Puts the stacking order of a parent's children right: light under heavy.
    static void restack(QWidget* parent);

protected:
    // Centring rules used by the windows.
    void centre_on_screen();
    void centre_on_screen_raised();

private:
    friend class FormWindow;
    friend class Context;
    template <class T>
    static T* checked_cast(Control* c, const std::string& name, int index) {
        auto* t = dynamic_cast<T*>(c);
        if (!t) {
            throw LayoutError(c->form().name() + "." + name +
                              (index >= 0 ? "(" + std::to_string(index) + ")" : "") +
                              " is a " + kind_name(c->kind()));
        }
        return t;
    }
    template <class T>
    T& bind(const std::string& name, int index) const {
        return *checked_cast<T>(&control(name, index), name, index);
    }
    void build_from_resource(const std::string& layout_name);
    void build_controls(const QJsonObject& parent_spec, QWidget* parent);
    Control* build_control(const QJsonObject& spec, QWidget* parent, int index_override,
                           bool force_hidden);
    void handle_close_event(class QCloseEvent* event);
    void finish_unload();

    Context& context_;
    std::string name_;
    FormWindow* window_ = nullptr;
    QWidget* client_ = nullptr;
    std::unique_ptr<MenuBar> menu_bar_;
    std::map<std::pair<std::string, int>, Control*> controls_;
    std::map<std::pair<std::string, int>, QJsonObject*> specs_;
    std::vector<std::unique_ptr<QJsonObject>> spec_store_;
    std::vector<Control*> order_;
    std::map<std::string, Timer*> timers_;
    // The client area's size as the layout gives it.
    QSize layout_size_;
    QImage surface_;
    // Nothing has been stamped since the surface was last wiped.
    bool surface_blank_ = true;
    Color back_color_ = colors::button_face;
    std::string picture_;
    FontSpec default_font_;
    bool hourglass_ = false;
    bool key_preview_ = false;
    bool loaded_ = false;
    bool unloading_ = false;
    // show_painted is waiting for the window to be put on the screen, and a
    // close was asked for meanwhile.
    bool painting_ = false;
    bool close_held_ = false;
};

}  // namespace forms
