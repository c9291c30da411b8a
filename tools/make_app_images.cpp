// Draws the application shell's pictures that are checked in under
// resources/:
//   styles/images/*.png         arrows, check mark, list item frames and dock
//                                buttons of the application style sheet
//   tutorial/*.png               the quick-start tutorial's pictures
//   productinfo/spiralum_about.jpg  the About box picture
//
// Usage: make_app_images <resources folder>

#include "ToolSupport.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <complex>

using namespace ToolSupport;

namespace {

// A filled triangle pointing in direction (0 up, 1 right, 2 down, 3 left).
QImage arrow(int size, int direction, const QColor &color)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // With the origin at the centre, the rotation turns the triangle in place. Angles run
    // clockwise on screen, so direction 1 turns the upward tip by 90 degrees to the right.
    p.translate(size / 2.0, size / 2.0);
    p.rotate(90.0 * direction);
    // For size 10, r is 3.2: the tip lies 3.2 above the centre and the base 1.92 below it,
    // reaching 3.52 to each side, so every rotation stays inside the picture.
    const double r = size * 0.32;
    QPainterPath path;
    path.moveTo(0, -r);
    path.lineTo(r * 1.1, r * 0.6);
    path.lineTo(-r * 1.1, r * 0.6);
    path.closeSubpath();
    p.fillPath(path, color);
    return image;
}

// Strokes one open path whose points and pen scale with size. At size 12 the pen is 1.92 wide and
// goes from (2.4, 6.24) down to (5.04, 8.88) and up to (9.6, 3.12).
QImage checkmark(int size)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor("#f0f0f0"), size * 0.16);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath path;
    path.moveTo(size * 0.2, size * 0.52);
    path.lineTo(size * 0.42, size * 0.74);
    path.lineTo(size * 0.8, size * 0.26);
    p.drawPath(path);
    return image;
}

// A rounded frame whose corners fit the border slices 12, 14, 20, 14.
QImage itemFrame(bool selected)
{
    const int w = 64, h = 64;
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Shadow below.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    // The shadow ends at y 62 and the frame drawn over it at y 58, so a strip of about four pixels
    // shows at the bottom.
    p.drawRoundedRect(QRectF(4, 6, w - 8, h - 8), 7, 7);
    QLinearGradient fill(0, 0, 0, h);
    if (selected) {
        fill.setColorAt(0, QColor("#5b8fd8"));
        fill.setColorAt(1, QColor("#2f5fae"));
    } else {
        fill.setColorAt(0, QColor("#3c3c3c"));
        fill.setColorAt(1, QColor("#2a2a2a"));
    }
    p.setBrush(fill);
    p.setPen(QPen(selected ? QColor("#9cc0f0") : QColor("#555555"), 1.5));
    p.drawRoundedRect(QRectF(3, 3, w - 6, h - 9), 7, 7);
    // The picture area.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#1b1b1b"));
    // This covers x 13 to 51 and y 11 to 44. The centre between the border slices, x 14 to 50 and
    // y 12 to 44, is thus one flat colour and can stretch without visible distortion.
    p.drawRect(QRectF(13, 11, w - 26, h - 31));
    return image;
}

// Draws a cross when close is true, otherwise two overlapping windows.
QImage dockButton(bool close)
{
    const int s = 14;
    QImage image = blank(s, s);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor("#dedede"), 1.6);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    if (close) {
        p.drawLine(QPointF(3.5, 3.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 3.5), QPointF(3.5, 10.5));
    } else {
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2.5, 4.5, 7, 7));
        // Only the top and right edges of the rear window are drawn, since the front one hides the
        // rest.
        p.drawLine(QPointF(5.5, 2.5), QPointF(11.5, 2.5));
        p.drawLine(QPointF(11.5, 2.5), QPointF(11.5, 8.5));
    }
    return image;
}

