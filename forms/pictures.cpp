#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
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
        r = new QSvgRenderer(path, &c);
        if (!r->isValid()) {
            delete r;
            r = nullptr;
        }
    }
    c.renderers.insert(path, r);
    return r;
}

}  // namespace

bool picture_exists(const std::string& name) { return renderer(name) != nullptr; }

QSize picture_size(const std::string& name) {
    QSvgRenderer* r = renderer(name);
    return r ? r->defaultSize() : QSize();
}

QPixmap picture_pixmap(const std::string& name, QSize size) {
    QSvgRenderer* r = renderer(name);
    if (!r) return {};
    if (size.isEmpty()) size = r->defaultSize();
    QString key = QString::fromStdString(name) + QLatin1Char('@') + QString::number(size.width()) +
                  QLatin1Char('x') + QString::number(size.height());
    PictureCache& c = cache();
    auto it = c.pixmaps.find(key);
    if (it != c.pixmaps.end()) return *it;
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    r->render(&p, QRectF(0, 0, size.width(), size.height()));
    p.end();
    c.pixmaps.insert(key, pixmap);
    return pixmap;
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
