#ifndef BATCHITERATION_H
#define BATCHITERATION_H

#include "engine/CalculationMethod.h"
#include "engine/ZoruvorTypes.h"

#include <cstdint>
#include <vector>

// The SIMD kernels behind the integer-exponent methods' calculateBatch(). One
// binary carries code for several instruction sets and runs the best one the
// processor offers; every one of them gives the bits of the per-point loop.
namespace ZoruvorMath {

struct BatchRequest
{
    const double *xs = nullptr;
    const double *ys = nullptr;
    double *results = nullptr;
    int count = 0;
    int maxIterations = 0;
    int exponent = 2; // 2 to 6
    Formula formula = Normal;
    bool julia = false; // C is (cx, cy) rather than the point itself
    double cx = 0.0;
    double cy = 0.0;
    const StopFlag *stop = nullptr;
    // Off only for measuring the raw iteration rate: inside points then run
    // to the limit instead of ending at their first repeated state.
    bool watchCycles = true;
    // When set, counts the points whose orbit was proven never to escape
    // before it repeated (for tests and measurements).
    int *provenInside = nullptr;
};

// Iterates every point of the request; false when stopped early. The
// exponent must be 2 to 6 and the formula 0 to 3.
bool iterateBatch(const BatchRequest &request);

// The instruction sets compiled into the kernels that this processor can run
// (Highway target bits, best last), and the name of the one in use. Tests
// force each in turn with hwy::SetSupportedTargetsForTest().
std::vector<std::int64_t> batchTargets();
const char *batchTargetName();

} // namespace ZoruvorMath

#endif // BATCHITERATION_H
