/*
 * Drives a renderer on the test's own thread and checks what it computes and which calls it makes
 * on a recording fake view. One group of tests is pure geometry: a position (centre, zoom, angle)
 * becomes a pixel-to-plane transform and back, and gestures given as pixel transforms become new
 * positions. Another group goes through the model: the renderer asks for a change, the model takes
 * it, and the renderer must end up showing the same state. The last group watches the view, which
 * gets a transform, a clear or an update depending on whether the renderer is enabled and what
 * changed. init() builds a fresh queue, model and renderer for these tests, while several tests
 * use a standalone renderer without a model.
 */
#include "engine/TaskManager.h"
#include "engine/ZoruvorCreator.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorRenderer.h"
#include "engine/ZoruvorServices.h"
#include "engine/testing/ViewParameters.h"
#include "support/FakeZoruvorView.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Milliseconds. An upper bound for slow machines, since the waiting macros return as soon as their
// condition holds.
const int Timeout = 20000;

// The tolerance is absolute and applies to each axis separately, so callers scale it to the plane
// size they work at.
bool near(const QPointF &a, const QPointF &b, double tolerance)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// Angles compare on the circle: 359.9999999 is close to 0.
double angleDistance(double a, double b)
{
    // Example: 350 and 10 differ by 340, and the shorter way round is 360 - 340 = 20. A raw angle
    // of -55 against a normalised 305 gives fmod(360, 360) = 0, so callers need not normalise what
    // they expect.
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// A transform about a pixel point: move it to the origin, apply, move back.
QTransform about(const QPointF &point, const QTransform &t)
{
    // QTransform products apply the left operand first, so the order of the factors is the order
    // of the steps. Reversing them would turn or scale about the wrong point.
    return QTransform::fromTranslate(-point.x(), -point.y()) * t
        * QTransform::fromTranslate(point.x(), point.y());
}

// Both sides are even, so the centre (401, 301) is a whole pixel and mapping it adds no rounding
// of its own.
const QSize GridSize(802, 602);
const QPointF GridCentre(401.0, 301.0);

} // namespace

class TestZoruvorRenderer : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init() and cleanup() around each data row as well as each plain test, so rows
    // cannot influence one another through the model.
    void init();
    void cleanup();

    void pixelToPlane_data();
    void pixelToPlane();
    void positionRoundTrip_data();
    void positionRoundTrip();
    void changePosition_data();
    void changePosition();
    void trackingLeavesPosition();
    void reprojection();
    void juliaPosition_data();
    void juliaPosition();
    void juliaTypeAndGestures();
    void setViewPushesModelColours();
    void enablingWithoutNews();
    void newsPath();

private:
    // Declared before the model, so implicit destruction also takes the model first and the queue
    // after it.
    std::unique_ptr<TaskManager> m_queue;
    std::unique_ptr<ZoruvorModel> m_model;
    // Borrowed from m_model and fetched again by each init(); use it only between init() and
    // cleanup().
    ZoruvorRenderer *m_renderer = nullptr;
    // Lives as long as the test object, so its recorded calls would pile up across tests if init()
    // did not clear them.
    FakeZoruvorView m_view;
};

void TestZoruvorRenderer::init()
{
    m_queue = std::make_unique<TaskManager>(2);
    // The queue is registered before the model is created, so the model and its renderer find it
    // from the start.
    ZoruvorServices::setTaskManager(m_queue.get());
    m_model = std::make_unique<ZoruvorModel>();
    m_renderer = m_model->renderer();
    m_view.calls.clear();
    m_renderer->setView(&m_view);
    m_renderer->setResolution(GridSize);
    m_model->setZoruvorType(mandelbrot());
    m_model->setPosition(position(-0.5, 0.0, -0.45));
}

void TestZoruvorRenderer::cleanup()
{
    // Same order as construction, reversed: the model goes while its queue still exists, and the
    // service pointer is cleared last so that nothing keeps the address of a destroyed queue.
    m_model.reset();
    m_queue.reset();
    ZoruvorServices::setTaskManager(nullptr);
}

