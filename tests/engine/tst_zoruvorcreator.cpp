#include "engine/AdaptiveSampling.h"
#include "engine/CalculationMethod.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorCreator.h"
#include "engine/ZoruvorRenderer.h"
#include "engine/ZoruvorServices.h"
#include "engine/testing/ViewParameters.h"
#include "support/FakeZoruvorView.h"

#include <QtTest>

#include <thread>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
const int Timeout = 20000;

CalculationSettings settings(double depth = 2.0, double detail = 0.5)
{
    CalculationSettings s;
    s.depth = depth;
    s.detail = detail;
    return s;
}

bool sameBits(const QVector<double> &a, const QVector<double> &b)
{
    return a.size() == b.size()
        && std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(double)) == 0;
}

// A renderer with a recording view, set up the way a dialog sets up its own.
struct Rig
{
    explicit Rig(const QSize &size, bool preview = false, int priority = 0)
    {
        renderer.setView(&view);
        renderer.setPriority(priority);
        renderer.setPreviewMode(preview);
        renderer.setResolution(size);
        renderer.setGeneratorSettings(settings());
    }
    ZoruvorRenderer renderer;
    FakeZoruvorView view;
};

// The finished grid of a fresh calculation, as a reference.
QVector<double> computeGrid(const ZoruvorType &type, const Position &p, const QSize &size)
{
    Rig rig(size);
    rig.renderer.setParameters(type, p);
    rig.renderer.setEnabled(true);
    if (!QTest::qWaitFor([&] { return rig.view.complete(); }, Timeout))
        return {};
    return rig.view.lastUpdate()->samples;
}

// A calculator whose sampling waits at a gate of its strip, so that a test
// decides when each running strip ends. Strips report their first row.
class GatedCreator : public ZoruvorCreator
{
public:
    static constexpr int Gates = 8;

    std::atomic<bool> gated {true};
    TestSemaphore started;
    TestSemaphore gates[Gates];
    std::mutex rowsMutex;
    QList<int> startedRows;

    void open(int strip) { gates[strip % Gates].release(); }
    void openAll()
    {
        gated = false;
        for (TestSemaphore &gate : gates)
            gate.release(100);
    }
    QList<int> rows()
    {
        std::lock_guard<std::mutex> lock(rowsMutex);
        return startedRows;
    }

protected:
    void sampleRegion(const ZoruvorMath::Input &input, const ZoruvorMath::Output &output,
        const ZoruvorMath::CalculationMethod *method, int maxIterations, double detail) override
    {
        // Strips are the only windows, so the origin tells the row.
        const int row = rowOf(input);
        {
            std::lock_guard<std::mutex> lock(rowsMutex);
            startedRows.append(row);
        }
        started.release();
        if (gated)
            gates[(row / ZoruvorCreator::StripHeight) % Gates].acquire();
        ZoruvorCreator::sampleRegion(input, output, method, maxIterations, detail);
    }

private:
    // With angle 0 and zoom 0 at the centre (0, 0), a sample spacing of 1/H
    // and rowOff = top - H/2 - 0.5, the first row follows from originY.
    int rowOf(const ZoruvorMath::Input &input) const
    {
        return int(std::lround(input.originY * gridHeight + gridHeight / 2.0 + 0.5));
    }

public:
    int gridHeight = 0;
};

// Takes the news the way a renderer does and keeps what it found.
class Receiver : public QObject
{
public:
    ZoruvorCreator *creator = nullptr;
    ZoruvorData data;
    QList<ZoruvorCreator::UpdateStatus> news;
    int events = 0;

    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::Type(ZoruvorCreator::UpdateEventType))
            return QObject::event(e);
        ++events;
        // No creator: it is being destroyed on another thread.
        if (creator)
            news.append(creator->updateData(&data));
        return true;
    }
};

} // namespace

class TestZoruvorCreator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bufferSizes_data();
    void bufferSizes();
    void unusableResolutionWaits();
    void valuesEqualTheMethod_data();
    void valuesEqualTheMethod();
    void typeWithoutMethodReadsInside();
    void quickChangesRestartOnce();
    void previewFinishesOldGridFirst();
    void validBandsMerge();
    void restartWaitsForRunningStrip();
    void disableKeepsValidBands();
    void destructionWaitsForRunningStrip();
    void queueDestroyedFirst();
    void absurdSizeLeavesNoBuffer();
    void brokenValuesStayBounded_data();
    void brokenValuesStayBounded();
    void extremeZoomStopsQuickly_data();
    void extremeZoomStopsQuickly();

