/*
 * Checks the rulers first alone, then in a ScrollRulerView. The tests of the lone widget compare
 * the tick labels, the painted pixels and the number of repaints for given origins and scales. The
 * view tests then show that each ruler's origin equals the content's position in the viewport:
 * positive while a small content is centred, and minus the scroll value once it is larger. A label
 * is thus the distance from the content's edge.
 */
#include "app/RulerWidget.h"
#include "app/ScrollRulerView.h"

#include <QScrollBar>
#include <QtTest>

#include <functional>
#include <limits>

// The expected lists pass through Qt's meta-type system as a data column.
Q_DECLARE_METATYPE(QVector<qint64>)

namespace {

// Keeps the order of scaleTicks, so the comparisons also fix the order of the runs. The test slot
// of the same name hides this function inside the class, hence the :: at the calls.
QVector<qint64> labels(const RulerWidget &ruler, qreal spacing)
{
    QVector<qint64> result;
    for (const RulerWidget::Tick &tick : ruler.scaleTicks(spacing))
        result.append(tick.label);
    return result;
}

} // namespace

class TestRulers : public QObject
{
    Q_OBJECT

private slots:
    void labels_data();
    void labels();
    void degenerateScalesNeitherHangNorStick();
    void paintsCrispTicksTowardsTheContent_data();
    void paintsCrispTicksTowardsTheContent();
    void repaintsOnlyOnChange();
    void contentIsCentredUnderTheZero();
    void rulersFollowEveryScroll();
};

void TestRulers::labels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<qreal>("origin");
    QTest::addColumn<qreal>("spacing");
    QTest::addColumn<QVector<qint64>>("expected");

    // The tick at 500 is still drawn, just outside the widget; the zero twice.
    QTest::newRow("origin on the ruler") << int(RulerWidget::Horizontal) << 0.0 << 100.0
                                         << QVector<qint64> {0, 100, 200, 300, 400, 500, 0};
    // The label is the position plus 300, so 0 reads 300 and 500 reads 800. The zero lies before
    // the start, which leaves a single run.
    QTest::newRow("scrolled by 300") << int(RulerWidget::Horizontal) << -300.0 << 100.0
                                     << QVector<qint64> {300, 400, 500, 600, 700, 800};
    // The zero is 200 past the end: position 500 reads -200 and position 0 reads -700. The run
    // starts at the end nearest to the zero.
    QTest::newRow("origin beyond the end") << int(RulerWidget::Horizontal) << 700.0 << 100.0
                                           << QVector<qint64> {-200, -300, -400, -500, -600, -700};
    // Two runs leave the zero at 250: forwards over 350 and 450, then backwards over 150 and 50.
    // Each begins with its own 0.
    QTest::newRow("zero inside, vertical") << int(RulerWidget::Vertical) << 250.0 << 100.0
                                           << QVector<qint64> {0, 100, 200, 0, -100, -200};
    // Forwards only the zero fits, as the next tick would be at 505. Backwards the last one is at
    // 480 - 475 = 5.
    QTest::newRow("fine pass") << int(RulerWidget::Vertical) << 480.0 << 25.0
                               << QVector<qint64> {0, 0, -25, -50, -75, -100, -125, -150, -175,
                                      -200, -225, -250, -275, -300, -325, -350, -375, -400, -425,
                                      -450, -475};
}

void TestRulers::labels()
{
    QFETCH(int, type);
    QFETCH(qreal, origin);
    QFETCH(qreal, spacing);
    QFETCH(QVector<qint64>, expected);

    RulerWidget ruler(RulerWidget::RulerType(type), nullptr);
    ruler.resize(type == RulerWidget::Horizontal ? QSize(500, 20) : QSize(20, 500));
    // Unit and zoom stay at 1, so the spacing is in pixels and labels can be read off as position
    // minus origin.
    ruler.setOrigin(origin);
    QCOMPARE(::labels(ruler, spacing), expected);
}

