/*
 * Tests ImageView and its container from two sides. The input tests build a MainView, send it
 * made-up mouse, wheel and key events, and compare the model's position, its history and the plane
 * point under a widget pixel before and after. The colouring tests pass hand-made Grid samples
 * straight to the view's update methods and compare pixels with colours worked out by tableColor()
 * or drawImage(). MainView computes on the task manager that initTestCase() registers, so that has
 * to be in place before the first test and stay until the last.
 */
#include "app/ImageView.h"
#include "app/ZoruvorViewContainer.h"

#include "engine/Colouring.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorRenderer.h"
#include "engine/ZoruvorServices.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Width and height differ, so code that mixes up the two axes gives wrong numbers in the tests
// below.
constexpr int ViewWidth = 200;
constexpr int ViewHeight = 150;
// The widget point (100, 75), about which the rows without a cursor pivot zoom and rotate.
const QPointF Middle(ViewWidth / 2.0, ViewHeight / 2.0);

// A document window's main view: a real model and renderer computing on the
// test's work queue, the view interactive and bound as the main window binds it.
struct MainView
{
    MainView()
        : model(new ZoruvorModel)
    {
        // Has no parent, so the destructor deletes it.
        view = new ImageView(nullptr, model->renderer());
        view->setInteractive(true);
        model->renderer()->setView(view);
        view->resize(ViewWidth, ViewHeight);
        view->show();
        model->setZoruvorType(ZoruvorUtils::defaultZoruvorType());
        model->setDefaultPosition();
        model->setColorSettings(
            ZoruvorUtils::defaultGradient(), Qt::black, ZoruvorUtils::defaultColorMapping());
        model->setGeneratorSettings(ZoruvorUtils::defaultGeneratorSettings());
        model->setViewSettings(ZoruvorUtils::defaultViewSettings());
        model->setNavigationEnabled(true);
        // Enabled last, when type, position, colours and settings are complete; the destructor
        // starts by switching it off again.
        model->setEnabled(true);
    }
    // The view keeps using the renderer, which the model provides. So the model is stopped, the
    // renderer let go of the view, and the view deleted, all before the model member is destroyed
    // after this body.
    ~MainView()
    {
        model->setEnabled(false);
        model->renderer()->setView(nullptr);
        delete view;
    }

    // The image stays null until the first result has arrived, so callers wrap this in
    // QTRY_VERIFY, which keeps the event loop turning meanwhile.
    bool ready() const { return QTest::qWaitForWindowExposed(view) && !view->image().isNull(); }
    // The length of the way back in the history. A new MainView starts at zero, and a completed
    // gesture has to add exactly one.
    int steps() const { return model->backwardList().size(); }
    // Turns a point of the view into a point of the plane for the committed position. A drag in
    // progress does not show here, as it changes just the tracking position.
    QTransform planeTransform() const
    {
        return model->renderer()->transformFromPosition(model->position());
    }

    // On a press the button appears twice: as the cause of the event and among the buttons now
    // held.
    void press(Qt::MouseButton button, const QPointF &at, Qt::KeyboardModifiers mods = {})
    {
        QMouseEvent e(
            QEvent::MouseButtonPress, at, view->mapToGlobal(at.toPoint()), button, button, mods);
        QApplication::sendEvent(view, &e);
    }
    // A move has no causing button. What is held goes in buttons, and Qt::NoButton there makes it
    // a hover.
    void move(const QPointF &to, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {})
    {
        QMouseEvent e(
            QEvent::MouseMove, to, view->mapToGlobal(to.toPoint()), Qt::NoButton, buttons, mods);
        QApplication::sendEvent(view, &e);
    }
    // The released button is the cause but is no longer held, hence Qt::NoButton for the state.
    void release(Qt::MouseButton button, const QPointF &at, Qt::KeyboardModifiers mods = {})
    {
        QMouseEvent e(QEvent::MouseButtonRelease, at, view->mapToGlobal(at.toPoint()), button,
            Qt::NoButton, mods);
        QApplication::sendEvent(view, &e);
    }
    // Sends the sequence a real double click produces, in which the double-click event takes the
    // place of the second press. The view thus sees a complete single click first, which must
    // leave no trace.
    void doubleClick(Qt::MouseButton button, const QPointF &at)
    {
        press(button, at);
        release(button, at);
        QMouseEvent e(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at.toPoint()), button,
            button, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
        release(button, at);
    }
    // The angle is in eighths of a degree, so 120 is the usual 15 degree notch. The result tells
    // whether the view took the event or passed it on.
    bool wheel(const QPoint &angleDelta, const QPointF &at, Qt::KeyboardModifiers mods = {})
    {
        QWheelEvent e(at, view->mapToGlobal(at.toPoint()), QPoint(), angleDelta, Qt::NoButton, mods,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &e);
        return e.isAccepted();
    }
    // The view is a top-level widget, so no parent can accept a key in its place and the result is
    // the view's own.
    bool key(int key, Qt::KeyboardModifiers mods = {})
    {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(view, &e);
        return e.isAccepted();
    }

