/*
 * Checks that the engine's calculation methods, called point by point and in batches, return the
 * same bits as the reference loop in PlainIteration. A table row becomes a PlainIteration, typeFor
 * turns that into the engine's type, and the method created from it runs over testPoints at
 * several limits. Highway's choice of instruction set is shared by the whole process, so the tests
 * force one target after another and cleanup undoes it. Further tests check that forcing takes
 * effect and that a stop flag ends a batch.
 */
#include "engine/AdaptiveSampling.h"
#include "engine/BatchIteration.h"
#include "engine/CalculationMethod.h"
#include "engine/testing/ZoruvorTypeValues.h"
#include "support/PlainIteration.h"
#include "support/SameBits.h"

#include <QtTest>

#include <hwy/targets.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace ZoruvorMath;

namespace {

struct Point
{
    double x;
    double y;
};

// Inside (fixed points, cycles, slow convergence), on the boundary, outside,
// far away, not a number, infinite, huge and denormal, and a grid across the
// interesting part of the plane.
std::vector<Point> testPoints()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double denormal = std::numeric_limits<double>::denorm_min();
    // (8, 0) has a squared radius of exactly 64 and escapes before any step, while (7.999, 0.1)
    // has about 63.994 and does not. The square of 1e300 overflows to infinity.
    std::vector<Point> points = {{0.0, 0.0}, {-0.0, -0.0}, {-1.0, 0.0}, {-0.2, 0.3}, {-0.1, 0.65},
        {0.25, 0.0}, {0.2500001, 0.0}, {-0.75, 0.0}, {-0.75, 1e-9}, {-2.0, 0.0},
        {-1.401155189, 0.0}, {-0.743643887037151, 0.131825904205330}, {0.3, 0.5}, {-0.1225, 0.7449},
        {-1.7548776, 0.0}, {0.0, 1.0}, {1.0, 0.0}, {8.0, 0.0}, {7.999, 0.1}, {0.3, 0.0},
        {5000.0, 0.0}, {1e10, -1e10}, {1e300, 1e300}, {-1e200, 0.0}, {nan, 0.0}, {0.0, nan},
        {nan, nan}, {inf, 0.0}, {0.0, -inf}, {-inf, inf}, {denormal, 0.0}, {0.0, -denormal},
        {denormal, denormal}, {-2.2250738585072014e-308, 0.1},
        {std::numeric_limits<double>::max(), 0.0}};
    for (int i = 0; i <= 24; ++i) {
        for (int j = 0; j <= 16; ++j)
            points.push_back({-2.2 + i * 0.13, -1.2 + j * 0.15});
    }
    return points;
}

// With 0 no step runs and even far points give 0.0; with 1 just the start point is tested for
// escape.
const int Limits[] = {0, 1, 3, 100, 2000, 52019};

// The exponent that the chosen kind does not use is passed as 0.
ZoruvorType typeFor(const PlainIteration &ref)
{
    return makeType(ref.julia ? ZoruvorType::Julia : ZoruvorType::Mandelbrot,
        ref.real ? ZoruvorType::Real : ZoruvorType::Integer, ref.real ? 0 : ref.exponent,
        ref.real ? ref.realExponent : 0.0, ref.formula, QPointF(ref.cx, ref.cy));
}

// 17 significant digits identify a double exactly, so a failing point can be fed in again.
QString describe(const Point &p, int limit)
{
    return QStringLiteral("point (%1, %2), limit %3")
        .arg(p.x, 0, 'g', 17)
        .arg(p.y, 0, 'g', 17)
        .arg(limit);
}

} // namespace

class TestBatchIteration : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void sameBitsAsPlainLoop_data();
    void sameBitsAsPlainLoop();
    void everyTargetIsUsed();
    void stopEndsBatch();
};

// Runs after each data row, also after one that failed half-way with a target still forced. 0
// lifts the restriction, so the next row starts with the normal choice.
void TestBatchIteration::cleanup()
{
    hwy::SetSupportedTargetsForTest(0);
    hwy::SupportedTargets();
}

void TestBatchIteration::sameBitsAsPlainLoop_data()
{
    QTest::addColumn<bool>("real");
    QTest::addColumn<bool>("julia");
    QTest::addColumn<int>("exponent");
    QTest::addColumn<double>("realExponent");
    QTest::addColumn<int>("formula");
    QTest::addColumn<QPointF>("c");

    // Indexed by the formula value, so the names must keep the order of the enum.
    const char *const formulas[] = {"normal", "conjugate", "absolute", "absolute imaginary"};
    const QPointF julias[] = {QPointF(-0.123, 0.745), QPointF(-1.0, 0.0), QPointF(0.285, 0.01)};
    for (int formula = Normal; formula <= AbsoluteImaginary; ++formula) {
        for (int n = 2; n <= 6; ++n) {
            QTest::addRow("mandelbrot %d %s", n, formulas[formula])
                << false << false << n << 0.0 << formula << QPointF();
            // Spreads the constants over the rows: n = 2 with formula 0 takes entry 2, n = 3 takes
            // entry 0. The five exponents reach all three for each formula.
            const QPointF c = julias[(n + formula) % 3];
            QTest::addRow("julia %d %s", n, formulas[formula])
                << false << true << n << 0.0 << formula << c;
        }
        QTest::addRow("mandelbrot real 2.5 %s", formulas[formula])
            << true << false << 0 << 2.5 << formula << QPointF();
        QTest::addRow("julia real 3.0 %s", formulas[formula])
            << true << true << 0 << 3.0 << formula << QPointF(-0.5, 0.1);
    }
}