// Smooth escape-time colouring of z^2 + c, mapped through a blue-gold
// palette; inside points are black.
QRgb shade(double value)
{
    // escape() returns -1 for a point that did not escape within its limit.
    if (value < 0)
        return qRgb(0, 0, 0);
    // The palette repeats about every 22 steps, as 1 / 0.045 is 22.2.
    const double t = std::fmod(value * 0.045, 1.0);
    const double r = 0.5 + 0.5 * std::cos(6.2831853 * (t + 0.00));
    const double g = 0.5 + 0.5 * std::cos(6.2831853 * (t + 0.12));
    const double b = 0.5 + 0.5 * std::cos(6.2831853 * (t + 0.28));
    // Squaring keeps red and green low for more of the cycle than blue. The channels stay within
    // 40 to 255, 30 to 230 and 60 to 255, so they fit a byte; t = 0 gives (255, 179, 139).
    return qRgb(int(40 + 215 * r * r), int(30 + 200 * g * g), int(60 + 195 * b));
}

// The caller chooses the set: z = 0 with the pixel as c gives the Mandelbrot set, the pixel as z
// with a fixed c gives a Julia set.
double escape(std::complex<double> z, std::complex<double> c, int limit)
{
    for (int i = 0; i < limit; ++i) {
        z = z * z + c;
        const double n = std::norm(z);
        // norm() is the squared magnitude, so this tests for |z| above 1000. The logarithm then
        // turns the step count into a fraction: leaving at i = 9 with |z| near 1000 gives 10 -
        // 2.79 = 7.21. One more squaring adds about 1 to both terms, which avoids colour bands.
        if (n > 1e6)
            return i + 1 - std::log2(std::log(n) / 2.0);
    }
    return -1.0;
}

// Sets every pixel of area, which must lie inside image. cx and cy are the plane point at its
// centre, and height is the part of the plane it spans from top to bottom.
void drawFractal(QImage &image, const QRect &area, double cx, double cy, double height, bool julia,
    std::complex<double> juliaPoint, int limit)
{
    // One scale serves both axes, so shapes are not stretched: 2.6 over 160 rows is 0.01625 per
    // pixel.
    const double scale = height / area.height();
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            // 2 x 2 samples per pixel.
            int r = 0, g = 0, b = 0;
            for (int s = 0; s < 4; ++s) {
                // The low bit of s picks the column and the high bit the row, at 0.25 or 0.75 of
                // the pixel.
                const double px = cx + (x + 0.25 + 0.5 * (s & 1) - area.width() / 2.0) * scale;
                // Subtracted because image rows grow downwards while the imaginary axis points up.
                const double py = cy - (y + 0.25 + 0.5 * (s >> 1) - area.height() / 2.0) * scale;
                const std::complex<double> p(px, py);
                const QRgb c
                    = julia ? shade(escape(p, juliaPoint, limit)) : shade(escape(0.0, p, limit));
                // Colours are averaged rather than escape values, so edges against the black
                // inside blend smoothly.
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
            }
            image.setPixel(area.left() + x, area.top() + y, qRgb(r / 4, g / 4, b / 4));
        }
    }
}

// Three panels of 158 pixels and two gaps of 3 make up the 480. The gaps keep the black fill.
QImage fractalsStrip()
{
    QImage image(480, 160, QImage::Format_RGB32);
    image.fill(Qt::black);
    drawFractal(image, QRect(0, 0, 158, 160), -0.6, 0.0, 2.6, false, 0.0, 200);
    // This close view uses a higher limit, since points near the set's edge take more steps to
    // escape.
    drawFractal(image, QRect(161, 0, 158, 160), -0.7453, 0.1127, 0.012, false, 0.0, 600);
    drawFractal(image, QRect(322, 0, 158, 160), 0.0, 0.0, 3.0, true, {-0.8, 0.156}, 300);
    return image;
}

