// Draws the action panel's button images and the application icons that are
// checked in under resources/:
//   toolbar/b_<name>.png  dark glyphs for the light panel of a normal window
//   toolbar/w_<name>.png  light glyphs for the dark panel in full screen
//   icons/spiralum-72.png, icons32x32/spiralum-32.png  the application icon
//   desktop/icons/hicolor/<n>x<n>/apps/zoruvor.png  the same icon for the desktop
//
// Usage: make_toolbar_icons <resources folder>

#include "ToolSupport.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>

using namespace ToolSupport;

namespace {

// Every glyph is drawn in a 48 x 48 design space.
constexpr int Design = 48;
// Equal to Design, so render() scales buttons by 1. Another size needs no change to the glyphs,
// since they draw in design units.
constexpr int ButtonSize = 48;

// The colours a glyph may use, so that one drawing function serves both panels and the rim pass.
// The members are filled by position in main() and render(), so their order must not change.
struct Ink
{
    QColor glyph;
    QColor shade; // a one-pixel offset copy that lifts the glyph off the panel
    QColor fill; // surfaces inside outlines (paper, screen)
};

using Glyph = std::function<void(QPainter &, const Ink &)>;

// Round joins and caps keep corners and open line ends soft. The pen sets no brush: each glyph
// chooses its own fill.
QPen outline(const Ink &ink, double width = 3.0)
{
    QPen pen(ink.glyph, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// The corner from (29, 5) to (38, 14) is cut off, and fileNew() draws the fold between the same
// points. Move them together.
QPainterPath page()
{
    QPainterPath p;
    p.moveTo(11, 5);
    p.lineTo(29, 5);
    p.lineTo(38, 14);
    p.lineTo(38, 43);
    p.lineTo(11, 43);
    p.closeSubpath();
    return p;
}

// A badge for the corner of a larger glyph. The disc is 2 units wider than r, and the arms reach
// 0.55 r each way: r = 7 gives a disc of radius 9 and arms of 3.85. The painter's pen and brush
// are left changed.
void plusSign(QPainter &p, const Ink &ink, QPointF c, double r)
{
    p.setBrush(ink.glyph);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, r + 2, r + 2);
    QPen pen(ink.fill, 3.0);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(c.x() - r * 0.55, c.y()), QPointF(c.x() + r * 0.55, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r * 0.55), QPointF(c.x(), c.y() + r * 0.55));
}

// The same badge disc as plusSign(), with a block arrow in the fill colour. All its measures are
// fractions of r, so it grows as a whole.
void arrowDown(QPainter &p, const Ink &ink, QPointF c, double r)
{
    p.setBrush(ink.glyph);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, r + 2, r + 2);
    QPainterPath a;
    a.moveTo(c.x() - r * 0.6, c.y() - r * 0.05);
    a.lineTo(c.x() + r * 0.6, c.y() - r * 0.05);
    a.lineTo(c.x(), c.y() + r * 0.65);
    a.closeSubpath();
    a.addRect(QRectF(c.x() - r * 0.22, c.y() - r * 0.65, r * 0.44, r * 0.65));
    p.setBrush(ink.fill);
    // The shaft reaches 0.05 r into the head. Under the path's default odd-even rule that overlap
    // would stay unfilled as a thin slit; simplified() merges the two outlines into one.
    p.drawPath(a.simplified());
}

// A right-pointing block arrow in the fill colour on a disc of the glyph
// colour centred at c: the shaft runs from tail to c.x(), the head on to tip.
void arrowOnDisc(QPainter &p, const Ink &ink, QPointF c, double radius, double tail, double tip,
    double shaftHalf, double headHalf)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink.glyph);
    p.drawEllipse(c, radius, radius);
    QPainterPath a;
    a.moveTo(tail, c.y() - shaftHalf);
    a.lineTo(c.x(), c.y() - shaftHalf);
    a.lineTo(c.x(), c.y() - headHalf);
    a.lineTo(tip, c.y());
    a.lineTo(c.x(), c.y() + headHalf);
    a.lineTo(c.x(), c.y() + shaftHalf);
    a.lineTo(tail, c.y() + shaftHalf);
    a.closeSubpath();
    p.setBrush(ink.fill);
    p.drawPath(a);
}

