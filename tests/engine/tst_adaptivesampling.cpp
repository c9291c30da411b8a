/*
 * Tests the sampling that computes every third sample, interpolates the rest and refines where
 * neighbours differ, and the rule that turns depth and zoom into an iteration limit.
 * RecordingMethod takes the place of a formula and logs the points it is asked for, so the tests
 * see which samples were computed, in what order and with which limit. Buffer supplies a
 * sentinel-filled target, often with padding columns that reveal writes past a row's end. The
 * steps run as calculatePreview, interpolate, calculateDetails, since each builds on the samples
 * the one before wrote.
 */
#include "engine/AdaptiveSampling.h"
#include "engine/CalculationMethod.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace ZoruvorMath;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
const double Sentinel = -12345.0;

struct Point
{
    double x;
    double y;
    bool operator==(const Point &o) const { return x == o.x && y == o.y; }
};

// Records every call in order and answers from a function of the point.
class RecordingMethod : public CalculationMethod
{
public:
    explicit RecordingMethod(std::function<double(double, double)> f)
        : value(std::move(f))
    { }
    double operator()(double x, double y, int maxIterations) const override
    {
        calls.push_back({x, y});
        limits.push_back(maxIterations);
        return value(x, y);
    }
    std::function<double(double, double)> value;
    // Mutable because operator() is const. calls[i] and limits[i] belong to the same call, so both
    // are cleared together.
    mutable std::vector<Point> calls;
    mutable std::vector<int> limits;
};

// With this geometry sample (r, j) is the plane point (j, r), so the recorded
// points read back as row and column.
const Input Identity {0.0, 0.0, 0.0, 1.0};

struct Cell
{
    int r;
    int j;
    bool operator==(const Cell &o) const { return r == o.r && j == o.j; }
};

// Valid only for calls made with Identity, where both coordinates are whole numbers that int keeps
// exactly: the point (4, 6) becomes the cell (6,4).
std::vector<Cell> cellsOf(const std::vector<Point> &calls)
{
    std::vector<Cell> cells;
    for (const Point &p : calls)
        cells.push_back({int(p.y), int(p.x)});
    return cells;
}

QString describe(const std::vector<Cell> &cells)
{
    QStringList parts;
    for (const Cell &c : cells)
        parts << QStringLiteral("(%1,%2)").arg(c.r).arg(c.j);
    return parts.join(' ');
}

struct Buffer
{
    Buffer(int width, int height, int stride)
        : values(size_t(stride) * height + 1, Sentinel)
        , output {values.data(), stride, width, height}
    { }
    double at(int r, int j) const { return values[size_t(r) * output.stride + j]; }
    // Declared before output, which takes its pointer from here on construction. Resizing it could
    // leave that pointer dangling, and a copied Buffer would still write into the original.
    std::vector<double> values;
    Output output;
};

// Value of an in-between sample: preview values from a table, distinct
// non-preview values so that a computed sample is told from an interpolated one.
double gridValue(const QVector<double> &preview, int previewColumns, int r, int j)
{
    if (r % 3 == 0 && j % 3 == 0)
        return preview[(r / 3) * previewColumns + j / 3];
    // For example (1,2) gives 1039: far above the small preview values, so interpolation cannot
    // reach it, and unique while a row has at most 37 samples.
    return 1000.0 + r * 37.0 + j;
}

} // namespace

// Lets the expected cells travel through QVariant in the test table. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(std::vector<Cell>)

class TestAdaptiveSampling : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test. A slot ending in _data fills the table for its
    // namesake, which then runs once for each row.
    void previewComputesEveryThirdSampleAtExactPoints();
    void interpolationIsBilinearWithNearestThirds();
    void interpolationPropagatesNaN();
    void differenceTest_data();
    void differenceTest();
    void detailPass_data();
    void detailPass();
    void windowSizes_data();
    void windowSizes();
    void iterationLimit_data();
    void iterationLimit();
    void iterationLimitFromSettings();
};

