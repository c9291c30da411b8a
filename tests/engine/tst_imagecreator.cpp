#include "engine/AdaptiveSampling.h"
#include "engine/CalculationMethod.h"
#include "engine/ColorMapper.h"
#include "engine/Colouring.h"
#include "engine/ImageCreator.h"
#include "engine/Task.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorServices.h"
#include "engine/testing/ViewParameters.h"
#include "support/GateTask.h"
#include "support/PlainIteration.h"
#include "support/TestSemaphore.h"

#include <QThread>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The progress values of a run of `strips` strips: 1, 2, ... strips.
QList<int> countTo(int strips)
{
    QList<int> values;
    for (int i = 1; i <= strips; ++i)
        values.append(i);
    return values;
}

// Collects the signals on the test thread (connected queued).
class Receiver : public QObject
{
    Q_OBJECT

public:
    explicit Receiver(ImageCreator *creator)
    {
        connect(creator, &ImageCreator::progressChanged, this, &Receiver::onProgress,
            Qt::QueuedConnection);
        connect(
            creator, &ImageCreator::completed, this, &Receiver::onCompleted, Qt::QueuedConnection);
    }
    QList<int> progress;
    int completions = 0;

private slots:
    void onProgress(int value) { progress.append(value); }
    void onCompleted() { ++completions; }
};

// Records what each strip is asked to sample instead of sampling it.
class RecordingCreator : public ImageCreator
{
public:
    struct Strip
    {
        ZoruvorMath::Input input;
        int width;
        int stride;
        int height;
        int maxIterations;
        double detail;
    };
    QList<Strip> strips() const
    {
        std::lock_guard<std::mutex> locker(m_recordMutex);
        return m_recorded;
    }

protected:
    void sampleStrip(const ZoruvorMath::Input &input, const ZoruvorMath::Output &output,
        const ZoruvorMath::CalculationMethod *, int maxIterations, double detail) const override
    {
        std::lock_guard<std::mutex> locker(m_recordMutex);
        m_recorded.append(
            {input, output.width, output.stride, output.height, maxIterations, detail});
    }

private:
    mutable std::mutex m_recordMutex;
    mutable QList<Strip> m_recorded;
};

// Holds every strip in its sampling until released.
class GatedCreator : public ImageCreator
{
public:
    GatedCreator(TestSemaphore *entered, TestSemaphore *open, std::atomic<int> *finished)
        : m_entered(entered)
        , m_open(open)
        , m_finished(finished)
    { }

protected:
    void sampleStrip(const ZoruvorMath::Input &, const ZoruvorMath::Output &,
        const ZoruvorMath::CalculationMethod *, int, double) const override
    {
        // Only what lives outside the object is touched after the wait: the
        // generator may be under destruction by then.
        TestSemaphore *const e = m_entered;
        TestSemaphore *const o = m_open;
        std::atomic<int> *const f = m_finished;
        e->release();
        o->acquire();
        ++*f;
    }

private:
    TestSemaphore *const m_entered;
    TestSemaphore *const m_open;
    std::atomic<int> *const m_finished;
};

// Signals when a worker has entered the sampling of a strip, then samples as
// the generator does.
class SignallingCreator : public ImageCreator
{
public:
    explicit SignallingCreator(TestSemaphore *entered)
        : m_entered(entered)
    { }

protected:
    void sampleStrip(const ZoruvorMath::Input &input, const ZoruvorMath::Output &output,
        const ZoruvorMath::CalculationMethod *method, int maxIterations,
        double detail) const override
    {
        m_entered->release();
        ImageCreator::sampleStrip(input, output, method, maxIterations, detail);
    }

private:
    TestSemaphore *const m_entered;
};

// Holds the sampling of the strips above a plane height until released,
// then samples as the generator does.
class HoldingCreator : public ImageCreator
{
public:
    HoldingCreator(TestSemaphore *open, double below)
        : m_open(open)
        , m_below(below)
    { }

protected:
    void sampleStrip(const ZoruvorMath::Input &input, const ZoruvorMath::Output &output,
        const ZoruvorMath::CalculationMethod *method, int maxIterations,
        double detail) const override
    {
        if (input.originY < m_below) {
            m_open->acquire();
            m_open->release(); // for the strip's other parts
        }
        ImageCreator::sampleStrip(input, output, method, maxIterations, detail);
    }

private:
    TestSemaphore *const m_open;
    const double m_below;
};

