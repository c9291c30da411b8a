/*
 * Computes a smooth escape value for orbits of z := fold(z)^d + C and builds the method object for
 * a given set, formula and exponent. Single points run through iterateFast() or iterateReal(): the
 * Mandelbrot classes pass the point as both start and C, the Julia classes a fixed C. Both loops
 * hand an escaping orbit to calculateResult() and return 0.0 for one that repeats, reaches the
 * limit or is stopped, so only the stop flag tells a cut-short point from an inside one. Batches
 * of the integer classes go to iterateBatch(), while the base class's batch loop calls calculate()
 * per point.
 */
#include "engine/CalculationMethod.h"

#include "engine/BatchIteration.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ZoruvorMath {

const double BailoutLog = std::log(2.0 * std::log(64.0));

// Takes the logarithm of the exponent on each call; the loops with a fixed integer exponent use
// the overload below with a stored one.
double calculateResult(int maxIterations, int remaining, double r2, double d)
{
    if (remaining == 0)
        return 0.0;
    return calculateResult(maxIterations, remaining, r2, d, std::log(d));
}

// The fourth parameter is unnamed because only its logarithm enters the formula; logD must be the
// logarithm of the exponent that drove the orbit.
double calculateResult(int maxIterations, int remaining, double r2, double, double logD)
{
    if (remaining == 0)
        return 0.0;
    // Steps completed before the escaping state was seen: 0 when the starting point itself is
    // already outside.
    const int n = maxIterations - remaining;
    // The fraction makes the value vary smoothly between whole step counts. With exponent 2 and r2
    // = 64, |z| is 8 and 2 log 64 is four times log 8, so the fraction is log 4 / log 2 = 2; after
    // n = 5 steps the result is sqrt(7), about 2.646. At |z| = 64 the fraction has dropped to 1.
    return std::sqrt(n + (BailoutLog - std::log(std::log(std::sqrt(r2)))) / logD);
}

namespace {

// Taken by the library at run time, as calculateResult() takes them: a
// logarithm folded by the compiler could differ in the last bit.
double runtimeLog(double d)
{
    // The volatile read hides the value from the optimiser, which forces a real call to std::log.
    volatile double v = d;
    return std::log(v);
}

struct ExponentLogs
{
    // Indexed by the exponent itself. Entries 0 and 1 only keep the index direct; logOfExponent()
    // does not hand them out.
    double values[7];
    ExponentLogs()
    {
        for (int n = 0; n < 7; ++n)
            values[n] = runtimeLog(double(n));
    }
};

} // namespace

double logOfExponent(int n)
{
    // Built on the first call, and the language makes that initialisation safe when several
    // threads arrive at once.
    static const ExponentLogs logs;
    // An exponent outside 2 to 6 bypasses the table, so it cannot index past the end; its
    // logarithm is computed afresh.
    return n >= 2 && n <= 6 ? logs.values[n] : runtimeLog(double(n));
}

