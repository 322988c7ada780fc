/*
 * Implements the toolkit's controls as Qt widgets. The base Control turns Qt mouse events into the
 * toolkit's button and shift masks and twips coordinates, calls the handlers set on it, and counts
 * a press and release inside it as a click. Label, Image, Shape, Line and Container paint
 * themselves. Button, TextBox and ListBox host a Qt child widget that each resize stretches over
 * the whole control. Most setters return early when nothing changed, so repeated assignments cost
 * no redraw. List boxes keep their entries in a light model, placed by a sort key that ignores the
 * machine's language settings. Timers keep a QTimer running only while they run, are enabled and
 * have a positive interval.
 */
#include "forms/controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "forms/context.h"
#include "forms/form.h"
#include "forms/pictures.h"

namespace forms {

namespace {

QColor qcolor(Color c) { return QColor(c.r, c.g, c.b); }

// Turns every "\r\n" and every lone "\r" into "\n", so "a\r\nb\rc" becomes "a\nb\nc". The pairs go
// first: replacing lone "\r" first would turn each "\r\n" into two line ends.
QString qtext(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// For a press or release the caller passes the one button that changed; for a move it passes every
// button held, so the mask can combine bits.
int mouse_button(Qt::MouseButtons buttons) {
    int b = 0;
    if (buttons & Qt::LeftButton) b |= LEFT_BUTTON;
    if (buttons & Qt::RightButton) b |= RIGHT_BUTTON;
    if (buttons & Qt::MiddleButton) b |= MIDDLE_BUTTON;
    return b;
}

// Only Shift, Ctrl and Alt are mapped; any other modifier leaves no bit.
int shift_state(Qt::KeyboardModifiers mods) {
    int s = 0;
    if (mods & Qt::ShiftModifier) s |= SHIFT_MASK;
    if (mods & Qt::ControlModifier) s |= CTRL_MASK;
    if (mods & Qt::AltModifier) s |= ALT_MASK;
    return s;
}

// The pixel position is truncated to a whole pixel before it is converted to twips.
int twips_x(const QMouseEvent* e) { return to_twips(static_cast<int>(e->position().x())); }
int twips_y(const QMouseEvent* e) { return to_twips(static_cast<int>(e->position().y())); }

// Fonts are built at the context's font_dpi, not at the screen's, so a given size measures the
// same on every screen.
QFont font_for(const Control& c, const FontSpec& spec) { return make_font(spec, c.form().context().font_dpi); }

}  // namespace

// A value outside the listed kinds falls through to "control".
const char* kind_name(Kind kind) {
    switch (kind) {
        case Kind::Label: return "label";
        case Kind::Image: return "image";
        case Kind::Shape: return "shape";
        case Kind::Line: return "line";
        case Kind::Container: return "container";
        case Kind::Button: return "button";
        case Kind::TextBox: return "text box";
        case Kind::ListBox: return "list box";
    }
    return "control";
}

// ---------------------------------------------------------------- Control

Control::Control(Form& form, QWidget* parent, Kind kind, std::string name, int index)
    : QWidget(parent), form_(form), kind_(kind), name_(std::move(name)), index_(index) {
    // With a negative index the object name is the name alone; otherwise the index is appended, so
    // "Pic" with index 3 becomes "Pic_3".
    setObjectName(QString::fromStdString(index_ < 0 ? name_ : name_ + "_" + std::to_string(index_)));
    // Tracking makes move events arrive with no button held, so on_mouse_move also sees the
    // pointer passing over.
    setMouseTracking(true);
    // Shapes and lines let the mouse through to whatever lies under them, so they never start a
    // press or a click.
    if (kind_ == Kind::Shape || kind_ == Kind::Line) setAttribute(Qt::WA_TransparentForMouseEvents);
}

// True for the four kinds that paint themselves and host no Qt child widget.
bool Control::light() const {
    return kind_ == Kind::Label || kind_ == Kind::Image || kind_ == Kind::Shape || kind_ == Kind::Line;
}

void Control::set_pointer(Pointer pointer) {
    // The cursor shown already follows the pointer and the hourglass.
    if (pointer == pointer_) return;
    pointer_ = pointer;
    // The form's hourglass, when on, overrides the new pointer until it goes off.
    apply_cursor(form_.hourglass());
}

// Unsetting the cursor for the default pointer lets the parent's cursor show through.
void Control::apply_cursor(bool hourglass) {
    if (hourglass) {
        setCursor(Qt::WaitCursor);
        return;
    }
    switch (pointer_) {
        case Pointer::Default: unsetCursor(); break;
        case Pointer::Hand: setCursor(hand_cursor()); break;
        case Pointer::NoDrop: setCursor(Qt::ForbiddenCursor); break;
    }
}

// Position 0 brings the control to the front; any other value sends it to the back. The parent is
// then handed to Form::restack.
void Control::zorder(int position) {
    if (position == 0) raise(); else lower();
    Form::restack(parentWidget());
}

void Control::mousePressEvent(QMouseEvent* e) {
    // The press is recorded so that only a release that follows a press on this same control can
    // count as a click.
    pressed_ = true;
    if (on_mouse_down) on_mouse_down(mouse_button(e->button()), shift_state(e->modifiers()), twips_x(e), twips_y(e));
}

void Control::mouseMoveEvent(QMouseEvent* e) {
    if (on_mouse_move) on_mouse_move(mouse_button(e->buttons()), shift_state(e->modifiers()), twips_x(e), twips_y(e));
}

void Control::mouseReleaseEvent(QMouseEvent* e) {
    bool was_pressed = pressed_;
    pressed_ = false;
    if (on_mouse_up) on_mouse_up(mouse_button(e->button()), shift_state(e->modifiers()), twips_x(e), twips_y(e));
    // A click needs all three: the press began here, the left button was released, and the pointer
    // is still inside; dragging out before letting go cancels it. on_mouse_up always runs before
    // the click.
    if (was_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) fire_click();
}

void Control::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click: a control that has no double-click
    // handler takes it as one more press, so that quick clicks are not lost.
    if (on_dblclick && e->button() == Qt::LeftButton) {
        on_dblclick();
        return;
    }
    // Without a handler, and for any other button, the press handler runs and pressed_ is set, so
    // the release that follows still gives a click.
    mousePressEvent(e);
}

// ---------------------------------------------------------------- Label

Label::Label(Form& form, QWidget* parent, std::string name, int index)
    : Control(form, parent, Kind::Label, std::move(name), index) {
    font_ = form.default_font();
}

void Label::set_caption(const std::string& text) {
    // An unchanged caption still refits while fitted() reports the label out of fit.
    if (text == caption_) {
        if (!fitted()) fit();
        return;
    }
    caption_ = text;
    fit();
    update();
}

void Label::set_font(const FontSpec& font) {
    if (font == font_) {
        if (!fitted()) fit();
        return;
    }
    font_ = font;
    fit();
    update();
}

void Label::set_word_wrap(bool on) {
    // A repeated value still refits while the label is out of fit.
    if (on == word_wrap_ && fitted()) return;
    word_wrap_ = on;
    fit();
    // Wrapping changes the drawing of a label of fixed size too.
    update();
}

void Label::set_auto_size(bool on) {
    if (on == auto_size_ && fitted()) return;
    auto_size_ = on;
    fit();
    update();
}

void Label::fit() {
    // Only an auto-sized label changes its own size.
    if (!auto_size_) return;
    QFontMetrics fm(font_for(*this, font_));
    QString text = qtext(caption_);
    if (word_wrap_) {
        // Wrapped, the label keeps its width and takes the height of the wrapped text, at least
        // one line; 100000 only bounds the height to measure in.
        QRect r = fm.boundingRect(QRect(0, 0, width(), 100000), Qt::TextWordWrap, text);
        resize(width(), std::max(r.height(), fm.height()));
    } else {
        // One line per line end: as wide as the widest, as high as the lines.
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Starting at 1 keeps the width positive: an empty caption splits into one empty line, so
        // it gets 1 pixel of width and one line of height. "ab\ncdef" gets the width of "cdef" and
        // two lines of height.
        int widest = 1;
        for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
        resize(widest, static_cast<int>(lines.size()) * fm.height());
    }
    // Records the size fit chose, alongside the fitted() checks in the setters.
    fitted_size_ = size();
}

void Label::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A transparent label paints no background, so what lies behind it shows through.
    if (!transparent_) p.fillRect(rect(), qcolor(back_));
    p.setFont(font_for(*this, font_));
    // A disabled label draws in gray, whatever its fore colour.
    p.setPen(enabled() ? qcolor(fore_) : QColor(128, 128, 128));
    int flags = Qt::AlignTop;
    flags |= align_ == Align::Center ? Qt::AlignHCenter : align_ == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
    // A label that is not auto-sized always wraps within its box; an auto-sized one without word
    // wrap draws its lines as fit measured them.
    if (word_wrap_ || !auto_size_) flags |= Qt::TextWordWrap;
    p.drawText(rect(), flags, qtext(caption_));
}