void TestRulers::degenerateScalesNeitherHangNorStick()
{
    RulerWidget ruler(RulerWidget::Horizontal, nullptr);
    ruler.resize(500, 20);

    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal inf = std::numeric_limits<qreal>::infinity();
    for (qreal bad : {0.0, -1.0, nan, inf}) {
        ruler.setRulerUnit(bad);
        ruler.setRulerZoom(bad);
        // Zero and -1 are bad scales but valid origins, so for them a plain 0 is passed. Only NaN
        // and infinity have to be refused by setOrigin.
        ruler.setOrigin(bad == 0.0 || bad == -1.0 ? 0.0 : bad);
    }
    QCOMPARE(ruler.rulerUnit(), 1.0);
    QCOMPARE(ruler.rulerZoom(), 1.0);
    QCOMPARE(ruler.origin(), 0.0);

    // Positive but absurd scales: a pass with more ticks than pixels is skipped,
    // and the paint returns.
    ruler.setRulerUnit(1e-300);
    // Any positive finite unit is kept, however small. The protection against endless ticks is in
    // scaleTicks, not in the setter.
    QCOMPARE(ruler.rulerUnit(), 1e-300);
    QVERIFY(ruler.scaleTicks(25).isEmpty());
    QVERIFY(!ruler.grab().isNull());

    ruler.setRulerUnit(1e300);
    ruler.setOrigin(-1e18);
    QVERIFY(ruler.scaleTicks(100).size() <= 3);
    QVERIFY(!ruler.grab().isNull());

    // Far origins give bounded runs, not stalls.
    ruler.setRulerUnit(1.0);
    ruler.setOrigin(-1e11);
    // 500 pixels at a spacing of 25 hold 20 steps, so about 21 ticks. Counting up from the zero
    // would take billions of steps first.
    QVERIFY(ruler.scaleTicks(25).size() <= 25);
    QVERIFY(!ruler.grab().isNull());
}

void TestRulers::paintsCrispTicksTowardsTheContent_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("horizontal") << int(RulerWidget::Horizontal);
    QTest::newRow("vertical") << int(RulerWidget::Vertical);
}

void TestRulers::paintsCrispTicksTowardsTheContent()
{
    QFETCH(int, type);
    const bool horizontal = type == RulerWidget::Horizontal;
    RulerWidget ruler(RulerWidget::RulerType(type), nullptr);
    ruler.resize(horizontal ? QSize(300, 20) : QSize(20, 300));
    ruler.setPenColor(Qt::red);
    ruler.setBackgroundColor(Qt::blue);
    const QImage image = ruler.grab().toImage();
    // along: position on the ruler's axis; across: depth from the outer edge.
    const auto at = [&](int along, int across) {
        return horizontal ? image.pixel(along, across) : image.pixel(across, along);
    };
    const QRgb pen = QColor(Qt::red).rgb();
    const QRgb background = QColor(Qt::blue).rgb();

    // Position 37 lies between the ticks at 25 and 50.
    QCOMPARE(at(37, 5), background);
    // Each tick is one pixel wide in the pen colour and grows from the content
    // side: the 25-pixel ticks half the depth, the 50-pixel ticks three quarters,
    // the 100-pixel ticks across the whole ruler.
    for (const QPoint &tick : {QPoint(25, 10), QPoint(75, 10), QPoint(50, 5), QPoint(100, 0)}) {
        QCOMPARE(at(tick.x(), tick.y()), pen);
        // Depth 18 is the last one before the black edge, where every tick must be present. Its
        // neighbours on both sides must be plain background, which rules out blurred or doubled
        // lines.
        QCOMPARE(at(tick.x(), 18), pen);
        QCOMPARE(at(tick.x() - 1, 18), background);
        QCOMPARE(at(tick.x() + 1, 18), background);
        // A tick that starts at 0 has no pixel above it to look at.
        if (tick.y() > 0)
            QCOMPARE(at(tick.x(), tick.y() - 1), background);
    }
    // The black edge along the content.
    QCOMPARE(at(37, 19), QColor(Qt::black).rgb());
    // At a full-length tick too, the edge covers the pen colour.
    QCOMPARE(at(100, 19), QColor(Qt::black).rgb());
}