// A 7 by 4 window has preview rows 0 and 3 and columns 0, 3 and 6, so six calls are expected, row
// by row.
void TestAdaptiveSampling::previewComputesEveryThirdSampleAtExactPoints()
{
    // Rotated, offset geometry with inexact steps: positions must follow the
    // written order origin, column term, row term, bit for bit.
    const Input input {-0.7431, 0.1183, std::sin(0.3) * 0.0123, std::cos(0.3) * 0.0123};
    RecordingMethod method([](double x, double y) { return x * 10.0 + y; });
    Buffer buffer(7, 4, 9);
    calculatePreview(input, buffer.output, &method, 458);

    std::vector<Point> expected;
    for (int r : {0, 3}) {
        for (int j : {0, 3, 6}) {
            const double x = input.originX + input.cosStep * j + input.sinStep * r;
            const double y = input.originY - input.sinStep * j + input.cosStep * r;
            expected.push_back({x, y});
        }
    }
    QCOMPARE(method.calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(method.calls[i].x, expected[i].x);
        QCOMPARE(method.calls[i].y, expected[i].y);
        QCOMPARE(method.limits[i], 458);
    }
    for (int r = 0; r < 4; ++r) {
        for (int j = 0; j < 9; ++j) {
            const bool preview = r % 3 == 0 && j % 3 == 0 && j < 7;
            if (preview) {
                const Point p = expected[(r / 3) * 3 + j / 3];
                QCOMPARE(buffer.at(r, j), p.x * 10.0 + p.y);
            } else {
                QCOMPARE(buffer.at(r, j), Sentinel); // nothing else is touched
            }
        }
    }
}

void TestAdaptiveSampling::interpolationIsBilinearWithNearestThirds()
{
    const double w2 = 2.0 / 3.0;
    const double w1 = 1.0 / 3.0;
    Buffer buffer(4, 4, 6);
    const double W = 0.7, X = 3.1, Y = 11.0, Z = -2.9;
    buffer.values[0] = W;
    buffer.values[3] = X;
    buffer.values[3 * 6] = Y;
    buffer.values[3 * 6 + 3] = Z;
    interpolate(buffer.output);

    // Row 0 becomes 0.7, 1.5, 2.3, 3.1. The inner rows are then blended from the finished outer
    // rows: (1,0) is (2 * 0.7 + 11) / 3, about 4.13.
    double row0[4] = {W, w2 * W + w1 * X, w1 * W + w2 * X, X};
    double row3[4] = {Y, w2 * Y + w1 * Z, w1 * Y + w2 * Z, Z};
    for (int j = 0; j < 4; ++j) {
        QCOMPARE(buffer.at(0, j), row0[j]);
        QCOMPARE(buffer.at(3, j), row3[j]);
        QCOMPARE(buffer.at(1, j), w2 * row0[j] + w1 * row3[j]);
        QCOMPARE(buffer.at(2, j), w1 * row0[j] + w2 * row3[j]);
    }
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(buffer.at(r, 4), Sentinel);
        QCOMPARE(buffer.at(r, 5), Sentinel);
    }
}

// A single row, so only the horizontal step acts. The NaN at column 3 is an end of both gaps and
// spoils columns 1, 2, 4 and 5, although their other end is finite.
void TestAdaptiveSampling::interpolationPropagatesNaN()
{
    Buffer buffer(7, 1, 7);
    buffer.values[0] = 1.0;
    buffer.values[3] = NaN;
    buffer.values[6] = 4.0;
    interpolate(buffer.output);
    for (int j = 1; j < 6; ++j)
        QVERIFY2(std::isnan(buffer.at(0, j)), qPrintable(QString::number(j)));
    QCOMPARE(buffer.at(0, 6), 4.0);
}