struct View
{
    QSize size;
    QPointF center;
    double zoom;
    double angle;
};

void configure(ImageCreator &creator, const View &view, double detail, AntiAliasing level)
{
    QVERIFY(creator.setResolution(view.size));
    Position position;
    position.center = view.center;
    position.zoom = view.zoom;
    position.angle = view.angle;
    creator.setParameters(mandelbrot(), position);
    creator.setColorSettings(
        ZoruvorUtils::defaultGradient(), QColor(10, 20, 30), ZoruvorUtils::defaultColorMapping());
    CalculationSettings settings;
    settings.depth = 2.5;
    settings.detail = detail;
    creator.setGeneratorSettings(settings);
    RenderSettings render;
    render.antiAliasing = int(level);
    creator.setViewSettings(render);
}

} // namespace

class TestImageCreator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stripCount_data();
    void stripCount();
    void refusedSizes_data();
    void refusedSizes();
    void allocationFailureIsReported();
    void progressInOrderThenOneCompletion();
    void pixelsMatchDirectSamples_data();
    void pixelsMatchDirectSamples();
    void quarterTurnTurnsThePicture();
    void stripGeometry();
    void middleStripsFirstLastInParts();
    void imageWhileRunningHoldsFinishedStrips();
    void withoutColoursOrMethod_data();
    void withoutColoursOrMethod();
    void destroyedWhileQueued();
    void destroyedRightAfterStart();
    void queueDestroyedFirst();
    void picturesMatchPlainPath_data();
    void picturesMatchPlainPath();
    void extremeZoomStopsQuickly_data();
    void extremeZoomStopsQuickly();

private:
    std::unique_ptr<TaskManager> m_manager;
};

void TestImageCreator::init()
{
    m_manager = std::make_unique<TaskManager>(4);
    ZoruvorServices::setTaskManager(m_manager.get());
}

void TestImageCreator::cleanup()
{
    m_manager.reset();
    ZoruvorServices::setTaskManager(nullptr);
}

void TestImageCreator::stripCount_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("strips");
    QTest::newRow("800x600") << QSize(800, 600) << 11;
    QTest::newRow("32x32") << QSize(32, 32) << 1;
    QTest::newRow("8192x8192") << QSize(8192, 8192) << 139;
    QTest::newRow("height 57: grid of 59 rows") << QSize(100, 57) << 1;
    QTest::newRow("height 58: a last strip of one row") << QSize(100, 58) << 2;
    QTest::newRow("1x1") << QSize(1, 1) << 1;
    QTest::newRow("one row") << QSize(5000, 1) << 1;
}

void TestImageCreator::stripCount()
{
    QFETCH(QSize, size);
    QFETCH(int, strips);
    ImageCreator creator;
    QCOMPARE(creator.totalTasks(), 0);
    QVERIFY(creator.setResolution(size));
    QCOMPARE(creator.totalTasks(), strips);
    QCOMPARE(creator.image().size(), size);
    QCOMPARE(creator.image().format(), QImage::Format_RGB32);
}

void TestImageCreator::refusedSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("empty") << QSize(0, 10);
    QTest::newRow("no height") << QSize(10, 0);
    QTest::newRow("negative") << QSize(-5, 5);
    QTest::newRow("too wide") << QSize(ImageCreator::MaxImageSide + 1, 1);
    QTest::newRow("too many pixels")
        << QSize(ImageCreator::MaxImageSide, ImageCreator::MaxImageSide);
}

void TestImageCreator::refusedSizes()
{
    QFETCH(QSize, size);
    ImageCreator creator;
    QVERIFY(creator.setResolution(QSize(10, 10)));
    QVERIFY(!creator.setResolution(size));
    QCOMPARE(creator.totalTasks(), 0);
    QVERIFY(creator.image().isNull());

    // Starting with nothing to do completes at once instead of never.
    int completions = 0;
    connect(&creator, &ImageCreator::completed, [&completions] { ++completions; });
    creator.start();
    QCOMPARE(completions, 1);
}

