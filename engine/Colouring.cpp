#include "engine/Colouring.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace ZoruvorUtils {

namespace {

constexpr uint Opaque = 0xff000000u;
constexpr uint HighNibbles = 0xf0f0f0u;
constexpr uint LowNibbles = 0x0f0f0fu;

QPolygonF interpolateCubic(const QPolygonF &points)
{
    QPolygonF result;
    if (points.isEmpty())
        return result;
    result.reserve(points.size() * 10 + 1);
    result << points.first();
    for (int i = 1; i < points.size(); ++i) {
        const QPointF p = points.at(i - 1);
        const QPointF q = points.at(i);
        const double dx = q.x() - p.x();
        if (!(dx > 0.03)) {
            result << q;
            continue;
        }
        // Clamped as a double: a huge distance from a file must not reach the
        // int conversion.
        const double steps = std::min(10.0, std::max(1.0, std::floor(50.0 * dx + 0.5)));
        const int m = int(steps);
        const double mx = (p.x() + q.x()) / 2.0;
        for (int j = 1; j <= m; ++j) {
            const double u = double(j) / double(m);
            const double a = 1.0 - u;
            const double b0 = a * a * a;
            const double b1 = 3.0 * a * a * u;
            const double b2 = 3.0 * a * u * u;
            const double b3 = u * u * u;
            result << QPointF(b0 * p.x() + b1 * mx + b2 * mx + b3 * q.x(),
                b0 * p.y() + b1 * p.y() + b2 * q.y() + b3 * q.y());
        }
    }
    return result;
}

// The straight line through a and b at x; b's intensity when both share x.
double lineAt(const QPointF &a, const QPointF &b, double x)
{
    if (b.x() == a.x())
        return b.y();
    return a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
}

// floor(255 v + 0.5) modulo 256. Values beyond the 64-bit range (or NaN) give 0
// instead of an undefined conversion.
uint tableComponent(double v)
{
    const double r = 255.0 * v + 0.5;
    // The bounds hold for r as for floor(r): at that size every double is a
    // whole number.
    if (!(r > -9.0e18 && r < 9.0e18))
        return 0;
    // floor() without the library call that the baseline instruction set
    // needs for it: truncation, one down for negative fractions.
    qint64 f = qint64(r);
    f -= double(f) > r;
    return uint(f) & 0xffu;
}

// floor(255 v + 0.5), or -1 (which makes the colour invalid) outside 0..255.
int stopComponent(double v)
{
    const double f = std::floor(255.0 * v + 0.5);
    return (f >= 0.0 && f <= 255.0) ? int(f) : -1;
}

QGradientStop makeStop(double position, double red, double green, double blue)
{
    return QGradientStop(
        position, QColor(stopComponent(red), stopComponent(green), stopComponent(blue)));
}

// Adds a smoothed curve's intensities at the increasing positions t to the
// table entries, shifted, one segment at a time: at t, the line through the
// first point at or beyond t and the point before it; the first segment
// extended before the curve's start; the last intensity after its end.
void addComponent(const QPolygonF &curve, const double *t, int count, int shift, uint *table)
{
    const int last = curve.size() - 1;
    if (last == 0) {
        const uint c = tableComponent(curve.at(0).y()) << shift;
        for (int i = 0; i < count; ++i)
            table[i] |= c;
        return;
    }
    int k = 1;
    int i = 0;
    while (i < count) {
        while (k < last && t[i] > curve.at(k).x())
            ++k;
        const QPointF a = curve.at(k - 1);
        const QPointF b = curve.at(k);
        if (k == last && t[i] > b.x()) {
            // Past the curve's end: its last intensity holds.
            const uint c = tableComponent(b.y()) << shift;
            for (; i < count; ++i)
                table[i] |= c;
            return;
        }
        // The positions up to b's stay on this segment.
        int end = i + 1;
        while (end < count && !(t[end] > b.x()))
            ++end;
        if (b.x() == a.x()) {
            const uint c = tableComponent(b.y()) << shift;
            for (; i < end; ++i)
                table[i] |= c;
            continue;
        }
        // lineAt() with the segment's constants.
        const double y0 = a.y();
        const double dy = b.y() - a.y();
        const double x0 = a.x();
        const double dx = b.x() - a.x();
        for (; i < end; ++i)
            table[i] |= tableComponent(y0 + dy * (t[i] - x0) / dx) << shift;
    }
}

// Colours one row of samples with the mapper's own arithmetic, specialised for
// a power-of-two table so that the loop runs without branches.
template<bool Mirrored, bool Reversed>
void mapRowPowerOfTwo(const double *samples, int count, uint *colors, const ColorMapper &mapper)
{
    const uint *table = mapper.table;
    const int n = mapper.tableSize;
    const int period = Mirrored ? 2 * n : n;
    const double scale = mapper.scale;
    const double offset = Mirrored ? 2.0 * mapper.offset : mapper.offset;
    const double size = double(n);
    const uint inside = mapper.insideColor;
    for (int i = 0; i < count; ++i) {
        const double value = samples[i];
        const double product = size * (value * scale + offset);
        const bool inRange = product >= -2147483648.0 && product < 2147483648.0;
        int index = int(inRange ? product : 0.0);
        index = inRange ? index : std::numeric_limits<int>::min();
        index &= period - 1;
        if (Mirrored)
            index = index >= n ? period - 1 - index : index;
        if (Reversed)
            index = n - 1 - index;
        const uint colour = table[index];
        colors[i] = value == 0.0 ? inside : colour;
    }
}

void mapRow(const double *samples, int count, uint *colors, const ColorMapper &mapper)
{
    const int n = mapper.tableSize;
    if (mapper.hasTable() && (n & (n - 1)) == 0) {
        if (mapper.mirrored)
            mapper.reversed ? mapRowPowerOfTwo<true, true>(samples, count, colors, mapper)
                            : mapRowPowerOfTwo<true, false>(samples, count, colors, mapper);
        else
            mapper.reversed ? mapRowPowerOfTwo<false, true>(samples, count, colors, mapper)
                            : mapRowPowerOfTwo<false, false>(samples, count, colors, mapper);
        return;
    }
    const ColorMapper m = mapper; // a local copy that the stores below cannot alias
    for (int i = 0; i < count; ++i)
        colors[i] = m.map(samples[i]);
}

// The 3 x 3 weights, row by row; each level's add up to 16.
constexpr int Weights[4][9] = {{0, 0, 0, 0, 16, 0, 0, 0, 0}, {0, 1, 0, 1, 12, 1, 0, 1, 0},
    {1, 1, 1, 1, 8, 1, 1, 1, 1}, {1, 2, 1, 2, 4, 2, 1, 2, 1}};

// floor(weighted sum / 16) per channel from the weighted sums of the high and
// of the low nibbles: no channel carries into the next, because the weights
// add up to 16. T is one colour or a vector of colours; load(r, c) gives the
// window's colour(s) at row r, column c.
template<int Level, typename T, typename Load, std::size_t... I>
inline T filterWindow(const Load &load, std::index_sequence<I...>)
{
    T high = T();
    T low = T();
    auto add = [&](auto weight, std::size_t i) {
        constexpr int w = decltype(weight)::value;
        if constexpr (w != 0) {
            const T c = load(int(i / 3), int(i % 3));
            high += uint(w) * (c & HighNibbles);
            low += uint(w) * (c & LowNibbles);
        }
    };
    (add(std::integral_constant<int, Weights[Level][I]>(), I), ...);
    return ((high + (low & HighNibbles)) >> 4) | Opaque;
}

#if defined(__GNUC__)
typedef uint Colors4 __attribute__((vector_size(16)));

inline Colors4 load4(const uint *p)
{
    Colors4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
#endif

// One output row from the colours of the window's three sample rows; out[j]
// is the window whose left column is j.
template<int Level>
void filterRow(const uint *const rows[3], uint *out, int width)
{
    const auto indices = std::make_index_sequence<9>();
    int j = 0;
#if defined(__GNUC__)
    for (; j + 4 <= width; j += 4) {
        const Colors4 c = filterWindow<Level, Colors4>(
            [&](int r, int col) { return load4(rows[r] + j + col); }, indices);
        std::memcpy(out + j, &c, sizeof c);
    }
#endif
    for (; j < width; ++j)
        out[j]
            = filterWindow<Level, uint>([&](int r, int col) { return rows[r][j + col]; }, indices);
}

} // namespace

void fillGradientCache(const Gradient &gradient, uint *table, int count)
{
    fillGradientCache(smoothGradient(gradient), table, count, 0, count);
}

SmoothedGradient smoothGradient(const Gradient &gradient)
{
    return {interpolateCubic(gradient.red), interpolateCubic(gradient.green),
        interpolateCubic(gradient.blue)};
}

void fillGradientCache(const SmoothedGradient &curves, uint *table, int count, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, count);
    if (!table || first >= last)
        return;
    const int n = last - first;
    uint *const entries = table + first;
    std::fill(entries, entries + n, Opaque);
    // An empty curve smooths to an empty one.
    if (curves.red.isEmpty() || curves.green.isEmpty() || curves.blue.isEmpty())
        return;
    // The search for each position's segment gives the same segment from
    // any first entry on.
    std::vector<double> positions(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        positions[size_t(i)] = count > 1 ? double(first + i) / double(count - 1) : 0.0;
    addComponent(curves.red, positions.data(), n, 16, entries);
    addComponent(curves.green, positions.data(), n, 8, entries);
    addComponent(curves.blue, positions.data(), n, 0, entries);
}

QGradientStops calculateGradientStops(const Gradient &gradient)
{
    const QPolygonF curves[3] = {interpolateCubic(gradient.red), interpolateCubic(gradient.green),
        interpolateCubic(gradient.blue)};
    QGradientStops stops;
    if (curves[0].isEmpty() || curves[1].isEmpty() || curves[2].isEmpty())
        return stops;
    stops << makeStop(0.0, curves[0].at(0).y(), curves[1].at(0).y(), curves[2].at(0).y());
    int index[3] = {1, 1, 1};
    while (
        index[0] < curves[0].size() && index[1] < curves[1].size() && index[2] < curves[2].size()) {
        double position = curves[0].at(index[0]).x();
        for (int c = 1; c < 3; ++c)
            position = std::min(position, curves[c].at(index[c]).x());
        double v[3];
        for (int c = 0; c < 3; ++c)
            v[c] = lineAt(curves[c].at(index[c] - 1), curves[c].at(index[c]), position);
        stops << makeStop(position, v[0], v[1], v[2]);
        bool advanced = false;
        for (int c = 0; c < 3; ++c) {
            if (curves[c].at(index[c]).x() == position) {
                ++index[c];
                advanced = true;
            }
        }
        // A position that is not a number matches no point; move on all the
        // same so that the loop ends.
        if (!advanced) {
            for (int &i : index)
                ++i;
        }
    }
    return stops;
}

Gradient defaultGradient()
{
    Gradient g;
    g.red << QPointF(0, 0.44) << QPointF(0.096, 0) << QPointF(0.552, 1.0) << QPointF(0.787, 0)
          << QPointF(1.0, 0.34);
    g.green << QPointF(0, 0.52) << QPointF(0.09, 0) << QPointF(0.499, 1.0) << QPointF(0.896, 0)
            << QPointF(1.0, 0.34);
    g.blue << QPointF(0, 0) << QPointF(0.095, 0.26) << QPointF(0.399, 1.0) << QPointF(0.9, 0)
           << QPointF(1.0, 0.75);
    return g;
}

void drawImage(QImage &image, const QPoint &to, const ZoruvorData *data, const QRect &source,
    const ColorMapper &mapper, AntiAliasing level)
{
    if (level < AntiAliasing::None || level > AntiAliasing::High || !data || !data->buffer)
        return;
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        return;

    // Clip to the pixels whose window lies inside the grid and whose target
    // lies inside the image, so that a bad request cannot read or write out of
    // bounds. 64-bit arithmetic keeps extreme rectangles from overflowing.
    const qint64 columns = std::min(data->size.width(), data->stride);
    const qint64 rows = data->size.height();
    const qint64 sx = source.left();
    const qint64 sy = source.top();
    const qint64 width = qint64(source.right()) - sx + 1;
    const qint64 height = qint64(source.bottom()) - sy + 1;
    const qint64 j0 = std::max({qint64(0), -qint64(to.x()), -sx});
    const qint64 j1 = std::min({width, qint64(image.width()) - to.x(), columns - 2 - sx});
    const qint64 k0 = std::max({qint64(0), -qint64(to.y()), -sy});
    const qint64 k1 = std::min({height, qint64(image.height()) - to.y(), rows - 2 - sy});
    if (j1 <= j0 || k1 <= k0)
        return;

    const int count = int(j1 - j0);
    const qint64 stride = data->stride;
    const double *samples = data->buffer + (sy + k0) * stride + (sx + j0);
    uchar *bits = image.bits();
    const qint64 bytesPerLine = image.bytesPerLine();
    auto outputRow = [&](qint64 k) {
        return reinterpret_cast<uint *>(bits + (to.y() + k) * bytesPerLine) + (to.x() + j0);
    };

    // Each sample row is coloured once into a ring of three rows and used by
    // the output rows whose windows contain it; without filtering only the
    // centre row is needed.
    const int lineLength = count + 2;
    std::vector<uint> lines(level == AntiAliasing::None ? 0 : size_t(lineLength) * 3);
    auto line = [&](qint64 r) { return lines.data() + (r % 3) * lineLength; };
    if (level != AntiAliasing::None) {
        mapRow(samples, lineLength, line(0), mapper);
        mapRow(samples + stride, lineLength, line(1), mapper);
    }
    for (qint64 k = k0; k < k1; ++k) {
        const qint64 r = k - k0;
        uint *out = outputRow(k);
        if (level == AntiAliasing::None) {
            mapRow(samples + (r + 1) * stride + 1, count, out, mapper);
            for (int j = 0; j < count; ++j)
                out[j] |= Opaque;
            continue;
        }
        mapRow(samples + (r + 2) * stride, lineLength, line(r + 2), mapper);
        const uint *const rows[3] = {line(r), line(r + 1), line(r + 2)};
        switch (level) {
        case AntiAliasing::Low:
            filterRow<int(AntiAliasing::Low)>(rows, out, count);
            break;
        case AntiAliasing::Medium:
            filterRow<int(AntiAliasing::Medium)>(rows, out, count);
            break;
        default:
            filterRow<int(AntiAliasing::High)>(rows, out, count);
            break;
        }
    }
}

void drawImage(QImage &image, const ZoruvorData *data, const QRect &source,
    const ColorMapper &mapper, AntiAliasing level)
{
    drawImage(image, source.topLeft(), data, source, mapper, level);
}

} // namespace ZoruvorUtils