    std::unique_ptr<ZoruvorModel> model;
    ImageView *view = nullptr;
};

double angleDifference(double a, double b)
{
    // Brings the difference into -180 to 180, so equal directions compare equal across a full
    // turn: 350 against -10 differs by 360, which gives 0.
    return std::remainder(a - b, 360.0);
}

// Allows for the rounding of mapping a point through two different transforms; the plane
// coordinates here are of the order of one.
bool samePlanePoint(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
}

// A hand-made sample grid of one value.
struct Grid
{
    // The data refers to the memory of samples, so the vector must not be resized afterwards.
    // Values may still be changed in place. No row counts as computed until a test sets the valid
    // region.
    Grid(int w, int h, double value)
        : samples(size_t(w) * size_t(h), value)
    {
        data.setBuffer(samples.data(), w, QSize(w, h));
    }
    std::vector<double> samples;
    ZoruvorData data;
};

// Works out the expected colour without the view. The table is filled once from the default
// gradient, so the result fits just those views that were given that gradient.
uint tableColor(double value, const ColorSettings &mapping, const QColor &inside)
{
    static std::vector<uint> table;
    if (table.empty()) {
        table.resize(ZoruvorUtils::gradientCacheSize);
        ZoruvorUtils::fillGradientCache(
            ZoruvorUtils::defaultGradient(), table.data(), ZoruvorUtils::gradientCacheSize);
    }
    return ZoruvorUtils::ColorMapper(
        table.data(), ZoruvorUtils::gradientCacheSize, inside.rgb(), mapping)
        .map(value);
}

ColorSettings mappingWithOffset(double offset)
{
    ColorSettings mapping = ZoruvorUtils::defaultColorMapping();
    mapping.offset = offset;
    return mapping;
}

// Rows [first, last] of the picture all show colour c.
bool rowsHave(const QImage &image, int first, int last, uint c)
{
    // Both bounds are included and have to lie inside the image.
    for (int y = first; y <= last; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != c)
                return false;
    return true;
}

} // namespace

class TestImageView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void wheel_data();
    void wheel();
    void keys_data();
    void keys();
    void drags_data();
    void drags();
    void cancelledDragsChangeNothing_data();
    void cancelledDragsChangeNothing();
    void pressWithoutMovementMakesNoStep();
    void doubleClickSwitchesToJulia();
    void historyButtons();
    void hoverFeedsThePreview();
    void nonInteractiveViewPassesInputOn();

    void coloursRowsAsTheyBecomeFinal();
    void animationPhaseShiftsTheOffset();
    void coloursWithTheAntiAliasingLevel_data();
    void coloursWithTheAntiAliasingLevel();
    void placeholdersFollowTheFitAndTheGesture();
    void fitsThePictureAndSurvivesEmptySizes();
    void containerOwnsOneView();

private:
    std::unique_ptr<TaskManager> m_taskManager;
};

void TestImageView::initTestCase()
{
    // Shared by all tests of the class, as the services hold one task manager for the whole
    // process.
    m_taskManager.reset(new TaskManager(2));
    ZoruvorServices::setTaskManager(m_taskManager.get());
}

void TestImageView::cleanupTestCase()
{
    // Withdrawn first, so the services do not hold a pointer to a deleted manager.
    ZoruvorServices::setTaskManager(nullptr);
    m_taskManager.reset();
}

void TestImageView::wheel_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<QPointF>("pivot"); // widget point whose plane point stays put
    QTest::addColumn<double>("zoomChange");
    QTest::addColumn<double>("angleChange");
    QTest::addColumn<int>("steps");

    const QPointF cursor(30, 40);
    // One notch of 120 changes the zoom by 0.125, against the sign of the turn. The zoom is a
    // decimal logarithm, so eight notches make a factor of ten.
    QTest::newRow("away zooms out about the cursor")
        << int(Qt::NoModifier) << QPoint(0, 120) << cursor << -0.125 << 0.0 << 1;
    QTest::newRow("towards zooms in about the cursor")
        << int(Qt::NoModifier) << QPoint(0, -120) << cursor << 0.125 << 0.0 << 1;
    // With shift the same notch is 30 degrees, again with the opposite sign.
    QTest::newRow("shift rotates about the middle")
        << int(Qt::ShiftModifier) << QPoint(0, 120) << Middle << 0.0 << -30.0 << 1;
    QTest::newRow("shift goes before ctrl") << int(Qt::ShiftModifier | Qt::ControlModifier)
                                            << QPoint(0, -120) << Middle << 0.0 << 30.0 << 1;
    // Two notches in one event count twice, 240 giving -0.25, and ctrl moves the fixed point from
    // the cursor to the middle.
    QTest::newRow("ctrl zooms about the middle")
        << int(Qt::ControlModifier) << QPoint(0, 240) << Middle << -0.25 << 0.0 << 1;
    // Some platforms report a turn with alt held on the horizontal axis, so (120, 0) has to act
    // like (0, 120).
    QTest::newRow("alt turn on the horizontal axis")
        << int(Qt::AltModifier) << QPoint(120, 0) << cursor << -0.125 << 0.0 << 1;
    // The larger part alone counts: -120 gives 0.125. Adding both parts would give 110 / 960,
    // about 0.115.
    QTest::newRow("dominant axis")
        << int(Qt::NoModifier) << QPoint(10, -120) << cursor << 0.125 << 0.0 << 1;
    // The event is still accepted, but a turn of nothing must not put an entry in the history.
    QTest::newRow("zero turn") << int(Qt::NoModifier) << QPoint(0, 0) << cursor << 0.0 << 0.0 << 0;
}

