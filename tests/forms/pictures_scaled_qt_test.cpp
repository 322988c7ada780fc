// Pictures on a scaled screen. This program runs with QT_SCALE_FACTOR set (2
// unless told otherwise; the test run also uses 1.5 and 1.25): every picture
// (an image, a form's background picture, a container stamped on the drawing
// surface) is drawn in the screen's own pixels, as sharp as QtSvg's rendering
// at that size, not a smaller rendering blown up.
#include <QApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

#include "forms/pictures.h"
#include "harness.h"

using namespace forms;

namespace {

// QtSvg's own rendering of a picture over a colour, at a size in pixels.
QImage rendered(const char* picture, QSize pixels, QColor back) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(back);
    QSvgRenderer svg(QStringLiteral(":/layouts/pictures/") + QLatin1String(picture) + QStringLiteral(".svg"));
    QPainter p(&image);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

// The root mean square difference of two images' colours, as a fraction of
// full scale; 1 when their sizes differ.
double rmse(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QColor p = a.pixelColor(x, y);
            QColor q = b.pixelColor(x, y);
            for (double d : {p.redF() - q.redF(), p.greenF() - q.greenF(), p.blueF() - q.blueF()}) sum += d * d;
        }
    }
    return std::sqrt(sum / (3.0 * a.width() * a.height()));
}

// What a widget paints of itself over a colour, in the screen's pixels.
QImage painted(QWidget& widget, QColor back, QWidget::RenderFlags flags = {}) {
    qreal ratio = widget.devicePixelRatioF();
    QImage image(device_pixels(widget.size(), ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(back);
    widget.render(&image, QPoint(), QRegion(), flags);
    image.setDevicePixelRatio(1);
    return image;
}

TEST(ScaledScreen, PicturesAreDrawnInTheScreensOwnPixels) {
    testing_support::Program program;
    Form form(program.ctx(), "scaled_test_form");
    form.show();
    const qreal ratio = form.window()->devicePixelRatioF();
    ASSERT_GT(ratio, 1.0);
    const QColor cyan(0, 255, 255);
    const QColor yellow(255, 255, 0);
    // The controls aside, the client area shows its background picture.
    for (Control* c : form.all_controls()) c->set_visible(false);

    struct Case {
        const char* what;
        std::function<QImage()> shown;
        QImage wanted;
    };
    const Case cases[] = {
        {"an image at the picture's own size", [&] { return painted(form.image("face"), cyan); },
         rendered("sign_in", device_pixels(QSize(32, 32), ratio), cyan)},
        {"a stretched image", [&] { return painted(form.image("stretched"), cyan); },
         rendered("happy_face", device_pixels(QSize(24, 24), ratio), cyan)},
        {"the form's background picture", [&] { return painted(*form.client(), cyan); },
         rendered("sign_in", device_pixels(QSize(80, 64), ratio), cyan)},
        {"a container stamped on the drawing surface",
         [&] {
             form.stamp(form.container("stamp"), 0, 0);
             QImage surface = form.surface().copy(QRect(QPoint(0, 0), device_pixels(QSize(32, 32), ratio)));
             surface.setDevicePixelRatio(1);
             return surface;
         },
         rendered("sign_in", device_pixels(QSize(32, 32), ratio), yellow)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage shown = c.shown();
        EXPECT_EQ(shown.size(), c.wanted.size());
        // A rendering at the layout's size blown up differs by 6 % to 12 %.
        EXPECT_LT(rmse(shown.convertToFormat(QImage::Format_RGB32), c.wanted.convertToFormat(QImage::Format_RGB32)),
                  0.01);
    }
    EXPECT_EQ(form.surface().devicePixelRatio(), ratio);
    EXPECT_EQ(form.surface().size(), device_pixels(QSize(80, 64), ratio));
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_SCALE_FACTOR", "2", 0);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
