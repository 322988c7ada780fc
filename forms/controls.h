// The controls a form is built from. Each is a Qt widget that keeps the
// properties the windows work with: positions in pixels, captions, colours,
// fonts, pictures and pointers, and the handlers of its events.
//
// Light controls (label, image, shape, line) always lie under the heavy ones
// (container, button, text box, list box) of the same parent; within a kind,
// later is on top. A transparent label is transparent to the eye only: it takes
// the clicks over its whole rectangle. Shapes and lines take no clicks at all.
//
// Setting a property to the value it already has does nothing: no repaint, no
// re-measuring, so that a timer that sets the same captions tick after tick
// costs next to nothing.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/types.h"

class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;

namespace forms {

class Form;

enum class Kind { Label, Image, Shape, Line, Container, Button, TextBox, ListBox };
const char* kind_name(Kind kind);

class Control : public QWidget {
    Q_OBJECT
public:
    Control(Form& form, QWidget* parent, Kind kind, std::string name, int index);

    Kind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    // Position in its group; -1 for a control that is not in a group.
    int index() const { return index_; }
    bool light() const;
    Form& form() const { return form_; }

    // Geometry in pixels, relative to the parent's client area.
    int left() const { return x(); }
    int top() const { return y(); }
    int width() const { return QWidget::width(); }
    int height() const { return QWidget::height(); }
    void set_left(int px) { move(px, y()); }
    void set_top(int px) { move(x(), px); }
    void set_width(int px) { resize(px, QWidget::height()); }
    void set_height(int px) { resize(QWidget::width(), px); }
    void place(int left_px, int top_px) { move(left_px, top_px); }
    void place(int left_px, int top_px, int width_px, int height_px) {
        setGeometry(left_px, top_px, width_px, height_px);
    }

    bool visible() const { return !isHidden(); }
    void set_visible(bool on) { setVisible(on); }
    bool enabled() const { return isEnabled(); }
    void set_enabled(bool on) { setEnabled(on); }

    Pointer pointer() const { return pointer_; }
    void set_pointer(Pointer pointer);
    // The cursor shown: the form's hourglass overrides the control's pointer.
    void apply_cursor(bool hourglass);

    // 0 brings the control to the front of its kind, 1 sends it to the back.
    void zorder(int position = 0);

    std::function<void()> on_click;
    std::function<void()> on_dblclick;
    // (button, shift, x, y) with x and y in twips from the control's top left.
    std::function<void(int, int, int, int)> on_mouse_down;
    std::function<void(int, int, int, int)> on_mouse_move;
    std::function<void(int, int, int, int)> on_mouse_up;

    // The handlers, as the toolkit calls them; tests may call them too.
    void fire_click() { if (on_click && enabled()) on_click(); }

protected:
    // Sets a property that only changes how the control looks; a value it
    // already has costs nothing.
    template <class T>
    void repaint_on_change(T& property, const T& value) {
        if (property == value) return;
        property = value;
        update();
    }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Form& form_;
    Kind kind_;
    std::string name_;
    int index_;
    Pointer pointer_ = Pointer::Default;
    bool pressed_ = false;
};

class Label : public Control {
    Q_OBJECT
public:
    Label(Form& form, QWidget* parent, std::string name, int index);

    const std::string& caption() const { return caption_; }
    void set_caption(const std::string& text);
    Color fore_color() const { return fore_; }
    void set_fore_color(Color c) { repaint_on_change(fore_, c); }
    Color back_color() const { return back_; }
    void set_back_color(Color c) { repaint_on_change(back_, c); }
    bool transparent() const { return transparent_; }
    void set_transparent(bool on) { repaint_on_change(transparent_, on); }
    const FontSpec& font_spec() const { return font_; }
    void set_font(const FontSpec& font);
    void set_alignment(Align align) { repaint_on_change(align_, align); }
    bool word_wrap() const { return word_wrap_; }
    void set_word_wrap(bool on);
    void set_auto_size(bool on);
    bool auto_size() const { return auto_size_; }
    // Resizes an auto-sized label to its caption.
    void fit();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Whether an auto-sized label still has the size its caption gave it.
    bool fitted() const { return !auto_size_ || size() == fitted_size_; }

    std::string caption_;
    Color fore_ = colors::black;
    Color back_ = colors::button_face;
    bool transparent_ = false;
    FontSpec font_;
    Align align_ = Align::Left;
    bool word_wrap_ = false;
    bool auto_size_ = false;
    QSize fitted_size_;
};

class Image : public Control {
    Q_OBJECT
public:
    Image(Form& form, QWidget* parent, std::string name, int index);

