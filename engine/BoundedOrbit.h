#ifndef BOUNDEDORBIT_H
#define BOUNDEDORBIT_H

#include "engine/CalculationMethod.h"

#include <cmath>

// A proof that an orbit of an integer-exponent method never escapes, for an
// orbit close to an attracting cycle that is still far from repeating bit for
// bit (near the set's boundary that can take tens of thousands of steps).
//
// The proof runs disk arithmetic over the floating-point map itself. D0 is
// the disk of radius r0 round the orbit's state z0. Every floating-point state
// in Dj is mapped into Dj+1: its centre is the next state of z0's orbit, its
// radius bounds the spread of the exact map, (|c| + r)^N - |c|^N, plus the
// rounding of any state of the disk and of the centre. When Dp lies inside D0,
// every later state of the orbit lies in one of D0 ... Dp-1; when none of them
// reaches the escape radius, the orbit runs to the limit, and its value is the
// 0.0 that the full loop gives. Every bound is taken generously, and a NaN
// anywhere fails the proof.
namespace ZoruvorMath {
namespace bounded {

// The unit round-off of double arithmetic.
constexpr double UnitRoundoff = 1.1102230246251565e-16; // 2^-53
// Rounding of one step of any integer-exponent map, relative to |z|^N + |C|:
// the products' grouping gives at most about 16 units (N = 6); four times
// that. Products that underflow add at most a few smallest denormals.
constexpr double StepRounding = 64.0 * UnitRoundoff;
constexpr double UnderflowRounding = 1e-300;
// Covers the rounding of the bounds' own arithmetic (a few units).
constexpr double Slack = 1.0 + 1e-10;
// What a square root of squares that underflowed can miss.
constexpr double UnderflowMargin = 1e-150;
// The largest modulus a state may have without its squared modulus reaching
// the escape radius's 64 in floating point.
constexpr double SafeModulus = 7.99;

// (a + r)^N - a^N for a, r >= 0, as r times a sum of positive terms, so that
// nothing cancels.
template<int N>
inline double spread(double a, double r)
{
    const double s = a + r;
    double powersOfA[N];
    powersOfA[0] = 1.0;
    for (int k = 1; k < N; ++k)
        powersOfA[k] = powersOfA[k - 1] * a;
    double sum = 0.0;
    double powerOfS = 1.0;
    for (int k = 0; k < N; ++k) {
        sum += powerOfS * powersOfA[N - 1 - k];
        powerOfS *= s;
    }
    return r * sum;
}

template<int N>
inline double power(double v)
{
    double p = v;
    for (int k = 1; k < N; ++k)
        p *= v;
    return p;
}

// One step of the map as the loops take it (the proof only needs a step
// within the rounding bound, but this one is the loops' own).
template<int N, Formula F>
inline void step(double &x, double &y, double cx, double cy)
{
    applyFold<F>(x, y);
    if constexpr (N == 2) {
        const double xx = x * x;
        const double yy = y * y;
        y = 2.0 * x * y + cy;
        x = xx - yy + cx;
    } else {
        double r2;
        calculatePower<N>(x, y, r2);
        x += cx;
        y += cy;
    }
}

} // namespace bounded

// True when the orbit from the state (x, y) under z := fold(z)^N + C provably
// never escapes. period is the number of steps to try (the orbit's return
// time found by the caller), distance the modulus |z_period - z0| the caller
// saw, contraction its estimate of the cycle's multiplier, the product of
// N |z_j|^(N-1) over the period; they only choose the disk (r0 = 2 distance /
// (1 - contraction)): a wrong estimate makes the proof fail, never wrong.
// Not inlined: it runs rarely, and the kernels of every instruction set call
// this one copy.
template<int N, Formula F>
__attribute__((noinline)) bool provenBounded(
    double x, double y, double cx, double cy, int period, double distance, double contraction)
{
    using namespace bounded;
    if (period < 1 || !(contraction < 1.0) || !(distance > 0.0))
        return false;
    const double r0 = 2.0 * distance / (1.0 - contraction);
    if (!(r0 < SafeModulus))
        return false;
    const double c = std::fabs(cx) + std::fabs(cy);
    const double x0 = x;
    const double y0 = y;
    double r = r0;
    for (int j = 0; j < period; ++j) {
        const double a = std::sqrt(x * x + y * y) * Slack + UnderflowMargin;
        if (!(a + r <= SafeModulus))
            return false;
        const double rounding = StepRounding * (power<N>(a + r) + c) + UnderflowRounding;
        r = (spread<N>(a, r) + 2.0 * rounding) * Slack;
        step<N, F>(x, y, cx, cy);
    }
    const double back = std::hypot(x - x0, y - y0) * Slack;
    return back + r <= r0;
}

} // namespace ZoruvorMath

#endif // BOUNDEDORBIT_H
