#include "engine/AdaptiveSampling.h"
#include "engine/CalculationMethod.h"
#include "engine/Colouring.h"
#include "engine/ImageCreator.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorServices.h"
#include "engine/testing/ViewParameters.h"

#include <QSemaphore>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Computes every sample of a strip directly, for comparison with the adaptive
// scheme; everything else (strips, queue, colouring) is the same.
class FullImageCreator : public ImageCreator
{
protected:
    void sampleStrip(const ZoruvorMath::Input &input, const ZoruvorMath::Output &output,
        const ZoruvorMath::CalculationMethod *method, int maxIterations, double) const override
    {
        for (int r = 0; r < output.height; ++r) {
            double *row = output.data + std::ptrdiff_t(r) * output.stride;
            for (int j = 0; j < output.width; ++j) {
                const int c = input.columnOffset + j;
                const double x = input.originX + input.cosStep * c + input.sinStep * r;
                const double y = input.originY - input.sinStep * c + input.cosStep * r;
                row[j] = (*method)(x, y, maxIterations);
            }
        }
    }
};

struct View
{
    double x;
    double y;
    double zoom;
};

// The default framing, a view at zoom 3 on the boundary of the seahorse
// valley, and the deep view of the speed comparisons (height 1e-4).
const View Views[] = {{-0.7, 0.0, -0.45}, {-0.743643887037151, 0.131825904205330, 3.0},
    {-0.743643887037151, 0.131825904205330, 4.0}};

// The depth whose limit at this zoom is `iterations`; the default depth for 0.
double depthFor(int iterations, double zoom)
{
    if (iterations <= 0)
        return ZoruvorUtils::defaultGeneratorSettings().depth;
    double depth = std::log10(iterations / std::max(zoom + 1.45, 1.0));
    while (ZoruvorMath::iterationLimit(depth, zoom) < iterations)
        depth = std::nextafter(depth, 100.0);
    while (ZoruvorMath::iterationLimit(depth, zoom) > iterations)
        depth = std::nextafter(depth, -100.0);
    return depth;
}

template<typename Creator>
void renderImage(benchmark::State &state)
{
    const View view = Views[state.range(0)];
    const QSize size(int(state.range(1)), int(state.range(2)));
    CalculationSettings settings = ZoruvorUtils::defaultGeneratorSettings();
    settings.depth = depthFor(int(state.range(3)), view.zoom);
    TaskManager manager;
    ZoruvorServices::setTaskManager(&manager);
    Position position;
    position.center = QPointF(view.x, view.y);
    position.zoom = view.zoom;
    for (auto _ : state) {
        Creator creator;
        if (!creator.setResolution(size)) {
            state.SkipWithError("image allocation failed");
            break;
        }
        creator.setParameters(mandelbrot(), position);
        creator.setColorSettings(
            ZoruvorUtils::defaultGradient(), Qt::black, ZoruvorUtils::defaultColorMapping());
        creator.setGeneratorSettings(settings);
        creator.setViewSettings(ZoruvorUtils::defaultViewSettings());
        QSemaphore done;
        QObject::connect(&creator, &ImageCreator::completed, [&done] { done.release(); });
        creator.start();
        done.acquire();
        benchmark::DoNotOptimize(creator.image().constBits());
    }
    ZoruvorServices::setTaskManager(nullptr);
    state.counters["workers"] = manager.workerCount();
    state.counters["limit"] = ZoruvorMath::iterationLimit(settings.depth, view.zoom);
    state.counters["pixels/s"] = benchmark::Counter(
        double(size.width()) * size.height(), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ImageCreator(benchmark::State &state)
{
    renderImage<ImageCreator>(state);
}

void BM_ImageCreatorEverySample(benchmark::State &state)
{
    renderImage<FullImageCreator>(state);
}

} // namespace

// Arguments: view (0 default, 1 zoom 3 near the boundary, 2 the deep view),
// width, height, iterations (0: the default depth).
BENCHMARK(BM_ImageCreator)
    ->Args({0, 1920, 1080, 0})
    ->Args({0, 1920, 1080, 20000})
    ->Args({1, 1920, 1080, 0})
    ->Args({2, 1920, 1080, 5000})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageCreatorEverySample)
    ->Args({0, 1920, 1080, 0})
    ->Args({1, 1920, 1080, 0})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
// One 8192 x 8192 export, for the peak memory (run alone under /usr/bin/time -v).
BENCHMARK(BM_ImageCreator)
    ->Name("BM_ImageCreator8192")
    ->Args({0, 8192, 8192, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
