#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include "forms/pictures.h"

namespace forms {

namespace {

QString resource_path(const std::string& name) {
    return QStringLiteral(":/layouts/pictures/") + QString::fromStdString(name) + QStringLiteral(".svg");
}

QSvgRenderer* renderer(const std::string& name) {
    static QHash<QString, QSvgRenderer*> renderers;
    QString path = resource_path(name);
    auto it = renderers.find(path);
    if (it != renderers.end()) return *it;
    QSvgRenderer* r = nullptr;
    if (QFile::exists(path)) {
        r = new QSvgRenderer(path);
        if (!r->isValid()) {
            delete r;
            r = nullptr;
        }
    }
    renderers.insert(path, r);
    return r;
}

}  // namespace

bool picture_exists(const std::string& name) { return renderer(name) != nullptr; }

QSize picture_size(const std::string& name) {
    QSvgRenderer* r = renderer(name);
    return r ? r->defaultSize() : QSize();
}

QPixmap picture_pixmap(const std::string& name, QSize size) {
    static QHash<QString, QPixmap> cache;
    QSvgRenderer* r = renderer(name);
    if (!r) return {};
    if (size.isEmpty()) size = r->defaultSize();
    QString key = QString::fromStdString(name) + QLatin1Char('@') + QString::number(size.width()) +
                  QLatin1Char('x') + QString::number(size.height());
    auto it = cache.find(key);
    if (it != cache.end()) return *it;
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    r->render(&p, QRectF(0, 0, size.width(), size.height()));
    p.end();
    cache.insert(key, pixmap);
    return pixmap;
}

const QCursor& hand_cursor() {
    static const QCursor cursor = [] {
        QPixmap hand = picture_pixmap("hand");
        return hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 9, 1);
    }();
    return cursor;
}

}  // namespace forms