void fileNew(QPainter &p, const Ink &ink)
{
    p.setPen(outline(ink));
    p.setBrush(ink.fill);
    p.drawPath(page());
    p.setBrush(Qt::NoBrush);
    // The fold comes after the page so that its line lies over the fill, and the badge comes last
    // to cover the page's lower right corner.
    p.drawPolyline(QPolygonF({QPointF(29, 5), QPointF(29, 14), QPointF(38, 14)}));
    plusSign(p, ink, QPointF(35, 36), 7);
}

void fileOpen(QPainter &p, const Ink &ink)
{
    p.setPen(outline(ink));
    p.setBrush(ink.fill);
    QPainterPath back;
    back.moveTo(5, 40);
    back.lineTo(5, 10);
    back.lineTo(17, 10);
    back.lineTo(21, 15);
    back.lineTo(37, 15);
    back.lineTo(37, 22);
    // This outline is left open: the fill closes it by itself, but no line is drawn from (37, 22)
    // back to (5, 40). The front flap covers that side.
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(5, 40);
    front.lineTo(13, 22);
    front.lineTo(44, 22);
    front.lineTo(37, 40);
    front.closeSubpath();
    p.setBrush(ink.glyph);
    p.drawPath(front);
}

void fileSave(QPainter &p, const Ink &ink)
{
    p.setPen(outline(ink));
    p.setBrush(ink.glyph);
    QPainterPath disk;
    disk.moveTo(7, 7);
    disk.lineTo(35, 7);
    disk.lineTo(41, 13);
    disk.lineTo(41, 41);
    disk.lineTo(7, 41);
    disk.closeSubpath();
    p.drawPath(disk);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.fill);
    p.drawRect(QRectF(14, 9, 17, 10));
    // Drawn over the light shutter in the glyph colour to look like an opening; it has to stay
    // within the rectangle above.
    p.setBrush(ink.glyph);
    p.drawRect(QRectF(25, 11, 4, 6));
    p.setBrush(ink.fill);
    p.drawRoundedRect(QRectF(12, 25, 24, 14), 2, 2);
}

// The order makes the depth: the upper sheet goes first, the body covers its lower end, and the
// printed sheet is laid over the body.
void filePrint(QPainter &p, const Ink &ink)
{
    p.setPen(outline(ink));
    p.setBrush(ink.fill);
    p.drawRect(QRectF(14, 5, 20, 14));
    p.setBrush(ink.glyph);
    p.drawRoundedRect(QRectF(5, 17, 38, 17), 3, 3);
    p.setBrush(ink.fill);
    p.drawRect(QRectF(14, 28, 20, 15));
    p.setPen(QPen(ink.glyph, 2));
    p.drawLine(QPointF(18, 34), QPointF(30, 34));
    p.drawLine(QPointF(18, 38), QPointF(27, 38));
    p.setPen(Qt::NoPen);
    p.setBrush(ink.fill);
    p.drawEllipse(QPointF(37, 22), 2, 2);
}

void arrow(QPainter &p, const Ink &ink, bool forward)
{
    p.save();
    // The backward arrow is the forward one mirrored. The two calls map x to 48 - x, so the tip at
    // 37 lands on 11. The save and restore around them keep the mirroring from whatever is painted
    // next.
    if (!forward) {
        p.translate(Design, 0);
        p.scale(-1, 1);
    }
    arrowOnDisc(p, ink, QPointF(24, 24), 19, 12, 37, 4, 12);
    p.restore();
}

void backwards(QPainter &p, const Ink &ink)
{
    arrow(p, ink, false);
}

void forwards(QPainter &p, const Ink &ink)
{
    arrow(p, ink, true);
}

