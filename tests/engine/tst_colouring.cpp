/*
 * Tests how sample values become colours and pixels: the mapping from a value to a table entry,
 * the filling of that table from gradient curves, the stops derived from the same curves, and
 * drawImage, which filters 3 x 3 windows of samples into pixels. Grid supplies the samples, and a
 * ColorMapper joins a colour table to the mapping settings. Many expectations are literal numbers,
 * while the broad drawing test compares drawImage with plainPixel, a slow second calculation that
 * maps each sample through ColorMapper::map. The tests share no state, so their order does not
 * matter.
 */
#include "engine/Colouring.h"

#include <QImage>
#include <QtTest>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace ZoruvorUtils;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
// The literal results in mapIndex_data rest on a value of 16384: 15138, for one, is N - 1 - 1245.
// They have to be worked out again if the constant changes.
const int N = gradientCacheSize;

// A sample grid that owns its values and lends them to a ZoruvorData.
struct Grid
{
    // The data object reads the samples straight from the vector, which is why a later write
    // through at() reaches drawImage. Resizing values could move the samples away from the pointer
    // handed over here, so the vector keeps its size after construction. Rows follow each other
    // without padding, as the stride equals w.
    Grid(int w, int h, double fill = 1.0)
        : values(size_t(w) * h, fill)
    {
        data.setBuffer(values.data(), w, QSize(w, h));
    }
    double &at(int x, int y) { return values[size_t(y) * data.stride + x]; }

    std::vector<double> values;
    ZoruvorData data;
};

// The two neighbouring bools are mirrored first and reversed second; the compiler cannot notice if
// a caller swaps them.
ColorSettings settings(bool mirrored, bool reversed, double scale, double offset)
{
    ColorSettings s;
    s.mirrored = mirrored;
    s.reversed = reversed;
    s.scale = scale;
    s.offset = offset;
    return s;
}

QPolygonF curve(std::initializer_list<QPointF> points)
{
    QPolygonF p;
    for (const QPointF &pt : points)
        p << pt;
    return p;
}

// The filter written out per pixel and per channel.
uint plainPixel(const ZoruvorData &data, int x, int y, const ColorMapper &mapper, int level)
{
    // A row holds the weights of one level, 0 for None up to 3 for High, and sums to 16, as in 4 x
    // 1 + 4 x 2 + 4 for High. That sum lets nine equal colours come out unchanged after the
    // division. The rows must follow the numbering of AntiAliasing.
    static const int weights[4][9] = {{0, 0, 0, 0, 16, 0, 0, 0, 0}, {0, 1, 0, 1, 12, 1, 0, 1, 0},
        {1, 1, 1, 1, 8, 1, 1, 1, 1}, {1, 2, 1, 2, 4, 2, 1, 2, 1}};
    int sum[3] = {0, 0, 0};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // (x, y) is the top left sample of the window and not its centre, so samples up to (x
            // + 2, y + 2) must exist.
            const uint colour = mapper.map(data.buffer[(y + r) * data.stride + x + c]);
            const int w = weights[level][r * 3 + c];
            sum[0] += w * int((colour >> 16) & 0xff);
            sum[1] += w * int((colour >> 8) & 0xff);
            sum[2] += w * int(colour & 0xff);
        }
    }
    // Dividing after the sum lets the fractions of the nine terms add up instead of being lost one
    // by one. The result is cut, not rounded, and alpha becomes opaque whatever the mapped colours
    // held.
    return 0xff000000u | uint(sum[0] / 16) << 16 | uint(sum[1] / 16) << 8 | uint(sum[2] / 16);
}

} // namespace

// Qt Test calls a _data slot first and then the matching test slot once per row. A failing
// QCOMPARE or QVERIFY returns from the slot at once, so it ends that row but not the others.
class TestColouring : public QObject
{
    Q_OBJECT

private slots:
    void mapIndex_data();
    void mapIndex();
    void defaultGradientTableEnds();
    void fillGradientCacheEdges_data();
    void fillGradientCacheEdges();
    void tableInPiecesMatchesWhole_data();
    void tableInPiecesMatchesWhole();
    void smoothingSteps_data();
    void smoothingSteps();
    void gradientStops();
    void drawImageWeights_data();
    void drawImageWeights();
    void drawImageMatchesPlainPath_data();
    void drawImageMatchesPlainPath();
    void drawImageBounds();
};

