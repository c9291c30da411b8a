#ifndef COLOURING_H
#define COLOURING_H

#include "engine/ColorMapper.h"
#include "engine/ZoruvorTypes.h"

#include <QBrush>

class QImage;
class QPoint;
class QRect;

namespace ZoruvorUtils {

// The number of entries of every colour table.
constexpr int gradientCacheSize = 16384;

// Smooths the gradient's curves and samples them into count opaque ARGB
// entries (count >= 2); an empty gradient gives opaque black.
void fillGradientCache(const Gradient &gradient, uint *table, int count);

// A gradient with its curves smoothed, for filling a table in pieces.
struct SmoothedGradient
{
    QPolygonF red;
    QPolygonF green;
    QPolygonF blue;
};
SmoothedGradient smoothGradient(const Gradient &gradient);
// Entries first .. last - 1 of the table of count entries that
// fillGradientCache() fills, with the same bits.
void fillGradientCache(const SmoothedGradient &curves, uint *table, int count, int first, int last);

// The stops of the smoothed curves, for painting previews; empty when any curve
// is empty.
QGradientStops calculateGradientStops(const Gradient &gradient);

Gradient defaultGradient();

// Colours the block source of the sample grid into the 32-bit image at to; the
// pixel (to.x + j, to.y + k) is the filtered 3 x 3 window whose top-left
// sample is (source.x + j, source.y + k). Parts outside the image or the grid
// are not drawn.
void drawImage(QImage &image, const QPoint &to, const ZoruvorData *data, const QRect &source,
    const ColorMapper &mapper, AntiAliasing level);
void drawImage(QImage &image, const ZoruvorData *data, const QRect &source,
    const ColorMapper &mapper, AntiAliasing level);

} // namespace ZoruvorUtils

#endif // COLOURING_H