void defaultPosition(QPainter &p, const Ink &ink)
{
    p.setPen(outline(ink));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(24, 24), 15, 15);
    // Each line runs from y or x = 3 to 14, or 34 to 45, and so crosses the circle of radius 15
    // but stops short of the centre dot, which leaves a gap around it.
    p.drawLine(QPointF(24, 3), QPointF(24, 14));
    p.drawLine(QPointF(24, 34), QPointF(24, 45));
    p.drawLine(QPointF(3, 24), QPointF(14, 24));
    p.drawLine(QPointF(34, 24), QPointF(45, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(ink.glyph);
    p.drawEllipse(QPointF(24, 24), 5, 5);
}

void copyToClipboard(QPainter &p, const Ink &ink)
{
    p.setPen(outline(ink));
    p.setBrush(ink.glyph);
    p.drawRoundedRect(QRectF(8, 8, 32, 36), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.fill);
    p.drawRect(QRectF(13, 14, 22, 26));
    p.setPen(outline(ink, 2.5));
    p.setBrush(ink.glyph);
    p.drawRoundedRect(QRectF(17, 4, 14, 8), 2, 2);
    p.setPen(QPen(ink.glyph, 2));
    // Gives lines at 20, 25 and 30; the next step, 35, is past the limit.
    for (int y = 20; y <= 34; y += 5)
        p.drawLine(QPointF(17, y), QPointF(31, y));
}

// All points are fractions of r, so the picture can be drawn at another size or place. The outline
// is stroked on r's edge and extends 1.5 units beyond it.
void picture(QPainter &p, const Ink &ink, const QRectF &r)
{
    p.setPen(outline(ink));
    p.setBrush(ink.fill);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.glyph);
    QPainterPath hills;
    hills.moveTo(r.left(), r.bottom());
    hills.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.45);
    hills.lineTo(r.left() + r.width() * 0.55, r.top() + r.height() * 0.7);
    hills.lineTo(r.left() + r.width() * 0.72, r.top() + r.height() * 0.55);
    hills.lineTo(r.right(), r.bottom());
    hills.closeSubpath();
    p.drawPath(hills);
    // Both radii come from the width, so the sun stays round in a frame that is not square: a
    // width of 30 gives 2.7 each way.
    p.drawEllipse(QPointF(r.left() + r.width() * 0.75, r.top() + r.height() * 0.27),
        r.width() * 0.09, r.width() * 0.09);
}

void exportAsImage(QPainter &p, const Ink &ink)
{
    picture(p, ink, QRectF(5, 9, 30, 24));
    // The disc covers the picture's lower right corner, so it must be drawn second. It spans 25 to
    // 45, inside the 48-unit space.
    arrowOnDisc(p, ink, QPointF(35, 35), 10, 29, 42, 2, 7);
}

void gallery(QPainter &p, const Ink &ink)
{
    p.setPen(outline(ink));
    p.setBrush(ink.fill);
    const QPointF c(24, 24);
    p.drawEllipse(c, 18, 18);
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(ink, 2.2));
    p.drawEllipse(c, 8, 18);
    p.drawLine(QPointF(24, 6), QPointF(24, 42));
    p.drawLine(QPointF(6, 24), QPointF(42, 24));
    // The two circles of latitude are parts of wide ellipses: the lower side of one, sweeping 200
    // to 340 degrees, and the upper side of the other, from 20 to 160. They bend towards the
    // equator line.
    p.drawArc(QRectF(8, 2, 32, 16), 200 * 16, 140 * 16);
    p.drawArc(QRectF(8, 30, 32, 16), 20 * 16, 140 * 16);
}

// Shared by both bookmark glyphs, which differ in the badge alone. That badge covers the ribbon's
// right tail.
QPainterPath ribbon()
{
    QPainterPath r;
    r.moveTo(10, 4);
    r.lineTo(30, 4);
    r.lineTo(30, 42);
    r.lineTo(20, 33);
    r.lineTo(10, 42);
    r.closeSubpath();
    return r;
}

void bookmarkLoad(QPainter &p, const Ink &ink)
{
    p.setPen(outline(ink));
    p.setBrush(ink.glyph);
    p.drawPath(ribbon());
    arrowDown(p, ink, QPointF(35, 35), 8);
}

