// Building a form from its layout file (":/layouts/NAME.json"). Numbers in the
// file are twips; controls are listed back to front, a container lists its
// children.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>

#include "forms/context.h"
#include "forms/form.h"
#include "forms/pictures.h"

namespace forms {

namespace {

// Reads a colour written as an [r, g, b] array. Any other length, including a missing key (which
// reads as an empty array), gives the fallback.
Color color_of(const QJsonValue& v, Color fallback) {
    QJsonArray a = v.toArray();
    if (a.size() != 3) return fallback;
    return Color{a[0].toInt(), a[1].toInt(), a[2].toInt()};
}

// Reads [name, points, style]. With fewer than two elements the whole fallback is returned, so a
// control without "font" gets the form's default font. The style string is searched for
// substrings, so "bold italic" sets both flags, and a missing style leaves all three off.
FontSpec font_of(const QJsonValue& v, const FontSpec& fallback) {
    QJsonArray a = v.toArray();
    if (a.size() < 2) return fallback;
    FontSpec f;
    f.name = a[0].toString().toStdString();
    f.points = a[1].toDouble();
    QString style = a.size() > 2 ? a[2].toString() : QString();
    f.bold = style.contains(QLatin1String("bold"));
    f.italic = style.contains(QLatin1String("italic"));
    f.underline = style.contains(QLatin1String("underline"));
    return f;
}

// Any value other than "center" or "right", or no value at all, gives left alignment.
Align align_of(const QJsonValue& v) {
    QString s = v.toString();
    if (s == QLatin1String("center")) return Align::Center;
    if (s == QLatin1String("right")) return Align::Right;
    return Align::Left;
}

// Any value other than "hand" or "no-drop", or none, gives the default pointer.
Pointer pointer_of(const QJsonValue& v) {
    QString s = v.toString();
    if (s == QLatin1String("hand")) return Pointer::Hand;
    if (s == QLatin1String("no-drop")) return Pointer::NoDrop;
    return Pointer::Default;
}

// A missing or non-string key gives an empty string.
std::string text_of(const QJsonObject& spec, const char* key) { return spec.value(QLatin1String(key)).toString().toStdString(); }

}  // namespace

// Needs window_ and client_ to exist already, because it sets their caption, icon, size and flags.
// An unreadable resource or unparsable JSON throws LayoutError before anything is built.
void Form::build_from_resource(const std::string& layout_name) {
    QFile file(QStringLiteral(":/layouts/") + QString::fromStdString(layout_name) + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) throw LayoutError("no layout " + layout_name);
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (doc.isNull()) throw LayoutError("layout " + name_ + ": " + error.errorString().toStdString());
    QJsonObject layout = doc.object();

    // Form-wide settings are read before any control is built, because build_control falls back to
    // default_font_ and back_color_.
    default_font_ = font_of(layout.value(QLatin1String("font")), FontSpec{});
    back_color_ = color_of(layout.value(QLatin1String("back_color")), colors::button_face);
    picture_ = text_of(layout, "picture");
    key_preview_ = layout.value(QLatin1String("key_preview")).toBool();
    set_caption(text_of(layout, "caption"));
    if (layout.contains(QLatin1String("icon"))) {
        // With a copy of twice the pixels for scaled screens and large icons.
        std::string icon = text_of(layout, "icon");
        QIcon both(picture_pixmap(icon));
        both.addPixmap(picture_pixmap(icon, QSize(), 2));
        window_->setWindowIcon(both);
    }

    QJsonArray client = layout.value(QLatin1String("client")).toArray();
    // The client is [width, height] in twips. A missing array or element falls back to 6000 by
    // 4000 twips before conversion.
    layout_size_ = QSize(to_pixels(client.at(0).toInt(6000)), to_pixels(client.at(1).toInt(4000)));

    // With no "border" key the form is fixed-single. Any value other than "sizable" or "none"
    // takes the fixed-single branch too.
    QString border = layout.value(QLatin1String("border")).toString(QStringLiteral("fixed-single"));
    if (border == QLatin1String("sizable")) {
        // The player may enlarge the window: the client area grows with it
        // (the controls stay where they are), but never below the layout's size.
        client_->setMinimumSize(layout_size_);
    } else {
        // The window keeps its size, menu bar included, on every platform: the
        // window manager is told that its smallest and largest sizes are one.
        client_->setFixedSize(layout_size_);
        window_->layout()->setSizeConstraint(QLayout::SetFixedSize);
        if (border == QLatin1String("none")) {
            window_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        } else {
            // A title, the system menu, minimise and close: no maximise.
            window_->setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                    Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        }
    }

    // Restacking the client comes last, once every top-level control and container child exists.
    build_controls(layout, client_);
    restack(client_);
}

// Builds depth first: each container's children are built into it and restacked straight after it,
// so order_ lists a container before its children. Timers are not widgets. They go only into
// timers_, keyed by name, never into controls_ or order_, and a later timer of the same name
// overwrites the map entry.
void Form::build_controls(const QJsonObject& parent_spec, QWidget* parent) {
    for (const QJsonValue& v : parent_spec.value(QLatin1String("controls")).toArray()) {
        QJsonObject spec = v.toObject();
        if (spec.value(QLatin1String("kind")).toString() == QLatin1String("timer")) {
            std::string name = text_of(spec, "name");
            // A missing interval reads as 0, and a missing "enabled" means enabled.
            timers_[name] = new Timer(*this, name, spec.value(QLatin1String("interval")).toInt(),
                                      spec.value(QLatin1String("enabled")).toBool(true), context_.real_timers());
            continue;
        }
        // -2 means "no override: take the index from the spec"; -1 is the index of a control
        // outside any group.
        Control* c = build_control(spec, parent, -2, false);
        if (auto* box = dynamic_cast<Container*>(c)) {
            build_controls(spec, box);
            restack(box);
        }
    }
}

// Checks for a duplicate (name, index) before any widget is created. Then it applies the kind's
// own settings, then the settings every kind shares. Finally it records the control in controls_,
// specs_ and order_. "rect" is [x, y, width, height] in twips, and missing elements read as 0.
Control* Form::build_control(const QJsonObject& spec, QWidget* parent, int index_override, bool force_hidden) {
    std::string name = text_of(spec, "name");
    // For example, a spec with "index": 3 gives 3 under override -2; load_element passing 5 gives
    // 5 whatever the spec says; a spec without "index" gives -1.
    int index = index_override != -2 ? index_override : spec.value(QLatin1String("index")).toInt(-1);
    if (controls_.count({name, index})) throw LayoutError(name_ + " lists " + name + " twice");
    QString kind = spec.value(QLatin1String("kind")).toString();
    QJsonArray rect = spec.value(QLatin1String("rect")).toArray();
    QRect geometry(to_pixels(rect.at(0).toInt()), to_pixels(rect.at(1).toInt()), to_pixels(rect.at(2).toInt()),
                   to_pixels(rect.at(3).toInt()));
    FontSpec font = font_of(spec.value(QLatin1String("font")), default_font_);
    // Read for every kind, but only labels and text boxes use it.
    Color fore = color_of(spec.value(QLatin1String("fore_color")), colors::black);

    Control* c = nullptr;
    if (kind == QLatin1String("label")) {
        auto* l = new Label(*this, parent, name, index);
        l->setGeometry(geometry);
        l->set_font(font);
        l->set_fore_color(fore);
        // A label's back colour falls back to the form's back colour, whereas a container's falls
        // back to button_face.
        l->set_back_color(color_of(spec.value(QLatin1String("back_color")), back_color_));
        l->set_transparent(spec.value(QLatin1String("transparent")).toBool());
        l->set_alignment(align_of(spec.value(QLatin1String("align"))));
        l->set_word_wrap(spec.value(QLatin1String("word_wrap")).toBool());
        l->set_caption(text_of(spec, "caption"));
        l->set_auto_size(spec.value(QLatin1String("auto_size")).toBool());
        c = l;
    } else if (kind == QLatin1String("image")) {
        auto* i = new Image(*this, parent, name, index);
        i->setGeometry(geometry);
        i->set_stretch(spec.value(QLatin1String("stretch")).toBool());
        i->set_picture(text_of(spec, "picture"));
        c = i;
    } else if (kind == QLatin1String("shape")) {
        auto* s = new Shape(*this, parent, name, index);
        s->setGeometry(geometry);
        QString shape = spec.value(QLatin1String("shape")).toString();
        // A missing or unknown shape name gives a plain rectangle.
        s->set_shape(shape == QLatin1String("rounded") ? ShapeKind::RoundedRectangle
                     : shape == QLatin1String("oval")  ? ShapeKind::Oval
                                                       : ShapeKind::Rectangle);
        // A shape is filled only when "fill_color" is present. The black fallback is passed only
        // when that key is absent.
        bool filled = spec.contains(QLatin1String("fill_color"));
        s->set_fill(filled, color_of(spec.value(QLatin1String("fill_color")), colors::black));
        s->set_border_color(color_of(spec.value(QLatin1String("border_color")), colors::black));
        s->set_border_width(spec.value(QLatin1String("border_width")).toInt(1));
        c = s;
    } else if (kind == QLatin1String("line")) {
        auto* l = new Line(*this, parent, name, index);
        // A line gets no geometry from "rect". Its ends are [x1, y1, x2, y2] in twips, with
        // missing elements read as 0.
        QJsonArray ends = spec.value(QLatin1String("ends")).toArray();
        l->set_color(color_of(spec.value(QLatin1String("color")), colors::black));
        l->set_line_width(spec.value(QLatin1String("line_width")).toInt(1));
        l->set_ends(to_pixels(ends.at(0).toInt()), to_pixels(ends.at(1).toInt()), to_pixels(ends.at(2).toInt()),
                    to_pixels(ends.at(3).toInt()));
        c = l;
    } else if (kind == QLatin1String("container")) {
        auto* b = new Container(*this, parent, name, index);
        b->setGeometry(geometry);
        b->set_back_color(color_of(spec.value(QLatin1String("back_color")), colors::button_face));
        b->set_picture(text_of(spec, "picture"));
        b->set_border(spec.value(QLatin1String("border")).toBool());
        c = b;
    } else if (kind == QLatin1String("button")) {
        auto* b = new Button(*this, parent, name, index);
        b->setGeometry(geometry);
        b->set_font(font);
        b->set_caption(text_of(spec, "caption"));
        // Without "back_color" the button keeps the colour it was constructed with.
        if (spec.contains(QLatin1String("back_color"))) b->set_back_color(color_of(spec.value(QLatin1String("back_color")), colors::button_face));
        c = b;
    } else if (kind == QLatin1String("text")) {
        // "both" turns on both scroll bars; any other string besides "vertical" and "horizontal"
        // turns on none.
        QString scroll = spec.value(QLatin1String("scroll_bars")).toString();
        auto* t = new TextBox(*this, parent, name, index, spec.value(QLatin1String("multi_line")).toBool(),
                              scroll == QLatin1String("vertical") || scroll == QLatin1String("both"),
                              scroll == QLatin1String("horizontal") || scroll == QLatin1String("both"),
                              spec.value(QLatin1String("read_only")).toBool());
        t->setGeometry(geometry);
        t->set_font(font);
        t->set_text(text_of(spec, "text"));
        // Colours are changed only when "back_color" is given. A text box with "fore_color" alone
        // keeps its constructed colours.
        if (spec.contains(QLatin1String("back_color"))) t->set_colors(fore, color_of(spec.value(QLatin1String("back_color")), colors::white));
        c = t;
    } else if (kind == QLatin1String("list")) {
        // Sorting is fixed at construction. No list items are read from the layout here.
        auto* l = new ListBox(*this, parent, name, index, spec.value(QLatin1String("sorted")).toBool());
        l->setGeometry(geometry);
        l->set_font(font);
        c = l;
    } else {
        // An unknown kind throws before anything is recorded for this name and index.
        throw LayoutError("layout " + name_ + ": " + name + " has unknown kind " + kind.toStdString());
    }

    c->set_pointer(pointer_of(spec.value(QLatin1String("pointer"))));
    // A mark laid over other controls that lets their clicks through.
    if (spec.value(QLatin1String("click_through")).toBool()) c->setAttribute(Qt::WA_TransparentForMouseEvents);
    c->set_enabled(spec.value(QLatin1String("enabled")).toBool(true));
    // Visible unless the spec says otherwise. force_hidden overrides it, so load_element's copies
    // always start hidden.
    c->setVisible(!force_hidden && spec.value(QLatin1String("visible")).toBool(true));
    controls_[{name, index}] = c;
    // The spec is copied so load_element can rebuild from it later. The heap copy keeps the
    // pointer in specs_ valid as spec_store_ grows.
    auto stored = std::make_unique<QJsonObject>(spec);
    specs_[{name, index}] = stored.get();
    spec_store_.push_back(std::move(stored));
    order_.push_back(c);
    return c;
}

// Copies the group's lowest element. controls_ is ordered by (name, index), so the first matching
// key with index >= 0 is the lowest. For example, with elements 0 and 2, loading 1 builds from
// element 0's spec. A name that exists only with index -1 throws "has no group". The copy goes
// into the lowest element's current parent and takes its current geometry, not the spec's.
Control& Form::load_element(const std::string& name, int index) {
    if (controls_.count({name, index})) throw LayoutError(name_ + "." + name + "(" + std::to_string(index) + ") exists");
    const QJsonObject* spec = nullptr;
    Control* first = nullptr;
    for (auto& [key, c] : controls_) {
        if (key.first == name && key.second >= 0) {
            first = c;
            spec = specs_[key];
            break;
        }
    }
    if (!first) throw LayoutError(name_ + " has no group " + name);
    // Registers the new element under the requested index, hidden.
    Control* c = build_control(*spec, first->parentWidget(), index, true);
    c->setGeometry(first->geometry());
    // The copy was built from the same spec, so it is of the same kind as first. An image takes
    // first's current picture rather than the one in the layout.
    if (auto* img = dynamic_cast<Image*>(c)) img->set_picture(dynamic_cast<Image*>(first)->picture());
    // The new element lies where its group lies in the stacking order, just
    // above the group's first element, not on top of everything else.
    const QObjectList& siblings = first->parentWidget()->children();
    // Looks for the first widget after first in its parent's children, skipping the new control
    // itself. If there is none, the new control is left where it was created.
    qsizetype at = siblings.indexOf(first);
    QWidget* above = nullptr;
    for (qsizetype i = at + 1; i < siblings.size() && !above; ++i) {
        auto* w = qobject_cast<QWidget*>(siblings[i]);
        if (w && w != c) above = w;
    }
    if (above) c->stackUnder(above);
    // Then the light-under-heavy rule is applied across the parent's children.
    restack(c->parentWidget());
    return *c;
}

}  // namespace forms