namespace {

// Watches an orbit for a state it had before: states are saved at growing
// intervals (1, 2, 4, ... steps), and the state of every step is compared
// with the saved one bit for bit. An orbit that comes back is periodic and can
// never escape, so its value is the 0.0 that running to the limit gives; a
// cycle of any length is found within a few times its start and length.
class CycleWatch
{
public:
    // Must be given each state in turn, before the step is taken. Saves fall on calls 1, 3, 7, 15
    // and so on: an orbit of period 3 from its start is saved at call 1, saved again at call 3,
    // and recognised at call 6.
    bool repeats(double x, double y)
    {
        // Bits are compared, not values: 0.0 and -0.0 are equal as numbers but can lead to
        // different angles in atan2(), while identical bits give an identical future. A NaN state
        // can also match itself this way.
        std::uint64_t bx;
        std::uint64_t by;
        std::memcpy(&bx, &x, sizeof bx);
        std::memcpy(&by, &y, sizeof by);
        if (bx == m_savedX && by == m_savedY)
            return true;
        // The comparison comes before the save; in the other order a state would be matched
        // against itself.
        if (--m_countdown == 0) {
            m_savedX = bx;
            m_savedY = by;
            m_interval *= 2;
            m_countdown = m_interval;
        }
        return false;
    }

private:
    // Nothing saved yet: a NaN. An orbit in exactly this state never escapes
    // either, so taking it for a cycle is right.
    std::uint64_t m_savedX = 0x7ff8dead0000beefull;
    std::uint64_t m_savedY = 0x7ff8dead0000beefull;
    // Both start at 1, so the very first state is saved and the next save comes two calls later.
    std::uint64_t m_interval = 1;
    std::uint64_t m_countdown = 1;
};

// The mask picks out multiples of StopCheckInterval only if that constant is a power of two. It
// keeps the shared flag from being read at each step.
inline bool timeToLook(int remaining)
{
    return (remaining & (StopCheckInterval - 1)) == 0;
}

// The loops count the iterations left, so the escape test is the only branch
// besides the loop itself; a limit of 0 or less never enters them. A NaN
// squared modulus fails the test and runs to the limit (0.0). A stopped loop
// returns 0.0, which its caller discards.

template<int N, Formula F>
inline double iterateFast(
    double x, double y, double cx, double cy, int maxIterations, const StopFlag *stop)
{
    // One watch per orbit: a state left over from another point would be compared under a
    // different C.
    CycleWatch watch;
    for (int remaining = maxIterations; remaining > 0; --remaining) {
        if (watch.repeats(x, y) || (timeToLook(remaining) && stopRequested(stop)))
            return 0.0;
        // The watch has already seen the unfolded state, which is the one that determines the rest
        // of the orbit.
        applyFold<F>(x, y);
        if constexpr (N == 2) {
            const double xx = x * x;
            const double yy = y * y;
            const double r2 = xx + yy;
            // Tested before the step, so the starting point is checked too and r2 belongs to the
            // state that n steps produced.
            if (r2 >= EscapeRadius2)
                return calculateResult(maxIterations, remaining, r2, 2.0, logOfExponent(2));
            // y goes first because it still needs the old x; x can follow since the squares were
            // taken beforehand.
            y = 2.0 * x * y + cy;
            x = xx - yy + cx;
        } else {
            double px = x;
            double py = y;
            double r2;
            calculatePower<N>(px, py, r2);
            if (r2 >= EscapeRadius2)
                return calculateResult(maxIterations, remaining, r2, double(N), logOfExponent(N));
            x = px + cx;
            y = py + cy;
        }
    }
    return 0.0;
}

// The same loop for an exponent known only at run time, with the power taken in polar form: the
// modulus is raised to d and the angle multiplied by d.
template<Formula F>
inline double iterateReal(
    double x, double y, double cx, double cy, double d, int maxIterations, const StopFlag *stop)
{
    CycleWatch watch;
    for (int remaining = maxIterations; remaining > 0; --remaining) {
        if (watch.repeats(x, y) || (timeToLook(remaining) && stopRequested(stop)))
            return 0.0;
        applyFold<F>(x, y);
        const double r2 = x * x + y * y;
        if (r2 >= EscapeRadius2)
            return calculateResult(maxIterations, remaining, r2, d);
        const double t = std::atan2(y, x);
        // r2 is the squared modulus, hence the half: with r2 = 4 and d = 3 this is exp(1.5 log 4)
        // = 8, that is 2^3. At the origin log(r2) is minus infinity, which a positive d turns into
        // a modulus of 0, so the next state is C.
        const double m = std::exp(0.5 * d * std::log(r2));
        x = m * std::cos(d * t) + cx;
        y = m * std::sin(d * t) + cy;
    }
    return 0.0;
}

// Turns the template arguments back into run-time fields, since iterateBatch() is a single entry
// point. The fields not set here keep their defaults: cycle watching stays on and proven points
// are not counted.
template<int N, Formula F>
bool batchFast(const double *xs, const double *ys, double *results, int count, int maxIterations,
    const StopFlag *stop, bool julia, double cx, double cy)
{
    BatchRequest request;
    request.xs = xs;
    request.ys = ys;
    request.results = results;
    request.count = count;
    request.maxIterations = maxIterations;
    request.exponent = N;
    request.formula = F;
    request.julia = julia;
    request.cx = cx;
    request.cy = cy;
    request.stop = stop;
    return iterateBatch(request);
}

} // namespace

