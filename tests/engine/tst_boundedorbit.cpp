#include "engine/BatchIteration.h"
#include "engine/BoundedOrbit.h"
#include "support/PlainIteration.h"
#include "support/SameBits.h"

#include <QtTest>

#include <hwy/targets.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

using namespace ZoruvorMath;

namespace {

template<int N>
bool provenWithExponent(Formula f, double x, double y, double cx, double cy, int period,
    double distance, double contraction)
{
    switch (f) {
    case Conjugate:
        return provenBounded<N, Conjugate>(x, y, cx, cy, period, distance, contraction);
    case Absolute:
        return provenBounded<N, Absolute>(x, y, cx, cy, period, distance, contraction);
    case AbsoluteImaginary:
        return provenBounded<N, AbsoluteImaginary>(x, y, cx, cy, period, distance, contraction);
    default:
        return provenBounded<N, Normal>(x, y, cx, cy, period, distance, contraction);
    }
}

bool proven(int n, Formula f, double x, double y, double cx, double cy, int period, double distance,
    double contraction)
{
    switch (n) {
    case 2:
        return provenWithExponent<2>(f, x, y, cx, cy, period, distance, contraction);
    case 3:
        return provenWithExponent<3>(f, x, y, cx, cy, period, distance, contraction);
    case 4:
        return provenWithExponent<4>(f, x, y, cx, cy, period, distance, contraction);
    case 5:
        return provenWithExponent<5>(f, x, y, cx, cy, period, distance, contraction);
    default:
        return provenWithExponent<6>(f, x, y, cx, cy, period, distance, contraction);
    }
}

template<int N>
void stepWithExponent(Formula f, double &x, double &y, double cx, double cy)
{
    switch (f) {
    case Conjugate:
        return bounded::step<N, Conjugate>(x, y, cx, cy);
    case Absolute:
        return bounded::step<N, Absolute>(x, y, cx, cy);
    case AbsoluteImaginary:
        return bounded::step<N, AbsoluteImaginary>(x, y, cx, cy);
    default:
        return bounded::step<N, Normal>(x, y, cx, cy);
    }
}

void step(int n, Formula f, double &x, double &y, double cx, double cy)
{
    switch (n) {
    case 2:
        return stepWithExponent<2>(f, x, y, cx, cy);
    case 3:
        return stepWithExponent<3>(f, x, y, cx, cy);
    case 4:
        return stepWithExponent<4>(f, x, y, cx, cy);
    case 5:
        return stepWithExponent<5>(f, x, y, cx, cy);
    default:
        return stepWithExponent<6>(f, x, y, cx, cy);
    }
}

// A Mandelbrot orbit with its states; escaped tells whether it left the
// escape radius within the steps taken.
struct Orbit
{
    std::vector<double> xs;
    std::vector<double> ys;
    bool escaped = false;
};

Orbit orbitOf(int n, Formula f, double cx, double cy, int steps)
{
    Orbit orbit;
    double x = cx;
    double y = cy;
    for (int i = 0; i < steps; ++i) {
        orbit.xs.push_back(x);
        orbit.ys.push_back(y);
        if (x * x + y * y >= EscapeRadius2) {
            orbit.escaped = true;
            break;
        }
        step(n, f, x, y, cx, cy);
    }
    return orbit;
}

// What the kernels' probe finds: the closest return within `window` steps of
// state i, its time, and the product of the stretch N |z|^(N-1) until then.
struct Return
{
    int period = 0;
    double distance = std::numeric_limits<double>::infinity();
    double contraction = 1.0;
};

Return closestReturn(const Orbit &orbit, int n, size_t i, int window)
{
    Return best;
    double stretch = 1.0;
    for (int k = 1; k <= window && i + size_t(k) < orbit.xs.size(); ++k) {
        const double x = orbit.xs[i + size_t(k) - 1];
        const double y = orbit.ys[i + size_t(k) - 1];
        stretch *= n * std::pow(std::hypot(x, y), n - 1);
        const double d = std::hypot(
            orbit.xs[i + size_t(k)] - orbit.xs[i], orbit.ys[i + size_t(k)] - orbit.ys[i]);
        if (d < best.distance) {
            best.distance = d;
            best.period = k;
            best.contraction = stretch;
        }
    }
    return best;
}

const char *const FormulaNames[] = {"normal", "conjugate", "absolute", "absolute imaginary"};

void addExponentRows()
{
    QTest::addColumn<int>("exponent");
    QTest::addColumn<int>("formula");
    for (int n = 2; n <= 6; ++n) {
        for (int f = Normal; f <= AbsoluteImaginary; ++f)
            QTest::addRow("%d %s", n, FormulaNames[f]) << n << f;
    }
}

// Points of the plane near each set's boundary: a grid, plus slow escapes
// past the cusp and necks of the exponent-2 set, where an orbit lingers close
// to a parabolic point and looks like a cycle for thousands of steps.
std::vector<std::complex<double>> planePoints(int n)
{
    std::vector<std::complex<double>> points;
    const double reach = n == 2 ? 2.1 : 1.5;
    for (int i = 0; i <= 24; ++i) {
        for (int j = 0; j <= 16; ++j)
            points.emplace_back(-reach + i * 2 * reach / 24, -1.3 + j * 2.6 / 16);
    }
    if (n == 2) {
        for (const double e : {1e-3, 1e-4, 1e-5, 1e-6}) {
            points.emplace_back(0.25 + e, 0.0);
            points.emplace_back(-0.75, e * 10);
            points.emplace_back(-1.25 - e, e);
        }
    }
    return points;
}

// Inside points whose orbits settle slowly: multipliers of modulus 0.995 on the
// main cardioid (c = l/2 - l^2/4) and on the period-2 disc (c = -1 + l/4).
std::vector<std::complex<double>> slowInsidePoints()
{
    std::vector<std::complex<double>> points;
    for (const double angle : {0.7, 1.9, 2.6, 3.0}) {
        const std::complex<double> l = std::polar(0.995, angle);
        points.push_back(l / 2.0 - l * l / 4.0);
        points.push_back(-1.0 + l / 4.0);
    }
    return points;
}

} // namespace