void TestColouring::mapIndex_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected"); // -1: the inside colour

    const double inf = std::numeric_limits<double>::infinity();
    const double s = 0.076;
    QTest::newRow("zero") << N << false << false << s << 0.3 << 0.0 << -1;
    QTest::newRow("minus zero, mirrored, reversed") << N << true << true << s << 0.3 << -0.0 << -1;
    // 1.0 x 0.076 x 16384 = 1245.18 is cut to entry 1245. Reversed counts from the other end:
    // 16383 - 1245 = 15138.
    QTest::newRow("plain") << N << false << false << s << 0.0 << 1.0 << 1245;
    QTest::newRow("reversed") << N << false << true << s << 0.0 << 1.0 << 15138;
    // Mirroring doubles the period to 2N. 14 x 0.076 x 16384 = 17432.6 falls in the second half,
    // which runs backwards, so the entry is 32767 - 17432 = 15335.
    QTest::newRow("mirrored back half") << N << true << false << s << 0.0 << 14.0 << 15335;
    // The offset is a fraction of the doubled period here: 0.5 moves by N to 16384, and 32767 -
    // 16384 is the last entry. The value is tiny but not 0.0, which would take the inside colour.
    QTest::newRow("mirrored offset 0.5") << N << true << false << s << 0.5 << 1e-9 << N - 1;
    // A NaN, like a product outside the int range further down, has to act as the smallest int,
    // -2147483648. That is a multiple of both N and 2N, hence entry 0, or N - 1 when reversed.
    QTest::newRow("nan") << N << false << false << s << 0.0 << NaN << 0;
    QTest::newRow("nan reversed") << N << false << true << s << 0.0 << NaN << N - 1;
    QTest::newRow("nan mirrored") << N << true << false << s << 0.0 << NaN << 0;
    QTest::newRow("nan mirrored reversed") << N << true << true << s << 0.0 << NaN << N - 1;
    QTest::newRow("huge") << N << false << false << s << 0.0 << 1e300 << 0;
    QTest::newRow("huge negative") << N << false << false << s << 0.0 << -1e300 << 0;
    QTest::newRow("infinite") << N << true << false << s << 0.0 << inf << 0;
    // N x t just inside and just outside the int range.
    QTest::newRow("int max") << N << false << false << 1.0 << 0.0 << (2147483648.0 - 0.5) / N
                             << N - 1;
    // In the row before, 2147483647.5 is still cut to the largest int, whose remainder by N is N -
    // 1. Here 2147483648 is out of range and ends like a NaN. In the next row -2147483647 wraps to
    // 1.
    QTest::newRow("int max + 1") << N << false << false << 1.0 << 0.0 << 2147483648.0 / N << 0;
    QTest::newRow("int min + 1") << N << false << false << 1.0 << 0.0 << -(2147483648.0 - 0.5) / N
                                 << 1;
    // The product is cut towards zero, -1245.18 to -1245, before it wraps; rounding down would
    // give N - 1246. Mirrored, -1245 wraps to 31523 and folds to 32767 - 31523 = 1244.
    QTest::newRow("negative scale") << N << false << false << -s << 0.0 << 1.0 << N - 1245;
    QTest::newRow("negative scale mirrored") << N << true << false << -s << 0.0 << 1.0 << 1244;
    // With scale 0 only the offset counts: -0.5 x 16384 = -8192 wraps to 8192.
    QTest::newRow("negative offset") << N << false << false << 0.0 << -0.5 << 1.0 << N / 2;
    // Ten is no power of two, so wrapping needs a true remainder and a bit mask would fail. 0.35 x
    // 10 = 3.5 gives entry 3; mirrored, 15 folds to 19 - 15 = 4; the smallest int leaves -8, which
    // becomes 2.
    QTest::newRow("size 10") << 10 << false << false << 0.35 << 0.0 << 1.0 << 3;
    QTest::newRow("size 10 mirrored") << 10 << true << false << 1.5 << 0.0 << 1.0 << 4;
    QTest::newRow("size 10 nan") << 10 << false << false << 1.0 << 0.0 << NaN << 2;
}

