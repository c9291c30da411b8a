/*
 * Checks the escape-time calculation methods that createCalculationMethod builds from a
 * ZoruvorType. Expected numbers come from two independent sources: orbits worked out by hand and
 * passed through escapeValue, and referenceValue, a slow loop that handles the supported types in
 * one function. Small builders turn an exponent, formula and constant into a type, the factory
 * turns the type into a method or a null result, and the method is then called with a point and an
 * iteration limit. The tests share no state, so they do not depend on each other's order.
 */
#include "engine/CalculationMethod.h"
#include "engine/testing/ZoruvorTypeValues.h"
#include "support/SameBits.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <set>
#include <typeindex>

using namespace ZoruvorMath;

namespace {

// Seventeen significant digits are enough to tell any two different doubles apart, so a failure in
// the last bit still prints two different numbers.
QString describe(double v)
{
    return QString::number(v, 'g', 17);
}

// The smooth escape value written out: n iterations done, squared modulus r2
// at the escape, exponent d.
double escapeValue(int n, double r2, double d)
{
    // For modulus 8 and d = 2 the difference of logarithms is log(2 log 64 / log 8) = log 4.
    // Divided by log 2 it gives 2, so an escape at n = 0 yields sqrt(2). The difference falls to
    // zero at modulus 4096, where log 4096 = 2 log 64, and is negative beyond it.
    const double bailoutLog = std::log(2.0 * std::log(64.0));
    return std::sqrt(n + (bailoutLog - std::log(std::log(std::sqrt(r2)))) / std::log(d));
}

// This builder and the three after it set only the exponent of their own mode and leave the other
// one at 0, so a method that read the wrong field would miss the expected value in the escaping
// rows.
ZoruvorType mandelbrot(int n, int formula = Normal)
{
    return makeType(ZoruvorType::Mandelbrot, ZoruvorType::Integer, n, 0.0, formula);
}

ZoruvorType mandelbrotReal(double d, int formula = Normal)
{
    return makeType(ZoruvorType::Mandelbrot, ZoruvorType::Real, 0, d, formula);
}

ZoruvorType julia(int n, QPointF c, int formula = Normal)
{
    return makeType(ZoruvorType::Julia, ZoruvorType::Integer, n, 0.0, formula, c);
}

ZoruvorType juliaReal(double d, QPointF c, int formula = Normal)
{
    return makeType(ZoruvorType::Julia, ZoruvorType::Real, 0, d, formula, c);
}

struct Complex
{
    double re;
    double im;
};

// Written out as four products and two sums, with no special treatment of infinities or NaN.
// Results are compared exactly, so regrouping these operations can change the last bit and fail a
// test.
Complex times(Complex a, Complex b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// A plain, unspecialised iteration of any type, branching on the type at
// every step.
double referenceValue(const ZoruvorType &type, double px, double py, int limit)
{
    // Julia types iterate with the fixed constant from the type, Mandelbrot types with the point
    // itself. In both cases z starts at the point, not at zero, so n = 0 already tests the point.
    const bool isJulia = type.set == ZoruvorType::Julia;
    const bool isReal = type.exponentMode == ZoruvorType::Real;
    const double d = isReal ? type.realExponent : double(type.integerExponent);
    const double cx = isJulia ? type.juliaPoint.x() : px;
    const double cy = isJulia ? type.juliaPoint.y() : py;
    Complex z {px, py};
    for (int n = 0; n < limit; ++n) {
        // The fold comes before the escape test and the power, and the folded z is what both of
        // them use. Folding changes only signs, so r2 is the same either way, but the power is
        // not.
        if (type.formula == Conjugate) {
            z.im = -z.im;
        } else if (type.formula == Absolute) {
            z.re = std::fabs(z.re);
            z.im = std::fabs(z.im);
        } else if (type.formula == AbsoluteImaginary) {
            z.im = std::fabs(z.im);
        }
        const double r2 = z.re * z.re + z.im * z.im;
        // The bound is inclusive: a point at modulus exactly 8 escapes at n = 0. A NaN r2 makes
        // the comparison false at every step, so such an orbit runs to the limit and gives 0.
        if (r2 >= 64.0)
            return escapeValue(n, r2, d);
        Complex p;
        if (isReal) {
            // The real power goes through polar form: the angle is multiplied by d, and |z|^d is
            // exp(d/2 * log r2), which needs no square root. At the origin log 0 is minus infinity
            // and exp turns that into 0, so for positive d the power is 0 and not NaN.
            const double t = std::atan2(z.im, z.re);
            const double m = std::exp(0.5 * d * std::log(r2));
            p = {m * std::cos(d * t), m * std::sin(d * t)};
        } else {
            const Complex z2 = times(z, z);
            // The grouping of the products matters as much as the power. The fourth power is z2 *
            // z2 and the fifth is that times z; multiplying by z repeatedly would round
            // differently and break the exact match.
            switch (type.integerExponent) {
            case 2:
                p = z2;
                break;
            case 3:
                p = times(z2, z);
                break;
            case 4:
                p = times(z2, z2);
                break;
            case 5:
                p = times(times(z2, z2), z);
                break;
            // Stands for exponent 6, built as the square of the cube. Any other exponent would
            // land here too, so integer types passed in must have an exponent from 2 to 6.
            default: {
                const Complex z3 = times(z2, z);
                p = times(z3, z3);
                break;
            }
            }
        }
        z = {p.re + cx, p.im + cy};
    }
    // Reached when no state within the limit escaped, and also at once for a limit of zero or
    // below, since the loop body then never runs.
    return 0.0;
}

// Pairs a type with the class the factory must pick for it. std::type_index is used because,
// unlike std::type_info, it can be copied and ordered, which the list and the std::set of seen
// classes need.
struct Expected
{
    ZoruvorType type;
    std::type_index klass;
};

// Adds twelve entries for one formula: two sets, each with the real exponent and with the integer
// exponents 2 to 6. The first two arguments of makeType are the set (0 Mandelbrot, 1 Julia) and
// the exponent mode (0 integer, 1 real).
template<Formula F>
void addExpected(QVector<Expected> &list, QPointF c, double realExponent)
{
    list.append({makeType(0, 1, 0, realExponent, F), typeid(MandelbrotCalculationMethod<F>)});
    list.append({makeType(1, 1, 0, realExponent, F, c), typeid(JuliaCalculationMethod<F>)});
    list.append({makeType(0, 0, 2, 0.0, F), typeid(MandelbrotFastCalculationMethod<2, F>)});
    list.append({makeType(0, 0, 3, 0.0, F), typeid(MandelbrotFastCalculationMethod<3, F>)});
    list.append({makeType(0, 0, 4, 0.0, F), typeid(MandelbrotFastCalculationMethod<4, F>)});
    list.append({makeType(0, 0, 5, 0.0, F), typeid(MandelbrotFastCalculationMethod<5, F>)});
    list.append({makeType(0, 0, 6, 0.0, F), typeid(MandelbrotFastCalculationMethod<6, F>)});
    list.append({makeType(1, 0, 2, 0.0, F, c), typeid(JuliaFastCalculationMethod<2, F>)});
    list.append({makeType(1, 0, 3, 0.0, F, c), typeid(JuliaFastCalculationMethod<3, F>)});
    list.append({makeType(1, 0, 4, 0.0, F, c), typeid(JuliaFastCalculationMethod<4, F>)});
    list.append({makeType(1, 0, 5, 0.0, F, c), typeid(JuliaFastCalculationMethod<5, F>)});
    list.append({makeType(1, 0, 6, 0.0, F, c), typeid(JuliaFastCalculationMethod<6, F>)});
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table of rows for
// the slot it is named after, which then runs once per row.
class TestCalculationMethods : public QObject
{
    Q_OBJECT

private slots:
    void documentedValues();
    void knownPoints_data();
    void knownPoints();
    void farPointIsNotANumber();
    void calculateResultCountsRemaining();
    void unsupportedTypes_data();
    void unsupportedTypes();
    void unknownSetInIntegerModeIsJuliaAtOrigin();
    void allMethodsMatchReference();
    void integerAndRealExponentAgree();
};

void TestCalculationMethods::documentedValues()
{
    QVERIFY(identical(BailoutLog, std::log(2.0 * std::log(64.0))));
    QVERIFY(qAbs(BailoutLog - 2.11839) < 1e-5);

    const auto method = ZoruvorUtils::createCalculationMethod(mandelbrot(2));
    QVERIFY(method);
    // Checked against closed forms and rounded decimals rather than escapeValue, so a mistake in
    // that helper cannot hide here. From 1 the orbit is 1, 2, 5, 26, which gives sqrt(3 + 1.352) =
    // 2.08618.
    QVERIFY(qAbs((*method)(8.0, 0.0, 100) - std::sqrt(2.0)) < 1e-12);
    QVERIFY(qAbs((*method)(1.0, 0.0, 100) - 2.08618) < 1e-5);
}

void TestCalculationMethods::knownPoints_data()
{
    QTest::addColumn<ZoruvorType>("type");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("limit");
    QTest::addColumn<double>("expected");

    const double nan = std::numeric_limits<double>::quiet_NaN();

    QTest::newRow("origin stays") << mandelbrot(2) << 0.0 << 0.0 << 1000 << 0.0;
    QTest::newRow("origin, limit 1") << mandelbrot(2) << 0.0 << 0.0 << 1 << 0.0;
    QTest::newRow("-1 cycles") << mandelbrot(2) << -1.0 << 0.0 << 1000 << 0.0;
    // The orbit is i, -1+i, -i, -1+i and so on, never leaving modulus 2.
    QTest::newRow("i cycles") << mandelbrot(2) << 0.0 << 1.0 << 1000 << 0.0;
    QTest::newRow("radius 8 escapes at once")
        << mandelbrot(2) << 8.0 << 0.0 << 1000 << escapeValue(0, 64.0, 2.0);
    QTest::newRow("radius 8 on the imaginary axis")
        << mandelbrot(2) << 0.0 << -8.0 << 1000 << escapeValue(0, 64.0, 2.0);
    QTest::newRow("1 escapes at n=3")
        << mandelbrot(2) << 1.0 << 0.0 << 1000 << escapeValue(3, 676.0, 2.0);
    // The limit is the number of states tested, the point included. Of 1, 2, 5, 26 the last is the
    // fourth state, so limit 4 just reaches the escape and limit 3 stops before it and gives 0.
    QTest::newRow("1, limit 4") << mandelbrot(2) << 1.0 << 0.0 << 4 << escapeValue(3, 676.0, 2.0);
    QTest::newRow("1, limit 3") << mandelbrot(2) << 1.0 << 0.0 << 3 << 0.0;
    QTest::newRow("limit 0") << mandelbrot(2) << 8.0 << 0.0 << 0 << 0.0;
    QTest::newRow("negative limit") << mandelbrot(2) << 8.0 << 0.0 << -5 << 0.0;
    QTest::newRow("real limit 0") << mandelbrotReal(2.5) << 8.0 << 0.0 << 0 << 0.0;
    // -1-i: -1+i, -1-3i, -9+5i (r2 106)
    QTest::newRow("normal -1-i") << mandelbrot(2) << -1.0 << -1.0 << 100
                                 << escapeValue(3, 106.0, 2.0);
    // fold -i; -1+i; fold -1-i; 3i; fold -3i; -9+i; fold -9-i (r2 82)
    QTest::newRow("conjugate i") << mandelbrot(2, Conjugate) << 0.0 << 1.0 << 100
                                 << escapeValue(3, 82.0, 2.0);
    // fold 1+i; -1+i; fold 1+i; ... cycles
    QTest::newRow("absolute -1-i cycles") << mandelbrot(2, Absolute) << -1.0 << -1.0 << 100 << 0.0;
    // fold -1+i; -1-3i; fold -1+3i; -9-7i; fold -9+7i (r2 130)
    QTest::newRow("absolute imaginary -1-i")
        << mandelbrot(2, AbsoluteImaginary) << -1.0 << -1.0 << 100 << escapeValue(2, 130.0, 2.0);
    // 1, 2, 9
    QTest::newRow("cube 1") << mandelbrot(3) << 1.0 << 0.0 << 100 << escapeValue(2, 81.0, 3.0);
    // i, 0, i, 0, ...
    QTest::newRow("cube i cycles") << mandelbrot(3) << 0.0 << 1.0 << 100 << 0.0;
    // fold -i; 2i; fold -2i; 9i; fold -9i (r2 81)
    QTest::newRow("conjugate cube i")
        << mandelbrot(3, Conjugate) << 0.0 << 1.0 << 100 << escapeValue(2, 81.0, 3.0);
    // Here and in the next two rows the orbit is 1, 2, 2^d + 1, that is 17, 33 and 65, whose
    // squares are the r2 values given.
    QTest::newRow("fourth power 1")
        << mandelbrot(4) << 1.0 << 0.0 << 100 << escapeValue(2, 289.0, 4.0);
    QTest::newRow("fifth power 1")
        << mandelbrot(5) << 1.0 << 0.0 << 100 << escapeValue(2, 1089.0, 5.0);
    QTest::newRow("sixth power 1")
        << mandelbrot(6) << 1.0 << 0.0 << 100 << escapeValue(2, 4225.0, 6.0);
    // 0, 1, 2, 5, 26
    QTest::newRow("julia c=1 at 0")
        << julia(2, QPointF(1, 0)) << 0.0 << 0.0 << 100 << escapeValue(4, 676.0, 2.0);
    QTest::newRow("julia c=0 at 1/2 converges") << julia(2, QPointF()) << 0.5 << 0.0 << 100 << 0.0;
    // 3, 9: C is the constant, not the point
    QTest::newRow("julia c=0 at 3")
        << julia(2, QPointF()) << 3.0 << 0.0 << 100 << escapeValue(1, 81.0, 2.0);
    QTest::newRow("real 2 radius 8")
        << mandelbrotReal(2.0) << 8.0 << 0.0 << 100 << escapeValue(0, 64.0, 2.0);
    QTest::newRow("real 3 radius 8")
        << mandelbrotReal(3.0) << 0.0 << 8.0 << 100 << escapeValue(0, 64.0, 3.0);
    QTest::newRow("real 2.5 origin stays") << mandelbrotReal(2.5) << 0.0 << 0.0 << 100 << 0.0;
    QTest::newRow("real julia c=0 at 0 stays")
        << juliaReal(2.5, QPointF()) << 0.0 << 0.0 << 100 << 0.0;
    QTest::newRow("NaN orbit") << mandelbrot(2) << nan << 0.0 << 100 << 0.0;
    QTest::newRow("NaN orbit, cube") << mandelbrot(3, Absolute) << 0.0 << nan << 100 << 0.0;
    QTest::newRow("NaN orbit, real") << mandelbrotReal(2.5) << nan << nan << 100 << 0.0;
    // The first state, 0, is an ordinary number; the orbit turns into NaN only after the first
    // step adds the constant.
    QTest::newRow("NaN orbit, julia constant")
        << julia(2, QPointF(nan, 0)) << 0.0 << 0.0 << 100 << 0.0;
}

void TestCalculationMethods::knownPoints()
{
    QFETCH(ZoruvorType, type);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, limit);
    QFETCH(double, expected);

    const auto method = ZoruvorUtils::createCalculationMethod(type);
    QVERIFY(method);
    const double actual = (*method)(x, y, limit);
    QVERIFY2(
        identical(actual, expected), qPrintable(describe(actual) + " != " + describe(expected)));
}

void TestCalculationMethods::farPointIsNotANumber()
{
    // Beyond 4096 the smoothed count is negative and its root not a number.
    for (const ZoruvorType &type : {mandelbrot(2), mandelbrot(5, Absolute), mandelbrotReal(2.5)}) {
        const auto method = ZoruvorUtils::createCalculationMethod(type);
        QVERIFY(method);
        // With log 5000 = 8.517 the smoothing term is about -0.03 for d = 2, and n is 0, so the
        // root is taken of a negative number. The second point also has modulus 5000, reached
        // through both coordinates. NaN is unequal even to itself, hence std::isnan.
        QVERIFY(std::isnan((*method)(5000.0, 0.0, 100)));
        QVERIFY(std::isnan((*method)(-3000.0, 4000.0, 100)));
    }
}

void TestCalculationMethods::calculateResultCountsRemaining()
{
    // The second argument is the number of iterations left, so the count done is the first minus
    // the second: 1000 - 997 = 3. Nothing left means no escape, and the result is 0 whatever r2
    // says.
    QCOMPARE(calculateResult(10, 0, 676.0, 2.0), 0.0);
    QVERIFY(identical(calculateResult(1000, 997, 676.0, 2.0), escapeValue(3, 676.0, 2.0)));
    QVERIFY(identical(calculateResult(7, 7, 64.0, 3.0), escapeValue(0, 64.0, 3.0)));
    QVERIFY(identical(calculateResult(50, 2, 130.0, 2.5), escapeValue(48, 130.0, 2.5)));
}

void TestCalculationMethods::unsupportedTypes_data()
{
    QTest::addColumn<ZoruvorType>("type");

    QTest::newRow("default type") << ZoruvorType();
    QTest::newRow("exponent 1") << mandelbrot(1);
    QTest::newRow("exponent 7") << mandelbrot(7);
    QTest::newRow("exponent -2") << mandelbrot(-2);
    QTest::newRow("julia exponent 0") << julia(0, QPointF(0.3, 0.1));
    QTest::newRow("julia exponent 7") << julia(7, QPointF(0.3, 0.1));
    QTest::newRow("formula 4") << mandelbrot(2, 4);
    QTest::newRow("formula -1") << mandelbrot(2, -1);
    QTest::newRow("real formula 4") << mandelbrotReal(2.5, 4);
    QTest::newRow("julia real formula 200") << juliaReal(2.5, QPointF(), 200);
    // The integer exponent 2, the real exponent 2.0 and the formula are all acceptable in this and
    // the next three rows, so the mode or the set alone must cause the refusal.
    QTest::newRow("exponent mode 2") << makeType(0, 2, 2, 2.0, Normal);
    QTest::newRow("exponent mode -1") << makeType(1, -1, 2, 2.0, Normal);
    QTest::newRow("real mode, set 2") << makeType(2, 1, 2, 2.0, Normal);
    QTest::newRow("real mode, set -1") << makeType(-1, 1, 2, 2.0, Normal);
    // Set 5 by itself is accepted in integer mode, as unknownSetInIntegerModeIsJuliaAtOrigin
    // shows; exponent 9 is what gets this type refused.
    QTest::newRow("integer mode, set 5, exponent 9") << makeType(5, 0, 9, 2.0, Normal);
}

void TestCalculationMethods::unsupportedTypes()
{
    QFETCH(ZoruvorType, type);
    QVERIFY(!ZoruvorUtils::createCalculationMethod(type));
}

void TestCalculationMethods::unknownSetInIntegerModeIsJuliaAtOrigin()
{
    // The type carries the constant (0.25, -0.5), yet the method must behave as if it were (0, 0).
    const auto method = ZoruvorUtils::createCalculationMethod(
        makeType(5, 0, 3, 0.0, Absolute, QPointF(0.25, -0.5)));
    QVERIFY(method);
    QCOMPARE(std::type_index(typeid(*method)),
        std::type_index(typeid(JuliaFastCalculationMethod<3, Absolute>)));
    const ZoruvorType atOrigin = julia(3, QPointF(), Absolute);
    for (const QPointF &p : {QPointF(3, 0), QPointF(0.9, -0.7), QPointF(-1.2, 0.3)}) {
        QVERIFY(identical((*method)(p.x(), p.y(), 50), referenceValue(atOrigin, p.x(), p.y(), 50)));
    }
    // 3, 27: the constant is (0, 0), not the point (which would give 30)
    QVERIFY(identical((*method)(3.0, 0.0, 50), escapeValue(1, 729.0, 3.0)));
}

void TestCalculationMethods::allMethodsMatchReference()
{
    const QPointF c(-0.4, 0.6);
    QVector<Expected> expected;
    addExpected<Normal>(expected, c, 2.5);
    addExpected<Conjugate>(expected, c, 2.5);
    addExpected<Absolute>(expected, c, 2.5);
    addExpected<AbsoluteImaginary>(expected, c, 2.5);
    QCOMPARE(expected.size(), 48);

    // The points mix quick and slow escapes with orbits that stay bounded. The origin exercises
    // the logarithm of zero in real mode, and (9, 0) is already past the bound at n = 0.
    const QVector<QPointF> points = {{0, 0}, {-0.75, 0.1}, {0.3, 0.5}, {-1.7, 0.02}, {0.27, 0.0},
        {2.0, 2.0}, {-0.1, 0.65}, {0.45, -0.35}, {-0.9, -0.4}, {9.0, 0.0}};
    std::set<std::type_index> seen;
    for (const Expected &e : expected) {
        const auto method = ZoruvorUtils::createCalculationMethod(e.type);
        QVERIFY(method);
        QVERIFY(std::type_index(typeid(*method)) == e.klass);
        seen.insert(e.klass);
        for (const QPointF &p : points) {
            const double actual = (*method)(p.x(), p.y(), 200);
            const double reference = referenceValue(e.type, p.x(), p.y(), 200);
            QVERIFY2(identical(actual, reference),
                qPrintable(QString("set %1 mode %2 exponent %3 formula %4 at (%5, %6): %7 != %8")
                               .arg(e.type.set)
                               .arg(e.type.exponentMode)
                               .arg(e.type.integerExponent)
                               .arg(e.type.formula)
                               .arg(p.x())
                               .arg(p.y())
                               .arg(describe(actual), describe(reference))));
        }
    }
    // As many distinct classes as entries: no two types share a class, so the list covers each
    // class exactly once.
    QCOMPARE(int(seen.size()), 48);

    // The direct factories agree with the dispatch and refuse the same ranges.
    QVERIFY(createMandelbrotFastCalculationMethod(6, AbsoluteImaginary));
    QVERIFY(!createMandelbrotFastCalculationMethod(1, Normal));
    QVERIFY(!createJuliaFastCalculationMethod(0.0, 0.0, 7, Normal));
    // The direct factory takes the constant as two coordinates ahead of the exponent. Exponent 3.3
    // appears nowhere else, so this also checks that the value passed is the one used.
    const auto direct = createJuliaCalculationMethod(c.x(), c.y(), 3.3, Conjugate);
    QVERIFY(direct);
    const ZoruvorType same = juliaReal(3.3, c, Conjugate);
    QVERIFY(identical((*direct)(0.1, 0.2, 100), referenceValue(same, 0.1, 0.2, 100)));
}

void TestCalculationMethods::integerAndRealExponentAgree()
{
    // Outside radius 2 every formula escapes, within a few steps.
    const QVector<QPointF> points
        = {{1.0, 0.0}, {2.1, 0.3}, {-1.5, 1.5}, {0.0, -2.5}, {-2.1, 0.3}, {0.7, 2.2}};
    // Relies on the formula values being consecutive from Normal to AbsoluteImaginary.
    for (int formula = Normal; formula <= AbsoluteImaginary; ++formula) {
        const auto fast = ZoruvorUtils::createCalculationMethod(mandelbrot(2, formula));
        const auto real = ZoruvorUtils::createCalculationMethod(mandelbrotReal(2.0, formula));
        QVERIFY(fast && real);
        for (const QPointF &p : points) {
            const double a = (*fast)(p.x(), p.y(), 100);
            const double b = (*real)(p.x(), p.y(), 100);
            // Without this check two methods that both wrongly returned 0 would agree. A NaN fails
            // it as well, since NaN > 0 is false.
            QVERIFY2(
                a > 0.0, qPrintable(QString("point (%1, %2) should escape").arg(p.x()).arg(p.y())));
            // A tolerance is needed here because the real method takes the power through
            // logarithms and angles while the integer one multiplies, so their last digits may
            // differ.
            QVERIFY2(qAbs(a - b) < 1e-6, qPrintable(describe(a) + " vs " + describe(b)));
        }
    }
}

QTEST_GUILESS_MAIN(TestCalculationMethods)
#include "tst_calculationmethods.moc"