class TestBoundedOrbit : public QObject
{
    Q_OBJECT

private slots:
    void neverClaimsAnEscapingOrbit_data();
    void neverClaimsAnEscapingOrbit();
    void provesSettledOrbits();
    void refusesWhatIsNoProof();
    void kernelsEndSlowOrbitsWithTheLoopsResult();
};

void TestBoundedOrbit::neverClaimsAnEscapingOrbit_data()
{
    addExponentRows();
}

// Along every orbit that escapes, from every state, the proof fails: with
// the return the probe would see, and with the disk chosen any other way.
void TestBoundedOrbit::neverClaimsAnEscapingOrbit()
{
    QFETCH(int, exponent);
    QFETCH(int, formula);
    const Formula f = Formula(formula);
    int escaping = 0;
    for (const std::complex<double> &c : planePoints(exponent)) {
        const Orbit orbit = orbitOf(exponent, f, c.real(), c.imag(), 20000);
        if (!orbit.escaped)
            continue;
        ++escaping;
        const size_t count = orbit.xs.size();
        // Slow escapes are watched at more states than quick ones.
        const size_t stride = std::max<size_t>(1, count / 400);
        for (size_t i = 0; i < count; i += stride) {
            const double x = orbit.xs[i];
            const double y = orbit.ys[i];
            const Return seen = closestReturn(orbit, exponent, i, 64);
            if (seen.period > 0
                && proven(exponent, f, x, y, c.real(), c.imag(), seen.period, seen.distance,
                    std::min(seen.contraction, 0.999)))
                QFAIL(qPrintable(QStringLiteral("proven at step %1 of (%2, %3), which escapes")
                                     .arg(i)
                                     .arg(c.real(), 0, 'g', 17)
                                     .arg(c.imag(), 0, 'g', 17)));
            for (const int period : {1, 2, 3, 4, 7}) {
                for (const double distance : {1e-12, 1e-6, 1e-3, 0.1}) {
                    for (const double contraction : {0.0, 0.5, 0.99}) {
                        if (proven(exponent, f, x, y, c.real(), c.imag(), period, distance,
                                contraction))
                            QFAIL(qPrintable(
                                QStringLiteral("proven with period %1 at step %2 of (%3, %4)")
                                    .arg(period)
                                    .arg(i)
                                    .arg(c.real(), 0, 'g', 17)
                                    .arg(c.imag(), 0, 'g', 17)));
                    }
                }
            }
        }
    }
    QVERIFY(escaping > 100);
}