// A value of 0 means inside, and the difference must exceed the threshold, not just reach it. NaN
// differs from an inside value only as the first argument, and never from an outside value or
// another NaN.
void TestAdaptiveSampling::differenceTest_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<bool>("differs");

    QTest::newRow("1,2 below threshold 1") << 1.0 << 2.0 << 1.0 << false;
    QTest::newRow("1,2 above threshold 0.5") << 1.0 << 2.0 << 0.5 << true;
    QTest::newRow("2,1 order does not matter") << 2.0 << 1.0 << 0.5 << true;
    QTest::newRow("difference equal to threshold") << 1.0 << 2.5 << 1.5 << false;
    QTest::newRow("equal values, threshold 0") << 3.0 << 3.0 << 0.0 << false;
    QTest::newRow("unequal values, threshold 0") << 3.0 << std::nextafter(3.0, 4.0) << 0.0 << true;
    QTest::newRow("both inside") << 0.0 << 0.0 << 0.0 << false;
    // The difference 0 is greater than -0.5, so a negative threshold makes even equal values
    // differ. windowSizes uses this to have every sample computed.
    QTest::newRow("both inside, negative threshold") << 0.0 << 0.0 << -0.5 << true;
    QTest::newRow("equal, negative threshold") << 2.0 << 2.0 << -0.5 << true;
    QTest::newRow("inside then outside, huge threshold") << 0.0 << 0.001 << 100.0 << true;
    QTest::newRow("outside then inside, huge threshold") << 5.0 << 0.0 << 100.0 << true;
    QTest::newRow("NaN then inside") << NaN << 0.0 << 100.0 << true;
    QTest::newRow("inside then NaN") << 0.0 << NaN << 100.0 << false;
    QTest::newRow("NaN then outside") << NaN << 5.0 << 0.0 << false;
    QTest::newRow("outside then NaN") << 5.0 << NaN << 0.0 << false;
    QTest::newRow("NaN, NaN") << NaN << NaN << -1.0 << false;
    QTest::newRow("NaN then outside, negative threshold") << NaN << 5.0 << -1.0 << false;
    QTest::newRow("inside then NaN, negative threshold") << 0.0 << NaN << -1.0 << false;
}

void TestAdaptiveSampling::differenceTest()
{
    QFETCH(double, p);
    QFETCH(double, q);
    QFETCH(double, threshold);
    QFETCH(bool, differs);
    QCOMPARE(samplesDiffer(p, q, threshold), differs);
}

// The expected cells follow the pass order: gaps in preview rows, gaps in preview columns, then
// cell interiors. The preview needs (width + 2) / 3 values for each of (height + 2) / 3 rows.
void TestAdaptiveSampling::detailPass_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QVector<double>>("preview"); // row by row
    QTest::addColumn<double>("threshold");
    QTest::addColumn<std::vector<Cell>>("computed"); // by the detail pass, in order

    // There is no neighbour to compare with, so even a negative threshold computes nothing.
    QTest::newRow("1x1") << 1 << 1 << QVector<double> {2.0} << -1.0 << std::vector<Cell> {};
    QTest::newRow("4x1 differs") << 4 << 1 << QVector<double> {1.0, 2.0} << 0.5
                                 << std::vector<Cell> {{0, 1}, {0, 2}};
    QTest::newRow("4x1 within threshold")
        << 4 << 1 << QVector<double> {1.0, 2.0} << 1.0 << std::vector<Cell> {};
    QTest::newRow("4x1 one inside")
        << 4 << 1 << QVector<double> {0.0, 0.01} << 3.0 << std::vector<Cell> {{0, 1}, {0, 2}};
    QTest::newRow("4x1 NaN then inside")
        << 4 << 1 << QVector<double> {NaN, 0.0} << 3.0 << std::vector<Cell> {{0, 1}, {0, 2}};
    QTest::newRow("4x1 inside then NaN")
        << 4 << 1 << QVector<double> {0.0, NaN} << 3.0 << std::vector<Cell> {};
    QTest::newRow("1x4 column differs")
        << 1 << 4 << QVector<double> {1.0, 2.0} << 0.5 << std::vector<Cell> {{1, 0}, {2, 0}};
    QTest::newRow("4x4 all inside")
        << 4 << 4 << QVector<double> {0.0, 0.0, 0.0, 0.0} << 0.0 << std::vector<Cell> {};
    // The 5.0 sits at (3,3) and marks the bottom and right edges. One differing edge is enough for
    // the four samples inside, while the top and left edges stay interpolated.
    QTest::newRow("4x4 one outside corner")
        << 4 << 4 << QVector<double> {0.0, 0.0, 0.0, 5.0} << 0.0
        << std::vector<Cell> {{3, 1}, {3, 2}, {1, 3}, {2, 3}, {1, 1}, {1, 2}, {2, 1}, {2, 2}};
    // NaN is the first argument towards its right and lower neighbours, so both edges from (0,0)
    // are computed.
    QTest::newRow("4x4 NaN above and left of inside")
        << 4 << 4 << QVector<double> {NaN, 0.0, 0.0, 0.0} << 3.0
        << std::vector<Cell> {{0, 1}, {0, 2}, {1, 0}, {2, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}};
    QTest::newRow("4x4 NaN among outside")
        << 4 << 4 << QVector<double> {NaN, 5.0, 5.0, 5.0} << 0.0 << std::vector<Cell> {};
    // The inside value comes first on the top and left edges, and NaN meets 5.0 on the other two,
    // so no edge differs, even against -1.
    QTest::newRow("4x4 NaN below and right of inside")
        << 4 << 4 << QVector<double> {0.0, NaN, NaN, 5.0} << -1.0 << std::vector<Cell> {};
    QTest::newRow("7x7 flat") << 7 << 7 << QVector<double>(9, 4.2) << 0.0 << std::vector<Cell> {};
    // Only the pair (4.0, 9.0) in the bottom row exceeds 1.0: the second cell
    // of the bottom cell row is computed through its lower edge.
    QTest::newRow("7x7 one pair") << 7 << 7
                                  << QVector<double> {4.0, 4.5, 5.0, 4.0, 4.5, 5.0, 4.0, 4.5, 9.0}
                                  << 1.0
                                  << std::vector<Cell> {{6, 4}, {6, 5}, {4, 6}, {5, 6}, {4, 4},
                                         {4, 5}, {5, 4}, {5, 5}};
}