// ---------------------------------------------------------------- Image

Image::Image(Form& form, QWidget* parent, std::string name, int index)
    : Control(form, parent, Kind::Image, std::move(name), index) {}

void Image::set_picture(const std::string& picture) {
    // The size is reset even when the name is unchanged, but only a new name repaints. An empty
    // name, or a picture whose size comes back empty, leaves the size as it is.
    bool changed = picture != picture_;
    picture_ = picture;
    // Not stretched, the image keeps the picture's own size (a resize to the
    // same size does nothing).
    if (!stretch_ && !picture_.empty()) {
        QSize s = picture_size(picture_);
        if (!s.isEmpty()) resize(s);
    }
    if (changed) update();
}

void Image::set_stretch(bool on) {
    if (on == stretch_) return;
    stretch_ = on;
    // Turning stretch off brings back the picture's own size through set_picture.
    set_picture(picture_);
    update();
}

void Image::paintEvent(QPaintEvent*) {
    if (picture_.empty()) return;
    QPainter p(this);
    // Stretched, the picture is drawn at the control's size; otherwise an empty size is passed.
    draw_picture(p, QPoint(0, 0), picture_, stretch_ ? size() : QSize());
}

// ---------------------------------------------------------------- Shape

Shape::Shape(Form& form, QWidget* parent, std::string name, int index)
    : Control(form, parent, Kind::Shape, std::move(name), index) {}

