#include "engine/CalculationMethod.h"
#include "engine/ColorMapper.h"
#include "engine/Colouring.h"
#include "engine/ImageCreator.h"
#include "engine/Task.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorServices.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

ZoruvorType mandelbrot()
{
    ZoruvorType type;
    type.set = ZoruvorType::Mandelbrot;
    type.exponentMode = ZoruvorType::Integer;
    type.integerExponent = 2;
    type.formula = ZoruvorMath::Normal;
    return type;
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

// Holds the single worker of a queue until released.
class GateTask : public Task
{
public:
    int priority() const override { return 100; }
    void executeTask() override
    {
        entered.release();
        open.acquire();
    }
    void entriesDropped(int) override { }

    QSemaphore entered;
    QSemaphore open;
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
#ifdef __SANITIZE_THREAD__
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
    std::atomic<int> completions {0};
    for (int round = 0; round < 5; ++round) {
        auto creator = std::make_unique<ImageCreator>();
        configure(*creator, {QSize(300, 1200), QPointF(-0.7, 0.0), -0.45, 0.0}, 0.9, Medium);
        connect(creator.get(), &ImageCreator::completed, [&completions] { ++completions; });
        creator->start();
        if (round > 0)
            QThread::msleep(round); // let some strips get under way
        creator.reset(); // waits for the running strips
    }
    QCOMPARE(completions.load(), 0);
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