    const std::string& picture() const { return picture_; }
    // Not stretched, the image takes the picture's own size.
    void set_picture(const std::string& picture);
    bool stretch() const { return stretch_; }
    void set_stretch(bool on);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::string picture_;
    bool stretch_ = false;
};

enum class ShapeKind { Rectangle, RoundedRectangle, Oval };

class Shape : public Control {
    Q_OBJECT
public:
    Shape(Form& form, QWidget* parent, std::string name, int index);

    ShapeKind shape() const { return shape_; }
    void set_shape(ShapeKind s) { repaint_on_change(shape_, s); }
    bool filled() const { return filled_; }
    Color fill_color() const { return fill_; }
    void set_fill(bool on, Color c);
    Color border_color() const { return border_; }
    void set_border_color(Color c) { repaint_on_change(border_, c); }
    int border_width() const { return border_width_; }
    void set_border_width(int px) { repaint_on_change(border_width_, px); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ShapeKind shape_ = ShapeKind::Rectangle;
    bool filled_ = false;
    Color fill_ = colors::black;
    Color border_ = colors::black;
    int border_width_ = 1;
};

class Line : public Control {
    Q_OBJECT
public:
    Line(Form& form, QWidget* parent, std::string name, int index);

    // End points in pixels, relative to the parent.
    void set_ends(int x1, int y1, int x2, int y2);
    Color color() const { return color_; }
    void set_color(Color c) { repaint_on_change(color_, c); }
    void set_line_width(int px);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The rectangle that holds the line and its width.
    QRect span() const;
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int width_ = 1;
    Color color_ = colors::black;
};

// A picture box: a heavy control with a back colour, an optional picture and
// children of its own. Its image can be stamped on a form's drawing surface.
class Container : public Control {
    Q_OBJECT
public:
    Container(Form& form, QWidget* parent, std::string name, int index);

    Color back_color() const { return back_; }
    void set_back_color(Color c);
    const std::string& picture() const { return picture_; }
    void set_picture(const std::string& picture);
    void set_border(bool on) { repaint_on_change(border_, on); }
    // What the container shows of itself (back colour and picture), as pixels.
    const QImage& image() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override { image_ = QImage(); }

private:
    Color back_ = colors::button_face;
    std::string picture_;
    bool border_ = false;
    mutable QImage image_;
};

class Button : public Control {
    Q_OBJECT
public:
    Button(Form& form, QWidget* parent, std::string name, int index);

    std::string caption() const;
    void set_caption(const std::string& text);
    void set_font(const FontSpec& font);
    void set_back_color(Color c);
    void set_focus();
    QPushButton* push_button() const { return button_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QPushButton* button_;
    FontSpec font_;
    std::optional<Color> back_;
};

class TextBox : public Control {
    Q_OBJECT
public:
    TextBox(Form& form, QWidget* parent, std::string name, int index, bool multi_line,
            bool vertical_scroll, bool horizontal_scroll, bool read_only);

    std::string text() const;
    void set_text(const std::string& text);
    void set_font(const FontSpec& font);
    void set_colors(Color fore, Color back);
    void set_focus();
    // Types text as the keyboard would, one character at a time.
    void type(const std::string& text);

    // Change: the text changed. KeyPress: the character code of a key; the
    // handler may set it to 0 to swallow the key.
    std::function<void()> on_change;
    std::function<void(int&)> on_key_press;

    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* editor() const;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
    FontSpec font_;
    std::optional<std::pair<Color, Color>> colors_;
};

// A list box; a sorted one keeps its entries in order ignoring case, accented
// letters with their letters.
class ListBox : public Control {
    Q_OBJECT
public:
    ListBox(Form& form, QWidget* parent, std::string name, int index, bool sorted);

    void add_item(const std::string& text);
    // Adds many entries at once: the same list as adding them one by one, in
    // time that grows as n log n. The selected and the current entry stay so.
    void add_items(const std::vector<std::string>& texts);
    int list_count() const;
    std::string list(int i) const;
    // The selected entry, -1 when none is.
    int list_index() const;
    void set_list_index(int i);
    void set_font(const FontSpec& font);
    QListView* list_view() const { return list_; }
    // Double-clicks the entry at position i as a person would.
    void double_click_entry(int i);

    bool eventFilter(QObject* watched, QEvent* event) override;

    class Entries;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QListView* list_;
    Entries* entries_;
    bool sorted_;
    FontSpec font_;
};

// A timer: calls on_timer every interval while enabled. In tests the context
// keeps real timers off and the test fires the ticks.
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(Form& form, std::string name, int interval_ms, bool enabled, bool runs);

    const std::string& name() const { return name_; }
    int interval() const { return interval_; }
    void set_interval(int ms);
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Runs one tick now, when enabled.
    void fire();
    // Stops for good (the form is going away).
    void stop_for_good();

    std::function<void()> on_timer;

private:
    void sync();
    std::string name_;
    int interval_;
    bool enabled_;
    bool runs_;
    QTimer qtimer_;
};

}  // namespace forms
