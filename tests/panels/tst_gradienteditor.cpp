/*
 * Tests a curve editor for one colour channel and the form that stacks a preview strip above three
 * such editors. Mouse rules are checked with short text scripts: run() turns them into events on a
 * 114 x 64 editor, where curve units map to round pixel numbers, and mouse() compares the
 * resulting points and the number of signals. Further tests cover tooltips, replacing the points
 * during a drag, painting and sizes too small to draw in. The form tests check that a change to a
 * channel reaches the preview before gradientChanged is emitted.
 */
#include "engine/Colouring.h"
#include "panels/GradientWidget.h"
#include "panels/ShadeWidget.h"
#include "support/MouseEvents.h"

#include <QBoxLayout>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

namespace {
// 114 x 64 pixels: unit x maps to 7 + 100 x and unit y to 57 - 50 y.
const QSize EditorSize(114, 64);

// On the test editor these lie at pixels (7, 57), (57, 32) and (107, 7), the places that the
// scripts press and drag.
const QPolygonF ThreePoints = QPolygonF() << QPointF(0, 0) << QPointF(0.5, 0.5) << QPointF(1, 1);

// Runs a script such as "press 57,32; move 80,32; release 80,32"; rpress and
// mpress press the right and middle buttons.
void run(QWidget *widget, const QString &script)
{
    for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = step.trimmed().split(QLatin1Char(' '));
        const QStringList numbers = words.value(1).split(QLatin1Char(','));
        const QPointF position(numbers.value(0).toDouble(), numbers.value(1).toDouble());
        const QString kind = words.at(0);
        if (kind == QLatin1String("press"))
            press(widget, position);
        else if (kind == QLatin1String("rpress"))
            press(widget, position, Qt::RightButton);
        else if (kind == QLatin1String("mpress"))
            press(widget, position, Qt::MiddleButton);
        else if (kind == QLatin1String("move"))
            move(widget, position);
        else if (kind == QLatin1String("release"))
            release(widget, position);
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// The sizes are compared first, as the loop indexes both lists with the same i. The small
// tolerance absorbs rounding in the way from pixels to units, such as (67.5 - 7) / 100.
bool samePoints(const QPolygonF &a, const QPolygonF &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (std::abs(a.at(i).x() - b.at(i).x()) > 1e-12
            || std::abs(a.at(i).y() - b.at(i).y()) > 1e-12)
            return false;
    }
    return true;
}

QString describe(const QPolygonF &points)
{
    QStringList list;
    for (const QPointF &point : points)
        list << QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y());
    return list.join(QLatin1Char(' '));
}

QPolygonF polygon(std::initializer_list<QPointF> points)
{
    QPolygonF result;
    for (const QPointF &point : points)
        result << point;
    return result;
}
} // namespace

class TestGradientEditor : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void mapping();
    void mouse_data();
    void mouse();
    void setPointsCompares();
    void toolTip();
    void setPointsEndsDrag();
    void tinyEditorMakesNoNaN();
    void paintShade();
    void paintPreview();

    void form();
    void setGradientSignals_data();
    void setGradientSignals();
    void previewFollowsEachChannel();
    void editingEmitsGradientChanged();
};

// The tooltip is shared by the whole application, so one left by a test would still be there in
// the next.
void TestGradientEditor::cleanup()
{
    QToolTip::hideText();
}

void TestGradientEditor::mapping()
{
    ShadeWidget shade(nullptr);
    shade.resize(EditorSize);
    QCOMPARE(shade.minimumSizeHint(), QSize(30, 30));
    QCOMPARE(shade.mapToWidget(QPointF(0, 0)), QPointF(7, 57));
    QCOMPARE(shade.mapToWidget(QPointF(1, 1)), QPointF(107, 7));
    QCOMPARE(shade.mapToWidget(QPointF(0.25, 0.5)), QPointF(32, 32));
    // The inverse of the line above: (32 - 7) / 100 = 0.25 and (57 - 32) / 50 = 0.5. The pixel (2,
    // 62) below gives -5 / 100 and -5 / 50.
    QCOMPARE(shade.mapFromWidget(QPointF(32, 32)), QPointF(0.25, 0.5));
    // Not clamped: the margin lies outside the unit square.
    QCOMPARE(shade.mapFromWidget(QPointF(2, 62)), QPointF(-0.05, -0.1));
}

