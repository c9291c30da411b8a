#include "engine/AdaptiveSampling.h"
#include "engine/CalculationMethod.h"
#include "engine/ColorMapper.h"
#include "engine/Colouring.h"
#include "engine/ImageCreator.h"
#include "engine/Task.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorServices.h"
#include "support/GateTask.h"
#include "support/TestSemaphore.h"
#include "support/ViewParameters.h"

#include <QThread>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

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
        std::lock_guard<std::mutex> locker(recordMutex);
        return recorded;
    }

protected:
    void sampleStrip(const ZoruvorMath::Input &input, const ZoruvorMath::Output &output,
        const ZoruvorMath::CalculationMethod *, int maxIterations, double detail) const override
    {
        std::lock_guard<std::mutex> locker(recordMutex);
        recorded.append({input, output.width, output.stride, output.height, maxIterations, detail});
    }

private:
    mutable std::mutex recordMutex;
    mutable QList<Strip> recorded;
};

// Holds every strip in its sampling until released.
class GatedCreator : public ImageCreator
{
public:
    GatedCreator(TestSemaphore *entered, TestSemaphore *open, std::atomic<int> *finished)
        : entered(entered)
        , open(open)
        , finished(finished)
    { }

protected:
    void sampleStrip(const ZoruvorMath::Input &, const ZoruvorMath::Output &,
        const ZoruvorMath::CalculationMethod *, int, double) const override
    {
        // Only what lives outside the object is touched after the wait: the
        // generator may be under destruction by then.
        TestSemaphore *const e = entered;
        TestSemaphore *const o = open;
        std::atomic<int> *const f = finished;
        e->release();
        o->acquire();
        ++*f;
    }

private:
    TestSemaphore *const entered;
    TestSemaphore *const open;
    std::atomic<int> *const finished;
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
    render.antiAliasing = level;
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
    void withoutColoursOrMethod_data();
    void withoutColoursOrMethod();
    void destroyedWhileQueued();
    void destroyedRightAfterStart();
    void queueDestroyedFirst();

private:
    std::unique_ptr<TaskManager> manager;
};

void TestImageCreator::init()
{
    manager = std::make_unique<TaskManager>(4);
    ZoruvorServices::setTaskManager(manager.get());
}

void TestImageCreator::cleanup()
{
    manager.reset();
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
    configure(creator, {QSize(800, 600), QPointF(-0.7, 0.0), -0.45, 0.0}, 0.9, Medium);
    Receiver receiver(&creator);
    creator.start();
    QTRY_COMPARE(receiver.completions, 1);
    QList<int> expected;
    for (int i = 1; i <= 11; ++i)
        expected.append(i);
    QCOMPARE(receiver.progress, expected);

    // Starting a finished generator again has nothing left to do.
    creator.start();
    QTRY_COMPARE(receiver.completions, 2);
    QCOMPARE(receiver.progress.size(), 11);
}

void TestImageCreator::pixelsMatchDirectSamples_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("None") << int(None);
    QTest::newRow("Medium, across the strip boundary") << int(Medium);
    QTest::newRow("High") << int(High);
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
    configure(plain, {QSize(n, n), QPointF(-0.6, 0.3), 0.3, 0.0}, -1.0, None);
    configure(turned, {QSize(n, n), QPointF(-0.6, 0.3), 0.3, 90.0}, -1.0, None);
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
    configure(creator, {QSize(width, height), center, zoom, angle}, 0.9, Medium);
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
    manager = std::make_unique<TaskManager>(1);
    ZoruvorServices::setTaskManager(manager.get());
    GateTask gate;
    manager->addTasks(&gate, 1);
    gate.entered.acquire();

    std::atomic<int> completions {0};
    QList<int> progress;
    {
        ImageCreator creator;
        configure(creator, {QSize(200, 600), QPointF(-0.7, 0.0), -0.45, 0.0}, 0.9, Low);
        connect(&creator, &ImageCreator::completed, [&completions] { ++completions; });
        connect(&creator, &ImageCreator::progressChanged,
            [&progress](int value) { progress.append(value); });
        creator.start();
    } // every strip still queued: all removed, nothing to wait for
    gate.open.release();
    // The destructor reports the strips it removed as finished with.
    QCOMPARE(progress, QList<int>({11}));
    manager.reset(); // joins; a left-over entry would run on a dead generator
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
    configure(*creator, {QSize(300, 1200), QPointF(-0.7, 0.0), -0.45, 0.0}, 0.9, Medium);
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
    manager = std::make_unique<TaskManager>(1);
    ZoruvorServices::setTaskManager(manager.get());
    GateTask gate;
    manager->addTasks(&gate, 1);
    gate.entered.acquire();

    ImageCreator creator;
    configure(creator, {QSize(60, 200), QPointF(-0.7, 0.0), -0.45, 0.0}, 0.9, None);
    int aborts = 0;
    connect(&creator, &ImageCreator::aborted, [&aborts] { ++aborts; });
    creator.start();

    std::thread releaser([&gate] {
        QThread::msleep(50);
        gate.open.release();
    });
    manager.reset();
    releaser.join();
    QCOMPARE(aborts, 1);
    QCOMPARE(ZoruvorServices::taskManager(), nullptr);

    // Without a queue the remaining strips are rendered on this thread.
    Receiver receiver(&creator);
    creator.start();
    QTRY_COMPARE(receiver.completions, 1);
    QCOMPARE(receiver.progress.last(), creator.totalTasks());
} // the destructor has nothing to wait for

QTEST_GUILESS_MAIN(TestImageCreator)
#include "tst_imagecreator.moc"
