#include <QFontDatabase>
#include <cmath>

#include "forms/pictures.h"

namespace forms {

QString font_family(const std::string& name) {
    // The layouts name the classic desktop fonts; these are their installed
    // metric twins, named outright so that no local font setting decides.
    static const std::pair<const char*, const char*> twins[] = {
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Comic Sans MS", "Comic Neue"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& [from, to] : twins) {
        if (name == from) return QString::fromLatin1(to);
    }
    return QString::fromStdString(name);
}

QFont make_font(const FontSpec& spec, int dpi) {
    QFont font(font_family(spec.name));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.points * dpi / 72.0))));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace forms