void Shape::set_fill(bool on, Color c) {
    // Both the fill switch and its colour must match for nothing to happen.
    if (on == filled_ && c == fill_) return;
    filled_ = on;
    fill_ = c;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Only curved outlines are antialiased, so a rectangle keeps crisp edges.
    p.setRenderHint(QPainter::Antialiasing, shape_ != ShapeKind::Rectangle);
    int w = border_width_;
    // Insetting by half the pen width keeps the whole stroke inside the widget: a 4-pixel border
    // is inset 2 on each side. A width of 0 draws no outline at all.
    QRectF r = QRectF(rect()).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0);
    p.setPen(w > 0 ? QPen(qcolor(border_), w) : Qt::NoPen);
    p.setBrush(filled_ ? QBrush(qcolor(fill_)) : Qt::NoBrush);
    // Corners round by a sixth of the shorter side: a 120 by 60 shape gets a radius of 10.
    double radius = std::min(width(), height()) / 6.0;
    switch (shape_) {
        case ShapeKind::Rectangle: p.drawRect(r); break;
        case ShapeKind::RoundedRectangle: p.drawRoundedRect(r, radius, radius); break;
        case ShapeKind::Oval: p.drawEllipse(r); break;
    }
}

// ---------------------------------------------------------------- Line

Line::Line(Form& form, QWidget* parent, std::string name, int index)
    : Control(form, parent, Kind::Line, std::move(name), index) {}

void Line::set_line_width(int px) {
    if (px == width_) return;
    width_ = px;
    // The widget's bounds are padded by the line width, so a new width resizes them.
    set_ends(x1_, y1_, x2_, y2_);
    update();
}