void TestImageCreator::allocationFailureIsReported()
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__) || defined(ZORUVOR_ASAN)
    // Under a sanitizer the huge allocation is reported (and ends the test)
    // instead of failing.
    QSKIP("the sanitizer's allocator aborts instead of failing an allocation");
#endif
    // Cap the address space a little above what the process uses, so that a
    // 1 GiB picture within the size bounds cannot be had.
    rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_AS, &saved), 0);
    QFile statm("/proc/self/statm");
    QVERIFY(statm.open(QIODevice::ReadOnly));
    const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
    QVERIFY(pages > 0);
    rlimit capped = saved;
    capped.rlim_cur = rlim_t(pages * sysconf(_SC_PAGESIZE) + (256 << 20));
    QCOMPARE(setrlimit(RLIMIT_AS, &capped), 0);
    ImageCreator creator;
    const bool allocated = creator.setResolution(QSize(16384, 16384));
    setrlimit(RLIMIT_AS, &saved);

    QVERIFY(!allocated);
    QCOMPARE(creator.totalTasks(), 0);
    QVERIFY(creator.image().isNull());
}

void TestImageCreator::progressInOrderThenOneCompletion()
{
    ImageCreator creator;
    configure(
        creator, {QSize(800, 600), QPointF(-0.7, 0.0), -0.45, 0.0}, 0.9, AntiAliasing::Medium);
    Receiver receiver(&creator);
    creator.start();
    QTRY_COMPARE(receiver.completions, 1);
    QCOMPARE(receiver.progress, countTo(11));

    // Starting a finished generator again has nothing left to do.
    creator.start();
    QTRY_COMPARE(receiver.completions, 2);
    QCOMPARE(receiver.progress.size(), 11);
}

void TestImageCreator::pixelsMatchDirectSamples_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("None") << int(AntiAliasing::None);
    QTest::newRow("Medium, across the strip boundary") << int(AntiAliasing::Medium);
    QTest::newRow("High") << int(AntiAliasing::High);
}

void TestImageCreator::pixelsMatchDirectSamples()
{
    QFETCH(int, level);
    // 48 x 64 at zoom 0: a sample spacing of 1/64 and a centre in halves and
    // quarters, so that every plane point is exact in binary whatever the order
    // of arithmetic. Two strips: sample rows 0..60 and 59..65.
    const int width = 48, height = 64;
    const QPointF center(-0.5, 0.25);
    // A negative detail level refines everywhere: every sample is computed.
    ImageCreator creator;
    configure(creator, {QSize(width, height), center, 0.0, 0.0}, -1.0, AntiAliasing(level));
    QCOMPARE(creator.totalTasks(), 2);
    Receiver receiver(&creator);
    creator.start();
    QTRY_COMPARE(receiver.completions, 1);

    // The grid straight from the method: sample (r, c) is the centre of image
    // pixel (c - 1, r - 1).
    const int columns = 3 * (width / 3) + 4, rows = height + 2;
    const double spacing = 1.0 / height;
    const auto method = ZoruvorUtils::createCalculationMethod(mandelbrot());
    QVERIFY(method);
    const int limit = int(std::pow(10.0, 2.5) * 1.45);
    std::vector<double> grid(size_t(columns) * rows);
    bool inside = false, outside = false;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const double x = center.x() + (c - 1 + 0.5 - width / 2.0) * spacing;
            const double y = center.y() + (r - 1 + 0.5 - height / 2.0) * spacing;
            const double v = (*method)(x, y, limit);
            grid[size_t(r) * columns + c] = v;
            (v == 0.0 ? inside : outside) = true;
        }
    }
    QVERIFY(inside && outside);
    ZoruvorData data;
    data.setBuffer(grid.data(), columns, QSize(columns, rows));
    std::vector<uint> table(ImageCreator::ColorTableSize);
    ZoruvorUtils::fillGradientCache(
        ZoruvorUtils::defaultGradient(), table.data(), int(table.size()));
    const ZoruvorUtils::ColorMapper mapper(table.data(), int(table.size()),
        QColor(10, 20, 30).rgb(), ZoruvorUtils::defaultColorMapping());
    QImage expected(width, height, QImage::Format_RGB32);
    expected.fill(Qt::magenta);
    ZoruvorUtils::drawImage(
        expected, &data, QRect(0, 0, width, height), mapper, AntiAliasing(level));

    const QImage image = creator.image();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (image.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QString("pixel (%1, %2): %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(image.pixel(x, y), 0, 16)
                                     .arg(expected.pixel(x, y), 0, 16)));
        }
    }
}

