// Draws the web gallery's pictures that are checked in under resources/:
//   gallery/ok.png            the upload page's success mark
//   gallery/error.png         the upload page's failure mark
//   productinfo/zoruvor.png   the upload page's preview until a picture is set
//
// Usage: make_gallery_images <resources folder>

#include "ToolSupport.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

using namespace ToolSupport;

namespace {

// A round badge with a white mark: a tick for success, a cross for failure.
QImage badge(bool success)
{
    const int size = 32;
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = success ? QColor("#3c9a3c") : QColor("#c8302c");
    p.setPen(QPen(fill.darker(130), 1.5));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1.5, 1.5, size - 3, size - 3));
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath mark;
    if (success) {
        mark.moveTo(9, 16.5);
        mark.lineTo(14, 21.5);
        mark.lineTo(23, 11);
    } else {
        mark.moveTo(11, 11);
        mark.lineTo(21, 21);
        mark.moveTo(21, 11);
        mark.lineTo(11, 21);
    }
    p.drawPath(mark);
    return image;
}

// A small Mandelbrot picture in the program's orange on black.
QImage preview()
{
    const int w = 300;
    const int h = 200;
    const int maxIterations = 64;
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double cr = -2.2 + 3.3 * x / w;
            const double ci = -1.1 + 2.2 * y / h;
            double zr = 0.0;
            double zi = 0.0;
            int n = 0;
            while (n < maxIterations && zr * zr + zi * zi < 16.0) {
                const double t = zr * zr - zi * zi + cr;
                zi = 2.0 * zr * zi + ci;
                zr = t;
                ++n;
            }
            if (n == maxIterations) {
                image.setPixel(x, y, qRgb(0, 0, 0));
                continue;
            }
            const double v = std::sqrt(double(n) / maxIterations);
            image.setPixel(x, y, qRgb(int(249 * v), int(137 * v), int(4 + 60 * v)));
        }
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    return run(argc, argv, [](const QDir &root) {
        makeFolders(root, {"gallery", "productinfo"});
        bool ok = true;
        ok &= save(badge(true), root.filePath(QStringLiteral("gallery/ok.png")));
        ok &= save(badge(false), root.filePath(QStringLiteral("gallery/error.png")));
        ok &= save(preview(), root.filePath(QStringLiteral("productinfo/zoruvor.png")));
        return ok;
    });
}