void TestColouring::mapIndex()
{
    QFETCH(int, size);
    QFETCH(bool, mirrored);
    QFETCH(bool, reversed);
    QFETCH(double, scale);
    QFETCH(double, offset);
    QFETCH(double, value);
    QFETCH(int, expected);

    // Each entry holds its own index, so the colour tells which entry was read.
    std::vector<uint> table(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        table[size_t(i)] = 0xff000000u | uint(i);
    // An alpha of 0x12 cannot be mistaken for a table entry. It also shows that map() returns the
    // inside colour as given, while drawImage makes the pixel opaque.
    const uint inside = 0x12345678u;
    const ColorMapper mapper(
        table.data(), size, inside, settings(mirrored, reversed, scale, offset));
    const uint colour = mapper.map(value);
    QCOMPARE(colour, expected < 0 ? inside : 0xff000000u | uint(expected));

    // drawImage's own row mapping agrees.
    Grid grid(3, 3, value);
    QImage image(1, 1, QImage::Format_ARGB32);
    drawImage(image, &grid.data, QRect(0, 0, 1, 1), mapper, AntiAliasing::None);
    QCOMPARE(uint(image.pixel(0, 0)), colour | 0xff000000u);
}

void TestColouring::defaultGradientTableEnds()
{
    // Zero has no alpha, so an entry that was left unfilled would fail the check at the end.
    std::vector<uint> table(size_t(N), 0u);
    fillGradientCache(defaultGradient(), table.data(), N);
    QCOMPARE(table.front(), 0xff708500u); // 112, 133, 0
    QCOMPARE(table.back(), 0xff5757bfu); // 87, 87, 191
    for (uint entry : table)
        QCOMPARE(entry >> 24, 0xffu);
}

void TestColouring::fillGradientCacheEdges_data()
{
    QTest::addColumn<QPolygonF>("red");
    QTest::addColumn<int>("entry");
    QTest::addColumn<uint>("expected");

    // Green is 1.0 and blue 0.0 throughout; the table has three entries (t = 0, 0.5, 1).
    QTest::newRow("empty curve: all black") << QPolygonF() << 1 << 0xff000000u;
    // 0.5 x 255 = 127.5 rounds up to 0x80.
    QTest::newRow("single point is constant") << curve({{0.3, 0.5}}) << 0 << 0xff80ff00u;
    QTest::newRow("ends early, at its end") << curve({{0, 0}, {0.5, 1}}) << 1 << 0xffffff00u;
    QTest::newRow("ends early, after its end") << curve({{0, 0}, {0.5, 1}}) << 2 << 0xffffff00u;
    // The segment rises by 0.03125 over 0.015625, a slope of 2, so at t = 0 it gives 0.25 - 0.5 =
    // -0.25. Times 255 that is -63.75, rounded to -64, whose low byte is 0xc0. So short a gap is
    // not smoothed, which keeps the line straight.
    QTest::newRow("starts late: first segment extended")
        << curve({{0.25, 0.25}, {0.265625, 0.28125}}) << 0 << 0xffc0ff00u; // -0.25 wraps
    // Values outside 0 to 1 are not clamped. 1.5 x 255 = 382.5 rounds to 383, whose low byte is
    // 0x7f; in the next row -0.2 x 255 = -51 becomes 256 - 51 = 205, or 0xcd.
    QTest::newRow("above one wraps") << curve({{0, 1.5}, {1, 1.5}}) << 1 << 0xff7fff00u;
    QTest::newRow("below zero wraps") << curve({{0, -0.2}, {1, -0.2}}) << 1 << 0xffcdff00u;
    QTest::newRow("not a number") << curve({{0, NaN}, {1, NaN}}) << 1 << 0xff00ff00u;
}

void TestColouring::fillGradientCacheEdges()
{
    QFETCH(QPolygonF, red);
    QFETCH(int, entry);
    QFETCH(uint, expected);

    Gradient g;
    g.red = red;
    g.green = curve({{0, 1}, {1, 1}});
    g.blue = curve({{0, 0}, {1, 0}});
    uint table[3] = {0, 0, 0};
    fillGradientCache(g, table, 3);
    QCOMPARE(table[entry], expected);
}

void TestColouring::tableInPiecesMatchesWhole_data()
{
    QTest::addColumn<Gradient>("gradient");
    QTest::addColumn<int>("pieces");
    Gradient odd;
    // Starts late, ends early, a vertical step and a point out of order.
    odd.red = curve({{0.2, 0.1}, {0.4, 0.9}, {0.4, 0.3}, {0.35, 0.6}, {0.8, 1.0}});
    odd.green = curve({{0.5, 0.5}});
    odd.blue = curve({{0, 1}, {0.01, 0}, {0.7, NaN}, {1, 0.2}});
    // With one curve empty the whole table is black, and the pieces have to agree on that too.
    Gradient empty = defaultGradient();
    empty.green.clear();
    QTest::newRow("default, 16 pieces") << defaultGradient() << 16;
    QTest::newRow("default, 7 pieces") << defaultGradient() << 7;
    QTest::newRow("odd curves, 16 pieces") << odd << 16;
    QTest::newRow("odd curves, one entry each") << odd << 61;
    QTest::newRow("an empty curve") << empty << 5;
}

// A table filled piece by piece, in any order, has the bits of the whole.
void TestColouring::tableInPiecesMatchesWhole()
{
    QFETCH(Gradient, gradient);
    QFETCH(int, pieces);
    // 61 doubles as a marker: that row gets a table of 61 entries and so one entry per piece. The
    // other rows use the full size, which 7 pieces do not divide evenly.
    const int count = pieces == 61 ? 61 : N;
    std::vector<uint> whole(size_t(count), 0u);
    fillGradientCache(gradient, whole.data(), count);
    const SmoothedGradient curves = smoothGradient(gradient);
    std::vector<uint> table(size_t(count), 0u);
    // A piece ends where the next one begins, because both compute the same quotient: of 7 pieces
    // over 16384 entries the last covers 14043 to 16383 and the one before stops short of 14043.
    // Integer division therefore leaves neither gap nor overlap. Counting down shows that a piece
    // does not need the entries before it.
    for (int p = pieces - 1; p >= 0; --p)
        fillGradientCache(
            curves, table.data(), count, p * count / pieces, (p + 1) * count / pieces);
    QVERIFY(table == whole);
}

void TestColouring::smoothingSteps_data()
{
    QTest::addColumn<double>("gap");
    QTest::addColumn<int>("stops");

    // The first stop plus the points of the one smoothed segment.
    QTest::newRow("0.01") << 0.01 << 2;
    // A segment left straight adds only its end point.
    QTest::newRow("0.03: not smoothed") << 0.03 << 2;
    QTest::newRow("0.05") << 0.05 << 4;
    // Ten points on the segment is also what a gap of 1.0 yields, so the number stops growing with
    // the gap.
    QTest::newRow("0.2") << 0.2 << 11;
    QTest::newRow("1.0") << 1.0 << 11;
}

void TestColouring::smoothingSteps()
{
    QFETCH(double, gap);
    QFETCH(int, stops);

    Gradient g;
    // With the same curve in all three channels the positions coincide and merge, so the number of
    // stops is that of a single curve.
    g.red = g.green = g.blue = curve({{0, 0}, {gap, 1}});
    QCOMPARE(calculateGradientStops(g).size(), stops);
}

void TestColouring::gradientStops()
{
    // One S-shaped segment: the points B(j / 10) of the cubic.
    Gradient s;
    s.red = s.green = s.blue = curve({{0, 0}, {1, 1}});
    const QGradientStops sStops = calculateGradientStops(s);
    QCOMPARE(sStops.size(), 11);
    QCOMPARE(sStops[0].first, 0.0);
    // These numbers fit inner control points at (0.5, 0) and (0.5, 1). At 0.1 the cubic gives x =
    // 0.243 x 0.5 + 0.027 x 0.5 + 0.001 = 0.136 and y = 0.027 + 0.001 = 0.028.
    QVERIFY(qAbs(sStops[1].first - 0.136) < 1e-12);
    QCOMPARE(sStops[1].second, QColor(7, 7, 7)); // 0.028 x 255 = 7.14
    QCOMPARE(sStops[5].first, 0.5);
    QCOMPARE(sStops[5].second, QColor(128, 128, 128));
    QCOMPARE(sStops[10].first, 1.0);
    QCOMPARE(sStops[10].second, QColor(255, 255, 255));

    // Curves with different points merge into one stop per distinct position:
    // red's ten and the twenty of the two halves share only 0.5 and 1.
    Gradient m;
    m.red = curve({{0, 0}, {1, 1}});
    m.green = m.blue = curve({{0, 0}, {0.5, 1}, {1, 0}});
    const QGradientStops mStops = calculateGradientStops(m);
    // One start, ten points of red and twenty of the halves, less the two shared positions: 1 + 10
    // + 20 - 2.
    QCOMPARE(mStops.size(), 29);
    // Without this flag the loop would pass even if no stop fell exactly on 0.5, where red is
    // halfway and the other two are at their peak.
    bool sawMiddle = false;
    for (int i = 1; i < mStops.size(); ++i) {
        QVERIFY(mStops[i].first > mStops[i - 1].first);
        if (mStops[i].first == 0.5) {
            QCOMPARE(mStops[i].second, QColor(128, 255, 255));
            sawMiddle = true;
        }
    }
    QVERIFY(sawMiddle);

    const QGradientStops d = calculateGradientStops(defaultGradient());
    QVERIFY(d.size() > 2);
    QCOMPARE(d.first().first, 0.0);
    // Both end colours equal those of the filled table in defaultGradientTableEnds.
    QCOMPARE(d.first().second, QColor(112, 133, 0));
    QCOMPARE(d.last().first, 1.0);
    QCOMPARE(d.last().second, QColor(87, 87, 191));

    Gradient e = defaultGradient();
    // One empty curve is enough to leave no stops at all, where the table would still be filled,
    // with black.
    e.green.clear();
    QVERIFY(calculateGradientStops(e).isEmpty());
}

void TestColouring::drawImageWeights_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QVector<uint>>("colours"); // the 3 x 3 window, row by row
    QTest::addColumn<uint>("expected");

    const uint k = 0xff000000u;
    const uint w = 0xffffffffu;
    const uint r = 0xffff0000u;
    QTest::newRow("None: centre alone")
        << int(AntiAliasing::None) << QVector<uint> {w, w, w, w, 0xff102030u, w, w, w, w}
        << 0xff102030u;
    QTest::newRow("High: nine equal")
        << int(AntiAliasing::High) << QVector<uint>(9, 0xff8040c0u) << 0xff8040c0u;
    // 12 x 255 / 16 = 191.25 is cut to 0xbf. Any weight on the red corners would raise it.
    QTest::newRow("Low: cross, corners ignored")
        << int(AntiAliasing::Low) << QVector<uint> {r, k, r, k, r, k, r, k, r} << 0xffbf0000u;
    QTest::newRow("Medium: centre eight sixteenths")
        << int(AntiAliasing::Medium) << QVector<uint> {k, k, k, k, w, k, k, k, k} << 0xff7f7f7fu;
    // (8 x 1 + 8 x 15) / 16 = 8, whereas a filter that dropped the low four bits before adding
    // would give 0.
    QTest::newRow("Medium: low nibbles carry")
        << int(AntiAliasing::Medium)
        << QVector<uint> {0xff010101u, 0xff010101u, 0xff010101u, 0xff010101u, 0xff0f0f0fu,
               0xff010101u, 0xff010101u, 0xff010101u, 0xff010101u}
        << 0xff080808u;
    const uint g = 0xff00ff00u;
    const uint b = 0xff0000ffu;
    // The green corners weigh 4 x 1, the blue edges 4 x 2 and the red centre 4, which gives 63.75,
    // 127.5 and 63.75, each cut. A carry from one channel into the next would show.
    QTest::newRow("High: channels apart")
        << int(AntiAliasing::High) << QVector<uint> {g, b, g, b, r, b, g, b, g} << 0xff3f3f7fu;
}

