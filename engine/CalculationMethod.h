#ifndef CALCULATIONMETHOD_H
#define CALCULATIONMETHOD_H

#include "engine/ZoruvorTypes.h"

#include <atomic>
#include <cmath>
#include <memory>

namespace ZoruvorMath {

// Set by the owner of a calculation to end it early (a closed window, a
// cancelled export, a changed view). Values computed after it was set are
// meaningless and are discarded by the caller.
using StopFlag = std::atomic<bool>;

// The most iterations of one sample between two looks at the stop flag.
constexpr int StopCheckInterval = 4096;

inline bool stopRequested(const StopFlag *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// The per-point iteration: the sample value of the plane point x + iy
// (0.0 inside the set). Immutable, so worker threads may share one.
//
// Every method stops an orbit as soon as it returns bit for bit to a value it
// had before: such an orbit is periodic and can never escape, so its result
// is the 0.0 that running to the limit gives.
class CalculationMethod
{
public:
    virtual ~CalculationMethod() = default;
    virtual double operator()(double x, double y, int maxIterations) const = 0;

    // As operator(), but ends early once *stop is set (the value is then
    // meaningless). A null flag never stops.
    virtual double calculate(double x, double y, int maxIterations, const StopFlag *stop) const;

    // results[i] := the value of the point (xs[i], ys[i]) for i < count, the
    // same bits as operator() gives. False when *stop was set before all were
    // done; the results are then partly meaningless.
    virtual bool calculateBatch(const double *xs, const double *ys, double *results, int count,
        int maxIterations, const StopFlag *stop) const;
};

// ln(2 ln 64): the smoothing constant of the escape value for the escape
// radius 8 (squared modulus 64). Set during static initialisation.
extern const double BailoutLog;

// Squared modulus at or above which an orbit has escaped.
constexpr double EscapeRadius2 = 64.0;

// The smooth escape value sqrt(n + (BailoutLog - ln ln |z|) / ln d) with
// n = maxIterations - remaining; 0.0 when no iteration was left (inside).
double calculateResult(int maxIterations, int remaining, double r2, double d);
// The same with ln d given (the integer exponents' logarithms are taken once).
double calculateResult(int maxIterations, int remaining, double r2, double d, double logD);
// ln 2 to ln 6, as std::log gives them.
double logOfExponent(int n);

// The fold each formula applies to z before every step.
template<Formula F>
inline void applyFold(double &x, double &y)
{
    if constexpr (F == Conjugate) {
        y = -y;
    } else if constexpr (F == Absolute) {
        x = std::fabs(x);
        y = std::fabs(y);
    } else if constexpr (F == AbsoluteImaginary) {
        y = std::fabs(y);
    }
}

// Replaces (x, y) by z^N using only multiplications and additions, and stores
// the squared modulus of the input in r2. The grouping of the products is
// fixed (z^2; z^2 z; (z^2)^2; (z^2)^2 z; (z^2 z)^2) so results are
// reproducible bit for bit.
template<int N>
inline void calculatePower(double &x, double &y, double &r2)
{
    static_assert(N >= 3 && N <= 6, "integer exponents 3 to 6");
    const double xx = x * x;
    const double yy = y * y;
    r2 = xx + yy;
    // z^2
    const double ax = xx - yy;
    const double ay = 2.0 * x * y;
    if constexpr (N == 3) {
        const double px = ax * x - ay * y;
        const double py = ax * y + ay * x;
        x = px;
        y = py;
    } else if constexpr (N == 4) {
        const double px = ax * ax - ay * ay;
        const double py = 2.0 * ax * ay;
        x = px;
        y = py;
    } else if constexpr (N == 5) {
        const double bx = ax * ax - ay * ay;
        const double by = 2.0 * ax * ay;
        const double px = bx * x - by * y;
        const double py = bx * y + by * x;
        x = px;
        y = py;
    } else {
        const double bx = ax * x - ay * y;
        const double by = ax * y + ay * x;
        const double px = bx * bx - by * by;
        const double py = 2.0 * bx * by;
        x = px;
        y = py;
    }
}

struct MandelbrotParameters
{
    double exponent = 2.0;
};

struct JuliaParameters
{
    double exponent = 2.0;
    double cx = 0.0;
    double cy = 0.0;
};

struct MandelbrotFastParameters
{
};

struct JuliaFastParameters
{
    double cx = 0.0;
    double cy = 0.0;
};

// z^d + C with a real exponent d; C is the sample point.
template<Formula F>
class MandelbrotCalculationMethod : public CalculationMethod, public MandelbrotParameters
{
public:
    explicit MandelbrotCalculationMethod(const MandelbrotParameters &parameters)
        : MandelbrotParameters(parameters)
    { }
    double operator()(double x, double y, int maxIterations) const override;
    double calculate(double x, double y, int maxIterations, const StopFlag *stop) const override;
};

// z^d + C with a real exponent d; C is the Julia constant (cx, cy).
template<Formula F>
class JuliaCalculationMethod : public CalculationMethod, public JuliaParameters
{
public:
    explicit JuliaCalculationMethod(const JuliaParameters &parameters)
        : JuliaParameters(parameters)
    { }
    double operator()(double x, double y, int maxIterations) const override;
    double calculate(double x, double y, int maxIterations, const StopFlag *stop) const override;
};

// z^N + C with an integer exponent N (2 to 6); C is the sample point.
template<int N, Formula F>
class MandelbrotFastCalculationMethod : public CalculationMethod, public MandelbrotFastParameters
{
public:
    explicit MandelbrotFastCalculationMethod(
        const MandelbrotFastParameters &parameters = MandelbrotFastParameters())
        : MandelbrotFastParameters(parameters)
    { }
    double operator()(double x, double y, int maxIterations) const override;
    double calculate(double x, double y, int maxIterations, const StopFlag *stop) const override;
    // Many points at once in SIMD lanes (the best instruction set of this
    // machine), each lane refilled with the next point as soon as its orbit
    // ends.
    bool calculateBatch(const double *xs, const double *ys, double *results, int count,
        int maxIterations, const StopFlag *stop) const override;
};

// z^N + C with an integer exponent N (2 to 6); C is the Julia constant.
template<int N, Formula F>
class JuliaFastCalculationMethod : public CalculationMethod, public JuliaFastParameters
{
public:
    explicit JuliaFastCalculationMethod(const JuliaFastParameters &parameters)
        : JuliaFastParameters(parameters)
    { }
    double operator()(double x, double y, int maxIterations) const override;
    double calculate(double x, double y, int maxIterations, const StopFlag *stop) const override;
    // Many points at once in SIMD lanes (the best instruction set of this
    // machine), each lane refilled with the next point as soon as its orbit
    // ends.
    bool calculateBatch(const double *xs, const double *ys, double *results, int count,
        int maxIterations, const StopFlag *stop) const override;
};

// Chooses the class for a formula value; null outside 0 to 3.
template<template<Formula> class Method>
struct FormulaProvider
{
    template<typename... Args>
    static std::unique_ptr<CalculationMethod> create(int formula, const Args &...args)
    {
        switch (formula) {
        case Normal:
            return std::make_unique<Method<Normal>>(args...);
        case Conjugate:
            return std::make_unique<Method<Conjugate>>(args...);
        case Absolute:
            return std::make_unique<Method<Absolute>>(args...);
        case AbsoluteImaginary:
            return std::make_unique<Method<AbsoluteImaginary>>(args...);
        default:
            return nullptr;
        }
    }
};

// Chooses the class for an integer exponent, testing N, N - 1, ... 2; null
// outside that range.
template<template<int, Formula> class Method, int N = 6>
struct ExponentProvider
{
    template<Formula F>
    using WithExponent = Method<N, F>;

    template<typename... Args>
    static std::unique_ptr<CalculationMethod> create(int exponent, int formula, const Args &...args)
    {
        if (exponent == N)
            return FormulaProvider<WithExponent>::create(formula, args...);
        return ExponentProvider<Method, N - 1>::create(exponent, formula, args...);
    }
};

template<template<int, Formula> class Method>
struct ExponentProvider<Method, 1>
{
    template<typename... Args>
    static std::unique_ptr<CalculationMethod> create(int, int, const Args &...)
    {
        return nullptr;
    }
};

// The factories give null for a formula outside 0 to 3 and, for the integer
// methods, an exponent outside 2 to 6. The real exponent is not checked.
std::unique_ptr<CalculationMethod> createMandelbrotCalculationMethod(
    double exponent, Formula formula);
std::unique_ptr<CalculationMethod> createJuliaCalculationMethod(
    double cx, double cy, double exponent, Formula formula);
std::unique_ptr<CalculationMethod> createMandelbrotFastCalculationMethod(
    int exponent, Formula formula);
std::unique_ptr<CalculationMethod> createJuliaFastCalculationMethod(
    double cx, double cy, int exponent, Formula formula);

// All 48 classes are instantiated once, in the engine.
#define ZORUVOR_DECLARE_METHODS(F)                                                                 \
    extern template class MandelbrotCalculationMethod<F>;                                          \
    extern template class JuliaCalculationMethod<F>;                                               \
    extern template class MandelbrotFastCalculationMethod<2, F>;                                   \
    extern template class MandelbrotFastCalculationMethod<3, F>;                                   \
    extern template class MandelbrotFastCalculationMethod<4, F>;                                   \
    extern template class MandelbrotFastCalculationMethod<5, F>;                                   \
    extern template class MandelbrotFastCalculationMethod<6, F>;                                   \
    extern template class JuliaFastCalculationMethod<2, F>;                                        \
    extern template class JuliaFastCalculationMethod<3, F>;                                        \
    extern template class JuliaFastCalculationMethod<4, F>;                                        \
    extern template class JuliaFastCalculationMethod<5, F>;                                        \
    extern template class JuliaFastCalculationMethod<6, F>;
ZORUVOR_DECLARE_METHODS(Normal)
ZORUVOR_DECLARE_METHODS(Conjugate)
ZORUVOR_DECLARE_METHODS(Absolute)
ZORUVOR_DECLARE_METHODS(AbsoluteImaginary)
#undef ZORUVOR_DECLARE_METHODS

} // namespace ZoruvorMath

namespace ZoruvorUtils {

// The method for a fractal type, or null when the type has none (only types
// from damaged files). In the integer mode a set other than Mandelbrot or
// Julia is treated as the Julia set of the point (0, 0).
std::unique_ptr<ZoruvorMath::CalculationMethod> createCalculationMethod(const ZoruvorType &type);

} // namespace ZoruvorUtils

#endif // CALCULATIONMETHOD_H