void TestImageView::wheel()
{
    QFETCH(int, modifiers);
    QFETCH(QPoint, angleDelta);
    QFETCH(QPointF, pivot);
    QFETCH(double, zoomChange);
    QFETCH(double, angleChange);
    QFETCH(int, steps);

    MainView m;
    QTRY_VERIFY(m.ready());
    // Off the axes, where a transform that does nothing still rounds.
    Position start;
    // Crooked values on purpose: with the neutral angle and zoom, an error in the order of
    // rotating and scaling could cancel out.
    start.center = QPointF(-0.7431, 0.1234);
    start.zoom = 1.234;
    start.angle = 37.3;
    m.model->setPosition(start);
    // Counted after setPosition(), which may have made a step of its own.
    const int stepsBefore = m.steps();
    const Position before = m.model->position();
    const QPointF pivotPoint = m.planeTransform().map(pivot);

    // The cursor is at (30, 40) in every row. Where the pivot is the middle, the check below
    // therefore shows that the cursor was ignored.
    QVERIFY(m.wheel(angleDelta, QPointF(30, 40), Qt::KeyboardModifiers(modifiers)));
    const Position after = m.model->position();
    QCOMPARE(m.steps() - stepsBefore, steps);
    QVERIFY(std::abs(after.zoom - before.zoom - zoomChange) < 1e-9);
    QVERIFY(std::abs(angleDifference(after.angle, before.angle + angleChange)) < 1e-9);
    // The transform is now a different one, yet the pivot must still lie on the same point of the
    // plane.
    QVERIFY(samePlanePoint(m.planeTransform().map(pivot), pivotPoint));
}

void TestImageView::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("zoomChange");
    // Where the middle of the view now looks, in quarter view heights.
    QTest::addColumn<QPointF>("look");

    // Because the zoom is a decimal logarithm, doubling the scale adds about 0.301.
    const double doubling = std::log10(2.0);
    QTest::newRow("+") << int(Qt::Key_Plus) << 0 << true << doubling << QPointF();
    QTest::newRow("=") << int(Qt::Key_Equal) << 0 << true << doubling << QPointF();
    QTest::newRow("-") << int(Qt::Key_Minus) << 0 << true << -doubling << QPointF();
    // The keypad reports its own modifier, which must not count as a shortcut, unlike alt below.
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << true << doubling
                              << QPointF();
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << true << -doubling
                              << QPointF();
    QTest::newRow("left") << int(Qt::Key_Left) << 0 << true << 0.0 << QPointF(-1, 0);
    QTest::newRow("right") << int(Qt::Key_Right) << 0 << true << 0.0 << QPointF(1, 0);
    QTest::newRow("up") << int(Qt::Key_Up) << 0 << true << 0.0 << QPointF(0, -1);
    QTest::newRow("down") << int(Qt::Key_Down) << 0 << true << 0.0 << QPointF(0, 1);
    // Not accepted, so the combination stays free for menus and shortcuts.
    QTest::newRow("alt +") << int(Qt::Key_Plus) << int(Qt::AltModifier) << false << 0.0
                           << QPointF();
    QTest::newRow("escape without a drag") << int(Qt::Key_Escape) << 0 << false << 0.0 << QPointF();
    QTest::newRow("other key") << int(Qt::Key_A) << 0 << false << 0.0 << QPointF();
}

void TestImageView::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, accepted);
    QFETCH(double, zoomChange);
    QFETCH(QPointF, look);

    MainView m;
    QTRY_VERIFY(m.ready());
    const Position before = m.model->position();
    // Computed before the key is sent. For the left arrow it is the plane point under (62.5, 75),
    // 37.5 pixels left of the middle; for the zoom keys it is the middle itself, which has to stay
    // put.
    const QPointF target = m.planeTransform().map(Middle + look * (ViewHeight / 4.0));

    QCOMPARE(m.key(key, Qt::KeyboardModifiers(modifiers)), accepted);
    // An accepted key is one step, a refused one leaves the history empty.
    QCOMPARE(m.steps(), accepted ? 1 : 0);
    QVERIFY(std::abs(m.model->position().zoom - before.zoom - zoomChange) < 1e-9);
    QVERIFY(samePlanePoint(m.planeTransform().map(Middle), target));
}