void TestRulers::repaintsOnlyOnChange()
{
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            // The event is only counted; returning true would keep the ruler from painting.
            return false;
        }
    } counter;

    RulerWidget ruler(RulerWidget::Horizontal, nullptr);
    ruler.resize(300, 20);
    ruler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ruler));
    ruler.installEventFilter(&counter);

    const std::function<void(qreal)> setters[] = {[&](qreal v) { ruler.setOrigin(v); },
        [&](qreal v) { ruler.setRulerUnit(v); }, [&](qreal v) { ruler.setRulerZoom(v); }};
    // The values the setters start from, in the same order: origin, unit, zoom.
    const qreal current[] = {0.0, 1.0, 1.0};
    for (int i = 0; i < 3; ++i) {
        // Repaints still pending from the step before are delivered first, or they would be
        // counted against this one.
        QCoreApplication::processEvents();
        counter.paints = 0;
        setters[i](current[i]);
        // An update is painted later, from the event loop, so its absence shows only after a short
        // wait.
        QTest::qWait(20);
        QCOMPARE(counter.paints, 0);
        setters[i](2.0);
        QTRY_VERIFY(counter.paints > 0);
    }
    QCOMPARE(ruler.origin(), 2.0);
    QCOMPARE(ruler.rulerUnit(), 2.0);
    QCOMPARE(ruler.rulerZoom(), 2.0);
}

void TestRulers::contentIsCentredUnderTheZero()
{
    ScrollRulerView view;
    auto *content = new QWidget;
    view.setContentView(content);
    QCOMPARE(view.contentView(), content);
    view.setContentSize(300, 200);
    view.resize(600, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // The content is 300x200 in a 600x400 view, so centring leaves a margin on both axes. The
    // exact width of it depends on the frame and the rulers.
    QVERIFY(content->x() > 0);
    QVERIFY(content->y() > 0);
    QCOMPARE(view.horizontalRuler()->origin(), qreal(content->x()));
    QCOMPARE(view.verticalRuler()->origin(), qreal(content->y()));
    // The rulers sit along the viewport's top and left edges.
    QCOMPARE(view.horizontalRuler()->height(), 20);
    QCOMPARE(view.verticalRuler()->width(), 20);
    // The 20 pixels taken by the rulers are cut from the contents rectangle, so the viewport
    // starts that far inside it.
    QCOMPARE(view.viewport()->geometry().topLeft(), view.contentsRect().topLeft() + QPoint(20, 20));
    QVERIFY(!view.horizontalScrollBar()->isVisible());
}

void TestRulers::rulersFollowEveryScroll()
{
    ScrollRulerView view;
    auto *content = new QWidget;
    view.setContentView(content);
    view.setContentSize(QSize(300, 200));
    view.resize(600, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Growing the content while shown leaves the viewport in its place.
    const QRect viewportGeometry = view.viewport()->geometry();
    view.setContentSize(QSize(1500, 1200));
    QCOMPARE(view.viewport()->geometry(), viewportGeometry);

    QScrollBar *h = view.horizontalScrollBar();
    QScrollBar *v = view.verticalScrollBar();
    // Enough range for the steps below, so that 300 and 120 are not clamped.
    QVERIFY(h->maximum() >= 300);
    QVERIFY(v->maximum() >= 300);
    QCOMPARE(view.horizontalRuler()->origin(), 0.0);

    // Dragging the handle.
    h->setSliderDown(true);
    h->setSliderPosition(300);
    h->setSliderDown(false);
    QCOMPARE(view.horizontalRuler()->origin(), -300.0);
    // With the origin at -300, the first label at the left edge reads 300.
    QCOMPARE(::labels(*view.horizontalRuler(), 100).value(0), qint64(300));

    // Any other scroll: keys, wheel and page steps all end in a value change.
    v->setValue(120);
    QCOMPARE(view.verticalRuler()->origin(), -120.0);
    QTest::keyClick(v, Qt::Key_PageDown);
    // Compared with the bar's own value, because the length of a page step depends on the size of
    // the viewport.
    QCOMPARE(view.verticalRuler()->origin(), qreal(-v->value()));
    QCOMPARE(qreal(content->y()), view.verticalRuler()->origin());

    // A content shrunk below the viewport is centred again, and so are the zeros;
    // the viewport keeps its place.
    view.setContentSize(200, 100);
    QCOMPARE(view.viewport()->geometry(), viewportGeometry);
    // Polled, as the new layout may take a pass of the event loop.
    QTRY_VERIFY(content->x() > 0);
    QCOMPARE(view.horizontalRuler()->origin(), qreal(content->x()));
    QCOMPARE(view.verticalRuler()->origin(), qreal(content->y()));
}

// Widgets are shown and painted here, so the tests need the full application object that this
// macro creates.
QTEST_MAIN(TestRulers)
#include "tst_rulers.moc"
