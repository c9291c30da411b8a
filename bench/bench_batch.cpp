/*
 * Measures how many point iterations per second the batch kernels reach, once with the default
 * target and once for each available one. Every run forces its target if asked, checks in an
 * untimed pass that the points stay inside, times the same request and then restores the target
 * choice.
 */
#include "engine/BatchIteration.h"
#include "engine/CalculationMethod.h"

#include <hwy/targets.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The raw rate of the SIMD kernels on one core: points inside the set, run to
// the limit (the cycle watch is off, or they would end after a few hundred
// iterations). Argument 0 is the Highway target to force (0: the best).
void runBatch(benchmark::State &state, int exponent, ZoruvorMath::Formula formula, bool julia,
    double x, double y)
{
    const std::int64_t target = state.range(0);
    if (target != 0) {
        hwy::SetSupportedTargetsForTest(target);
        hwy::SupportedTargets();
        // The forced choice is process-wide, so this early exit has to undo it too, or later
        // benchmarks would run with it.
        if (ZoruvorMath::batchTargets().back() != target) {
            state.SkipWithError("target not available");
            hwy::SetSupportedTargetsForTest(0);
            hwy::SupportedTargets();
            return;
        }
    }
    constexpr int Points = 64;
    constexpr int Limit = 1 << 16;
    std::vector<double> xs(Points), ys(Points), results(Points);
    for (int i = 0; i < Points; ++i) {
        // Nearby points, so that no lane ends before the others.
        xs[i] = x + i * 1e-6;
        ys[i] = y - i * 1e-6;
    }
    ZoruvorMath::BatchRequest request;
    request.xs = xs.data();
    request.ys = ys.data();
    request.results = results.data();
    request.count = Points;
    request.maxIterations = Limit;
    request.exponent = exponent;
    request.formula = formula;
    request.julia = julia;
    request.cx = -0.123;
    request.cy = 0.745;
    request.watchCycles = false;
    // The untimed pass fills results for the check below: 0.0 means that the point reached the
    // limit. A point that escaped would do less work than the rate assumes.
    ZoruvorMath::iterateBatch(request);
    for (double r : results) {
        if (r != 0.0) {
            state.SkipWithError("a point is not inside the set");
            // Leaves only this loop. After SkipWithError the timed loop does not run, and control
            // still reaches the target reset at the end.
            break;
        }
    }
    for (auto _ : state) {
        ZoruvorMath::iterateBatch(request);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetLabel(ZoruvorMath::batchTargetName());
    // One pass counts as 64 * 65536 = 4194304 iterations; kIsRate divides the total by the elapsed
    // time.
    state.counters["iterations"] = benchmark::Counter(
        double(state.iterations()) * Points * Limit, benchmark::Counter::kIsRate);
    hwy::SetSupportedTargetsForTest(0);
    hwy::SupportedTargets();
}

// Runs while the benchmarks are being registered, so the list of targets is read before any of
// them is forced.
void applyTargets(benchmark::internal::Benchmark *b)
{
    b->Arg(0);
    for (std::int64_t t : ZoruvorMath::batchTargets())
        b->Arg(t);
}

} // namespace

// The values after the name are the exponent, the formula, the julia flag and the first point's x
// and y. A new case needs a point whose 63 neighbours, up to 0.000063 away on each axis, also stay
// inside.
BENCHMARK_CAPTURE(runBatch, Mandelbrot2, 2, ZoruvorMath::Normal, false, -0.2, 0.3)
    ->Apply(applyTargets);
BENCHMARK_CAPTURE(runBatch, Mandelbrot2Conjugate, 2, ZoruvorMath::Conjugate, false, -0.2, 0.1)
    ->Apply(applyTargets);
BENCHMARK_CAPTURE(runBatch, Mandelbrot2Absolute, 2, ZoruvorMath::Absolute, false, -0.2, -0.3)
    ->Apply(applyTargets);
BENCHMARK_CAPTURE(
    runBatch, Mandelbrot2AbsoluteImaginary, 2, ZoruvorMath::AbsoluteImaginary, false, -0.2, 0.3)
    ->Apply(applyTargets);
BENCHMARK_CAPTURE(runBatch, Mandelbrot3, 3, ZoruvorMath::Normal, false, -0.2, 0.3)
    ->Apply(applyTargets);
BENCHMARK_CAPTURE(runBatch, Mandelbrot4, 4, ZoruvorMath::Normal, false, -0.2, 0.3)
    ->Apply(applyTargets);
BENCHMARK_CAPTURE(runBatch, Mandelbrot5, 5, ZoruvorMath::Normal, false, -0.2, 0.3)
    ->Apply(applyTargets);
BENCHMARK_CAPTURE(runBatch, Mandelbrot6, 6, ZoruvorMath::Normal, false, -0.2, 0.3)
    ->Apply(applyTargets);
BENCHMARK_CAPTURE(runBatch, Julia2, 2, ZoruvorMath::Normal, true, 0.1, 0.1)->Apply(applyTargets);