void TestImageView::drags_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<double>("zoomChange");
    QTest::addColumn<double>("angleChange");
    QTest::addColumn<QPointF>("pivot"); // its plane point moves to pivot + shift
    QTest::addColumn<QPointF>("shift");

    const QPointF p(20, 20);
    // The distance from the press sets the zoom: 400 / 400 is 1.0, about the point where the
    // button went down.
    QTest::newRow("left zooms in a decade per 400 pixels")
        << int(Qt::LeftButton) << 0 << p << p + QPointF(400, 0) << 1.0 << 0.0 << p << QPointF();
    // The length counts, not one axis: the root of 240 * 240 + 320 * 320 is 400.
    QTest::newRow("left diagonal")
        << int(Qt::LeftButton) << 0 << p << p + QPointF(240, 320) << 1.0 << 0.0 << p << QPointF();
    QTest::newRow("right zooms out")
        << int(Qt::RightButton) << 0 << p << p + QPointF(0, 200) << -0.5 << 0.0 << p << QPointF();
    QTest::newRow("ctrl left down zooms in about the middle")
        << int(Qt::LeftButton) << int(Qt::ControlModifier) << p << p + QPointF(0, 400) << 1.0 << 0.0
        << Middle << QPointF();
    // With ctrl just the vertical part counts, and its sign picks the direction: -200 / 400 is
    // -0.5, and the 50 pixels sideways change nothing.
    QTest::newRow("ctrl left up zooms out")
        << int(Qt::LeftButton) << int(Qt::ControlModifier) << p << p + QPointF(50, -200) << -0.5
        << 0.0 << Middle << QPointF();
    QTest::newRow("ctrl right rotates by drag")
        << int(Qt::RightButton) << int(Qt::ControlModifier) << p << p + QPointF(60, 30) << 0.0
        << 30.0 << Middle << QPointF();
    // From straight right of the middle to straight below it, a quarter circle about the middle.
    QTest::newRow("shift right rotates about the middle")
        << int(Qt::RightButton) << int(Qt::ShiftModifier) << Middle + QPointF(50, 0)
        << Middle + QPointF(0, 50) << 0.0 << 90.0 << Middle << QPointF();
    // What lay under the middle, (100, 75), is found under (130, 115) after the drag, so the
    // picture follows the cursor.
    QTest::newRow("middle pans") << int(Qt::MiddleButton) << 0 << p << p + QPointF(30, 40) << 0.0
                                 << 0.0 << Middle << QPointF(30, 40);
    QTest::newRow("shift left pans")
        << int(Qt::LeftButton) << int(Qt::ShiftModifier) << p << p + QPointF(-25, 10) << 0.0 << 0.0
        << Middle << QPointF(-25, 10);
}

void TestImageView::drags()
{
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(double, zoomChange);
    QFETCH(double, angleChange);
    QFETCH(QPointF, pivot);
    QFETCH(QPointF, shift);

    MainView m;
    QTRY_VERIFY(m.ready());
    const auto b = Qt::MouseButton(button);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    const Position before = m.model->position();
    const QPointF pivotPoint = m.planeTransform().map(pivot);

    m.press(b, from, mods);
    QVERIFY(m.view->interactionMode() != ImageView::None);
    // A stop half way. The expected changes run from the press to the last point, so this move
    // must not be added to the next one.
    m.move((from + to) / 2, b, mods);
    m.move(to, b, mods);
    // Shown at once, not yet a step.
    QVERIFY(m.model->isTracking());
    // During the drag the change lives in the tracking position alone. The committed position and
    // the history wait for the release.
    QVERIFY(std::abs(m.model->trackingPosition().zoom - before.zoom - zoomChange) < 1e-9);
    QCOMPARE(m.steps(), 0);
    QCOMPARE(m.model->position(), before);

    // Turns the tracked position into the committed one, as a single step however many moves there
    // were.
    m.release(b, to, mods);
    QCOMPARE(m.view->interactionMode(), ImageView::None);
    QVERIFY(!m.model->isTracking());
    QCOMPARE(m.steps(), 1);
    const Position after = m.model->position();
    QVERIFY(std::abs(after.zoom - before.zoom - zoomChange) < 1e-9);
    QVERIFY(std::abs(angleDifference(after.angle, before.angle + angleChange)) < 1e-9);
    // The old plane point of the pivot is looked for where the drag should have carried it. For
    // zooming and rotating the shift is zero, so the pivot stays.
    QVERIFY(samePlanePoint(m.planeTransform().map(pivot + shift), pivotPoint));
}

void TestImageView::cancelledDragsChangeNothing_data()
{
    QTest::addColumn<QString>("cancel");
    QTest::newRow("escape") << "escape";
    QTest::newRow("second button") << "press";
    QTest::newRow("view cleared") << "clear";
}