void TestColouring::drawImageWeights()
{
    QFETCH(int, level);
    QFETCH(QVector<uint>, colours);
    QFETCH(uint, expected);

    // With scale 2^-14 the value v selects entry v.
    std::vector<uint> table(size_t(N), 0xff000000u);
    Grid grid(3, 3);
    // Values start at 1 because 0 would take the inside colour, so window cell i reads table entry
    // i + 1.
    for (int i = 0; i < 9; ++i) {
        table[size_t(i + 1)] = colours[i];
        grid.at(i % 3, i / 3) = i + 1;
    }
    const ColorMapper mapper(table.data(), N, 0, settings(false, false, 1.0 / N, 0.0));
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(0u);
    drawImage(image, QPoint(0, 0), &grid.data, QRect(0, 0, 1, 1), mapper, AntiAliasing(level));
    QCOMPARE(uint(image.pixel(0, 0)), expected);

    // An inside centre takes the background colour, made opaque.
    grid.at(1, 1) = 0.0;
    const ColorMapper insideMapper(
        table.data(), N, 0x00102030u, settings(false, false, 1.0 / N, 0.0));
    // None reads the centre alone, so the eight coloured neighbours must not show.
    drawImage(image, &grid.data, QRect(0, 0, 1, 1), insideMapper, AntiAliasing::None);
    QCOMPARE(uint(image.pixel(0, 0)), 0xff102030u);
}