// Each batch target, forced in turn, and the per-point method with its early
// exit give exactly what the plain loop gives.
void TestBatchIteration::sameBitsAsPlainLoop()
{
    PlainIteration ref;
    QFETCH(bool, real);
    QFETCH(bool, julia);
    QFETCH(int, exponent);
    QFETCH(double, realExponent);
    QFETCH(int, formula);
    QFETCH(QPointF, c);
    ref.real = real;
    ref.julia = julia;
    ref.exponent = exponent;
    ref.realExponent = realExponent;
    ref.formula = Formula(formula);
    ref.cx = c.x();
    ref.cy = c.y();

    const auto method = ZoruvorUtils::createCalculationMethod(typeFor(ref));
    QVERIFY(method);

    std::vector<Point> points = testPoints();
    // Keeps the 35 special points and the first 25 of the grid.
    if (real)
        points.resize(60); // the real powers are slow; the special points come first
    std::vector<double> xs, ys;
    for (const Point &p : points) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }

    for (const int limit : Limits) {
        if (real && limit > 2000)
            continue;
        // Computed once for each limit and used for both the per-point and the batch comparison.
        std::vector<double> expected;
        for (const Point &p : points)
            expected.push_back(ref(p.x, p.y, limit));

        for (size_t i = 0; i < points.size(); ++i) {
            const double value = (*method)(points[i].x, points[i].y, limit);
            if (!identical(value, expected[i]))
                QFAIL(qPrintable(QStringLiteral("per point, %1: %2 instead of %3")
                                     .arg(describe(points[i], limit))
                                     .arg(value, 0, 'g', 17)
                                     .arg(expected[i], 0, 'g', 17)));
        }

        const std::vector<std::int64_t> targets = batchTargets();
        QVERIFY(!targets.empty());
        for (const std::int64_t target : targets) {
            hwy::SetSupportedTargetsForTest(target);
            hwy::SupportedTargets();
            // The -1.0 keeps a slot the batch did not fill apart from the 0.0 of an orbit that
            // never escapes.
            std::vector<double> results(points.size(), -1.0);
            QVERIFY(method->calculateBatch(
                xs.data(), ys.data(), results.data(), int(points.size()), limit, nullptr));
            for (size_t i = 0; i < points.size(); ++i) {
                if (!identical(results[i], expected[i]))
                    QFAIL(qPrintable(QStringLiteral("%1, %2: %3 instead of %4")
                                         .arg(QLatin1String(hwy::TargetName(target)))
                                         .arg(describe(points[i], limit))
                                         .arg(results[i], 0, 'g', 17)
                                         .arg(expected[i], 0, 'g', 17)));
            }
        }
        // Undone here as well, so that the per-point calls of the next limit do not run with a
        // target still forced.
        hwy::SetSupportedTargetsForTest(0);
        hwy::SupportedTargets();
    }
}

// Forcing a target really runs its code, and the machine's best set is among
// those compiled in.
void TestBatchIteration::everyTargetIsUsed()
{
    const std::vector<std::int64_t> targets = batchTargets();
    QVERIFY(targets.size() >= 2); // at least the plain 128-bit code and SSE
    // Without this check, a forced target that was ignored would let the bit comparison pass while
    // the same code ran each time.
    for (const std::int64_t target : targets) {
        hwy::SetSupportedTargetsForTest(target);
        hwy::SupportedTargets();
        QCOMPARE(QLatin1String(batchTargetName()), QLatin1String(hwy::TargetName(target)));
    }
    // Takes the last entry as the best, so it relies on the order of the list.
    qInfo("batch targets on this machine: %d, best %s", int(targets.size()),
        hwy::TargetName(targets.back()));
}

void TestBatchIteration::stopEndsBatch()
{
    const auto method = ZoruvorUtils::createCalculationMethod(
        makeType(ZoruvorType::Mandelbrot, ZoruvorType::Integer, 2, 0.0, Normal));
    // Points on the boundary that neither escape nor cycle soon.
    std::vector<double> xs(64, 0.25), ys(64, 0.0), results(64);
    // Set before the call, so the batch has to give up and return false; the results are not
    // looked at then.
    StopFlag stop(true);
    QVERIFY(!method->calculateBatch(
        xs.data(), ys.data(), results.data(), 64, MaxIterationLimit, &stop));
    // With the flag cleared the same batch must finish. From (0.25, 0) the orbit climbs 0.25,
    // 0.3125, 0.3477 towards 0.5 and never escapes, hence 0.0 for every point.
    stop = false;
    QVERIFY(
        method->calculateBatch(xs.data(), ys.data(), results.data(), 64, MaxIterationLimit, &stop));
    for (double r : results)
        QCOMPARE(r, 0.0);
}

QTEST_GUILESS_MAIN(TestBatchIteration)
#include "tst_batchiteration.moc"