void TestImageView::cancelledDragsChangeNothing()
{
    QFETCH(QString, cancel);

    MainView m;
    QTRY_VERIFY(m.ready());
    const Position before = m.model->position();
    // Connected after the view is ready, so the changes made while setting up are not counted.
    QSignalSpy positionChanges(m.model.get(), &ZoruvorModel::positionChanged);

    m.press(Qt::LeftButton, QPointF(20, 20));
    m.move(QPointF(120, 60), Qt::LeftButton);
    QVERIFY(m.model->isTracking());
    // The wheel waits for the drag to end.
    QVERIFY(!m.wheel(QPoint(0, 120), QPointF(50, 50)));

    if (cancel == "escape") {
        QVERIFY(m.key(Qt::Key_Escape));
    } else if (cancel == "press") {
        // Another button going down gives up the drag. Its own press and release must not begin a
        // right-button gesture either.
        m.press(Qt::RightButton, QPointF(120, 60));
        m.release(Qt::RightButton, QPointF(120, 60));
    } else {
        // Drops the picture together with the gesture, whose transform would have nothing left to
        // show.
        m.view->clearView();
        QVERIFY(m.view->image().isNull());
    }
    QCOMPARE(m.view->interactionMode(), ImageView::None);
    QVERIFY(!m.model->isTracking());
    // The left button is still held after the cancel, as with a real user. The rest of that drag
    // must neither resume it nor commit it on release.
    m.move(QPointF(160, 90), Qt::LeftButton);
    m.release(Qt::LeftButton, QPointF(160, 90));

    QCOMPARE(positionChanges.count(), 0);
    QCOMPARE(m.steps(), 0);
    QCOMPARE(m.model->position(), before);
}

void TestImageView::pressWithoutMovementMakesNoStep()
{
    MainView m;
    QTRY_VERIFY(m.ready());
    QSignalSpy positionChanges(m.model.get(), &ZoruvorModel::positionChanged);

    // Each button starts a different gesture, and each of them must recognise that nothing
    // changed.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        m.press(b, QPointF(70, 50));
        m.release(b, QPointF(70, 50));
        // Away and back again is no gesture either.
        m.press(b, QPointF(70, 50));
        // 20 pixels out and back ends where it began, so the check has to be on the resulting
        // position and not on whether a move was seen.
        m.move(QPointF(90, 50), b);
        m.move(QPointF(70, 50), b);
        m.release(b, QPointF(70, 50));
    }
    QCOMPARE(positionChanges.count(), 0);
    QCOMPARE(m.steps(), 0);
    // The release still reports where the cursor is.
    QVERIFY(m.model->isHovering());
}

void TestImageView::doubleClickSwitchesToJulia()
{
    MainView m;
    QTRY_VERIFY(m.ready());
    const QPointF at(60, 40);
    // Taken before the click, because the switch also changes the position and with it the
    // transform.
    const QPointF expected = m.planeTransform().map(at);

    m.doubleClick(Qt::LeftButton, at);
    QCOMPARE(m.model->zoruvorType().set, int(ZoruvorType::Julia));
    QVERIFY(samePlanePoint(m.model->zoruvorType().juliaPoint, expected));
    QCOMPARE(m.model->position().zoom, -0.45); // the Julia framing of a plain Mandelbrot view
    // Type and position change together in one step, and the single click that precedes the double
    // click adds none.
    QCOMPARE(m.steps(), 1);

    // Already a Julia set: a further double click changes nothing.
    m.doubleClick(Qt::LeftButton, QPointF(10, 10));
    QCOMPARE(m.steps(), 1);
}

void TestImageView::historyButtons()
{
    MainView m;
    QTRY_VERIFY(m.ready());
    const Position first = m.model->position();
    // Gives the history one step to go back over.
    QVERIFY(m.wheel(QPoint(0, -120), QPointF(30, 40)));
    const Position second = m.model->position();
    QVERIFY(second != first);

    // Acts at once and starts no gesture, so the release that follows has nothing to finish.
    m.press(Qt::XButton1, QPointF(30, 40));
    m.release(Qt::XButton1, QPointF(30, 40));
    QCOMPARE(m.view->interactionMode(), ImageView::None);
    QCOMPARE(m.model->position(), first);
    QVERIFY(m.model->canNavigateForward());

    // Going forward restores the later position and uses up the way forward.
    m.press(Qt::XButton2, QPointF(30, 40));
    m.release(Qt::XButton2, QPointF(30, 40));
    QCOMPARE(m.model->position(), second);
    QVERIFY(!m.model->canNavigateForward());

    // With nowhere to go the buttons do nothing.
    m.press(Qt::XButton2, QPointF(30, 40));
    QCOMPARE(m.model->position(), second);
}

void TestImageView::hoverFeedsThePreview()
{
    MainView m;
    QTRY_VERIFY(m.ready());
    // Rounded to whole image pixels.
    const QPointF expected = m.planeTransform().map(QPointF(61, 40));

    // 60.6 rounds to 61 and 40.2 to 40, the point used above.
    m.move(QPointF(60.6, 40.2), Qt::NoButton);
    QVERIFY(m.model->isHovering());
    // Over a Mandelbrot set the preview is the Julia set of the point under the cursor.
    QCOMPARE(m.model->hoveringType().set, int(ZoruvorType::Julia));
    QVERIFY(samePlanePoint(m.model->hoveringType().juliaPoint, expected));

    // Without this the preview would go on showing a point the cursor has left.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m.view, &leave);
    QVERIFY(!m.model->isHovering());
}