QImage aboutPicture()
{
    QImage image(480, 240, QImage::Format_RGB32);
    // Needs no fill beforehand, because the fractal covers the whole picture.
    drawFractal(image, image.rect(), -0.7435, 0.1314, 0.03, false, 0.0, 700);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Above y 150 the gradient keeps its first, transparent colour, so filling the whole picture
    // darkens only the bottom.
    QLinearGradient veil(0, 150, 0, 240);
    veil.setColorAt(0, QColor(0, 0, 0, 0));
    veil.setColorAt(1, QColor(0, 0, 0, 200));
    p.fillRect(image.rect(), veil);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    // The dark copy goes first, two pixels right and down, as a shadow for the white text.
    p.setPen(QColor(0, 0, 0, 160));
    p.drawText(QRect(2, 172, 480, 50), Qt::AlignCenter, QStringLiteral("vornik Zoruvor"));
    p.setPen(Qt::white);
    p.drawText(QRect(0, 170, 480, 50), Qt::AlignCenter, QStringLiteral("vornik Zoruvor"));
    return image;
}

// A mouse seen from above, with the named part (0 left, 1 middle, 2 right,
// 3 wheel) lit.
QImage mouse(int part)
{
    const int w = 48, h = 64;
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(6, 4, 36, 56);
    QPainterPath shell;
    shell.addRoundedRect(body, 17, 17);
    QLinearGradient fill(0, 0, w, 0);
    fill.setColorAt(0, QColor("#f4f4f4"));
    fill.setColorAt(1, QColor("#c9c9c9"));
    p.fillPath(shell, fill);
    const QColor lit("#3d7be0");
    QPainterPath left, right;
    left.moveTo(24, 4);
    left.lineTo(24, 26);
    left.lineTo(6, 26);
    left.lineTo(6, 20);
    // The arc runs clockwise from (6, 21) to (23, 4), following the shell's corner radius of 17.
    // The right button mirrors it.
    left.arcTo(QRectF(6, 4, 34, 34), 180, -90);
    left.closeSubpath();
    right.moveTo(24, 4);
    right.lineTo(24, 26);
    right.lineTo(42, 26);
    right.lineTo(42, 20);
    right.arcTo(QRectF(8, 4, 34, 34), 0, 90);
    right.closeSubpath();
    // The lit button is clipped to the shell and filled before the outlines, which then stay
    // visible on top.
    if (part == 0)
        p.fillPath(left.intersected(shell), lit);
    if (part == 2)
        p.fillPath(right.intersected(shell), lit);
    p.setPen(QPen(QColor("#5a5a5a"), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shell);
    p.drawLine(QPointF(6, 26), QPointF(42, 26));
    p.drawLine(QPointF(24, 4), QPointF(24, 26));
    // The wheel.
    p.setBrush(part == 1 || part == 3 ? lit : QColor("#8a8a8a"));
    p.drawRoundedRect(QRectF(21, 9, 6, 12), 3, 3);
    // Only the wheel picture gets this arrowhead, drawn in the four rows above the body. It tells
    // part 3 from part 1, as both light the wheel.
    if (part == 3) {
        p.setPen(QPen(lit, 2));
        p.drawLine(QPointF(24, 0.5), QPointF(24, 3));
        p.drawLine(QPointF(21.5, 2), QPointF(24, 0.5));
        p.drawLine(QPointF(26.5, 2), QPointF(24, 0.5));
    }
    return image;
}

// An empty label gives a blank key, which arrowKeys() uses to add its own symbol.
QImage key(const QString &label, int width = 44)
{
    const int h = 36;
    QImage image = blank(width, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#2a2a2a"));
    p.drawRoundedRect(QRectF(1, 3, width - 2, h - 4), 6, 6);
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, QColor("#fafafa"));
    fill.setColorAt(1, QColor("#d2d2d2"));
    p.setBrush(fill);
    p.setPen(QPen(QColor("#8c8c8c"), 1));
    // The face ends at y 30.5 and the dark base at y 35, which makes the key look raised.
    p.drawRoundedRect(QRectF(1.5, 1.5, width - 3, h - 7), 6, 6);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Words such as Ctrl get the smaller size, single signs such as + the larger.
    font.setPixelSize(label.size() > 2 ? 12 : 18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor("#303030"));
    p.drawText(QRectF(0, 1, width, h - 7), Qt::AlignCenter, label);
    return image;
}

QImage arrowKeys()
{
    const int k = 30, gap = 3;
    QImage image = blank(3 * k + 2 * gap, 2 * k + gap);
    QPainter p(&image);
    // The order must match arrow()'s directions, up, right, down, left, as one index serves both.
    const QPoint places[4]
        = {{k + gap, 0}, {2 * (k + gap), k + gap}, {k + gap, k + gap}, {0, k + gap}};
    for (int direction = 0; direction < 4; ++direction) {
        // The 30 x 36 key is squeezed to a square to fit its cell.
        p.drawImage(places[direction], key(QString(), k).scaled(k, k));
        // The offset is (7, 5), two pixels above the middle, because the key's face sits higher
        // than its base.
        p.drawImage(places[direction] + QPoint((k - 16) / 2, (k - 20) / 2),
            arrow(16, direction, QColor("#303030")));
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    return run(argc, argv, [](const QDir &root) {
        // Saving does not create folders, so they are made first; one that could not be made shows
        // up as failed saves.
        makeFolders(root, {"styles/images", "tutorial", "productinfo"});
        const QString styles = root.filePath(QStringLiteral("styles/images/"));
        const QString tutorial = root.filePath(QStringLiteral("tutorial/"));
        const QColor light("#dedede");

        // With &= each save runs even after an earlier one failed, so one run reports every file
        // it could not write.
        bool ok = true;
        ok &= save(arrow(7, 0, light), styles + "spin_up_arrow.png");
        ok &= save(arrow(7, 2, light), styles + "spin_down_arrow.png");
        ok &= save(arrow(8, 0, light), styles + "scroll_up_arrow.png");
        ok &= save(arrow(8, 2, light), styles + "scroll_down_arrow.png");
        ok &= save(arrow(8, 3, light), styles + "scroll_left_arrow.png");
        ok &= save(arrow(8, 1, light), styles + "scroll_right_arrow.png");
        ok &= save(arrow(10, 2, light), styles + "popup_arrow.png");
        ok &= save(checkmark(12), styles + "checkmark.png");
        ok &= save(itemFrame(false), styles + "image_background_osx.png");
        ok &= save(itemFrame(true), styles + "image_background_selected_osx.png");
        ok &= save(dockButton(true), styles + "dock_close.png");
        ok &= save(dockButton(false), styles + "dock_float.png");

        ok &= save(fractalsStrip(), tutorial + "fractals.png");
        ok &= save(mouse(0), tutorial + "mouse_left.png");
        ok &= save(mouse(1), tutorial + "mouse_middle.png");
        ok &= save(mouse(2), tutorial + "mouse_right.png");
        ok &= save(mouse(3), tutorial + "mouse_wheel.png");
        ok &= save(key(QStringLiteral("Ctrl"), 52), tutorial + "key_ctrl.png");
        ok &= save(key(QStringLiteral("Shift"), 60), tutorial + "key_shift.png");
        ok &= save(key(QStringLiteral("Home"), 60), tutorial + "key_home.png");
        ok &= save(key(QStringLiteral("+")), tutorial + "key_plus.png");
        ok &= save(key(QStringLiteral("-")), tutorial + "key_minus.png");
        ok &= save(arrowKeys(), tutorial + "arrow_keys.png");

        // The .jpg suffix selects JPEG, which has no transparency; this picture is opaque. 90 is
        // its quality, while the PNG files use the default.
        ok &= save(
            aboutPicture(), root.filePath(QStringLiteral("productinfo/spiralum_about.jpg")), 90);
        return ok;
    });
}
