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

// Collects sample points and computes them a batch at a time, so that the
// method can keep its SIMD lanes full; each value goes to its own sample.
class SampleBatch
{
public:
    // Large enough to keep lanes busy, small enough to stay in the cache.
    static constexpr int Capacity = 4096;

    SampleBatch(const Input &input, const CalculationMethod &method, int maxIterations,
        const StopFlag *stop)
        : m_input(input)
        , m_method(method)
        , m_maxIterations(maxIterations)
        , m_stop(stop)
    { }

    // False when stopped.
    bool add(const Output &output, int r, int j)
    {
        // The order of this arithmetic is part of the result: origin, column
        // term, row term.
        const int c = m_input.columnOffset + j;
        m_xs[m_count] = m_input.originX + m_input.cosStep * c + m_input.sinStep * r;
        m_ys[m_count] = m_input.originY - m_input.sinStep * c + m_input.cosStep * r;
        m_targets[m_count] = &at(output, r, j);
        if (++m_count == Capacity)
            return flush();
        return true;
    }

    bool flush()
    {
        const int n = m_count;
        m_count = 0;
        if (n == 0)
            return !stopRequested(m_stop);
        if (!m_method.calculateBatch(m_xs, m_ys, m_results, n, m_maxIterations, m_stop))
            return false;
        for (int i = 0; i < n; ++i)
            *m_targets[i] = m_results[i];
        return true;
    }

private:
    const Input &m_input;
    const CalculationMethod &m_method;
    const int m_maxIterations;
    const StopFlag *const m_stop;
    int m_count = 0;
    double m_xs[Capacity];
    double m_ys[Capacity];
    double m_results[Capacity];
    double *m_targets[Capacity];
};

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

void calculatePreview(
    const Input &input, const Output &output, const CalculationMethod *method, int maxIterations)
{
    calculatePreview(input, output, method, maxIterations, nullptr);
}

bool calculatePreview(const Input &input, const Output &output, const CalculationMethod *method,
    int maxIterations, const StopFlag *stop)
{
    if (!method)
        return !stopRequested(stop);
    SampleBatch batch(input, *method, maxIterations, stop);
    for (int r = 0; r < output.height; r += 3) {
        for (int j = 0; j < output.width; j += 3) {
            if (!batch.add(output, r, j))
                return false;
        }
    }
    return batch.flush();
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
    calculateDetails(input, output, method, maxIterations, threshold, nullptr);
}

// The tests read only preview samples, which no pass writes, and the passes
// write disjoint samples; so all three collect their points first and the
// batch computes them in any order with the same results.
bool calculateDetails(const Input &input, const Output &output, const CalculationMethod *method,
    int maxIterations, double threshold, const StopFlag *stop)
{
    if (!method)
        return !stopRequested(stop);
    SampleBatch batch(input, *method, maxIterations, stop);

    for (int r = 0; r < output.height; r += 3) {
        for (int j = 0; j < output.width - 3; j += 3) {
            if (samplesDiffer(at(output, r, j), at(output, r, j + 3), threshold)) {
                if (!batch.add(output, r, j + 1) || !batch.add(output, r, j + 2))
                    return false;
            }
        }
    }

    for (int r = 0; r < output.height - 3; r += 3) {
        for (int j = 0; j < output.width; j += 3) {
            if (samplesDiffer(at(output, r, j), at(output, r + 3, j), threshold)) {
                if (!batch.add(output, r + 1, j) || !batch.add(output, r + 2, j))
                    return false;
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
                if (!batch.add(output, r + 1, j + 1) || !batch.add(output, r + 1, j + 2)
                    || !batch.add(output, r + 2, j + 1) || !batch.add(output, r + 2, j + 2))
                    return false;
            }
        }
    }
    return batch.flush();
}

bool sampleWindow(const Input &input, const Output &output, const CalculationMethod *method,
    int maxIterations, double threshold, const StopFlag *stop)
{
    if (!calculatePreview(input, output, method, maxIterations, stop))
        return false;
    interpolate(output);
    return calculateDetails(input, output, method, maxIterations, threshold, stop);
}

} // namespace ZoruvorMath
