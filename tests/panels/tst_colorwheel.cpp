/*
 * Tests a colour wheel made of a hue ring around a triangle whose corners are the pure hue, black
 * and white. Each test gets a fresh, shown 150 x 150 wheel from init(), sends it mouse or key
 * events and compares colour, hue, marker positions and signals. Expected positions come from
 * polar(), which works in the coordinates of that one size. Expected colours go through
 * hsvAsRgb(), because the wheel stores its colour as 8-bit RGB. The hue is checked apart from the
 * colour, since greys have none of their own.
 */
#include "panels/ColorWheel.h"
#include "support/MouseEvents.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {
// A 150 x 150 wheel: centre (74, 74), outer radius 73, inner ring radius 59,
// corners at 58.4.
const double Centre = 74.0;

// Degrees run counter-clockwise from the right, as in mathematics. The sine is subtracted because
// widget y grows downwards: polar(90, 66) is (74, 8), above the centre.
QPointF polar(double degrees, double radius)
{
    const double t = degrees * M_PI / 180.0;
    return QPointF(Centre + radius * std::cos(t), Centre - radius * std::sin(t));
}

// QColor's == also compares the colour model, so an HSV colour is not equal to the same colour in
// RGB. Going through rgb() changes the model and rounds the channels to 8 bits, as the wheel's own
// colour is.
QColor hsvAsRgb(int h, int s, int v)
{
    return QColor::fromRgb(QColor::fromHsv(h, s, v).rgb());
}

int hsvSaturation(const QColor &c)
{
    int h, s, v;
    c.getHsv(&h, &s, &v);
    return s;
}

int hsvValue(const QColor &c)
{
    int h, s, v;
    c.getHsv(&h, &s, &v);
    return v;
}

// Compares channel by channel, so a tolerance of 1 accepts (201, 49, 50) for (200, 50, 50). Alpha
// is not looked at.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

double distance(const QPointF &a, const QPointF &b)
{
    const QPointF d = a - b;
    return std::sqrt(d.x() * d.x() + d.y() * d.y());
}

// Distance of p from the line through a and b.
double lineDistance(const QPointF &p, const QPointF &a, const QPointF &b)
{
    // The cross product of ab and ap, divided by the length of ab, is the height of p above the
    // line. For a = (0, 0), b = (10, 0) and p = (4, 3) it is 30 / 10 = 3. The two points a and b
    // must differ, or the division is by zero.
    const QPointF ab = b - a;
    const QPointF ap = p - a;
    return std::abs(ab.x() * ap.y() - ab.y() * ap.x()) / distance(a, b);
}

QList<QColor> colours(const QSignalSpy &spy)
{
    QList<QColor> list;
    for (const QList<QVariant> &arguments : spy)
        list << arguments.at(0).value<QColor>();
    return list;
}
} // namespace

class TestColorWheel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void geometry();
    void setColor();
    void ringPress_data();
    void ringPress();
    void ringDrag();
    void trianglePick_data();
    void trianglePick();
    void roundTrip_data();
    void roundTrip();
    void triangleDragKeepsHue();
    void keys_data();
    void keys();
    void resizeKeepsColour();
    void painting();

private:
    std::unique_ptr<ColorWheel> m_wheel;
};

// QtTest calls this before each test function and each data row, so every row starts from the
// wheel's initial colour and no drag carries over. If the window does not appear, the failed check
// skips the row.
void TestColorWheel::init()
{
    m_wheel.reset(new ColorWheel(nullptr));
    m_wheel->resize(150, 150);
    m_wheel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_wheel.get()));
}

void TestColorWheel::cleanup()
{
    m_wheel.reset();
}

