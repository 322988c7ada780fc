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

class QPainter;

namespace forms {

// The picture's own size in pixels; an empty size when there is no such picture.
QSize picture_size(const std::string& name);
// The picture drawn at a size (its own size when size is empty), in the
// pixels of a screen with that device pixel ratio (device_pixels of the
// size), so that on a scaled screen it is as sharp as the text.
QPixmap picture_pixmap(const std::string& name, QSize size = QSize(), qreal device_pixel_ratio = 1);
// The pixels that cover an area of a size on a screen with that device pixel
// ratio: the size times the ratio, rounded up.
QSize device_pixels(QSize size, qreal device_pixel_ratio);
// Draws the picture with its top left at a point, at the painter's device
// pixel ratio.
void draw_picture(QPainter& painter, QPoint at, const std::string& name, QSize size = QSize());
bool picture_exists(const std::string& name);

// The hand pointer made from our hand picture.
const QCursor& hand_cursor();

// The installed family that stands in for a font name of the layouts.
QString font_family(const std::string& name);
// A font as a layout describes it, sized in whole pixels for the given dots per inch.
QFont make_font(const FontSpec& spec, int dpi);

}  // namespace forms