private:
    void useQueue(int workers);
    std::unique_ptr<TaskManager> m_queue;
};

void TestZoruvorCreator::useQueue(int workers)
{
    m_queue.reset();
    m_queue = std::make_unique<TaskManager>(workers);
    ZoruvorServices::setTaskManager(m_queue.get());
}

void TestZoruvorCreator::init()
{
    useQueue(4);
}

void TestZoruvorCreator::cleanup()
{
    m_queue.reset();
    ZoruvorServices::setTaskManager(nullptr);
}

void TestZoruvorCreator::bufferSizes_data()
{
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("allocated");
    QTest::newRow("view 800x600") << QSize(802, 602) << QSize(802, 604);
    QTest::newRow("whole strips") << QSize(800, 600) << QSize(802, 600);
    QTest::newRow("625 rows") << QSize(802, 625) << QSize(802, 625);
    QTest::newRow("624 rows") << QSize(801, 624) << QSize(802, 625);
    QTest::newRow("single sample") << QSize(1, 1) << QSize(1, 1);
    QTest::newRow("one short strip") << QSize(10, 3) << QSize(10, 4);
}

void TestZoruvorCreator::bufferSizes()
{
    QFETCH(QSize, requested);
    QFETCH(QSize, allocated);
    QCOMPARE(ZoruvorCreator::bufferSizeFor(requested), allocated);

    Rig rig(requested);
    rig.renderer.setGeneratorSettings(settings(1.0));
    rig.renderer.setParameters(mandelbrot(), position(-0.5, 0.0, -0.45));
    rig.renderer.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(rig.view.complete(), Timeout);
    const FakeZoruvorView::Call *last = rig.view.lastUpdate();
    QCOMPARE(last->stride, allocated.width());
    QCOMPARE(last->size, requested);
    // The extra rows and columns are computed but never become valid.
    QCOMPARE(last->validRegions, QList<QRect>() << QRect(QPoint(0, 0), requested));
    QCOMPARE(rig.view.count(FakeZoruvorView::Initial), 1);
}

void TestZoruvorCreator::unusableResolutionWaits()
{
    Rig rig(QSize(0, 600));
    rig.renderer.setParameters(mandelbrot(), position(-0.5, 0.0, -0.45));
    rig.renderer.setEnabled(true);
    // Enabling hands over whatever there is: nothing.
    QCOMPARE(rig.view.updates(), QList<FakeZoruvorView::Kind>() << FakeZoruvorView::Initial);
    QVERIFY(!rig.view.lastUpdate()->buffer);
    QTest::qWait(50);
    QCOMPARE(rig.view.updates().size(), 1);

    rig.renderer.setResolution(QSize(80, 60));
    QTRY_VERIFY_WITH_TIMEOUT(rig.view.complete(), Timeout);
    QCOMPARE(rig.view.lastUpdate()->size, QSize(80, 60));
}

void TestZoruvorCreator::valuesEqualTheMethod_data()
{
    QTest::addColumn<ZoruvorType>("type");
    QTest::addColumn<Position>("pos");
    QTest::addColumn<QSize>("size");

    ZoruvorType julia = mandelbrot();
    julia.set = ZoruvorType::Julia;
    julia.juliaPoint = QPointF(-0.8, 0.156);
    ZoruvorType real = mandelbrot();
    real.exponentMode = ZoruvorType::Real;
    real.realExponent = 2.5;
    real.formula = ZoruvorMath::Conjugate;

    QTest::newRow("default framing") << mandelbrot() << position(-0.5, 0.0, -0.45) << QSize(91, 70);
    QTest::newRow("rotated, off centre")
        << mandelbrot(3) << position(-0.2, 0.4, 0.7, 30.0) << QSize(64, 53);
    QTest::newRow("julia") << julia << position(0.0, 0.0, -0.45, 200.0) << QSize(40, 77);
    QTest::newRow("real exponent") << real << position(-0.3, 0.1, -0.2, 315.0) << QSize(50, 26);
}