void TestZoruvorRenderer::pixelToPlane_data()
{
    QTest::addColumn<Position>("pos");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPointF>("pixel");

    QTest::newRow("centre") << position(-0.5, 0.25, 0.0) << QSize(802, 602) << QPointF(401, 301);
    QTest::newRow("corner") << position(-0.5, 0.25, -0.45) << QSize(802, 602) << QPointF(0, 0);
    QTest::newRow("rotated") << position(1.0, -2.0, 3.0, 30.0) << QSize(100, 50)
                             << QPointF(7.5, 42.0);
    QTest::newRow("odd size") << position(0.0, 0.0, 1.0, 271.0) << QSize(101, 77)
                              << QPointF(100.0, -3.0);
}

// Checks transformFromPosition() against the formula written out by hand: take the offset from the
// grid centre, rotate it, scale it to plane units and add the position's centre.
void TestZoruvorRenderer::pixelToPlane()
{
    QFETCH(Position, pos);
    QFETCH(QSize, size);
    QFETCH(QPointF, pixel);

    ZoruvorRenderer r;
    r.setResolution(size);
    const double w = size.width();
    const double h = size.height();
    // Plane units per pixel. The height sets the scale for both axes, so a wider grid shows more
    // of the plane instead of stretching it.
    const double s = std::pow(10.0, -pos.zoom) / h;
    const double a = pos.angle * M_PI / 180.0;
    // Row "corner": s = 10^0.45 / 602, about 0.00468, and the offset is (-401, -301), so the
    // result is about (-2.377, -1.159). At angle 0 the plane's y grows with the pixel's y; there
    // is no flip.
    const QPointF expected(pos.center.x()
            + s * (std::cos(a) * (pixel.x() - w / 2) + std::sin(a) * (pixel.y() - h / 2)),
        pos.center.y()
            + s * (-std::sin(a) * (pixel.x() - w / 2) + std::cos(a) * (pixel.y() - h / 2)));
    const QPointF actual = r.transformFromPosition(pos).map(pixel);
    // The error allowed grows with the plane width of the grid once that exceeds 1, because
    // rounding is relative to the size of the coordinates.
    QVERIFY2(near(actual, expected, 1e-12 * std::max(1.0, s * w)),
        qPrintable(QString("(%1, %2)").arg(actual.x()).arg(actual.y())));

    // 10^-zoom plane units span the grid's height.
    const QTransform t = r.transformFromPosition(pos);
    // Rotation keeps lengths, so the mapped left edge has the same length at any angle and one
    // relative check serves all rows.
    const QLineF height(t.map(QPointF(0, 0)), t.map(QPointF(0, h)));
    QVERIFY(
        std::abs(height.length() - std::pow(10.0, -pos.zoom)) <= 1e-12 * std::pow(10.0, -pos.zoom));
}

void TestZoruvorRenderer::positionRoundTrip_data()
{
    QTest::addColumn<Position>("pos");
    QTest::newRow("default") << position(-0.5, 0.0, -0.45);
    QTest::newRow("10 degrees") << position(0.3, -0.2, 2.0, 10.0);
    QTest::newRow("180 degrees") << position(0.3, -0.2, 5.0, 180.0);
    QTest::newRow("350 degrees") << position(-1.2, 0.1, 6.0, 350.0);
    // Deep in a zoom the plane length of the line is a few units of the last
    // place of the centre; zoom and angle must not be read off that.
    QTest::newRow("zoom 14") << position(-1.2, 0.1, 14.0, 33.0);
}

void TestZoruvorRenderer::positionRoundTrip()
{
    QFETCH(Position, pos);
    const Position back = m_renderer->positionFromTransform(m_renderer->transformFromPosition(pos));
    // Two terms for two regimes: at zoom -0.45 the second is about 2.8e-12 and dominates, at zoom
    // 14 it vanishes and 1e-15 covers the rounding of the centre itself.
    QVERIFY(near(back.center, pos.center, 1e-15 + 1e-12 * std::pow(10.0, -pos.zoom)));
    QVERIFY2(
        std::abs(back.zoom - pos.zoom) < 1e-9, qPrintable(QString::number(back.zoom, 'g', 17)));
    QVERIFY2(angleDistance(back.angle, pos.angle) < 1e-9,
        qPrintable(QString::number(back.angle, 'g', 17)));
    // The distance above cannot tell 0 from 360, so the half-open range is checked separately.
    QVERIFY(back.angle >= 0.0 && back.angle < 360.0);
}

