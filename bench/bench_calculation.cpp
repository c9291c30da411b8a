#include "engine/CalculationMethod.h"
#include "engine/testing/ZoruvorTypeValues.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One call of a method on a point inside the set runs the whole limit, so
// the rate counter is iterations of the inner loop per second.
void runInside(benchmark::State &state, const ZoruvorType &type, double x, double y)
{
    const std::unique_ptr<ZoruvorMath::CalculationMethod> method
        = ZoruvorUtils::createCalculationMethod(type);
    if (!method) {
        state.SkipWithError("no calculation method");
        return;
    }
    const int limit = static_cast<int>(state.range(0));
    if ((*method)(x, y, limit) != 0.0) {
        state.SkipWithError("point is not inside the set");
        return;
    }
    // The call is virtual and out of line, so it cannot be hoisted; only its
    // result needs keeping.
    for (auto _ : state)
        benchmark::DoNotOptimize((*method)(x, y, limit));
    state.counters["iterations"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * limit, benchmark::Counter::kIsRate);
}

void CalcMandelbrot2(benchmark::State &state, int formula, double x, double y)
{
    runInside(state, makeType(0, 0, 2, 0.0, formula), x, y);
}

void CalcMandelbrotFast(benchmark::State &state, int exponent, double x, double y)
{
    runInside(state, makeType(0, 0, exponent, 0.0, ZoruvorMath::Normal), x, y);
}

void CalcMandelbrotReal(benchmark::State &state, double exponent, double x, double y)
{
    runInside(state, makeType(0, 1, 0, exponent, ZoruvorMath::Normal), x, y);
}

void CalcJulia2(benchmark::State &state, double x, double y)
{
    runInside(state, makeType(1, 0, 2, 0.0, ZoruvorMath::Normal, QPointF(-0.123, 0.745)), x, y);
}

} // namespace

// Points inside the attracting region of each formula, away from the origin
// so that the orbit does real arithmetic.
BENCHMARK_CAPTURE(CalcMandelbrot2, Normal, ZoruvorMath::Normal, -0.2, 0.3)->Arg(1 << 20);
BENCHMARK_CAPTURE(CalcMandelbrot2, Conjugate, ZoruvorMath::Conjugate, -0.2, 0.1)->Arg(1 << 20);
BENCHMARK_CAPTURE(CalcMandelbrot2, Absolute, ZoruvorMath::Absolute, -0.2, -0.3)->Arg(1 << 20);
BENCHMARK_CAPTURE(CalcMandelbrot2, AbsoluteImaginary, ZoruvorMath::AbsoluteImaginary, -0.2, 0.3)
    ->Arg(1 << 20);
BENCHMARK_CAPTURE(CalcMandelbrotFast, Exponent3, 3, -0.2, 0.3)->Arg(1 << 20);
BENCHMARK_CAPTURE(CalcMandelbrotFast, Exponent6, 6, -0.2, 0.3)->Arg(1 << 20);
BENCHMARK_CAPTURE(CalcJulia2, Normal, 0.1, 0.1)->Arg(1 << 20);
BENCHMARK_CAPTURE(CalcMandelbrotReal, Exponent2_5, 2.5, -0.2, 0.3)->Arg(1 << 16);