void TestImageCreator::quarterTurnTurnsThePicture()
{
    const int n = 66;
    ImageCreator plain, turned;
    configure(plain, {QSize(n, n), QPointF(-0.6, 0.3), 0.3, 0.0}, -1.0, AntiAliasing::None);
    configure(turned, {QSize(n, n), QPointF(-0.6, 0.3), 0.3, 90.0}, -1.0, AntiAliasing::None);
    Receiver r1(&plain), r2(&turned);
    plain.start();
    turned.start();
    QTRY_COMPARE(r1.completions, 1);
    QTRY_COMPARE(r2.completions, 1);

    // At 90 degrees pixel (x, y) shows the plane point of pixel (y, n - 1 - x)
    // at 0 degrees. cos(90 degrees) is not exactly 0, so a rare pixel on a
    // colour step may differ.
    const QImage a = plain.image(), b = turned.image();
    int differing = 0;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x)
            differing += b.pixel(x, y) != a.pixel(y, n - 1 - x);
    }
    QVERIFY2(differing <= n * n / 200, qPrintable(QString::number(differing)));
    QVERIFY(a != b);
}

void TestImageCreator::stripGeometry()
{
    // Odd sizes, a zoom other than 0 and a turn: the image centre, the sample
    // spacing and the turn must come out as the position says.
    const int width = 47, height = 101;
    // Values for which a change in the order of the origin's sums shows.
    const QPointF center(0.285, 0.0113);
    const double zoom = -0.3, angle = 30.0;
    RecordingCreator creator;
    configure(creator, {QSize(width, height), center, zoom, angle}, 0.9, AntiAliasing::Medium);
    Receiver receiver(&creator);
    creator.start();
    QTRY_COMPARE(receiver.completions, 1);

    QList<RecordingCreator::Strip> strips = creator.strips();
    QCOMPARE(strips.size(), 2); // sample rows 0..60 and 59..104
    std::sort(strips.begin(), strips.end(),
        [](const RecordingCreator::Strip &a, const RecordingCreator::Strip &b) {
            return a.height > b.height;
        });
    const int firstRows[2] = {0, 59};
    const int heights[2] = {61, 46};
    for (int i = 0; i < 2; ++i) {
        const RecordingCreator::Strip &strip = strips[i];
        QCOMPARE(strip.height, heights[i]);
        QCOMPARE(strip.width, 49);
        QCOMPARE(strip.stride, 49);
        QCOMPARE(strip.maxIterations, 363); // int(10^2.5 x 1.15)
        QCOMPARE(strip.detail, 0.9);

        // The plane height of the image's rows is 10^-zoom, turned by the angle.
        const ZoruvorMath::Input &in = strip.input;
        QVERIFY(qAbs(std::hypot(in.sinStep, in.cosStep) * height / std::pow(10.0, -zoom) - 1.0)
            < 1e-14);
        QVERIFY(qAbs(std::atan2(in.sinStep, in.cosStep) * 180.0 / M_PI - angle) < 1e-12);

        // The origin in the order of arithmetic the renderings rely on.
        const double colOff = 0.0 - width / 2.0 - 0.5;
        const double rowOff = firstRows[i] - height / 2.0 - 0.5;
        QVERIFY(in.originX == (in.cosStep * colOff + center.x()) + in.sinStep * rowOff);
        QVERIFY(in.originY == (center.y() - colOff * in.sinStep) + rowOff * in.cosStep);
    }

    // Sample (51, 24) of the first strip is the centre of the image's middle
    // pixel (23, 50), which shows the position's centre.
    const ZoruvorMath::Input &first = strips[0].input;
    QVERIFY(qAbs(first.originX + first.cosStep * 24 + first.sinStep * 51 - center.x()) < 1e-14);
    QVERIFY(qAbs(first.originY - first.sinStep * 24 + first.cosStep * 51 - center.y()) < 1e-14);
}