void bookmarkSave(QPainter &p, const Ink &ink)
{
    p.setPen(outline(ink));
    p.setBrush(ink.glyph);
    p.drawPath(ribbon());
    plusSign(p, ink, QPointF(35, 35), 8);
}

// The Mandelbrot set's silhouette, sampled at the image's own resolution.
QImage mandelbrotMask(int size, const QRectF &plane)
{
    // Four samples each way give 16 for every final pixel; an icon of 48 is computed at 192 x 192.
    // Scaling down at the end averages them, so the edge gets partial alpha instead of steps.
    QImage mask(size * 4, size * 4, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    const int n = mask.width();
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // The half step samples the middle of each cell, which keeps the samples symmetric
            // within the plane.
            const double cx = plane.left() + plane.width() * (i + 0.5) / n;
            const double cy = plane.top() + plane.height() * (j + 0.5) / n;
            double x = 0.0;
            double y = 0.0;
            int k = 0;
            // A point whose distance from the origin exceeds 2 is known to escape, so the loop can
            // stop there. The new x waits in t because y still needs the old one.
            for (; k < 200 && x * x + y * y <= 4.0; ++k) {
                const double t = x * x - y * y + cx;
                y = 2.0 * x * y + cy;
                x = t;
            }
            // Reaching 200 rounds counts as inside. The rest stays transparent, so the mask
            // carries its shape in the alpha channel, which is what tinted() uses.
            if (k == 200)
                mask.setPixel(i, j, qRgba(255, 255, 255, 255));
        }
    }
    return mask.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The mask's shape in one colour.