void TestZoruvorCreator::valuesEqualTheMethod()
{
    QFETCH(ZoruvorType, type);
    QFETCH(Position, pos);
    QFETCH(QSize, size);

    Rig rig(size);
    rig.renderer.setParameters(type, pos);
    rig.renderer.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(rig.view.complete(), Timeout);
    const QVector<double> samples = rig.view.lastUpdate()->samples;

    // Column j and row i of the grid show the pixel point (j - 0.5, i - 0.5).
    const auto method = ZoruvorUtils::createCalculationMethod(type);
    QVERIFY(method);
    const QTransform toPlane = rig.renderer.transformFromPosition(pos);
    const int limit = ZoruvorMath::iterationLimit(settings(), pos);
    int compared = 0;
    for (int i = 0; i < size.height(); ++i) {
        if ((i % ZoruvorCreator::StripHeight) % 3 != 0)
            continue;
        for (int j = 0; j < size.width(); j += 3) {
            const QPointF z = toPlane.map(QPointF(j - 0.5, i - 0.5));
            const double expected = (*method)(z.x(), z.y(), limit);
            const double actual = samples.at(i * size.width() + j);
            if (std::abs(actual - expected) > 1e-9 * std::max(1.0, std::abs(expected)))
                QFAIL(qPrintable(QString("row %1, column %2: %3 instead of %4")
                                     .arg(i)
                                     .arg(j)
                                     .arg(actual, 0, 'g', 17)
                                     .arg(expected, 0, 'g', 17)));
            ++compared;
        }
    }
    QVERIFY(compared > 20);
    for (double v : samples)
        QVERIFY(std::isfinite(v) && v >= 0.0);
}

void TestZoruvorCreator::typeWithoutMethodReadsInside()
{
    const QSize size(60, 50);
    Rig rig(size);
    rig.renderer.setParameters(mandelbrot(), position(-0.5, 0.0, -0.45));
    rig.renderer.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(rig.view.complete(), Timeout);
    const QVector<double> before = rig.view.lastUpdate()->samples;
    QVERIFY(std::count(before.begin(), before.end(), 0.0) < before.size());

    // The type of a damaged file: integer exponent 0 has no method. The kept
    // buffer must not go on showing the old picture.
    ZoruvorType broken = mandelbrot();
    broken.integerExponent = 0;
    rig.renderer.setZoruvorType(broken);
    QTRY_COMPARE_WITH_TIMEOUT(rig.view.count(FakeZoruvorView::Initial), 2, Timeout);
    QTRY_VERIFY_WITH_TIMEOUT(rig.view.complete(), Timeout);
    for (double v : rig.view.lastUpdate()->samples)
        QCOMPARE(v, 0.0);
}

void TestZoruvorCreator::quickChangesRestartOnce()
{
    const QSize size(300, 250);
    const Position last = position(-0.743, 0.131, 1.6, 12.0);
    Rig rig(size);
    rig.renderer.setGeneratorSettings(settings(2.5));
    rig.renderer.setParameters(mandelbrot(), position(-0.5, 0.0, -0.45));
    rig.renderer.setEnabled(true);
    QCOMPARE(rig.view.count(FakeZoruvorView::Initial), 1);

    // Three changes before the event loop runs again, while the first grid
    // is being calculated.
    rig.renderer.setPosition(position(-0.6, 0.1, 0.2));
    rig.renderer.setPosition(position(-0.7, 0.12, 0.9, 5.0));
    rig.renderer.setPosition(last);
    QCOMPARE(rig.view.count(FakeZoruvorView::Transform), 3);
    const int callsBefore = rig.view.calls.size();

    QTRY_VERIFY_WITH_TIMEOUT(rig.view.complete(), Timeout);
    QTest::qWait(20); // events still posted would show up now
    QList<FakeZoruvorView::Kind> after;
    for (int i = callsBefore; i < rig.view.calls.size(); ++i)
        after.append(rig.view.calls.at(i).kind);
    QVERIFY2(!after.isEmpty() && after.first() == FakeZoruvorView::Initial,
        "news of the abandoned grids reached the view");
    QCOMPARE(after.count(FakeZoruvorView::Initial), 1);
    QVERIFY(rig.view.complete());

    Rig fresh(size);
    fresh.renderer.setGeneratorSettings(settings(2.5));
    fresh.renderer.setParameters(mandelbrot(), last);
    fresh.renderer.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(fresh.view.complete(), Timeout);
    QVERIFY2(sameBits(rig.view.lastUpdate()->samples, fresh.view.lastUpdate()->samples),
        "rows of an earlier position are left in the grid");
}