void TestImageCreator::middleStripsFirstLastInParts()
{
    // One worker takes the units in the order they are handed out.
    m_manager = std::make_unique<TaskManager>(1);
    ZoruvorServices::setTaskManager(m_manager.get());
    RecordingCreator creator;
    configure(creator, {QSize(300, 600), QPointF(-0.7, 0.0), -0.45, 0.0}, 0.9, AntiAliasing::Low);
    QCOMPARE(creator.totalTasks(), 11);
    Receiver receiver(&creator);
    creator.start();
    QTRY_COMPARE(receiver.completions, 1);
    QCOMPARE(receiver.progress, countTo(11));

    // Each strip's origin, top to bottom, tells which strip a unit sampled.
    const QList<RecordingCreator::Strip> units = creator.strips();
    QList<double> origins;
    for (const RecordingCreator::Strip &unit : units) {
        if (!origins.contains(unit.input.originY))
            origins.append(unit.input.originY);
    }
    QCOMPARE(origins.size(), 11);
    std::sort(origins.begin(), origins.end());
    QList<int> order;
    for (const RecordingCreator::Strip &unit : units)
        order.append(origins.indexOf(unit.input.originY));
    // From the middle outwards; the last quarter in two parts each, which
    // together cover the strip's 304 columns with one shared column.
    QCOMPARE(order, QList<int>({5, 4, 6, 3, 7, 2, 8, 1, 9, 9, 0, 0, 10, 10}));
    for (int u = 0; u < units.size(); ++u) {
        const RecordingCreator::Strip &unit = units.at(u);
        if (u < 8) {
            QCOMPARE(unit.width, 304);
            continue;
        }
        const RecordingCreator::Strip &first = units.at(u & ~1);
        const RecordingCreator::Strip &second = units.at(u | 1);
        QCOMPARE(first.input.columnOffset, 0);
        QCOMPARE(second.input.columnOffset, first.width - 1);
        QCOMPARE(first.width + second.width - 1, 304);
    }
}

void TestImageCreator::imageWhileRunningHoldsFinishedStrips()
{
    // Four strips; the top one (plane y about -1.42) waits.
    TestSemaphore open;
    HoldingCreator creator(&open, -1.0);
    configure(
        creator, {QSize(300, 180), QPointF(-0.7, 0.0), -0.45, 0.0}, 0.9, AntiAliasing::Medium);
    QCOMPARE(creator.totalTasks(), 4);
    Receiver receiver(&creator);
    creator.start();
    QTRY_COMPARE(receiver.progress.size(), 3);
    const QImage during = creator.image();
    open.release();
    QTRY_COMPARE(receiver.completions, 1);
    const QImage image = creator.image();

    // A copy of its own: the strip finished since has not changed it.
    QCOMPARE(during.size(), image.size());
    bool drawnSince = false;
    for (int y = 0; y < 59; ++y) {
        for (int x = 0; x < 300; ++x) {
            QCOMPARE(during.pixel(x, y), 0xff000000u);
            drawnSince = drawnSince || image.pixel(x, y) != 0xff000000u;
        }
    }
    QVERIFY(drawnSince);
    for (int y = 59; y < 180; ++y)
        QVERIFY(std::memcmp(during.constScanLine(y), image.constScanLine(y), 300 * 4) == 0);
}

void TestImageCreator::withoutColoursOrMethod_data()
{
    QTest::addColumn<bool>("hasMethod");
    QTest::addColumn<bool>("hasColours");
    QTest::addColumn<uint>("colour");
    QTest::newRow("no colour settings: black") << true << false << 0xff000000u;
    QTest::newRow("no method: background") << false << true << 0xffff0000u;
    QTest::newRow("neither") << false << false << 0xff000000u;
}

void TestImageCreator::withoutColoursOrMethod()
{
    QFETCH(bool, hasMethod);
    QFETCH(bool, hasColours);
    QFETCH(uint, colour);
    ImageCreator creator;
    QVERIFY(creator.setResolution(QSize(40, 130)));
    creator.setParameters(
        hasMethod ? mandelbrot() : ZoruvorType(), ZoruvorUtils::defaultPosition(mandelbrot()));
    creator.setGeneratorSettings(ZoruvorUtils::defaultGeneratorSettings());
    if (hasColours)
        creator.setColorSettings(
            ZoruvorUtils::defaultGradient(), Qt::red, ZoruvorUtils::defaultColorMapping());
    Receiver receiver(&creator);
    creator.start();
    QTRY_COMPARE(receiver.completions, 1);
    QCOMPARE(receiver.progress.size(), creator.totalTasks());
    const QImage image = creator.image();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), colour);
    }
}