QImage tinted(const QImage &mask, const QColor &color)
{
    QImage image(mask.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    QPainter p(&image);
    // DestinationIn keeps the colour already in the image but multiplies it by the mask's alpha.
    // The fill must therefore come first, and the mask's own white never shows.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
    p.end();
    return image;
}

void zoruvorType(QPainter &p, const Ink &ink)
{
    // The plane is as wide as it is high, to match the square mask; otherwise the set would be
    // stretched. The mask is computed anew on each call, once for the rim and once for the glyph.
    const QImage mask = mandelbrotMask(Design, QRectF(-2.1, -1.3, 2.6, 2.6));
    p.drawImage(QRectF(0, 0, Design, Design), tinted(mask, ink.glyph));
}

void gradientEditor(QPainter &p, const Ink &ink)
{
    // The ramp has fixed colours and looks alike on both panels; just the frame and the markers
    // follow the ink. The bar runs from 5 to 43, and beyond 6 and 42 the end colours simply
    // continue.
    QLinearGradient g(6, 0, 42, 0);
    g.setColorAt(0.0, QColor(40, 20, 120));
    g.setColorAt(0.3, QColor(30, 140, 230));
    g.setColorAt(0.55, QColor(250, 250, 240));
    g.setColorAt(0.75, QColor(250, 170, 30));
    g.setColorAt(1.0, QColor(160, 20, 10));
    p.setPen(outline(ink, 2.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(5, 12, 38, 18), 3, 3);
    p.setBrush(ink.glyph);
    p.setPen(Qt::NoPen);
    for (double x : {10.0, 24.0, 38.0}) {
        QPainterPath marker;
        marker.moveTo(x, 31);
        marker.lineTo(x + 5, 40);
        marker.lineTo(x - 5, 40);
        marker.closeSubpath();
        p.drawPath(marker);
    }
}

QImage render(const Glyph &glyph, const Ink &ink, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on one unit is a design unit, and each glyph can ignore the real size. A size of
    // 96 would scale by 2.
    p.scale(double(size) / Design, double(size) / Design);
    if (ink.shade.alpha() > 0) {
        // All three colours become the shade, so fills and outlines alike turn into a rim in that
        // colour. A fully transparent shade skips this pass.
        Ink shade {ink.shade, ink.shade, ink.shade};
        p.save();
        // The shift is in design units, so it grows with the image. The rim goes under the glyph
        // because it is painted first, and the restore undoes the shift along with the pen and
        // brush the glyph left behind.
        p.translate(0, 1.2);
        glyph(p, shade);
        p.restore();
    }
    glyph(p, ink);
    p.end();
    return image;
}

// Inset, corner radius and border are fractions of the size: at 72 the border is 2 pixels wide, at
// 32 about 0.9.
QImage applicationIcon(int size)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
    QRadialGradient bg(r.center(), r.width() * 0.6);
    bg.setColorAt(0.0, QColor(40, 70, 150));
    bg.setColorAt(1.0, QColor(8, 12, 40));
    p.setPen(QPen(QColor(10, 10, 10), size / 36.0));
    p.setBrush(bg);
    p.drawRoundedRect(r, size * 0.18, size * 0.18);
    // The mask is made for this exact size, not scaled from a larger icon, so it can be drawn at
    // (0, 0) unscaled. This plane is 2.7 by 2.6, which narrows the set slightly in the square
    // image.
    const QImage mask = mandelbrotMask(size, QRectF(-2.2, -1.3, 2.7, 2.6));
    p.drawImage(0, 0, tinted(mask, QColor(250, 190, 60)));
    p.end();
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    return run(argc, argv, [](const QDir &root) {
        if (!makeFolders(root, {"toolbar", "icons", "icons32x32"}))
            return false;

        // The name becomes part of the file name, so renaming an entry renames its two images.
        // Fourteen entries give 28 files.
        const struct
        {
            const char *name;
            Glyph glyph;
        } glyphs[] = {
            {"fileNew", fileNew},
            {"fileOpen", fileOpen},
            {"fileSave", fileSave},
            {"filePrint", filePrint},
            {"copyToClipboard", copyToClipboard},
            {"exportAsImage", exportAsImage},
            {"gallery", gallery},
            {"backwards", backwards},
            {"forwards", forwards},
            {"default_position", defaultPosition},
            {"zoruvorType", zoruvorType},
            {"gradientEditor", gradientEditor},
            {"bookmarkLoad", bookmarkLoad},
            {"bookmarkSave", bookmarkSave},
        };
        // Light panel: near-black glyphs with a light rim below; dark panel:
        // light grey glyphs with a dark rim.
        const Ink dark {
            QColor(0x26, 0x26, 0x26), QColor(255, 255, 255, 110), QColor(0xd4, 0xd4, 0xd4)};
        // The same roles with light and dark swapped: the fill is now darker than the glyph, so
        // paper and screen areas stay distinct from their outlines.
        const Ink light {QColor(0xde, 0xde, 0xde), QColor(0, 0, 0, 160), QColor(0x3a, 0x3a, 0x3a)};

        // Joined with &=, so one failed image does not keep the rest from being tried, and the
        // lambda still returns false for it.
        bool ok = true;
        for (const auto &g : glyphs) {
            const QString name = QLatin1String(g.name);
            ok &= save(render(g.glyph, dark, ButtonSize),
                root.filePath(QStringLiteral("toolbar/b_%1.png").arg(name)));
            ok &= save(render(g.glyph, light, ButtonSize),
                root.filePath(QStringLiteral("toolbar/w_%1.png").arg(name)));
        }
        ok &= save(applicationIcon(72), root.filePath(QStringLiteral("icons/spiralum-72.png")));
        ok &= save(
            applicationIcon(32), root.filePath(QStringLiteral("icons32x32/spiralum-32.png")));
        // The desktop's icon theme picks one of its standard sizes.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            // Both %1 marks take the same number: 16 gives desktop/icons/hicolor/16x16/apps. The
            // folder depends on the size, so it is created here and not with the others at the
            // start.
            const QString folder = QStringLiteral("desktop/icons/hicolor/%1x%1/apps").arg(size);
            root.mkpath(folder);
            ok &= save(
                applicationIcon(size), root.filePath(folder + QStringLiteral("/zoruvor.png")));
        }
        return ok;
    });
}