void TestAdaptiveSampling::detailPass()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QVector<double>, preview);
    QFETCH(double, threshold);
    QFETCH(std::vector<Cell>, computed);

    const int columns = (width + 2) / 3;
    RecordingMethod method(
        [&](double x, double y) { return gridValue(preview, columns, int(y), int(x)); });
    Buffer buffer(width, height, width + 2);

    calculatePreview(Identity, buffer.output, &method, 100);
    interpolate(buffer.output);
    const std::vector<double> interpolated = buffer.values;
    // Forgets the preview calls, so that only the detail calls are compared. Their limit of 77
    // differs from the preview's 100 to show that each step passes on its own.
    method.calls.clear();
    method.limits.clear();
    calculateDetails(Identity, buffer.output, &method, 77, threshold);

    const std::vector<Cell> actual = cellsOf(method.calls);
    QVERIFY2(actual == computed, qPrintable(describe(actual)));
    for (int limit : method.limits)
        QCOMPARE(limit, 77);

    for (int r = 0; r < height; ++r) {
        for (int j = 0; j < width + 2; ++j) {
            const size_t i = size_t(r) * (width + 2) + j;
            // Computed samples must hold the method's value, the others, padding included, what
            // they held after interpolation. NaN gets its own check because it never equals
            // itself.
            const bool wasComputed
                = std::find(computed.begin(), computed.end(), Cell {r, j}) != computed.end();
            if (wasComputed)
                QCOMPARE(buffer.values[i], gridValue(preview, columns, r, j));
            else if (std::isnan(interpolated[i]))
                QVERIFY(std::isnan(buffer.values[i]));
            else
                QCOMPARE(buffer.values[i], interpolated[i]);
        }
    }
}

// Each size is a multiple of 3 plus 1, so the last row and column are preview samples and every
// gap has two ends to interpolate between.
void TestAdaptiveSampling::windowSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("1x1") << 1 << 1;
    QTest::newRow("4x7") << 4 << 7;
    QTest::newRow("7x4") << 7 << 4;
    QTest::newRow("10x10") << 10 << 10;
    QTest::newRow("25x1") << 25 << 1;
    QTest::newRow("1x13") << 1 << 13;
    QTest::newRow("61x25") << 61 << 25;
}

