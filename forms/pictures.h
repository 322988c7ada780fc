// Pictures and fonts. Pictures are our own SVG drawings built into the program
// (":/pictures/NAME.svg"); fonts named by the layouts resolve to the installed
// metric twins.
#pragma once

#include <QCursor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <string>

#include "forms/types.h"

namespace forms {

// The picture's own size in pixels; an empty size when there is no such picture.
QSize picture_size(const std::string& name);
// The picture drawn at a size (its own size when size is empty).
QPixmap picture_pixmap(const std::string& name, QSize size = QSize());
bool picture_exists(const std::string& name);

// The hand pointer made from our hand picture.
const QCursor& hand_cursor();

// The installed family that stands in for a font name of the layouts.
QString font_family(const std::string& name);
// A font as a layout describes it, sized in whole pixels for the given dots per inch.
QFont make_font(const FontSpec& spec, int dpi);

}  // namespace forms