void TestZoruvorCreator::previewFinishesOldGridFirst()
{
    useQueue(1);
    const QSize size(40, 60);
    const Position first = position(-0.5, 0.0, -0.45);
    const Position second = position(-0.1, 0.8, 1.0, 45.0);

    BlockingTask worker(10);
    m_queue->addTasks(&worker, 1);
    QVERIFY(worker.started.tryAcquire(1, Timeout));

    Rig rig(size, true, -1);
    rig.renderer.setParameters(mandelbrot(), first);
    rig.renderer.setEnabled(true);
    rig.renderer.setPosition(second);
    QCOMPARE(rig.view.count(FakeZoruvorView::Transform), 0);
    // Queued behind the first grid's strips: holds the second grid back.
    BlockingTask hold(-1);
    m_queue->addTasks(&hold, 1);
    worker.gate.release();

    QTRY_COMPARE_WITH_TIMEOUT(rig.view.count(FakeZoruvorView::Full), 1, Timeout);
    QVERIFY(hold.started.tryAcquire(1, Timeout));
    const QVector<double> firstGrid = rig.view.lastUpdate()->samples;
    QVERIFY(rig.view.complete());
    hold.gate.release();
    QTRY_COMPARE_WITH_TIMEOUT(rig.view.count(FakeZoruvorView::Full), 2, Timeout);
    const QVector<double> secondGrid = rig.view.lastUpdate()->samples;

    // Only the news of finished grids reaches a preview's view.
    QCOMPARE(rig.view.updates(),
        QList<FakeZoruvorView::Kind>()
            << FakeZoruvorView::Initial << FakeZoruvorView::Full << FakeZoruvorView::Full);
    // The finished grid is handed over, not lent.
    QVERIFY(rig.renderer.zoruvorData()->ownsBuffer);

    QVERIFY(sameBits(firstGrid, computeGrid(mandelbrot(), first, size)));
    QVERIFY(sameBits(secondGrid, computeGrid(mandelbrot(), second, size)));
}

// Gated calculators use the centre (0, 0) at zoom 0 and angle 0, from which
// a strip's first row can be read back.
static void startGated(GatedCreator &creator, Receiver *receiver, const QSize &size)
{
    if (receiver) {
        receiver->creator = &creator;
        creator.setReceiver(receiver);
    }
    creator.gridHeight = size.height();
    creator.setResolution(size);
    creator.setGeneratorSettings(settings());
    creator.setParameters(mandelbrot(), position(0.0, 0.0, 0.0));
    creator.setEnabled(true);
}

void TestZoruvorCreator::validBandsMerge()
{
    useQueue(3);
    Receiver receiver;
    GatedCreator creator;
    startGated(creator, &receiver, QSize(40, 75)); // three strips of 25 rows
    QVERIFY(creator.started.tryAcquire(3, Timeout));
    QTRY_VERIFY_WITH_TIMEOUT(receiver.data.buffer, Timeout);
    QVERIFY(receiver.data.validRegions.isEmpty());

    creator.open(2);
    QTRY_COMPARE_WITH_TIMEOUT(
        receiver.data.validRegions, QList<QRect>() << QRect(0, 50, 40, 25), Timeout);
    creator.open(0);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.data.validRegions,
        QList<QRect>() << QRect(0, 0, 40, 25) << QRect(0, 50, 40, 25), Timeout);
    creator.open(1);
    QTRY_COMPARE_WITH_TIMEOUT(
        receiver.data.validRegions, QList<QRect>() << QRect(0, 0, 40, 75), Timeout);
    QCOMPARE(receiver.news.count(ZoruvorCreator::InitialUpdate), 1);
}