void TestGradientEditor::mouse_data()
{
    QTest::addColumn<QPolygonF>("points");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QPolygonF>("result");
    QTest::addColumn<int>("emissions");

    const QPolygonF four = polygon({{0, 0}, {0.3, 0.5}, {0.6, 0.5}, {1, 1}});

    QTest::newRow("no points") << QPolygonF() << "press 50,30; move 60,30; release 60,30"
                               << QPolygonF() << 0;
    QTest::newRow("right button") << ThreePoints << "rpress 57,32; rpress 80,20" << ThreePoints
                                  << 0;
    QTest::newRow("middle button")
        << ThreePoints << "mpress 57,32; mpress 80,20" << ThreePoints << 0;
    // A press that grabs a point emits once even if the point does not move. The release adds no
    // signal, here or in the other rows.
    QTest::newRow("grab on the point")
        << ThreePoints << "press 57,32; release 57,32" << ThreePoints << 1;
    // Ten pixels is still within reach. The grabbed point jumps to the cursor at once, without
    // keeping its offset: (67 - 7) / 100 = 0.6.
    QTest::newRow("grab 10 pixels away")
        << ThreePoints << "press 67,32" << polygon({{0, 0}, {0.6, 0.5}, {1, 1}}) << 1;
    QTest::newRow("10.5 pixels away inserts")
        << ThreePoints << "press 67.5,32" << polygon({{0, 0}, {0.5, 0.5}, {0.605, 0.5}, {1, 1}})
        << 1;
    // The middle points are at pixels 27 and 47, both 10 from the cursor at 37. The first of them
    // is taken and moves to 0.3.
    QTest::newRow("equal distances take the earlier")
        << polygon({{0, 0}, {0.2, 0.5}, {0.4, 0.5}, {1, 1}}) << "press 37,32"
        << polygon({{0, 0}, {0.3, 0.5}, {0.4, 0.5}, {1, 1}}) << 1;
    // The cursor is about 7.6 pixels from the first point and grabs it. Only y follows, (57 - 50)
    // / 50 = 0.14; x stays 0, so the curve keeps its left end.
    QTest::newRow("first point stays at 0")
        << ThreePoints << "press 10,50" << polygon({{0, 0.14}, {0.5, 0.5}, {1, 1}}) << 1;
    QTest::newRow("last point stays at 1")
        << ThreePoints << "press 100,10" << polygon({{0, 0}, {0.5, 0.5}, {1, 0.94}}) << 1;
    // The new point has x = 0.03, less than the 0.3 of the first point, yet it goes to index 1:
    // index 0 remains with the first point.
    QTest::newRow("left of every point inserts at 1")
        << polygon({{0.3, 0.2}, {0.6, 0.5}, {1, 1}}) << "press 10,10"
        << polygon({{0.3, 0.2}, {0.03, 0.94}, {0.6, 0.5}, {1, 1}}) << 1;
    // Pixel y 62 would be -0.1 and is clamped to 0. The press is 30 pixels from the middle point,
    // so it inserts.
    QTest::newRow("press in the margin clamps")
        << ThreePoints << "press 60,62" << polygon({{0, 0}, {0.5, 0.5}, {0.53, 0}, {1, 1}}) << 1;
    // The dragged point, 0.3 at first, ends at (80 - 7) / 100 = 0.73, behind the neighbour at 0.6.
    // The list stays in order of x and the drag goes on with the same point at its new index.
    QTest::newRow("drag past the right neighbour")
        << four << "press 37,32; move 80,32; release 80,32"
        << polygon({{0, 0}, {0.6, 0.5}, {0.73, 0.5}, {1, 1}}) << 2;
    QTest::newRow("drag past the left neighbour")
        << four << "press 67,32; move 20,20; release 20,20"
        << polygon({{0, 0}, {0.13, 0.74}, {0.3, 0.5}, {1, 1}}) << 2;
    // The last pixel column is 113, so 143 is 30 pixels outside and the point survives with x
    // clamped to 1. It still comes before the end point that has the same x. One pixel further, in
    // the next row, it is deleted.
    QTest::newRow("interior clamped at the right edge stays interior")
        << ThreePoints << "press 57,32; move 143,32" << polygon({{0, 0}, {1, 0.5}, {1, 1}}) << 2;
    QTest::newRow("31 pixels beyond the right edge deletes")
        << ThreePoints << "press 57,32; move 144,32; release 144,32" << polygon({{0, 0}, {1, 1}})
        << 2;
    // Row 0 is the top edge, so -30 is 30 pixels outside and -31 is too far. The kept point would
    // have y = (57 + 30) / 50 = 1.74, clamped to 1.
    QTest::newRow("30 pixels above the top edge keeps")
        << ThreePoints << "press 57,32; move 57,-30" << polygon({{0, 0}, {0.5, 1}, {1, 1}}) << 2;
    QTest::newRow("31 pixels above the top edge deletes")
        << ThreePoints << "press 57,32; move 57,-31" << polygon({{0, 0}, {1, 1}}) << 2;
    QTest::newRow("31 pixels left of the left edge deletes")
        << ThreePoints << "press 57,32; move -31,32" << polygon({{0, 0}, {1, 1}}) << 2;
    // Deleting is not final while the button is held: the move back puts the point in again at the
    // cursor. Press, deletion and return each emit once.
    QTest::newRow("dragged out and back")
        << ThreePoints << "press 57,32; move 150,32; move 80,20; release 80,20"
        << polygon({{0, 0}, {0.73, 0.74}, {1, 1}}) << 3;
    QTest::newRow("out, back and out again")
        << ThreePoints << "press 57,32; move 150,32; move 80,20; move 80,200; release 80,200"
        << polygon({{0, 0}, {1, 1}}) << 4;
    // The first point cannot be dragged out. Its y is clamped to 1 by the first move and to 0 by
    // the second, which brings back the starting curve after three signals.
    QTest::newRow("first point dragged far outside")
        << ThreePoints << "press 7,57; move -200,-200; move -300,500"
        << polygon({{0, 0}, {0.5, 0.5}, {1, 1}}) << 3;
    QTest::newRow("first point dragged far up") << ThreePoints << "press 7,57; move -200,-200"
                                                << polygon({{0, 1}, {0.5, 0.5}, {1, 1}}) << 2;
    QTest::newRow("last point dragged far outside")
        << ThreePoints << "press 107,7; move -300,300; release -300,300"
        << polygon({{0, 0}, {0.5, 0.5}, {1, 0}}) << 2;
    // A single point counts as the first one, so its x goes from 0.4 to 0 when it is grabbed.
    QTest::newRow("single point grabbed")
        << polygon({{0.4, 0.3}}) << "press 50,40" << polygon({{0, 0.34}}) << 1;
    // The new point keeps its own x at the press, although it is now the last in the list. As the
    // next row shows, the first move after that sets x to 1.
    QTest::newRow("single point, new point appended")
        << polygon({{0, 0.3}}) << "press 80,20" << polygon({{0, 0.3}, {0.73, 0.74}}) << 1;
    QTest::newRow("appended point becomes the last")
        << polygon({{0, 0.3}}) << "press 80,20; move 90,20" << polygon({{0, 0.3}, {1, 0.74}}) << 2;
    QTest::newRow("moves after release do nothing")
        << ThreePoints << "press 57,32; release 57,32; move 80,20" << ThreePoints << 1;
    QTest::newRow("move without press does nothing")
        << ThreePoints << "move 80,20" << ThreePoints << 0;
}

