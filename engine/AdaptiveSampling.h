#ifndef ADAPTIVESAMPLING_H
#define ADAPTIVESAMPLING_H

#include "engine/ZoruvorTypes.h"

#include <atomic>

// The three-step sampling of a window of a value buffer: every third sample in
// both directions first, a bilinear fill between them, then exact values only
// where neighbouring coarse samples differ. Stateless free functions; workers
// call them on windows that do not overlap.
namespace ZoruvorMath {

class CalculationMethod;
using StopFlag = std::atomic<bool>;

// Plane geometry of a window. Sample (row r, column j) lies at
//   x = originX + cosStep * c + sinStep * r
//   y = originY - sinStep * c + cosStep * r
// with c = columnOffset + j.
struct Input
{
    double originX = 0.0;
    double originY = 0.0;
    double sinStep = 0.0; // sin(angle) * sample spacing
    double cosStep = 0.0; // cos(angle) * sample spacing
    // Column index of the window's first column in a wider grid whose
    // column 0 lies at the origin: a part of a strip computes exactly the
    // points (and bits) that the whole strip would.
    int columnOffset = 0;
};

// A window of a value buffer: value (r, j) is data[r * stride + j]. Width and
// height must be 3k + 1 so that the last row and column are coarse samples.
struct Output
{
    double *data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
};

// Upper bound of iterationLimit(): the most the panels can ask for (depth 3.5
// at zoom 15 gives 52019), so that no file, deep zoom or typed value makes one
// sample cost more than the program's own settings can.
constexpr int MaxIterationLimit = 52019;

// The per-point iteration limit int(10^depth * max(zoom + 1.45, 1)), truncated
// toward zero. A NaN or infinite depth or zoom gives 0; a product at or above
// MaxIterationLimit (a huge finite depth included) gives MaxIterationLimit.
int iterationLimit(double depth, double zoom);
int iterationLimit(const CalculationSettings &settings, const Position &position);

// Computes the samples whose row and column are both multiples of 3. The
// points are handed to the method in batches.
void calculatePreview(
    const Input &input, const Output &output, const CalculationMethod *method, int maxIterations);
// The same, ending early once *stop is set: false then, and the window's
// values are meaningless.
bool calculatePreview(const Input &input, const Output &output, const CalculationMethod *method,
    int maxIterations, const StopFlag *stop);

// Fills the other samples linearly from the coarse ones (rows, then columns).
void interpolate(const Output &output);

// Computes the in-between samples of every coarse pair that differs: exactly
// one of the two inside (0.0), or their difference above threshold.
void calculateDetails(const Input &input, const Output &output, const CalculationMethod *method,
    int maxIterations, double threshold);
bool calculateDetails(const Input &input, const Output &output, const CalculationMethod *method,
    int maxIterations, double threshold, const StopFlag *stop);

// The three steps in order on one window; false when stopped early.
bool sampleWindow(const Input &input, const Output &output, const CalculationMethod *method,
    int maxIterations, double threshold, const StopFlag *stop = nullptr);

// The difference test of a coarse pair; p is the left or upper sample.
inline bool samplesDiffer(double p, double q, double threshold)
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

} // namespace ZoruvorMath

#endif // ADAPTIVESAMPLING_H