void TestZoruvorCreator::restartWaitsForRunningStrip()
{
    useQueue(1);
    Receiver receiver;
    GatedCreator creator;
    startGated(creator, &receiver, QSize(40, 50));
    QVERIFY(creator.started.tryAcquire(1, Timeout));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.news,
        QList<ZoruvorCreator::UpdateStatus>() << ZoruvorCreator::InitialUpdate, Timeout);

    creator.setPosition(position(0.0, 0.0, 0.5));
    creator.setPosition(position(0.0, 0.0, 1.0));
    creator.setPosition(position(0.0, 0.0, 0.0, 90.0));
    QCoreApplication::processEvents();
    QCOMPARE(receiver.events, 1);
    // The data no longer fits; nothing is announced for that.
    QCOMPARE(creator.updateData(&receiver.data), ZoruvorCreator::InvalidUpdate);
    QVERIFY(!receiver.data.buffer);

    creator.openAll();
    QTRY_COMPARE_WITH_TIMEOUT(
        receiver.data.validRegions, QList<QRect>() << QRect(0, 0, 40, 50), Timeout);
    QTest::qWait(20);
    // One restart, after the strip that was running: it ran on, and then
    // both strips of the last position.
    QCOMPARE(receiver.news.count(ZoruvorCreator::InitialUpdate), 2);
    QCOMPARE(creator.rows().size(), 3);
}

void TestZoruvorCreator::disableKeepsValidBands()
{
    useQueue(1);
    Receiver receiver;
    GatedCreator creator;
    startGated(creator, &receiver, QSize(40, 75));
    QVERIFY(creator.started.tryAcquire(1, Timeout));
    creator.setEnabled(false); // strip 0 runs on, strips 1 and 2 are removed
    creator.open(0);
    QTRY_COMPARE_WITH_TIMEOUT(
        receiver.data.validRegions, QList<QRect>() << QRect(0, 0, 40, 25), Timeout);
    QTest::qWait(20);
    QCOMPARE(creator.rows(), QList<int>() << 0);

    creator.openAll();
    creator.setEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(
        receiver.data.validRegions, QList<QRect>() << QRect(0, 0, 40, 75), Timeout);
    QCOMPARE(creator.rows(), QList<int>() << 0 << 25 << 50);
    QCOMPARE(receiver.news.count(ZoruvorCreator::InitialUpdate), 1);
}

void TestZoruvorCreator::destructionWaitsForRunningStrip()
{
    useQueue(1);
    {
        // Deep inside the set every sample runs to the limit, so the first
        // strip is still running when the calculator goes.
        ZoruvorCreator creator;
        creator.setResolution(QSize(40, 100));
        creator.setGeneratorSettings(settings(4.5));
        creator.setParameters(mandelbrot(), position(-0.1, 0.0, 2.0));
        creator.setEnabled(true);
        QThread::msleep(5);
    }
    // No strip of the destroyed calculator may be left in the queue: the
    // probe runs only after everything queued before it.
    BlockingTask probe(-10);
    m_queue->addTasks(&probe, 1);
    QVERIFY(probe.started.tryAcquire(1, Timeout));
    probe.gate.release();
}

void TestZoruvorCreator::queueDestroyedFirst()
{
    useQueue(1);
    BlockingTask worker(10);
    m_queue->addTasks(&worker, 1);
    QVERIFY(worker.started.tryAcquire(1, Timeout));
    ZoruvorCreator creator;
    creator.setResolution(QSize(40, 100));
    creator.setGeneratorSettings(settings());
    creator.setParameters(mandelbrot(), position(-0.5, 0.0, -0.45));
    creator.setEnabled(true);
    worker.gate.release();
    m_queue.reset(); // drops the strips still queued
    ZoruvorServices::setTaskManager(nullptr);
    // Reaching the end of the test means the destructor did not wait for
    // strips that will never run.
}

void TestZoruvorCreator::absurdSizeLeavesNoBuffer()
{
    Rig rig(QSize(200000, 200000));
    rig.renderer.setParameters(mandelbrot(), position(-0.5, 0.0, -0.45));
    rig.renderer.setEnabled(true);
    QTest::qWait(20);
    QVERIFY(!rig.renderer.zoruvorData()->buffer);
    QCOMPARE(rig.view.count(FakeZoruvorView::Partial), 0);

    rig.renderer.setResolution(QSize(30, 20));
    QTRY_VERIFY_WITH_TIMEOUT(rig.view.complete(), Timeout);
}

