// Draws the preference page icons that are checked in under resources/:
//   preferences/general.png     a switch panel (General)
//   preferences/appearance.png  a painter's palette (Appearance)
//   preferences/account.png     a person (Accounts)
//   preferences/update.png      a circular arrow (Updates)
//
// Usage: make_preference_icons <resources folder>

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

// Drawn at twice the list's icon size, so that the list scales them down.
constexpr int Size = 64;

// Both ends share the same x, so the colour changes with y alone. The coordinates are the
// painter's own, not relative to the shape, so pass the rectangle of the shape that will be
// filled.
QLinearGradient verticalGradient(const QRectF &rect, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

void drawGeneral(QPainter &p)
{
    const QRectF panel(6, 8, 52, 48);
    p.setPen(QPen(QColor(70, 70, 78), 2));
    p.setBrush(verticalGradient(panel, QColor(210, 212, 218), QColor(150, 152, 160)));
    p.drawRoundedRect(panel, 8, 8);
    // Three sliders with their knobs at different places.
    const double knobs[] = {0.3, 0.7, 0.5};
    // The tracks lie at y = 20, 32 and 44, evenly about the panel's middle at 32.
    for (int i = 0; i < 3; ++i) {
        const double y = 20 + i * 12;
        p.setPen(QPen(QColor(60, 60, 66), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, y), QPointF(50, y));
        // A knob value is a fraction of the 36-unit track that starts at x = 14: 0.3 gives 24.8
        // and 0.7 gives 39.2. The knob is drawn after its track so that it covers the line.
        const double x = 14 + knobs[i] * 36;
        p.setPen(QPen(QColor(40, 40, 46), 1.5));
        p.setBrush(QColor(70, 130, 210));
        p.drawEllipse(QPointF(x, y), 5, 5);
    }
}

void drawAppearance(QPainter &p)
{
    QPainterPath palette;
    palette.addEllipse(QRectF(4, 10, 56, 44));
    QPainterPath thumb;
    thumb.addEllipse(QRectF(36, 36, 12, 10));
    // Subtracting the ellipse cuts a real hole: the background shows through it, and the pen
    // outlines its edge along with the palette's.
    palette = palette.subtracted(thumb);
    p.setPen(QPen(QColor(110, 80, 40), 2));
    p.setBrush(
        verticalGradient(palette.boundingRect(), QColor(236, 200, 150), QColor(190, 140, 80)));
    p.drawPath(palette);
    const struct
    {
        QPointF centre;
        QColor colour;
    } blobs[] = {
        {{18, 24}, QColor(220, 40, 40)},
        {{31, 18}, QColor(240, 200, 30)},
        {{45, 23}, QColor(40, 160, 60)},
        {{17, 39}, QColor(40, 90, 220)},
        {{27, 45}, QColor(150, 60, 190)},
    };
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    for (const auto &blob : blobs) {
        p.setBrush(blob.colour);
        p.drawEllipse(blob.centre, 5.5, 5);
    }
}

// Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, hence the
// factor 16 here and in drawUpdate().
void drawAccount(QPainter &p)
{
    const QRectF head(21, 6, 22, 22);
    // The rectangle reaches y = 70, past the 64-pixel image, but the half-circle chord uses its
    // upper half alone and ends flat at y = 50. The gradient spans the full height, so the
    // shoulders stop at its midpoint, about (80, 115, 185).
    const QRectF body(8, 30, 48, 40);
    p.setPen(QPen(QColor(40, 60, 100), 2));
    p.setBrush(verticalGradient(body, QColor(110, 150, 220), QColor(50, 80, 150)));
    p.drawChord(body, 0, 180 * 16);
    // The centre is shifted 3 units up and left of the head's, which puts the highlight on that
    // side.
    QRadialGradient face(head.center() - QPointF(3, 3), 14);
    face.setColorAt(0, QColor(250, 225, 200));
    face.setColorAt(1, QColor(215, 170, 135));
    p.setPen(QPen(QColor(120, 80, 50), 2));
    p.setBrush(face);
    p.drawEllipse(head);
}

void drawUpdate(QPainter &p)
{
    const QRectF ring(10, 10, 44, 44);
    p.setPen(QPen(QColor(30, 120, 60), 7, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 60 degrees and sweeps 280 to end at 340, which leaves a gap of 80 degrees.
    p.drawArc(ring, 60 * 16, 280 * 16);
    // The arrow head at the arc's open end, pointing along the turn.
    const double angle = 60.0 * M_PI / 180.0;
    // This is the arc's starting point, about (43, 12.9), around which the head's corners are
    // placed. The sine is subtracted because y grows downwards in the painter. A new start angle
    // has to be changed here too.
    const QPointF tip(32 + 22 * std::cos(angle), 32 - 22 * std::sin(angle));
    QPainterPath head;
    head.moveTo(tip + QPointF(-10, -8));
    head.lineTo(tip + QPointF(8, -4));
    head.lineTo(tip + QPointF(-4, 12));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 120, 60));
    p.drawPath(head);
}

} // namespace

int main(int argc, char **argv)
{
    return run(argc, argv, [](const QDir &root) {
        if (!makeFolders(root, {"preferences"}))
            return false;

        const struct
        {
            const char *name;
            std::function<void(QPainter &)> draw;
        } icons[] = {
            {"general", drawGeneral},
            {"appearance", drawAppearance},
            {"account", drawAccount},
            {"update", drawUpdate},
        };
        // With &= each icon is still drawn and saved after an earlier one has failed; the result
        // is false if a single save failed.
        bool ok = true;
        for (const auto &icon : icons) {
            QImage image = blank(Size, Size);
            {
                // The inner block ends the painter before save() uses the image; a QImage should
                // not be read while a painter is still active on it.
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                icon.draw(painter);
            }
            ok &= save(image,
                root.filePath(QStringLiteral("preferences/%1.png").arg(QLatin1String(icon.name))));
        }
        return ok;
    });
}