void TestColouring::drawImageMatchesPlainPath_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("size");

    for (int level = int(AntiAliasing::None); level <= int(AntiAliasing::High); ++level) {
        QTest::addRow("level %d", level) << level << N;
        QTest::addRow("level %d, table of 10000", level) << level << 10000;
    }
}

void TestColouring::drawImageMatchesPlainPath()
{
    QFETCH(int, level);
    QFETCH(int, size);

    // A smooth field with inside patches, noise, values that are not numbers
    // and products beyond the int range.
    const int w = 41;
    const int h = 29;
    Grid grid(w, h);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-3.0, 3.0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Stays between 2 and 38, so a zero comes only from the first branch below. In the
            // last branch a typical 20 x 1e6 x 0.076 x 16384 is about 2.5e10, well beyond 2^31.
            double v = 20.0 + 15.0 * std::sin(x * 0.3) * std::cos(y * 0.2) + noise(random);
            if ((x * 7 + y * 3) % 11 == 0)
                v = 0.0;
            else if ((x + y * 5) % 13 == 0)
                v = NaN;
            else if ((x * 3 + y) % 17 == 0)
                v = -v * 1e6;
            grid.at(x, y) = v;
        }
    }
    std::vector<uint> table(static_cast<size_t>(size));
    fillGradientCache(defaultGradient(), table.data(), size);

    // A block away from the grid's corner, drawn at an offset.
    const QRect source(3, 2, w - 6, h - 5);
    // The windows end at sample (39, 27), inside the 41 x 29 grid, so nothing is clipped. In the
    // 43 x 27 image the block covers columns 5 to 39 and rows 1 to 24, which leaves a margin on
    // all four sides where stray writes would show.
    const QPoint to(5, 1);
    // The two low bits run through the four combinations of mirrored and reversed.
    for (int variant = 0; variant < 4; ++variant) {
        const bool mirrored = variant & 1;
        const bool reversed = variant & 2;
        const ColorMapper mapper(
            table.data(), size, 0x00203040u, settings(mirrored, reversed, 0.076, 0.3));
        QImage image(source.width() + 8, source.height() + 3, QImage::Format_RGB32);
        image.fill(0u);
        drawImage(image, to, &grid.data, source, mapper, AntiAliasing(level));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int j = x - to.x();
                const int k = y - to.y();
                const bool inBlock = j >= 0 && j < source.width() && k >= 0 && k < source.height();
                const uint expected = inBlock
                    ? plainPixel(grid.data, source.x() + j, source.y() + k, mapper, level)
                    : 0xff000000u; // RGB32 reads back untouched pixels as opaque black
                // QFAIL returns at the first wrong pixel, and its message names the variant, which
                // is not part of the row name.
                if (uint(image.pixel(x, y)) != expected)
                    QFAIL(qPrintable(QString("mirrored %1, reversed %2, pixel (%3, %4): %5, "
                                             "expected %6")
                                         .arg(mirrored)
                                         .arg(reversed)
                                         .arg(x)
                                         .arg(y)
                                         .arg(image.pixel(x, y), 8, 16)
                                         .arg(expected, 8, 16)));
            }
        }
    }
}