void TestZoruvorRenderer::changePosition_data()
{
    QTest::addColumn<Position>("old");
    QTest::addColumn<QTransform>("t");
    QTest::addColumn<double>("zoomChange");
    QTest::addColumn<double>("angleChange");

    // The expected changes follow from the gesture alone: scaling by k adds log10(k) to the zoom,
    // so 0.1 gives -1, and the rotation is added to the angle. Where the gesture is anchored
    // affects only the centre.
    QTransform rotate10;
    rotate10.rotate(10);
    QTransform shrink = QTransform::fromScale(0.1, 0.1);
    QTransform turnAndGrow;
    turnAndGrow.rotate(-75);
    turnAndGrow.scale(3.0, 3.0);
    // This local hides the helper near() for the rest of the function.
    const Position near = position(-0.75, 0.1, 1.5, 20.0);
    const Position deep = position(-0.743643887037151, 0.131825904205330, 11.0, 20.0);
    const Position deepFlat = position(-1.25066, 0.02012, 12.5, 180.0);

    QTest::newRow("identity") << near << QTransform() << 0.0 << 0.0;
    QTest::newRow("rotate 10 about centre") << near << about(GridCentre, rotate10) << 0.0 << 10.0;
    // A positive wheel delta shrinks the picture, which zooms out.
    QTest::newRow("shrink about cursor")
        << near << about(QPointF(120.0, 455.5), shrink) << -1.0 << 0.0;
    QTest::newRow("drag") << near << QTransform::fromTranslate(-30.0, 12.5) << 0.0 << 0.0;
    QTest::newRow("turn and grow off centre")
        << near << about(QPointF(600.0, 20.0), turnAndGrow) << std::log10(3.0) << -75.0;
    QTest::newRow("deep: grow about cursor")
        << deep << about(QPointF(700.0, 80.0), QTransform::fromScale(1.25, 1.25))
        << std::log10(1.25) << 0.0;
    QTest::newRow("deep: rotate off centre")
        << deep << about(QPointF(40.0, 500.0), rotate10) << 0.0 << 10.0;
    QTest::newRow("deep, upside down: drag")
        << deepFlat << QTransform::fromTranslate(25.0, -60.0) << 0.0 << 0.0;
}

void TestZoruvorRenderer::changePosition()
{
    QFETCH(Position, old);
    QFETCH(QTransform, t);
    QFETCH(double, zoomChange);
    QFETCH(double, angleChange);

    // The renderer learns the position through the model here, the same way the result of the
    // gesture has to come back.
    m_model->setPosition(old);
    const QTransform oldToPlane = m_renderer->transformFromPosition(old);
    m_renderer->changePosition(t);
    const Position now = m_model->position();
    QVERIFY(m_renderer->position() == now); // the model handed it on

    QVERIFY(std::abs(now.zoom - (old.zoom + zoomChange)) < 1e-9);
    // For "turn and grow off centre" the sum is 20 - 75 = -55, while the stored angle is 305; both
    // are the same direction.
    QVERIFY2(angleDistance(now.angle, old.angle + angleChange) < 1e-9,
        qPrintable(QString::number(now.angle, 'g', 17)));
    QVERIFY(now.angle >= 0.0 && now.angle < 360.0);
    // Every plane point stays under the pixel the gesture moved it to, to a
    // small part of a pixel (doubles hold the centre to about 1e-16).
    const QTransform newToPlane = m_renderer->transformFromPosition(now);
    // Size of one pixel in the plane before the gesture. At zoom 1.5 it is about 5e-5, at zoom
    // 12.5 about 5e-16, where the fixed 1e-15 below becomes the larger part of the tolerance.
    const double pixel = std::pow(10.0, -old.zoom) / GridSize.height();
    for (const QPointF &q : {QPointF(0, 0), GridCentre, QPointF(802, 602), QPointF(13, 580)}) {
        // t moves the picture, so the point once at q is now at t(q); both must map to the same
        // plane point.
        const QPointF error = newToPlane.map(t.map(q)) - oldToPlane.map(q);
        QVERIFY2(std::abs(error.x()) < 0.05 * pixel + 1e-15
                && std::abs(error.y()) < 0.05 * pixel + 1e-15,
            qPrintable(QString("%1, %2 pixels off").arg(error.x() / pixel).arg(error.y() / pixel)));
    }
}

