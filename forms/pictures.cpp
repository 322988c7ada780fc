/*
 * Loads the SVG pictures built into the program by name, renders them to pixmaps at a requested
 * size and device pixel ratio, and keeps both the renderers and the pixmaps in one cache object
 * owned by the application object. Every public function goes through renderer(), which looks each
 * name up once and remembers a missing or invalid picture as null, so later calls skip the file
 * check. Pixmaps are keyed by name, logical size and ratio, so each combination is drawn once. The
 * hand cursor is built on first use from the "hand" picture, or from the system pointing hand when
 * that picture is missing.
 */
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <cmath>
#include <memory>

#include "forms/pictures.h"

namespace forms {

namespace {

// Rendered pictures, kept for the life of the application object and gone
// with it.
class PictureCache : public QObject {
public:
    using QObject::QObject;
    QHash<QString, QSvgRenderer*> renderers;  // children of this cache; null: no such picture
    QHash<QString, QPixmap> pixmaps;
    std::unique_ptr<QCursor> hand;
};

PictureCache& cache() {
    // QPointer becomes null when the application object deletes the cache, so a later call builds
    // a new cache and never uses a deleted one.
    static QPointer<PictureCache> instance;
    if (!instance) instance = new PictureCache(QCoreApplication::instance());
    return *instance;
}

QString resource_path(const std::string& name) {
    return QStringLiteral(":/layouts/pictures/") + QString::fromStdString(name) + QStringLiteral(".svg");
}

QSvgRenderer* renderer(const std::string& name) {
    PictureCache& c = cache();
    QString path = resource_path(name);
    auto it = c.renderers.find(path);
    if (it != c.renderers.end()) return *it;
    QSvgRenderer* r = nullptr;
    if (QFile::exists(path)) {
        // Parented to the cache, so the cache deletes it.
        r = new QSvgRenderer(path, &c);
        if (!r->isValid()) {
            delete r;
            r = nullptr;
        }
    }
    // Null is cached too, so a missing picture is not looked for again.
    c.renderers.insert(path, r);
    return r;
}

}  // namespace

bool picture_exists(const std::string& name) { return renderer(name) != nullptr; }

QSize picture_size(const std::string& name) {
    QSvgRenderer* r = renderer(name);
    return r ? r->defaultSize() : QSize();
}

QSize device_pixels(QSize size, qreal device_pixel_ratio) {
    // A hair under a whole pixel is that pixel, not one more.
    auto cover = [&](int length) { return static_cast<int>(std::ceil(length * device_pixel_ratio - 1e-6)); };
    return QSize(cover(size.width()), cover(size.height()));
}

QPixmap picture_pixmap(const std::string& name, QSize size, qreal device_pixel_ratio) {
    QSvgRenderer* r = renderer(name);
    if (!r) return {};
    if (size.isEmpty()) size = r->defaultSize();
    // A zero, negative or NaN ratio falls back to 1; NaN fails the comparison.
    if (!(device_pixel_ratio > 0)) device_pixel_ratio = 1;
    QString key = QString::fromStdString(name) + QLatin1Char('@') + QString::number(size.width()) +
                  QLatin1Char('x') + QString::number(size.height()) + QLatin1Char('@') +
                  QString::number(device_pixel_ratio);
    PictureCache& c = cache();
    auto it = c.pixmaps.find(key);
    if (it != c.pixmaps.end()) return *it;
    // Drawn straight at the screen's own pixels, never scaled afterwards.
    QSize pixels = device_pixels(size, device_pixel_ratio);
    QPixmap pixmap(pixels);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // A 16x16 picture at ratio 1.5 is drawn into a 24x24 pixmap, and setting the ratio afterwards
    // makes it paint as 16x16 logical pixels.
    r->render(&p, QRectF(0, 0, pixels.width(), pixels.height()));
    p.end();
    pixmap.setDevicePixelRatio(device_pixel_ratio);
    c.pixmaps.insert(key, pixmap);
    return pixmap;
}

void draw_picture(QPainter& painter, QPoint at, const std::string& name, QSize size) {
    QPaintDevice* device = painter.device();
    // A painter without a device uses ratio 1.
    painter.drawPixmap(at, picture_pixmap(name, size, device ? device->devicePixelRatioF() : 1));
}

const QCursor& hand_cursor() {
    PictureCache& c = cache();
    if (!c.hand) {
        QPixmap hand = picture_pixmap("hand");
        c.hand = std::make_unique<QCursor>(hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 9, 1));
    }
    return *c.hand;
}

}  // namespace forms