void TestImageView::nonInteractiveViewPassesInputOn()
{
    MainView m;
    QTRY_VERIFY(m.ready());
    // The view is used as a plain display: it drops keyboard focus and mouse tracking and leaves
    // the events to others.
    m.view->setInteractive(false);
    QCOMPARE(m.view->focusPolicy(), Qt::NoFocus);
    QVERIFY(!m.view->hasMouseTracking());
    const Position before = m.model->position();

    QVERIFY(!m.wheel(QPoint(0, 120), QPointF(30, 40)));
    QVERIFY(!m.key(Qt::Key_Plus));
    m.press(Qt::LeftButton, QPointF(20, 20));
    // 200 pixels would zoom by 0.5 in an interactive view, so a gesture that slipped through would
    // show in the position.
    m.move(QPointF(220, 20), Qt::LeftButton);
    m.release(Qt::LeftButton, QPointF(220, 20));
    m.doubleClick(Qt::LeftButton, QPointF(20, 20));
    m.move(QPointF(50, 50), Qt::NoButton);

    QCOMPARE(m.model->position(), before);
    QCOMPARE(m.model->zoruvorType().set, int(ZoruvorType::Mandelbrot));
    QVERIFY(!m.model->isTracking());
    QVERIFY(!m.model->isHovering());
    QCOMPARE(m.steps(), 0);

    m.view->setInteractive(true);
    QCOMPARE(m.view->focusPolicy(), Qt::WheelFocus);
    // The same turn that was refused above works again, so switching off leaves nothing behind.
    QVERIFY(m.wheel(QPoint(0, 120), QPointF(30, 40)));
    QCOMPARE(m.steps(), 1);
}

void TestImageView::coloursRowsAsTheyBecomeFinal()
{
    // No model is attached and no work is started; the test hands the samples to the view itself
    // and so decides which rows are ready.
    ZoruvorRenderer renderer;
    ImageView view(nullptr, &renderer);
    const QColor background(Qt::blue);
    const ColorSettings mapping = ZoruvorUtils::defaultColorMapping();
    view.setColorSettings(ZoruvorUtils::defaultGradient(), background, mapping);
    QVERIFY(view.image().isNull());

    const uint bg = background.rgb();
    const uint first = tableColor(1.0, mapping, background);
    const uint second = tableColor(14.0, mapping, background);
    // If two of these colours were equal, the row checks below could pass by chance.
    QVERIFY(first != bg && second != bg && first != second);

    // A 12 x 12 grid gives a 10 x 10 picture; picture row r needs sample rows
    // r to r + 2.
    Grid grid(12, 12, 1.0);
    // Sample rows 0 to 4 are ready. Picture row 2 needs rows 2 to 4 and is the last one that can
    // be coloured.
    grid.data.setValidRegion(QRect(0, 0, 12, 5));
    view.initialUpdate(&grid.data);
    QCOMPARE(view.image().size(), QSize(10, 10));
    QVERIFY(rowsHave(view.image(), 0, 2, first));
    QVERIFY(rowsHave(view.image(), 3, 9, bg));

    // With nine sample rows the last complete picture row is 6, which needs rows 6 to 8.
    grid.data.setValidRegion(QRect(0, 0, 12, 9));
    view.partialUpdate(&grid.data);
    QVERIFY(rowsHave(view.image(), 0, 6, first));
    QVERIFY(rowsHave(view.image(), 7, 9, bg));

    // A first band that does not start at row 0 waits.
    grid.data.setValidRegions({QRect(0, 3, 12, 9)});
    // Picture rows 7 to 9 now have their samples, but the band begins at row 3, so they stay as
    // they were.
    view.partialUpdate(&grid.data);
    QVERIFY(rowsHave(view.image(), 7, 9, bg));

    // A new buffer of the same size keeps the old picture below its first band.
    Grid next(12, 12, 14.0);
    next.data.setValidRegion(QRect(0, 0, 12, 5));
    view.initialUpdate(&next.data);
    // Three sources in one picture: rows 0 to 2 are from the new buffer, 3 to 6 from the old one,
    // and 7 to 9 had not been coloured at all.
    QVERIFY(rowsHave(view.image(), 0, 2, second));
    QVERIFY(rowsHave(view.image(), 3, 6, first));
    QVERIFY(rowsHave(view.image(), 7, 9, bg));

    next.data.setValidRegion(QRect(0, 0, 12, 12));
    // Colours the whole picture from the finished buffer and so clears away what the old one left.
    view.fullUpdate(&next.data);
    QVERIFY(rowsHave(view.image(), 0, 9, second));
}