void TestGradientEditor::mouse()
{
    QFETCH(QPolygonF, points);
    QFETCH(QString, script);
    QFETCH(QPolygonF, result);
    QFETCH(int, emissions);

    ShadeWidget shade(nullptr);
    shade.resize(EditorSize);
    shade.setPoints(points);
    // Attached after setPoints(), which emits a signal of its own when the points change.
    QSignalSpy spy(&shade, &ShadeWidget::pointsChanged);
    run(&shade, script);
    QVERIFY2(samePoints(shade.points(), result), qPrintable(describe(shade.points())));
    QCOMPARE(spy.count(), emissions);
}

void TestGradientEditor::setPointsCompares()
{
    ShadeWidget shade(nullptr);
    QSignalSpy spy(&shade, &ShadeWidget::pointsChanged);
    shade.setPoints(QPolygonF());
    QCOMPARE(spy.count(), 0);
    shade.setPoints(ThreePoints);
    QCOMPARE(spy.count(), 1);
    QPolygonF close = ThreePoints;
    // A difference of 1e-12 counts as equal, so there is no signal and the stored points are kept.
    // The 3e-12 used below is already a change.
    close[1] += QPointF(1e-12, -1e-12);
    shade.setPoints(close);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(shade.points(), ThreePoints);
    QPolygonF apart = ThreePoints;
    apart[1] += QPointF(0, 3e-12);
    shade.setPoints(apart);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(shade.points(), apart);
    // One more point is a change in itself, even though it repeats the last one.
    shade.setPoints(QPolygonF(apart) << QPointF(1, 1));
    QCOMPARE(spy.count(), 3);
}

