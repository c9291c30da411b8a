#include "engine/AdaptiveSampling.h"

#include "engine/CalculationMethod.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ZoruvorMath {

namespace {

// The doubles nearest to 2/3 and 1/3.
constexpr double TwoThirds = 2.0 / 3.0;
constexpr double OneThird = 1.0 / 3.0;

// 64-bit index: large exports exceed what int products can address safely.
inline double &at(const Output &output, int r, int j)
{
    return output.data[static_cast<std::ptrdiff_t>(r) * output.stride + j];
}

// The order of this arithmetic is part of the result: origin, column term, row term.
inline double sample(
    const Input &input, const CalculationMethod &method, int maxIterations, int r, int j)
{
    const double x = input.originX + input.cosStep * j + input.sinStep * r;
    const double y = input.originY - input.sinStep * j + input.cosStep * r;
    return method(x, y, maxIterations);
}

} // namespace

int iterationLimit(double depth, double zoom)
{
    if (!std::isfinite(depth) || !std::isfinite(zoom))
        return 0;
    const double limit = std::pow(10.0, depth) * std::max(zoom + 1.45, 1.0);
    if (std::isnan(limit))
        return 0;
    // Compare before converting: an out-of-range double-to-int cast is undefined.
    // A huge depth overflows to infinity here and is clamped like any large limit.
    if (limit >= static_cast<double>(MaxIterationLimit))
        return MaxIterationLimit;
    return static_cast<int>(limit);
}

int iterationLimit(const CalculationSettings &settings, const Position &position)
{
    return iterationLimit(settings.depth, position.zoom);
}

bool samplesDiffer(double p, double q, double threshold)
{
    // Written so that a NaN in either value keeps hi = p, lo = q.
    double hi = p;
    double lo = q;
    if (q > p) {
        hi = q;
        lo = p;
    }
    return (lo == 0.0 && hi != 0.0) || hi - lo > threshold;
}

void calculatePreview(
    const Input &input, const Output &output, const CalculationMethod *method, int maxIterations)
{
    if (!method)
        return;
    for (int r = 0; r < output.height; r += 3) {
        for (int j = 0; j < output.width; j += 3)
            at(output, r, j) = sample(input, *method, maxIterations, r, j);
    }
}

void interpolate(const Output &output)
{
    for (int r = 0; r < output.height; r += 3) {
        for (int j = 0; j < output.width - 3; j += 3) {
            const double a = at(output, r, j);
            const double b = at(output, r, j + 3);
            at(output, r, j + 1) = TwoThirds * a + OneThird * b;
            at(output, r, j + 2) = OneThird * a + TwoThirds * b;
        }
    }
    for (int r = 0; r < output.height - 3; r += 3) {
        for (int j = 0; j < output.width; ++j) {
            const double a = at(output, r, j);
            const double b = at(output, r + 3, j);
            at(output, r + 1, j) = TwoThirds * a + OneThird * b;
            at(output, r + 2, j) = OneThird * a + TwoThirds * b;
        }
    }
}

void calculateDetails(const Input &input, const Output &output, const CalculationMethod *method,
    int maxIterations, double threshold)
{
    if (!method)
        return;
    const CalculationMethod &m = *method;

    for (int r = 0; r < output.height; r += 3) {
        for (int j = 0; j < output.width - 3; j += 3) {
            if (samplesDiffer(at(output, r, j), at(output, r, j + 3), threshold)) {
                at(output, r, j + 1) = sample(input, m, maxIterations, r, j + 1);
                at(output, r, j + 2) = sample(input, m, maxIterations, r, j + 2);
            }
        }
    }

    for (int r = 0; r < output.height - 3; r += 3) {
        for (int j = 0; j < output.width; j += 3) {
            if (samplesDiffer(at(output, r, j), at(output, r + 3, j), threshold)) {
                at(output, r + 1, j) = sample(input, m, maxIterations, r + 1, j);
                at(output, r + 2, j) = sample(input, m, maxIterations, r + 2, j);
            }
        }
    }

    for (int r = 0; r < output.height - 3; r += 3) {
        for (int j = 0; j < output.width - 3; j += 3) {
            const double w = at(output, r, j);
            const double x = at(output, r, j + 3);
            const double y = at(output, r + 3, j);
            const double z = at(output, r + 3, j + 3);
            if (samplesDiffer(w, x, threshold) || samplesDiffer(y, z, threshold)
                || samplesDiffer(w, y, threshold) || samplesDiffer(x, z, threshold)) {
                at(output, r + 1, j + 1) = sample(input, m, maxIterations, r + 1, j + 1);
                at(output, r + 1, j + 2) = sample(input, m, maxIterations, r + 1, j + 2);
                at(output, r + 2, j + 1) = sample(input, m, maxIterations, r + 2, j + 1);
                at(output, r + 2, j + 2) = sample(input, m, maxIterations, r + 2, j + 2);
            }
        }
    }
}

} // namespace ZoruvorMath