void TestColorWheel::geometry()
{
    QCOMPARE(m_wheel->sizeHint(), QSize(100, 100));
    QCOMPARE(m_wheel->heightForWidth(137), 137);
    QCOMPARE(m_wheel->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(m_wheel->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(m_wheel->focusPolicy(), Qt::StrongFocus);
    QVERIFY(m_wheel->graphicsEffect());

    QCOMPARE(m_wheel->centre(), QPointF(74, 74));
    QCOMPARE(m_wheel->outerRadius(), 73);
    QCOMPARE(m_wheel->innerRadius(), 59);
    QCOMPARE(m_wheel->penWidth(), 1);
    QCOMPARE(m_wheel->markerSize(), 5);

    // A new wheel holds hue 76, saturation 184, value 206, as RGB.
    QCOMPARE(m_wheel->color(), m_wheel->color().toRgb()); // stored as RGB
    QCOMPARE(m_wheel->color(), hsvAsRgb(76, 184, 206));
    QCOMPARE(m_wheel->currentHue(), 76);
    // The hue corner of hue h at (360 - h) + 90 degrees, the others 120 and
    // 240 degrees further counter-clockwise.
    const double ta = 374.0 - 360.0;
    QVERIFY(distance(m_wheel->hueCorner(), polar(ta, 58.4)) < 1e-9);
    QVERIFY(distance(m_wheel->blackCorner(), polar(ta + 120, 58.4)) < 1e-9);
    QVERIFY(distance(m_wheel->whiteCorner(), polar(ta + 240, 58.4)) < 1e-9);
    // The marker sits in the ring, between the inner radius 59 and the outer radius 73: 65.7 is
    // 0.9 x 73, as the corner radius 58.4 is 0.8 x 73.
    QVERIFY(distance(m_wheel->hueMarker(), polar(ta, 65.7)) < 1e-9);
}

void TestColorWheel::setColor()
{
    QSignalSpy spy(m_wheel.get(), &ColorWheel::colorChanged);
    m_wheel->setColor(hsvAsRgb(76, 184, 206));
    // The same colour given as HSV is the same colour.
    m_wheel->setColor(QColor::fromHsv(76, 184, 206));
    // An invalid colour is ignored: it neither replaces the colour nor emits.
    m_wheel->setColor(QColor());
    QCOMPARE(spy.count(), 0);

    m_wheel->setColor(QColor::fromHsv(200, 100, 100));
    QCOMPARE(spy.count(), 1);
    // Equal to its own toRgb() only if the signal carries an RGB colour, since == compares the
    // model too. The colour passed in was HSV.
    QCOMPARE(colours(spy).at(0), colours(spy).at(0).toRgb());
    QCOMPARE(colours(spy).at(0), hsvAsRgb(200, 100, 100));
    QCOMPARE(m_wheel->currentHue(), 200);

    // A grey has no hue: the triangle keeps the last one.
    m_wheel->setColor(QColor(90, 90, 90));
    QCOMPARE(m_wheel->currentHue(), 200);
    QCOMPARE(m_wheel->color(), QColor(90, 90, 90));
    QCOMPARE(spy.count(), 2);
    // The selector of a grey lies on the black-white edge.
    QVERIFY(
        lineDistance(m_wheel->selectorPosition(), m_wheel->blackCorner(), m_wheel->whiteCorner())
        < 1e-9);
    // Black and white are the ends of the grey edge, so their selector must be exactly on a
    // corner, whichever hue the triangle shows.
    m_wheel->setColor(Qt::black);
    QCOMPARE(m_wheel->selectorPosition(), m_wheel->blackCorner());
    m_wheel->setColor(Qt::white);
    QCOMPARE(m_wheel->selectorPosition(), m_wheel->whiteCorner());
}

void TestColorWheel::ringPress_data()
{
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<int>("hue");
    QTest::addColumn<bool>("emits");

    // Hues grow clockwise from red at the top; the hue of a press is
    // 360 - int(degrees clockwise from the top), 360 being red.
    QTest::newRow("top") << QPointF(74, 8) << 0 << true;
    // Traced: polar(0.5, 66) is 270.5 degrees counter-clockwise from the top, and 360 - 270 = 90.
    // The half degrees in these rows keep the truncated angle away from whole numbers, where a
    // rounding error could shift the hue by one.
    QTest::newRow("right") << polar(0.5, 66) << 90 << true;
    QTest::newRow("bottom") << polar(-89.5, 66) << 180 << true;
    QTest::newRow("left") << polar(180.5, 66) << 270 << true;
    QTest::newRow("just right of the top") << polar(89.5, 66) << 1 << true;
    // 1.5 degrees counter-clockwise from the top truncates to 1, so the hue is 359.
    QTest::newRow("just left of the top") << polar(91.5, 66) << 360 - 1 << true;
    QTest::newRow("just outside the inner radius") << polar(0.5, 59.5) << 90 << true;
    // Radius 80 is past the outer radius 73 and even past the widget's right edge, as 74 + 80 =
    // 154. A press out there still counts as one on the ring.
    QTest::newRow("outer edge") << polar(0.5, 80) << 90 << true;
    // 14.5 degrees truncates to hue 76, which a new wheel already shows, so the colour stays the
    // same and no signal is due.
    QTest::newRow("hue already shown") << polar(14.5, 66) << 76 << false;
}

void TestColorWheel::ringPress()
{
    QFETCH(QPointF, position);
    QFETCH(int, hue);
    QFETCH(bool, emits);

    // Kept from before the press, because the expected colour takes its saturation and value from
    // it.
    const QColor start = m_wheel->color();
    QSignalSpy spy(m_wheel.get(), &ColorWheel::colorChanged);
    press(m_wheel.get(), position);
    release(m_wheel.get(), position);
    QCOMPARE(m_wheel->currentHue(), hue);
    if (emits) {
        QCOMPARE(spy.count(), 1);
        // The new hue with the old saturation and value.
        const QColor expected = hsvAsRgb(hue, hsvSaturation(start), hsvValue(start));
        QCOMPARE(colours(spy).at(0), expected);
        QCOMPARE(m_wheel->color(), expected);
    } else {
        QCOMPARE(spy.count(), 0);
        QCOMPARE(m_wheel->color(), start);
    }
    // The hue corner and marker follow the cursor's direction.
    const QPointF d = position - QPointF(Centre, Centre);
    const QPointF direction = d / std::sqrt(d.x() * d.x() + d.y() * d.y());
    // The corner takes the exact direction of the cursor, not that of the whole-number hue. In the
    // row without a signal it still turns from 14 to 14.5 degrees.
    QVERIFY(distance(m_wheel->hueCorner(), QPointF(Centre, Centre) + direction * 58.4) < 1e-9);
    QVERIFY(distance(m_wheel->hueMarker(), QPointF(Centre, Centre) + direction * 65.7) < 1e-9);
}

void TestColorWheel::ringDrag()
{
    QSignalSpy spy(m_wheel.get(), &ColorWheel::colorChanged);
    press(m_wheel.get(), polar(89.5, 66)); // hue 1
    // 359.7 degrees counter-clockwise from the top truncates to 359, as 359.5 did for the press,
    // so the hue stays 1 and this move emits nothing. The press and the other two moves make up
    // the three signals.
    move(m_wheel.get(), polar(89.7, 66)); // still 1
    move(m_wheel.get(), polar(0.5, 66)); // 90
    // Still choosing the hue inside the ring.
    move(m_wheel.get(), polar(-89.5, 20)); // 180
    QCOMPARE(spy.count(), 3);
    QCOMPARE(m_wheel->currentHue(), 180);
    release(m_wheel.get(), polar(-89.5, 20));
    // Hue 270 lies here, but the release has ended the drag and no button is held.
    move(m_wheel.get(), polar(180.5, 66), Qt::NoButton);
    QCOMPARE(m_wheel->currentHue(), 180);
    QCOMPARE(spy.count(), 3);
    // Right and middle buttons choose nothing.
    press(m_wheel.get(), polar(180.5, 66), Qt::RightButton);
    QCOMPARE(m_wheel->currentHue(), 180);
}

void TestColorWheel::trianglePick_data()
{
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("where");

    // On a red wheel: hue corner at the top, black lower left, white lower
    // right.
    QTest::newRow("far outside the hue-black edge")
        << polar(150, 58) << QColor(127, 0, 0) << "edge ab";
    // Exactly at the inner ring radius the press still works in the triangle.
    QTest::newRow("exactly the inner radius")
        << QPointF(133, 74) << QColor(255, 201, 201) << "edge ca";
    // The point lies straight below the middle of the edge, so it gives half white and half black:
    // 127.5, expected as 127.
    QTest::newRow("far below the black-white edge")
        << QPointF(74, 133) << QColor(127, 127, 127) << "edge bc";
    // Radius 58.99 is past the corner at 58.4 but short of the ring at 59, so the press belongs to
    // the triangle. The nearest point of the triangle is the corner itself, hence exact black. The
    // next two rows do the same for white and for the hue.
    QTest::newRow("beyond the black corner") << polar(210 - 0.29, 58.99) << QColor(0, 0, 0) << "b";
    QTest::newRow("beyond the white corner")
        << polar(330 - 0.29, 58.99) << QColor(255, 255, 255) << "c";
    QTest::newRow("beyond the hue corner") << polar(90 - 0.29, 58.99) << QColor(255, 0, 0) << "a";
    // All three corners weigh one third here. Red gets its share from the hue and white corners,
    // 2/3 x 255 = 170; green and blue get theirs from white alone, 85.
    QTest::newRow("the centre") << QPointF(74, 74) << QColor(170, 85, 85) << "inside";
}

void TestColorWheel::trianglePick()
{
    QFETCH(QPointF, position);
    QFETCH(QColor, colour);
    QFETCH(QString, where);

    // Hue 0 puts the hue corner at 90 degrees, black at 210 and white at 330, and the positions in
    // the rows rely on that. The colour differs from every expected one, so each row has a change
    // to signal.
    m_wheel->setColor(QColor(200, 50, 50));
    QCOMPARE(m_wheel->currentHue(), 0);
    QSignalSpy spy(m_wheel.get(), &ColorWheel::colorChanged);
    press(m_wheel.get(), position);
    release(m_wheel.get(), position);
    // Points on an edge or a corner must match exactly; inside the triangle one unit of rounding
    // per channel is allowed.
    QVERIFY2(near(m_wheel->color(), colour, where == "inside" ? 1 : 0),
        qPrintable(m_wheel->color().name()));
    // One signal for press and release together, carrying the colour that the wheel now reports.
    QCOMPARE(colours(spy), QList<QColor> {m_wheel->color()});
    // Holds for the black, white and grey rows as well, whose colours have no hue to read back.
    QCOMPARE(m_wheel->currentHue(), 0);

    const QPointF a = m_wheel->hueCorner(), b = m_wheel->blackCorner(), c = m_wheel->whiteCorner();
    const QPointF selector = m_wheel->selectorPosition();
    if (where == "a")
        QCOMPARE(selector, a);
    else if (where == "b")
        QCOMPARE(selector, b);
    else if (where == "c")
        QCOMPARE(selector, c);
    else if (where == "edge ab")
        QVERIFY(lineDistance(selector, a, b) < 1e-9);
    else if (where == "edge bc")
        QVERIFY(lineDistance(selector, b, c) < 1e-9);
    else if (where == "edge ca")
        QVERIFY(lineDistance(selector, c, a) < 1e-9);
    else
        QCOMPARE(selector, position);
}

void TestColorWheel::roundTrip_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("start") << hsvAsRgb(76, 184, 206);
    QTest::newRow("red") << QColor(200, 30, 60);
    QTest::newRow("green") << QColor(10, 200, 90);
    QTest::newRow("pale") << QColor(250, 240, 230);
    QTest::newRow("dark") << QColor(20, 10, 40);
    // Grey, like black and white below, has no hue, so the triangle stays at the initial hue 76
    // and the point must be right in that triangle.
    QTest::newRow("grey") << QColor(120, 120, 120);
    QTest::newRow("full") << QColor(0, 128, 255);
    QTest::newRow("black") << QColor(0, 0, 0);
    QTest::newRow("white") << QColor(255, 255, 255);
}

void TestColorWheel::roundTrip()
{
    // A colour's point in the triangle shows the colour again, within one
    // unit per channel.
    QFETCH(QColor, colour);
    m_wheel->setColor(colour);
    // Read before the press, which may move the selector. The corners at 58.4 are inside the inner
    // radius 59, so pressing on a selector picks in the triangle and not on the ring, even for
    // black and white.
    const QPointF point = m_wheel->selectorPosition();
    press(m_wheel.get(), point);
    release(m_wheel.get(), point);
    QVERIFY2(near(m_wheel->color(), colour, 1),
        qPrintable(m_wheel->color().name() + " for " + colour.name()));
}

void TestColorWheel::triangleDragKeepsHue()
{
    m_wheel->setColor(QColor(200, 50, 50));
    QSignalSpy spy(m_wheel.get(), &ColorWheel::colorChanged);
    // The press 14 pixels above the centre starts a triangle drag. It stays one at (300, 300), far
    // outside the ring, where a new press would choose a hue.
    press(m_wheel.get(), QPointF(74, 60));
    for (const QPointF &point : {QPointF(70, 50), QPointF(80, 70), QPointF(74, 90), QPointF(60, 80),
             QPointF(90, 80), QPointF(300, 300)}) {
        move(m_wheel.get(), point);
    }
    // The press and the six moves could give seven signals; the lower bound leaves room for
    // neighbouring points that round to the same colour.
    QVERIFY(spy.count() >= 5);
    for (const QColor &colour : colours(spy)) {
        // On a red triangle green and blue stay equal, so the hue is 0. At the white corner, where
        // the last move ends, saturation is 0 and QColor reports hue -1.
        QCOMPARE(colour.hue(), colour.saturation() == 0 ? -1 : 0);
        QCOMPARE(colour, colour.toRgb());
    }
    QCOMPARE(m_wheel->currentHue(), 0);
    release(m_wheel.get(), QPointF(300, 300));
}

void TestColorWheel::keys_data()
{
    QTest::addColumn<QColor>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<int>("value");

    const QColor base = QColor::fromHsv(100, 150, 150);
    // Left and right turn the hue by 1 and wrap between 0 and 359. Up and down change the value by
    // 5, or the saturation when shift is held, and stop at 0 and 255. Up is the direction that
    // lowers them.
    QTest::newRow("left") << base << int(Qt::Key_Left) << false << 99 << 150 << 150;
    QTest::newRow("right") << base << int(Qt::Key_Right) << false << 101 << 150 << 150;
    QTest::newRow("left wraps") << QColor::fromHsv(0, 150, 150) << int(Qt::Key_Left) << false << 359
                                << 150 << 150;
    QTest::newRow("right wraps") << QColor::fromHsv(359, 150, 150) << int(Qt::Key_Right) << false
                                 << 0 << 150 << 150;
    QTest::newRow("up") << base << int(Qt::Key_Up) << false << 100 << 150 << 145;
    QTest::newRow("down") << base << int(Qt::Key_Down) << false << 100 << 150 << 155;
    // 4 - 5 stops at 0. Black has no saturation to read back, so -1 tells keys() to skip that
    // comparison.
    QTest::newRow("up to black") << QColor::fromHsv(100, 150, 4) << int(Qt::Key_Up) << false << 100
                                 << -1 << 0;
    // The start is a grey, but given as HSV with hue 100, and the row expects that hue to be taken
    // over. A grey given as RGB has none to offer.
    QTest::newRow("up from 8") << QColor::fromHsv(100, 0, 8) << int(Qt::Key_Up) << false << 100 << 0
                               << 3;
    QTest::newRow("down to full") << QColor::fromHsv(100, 150, 252) << int(Qt::Key_Down) << false
                                  << 100 << 150 << 255;
    QTest::newRow("down from 246")
        << QColor::fromHsv(100, 150, 246) << int(Qt::Key_Down) << false << 100 << 150 << 251;
    QTest::newRow("shift up") << base << int(Qt::Key_Up) << true << 100 << 145 << 150;
    QTest::newRow("shift down") << base << int(Qt::Key_Down) << true << 100 << 155 << 150;
    // 3 - 5 stops at 0, which makes the colour a grey; the wheel must still report hue 100.
    QTest::newRow("shift up to grey")
        << QColor::fromHsv(100, 3, 200) << int(Qt::Key_Up) << true << 100 << 0 << 200;
    QTest::newRow("shift down to full")
        << QColor::fromHsv(100, 252, 200) << int(Qt::Key_Down) << true << 100 << 255 << 200;
    QTest::newRow("other key") << base << int(Qt::Key_A) << false << 100 << 150 << 150;
}

void TestColorWheel::keys()
{
    QFETCH(QColor, start);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(int, hue);
    QFETCH(int, saturation);
    QFETCH(int, value);

    m_wheel->setColor(start);
    const QColor before = m_wheel->color();
    QSignalSpy spy(m_wheel.get(), &ColorWheel::colorChanged);
    QKeyEvent event(QEvent::KeyPress, key, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(m_wheel.get(), &event);
    // Also required for the key that does nothing. An ignored key event would be passed on to the
    // parent widget.
    QVERIFY(event.isAccepted());
    QCOMPARE(m_wheel->currentHue(), hue);
    // The colour is held as RGB: its saturation may round by one unit.
    if (saturation >= 0)
        QVERIFY2(std::abs(hsvSaturation(m_wheel->color()) - saturation) <= 1,
            qPrintable(QString::number(hsvSaturation(m_wheel->color()))));
    QCOMPARE(hsvValue(m_wheel->color()), value);
    // Compared with the colour read back after setColor(), not with start, which is HSV and would
    // differ by its model alone.
    QCOMPARE(spy.count(), m_wheel->color() == before ? 0 : 1);
}

void TestColorWheel::resizeKeepsColour()
{
    m_wheel->setColor(QColor(200, 30, 60));
    const QColor colour = m_wheel->color();
    const int hue = m_wheel->currentHue();
    QSignalSpy spy(m_wheel.get(), &ColorWheel::colorChanged);
    m_wheel->resize(200, 240);
    // 98 is half the shorter side, 100, less 2. The centre is half of each side less 1, (99, 119).
    QCOMPARE(m_wheel->outerRadius(), 98);
    QCOMPARE(m_wheel->centre(), QPointF(99, 119));
    QCOMPARE(m_wheel->color(), colour);
    QCOMPARE(m_wheel->currentHue(), hue);
    QCOMPARE(spy.count(), 0);
    // Measured from the wheel's own centre, since Centre and polar() hold only for 150 x 150. The
    // corner radius is again 0.8 of the outer one: 0.8 x 98 = 78.4.
    QVERIFY(std::abs(distance(m_wheel->hueCorner(), m_wheel->centre()) - 78.4) < 1e-9);
    QVERIFY(std::abs(distance(m_wheel->whiteCorner(), m_wheel->centre()) - 78.4) < 1e-9);
    // The selector has moved along with the triangle, so picking at its new place must give the
    // same colour back.
    press(m_wheel.get(), m_wheel->selectorPosition());
    QVERIFY(near(m_wheel->color(), colour, 1));
}

void TestColorWheel::painting()
{
    m_wheel->setColor(QColor::fromHsv(0, 255, 255));
    const QImage image = m_wheel->grab().toImage();
    // The ring shows the hue of each direction.
    for (int hue : {45, 90, 135, 180, 225, 270, 315}) {
        // 90 - hue turns the clockwise hue into polar()'s counter-clockwise angle: hue 90 is angle
        // 0, on the right. Rounding to a pixel at radius 66 can shift the hue by about a degree,
        // hence the tolerance. The plain difference would not work at hue 0, where 359 is a close
        // match.
        const QColor pixel = image.pixelColor(polar(90 - hue, 66).toPoint());
        QVERIFY2(std::abs(pixel.hsvHue() - hue) <= 4,
            qPrintable(QStringLiteral("%1 for %2").arg(pixel.hsvHue()).arg(hue)));
    }
    // The triangle: red near the hue corner, black and white near theirs.
    auto inward = [&](const QPointF &corner) {
        // Goes 15% of the way to the centre, about 8.8 pixels inside the triangle: the hue corner
        // (74, 15.6) gives pixel (74, 24).
        return (corner + (QPointF(Centre, Centre) - corner) * 0.15).toPoint();
    };
    const QColor nearHue = image.pixelColor(inward(m_wheel->hueCorner()));
    const QColor nearBlack = image.pixelColor(inward(m_wheel->blackCorner()));
    const QColor nearWhite = image.pixelColor(inward(m_wheel->whiteCorner()));
    // At these pixels the near corner weighs 0.9 and the other two 0.05 each. Next to the hue
    // corner that is about (242, 13, 13), well within the bounds.
    QVERIFY2(nearHue.red() > 180 && nearHue.green() < 90, qPrintable(nearHue.name()));
    QVERIFY2(nearBlack.value() < 70, qPrintable(nearBlack.name()));
    QVERIFY2(nearWhite.value() > 180 && nearWhite.saturation() < 90, qPrintable(nearWhite.name()));
    // Outside the ring nothing is painted.
    QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
}

QTEST_MAIN(TestColorWheel)
#include "tst_colorwheel.moc"