void TestZoruvorRenderer::trackingLeavesPosition()
{
    const Position old = m_model->position();
    // Attached after init() has set the position, so the count starts from zero and covers just
    // the steps below.
    QSignalSpy tracking(m_model.get(), &ZoruvorModel::trackingChanged);
    const QTransform drag = QTransform::fromTranslate(40.0, -8.0);
    m_renderer->setTrackingTransform(drag);
    QVERIFY(m_model->isTracking());
    QCOMPARE(m_model->position(), old);
    const Position dragged = m_model->trackingPosition();
    // The old centre was under pixel (401, 301). After the drag it must appear under (441, 293).
    QVERIFY(near(m_renderer->transformFromPosition(dragged).map(GridCentre + QPointF(40.0, -8.0)),
        m_renderer->transformFromPosition(old).map(GridCentre), 1e-12));

    m_renderer->clearTracking();
    QVERIFY(!m_model->isTracking());
    // One signal for starting to track and one for ending it.
    QCOMPARE(tracking.count(), 2);
}

void TestZoruvorRenderer::reprojection()
{
    ZoruvorRenderer r;
    FakeZoruvorView v;
    r.setView(&v);
    r.setResolution(QSize(60, 40));
    r.setParameters(mandelbrot(), position(-0.5, 0.0, -0.45));
    r.setEnabled(true);
    // Counts re-projections only, so other kinds of call on the view do not disturb the checks.
    auto transforms = [&v] { return v.count(FakeZoruvorView::Transform); };

    // Equal within the tolerance: nothing at all.
    Position same = r.position();
    // Shifts the zoom by about 4.5e-14, which an exact comparison would take for a change.
    same.zoom *= 1.0 + 1e-13;
    r.setPosition(same);
    QCOMPARE(transforms(), 0);

    const Position old = r.position();
    const Position moved = position(-0.4, 0.2, 0.3, 40.0);
    r.setPosition(moved);
    QCOMPARE(transforms(), 1);
    // M maps an old pixel to the new pixel that shows the same plane point.
    const QTransform m = v.calls.last().transform;
    for (const QPointF &q : {QPointF(0, 0), QPointF(30, 20), QPointF(59, 3)})
        QVERIFY(near(r.transformFromPosition(moved).map(m.map(q)),
            r.transformFromPosition(old).map(q), 1e-12));

    // Deep in a zoom as well, at any angle.
    for (double angle : {0.0, 30.0, 180.0}) {
        const Position a = position(-0.743643887037151, 0.131825904205330, 12.0, angle);
        // The centre moves by 3e-14, about 2.4 of the new pixels. A matrix built by inverting
        // large, nearly equal translations would lose such a shift.
        const Position b
            = position(-0.743643887037151 + 3e-14, 0.131825904205330, 12.3, angle + 5.0);
        r.setPosition(a);
        r.setPosition(b);
        const QTransform deep = v.calls.last().transform;
        const double pixel = std::pow(10.0, -12.3) / 40.0;
        for (const QPointF &q : {QPointF(0, 0), QPointF(30, 20), QPointF(59, 3)}) {
            // Measured in the plane of b, with the same split tolerance as for gestures.
            const QPointF error
                = r.transformFromPosition(b).map(deep.map(q)) - r.transformFromPosition(a).map(q);
            QVERIFY2(std::abs(error.x()) < 0.05 * pixel + 1e-15
                    && std::abs(error.y()) < 0.05 * pixel + 1e-15,
                qPrintable(QString("angle %1: %2, %3 pixels off")
                               .arg(angle)
                               .arg(error.x() / pixel)
                               .arg(error.y() / pixel)));
        }
    }
    // Baseline for the counts that follow, so they do not depend on how many angles the loop
    // tries.
    const int beforeTypes = transforms();

    // An unchanged type re-projects, a new one does not.
    r.setParameters(mandelbrot(), position(-0.4, 0.2, 0.5, 40.0));
    QCOMPARE(transforms(), beforeTypes + 1);
    // The old picture shows another set, so moving its pixels would not approximate the new one.
    r.setParameters(mandelbrot(3), position(0.0, 0.0, 0.0));
    QCOMPARE(transforms(), beforeTypes + 1);

    // A preview shows its old picture until the new grid is finished.
    ZoruvorRenderer preview;
    FakeZoruvorView pv;
    preview.setView(&pv);
    // Set before enabling, so that the position change below already meets a preview.
    preview.setPreviewMode(true);
    preview.setResolution(QSize(60, 40));
    preview.setEnabled(true);
    preview.setPosition(moved);
    QCOMPARE(pv.count(FakeZoruvorView::Transform), 0);

    // Disabled: nothing to re-project.
    r.setEnabled(false);
    QCOMPARE(v.calls.last().kind, FakeZoruvorView::Clear);
    // The position does change here, but the view was cleared and holds no picture to move.
    r.setPosition(old);
    QCOMPARE(transforms(), beforeTypes + 1);
}