void Line::set_ends(int x1, int y1, int x2, int y2) {
    // Even with the same ends, the geometry is put back when it no longer matches the span, e.g.
    // after the widget was moved.
    if (x1 == x1_ && y1 == y1_ && x2 == x2_ && y2 == y2_ && geometry() == span()) return;
    x1_ = x1; y1_ = y1; x2_ = x2; y2_ = y2;
    setGeometry(span());
    update();
}

// The ends' bounding box, padded by the line width on every side, plus one pixel so the far end is
// included. From (10,20) to (40,20) at width 2 this gives x 8, y 18, width 35, height 5.
QRect Line::span() const {
    int pad = width_;
    return QRect(std::min(x1_, x2_) - pad, std::min(y1_, y2_) - pad, std::abs(x2_ - x1_) + 2 * pad + 1,
                 std::abs(y2_ - y1_) + 2 * pad + 1);
}

void Line::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(qcolor(color_), width_));
    // The ends are in the parent's coordinates, so the widget's own position is taken off before
    // drawing.
    QPoint origin = pos();
    p.drawLine(QPoint(x1_, y1_) - origin, QPoint(x2_, y2_) - origin);
}

// ---------------------------------------------------------------- Container

Container::Container(Form& form, QWidget* parent, std::string name, int index)
    : Control(form, parent, Kind::Container, std::move(name), index) {}

void Container::set_back_color(Color c) {
    if (c == back_) return;
    back_ = c;
    // Dropping the cached image makes image() rebuild it with the new colour.
    image_ = QImage();
    update();
}

void Container::set_picture(const std::string& picture) {
    if (picture == picture_) return;
    picture_ = picture;
    image_ = QImage();
    update();
}


// The image is a cache, built on first use and rebuilt only when it is missing or the container's
// size or pixel ratio has changed; between changes each paint reuses it.
const QImage& Container::image() const {
    // In the pixels of the screen the container is on.
    qreal ratio = devicePixelRatioF();
    QSize pixels = device_pixels(size(), ratio);
    if (image_.isNull() || image_.size() != pixels || image_.devicePixelRatio() != ratio) {
        image_ = QImage(pixels, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio);
        // The background fills the whole image first; the picture, if any, goes over it from the
        // top-left corner.
        image_.fill(qcolor(back_));
        if (!picture_.empty()) {
            QPainter p(&image_);
            draw_picture(p, QPoint(0, 0), picture_);
        }
    }
    return image_;
}

void Container::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image());
    if (border_) {
        p.setPen(QColor(64, 64, 64));
        // Adjusting the far edges in by one keeps the right and bottom lines inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// ---------------------------------------------------------------- Button

namespace {

// A push button that Return and the keypad's Enter press while it has the
// focus, as Space does; a plain Qt push button outside a dialog ignores them.
class EnterButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // Keypad Enter carries the keypad modifier, so it is masked off; Return or Enter with any
        // other modifier, such as Shift, gets the button's usual handling.
        if (!enter || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            QPushButton::keyPressEvent(e);
            return;
        }
        // A held key presses once, as a held Space does.
        if (!e->isAutoRepeat()) click();
        // Accepting the key keeps it from travelling on to the parent widgets.
        e->accept();
    }
};

}  // namespace

Button::Button(Form& form, QWidget* parent, std::string name, int index)
    : Control(form, parent, Kind::Button, std::move(name), index), button_(new EnterButton(this)),
      font_(form.default_font()) {
    button_->setFont(font_for(*this, font_));
    // Clicks from the mouse and from the keys alike go through the control's fire_click.
    connect(button_, &QPushButton::clicked, this, [this] { fire_click(); });
}

std::string Button::caption() const { return button_->text().toStdString(); }
void Button::set_caption(const std::string& text) {
    // Comparing after the line ends are normalized means setting the same caption again does not
    // reset the text.
    QString caption = qtext(text);
    if (caption != button_->text()) button_->setText(caption);
}

void Button::set_font(const FontSpec& font) {
    if (font == font_) return;
    font_ = font;
    button_->setFont(font_for(*this, font));
}

void Button::set_focus() { button_->setFocus(); }