// The fallback for a method without a stoppable loop: the flag is ignored and the point runs to
// its end.
double CalculationMethod::calculate(double x, double y, int maxIterations, const StopFlag *) const
{
    return (*this)(x, y, maxIterations);
}

// When this returns false, results may be partly written and must be discarded.
bool CalculationMethod::calculateBatch(const double *xs, const double *ys, double *results,
    int count, int maxIterations, const StopFlag *stop) const
{
    for (int i = 0; i < count; ++i) {
        if (stopRequested(stop))
            return false;
        results[i] = calculate(xs[i], ys[i], maxIterations, stop);
    }
    // Looks once more because a stop during the last point leaves a 0.0 there that would otherwise
    // pass for an inside point.
    return !stopRequested(stop);
}

// The orbit starts at the point rather than at zero, which saves the first step.
template<Formula F>
double MandelbrotCalculationMethod<F>::operator()(double x, double y, int maxIterations) const
{
    return iterateReal<F>(x, y, x, y, exponent, maxIterations, nullptr);
}

template<Formula F>
double MandelbrotCalculationMethod<F>::calculate(
    double x, double y, int maxIterations, const StopFlag *stop) const
{
    return iterateReal<F>(x, y, x, y, exponent, maxIterations, stop);
}

template<Formula F>
double JuliaCalculationMethod<F>::operator()(double x, double y, int maxIterations) const
{
    return iterateReal<F>(x, y, cx, cy, exponent, maxIterations, nullptr);
}

template<Formula F>
double JuliaCalculationMethod<F>::calculate(
    double x, double y, int maxIterations, const StopFlag *stop) const
{
    return iterateReal<F>(x, y, cx, cy, exponent, maxIterations, stop);
}

template<int N, Formula F>
double MandelbrotFastCalculationMethod<N, F>::operator()(
    double x, double y, int maxIterations) const
{
    return iterateFast<N, F>(x, y, x, y, maxIterations, nullptr);
}

template<int N, Formula F>
double MandelbrotFastCalculationMethod<N, F>::calculate(
    double x, double y, int maxIterations, const StopFlag *stop) const
{
    return iterateFast<N, F>(x, y, x, y, maxIterations, stop);
}

// The trailing zeros are placeholders: with julia false, C is the point itself.
template<int N, Formula F>
bool MandelbrotFastCalculationMethod<N, F>::calculateBatch(const double *xs, const double *ys,
    double *results, int count, int maxIterations, const StopFlag *stop) const
{
    return batchFast<N, F>(xs, ys, results, count, maxIterations, stop, false, 0.0, 0.0);
}

template<int N, Formula F>
double JuliaFastCalculationMethod<N, F>::operator()(double x, double y, int maxIterations) const
{
    return iterateFast<N, F>(x, y, cx, cy, maxIterations, nullptr);
}

template<int N, Formula F>
double JuliaFastCalculationMethod<N, F>::calculate(
    double x, double y, int maxIterations, const StopFlag *stop) const
{
    return iterateFast<N, F>(x, y, cx, cy, maxIterations, stop);
}

template<int N, Formula F>
bool JuliaFastCalculationMethod<N, F>::calculateBatch(const double *xs, const double *ys,
    double *results, int count, int maxIterations, const StopFlag *stop) const
{
    return batchFast<N, F>(xs, ys, results, count, maxIterations, stop, true, cx, cy);
}