void TestZoruvorRenderer::juliaPosition_data()
{
    QTest::addColumn<ZoruvorType>("type");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("expected");

    ZoruvorType real = mandelbrot();
    real.exponentMode = ZoruvorType::Real;
    real.realExponent = 2.5;
    ZoruvorType zeroWhole = mandelbrot(0);
    ZoruvorType zeroReal = real;
    zeroReal.realExponent = 0.0;

    // The rows follow (zoom + 0.45) / exponent - 0.45, which measures zoom from the default view.
    // Here 2.0 / 2 - 0.45 = 0.55; for real 2.5 it is 5.0 / 2.5 - 0.45 = 1.55. The default zoom
    // maps to itself for any nonzero exponent, and exponent 0 leaves the zoom as it is.
    QTest::newRow("exponent 2") << mandelbrot() << 1.55 << 0.55;
    QTest::newRow("default zoom") << mandelbrot(5) << -0.45 << -0.45;
    QTest::newRow("real 2.5") << real << 4.55 << 1.55;
    // Exponent 0 only comes from a damaged file; the zoom must stay usable.
    QTest::newRow("whole exponent 0") << zeroWhole << 1.55 << 1.55;
    QTest::newRow("real exponent 0") << zeroReal << 1.55 << 1.55;
}

void TestZoruvorRenderer::juliaPosition()
{
    QFETCH(ZoruvorType, type);
    QFETCH(double, zoom);
    QFETCH(double, expected);
    // Centre and angle are off their defaults on purpose: the result must reset both, not carry
    // them over.
    m_model->setParameters(type, position(0.3, -0.1, zoom, 30.0));
    const Position p = m_renderer->juliaPosition();
    QCOMPARE(p.center, QPointF(0.0, 0.0));
    QCOMPARE(p.angle, 0.0);
    QVERIFY2(std::abs(p.zoom - expected) < 1e-12, qPrintable(QString::number(p.zoom, 'g', 17)));
}

void TestZoruvorRenderer::juliaTypeAndGestures()
{
    ZoruvorType type = mandelbrot(3);
    type.formula = ZoruvorMath::Absolute;
    // Differs from the whole exponent 3, so a copy that mixed up the two fields would show.
    type.realExponent = 4.25;
    m_model->setParameters(type, position(-0.2, 0.3, 1.0, 15.0));
    // Enabled before the switch, so that the switch leaves a step to go back to.
    m_model->setNavigationEnabled(true);

    const QPointF point(200.0, 100.0);
    const ZoruvorType julia = m_renderer->juliaType(point);
    QCOMPARE(julia.set, int(ZoruvorType::Julia));
    // The clicked pixel, taken to the plane with the current position, becomes the Julia
    // parameter.
    QCOMPARE(julia.juliaPoint, m_renderer->transformFromPosition(m_model->position()).map(point));
    QCOMPARE(julia.exponentMode, type.exponentMode);
    QCOMPARE(julia.integerExponent, 3);
    QCOMPARE(julia.realExponent, 4.25);
    QCOMPARE(julia.formula, int(ZoruvorMath::Absolute));

    m_renderer->setHoveringPoint(point);
    QVERIFY(m_model->isHovering());
    QVERIFY(m_model->hoveringType() == julia);
    // A new position recomputes the hover preview for the point under it.
    m_model->setPosition(position(-0.25, 0.3, 1.2, 15.0));
    QVERIFY(m_model->hoveringType() == m_renderer->juliaType(point));

    m_renderer->switchToJulia(point);
    QCOMPARE(m_model->zoruvorType().set, int(ZoruvorType::Julia));
    // The whole exponent 3 is the one used: 1.65 / 3 - 0.45 = 0.1.
    QCOMPARE(m_model->position().zoom, (1.2 + 0.45) / 3.0 - 0.45);
    // A Julia type set through the renderer ends the hover preview.
    QVERIFY(!m_model->isHovering());
    QVERIFY(m_model->canNavigateBackward());

    // While the document shows a Julia set, both gestures do nothing.
    const ZoruvorType shown = m_model->zoruvorType();
    m_renderer->setHoveringPoint(QPointF(10.0, 10.0));
    QVERIFY(!m_model->isHovering());
    m_renderer->switchToJulia(QPointF(10.0, 10.0));
    QVERIFY(m_model->zoruvorType() == shown);

    m_renderer->navigateBackward();
    QCOMPARE(m_model->zoruvorType().set, int(ZoruvorType::Mandelbrot));
    // The renderer is checked as well as the model, since going back must reach both.
    QCOMPARE(m_renderer->zoruvorType().set, int(ZoruvorType::Mandelbrot));
    m_renderer->navigateForward();
    QCOMPARE(m_model->zoruvorType().set, int(ZoruvorType::Julia));
    m_renderer->navigateForward(); // nothing left: nothing happens
    QCOMPARE(m_model->zoruvorType().set, int(ZoruvorType::Julia));
}

