/*
 * Compares the program's PNG writer with Qt's encoder on identical pictures. Each benchmark
 * fetches a picture rendered before its timed loop, encodes it into a device that discards the
 * bytes, and reports the encoded size in MB from the last successful pass.
 */
#include "engine/PngWriter.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorServices.h"
#include "engine/testing/DefaultPicture.h"

#include <QIODevice>
#include <QImageWriter>

#include <benchmark/benchmark.h>

namespace {

// Counts what it is given and keeps none of it, so that only the encoding is
// timed.
class CountingDevice : public QIODevice
{
public:
    // QIODevice refuses writes until it is open, so the device opens itself.
    CountingDevice() { open(QIODevice::WriteOnly); }
    qint64 bytes = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        bytes += size;
        return size;
    }
};

// The default view rendered once per size, as an export makes it.
const QImage &rendered(int width, int height)
{
    static QImage image;
    // Only one picture is held: asking for another size renders again and changes what earlier
    // references see. Repeated calls for the same size, as the library makes while it settles the
    // iteration count, cost nothing.
    if (image.width() == width && image.height() == height)
        return image;
    TaskManager manager;
    ZoruvorServices::setTaskManager(&manager);
    image = renderDefaultPicture(QSize(width, height));
    // The manager is a local, so the services must let go of its pointer before it is destroyed.
    ZoruvorServices::setTaskManager(nullptr);
    return image;
}

void BM_WritePng(benchmark::State &state)
{
    const QImage &image = rendered(int(state.range(0)), int(state.range(1)));
    qint64 bytes = 0;
    for (auto _ : state) {
        CountingDevice device;
        if (!writePng(image, &device)) {
            state.SkipWithError("encoding failed");
            break;
        }
        bytes = device.bytes;
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

// Qt's own single-threaded encoder on the same picture, for comparison.
void BM_QtPng(benchmark::State &state)
{
    const QImage &image = rendered(int(state.range(0)), int(state.range(1)));
    qint64 bytes = 0;
    for (auto _ : state) {
        CountingDevice device;
        QImageWriter writer(&device, "png");
        if (!writer.write(image)) {
            state.SkipWithError("encoding failed");
            break;
        }
        bytes = device.bytes;
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

} // namespace

BENCHMARK(BM_WritePng)
    ->Args({1920, 1080})
    ->Args({8192, 8192})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtPng)
    ->Args({1920, 1080})
    ->Args({8192, 8192})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