void TestImageCreator::destroyedWhileQueued()
{
    m_manager = std::make_unique<TaskManager>(1);
    ZoruvorServices::setTaskManager(m_manager.get());
    GateTask gate;
    m_manager->addTasks(&gate, 1);
    gate.entered.acquire();

    std::atomic<int> completions {0};
    QList<int> progress;
    {
        ImageCreator creator;
        configure(
            creator, {QSize(200, 600), QPointF(-0.7, 0.0), -0.45, 0.0}, 0.9, AntiAliasing::Low);
        connect(&creator, &ImageCreator::completed, [&completions] { ++completions; });
        connect(&creator, &ImageCreator::progressChanged,
            [&progress](int value) { progress.append(value); });
        creator.start();
    } // every strip still queued: all removed, nothing to wait for
    gate.open.release();
    // The destructor reports the strips it removed as finished with.
    QCOMPARE(progress, QList<int>({11}));
    m_manager.reset(); // joins; a left-over entry would run on a dead generator
    QCOMPARE(completions.load(), 0);
}

void TestImageCreator::destroyedRightAfterStart()
{
    // Every worker (four) holds a strip; the other 17 strips are queued.
    TestSemaphore entered, open;
    std::atomic<int> finished {0};
    std::atomic<int> completions {0};
    QList<int> progress;
    auto creator = std::make_unique<GatedCreator>(&entered, &open, &finished);
    configure(
        *creator, {QSize(300, 1200), QPointF(-0.7, 0.0), -0.45, 0.0}, 0.9, AntiAliasing::Medium);
    QCOMPARE(creator->totalTasks(), 21);
    connect(creator.get(), &ImageCreator::completed, [&completions] { ++completions; });
    // Called directly by the destructor once the queued strips are removed:
    // only then may the running ones finish.
    connect(creator.get(), &ImageCreator::progressChanged, [&](int value) {
        progress.append(value);
        open.release(100);
    });
    creator->start();
    entered.acquire(4);

    creator.reset(); // removes the queued strips and waits for the running ones
    QCOMPARE(finished.load(), 4);
    QCOMPARE(progress, QList<int>({17}));
    QCOMPARE(completions.load(), 0);
    QVERIFY(!entered.tryAcquire(1, 20)); // no queued strip ran
}

void TestImageCreator::queueDestroyedFirst()
{
    m_manager = std::make_unique<TaskManager>(1);
    ZoruvorServices::setTaskManager(m_manager.get());
    GateTask gate;
    m_manager->addTasks(&gate, 1);
    gate.entered.acquire();

    ImageCreator creator;
    configure(creator, {QSize(60, 200), QPointF(-0.7, 0.0), -0.45, 0.0}, 0.9, AntiAliasing::None);
    int aborts = 0;
    connect(&creator, &ImageCreator::aborted, [&aborts] { ++aborts; });
    creator.start();

    std::thread releaser([&gate] {
        QThread::msleep(50);
        gate.open.release();
    });
    m_manager.reset();
    releaser.join();
    QCOMPARE(aborts, 1);
    QCOMPARE(ZoruvorServices::taskManager(), nullptr);

    // Without a queue the remaining strips are rendered on this thread.
    Receiver receiver(&creator);
    creator.start();
    QTRY_COMPARE(receiver.completions, 1);
    QCOMPARE(receiver.progress.last(), creator.totalTasks());
} // the destructor has nothing to wait for