void TestGradientEditor::toolTip()
{
    ShadeWidget shade(nullptr);
    shade.resize(EditorSize);
    shade.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shade));
    shade.setPoints(polygon({{0, 0}, {0.5, 0.25}, {1, 1}}));

    // The middle point is at y = 57 - 0.25 x 50 = 44.5, so the press grabs it without moving it.
    // The tooltip gives x with three decimals and y with two.
    press(&shade, QPointF(57, 44.5));
    QCOMPARE(QToolTip::text(), QStringLiteral("0.500, 0.25"));
    // (80.04 - 7) / 100 = 0.7304, shown as 0.730.
    move(&shade, QPointF(80.04, 20));
    QCOMPARE(QToolTip::text(), QStringLiteral("0.730, 0.74"));
    move(&shade, QPointF(200, 20));
    // The move to x = 200 took the point out of the curve, so there is no position left to show.
    // QToolTip hides after a short delay, hence the retrying check.
    QTRY_VERIFY(!QToolTip::isVisible());
    release(&shade, QPointF(200, 20));

    // The ends show their own x wherever the cursor is.
    press(&shade, QPointF(10, 50));
    QCOMPARE(QToolTip::text(), QStringLiteral("0.000, 0.14"));
    move(&shade, QPointF(40, 50));
    QCOMPARE(QToolTip::text(), QStringLiteral("0.000, 0.14"));
    release(&shade, QPointF(40, 50));
    press(&shade, QPointF(104, 10));
    QCOMPARE(QToolTip::text(), QStringLiteral("1.000, 0.94"));
    release(&shade, QPointF(104, 10));
}

void TestGradientEditor::setPointsEndsDrag()
{
    // A curve replaced during a drag (an undo, say) must not be edited with
    // the old list's index.
    ShadeWidget shade(nullptr);
    shade.resize(EditorSize);
    shade.setPoints(polygon({{0, 0}, {0.3, 0.5}, {0.6, 0.5}, {0.8, 0.5}, {1, 1}}));
    // Pixel 87 is x = 0.8, which grabs the point at index 3. The list set next ends at index 2, so
    // a drag that went on would reach past its end.
    press(&shade, QPointF(87, 32));
    shade.setPoints(ThreePoints);
    QSignalSpy spy(&shade, &ShadeWidget::pointsChanged);
    move(&shade, QPointF(40, 40));
    QCOMPARE(shade.points(), ThreePoints);
    QCOMPARE(spy.count(), 0);
}

void TestGradientEditor::tinyEditorMakesNoNaN()
{
    // At 14 pixels the span inside the margins is 0: the cursor on the
    // margin line must still give a number for the curve.
    ShadeWidget shade(nullptr);
    shade.resize(14, 14);
    shade.setPoints(ThreePoints);
    // Here the way from pixels to units would be (7 - 7) / 0, which is NaN in floating point. The
    // finite check below also refuses the infinities that a nonzero distance over 0 would give.
    press(&shade, QPointF(7, 7));
    move(&shade, QPointF(7, 7));
    release(&shade, QPointF(7, 7));
    for (const QPointF &point : shade.points())
        QVERIFY2(std::isfinite(point.x()) && std::isfinite(point.y()),
            qPrintable(describe(shade.points())));
}