void TestImageView::animationPhaseShiftsTheOffset()
{
    ZoruvorRenderer renderer; // holds no data: a recolour leaves no picture
    ImageView view(nullptr, &renderer);
    const QColor background(Qt::black);
    view.setColorSettings(ZoruvorUtils::defaultGradient(), background, mappingWithOffset(0.5));
    // Set before there is a picture, so the first colouring already has to take the phase into
    // account.
    view.setAnimationState(AnimationState {0.7, 0.0});

    Grid grid(5, 5, 3.3);
    grid.data.setValidRegion(QRect(0, 0, 5, 5));
    view.initialUpdate(&grid.data);
    // The phase is added to the offset and just the fraction counts: 0.5 + 0.7 is 1.2, which gives
    // 0.2.
    const uint shifted = tableColor(3.3, mappingWithOffset(0.2), background);
    QVERIFY(shifted != tableColor(3.3, mappingWithOffset(0.5), background));
    QVERIFY(rowsHave(view.image(), 0, 2, shifted));

    // The second phase alone is not looked at.
    view.setAnimationState(AnimationState {0.7, 0.4});
    // The picture would be gone if the change of the second phase had led to a recolour.
    QVERIFY(!view.image().isNull());
    // A new first phase recolours from the renderer's data, which is empty.
    view.setAnimationState(AnimationState {0.1, 0.4});
    QVERIFY(view.image().isNull());
}

void TestImageView::coloursWithTheAntiAliasingLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("none") << int(AntiAliasing::None);
    QTest::newRow("low") << int(AntiAliasing::Low);
    QTest::newRow("medium") << int(AntiAliasing::Medium);
    QTest::newRow("high") << int(AntiAliasing::High);
}

void TestImageView::coloursWithTheAntiAliasingLevel()
{
    QFETCH(int, level);

    ZoruvorRenderer renderer;
    ImageView view(nullptr, &renderer);
    const QColor background(Qt::black);
    const ColorSettings mapping = ZoruvorUtils::defaultColorMapping();
    view.setColorSettings(ZoruvorUtils::defaultGradient(), background, mapping);
    RenderSettings settings;
    settings.antiAliasing = level;
    view.setViewSettings(settings);

    // A checkerboard, so that every filter weighting gives other pixels.
    Grid grid(6, 6, 0.0);
    // The value depends on whether column plus row is odd: sample 0 gets 9.0, while samples 1 and
    // 6, its right and lower neighbours, get 2.0.
    for (int i = 0; i < 36; ++i)
        grid.samples[size_t(i)] = (i % 6 + i / 6) % 2 ? 2.0 : 9.0;
    grid.data.setValidRegion(QRect(0, 0, 6, 6));
    view.initialUpdate(&grid.data);

    std::vector<uint> table(ZoruvorUtils::gradientCacheSize);
    ZoruvorUtils::fillGradientCache(
        ZoruvorUtils::defaultGradient(), table.data(), ZoruvorUtils::gradientCacheSize);
    const ZoruvorUtils::ColorMapper mapper(
        table.data(), ZoruvorUtils::gradientCacheSize, background.rgb(), mapping);
    // Uses the same drawing routine as the reference, so the test is about the view passing on the
    // right level, not about the filters themselves. The 6 x 6 samples give a 4 x 4 picture.
    const auto expected = [&](AntiAliasing a) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(background);
        ZoruvorUtils::drawImage(image, &grid.data, image.rect(), mapper, a);
        return image;
    };
    // Guards the test: if the levels looked alike, the comparison below would say nothing.
    QVERIFY(expected(AntiAliasing::None) != expected(AntiAliasing::High));
    QCOMPARE(view.image(), expected(AntiAliasing(level)));
}