// The member templates are defined in this source file, so other translation units can link only
// to the combinations instantiated here. A new exponent or formula needs its own entry.
#define ZORUVOR_INSTANTIATE_METHODS(F)                                                             \
    template class MandelbrotCalculationMethod<F>;                                                 \
    template class JuliaCalculationMethod<F>;                                                      \
    template class MandelbrotFastCalculationMethod<2, F>;                                          \
    template class MandelbrotFastCalculationMethod<3, F>;                                          \
    template class MandelbrotFastCalculationMethod<4, F>;                                          \
    template class MandelbrotFastCalculationMethod<5, F>;                                          \
    template class MandelbrotFastCalculationMethod<6, F>;                                          \
    template class JuliaFastCalculationMethod<2, F>;                                               \
    template class JuliaFastCalculationMethod<3, F>;                                               \
    template class JuliaFastCalculationMethod<4, F>;                                               \
    template class JuliaFastCalculationMethod<5, F>;                                               \
    template class JuliaFastCalculationMethod<6, F>;
ZORUVOR_INSTANTIATE_METHODS(Normal)
ZORUVOR_INSTANTIATE_METHODS(Conjugate)
ZORUVOR_INSTANTIATE_METHODS(Absolute)
ZORUVOR_INSTANTIATE_METHODS(AbsoluteImaginary)
#undef ZORUVOR_INSTANTIATE_METHODS

std::unique_ptr<CalculationMethod> createMandelbrotCalculationMethod(
    double exponent, Formula formula)
{
    // A real exponent travels as data in the parameters, whereas the integer factories use it to
    // select a class.
    MandelbrotParameters parameters;
    parameters.exponent = exponent;
    return FormulaProvider<MandelbrotCalculationMethod>::create(formula, parameters);
}

std::unique_ptr<CalculationMethod> createJuliaCalculationMethod(
    double cx, double cy, double exponent, Formula formula)
{
    JuliaParameters parameters;
    parameters.exponent = exponent;
    parameters.cx = cx;
    parameters.cy = cy;
    return FormulaProvider<JuliaCalculationMethod>::create(formula, parameters);
}

std::unique_ptr<CalculationMethod> createMandelbrotFastCalculationMethod(
    int exponent, Formula formula)
{
    return ExponentProvider<MandelbrotFastCalculationMethod>::create(
        exponent, formula, MandelbrotFastParameters());
}

std::unique_ptr<CalculationMethod> createJuliaFastCalculationMethod(
    double cx, double cy, int exponent, Formula formula)
{
    JuliaFastParameters parameters;
    parameters.cx = cx;
    parameters.cy = cy;
    return ExponentProvider<JuliaFastCalculationMethod>::create(exponent, formula, parameters);
}

} // namespace ZoruvorMath

namespace ZoruvorUtils {

using namespace ZoruvorMath;

std::unique_ptr<CalculationMethod> createCalculationMethod(const ZoruvorType &type)
{
    // A formula from a damaged file is refused here, before it is turned into
    // the enumeration, whose values end at 3.
    if (type.formula < Normal || type.formula > AbsoluteImaginary)
        return nullptr;
    const Formula formula = static_cast<Formula>(type.formula);
    const double jx = type.juliaPoint.x();
    const double jy = type.juliaPoint.y();

    // The caller must be ready for null, which also answers an unknown exponent mode or, with a
    // real exponent, a set that is neither Mandelbrot nor Julia.
    switch (type.exponentMode) {
    case ZoruvorType::Real:
        if (type.set == ZoruvorType::Mandelbrot)
            return createMandelbrotCalculationMethod(type.realExponent, formula);
        if (type.set == ZoruvorType::Julia)
            return createJuliaCalculationMethod(jx, jy, type.realExponent, formula);
        return nullptr;
    case ZoruvorType::Integer:
        if (type.set == ZoruvorType::Mandelbrot)
            return createMandelbrotFastCalculationMethod(type.integerExponent, formula);
        if (type.set == ZoruvorType::Julia)
            return createJuliaFastCalculationMethod(jx, jy, type.integerExponent, formula);
        // Any other set with an integer exponent gets C = 0, leaving the bare power: under the
        // normal formula with exponent 2, a start of 2 goes to 4 and 16 and escapes with n = 2.
        return createJuliaFastCalculationMethod(0.0, 0.0, type.integerExponent, formula);
    default:
        return nullptr;
    }
}

} // namespace ZoruvorUtils