void TestGradientEditor::paintShade()
{
    ShadeWidget shade(nullptr);
    shade.resize(EditorSize);
    shade.setShadeColor(QColor(255, 0, 0));
    shade.setPoints(ThreePoints);
    const QImage image = shade.grab().toImage();
    // Red at the top of the inner rectangle, black at its bottom.
    const QColor top = image.pixelColor(20, 7);
    // Row 56 is the last one above the line of y = 0 at pixel 57. Column 20 is clear of the
    // points, and the straight line through them passes it near row 50, away from both samples.
    const QColor bottom = image.pixelColor(20, 56);
    QVERIFY2(top.red() > 230 && top.green() < 30 && top.blue() < 30, qPrintable(top.name()));
    QVERIFY2(bottom.red() < 30 && bottom.green() < 30, qPrintable(bottom.name()));
    // The points: light discs over the red fill.
    const QColor point = image.pixelColor(57, 32);
    // The red fill has no green or blue, so high values there can come only from the disc. The
    // bounds are loose enough for a disc that lets some red through.
    QVERIFY2(point.green() > 100 && point.blue() > 100, qPrintable(point.name()));
    // The grid shows in the band above the rectangle, in the text colour.
    QCOMPARE(image.pixelColor(17, 2), shade.palette().color(QPalette::WindowText));
    // Column 17 is unit 0.1 and falls on a grid line; column 22 is unit 0.15 and falls between
    // two.
    QVERIFY(image.pixelColor(22, 2) != shade.palette().color(QPalette::WindowText));
}

void TestGradientEditor::paintPreview()
{
    ShadeWidget shade(nullptr);
    shade.resize(EditorSize);
    shade.setShadeColor(Qt::green);
    // A widget shows either a shade colour or gradient stops. Setting the stops makes the colour
    // invalid, and setting a colour afterwards empties the stops.
    shade.setGradientStops({{0.0, QColor(255, 0, 0)}, {1.0, QColor(0, 0, 255)}});
    QVERIFY(!shade.shadeColor().isValid());
    const QImage image = shade.grab().toImage();
    // Columns 8 and 105 are units 0.01 and 0.98, close enough to the ends to show almost pure red
    // and blue.
    const QColor left = image.pixelColor(8, 32);
    const QColor right = image.pixelColor(105, 32);
    QVERIFY2(left.red() > 230 && left.blue() < 30, qPrintable(left.name()));
    QVERIFY2(right.blue() > 230 && right.red() < 30, qPrintable(right.name()));
    shade.setShadeColor(Qt::green);
    QVERIFY(shade.gradientStops().isEmpty());
}