// Orbits that settle on an attracting cycle are proven soon after, long
// before they repeat bit for bit; what is proven indeed never escapes.
void TestBoundedOrbit::provesSettledOrbits()
{
    for (const std::complex<double> &c : slowInsidePoints()) {
        const int steps = 20000;
        const Orbit orbit = orbitOf(2, Normal, c.real(), c.imag(), steps);
        QVERIFY(!orbit.escaped);
        int provenAt = -1;
        for (size_t i = 256; i + 64 < orbit.xs.size() && provenAt < 0; i += 64) {
            const Return seen = closestReturn(orbit, 2, i, 64);
            if (proven(2, Normal, orbit.xs[i], orbit.ys[i], c.real(), c.imag(), seen.period,
                    seen.distance, seen.contraction))
                provenAt = int(i);
        }
        QVERIFY2(provenAt > 0 && provenAt < steps / 2,
            qPrintable(QStringLiteral("(%1, %2): proven at %3")
                           .arg(c.real(), 0, 'g', 17)
                           .arg(c.imag(), 0, 'g', 17)
                           .arg(provenAt)));
    }
}

void TestBoundedOrbit::refusesWhatIsNoProof()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A fixed point's neighbourhood (c = -0.1, z* ~ -0.0916) proves, and
    // stops proving when an argument makes no sense.
    const double z = -0.09160797831;
    QVERIFY((provenBounded<2, Normal>(z, 0.0, -0.1, 0.0, 1, 1e-9, 0.2)));
    QVERIFY(!(provenBounded<2, Normal>(z, 0.0, -0.1, 0.0, 0, 1e-9, 0.2)));
    QVERIFY(!(provenBounded<2, Normal>(z, 0.0, -0.1, 0.0, 1, 0.0, 0.2)));
    QVERIFY(!(provenBounded<2, Normal>(z, 0.0, -0.1, 0.0, 1, -1e-9, 0.2)));
    QVERIFY(!(provenBounded<2, Normal>(z, 0.0, -0.1, 0.0, 1, 1e-9, 1.0)));
    QVERIFY(!(provenBounded<2, Normal>(z, 0.0, -0.1, 0.0, 1, nan, 0.2)));
    QVERIFY(!(provenBounded<2, Normal>(z, 0.0, -0.1, 0.0, 1, 1e-9, nan)));
    QVERIFY(!(provenBounded<2, Normal>(nan, 0.0, -0.1, 0.0, 1, 1e-9, 0.2)));
    QVERIFY(!(provenBounded<2, Normal>(z, inf, -0.1, 0.0, 1, 1e-9, 0.2)));
    QVERIFY(!(provenBounded<2, Normal>(z, 0.0, nan, 0.0, 1, 1e-9, 0.2)));
    QVERIFY(!(provenBounded<2, Normal>(z, 0.0, -0.1, inf, 1, 1e-9, 0.2)));
    // A disk too wide to be mapped into itself proves nothing.
    QVERIFY(!(provenBounded<2, Normal>(z, 0.0, -0.1, 0.0, 1, 1.0, 0.2)));
    // Far outside, where every state escapes.
    QVERIFY(!(provenBounded<2, Normal>(5.0, 0.0, 5.0, 0.0, 1, 1e-9, 0.2)));
}

// The kernels of every instruction set end slowly settling orbits by the
// proof, and give the plain loop's bits for them and their neighbours.
void TestBoundedOrbit::kernelsEndSlowOrbitsWithTheLoopsResult()
{
    std::vector<double> xs, ys;
    for (const std::complex<double> &c : slowInsidePoints()) {
        for (int k = 0; k < 16; ++k) {
            xs.push_back(c.real() + k * 1e-7);
            ys.push_back(c.imag() - k * 1e-7);
        }
    }
    PlainIteration plain;
    const int limit = 20000;
    std::vector<double> expected;
    for (size_t i = 0; i < xs.size(); ++i)
        expected.push_back(plain(xs[i], ys[i], limit));

    for (const std::int64_t target : batchTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        hwy::SupportedTargets();
        std::vector<double> results(xs.size(), -1.0);
        int provenInside = 0;
        BatchRequest request;
        request.xs = xs.data();
        request.ys = ys.data();
        request.results = results.data();
        request.count = int(xs.size());
        request.maxIterations = limit;
        request.provenInside = &provenInside;
        QVERIFY(iterateBatch(request));
        for (size_t i = 0; i < xs.size(); ++i)
            QVERIFY2(identical(results[i], expected[i]),
                qPrintable(QStringLiteral("%1, point %2").arg(hwy::TargetName(target)).arg(i)));
        QVERIFY2(provenInside > int(xs.size()) / 2,
            qPrintable(QStringLiteral("%1: %2 of %3 proven")
                           .arg(hwy::TargetName(target))
                           .arg(provenInside)
                           .arg(xs.size())));
    }
    hwy::SetSupportedTargetsForTest(0);
    hwy::SupportedTargets();
}

QTEST_GUILESS_MAIN(TestBoundedOrbit)
#include "tst_boundedorbit.moc"
