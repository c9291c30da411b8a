/*
 * Times the filling of the gradient table and the colouring of a full-HD sample field into an
 * image. A fixture built once supplies the samples, table and target, and the draw benchmark runs
 * the same field at four anti-aliasing levels, plus one mirrored and reversed run. Setup stays
 * outside the timed loops.
 */
#include "engine/Colouring.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace ZoruvorUtils;

namespace {

// A full-HD view of a smooth escape-time-like field with an inside region,
// as the view calculator hands it over: two samples wider and taller.
struct DrawFixture
{
    static constexpr int Width = 1920;
    static constexpr int Height = 1080;

    DrawFixture()
        : values(size_t(Width + 2) * (Height + 2))
        , table(size_t(gradientCacheSize))
        , image(Width, Height, QImage::Format_RGB32)
    {
        for (int y = 0; y < Height + 2; ++y) {
            for (int x = 0; x < Width + 2; ++x) {
                const double u = (x - 700.0) / 400.0;
                const double v = (y - 540.0) / 400.0;
                const double r = std::sqrt(u * u + v * v);
                // The inside region is exactly 0.0 while outside values stay above 20, so the two
                // cannot meet: at r = 0.6 the logarithm term gives 18.8, plus 5, less at most 3
                // for the ripple. At x = 1100, y = 540, u is 1 and v is 0, giving about 34.0.
                values[size_t(y) * (Width + 2) + x] = r < 0.6
                    ? 0.0
                    : 5.0 + 40.0 * std::log1p(r) + 3.0 * std::sin(u * 9.0) * std::cos(v * 7.0);
            }
        }
        data.setBuffer(values.data(), Width + 2, QSize(Width + 2, Height + 2));
        fillGradientCache(defaultGradient(), table.data(), gradientCacheSize);
        image.fill(0u);
    }

    std::vector<double> values;
    std::vector<uint> table;
    ZoruvorData data;
    QImage image;
};

void BM_DrawImage(benchmark::State &state, AntiAliasing level, bool mirrored)
{
    // Static, so the fixture is built on the first call only and its cost stays out of the timed
    // loop.
    static DrawFixture f;
    ColorSettings settings;
    settings.mirrored = mirrored;
    settings.reversed = mirrored;
    settings.scale = 0.076;
    settings.offset = 0.2;
    const ColorMapper mapper(f.table.data(), gradientCacheSize, 0xff000000u, settings);
    const QRect source(0, 0, DrawFixture::Width, DrawFixture::Height);
    for (auto _ : state) {
        drawImage(f.image, &f.data, source, mapper, level);
        benchmark::ClobberMemory();
    }
    const double pixels = double(DrawFixture::Width) * DrawFixture::Height;
    // A frame is 2.0736 million pixels and the rate divides by the measured time, so 100
    // iterations in one second report 207.36.
    state.counters["Mpixels"] = benchmark::Counter(
        pixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

} // namespace

// The colour table of every change of the colour settings and of every export.
void BM_FillGradientCache(benchmark::State &state)
{
    const Gradient gradient = defaultGradient();
    std::vector<uint> table(static_cast<size_t>(gradientCacheSize));
    for (auto _ : state) {
        fillGradientCache(gradient, table.data(), gradientCacheSize);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_FillGradientCache)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrawImage, None, AntiAliasing::None, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawImage, Low, AntiAliasing::Low, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawImage, Medium, AntiAliasing::Medium, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawImage, High, AntiAliasing::High, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawImage, MediumMirroredReversed, AntiAliasing::Medium, true)
    ->Unit(benchmark::kMillisecond);