void TestImageCreator::picturesMatchPlainPath_data()
{
    QTest::addColumn<ZoruvorType>("type");
    QTest::addColumn<QPointF>("center");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("filter");

    ZoruvorType julia3 = mandelbrot(3);
    julia3.set = ZoruvorType::Julia;
    julia3.formula = ZoruvorMath::Conjugate;
    julia3.juliaPoint = QPointF(-0.35, 0.52);
    ZoruvorType ship = mandelbrot(2);
    ship.formula = ZoruvorMath::Absolute;
    // Wide enough that the strips are computed in parts on four workers.
    const QSize size(640, 360);
    const int medium = int(AntiAliasing::Medium);
    QTest::newRow("default view") << mandelbrot() << QPointF(-0.7, 0.0) << -0.45 << 0.0 << 316
                                  << size << medium;
    QTest::newRow("deep view") << mandelbrot() << QPointF(-0.743643887037151, 0.131825904205330)
                               << 4.0 << 0.0 << 5000 << size << medium;
    // The two views of the speed comparisons, at their size.
    QTest::newRow("default view, 1920x1080")
        << mandelbrot() << QPointF(-0.7, 0.0) << -0.45 << 0.0 << 316 << QSize(1920, 1080) << medium;
    QTest::newRow("deep view, 1920x1080")
        << mandelbrot() << QPointF(-0.743643887037151, 0.131825904205330) << 4.0 << 0.0 << 5000
        << QSize(1920, 1080) << medium;
    QTest::newRow("default view, 20000 iterations, odd size")
        << mandelbrot() << QPointF(-0.7, 0.0) << -0.45 << 0.0 << 20000 << QSize(331, 187) << medium;
    // Orbits near the boundary that settle slowly, ended by the proof.
    QTest::newRow("seahorse valley, 20000 iterations")
        << mandelbrot() << QPointF(-0.7436, 0.1318) << 2.0 << 0.0 << 20000 << QSize(320, 180)
        << medium;
    QTest::newRow("julia 3 conjugate, turned")
        << julia3 << QPointF(0.1, -0.05) << 0.2 << 30.0 << 1000 << size << medium;
    // Every filter across the seams between the parts of a strip.
    QTest::newRow("default view, no anti-aliasing")
        << mandelbrot() << QPointF(-0.7, 0.0) << -0.45 << 0.0 << 316 << size
        << int(AntiAliasing::None);
    QTest::newRow("deep view, low anti-aliasing")
        << mandelbrot() << QPointF(-0.743643887037151, 0.131825904205330) << 4.0 << 0.0 << 5000
        << size << int(AntiAliasing::Low);
    QTest::newRow("deep view, high anti-aliasing")
        << mandelbrot() << QPointF(-0.743643887037151, 0.131825904205330) << 4.0 << 0.0 << 5000
        << size << int(AntiAliasing::High);
    QTest::newRow("burning ship") << ship << QPointF(-1.76, -0.03) << 1.5 << 0.0 << 2000 << size
                                  << medium;
}