void TestAdaptiveSampling::windowSizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    auto value = [](double x, double y) { return 1.0 + x * 0.5 + y * 0.25; };

    // A negative threshold computes every sample of the window exactly once.
    {
        RecordingMethod method(value);
        Buffer buffer(width, height, width + 1);
        calculatePreview(Identity, buffer.output, &method, 10);
        interpolate(buffer.output);
        calculateDetails(Identity, buffer.output, &method, 10, -1.0);
        // For 4 by 7, 6 preview samples, 6 in row gaps, 8 in column gaps and 8 inside cells make
        // 28.
        QCOMPARE(int(method.calls.size()), width * height);
        // The total alone would miss a sample computed twice in place of another.
        std::vector<int> seen(size_t(width) * height, 0);
        for (const Cell &c : cellsOf(method.calls))
            ++seen[size_t(c.r) * width + c.j];
        QVERIFY(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
        for (int r = 0; r < height; ++r) {
            QCOMPARE(buffer.at(r, width), Sentinel);
            for (int j = 0; j < width; ++j)
                QCOMPARE(buffer.at(r, j), value(j, r));
        }
    }

    // A linear field within the threshold costs only the preview, and the
    // interpolation fills every sample close to the exact value.
    {
        RecordingMethod method(value);
        Buffer buffer(width, height, width + 1);
        calculatePreview(Identity, buffer.output, &method, 10);
        interpolate(buffer.output);
        // Preview neighbours differ by 1.5 across and 0.75 down, both under 3.0, so no gap is
        // refined: 61 by 25 costs 21 * 9 = 189 calls instead of 1525.
        calculateDetails(Identity, buffer.output, &method, 10, 3.0);
        QCOMPARE(int(method.calls.size()), ((width + 2) / 3) * ((height + 2) / 3));
        for (int r = 0; r < height; ++r) {
            QCOMPARE(buffer.at(r, width), Sentinel);
            for (int j = 0; j < width; ++j)
                QVERIFY(std::abs(buffer.at(r, j) - value(j, r)) < 1e-12);
        }
    }
}

// The ordinary rows fit 10^depth times (zoom + 1.45), with that factor at least 1, cut to a whole
// number: 316.23 * 6.45 is 2039.67, giving 2039. At zoom -1 the factor is held at 1, giving 316.
void TestAdaptiveSampling::iterationLimit_data()
{
    QTest::addColumn<double>("depth");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("limit");

    QTest::newRow("2.5 at -1") << 2.5 << -1.0 << 316;
    QTest::newRow("2.5 at -0.45") << 2.5 << -0.45 << 316;
    QTest::newRow("2.5 at 0") << 2.5 << 0.0 << 458;
    QTest::newRow("2.5 at 5") << 2.5 << 5.0 << 2039;
    QTest::newRow("2.5 at 15") << 2.5 << 15.0 << 5201;
    QTest::newRow("1.5 at -1") << 1.5 << -1.0 << 31;
    QTest::newRow("1.5 at 0") << 1.5 << 0.0 << 45;
    QTest::newRow("3.5 at 0") << 3.5 << 0.0 << 4585;
    QTest::newRow("3.5 at 15") << 3.5 << 15.0 << 52019;
    QTest::newRow("7 at 0, clamped") << 7.0 << 0.0 << MaxIterationLimit;
    QTest::newRow("tiny depth") << -3.0 << 0.0 << 0;
    QTest::newRow("8 at 0, clamped") << 8.0 << 0.0 << MaxIterationLimit;
    // A finite input whose result is huge must end at the cap, as converting such a double to int
    // would be undefined.
    QTest::newRow("huge depth") << 400.0 << 0.0 << MaxIterationLimit;
    QTest::newRow("huge zoom") << 2.5 << 1e300 << MaxIterationLimit;
    QTest::newRow("max double") << std::numeric_limits<double>::max()
                                << std::numeric_limits<double>::max() << MaxIterationLimit;
    QTest::newRow("huge negative depth") << -400.0 << 0.0 << 0;
    // NaN or an infinity in either argument gives 0, even plus infinity, unlike the large finite
    // values above.
    QTest::newRow("NaN depth") << NaN << 0.0 << 0;
    QTest::newRow("NaN zoom") << 2.5 << NaN << 0;
    QTest::newRow("inf depth") << Inf << 0.0 << 0;
    QTest::newRow("-inf depth") << -Inf << 0.0 << 0;
    QTest::newRow("inf zoom") << 2.5 << Inf << 0;
    QTest::newRow("-inf zoom") << 2.5 << -Inf << 0;
}

void TestAdaptiveSampling::iterationLimit()
{
    QFETCH(double, depth);
    QFETCH(double, zoom);
    QFETCH(int, limit);
    QCOMPARE(ZoruvorMath::iterationLimit(depth, zoom), limit);
}

// With detail at 1.0 the overload for settings must agree with the table row for depth 2.5 and
// zoom 5.
void TestAdaptiveSampling::iterationLimitFromSettings()
{
    CalculationSettings settings;
    settings.depth = 2.5;
    settings.detail = 1.0;
    Position position;
    position.zoom = 5.0;
    QCOMPARE(ZoruvorMath::iterationLimit(settings, position), 2039);
}

QTEST_APPLESS_MAIN(TestAdaptiveSampling)
#include "tst_adaptivesampling.moc"