void TestImageView::placeholdersFollowTheFitAndTheGesture()
{
    ZoruvorRenderer renderer; // no model: gestures only show
    QWidget window;
    window.resize(100, 100);
    // The window owns the view. The renderer is declared before the window and therefore outlives
    // both.
    auto *view = new ImageView(&window, &renderer);
    const QColor background(Qt::red);
    view->setColorSettings(
        ZoruvorUtils::defaultGradient(), background, ZoruvorUtils::defaultColorMapping());
    view->setGeometry(0, 0, 40, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const uint bg = background.rgb();
    const uint colour = tableColor(1.0, ZoruvorUtils::defaultColorMapping(), background);

    // A 10 x 10 picture shown twice as large at x 10 to 30.
    Grid small(12, 12, 1.0);
    // All rows are ready, so this picture is complete. Being 10 high in a widget 20 high, it is
    // shown at twice its size.
    small.data.setValidRegion(QRect(0, 0, 12, 12));
    view->fullUpdate(&small.data);

    // A drag shows the picture through its transform at once (a pan by 4
    // widget pixels) and snaps back when cancelled.
    view->setInteractive(true);
    // Built by hand because MainView, with its senders, always brings a model along. The press at
    // x = 5 lies left of the picture and still starts the pan.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::MiddleButton,
        Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(9, 5), QPointF(9, 5), Qt::NoButton,
        Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    // The pan from 5 to 9 moves the shown picture from 10 to 30 over to 14 to 34, so x = 12 is
    // bare and x = 32 is covered.
    QImage shown = view->grab().toImage();
    QCOMPARE(shown.pixel(12, 10), bg);
    QCOMPARE(shown.pixel(32, 10), colour);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Without a model nothing was committed, so the picture returns to 10 to 30 and both pixels
    // swap.
    QApplication::sendEvent(view, &escape);
    shown = view->grab().toImage();
    QCOMPARE(shown.pixel(12, 10), colour);
    QCOMPARE(shown.pixel(32, 10), bg);
    view->setInteractive(false);

    // A new grid size: the old picture as it was shown stands in.
    Grid wide(42, 22, 14.0); // no valid rows yet
    // The new grid has the size of the widget, so its picture needs no scaling. The old one is
    // drawn into it at the scale and place it had on screen.
    view->initialUpdate(&wide.data);
    QCOMPARE(view->image().size(), QSize(40, 20));
    // The samples lie one pixel to either side of the edges at 10 and 30, where rounding or
    // smoothing cannot decide the result.
    QCOMPARE(view->image().pixel(9, 10), bg);
    QCOMPARE(view->image().pixel(11, 10), colour);
    QCOMPARE(view->image().pixel(29, 10), colour);
    QCOMPARE(view->image().pixel(31, 10), bg);

    // Back to the small picture, then a re-projection by 2 image pixels to the
    // right: the transform applies before the fit, so the picture lands at
    // 2 x (x + 2) + 10, from 14 to 34.
    view->fullUpdate(&small.data);
    // Replaces the image by what the widget would show, so it takes the widget's size of 40 x 20
    // instead of the 10 x 10 of the picture.
    view->transformView(QTransform::fromTranslate(2, 0));
    QCOMPARE(view->image().size(), QSize(40, 20));
    // Again one pixel to either side, now of the edges at 14 and 34. Fitting first and moving
    // afterwards would give 12 to 32 and fail at x = 13.
    QCOMPARE(view->image().pixel(13, 10), bg);
    QCOMPARE(view->image().pixel(15, 10), colour);
    QCOMPARE(view->image().pixel(33, 10), colour);
    QCOMPARE(view->image().pixel(35, 10), bg);
}

void TestImageView::fitsThePictureAndSurvivesEmptySizes()
{
    ZoruvorRenderer renderer;
    QWidget window;
    window.resize(100, 100);
    auto *view = new ImageView(&window, &renderer);
    const QColor background(Qt::red);
    view->setColorSettings(
        ZoruvorUtils::defaultGradient(), background, ZoruvorUtils::defaultColorMapping());
    view->setGeometry(0, 0, 40, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The renderer is asked for two samples more than the widget has pixels on each axis, since a
    // grid gives a picture smaller by two.
    QCOMPARE(renderer.resolution(), QSize(42, 22));

    // A 10 x 10 picture fills the height and is centred: x from 10 to 30.
    Grid grid(12, 12, 1.0);
    grid.data.setValidRegion(QRect(0, 0, 12, 12));
    view->fullUpdate(&grid.data);
    const uint colour = tableColor(1.0, ZoruvorUtils::defaultColorMapping(), background);
    // The 10 x 10 picture is limited by the height: a scale of 2 makes it 20 wide, which leaves 10
    // free on either side of the 40.
    const QImage shown = view->grab().toImage();
    QCOMPARE(shown.pixel(4, 10), background.rgb());
    QCOMPARE(shown.pixel(20, 10), colour);
    QCOMPARE(shown.pixel(35, 10), background.rgb());

    // A widget of no size: no fit, no division, the picture re-projects to nothing.
    view->setGeometry(0, 0, 0, 0);
    // An empty widget still asks for 0 + 2 samples, so the grid size stays valid though its
    // picture has no pixels.
    QCOMPARE(renderer.resolution(), QSize(2, 2));
    view->fullUpdate(&grid.data);
    // Painting has to cope too, as there is a picture but no area to fit it into.
    view->grab();
    view->transformView(QTransform().rotate(10));
    QVERIFY(view->image().isNull());
    // Grids without picture pixels.
    Grid tiny(2, 2, 1.0);
    tiny.data.setValidRegion(QRect(0, 0, 2, 2));
    // 2 x 2 samples leave a picture of 0 x 0, which has to become a null image on the way through
    // either update.
    view->initialUpdate(&tiny.data);
    QVERIFY(view->image().isNull());
    view->fullUpdate(&tiny.data);
    QVERIFY(view->image().isNull());
    // Has no buffer whatsoever, a step further than the grid without picture pixels.
    ZoruvorData empty;
    view->initialUpdate(&empty);
    view->fullUpdate(&empty);
    QVERIFY(view->image().isNull());
}

void TestImageView::containerOwnsOneView()
{
    ZoruvorViewContainer container(nullptr);
    QCOMPARE(container.objectName(), QStringLiteral("ZoruvorViewContainer"));
    QCOMPARE(container.sizeHint(), QSize(200, 200));

    QPointer<QWidget> first = new QWidget;
    container.setView(first);
    // Setting the same view again must not delete it, as replacing a view deletes the previous
    // one.
    container.setView(first);
    QVERIFY(first);
    QCOMPARE(first->parentWidget(), &container);

    QPointer<QWidget> second = new QWidget;
    container.setView(second);
    // Deleted at once and not by a deferred delete: no event loop has run since setView().
    QVERIFY(!first);
    QCOMPARE(container.view(), second.data());
    // The container is now its parent and deletes it at the end of the test.
    QCOMPARE(second->parentWidget(), &container);
}

QTEST_MAIN(TestImageView)
#include "tst_imageview.moc"