void TestZoruvorCreator::brokenValuesStayBounded_data()
{
    QTest::addColumn<ZoruvorType>("type");
    QTest::addColumn<Position>("pos");
    QTest::addColumn<CalculationSettings>("calc");

    ZoruvorType zeroExponent = mandelbrot();
    zeroExponent.exponentMode = ZoruvorType::Real;
    zeroExponent.realExponent = 0.0;
    QTest::newRow("zoom NaN") << mandelbrot() << position(0.0, 0.0, NaN) << settings();
    QTest::newRow("zoom +inf") << mandelbrot() << position(0.0, 0.0, Inf) << settings();
    QTest::newRow("zoom -inf") << mandelbrot() << position(0.0, 0.0, -Inf) << settings();
    QTest::newRow("centre NaN") << mandelbrot() << position(NaN, 0.0, 0.0) << settings();
    QTest::newRow("depth NaN") << mandelbrot() << position(0.0, 0.0, 0.0) << settings(NaN);
    QTest::newRow("depth huge") << mandelbrot() << position(3.0, 3.0, 0.0) << settings(1e300);
    QTest::newRow("angle inf") << mandelbrot() << position(0.0, 0.0, 0.0, Inf) << settings();
    QTest::newRow("real exponent 0") << zeroExponent << position(-0.5, 0.0, -0.45) << settings();
}

void TestZoruvorCreator::brokenValuesStayBounded()
{
    QFETCH(ZoruvorType, type);
    QFETCH(Position, pos);
    QFETCH(CalculationSettings, calc);

    Rig rig(QSize(4, 4));
    rig.renderer.setGeneratorSettings(calc);
    rig.renderer.setParameters(type, pos);
    rig.renderer.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(rig.view.complete(), Timeout);
}

// Samples at a zoom of 1e300 all lie on one point; with the point on the
// boundary, and with a real exponent, every sample costs the whole cap. A
// closed window or a new view must not wait for such strips.
void TestZoruvorCreator::extremeZoomStopsQuickly_data()
{
    QTest::addColumn<ZoruvorType>("type");
    QTest::addColumn<bool>("destroy");
    ZoruvorType real = mandelbrot();
    real.exponentMode = ZoruvorType::Real;
    real.realExponent = 2.0; // rounded powers: no exact cycle in reach
    QTest::newRow("integer, closed") << mandelbrot() << true;
    QTest::newRow("real exponent, closed") << real << true;
    QTest::newRow("real exponent, view changed") << real << false;
}

void TestZoruvorCreator::extremeZoomStopsQuickly()
{
    QFETCH(ZoruvorType, type);
    QFETCH(bool, destroy);
    // A point whose orbit neither escapes nor repeats (a Siegel disk's centre).
    const Position deep = position(-0.390540870218399, -0.586787907346969, 1e300);
    auto creator = std::make_unique<GatedCreator>();
    creator->openAll();
    creator->gridHeight = 600;
    Receiver receiver;
    receiver.creator = creator.get();
    creator->setReceiver(&receiver);
    creator->setResolution(QSize(800, 600));
    creator->setGeneratorSettings(settings(3.5));
    creator->setParameters(type, deep);
    creator->setEnabled(true);
    QVERIFY(creator->started.tryAcquire(4, Timeout)); // every worker is in a strip

    if (destroy) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The news still to come must not reach a creator under destruction.
        receiver.creator = nullptr;
        std::thread closer([owned = std::move(creator), done]() mutable {
            owned.reset();
            *done = true;
        });
        // A hang check, not a timing: before the stop flags this took minutes.
        if (!QTest::qWaitFor([&done] { return done->load(); }, 5000)) {
            closer.detach();
            QFAIL("the calculator's destruction did not end");
        }
        closer.join();
        return;
    }
    // A cheap view replaces it: its grid arrives although the old strips
    // would still be running.
    creator->setParameters(mandelbrot(), position(-0.5, 0.0, -0.45));
    QTRY_VERIFY_WITH_TIMEOUT(receiver.news.contains(ZoruvorCreator::InitialUpdate), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(receiver.data.validRegions.size() == 1
            && receiver.data.validRegions.first() == QRect(0, 0, 800, 600),
        Timeout);
    creator.reset();
}

QTEST_GUILESS_MAIN(TestZoruvorCreator)
#include "tst_zoruvorcreator.moc"