// The generator's picture (batches, SIMD, cycle exit, strips in parts) has
// the pixels of the plain path: every strip sampled point by point with the
// plain loop, then coloured.
void TestImageCreator::picturesMatchPlainPath()
{
    QFETCH(ZoruvorType, type);
    QFETCH(QPointF, center);
    QFETCH(double, zoom);
    QFETCH(double, angle);
    QFETCH(int, limit);
    QFETCH(QSize, size);
    QFETCH(int, filter);

    // The depth that gives the limit at this zoom.
    double depth = std::log10(limit / std::max(zoom + 1.45, 1.0));
    while (ZoruvorMath::iterationLimit(depth, zoom) < limit)
        depth = std::nextafter(depth, 100.0);
    while (ZoruvorMath::iterationLimit(depth, zoom) > limit)
        depth = std::nextafter(depth, -100.0);
    QCOMPARE(ZoruvorMath::iterationLimit(depth, zoom), limit);

    const CalculationSettings calculation = ZoruvorUtils::defaultGeneratorSettings();
    RenderSettings render = ZoruvorUtils::defaultViewSettings();
    render.antiAliasing = filter;
    Position position;
    position.center = center;
    position.zoom = zoom;
    position.angle = angle;
    ImageCreator creator;
    QVERIFY(creator.setResolution(size));
    creator.setParameters(type, position);
    creator.setColorSettings(
        ZoruvorUtils::defaultGradient(), QColor(10, 20, 30), ZoruvorUtils::defaultColorMapping());
    CalculationSettings settings = calculation;
    settings.depth = depth;
    creator.setGeneratorSettings(settings);
    creator.setViewSettings(render);
    Receiver receiver(&creator);
    creator.start();
    QTRY_COMPARE_WITH_TIMEOUT(receiver.completions, 1, 60000);

    PlainIteration plain;
    plain.julia = type.set == ZoruvorType::Julia;
    plain.exponent = type.integerExponent;
    plain.formula = ZoruvorMath::Formula(type.formula);
    plain.cx = type.juliaPoint.x();
    plain.cy = type.juliaPoint.y();
    const PlainMethod method(plain);
    std::vector<uint> table(ImageCreator::ColorTableSize);
    ZoruvorUtils::fillGradientCache(
        ZoruvorUtils::defaultGradient(), table.data(), int(table.size()));
    const ZoruvorUtils::ColorMapper mapper(table.data(), int(table.size()),
        QColor(10, 20, 30).rgb(), ZoruvorUtils::defaultColorMapping());
    const AntiAliasing level = AntiAliasing(render.antiAliasing);

    // The strips of the picture: 61 sample rows every 59, as the generator
    // cuts them, with the geometry it gives them.
    const int width = size.width(), height = size.height();
    const int columns = 3 * (width / 3) + 4;
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(Qt::magenta);
    for (int y1 = 0; y1 < height + 2; y1 += 59) {
        const int left = height + 2 - y1;
        const int rows = left >= 61 ? 61 : left + 2 - ((left + 1) % 3);
        const double s = std::pow(10.0, -zoom) / height;
        const double a = angle * M_PI / 180.0;
        ZoruvorMath::Input input;
        input.sinStep = std::sin(a) * s;
        input.cosStep = std::cos(a) * s;
        const double colOff = 0.0 - width / 2.0 - 0.5;
        const double rowOff = y1 - height / 2.0 - 0.5;
        input.originX = (input.cosStep * colOff + center.x()) + input.sinStep * rowOff;
        input.originY = (center.y() - colOff * input.sinStep) + rowOff * input.cosStep;
        std::vector<double> buffer(size_t(columns) * rows);
        ZoruvorMath::Output output;
        output.data = buffer.data();
        output.stride = columns;
        output.width = columns;
        output.height = rows;
        plainSampleWindow(input, output, method, limit, calculation.detail);
        ZoruvorData data;
        data.setBuffer(buffer.data(), columns, QSize(columns, rows));
        const int sourceHeight = std::min(rows - 2, height - y1);
        if (sourceHeight > 0)
            ZoruvorUtils::drawImage(
                expected, QPoint(0, y1), &data, QRect(0, 0, width, sourceHeight), mapper, level);
        if (left < 61)
            break;
    }

    const QImage image = creator.image();
    for (int y = 0; y < height; ++y) {
        if (std::memcmp(image.constScanLine(y), expected.constScanLine(y), size_t(width) * 4) != 0)
            QFAIL(qPrintable(QString("row %1 differs").arg(y)));
    }
}

void TestImageCreator::extremeZoomStopsQuickly_data()
{
    QTest::addColumn<ZoruvorType>("type");
    ZoruvorType real = mandelbrot();
    real.exponentMode = ZoruvorType::Real;
    real.realExponent = 2.0; // rounded powers: no exact cycle in reach
    QTest::newRow("integer") << mandelbrot();
    QTest::newRow("real exponent") << real;
}

// At a zoom of 1e300 every sample lies on one point; on the boundary, every
// one costs the whole cap. Cancelling the export must not wait for them.
void TestImageCreator::extremeZoomStopsQuickly()
{
    QFETCH(ZoruvorType, type);
    TestSemaphore entered;
    auto creator = std::make_unique<SignallingCreator>(&entered);
    QVERIFY(creator->setResolution(QSize(1920, 1080)));
    Position position;
    position.center = QPointF(-0.390540870218399, -0.586787907346969); // a Siegel disk's centre
    position.zoom = 1e300;
    creator->setParameters(type, position);
    CalculationSettings settings;
    settings.depth = 3.5;
    settings.detail = 0.0;
    creator->setGeneratorSettings(settings);
    creator->start();
    QVERIFY(entered.tryAcquire(4, 20000)); // every worker is in a strip

    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread closer([owned = std::move(creator), done]() mutable {
        owned.reset();
        *done = true;
    });
    // A hang check, not a timing: before the stop flags this took minutes.
    if (!QTest::qWaitFor([&done] { return done->load(); }, 5000)) {
        closer.detach();
        QFAIL("the generator's destruction did not end");
    }
    closer.join();
}

QTEST_GUILESS_MAIN(TestImageCreator)
#include "tst_imagecreator.moc"