void TestZoruvorRenderer::setViewPushesModelColours()
{
    FakeZoruvorView other;
    m_renderer->setView(&other);
    QList<FakeZoruvorView::Kind> kinds;
    for (const FakeZoruvorView::Call &c : other.calls)
        kinds.append(c.kind);
    // A newly attached view gets exactly three calls, colours first; the fake files the other two
    // under Other. The list compares order and count.
    QCOMPARE(kinds,
        QList<FakeZoruvorView::Kind>()
            << FakeZoruvorView::Colors << FakeZoruvorView::Other << FakeZoruvorView::Other);

    // Without a model a view gets nothing until values arrive.
    ZoruvorRenderer bare;
    FakeZoruvorView lone;
    bare.setView(&lone);
    QVERIFY(lone.calls.isEmpty());
    bare.setBackgroundColor(Qt::red);
    QCOMPARE(lone.count(FakeZoruvorView::Colors), 1);
}

void TestZoruvorRenderer::enablingWithoutNews()
{
    ZoruvorRenderer r;
    FakeZoruvorView v;
    r.setView(&v);
    r.setEnabled(true); // no resolution: nothing to calculate
    // Enabling still sends one initial update, so the view has the data object even though its
    // buffer is null.
    QCOMPARE(v.updates(), QList<FakeZoruvorView::Kind>() << FakeZoruvorView::Initial);
    QVERIFY(!v.calls.last().buffer);
    QCOMPARE(v.calls.last().data, r.zoruvorData());
}

void TestZoruvorRenderer::newsPath()
{
    ZoruvorRenderer r;
    FakeZoruvorView v;
    r.setView(&v);
    r.setResolution(QSize(30, 60));
    CalculationSettings calc;
    calc.depth = 2.0;
    calc.detail = 0.5;
    r.setGeneratorSettings(calc);
    r.setParameters(mandelbrot(), position(-0.5, 0.0, -0.45));
    r.setEnabled(true);
    // Results arrive through the event loop, which this macro keeps running while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(v.complete(), Timeout);
    const ZoruvorData *data = r.zoruvorData();
    QCOMPARE(data->size, QSize(30, 60));
    // After the calculation the data refers to a buffer it does not own.
    QVERIFY(!data->ownsBuffer);

    // While disabled, news is left for later; nothing reaches the view.
    r.setEnabled(false);
    // Taken after disabling, so the clear that disabling sends is already counted.
    const int calls = v.calls.size();
    r.setPosition(position(-0.6, 0.0, 0.0));
    // Runs the event loop long enough for news to be delivered, which makes the unchanged count
    // meaningful.
    QTest::qWait(50);
    QCOMPARE(v.calls.size(), calls);
    r.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(v.complete(), Timeout);
    // An event of another type is not news.
    QEvent other(QEvent::User);
    // There is nothing to compare afterwards; the test passes if the handler returns normally for
    // an event it does not recognise.
    QCoreApplication::sendEvent(&r, &other);
}

// Creates a QCoreApplication, which supplies the event loop these tests need without a display.
QTEST_GUILESS_MAIN(TestZoruvorRenderer)
#include "tst_zoruvorrenderer.moc"
