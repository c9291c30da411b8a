/*
 * Computes escape-time samples in the most direct way, as a reference for faster code.
 * PlainIteration holds the formula's parameters and iterates one point per call, keeping nothing
 * between calls; PlainMethod puts a copy of it behind the CalculationMethod interface.
 * plainSampleWindow fills a whole window through such a method: it computes every third sample,
 * interpolates the rest, then recomputes the gaps whose end samples differ.
 */
#ifndef PLAINITERATION_H
#define PLAINITERATION_H

#include "engine/AdaptiveSampling.h"
#include "engine/CalculationMethod.h"

#include <cmath>
#include <cstddef>

// The plain loop as it was before any shortcut: every orbit runs until it
// escapes or the limit is used up.
struct PlainIteration
{
    bool real = false;
    bool julia = false;
    int exponent = 2;
    double realExponent = 2.0;
    ZoruvorMath::Formula formula = ZoruvorMath::Normal;
    double cx = 0.0;
    double cy = 0.0;

    // Changes signs only, so x * x + y * y and with it the escape test stay the same.
    void fold(double &x, double &y) const
    {
        switch (formula) {
        case ZoruvorMath::Conjugate:
            y = -y;
            break;
        case ZoruvorMath::Absolute:
            x = std::fabs(x);
            y = std::fabs(y);
            break;
        case ZoruvorMath::AbsoluteImaginary:
            y = std::fabs(y);
            break;
        default:
            break;
        }
    }

    double operator()(double x, double y, int maxIterations) const
    {
        // Taken before the first fold changes x and y: the added constant is the unfolded start
        // point, or (cx, cy) when julia is set.
        const double ax = julia ? cx : x;
        const double ay = julia ? cy : y;
        const double d = real ? realExponent : double(exponent);
        // The start point is tested before any step, so (8, 0) leaves with remaining still equal
        // to maxIterations. A limit of 0 skips the loop and gives 0.0.
        for (int remaining = maxIterations; remaining > 0; --remaining) {
            fold(x, y);
            const double xx = x * x;
            const double yy = y * y;
            const double r2 = xx + yy;
            // False for NaN, so such an orbit uses up the limit and ends as 0.0.
            if (r2 >= 64.0)
                return ZoruvorMath::calculateResult(maxIterations, remaining, r2, d);
            if (real) {
                const double t = std::atan2(y, x);
                // |z|^d taken from r2: with r2 = 4 and d = 3, exp(1.5 * log 4) is 8. At the origin
                // log gives minus infinity, which exp turns into 0 for a positive d.
                const double m = std::exp(0.5 * d * std::log(r2));
                x = m * std::cos(d * t) + ax;
                y = m * std::sin(d * t) + ay;
                continue;
            }
            // z^2, then the products in the fixed grouping of each exponent.
            const double sx = xx - yy;
            const double sy = 2.0 * x * y;
            double px = sx;
            double py = sy;
            if (exponent == 3) {
                px = sx * x - sy * y;
                py = sx * y + sy * x;
            } else if (exponent == 4) {
                px = sx * sx - sy * sy;
                py = 2.0 * sx * sy;
            } else if (exponent == 5) {
                // z^4 times z, while 6 squares z^3. Another grouping would round differently and
                // change the last bits.
                const double bx = sx * sx - sy * sy;
                const double by = 2.0 * sx * sy;
                px = bx * x - by * y;
                py = bx * y + by * x;
            } else if (exponent == 6) {
                const double bx = sx * x - sy * y;
                const double by = sx * y + sy * x;
                px = bx * bx - by * by;
                py = 2.0 * bx * by;
            }
            x = px + ax;
            y = py + ay;
        }
        return 0.0;
    }
};

// The plain loop as a method: only operator(), so that the sampling hands it
// one point at a time.
class PlainMethod : public ZoruvorMath::CalculationMethod
{
public:
    explicit PlainMethod(const PlainIteration &iteration)
        : m_iteration(iteration)
    { }
    double operator()(double x, double y, int maxIterations) const override
    {
        return m_iteration(x, y, maxIterations);
    }

private:
    PlainIteration m_iteration;
};

// The adaptive sampling point by point, as it was before batches: preview,
// interpolation, then the three detail passes in their order.
inline void plainSampleWindow(const ZoruvorMath::Input &in, const ZoruvorMath::Output &out,
    const ZoruvorMath::CalculationMethod &m, int limit, double threshold)
{
    using ZoruvorMath::samplesDiffer;
    auto at
        = [&out](int r, int j) -> double & { return out.data[std::ptrdiff_t(r) * out.stride + j]; };
    auto sample = [&](int r, int j) {
        const double x = in.originX + in.cosStep * j + in.sinStep * r;
        const double y = in.originY - in.sinStep * j + in.cosStep * r;
        at(r, j) = m(x, y, limit);
    };
    for (int r = 0; r < out.height; r += 3)
        for (int j = 0; j < out.width; j += 3)
            sample(r, j);
    // Must come before the detail passes, as it would overwrite the samples they compute.
    ZoruvorMath::interpolate(out);
    // All three passes compare preview samples and write only between them, so no pass changes
    // what a later one decides.
    for (int r = 0; r < out.height; r += 3)
        for (int j = 0; j < out.width - 3; j += 3)
            if (samplesDiffer(at(r, j), at(r, j + 3), threshold)) {
                sample(r, j + 1);
                sample(r, j + 2);
            }
    for (int r = 0; r < out.height - 3; r += 3)
        for (int j = 0; j < out.width; j += 3)
            if (samplesDiffer(at(r, j), at(r + 3, j), threshold)) {
                sample(r + 1, j);
                sample(r + 2, j);
            }
    for (int r = 0; r < out.height - 3; r += 3)
        for (int j = 0; j < out.width - 3; j += 3) {
            const double w = at(r, j), x = at(r, j + 3), y = at(r + 3, j), z = at(r + 3, j + 3);
            // Top, bottom, left and right edge. The order within a pair matters, as samplesDiffer
            // treats NaN differently on each side.
            if (samplesDiffer(w, x, threshold) || samplesDiffer(y, z, threshold)
                || samplesDiffer(w, y, threshold) || samplesDiffer(x, z, threshold)) {
                sample(r + 1, j + 1);
                sample(r + 1, j + 2);
                sample(r + 2, j + 1);
                sample(r + 2, j + 2);
            }
        }
}

#endif // PLAINITERATION_H