void Button::set_back_color(Color c) {
    if (back_ == c) return;
    back_ = c;
    QPalette pal = button_->palette();
    // The new colour goes into the palette's button role of the hosted button.
    pal.setColor(QPalette::Button, qcolor(c));
    button_->setPalette(pal);
}

void Button::resizeEvent(QResizeEvent*) { button_->setGeometry(rect()); }

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(Form& form, QWidget* parent, std::string name, int index, bool multi_line,
                 bool vertical_scroll, bool horizontal_scroll, bool read_only)
    : Control(form, parent, Kind::TextBox, std::move(name), index) {
    // A multi-line box hosts a plain text editor, a single-line box a line editor; exactly one of
    // line_ and lines_ is set, and editor() picks it.
    QWidget* editor;
    if (multi_line) {
        lines_ = new QPlainTextEdit(this);
        lines_->setReadOnly(read_only);
        lines_->setVerticalScrollBarPolicy(vertical_scroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        lines_->setHorizontalScrollBarPolicy(horizontal_scroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // With a horizontal scroll bar the lines do not wrap; without one they wrap at the
        // editor's width.
        lines_->setLineWrapMode(horizontal_scroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        connect(lines_, &QPlainTextEdit::textChanged, this, [this] { if (on_change) on_change(); });
        editor = lines_;
    } else {
        line_ = new QLineEdit(this);
        line_->setReadOnly(read_only);
        connect(line_, &QLineEdit::textChanged, this, [this] { if (on_change) on_change(); });
        editor = line_;
    }
    // The filter lets on_key_press see each key before the editor does.
    editor->installEventFilter(this);
    font_ = form.default_font();
    editor->setFont(font_for(*this, font_));
    // As the focus proxy, the editor takes the focus whenever the control is given it.
    setFocusProxy(editor);
}

QWidget* TextBox::editor() const { return line_ ? static_cast<QWidget*>(line_) : lines_; }

std::string TextBox::text() const {
    return (line_ ? line_->text() : lines_->toPlainText()).toStdString();
}

void TextBox::set_text(const std::string& text) {
    if (line_) {
        QString s = QString::fromStdString(text);
        // Single-line text goes in unconverted; only multi-line text has its line ends normalized.
        // Skipping unchanged text keeps on_change from firing for it.
        if (s != line_->text()) line_->setText(s);
    } else {
        QString s = qtext(text);
        if (s != lines_->toPlainText()) lines_->setPlainText(s);
    }
}

void TextBox::set_font(const FontSpec& font) {
    if (font == font_) return;
    font_ = font;
    editor()->setFont(font_for(*this, font));
}

void TextBox::set_colors(Color fore, Color back) {
    if (colors_ == std::pair(fore, back)) return;
    colors_ = std::pair(fore, back);
    QPalette pal = editor()->palette();
    pal.setColor(QPalette::Text, qcolor(fore));
    pal.setColor(QPalette::Base, qcolor(back));
    editor()->setPalette(pal);
}

void TextBox::set_focus() { editor()->setFocus(); }

void TextBox::type(const std::string& text) {
    for (QChar ch : QString::fromStdString(text)) {
        // A "\r" is sent as the Return key; any other character is sent with its upper-case code
        // as the key and itself as the text, so "a" arrives as key A with text "a".
        int key = ch == QLatin1Char('\r') ? int(Qt::Key_Return) : int(ch.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        // Each press passes through the key filter, and so through on_key_press, just as real
        // typing does.
        QApplication::sendEvent(editor(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor(), &release);
    }
}

bool TextBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor() && event->type() == QEvent::KeyPress && on_key_press) {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = 0;
        // Return and Enter map to 13, Backspace to 8 and Escape to 27; other keys use their first
        // character. Keys with no text, such as the arrows, never reach the handler.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) code = 13;
        else if (key->key() == Qt::Key_Backspace) code = 8;
        else if (key->key() == Qt::Key_Escape) code = 27;
        else if (!key->text().isEmpty()) code = key->text().at(0).unicode();
        if (code != 0) {
            int kept = code;
            // The handler gets the code by reference; setting it to 0 swallows the key. Any other
            // value lets the original key through unchanged.
            on_key_press(kept);
            if (kept == 0) return true;
        }
    }
    return Control::eventFilter(watched, event);
}

void TextBox::resizeEvent(QResizeEvent*) { editor()->setGeometry(rect()); }

// ---------------------------------------------------------------- ListBox

// The entries of a list box, as the list view shows them: their texts, and for
// each the key it sorts by (made once, when the entry is added; empty in an
// unsorted list). Plain strings rather than an item object per entry, so that
// a list of many thousands of names fills in a moment.
class ListBox::Entries : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The list is flat, so any valid parent has no rows.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(texts_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Only the display role carries data; every other role, and any row out of range, gives an
        // empty value.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= texts_.size()) return {};
        return texts_.at(index.row());
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    }

    int count() const { return static_cast<int>(texts_.size()); }
    const QString& text(int i) const { return texts_.at(i); }
    // texts_ and keys_ run in parallel, one key per text; the index is not range-checked.
    const std::string& key(int i) const { return keys_[static_cast<std::size_t>(i)]; }

    // The rows are inserted between the begin and end calls, so the view keeps its other rows.
    void insert(int at, QString text, std::string key) {
        beginInsertRows(QModelIndex(), at, at);
        texts_.insert(at, std::move(text));
        keys_.insert(keys_.begin() + at, std::move(key));
        endInsertRows();
    }
    // Every entry anew, in one go.
    void replace(QStringList texts, std::vector<std::string> keys) {
        // A reset makes the view drop its selection and current row; add_items puts them back
        // afterwards.
        beginResetModel();
        texts_ = std::move(texts);
        keys_ = std::move(keys);
        endResetModel();
    }
    // The keys, taken out to be sorted with new entries; replace puts them back.
    std::vector<std::string> take_keys() { return std::move(keys_); }

private:
    // Between take_keys and replace, keys_ is empty while texts_ is full, so key() must not be
    // called in that window.
    QStringList texts_;
    std::vector<std::string> keys_;
};

ListBox::ListBox(Form& form, QWidget* parent, std::string name, int index, bool sorted)
    : Control(form, parent, Kind::ListBox, std::move(name), index), list_(new QListView(this)),
      entries_(new Entries(this)), sorted_(sorted), font_(form.default_font()) {
    list_->setModel(entries_);
    list_->setFont(font_for(*this, font_));
    // At most one entry can be selected at a time.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every entry is one line of one font: the list need not measure each.
    list_->setUniformItemSizes(true);
    // The viewport is watched so that double clicks reach eventFilter.
    list_->viewport()->installEventFilter(this);
    setFocusProxy(list_);
}

namespace {

// Where an entry goes in a sorted list: the same order on every machine,
// whatever its language settings. Letters go by their base letter, whatever
// their case and accents ("Émile" with "emile", before "Fred"); the letters
// of the Windows code page that carry no separable accent are spelt out with
// the letters they are sorted by (ß as "ss", æ as "ae", ø as "o"). Between
// entries whose letters agree, the first accent decides, the unaccented
// letter first. Entries that differ only in case are equal, and a new entry
// goes after those it equals. Blanks, digits and signs go by their code.
//
// An entry's key holds its letters, case folded and with the accents taken
// off, in UTF-8, so that keys compare byte by byte in the order of the
// characters; then, when a letter has an accent, a 0 byte and the accents of
// each letter in turn, a stop between letters.
constexpr QChar ACCENT_STOP{0x0001};     // below every accent: no accent first
constexpr QChar SPELT_VARIANT{0x0338};  // the mark of a letter spelt out (ø, ß, æ)

const char* spelt_out(char16_t folded) {
    switch (folded) {
        case u'ß': return "ss";
        case u'æ': return "ae";
        case u'œ': return "oe";
        case u'ø': return "o";
        case u'ð': return "d";
        case u'þ': return "th";
        case u'ƒ': return "f";
        case u'ª': return "a";
        case u'º': return "o";
        default: return nullptr;
    }
}

std::string sort_key(const std::string& text) {
    // Pure ASCII text only needs its capitals lowered and carries no accent part: "Fred" gives
    // "fred".
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string key = text;
        for (char& c : key) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return key;
    }
    // Decomposition splits an accented letter into its base and its marks, so "É" becomes "E"
    // followed by a combining acute.
    const QString decomposed = QString::fromStdString(text).normalized(QString::NormalizationForm_D);
    QString letters;
    QString accents;
    letters.reserve(decomposed.size());
    bool accented = false;
    // A stop goes into the accents before every letter after the first, so the accents of each
    // letter sit in their own slot.
    auto add_letter = [&](QChar letter) {
        if (!letters.isEmpty()) accents.append(ACCENT_STOP);
        letters.append(letter);
    };
    for (QChar c : decomposed) {
        // A mark before any letter has no letter to attach to and is kept as a letter itself.
        if (c.isMark() && !letters.isEmpty()) {
            accents.append(c);
            accented = true;
            continue;
        }
        QChar folded = c.toCaseFolded();
        if (const char* spelt = spelt_out(folded.unicode())) {
            for (const char* at = spelt; *at; ++at) {
                add_letter(QLatin1Char(*at));
                // The spelt-out mark goes on the first letter of the spelling only: "ß" gives
                // letters "ss" with accents of the mark then a stop, so it sorts just after a
                // plain "ss".
                if (at == spelt) accents.append(SPELT_VARIANT);
            }
            accented = true;
            continue;
        }
        add_letter(folded);
    }
    std::string key = letters.toStdString();
    // "Émile" gives "emile", a 0 byte, then the acute and four stops. Plain "emile" is a prefix of
    // that key, so it sorts first, and both sort before "fred".
    if (accented) {
        key.push_back('\0');
        key += accents.toStdString();
    }
    return key;
}

}  // namespace

void ListBox::add_item(const std::string& text) {
    int at = entries_->count();
    std::string key;
    // An unsorted list appends at the end and stores an empty key.
    if (sorted_) {
        // The first entry that sorts after the new one.
        key = sort_key(text);
        int low = 0;
        int high = entries_->count();
        // The search finds the first key greater than the new one, so equal keys stay ahead of it:
        // with keys a, b, b, c, a new b goes in at 3.
        while (low < high) {
            int middle = low + (high - low) / 2;
            if (key < entries_->key(middle)) high = middle;
            else low = middle + 1;
        }
        at = low;
    }
    entries_->insert(at, QString::fromStdString(text), std::move(key));
}

void ListBox::add_items(const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    const int listed = entries_->count();
    // The selection and the current row are read before the reset clears them.
    const int selected = list_index();
    const int current = list_->currentIndex().row();
    QStringList ordered;
    ordered.reserve(listed + static_cast<qsizetype>(texts.size()));
    std::vector<std::string> keys;
    int now_selected = selected;
    int now_current = current;
    if (!sorted_) {
        for (int i = 0; i < listed; ++i) ordered.append(entries_->text(i));
        for (const std::string& text : texts) ordered.append(QString::fromStdString(text));
        // An unsorted list keeps its rows where they were, so the saved rows still fit, and every
        // key is empty.
        keys.resize(static_cast<std::size_t>(ordered.size()));
    } else {
        // The entries already listed come first, so that a stable sort puts
        // each new entry after those it equals, as add_item does.
        struct Entry {
            std::string key;
            int at;  // in the entries listed, then in the entries added
        };
        std::vector<std::string> listed_keys = entries_->take_keys();
        std::vector<Entry> entries;
        entries.reserve(static_cast<std::size_t>(listed) + texts.size());
        for (int i = 0; i < listed; ++i) entries.push_back({std::move(listed_keys[static_cast<std::size_t>(i)]), i});
        for (std::size_t i = 0; i < texts.size(); ++i) {
            entries.push_back({sort_key(texts[i]), listed + static_cast<int>(i)});
        }
        // Listed entries come before new ones and new ones keep their given order, so the stable
        // sort places them as adding them one by one would.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });

        // The selected entry and the current one stay so, where they now are.
        keys.reserve(entries.size());
        for (Entry& e : entries) {
            if (e.at < listed && e.at == selected) now_selected = static_cast<int>(ordered.size());
            if (e.at < listed && e.at == current) now_current = static_cast<int>(ordered.size());
            ordered.append(e.at < listed ? entries_->text(e.at)
                                         : QString::fromStdString(texts[static_cast<std::size_t>(e.at - listed)]));
            keys.push_back(std::move(e.key));
        }
    }
    // All entries replace the old ones in a single reset instead of one insertion per entry.
    entries_->replace(std::move(ordered), std::move(keys));
    QItemSelectionModel* selection = list_->selectionModel();
    // Setting the current row with NoUpdate leaves the selection to the next line.
    if (now_current >= 0) selection->setCurrentIndex(entries_->index(now_current), QItemSelectionModel::NoUpdate);
    if (now_selected >= 0) selection->select(entries_->index(now_selected), QItemSelectionModel::Select);
}

int ListBox::list_count() const { return entries_->count(); }

std::string ListBox::list(int i) const {
    if (i < 0 || i >= entries_->count()) return {};
    return entries_->text(i).toStdString();
}

int ListBox::list_index() const {
    const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    // -1 when nothing is selected.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBox::set_list_index(int i) {
    QItemSelectionModel* selection = list_->selectionModel();
    // Any index out of range, -1 included, clears both the selection and the current row.
    if (i < 0 || i >= entries_->count()) {
        selection->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        selection->setCurrentIndex(entries_->index(i), QItemSelectionModel::ClearAndSelect);
    }
}

void ListBox::set_font(const FontSpec& font) {
    if (font == font_) return;
    font_ = font;
    list_->setFont(font_for(*this, font));
}

void ListBox::double_click_entry(int i) {
    QPoint at;
    if (i >= 0 && i < entries_->count()) {
        // An entry in range is double-clicked at its centre; any other index uses a point midway
        // across and two pixels above the viewport's bottom edge.
        at = list_->visualRect(entries_->index(i)).center();
    } else {
        at = QPoint(list_->viewport()->width() / 2, list_->viewport()->height() - 2);
    }
    // The same press, release, double-click and release that a real double click gives; the double
    // click passes through eventFilter, which calls on_dblclick.
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                      QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, list_->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list_->viewport(), &e);
    }
}