void TestColouring::drawImageBounds()
{
    std::vector<uint> table(static_cast<size_t>(N));
    fillGradientCache(defaultGradient(), table.data(), N);
    const ColorMapper mapper(table.data(), N, 0xff000000u, settings(false, false, 0.076, 0.0));
    // With alpha 0 it cannot equal a drawn pixel, which is opaque.
    const uint sentinel = 0x00abcdefu;

    // A grid two samples larger than the image fills all of it.
    Grid grid(102, 52, 3.0);
    // A window reaches two samples past its pixel, so 102 x 52 samples are just enough. Because
    // they are all 3.0, any of the weightings yields the single colour mapper.map(3.0).
    QImage image(100, 50, QImage::Format_ARGB32);
    image.fill(sentinel);
    drawImage(image, &grid.data, QRect(0, 0, 100, 50), mapper, AntiAliasing::Medium);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            QCOMPARE(uint(image.pixel(x, y)), mapper.map(3.0));

    // An unknown level draws nothing.
    image.fill(sentinel);
    drawImage(image, &grid.data, QRect(0, 0, 100, 50), mapper, AntiAliasing(4));
    QCOMPARE(uint(image.pixel(50, 25)), sentinel);

    // A request beyond the grid and the image is clipped to what both hold.
    image.fill(sentinel);
    // The image has room for columns 90 to 99, but pixel 90 + j needs sample column 97 + j. The
    // grid ends at 101, so j stops at 4 and the drawing at column 94; the rows work out the same
    // way.
    drawImage(image, QPoint(90, 40), &grid.data, QRect(95, 45, 40, 40), mapper, AntiAliasing::High);
    QCOMPARE(uint(image.pixel(94, 44)), mapper.map(3.0)); // window (99..101, 49..51)
    QCOMPARE(uint(image.pixel(95, 44)), sentinel); // its window would leave the grid
    QCOMPARE(uint(image.pixel(94, 45)), sentinel);
    QCOMPARE(uint(image.pixel(89, 40)), sentinel);
    // The image cuts off five columns and rows, the grid only three, and the larger cut decides.
    // Pixel (0, 0) then starts its window at sample (2, 2), and the block ends at pixel (4, 4).
    drawImage(image, QPoint(-5, -5), &grid.data, QRect(-3, -3, 10, 10), mapper, AntiAliasing::High);
    QCOMPARE(uint(image.pixel(0, 0)), mapper.map(3.0));
    QCOMPARE(uint(image.pixel(2, 2)), mapper.map(3.0));
    QCOMPARE(uint(image.pixel(5, 5)), sentinel);

    // Neither an image of another depth nor a missing buffer is touched.
    QImage grey(10, 10, QImage::Format_Grayscale8);
    grey.fill(7);
    drawImage(grey, &grid.data, QRect(0, 0, 10, 10), mapper, AntiAliasing::Low);
    QCOMPARE(int(grey.constScanLine(3)[3]), 7);
    ZoruvorData empty;
    image.fill(sentinel);
    drawImage(image, &empty, QRect(0, 0, 10, 10), mapper, AntiAliasing::Low);
    drawImage(image, nullptr, QRect(0, 0, 10, 10), mapper, AntiAliasing::Low);
    QCOMPARE(uint(image.pixel(0, 0)), sentinel);
}

// QImage works without a GUI application object. The moc output is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestColouring)
#include "tst_colouring.moc"