void TestGradientEditor::form()
{
    GradientWidget editor(nullptr);
    QCOMPARE(editor.objectName(), QStringLiteral("GradientWidget"));
    QCOMPARE(editor.size(), QSize(459, 309));
    QCOMPARE(editor.windowTitle(), QString());
    auto *layout = qobject_cast<QVBoxLayout *>(editor.layout());
    QVERIFY(layout);
    QCOMPARE(layout->objectName(), QStringLiteral("vboxLayout"));
    QCOMPARE(layout->spacing(), 5);
    QCOMPARE(layout->contentsMargins(), QMargins());
    const QStringList names = {"gradient", "shadeRed", "shadeGreen", "shadeBlue"};
    const QList<QColor> colours
        = {QColor(), QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    QCOMPARE(layout->count(), 4);
    for (int i = 0; i < 4; ++i) {
        // The preview comes first in the layout, then red, green and blue. An invalid shade colour
        // is what sets the preview apart from the channel editors.
        auto *shade = qobject_cast<ShadeWidget *>(layout->itemAt(i)->widget());
        QVERIFY(shade);
        QCOMPARE(shade->objectName(), names.at(i));
        QCOMPARE(layout->stretch(i), 0);
        QCOMPARE(shade->shadeColor(), colours.at(i));
    }
    // No gradient has been set yet, so the preview has nothing to show and the editor reports an
    // empty gradient.
    QVERIFY(editor.findChild<ShadeWidget *>("gradient")->gradientStops().isEmpty());
    QVERIFY(editor.gradient().isEmpty());
}

void TestGradientEditor::setGradientSignals_data()
{
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("emissions");

    // Bit 0 red, bit 1 green, bit 2 blue.
    QTest::newRow("same gradient") << 0 << 0;
    QTest::newRow("green only") << 2 << 1;
    // 5 is 101 in binary, so bits 0 and 2 are set: red and blue change, and two signals are due.
    // There is one signal for each channel that changes, not one for each call.
    QTest::newRow("red and blue") << 5 << 2;
    QTest::newRow("all three") << 7 << 3;
}

void TestGradientEditor::setGradientSignals()
{
    QFETCH(int, changed);
    QFETCH(int, emissions);

    GradientWidget editor(nullptr);
    const Gradient start = ZoruvorUtils::defaultGradient();
    editor.setGradient(start);
    QSignalSpy spy(&editor, &GradientWidget::gradientChanged);
    Gradient next = start;
    // The expected counts depend on this curve being different from all three channels of the
    // default gradient.
    const QPolygonF other = polygon({{0, 0.2}, {0.4, 0.9}, {1, 0.1}});
    if (changed & 1)
        next.red = other;
    if (changed & 2)
        next.green = other;
    if (changed & 4)
        next.blue = other;
    editor.setGradient(next);
    QCOMPARE(spy.count(), emissions);
    QCOMPARE(editor.gradient().red, next.red);
    QCOMPARE(editor.gradient().green, next.green);
    QCOMPARE(editor.gradient().blue, next.blue);
}

void TestGradientEditor::previewFollowsEachChannel()
{
    GradientWidget editor(nullptr);
    const Gradient start = ZoruvorUtils::defaultGradient();
    editor.setGradient(start);
    auto *preview = editor.findChild<ShadeWidget *>("gradient");
    QVERIFY(!preview->gradientStops().isEmpty());

    Gradient next;
    next.red = polygon({{0, 1}, {1, 0}});
    next.green = polygon({{0, 0}, {1, 1}});
    next.blue = polygon({{0, 0.5}, {1, 0.5}});
    QList<Gradient> seen;
    QList<bool> stopsMatch;
    // The slot runs inside setGradient(), at each emission, and records what a receiver sees at
    // that moment. The preview stops must already match the gradient, so the preview has to be
    // updated before the signal goes out.
    connect(&editor, &GradientWidget::gradientChanged, this, [&] {
        seen << editor.gradient();
        stopsMatch << (preview->gradientStops()
            == ZoruvorUtils::calculateGradientStops(editor.gradient()));
    });
    editor.setGradient(next);
    // Needs each of the three curves to differ from the default one, as an unchanged channel would
    // emit nothing.
    QCOMPARE(seen.size(), 3);
    QCOMPARE(stopsMatch, (QList<bool> {true, true, true}));
    // After the first channel the later ones still hold their old curves.
    QCOMPARE(seen.at(0).red, next.red);
    QCOMPARE(seen.at(0).green, start.green);
    QCOMPARE(seen.at(0).blue, start.blue);
    // The channels are applied in the order red, green, blue. A receiver therefore sees two mixed
    // gradients before the final one.
    QCOMPARE(seen.at(1).green, next.green);
    QCOMPARE(seen.at(1).blue, start.blue);
    QCOMPARE(seen.at(2).blue, next.blue);
}

void TestGradientEditor::editingEmitsGradientChanged()
{
    GradientWidget editor(nullptr);
    editor.setGradient(ZoruvorUtils::defaultGradient());
    QSignalSpy spy(&editor, &GradientWidget::gradientChanged);
    auto *green = editor.findChild<ShadeWidget *>("shadeGreen");
    // The editor's size comes from the form, so the pixel is worked out with mapToWidget() instead
    // of being written down.
    const QPointF first = green->mapToWidget(green->points().first());
    press(green, first);
    move(green, first - QPointF(0, 5));
    release(green, first - QPointF(0, 5));
    // One signal for the press, which grabs the point where it is, and one for the move. The
    // release ends the drag at the same place and adds none.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(editor.gradient().green, green->points());
    // The preview strip has no receiver: editing it changes no gradient.
    auto *preview = editor.findChild<ShadeWidget *>("gradient");
    preview->setPoints(ThreePoints);
    QCOMPARE(spy.count(), 2);
}

QTEST_MAIN(TestGradientEditor)
#include "tst_gradienteditor.moc"