bool ListBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Let the list select the entry under the pointer first.
        list_->viewport()->removeEventFilter(this);
        QApplication::sendEvent(list_->viewport(), event);
        list_->viewport()->installEventFilter(this);
        if (on_dblclick && enabled()) on_dblclick();
        // The event was already delivered, so it is stopped here rather than given to the view a
        // second time. The handler runs only while the control is enabled.
        return true;
    }
    return Control::eventFilter(watched, event);
}

void ListBox::resizeEvent(QResizeEvent*) { list_->setGeometry(rect()); }

// ---------------------------------------------------------------- Timer

Timer::Timer(Form& form, std::string name, int interval_ms, bool enabled, bool runs)
    : QObject(&form), name_(std::move(name)), interval_(interval_ms), enabled_(enabled), runs_(runs) {
    // Ticks go through fire, which checks the timer's state again, and sync starts or stops the
    // QTimer from the three settings.
    connect(&qtimer_, &QTimer::timeout, this, [this] { fire(); });
    sync();
}

void Timer::set_interval(int ms) {
    interval_ = ms;
    sync();
}

void Timer::set_enabled(bool on) {
    enabled_ = on;
    sync();
}

void Timer::fire() {
    // fire may also be called directly with no QTimer running; it still does nothing while
    // disabled, with no handler, or with an interval of 0 or less.
    if (enabled_ && interval_ > 0 && on_timer) on_timer();
}

void Timer::stop_for_good() {
    // With runs_ off, no later set_enabled or set_interval can start the QTimer again.
    runs_ = false;
    enabled_ = false;
    qtimer_.stop();
}

void Timer::sync() {
    // Starting a running QTimer starts its interval over, so setting the same interval again also
    // resets the countdown.
    if (runs_ && enabled_ && interval_ > 0) qtimer_.start(interval_);
    else qtimer_.stop();
}

}  // namespace forms
