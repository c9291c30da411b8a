/*
 * Paints a hue ring around a colour triangle and turns mouse and key input into an RGB colour. The
 * hue sets the angle of the triangle, angles and radius set its corners, and the corners map
 * colours to points and back. setColor and the arrow keys go through applyColor, while the mouse
 * goes through chooseHue or chooseSaturationValue, which write the same m_color and m_hue
 * themselves. On each path the new state is complete before colorChanged is emitted. Angles are in
 * radians and run counter-clockwise, with y flipped for the screen.
 */
#include "panels/ColorWheel.h"

#include <QConicalGradient>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {
const double TwoPi = 2.0 * M_PI;

// A hue of 360 is red, and QColor only takes 0 to 359.
int normalHue(int hue)
{
    // The remainder keeps the sign of the dividend, so -1 stays -1 here and becomes 359 on return,
    // while 360 gives 0.
    hue %= 360;
    return hue < 0 ? hue + 360 : hue;
}

int clampChannel(int value)
{
    return std::clamp(value, 0, 255);
}

// The colour reduced to 8-bit RGB, the form in which the wheel holds and
// announces it, so that it compares equal to the same colour stored as RGB.
QColor toStoredRgb(const QColor &col)
{
    return QColor::fromRgba(col.rgba());
}

// Is (x, y) outside the edge from a to b, judged against its foot (px, py) on
// that edge? The triangle's corners run counter-clockwise on the wheel.
bool pointAbovePoint(
    double x, double y, double px, double py, double ax, double ay, double bx, double by)
{
    const double fax = std::floor(ax), fay = std::floor(ay);
    const double fbx = std::floor(bx), fby = std::floor(by);
    const double fx = std::floor(x), fy = std::floor(y);
    const double fpx = std::floor(px), fpy = std::floor(py);
    // The direction of the edge tells which side is outside. An edge from (100, 10) to (50, 90)
    // runs left and down and is the upper left side, so a point left of or above its foot is
    // outside. Swapping a and b would invert the answer.
    if (fax > fbx) {
        if (fay < fby)
            return fx < fpx || fy < fpy;
        if (fay > fby)
            return fx > fpx || fy < fpy;
        return y < ay;
    }
    if (fax < fbx) {
        if (fay < fby)
            return fx < fpx || fy > fpy;
        if (fay > fby)
            return fx > fpx || fy > fpy;
        return y > ay;
    }
    if (fay < fby)
        return x < ax;
    if (fay > fby)
        return x > ax;
    return !(x == ax && y == ay);
}

// Clamps a point of the line through a and b to the segment between them.
QPointF pointInLine(const QPointF &point, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double length2 = ab.x() * ab.x() + ab.y() * ab.y();
    if (length2 == 0.0)
        return a;
    const QPointF ap = point - a;
    const double t = (ap.x() * ab.x() + ap.y() * ab.y()) / length2;
    if (t <= 0.0)
        return a;
    if (t >= 1.0)
        return b;
    return point;
}

// Tests the half-open arc from t1 counter-clockwise to t2, so a corner's own angle belongs to one
// edge, not two. If t1 is above t2 the arc crosses zero: with t1 = 5.5, t2 = 1.3 and t = 0.5, t2
// becomes about 7.58 and t about 6.78, and the test holds.
bool angleBetween(double t, double t1, double t2)
{
    if (t1 > t2) {
        t2 += TwoPi;
        if (t < M_PI)
            t += TwoPi;
    }
    return t1 <= t && t < t2;
}

// Chooses between a white and a black marker by weighted brightness in hundredths: pure green
// gives 59 * 255 = 15045 and is light, pure red gives 7650 and is dark. For greys the limit falls
// between 128 and 129.
bool isDark(const QColor &col)
{
    return 30 * col.red() + 59 * col.green() + 11 * col.blue() < 12801;
}
} // namespace

ColorWheel::ColorWheel(QWidget *parent)
    : QWidget(parent)
    , m_background(100, 100, QImage::Format_ARGB32)
{
    m_background.fill(Qt::transparent);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setFocusPolicy(Qt::StrongFocus);
    m_regenerate = true;
    // m_color is still invalid here, so setColor cannot return early and the wheel starts with a
    // valid colour. The radius is 0 until the first resize, so the corners coincide for now.
    setColor(QColor::fromHsv(76, 184, 206));

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(4, 4);
    shadow->setBlurRadius(5);
    setGraphicsEffect(shadow);
}

QSize ColorWheel::sizeHint() const
{
    return QSize(100, 100);
}

int ColorWheel::heightForWidth(int width) const
{
    return width;
}

// Setting the colour already held does nothing, so the hue chosen for a grey and the selector's
// exact place survive a caller that echoes colorChanged back.
void ColorWheel::setColor(const QColor &col)
{
    // An invalid colour has no place in the triangle; the wheel keeps one.
    if (!col.isValid() || (m_color.isValid() && col.rgba() == m_color.rgba()))
        return;
    // The nearest whole hue: QColor's integer hue is truncated, which for a
    // saturated RGB colour shifts a channel by up to four units.
    const int hue = col.hsvHue() == -1 ? m_hue : qRound(col.hsvHueF() * 360.0);
    applyColor(col, hue);
}

// Takes the hue apart from the colour because RGB loses it for greys. Both are stored first, since
// the angles come from m_hue and placeCorners reads the angles and m_color. A new hue with an
// unchanged colour turns the triangle without a signal.
void ColorWheel::applyColor(const QColor &col, int hue)
{
    const QColor stored = toStoredRgb(col);
    hue = normalHue(hue);
    const bool colourChanged = !m_color.isValid() || stored.rgba() != m_color.rgba();
    if (!colourChanged && hue == m_hue)
        return;
    m_color = stored;
    m_hue = hue;
    anglesFromHue();
    placeCorners();
    update();
    if (colourChanged)
        emit colorChanged(m_color);
}

QPointF ColorWheel::pointAt(double angle, double radius) const
{
    return QPointF(
        m_centre.x() + radius * std::cos(angle), m_centre.y() - radius * std::sin(angle));
}

// The inverse of pointAt. A point due right of the centre gives 2 pi, the centre itself 0.
double ColorWheel::polarAngle(const QPointF &point) const
{
    const double dx = point.x() - m_centre.x();
    const double dy = point.y() - m_centre.y();
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0.0)
        return 0.0;
    // Rounding could push the quotient just past 1, where acos gives NaN. acos covers half a turn,
    // so points level with or below the centre are mirrored.
    double t = std::acos(std::clamp(dx / d, -1.0, 1.0));
    if (dy >= 0.0)
        t = TwoPi - t;
    return t;
}

// Lays the hues clockwise from red at the top: hue 0 gives 450 degrees, reduced to 90, and hue 120
// gives 330, at the lower right.
void ColorWheel::anglesFromHue()
{
    double ta = (360 - m_hue) * TwoPi / 360.0 + M_PI / 2.0;
    if (ta > TwoPi)
        ta -= TwoPi;
    anglesFromHueAngle(ta);
}

// Black and white follow the hue corner at 120 degree steps counter-clockwise, an order
// movePointToTriangle relies on. A hue corner at 90 degrees puts black at 210 and white at 330.
void ColorWheel::anglesFromHueAngle(double angle)
{
    m_ta = angle;
    m_tb = m_ta + TwoPi / 3.0;
    if (m_tb > TwoPi)
        m_tb -= TwoPi;
    m_tc = m_tb + TwoPi / 3.0;
    if (m_tc > TwoPi)
        m_tc -= TwoPi;
}

// Must run after a change to the centre, radius, angles or colour. The selector comes last, since
// pointFromColor works from the new corners. With a radius of 98 the corners lie at 78.4, just
// within the ring's inner edge at 79, and the hue marker at 88.2, near the middle of the ring.
void ColorWheel::placeCorners()
{
    const double corner = m_outerRadius - m_outerRadius / 5.0;
    m_pa = pointAt(m_ta, corner);
    m_pb = pointAt(m_tb, corner);
    m_pc = pointAt(m_tc, corner);
    m_pd = pointAt(m_ta, m_outerRadius - m_outerRadius / 10.0);
    m_selector = pointFromColor(m_color);
}

QColor ColorWheel::hueColor() const
{
    return QColor::fromHsv(m_hue, 255, 255);
}

QPointF ColorWheel::pointFromColor(const QColor &col) const
{
    if (col.rgb() == qRgb(0, 0, 0))
        return m_pb;
    if (col.rgb() == qRgb(255, 255, 255))
        return m_pc;
    int h = -1, s = 0, v = 0;
    col.getHsv(&h, &s, &v);
    if (v == 0)
        return m_pb;

    // The colours of value v lie on the line P1-P3, those of saturation s on
    // the line from the black corner through P2.
    const QPointF p1 = m_pa + (m_pb - m_pa) * ((255 - v) / 255.0);
    const QPointF p3 = m_pb + (m_pc - m_pb) * (v / 255.0);
    const QPointF p2 = m_pa + (m_pc - m_pa) * ((255 - s) / 255.0);
    const QPointF d1 = p3 - p1;
    const QPointF d2 = p2 - m_pb;
    // Solves for the crossing of the two lines. For s = 51 and v = 204 the point weighs the hue
    // corner 0.16, white 0.64 and black 0.2, and its highest channel is 0.8 * 255 = 204 again.
    const double cross = d1.x() * d2.y() - d1.y() * d2.x();
    if (cross == 0.0)
        return m_pb; // only for a triangle shrunk to a point
    const QPointF w = m_pb - p1;
    const double a = (w.x() * d2.y() - w.y() * d2.x()) / cross;
    return p1 + d1 * a;
}

// Weighs the corners by the point's barycentric coordinates, which add up to 1. Halfway between a
// red hue corner and white, wa and wc are 0.5, which gives 255, 127, 127. Outside the triangle a
// weight turns negative, and clampChannel keeps the channels in range.
QColor ColorWheel::colorFromPoint(const QPointF &point) const
{
    const QColor hue = hueColor();
    const double det = (m_pb.y() - m_pc.y()) * (m_pa.x() - m_pc.x())
        + (m_pc.x() - m_pb.x()) * (m_pa.y() - m_pc.y());
    if (det == 0.0)
        return QColor::fromRgb(hue.rgb());
    const double wa = ((m_pb.y() - m_pc.y()) * (point.x() - m_pc.x())
                          + (m_pc.x() - m_pb.x()) * (point.y() - m_pc.y()))
        / det;
    const double wb = ((m_pc.y() - m_pa.y()) * (point.x() - m_pc.x())
                          + (m_pa.x() - m_pc.x()) * (point.y() - m_pc.y()))
        / det;
    const double wc = 1.0 - wa - wb;
    // The black corner adds nothing. The small bias keeps a corner's exact
    // channel (255 at white) from flooring to one less by rounding error.
    auto channel = [&](int hueChannel) {
        const double value = wa * hueChannel + wc * 255.0;
        return clampChannel(int(std::floor(value + 1e-9)));
    };
    return QColor(channel(hue.red()), channel(hue.green()), channel(hue.blue()));
}

// Finds the edge facing the point by its angle around the centre, then projects the point onto
// that edge if it lies outside. The corners must be given counter-clockwise. A point inside comes
// back unchanged, and so does any point when the triangle has shrunk to the centre, as the arcs
// are then empty.
QPointF ColorWheel::movePointToTriangle(
    double x, double y, const Vertex &a, const Vertex &b, const Vertex &c) const
{
    const QPointF point(x, y);
    const double angleA = polarAngle(a.point);
    const double angleB = polarAngle(b.point);
    const double angleC = polarAngle(c.point);
    const double angle = polarAngle(point);

    QPointF from, to;
    if (angleBetween(angle, angleA, angleB)) {
        from = a.point;
        to = b.point;
    } else if (angleBetween(angle, angleB, angleC)) {
        from = b.point;
        to = c.point;
    } else if (angleBetween(angle, angleC, angleA)) {
        from = c.point;
        to = a.point;
    } else {
        return point;
    }

    // The foot of the perpendicular from the point onto the edge's line.
    const QPointF edge = to - from;
    const double length2 = edge.x() * edge.x() + edge.y() * edge.y();
    if (length2 == 0.0)
        return from;
    const QPointF rel = point - from;
    const double t = (rel.x() * edge.x() + rel.y() * edge.y()) / length2;
    const QPointF foot = from + edge * t;

    if (!pointAbovePoint(x, y, foot.x(), foot.y(), from.x(), from.y(), to.x(), to.y()))
        return point;
    // The foot may lie beyond an end of the edge; clamping it makes the selector stop in the
    // corner.
    return pointInLine(foot, from, to);
}

void ColorWheel::resizeEvent(QResizeEvent *)
{
    const QRect contents = contentsRect();
    // Halved as integers just like the centre in genBackground, so that the ring in the image and
    // the corners in widget coordinates line up. A contents area of 200 by 200 at the origin gives
    // a centre of (99, 99) and a radius of 98.
    m_centre = QPointF(
        (contents.left() + contents.right()) / 2, (contents.top() + contents.bottom()) / 2);
    m_outerRadius = std::max(0, std::min((contents.width() - 4) / 2, (contents.height() - 4) / 2));
    // Below a radius of 50 this is 0, which QPen draws as a one pixel line.
    m_penWidth = int(std::floor(m_outerRadius / 50.0));
    m_markerSize = int(std::floor(m_outerRadius / 12.5));
    placeCorners();
    m_regenerate = true;
    update();
}

void ColorWheel::chooseHue(const QPointF &position)
{
    anglesFromHueAngle(polarAngle(position));
    double t = m_ta - M_PI / 2.0;
    if (t < 0.0)
        t += TwoPi;
    const int hue = normalHue(360 - int(t * 360.0 / TwoPi));
    QColor next = m_color;
    // Within the same whole degree the colour is left alone, which spares it the rounding of a
    // trip through HSV.
    if (hue != m_hue) {
        int h = -1, s = 0, v = 0;
        m_color.getHsv(&h, &s, &v);
        next = toStoredRgb(QColor::fromHsv(hue, s, v));
    }
    m_hue = hue;
    const bool changed = next.rgba() != m_color.rgba();
    m_color = next;
    placeCorners();
    if (changed)
        emit colorChanged(m_color);
}

// The selector is placed even if the colour comes out the same, so that the marker follows the
// pointer smoothly. m_hue is not touched, whatever hue the rounded channels would give.
void ColorWheel::chooseSaturationValue(const QPointF &position, bool keepHue)
{
    const QColor hue = hueColor();
    const Vertex a {{double(hue.red()), double(hue.green()), double(hue.blue())}, m_pa};
    const Vertex b {{0.0, 0.0, 0.0}, m_pb};
    const Vertex c {{255.0, 255.0, 255.0}, m_pc};
    m_selector = movePointToTriangle(position.x(), position.y(), a, b, c);
    QColor next = colorFromPoint(m_selector);
    if (next.rgba() == m_color.rgba())
        return;
    if (keepHue) {
        // A drag inside the triangle never turns the hue.
        int h = -1, s = 0, v = 0;
        next.getHsv(&h, &s, &v);
        next = toStoredRgb(QColor::fromHsv(m_hue, s, v));
        if (next.rgba() == m_color.rgba())
            return;
    }
    m_color = next;
    emit colorChanged(m_color);
}

void ColorWheel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF position = event->localPos();
    const QPointF d = position - m_centre;
    // A press beyond the inner edge picks a hue, even outside the ring. The mode holds for the
    // rest of the drag, so the pointer may cross into the other area without switching.
    if (std::sqrt(d.x() * d.x() + d.y() * d.y()) > innerRadius()) {
        m_mode = ChoosingHue;
        chooseHue(position);
    } else {
        m_mode = ChoosingSaturationValue;
        chooseSaturationValue(position, false);
    }
    update();
}

void ColorWheel::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (m_mode == ChoosingHue)
        chooseHue(event->localPos());
    else
        chooseSaturationValue(event->localPos(), true);
    update();
}

void ColorWheel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_mode = Idle;
}

void ColorWheel::keyPressEvent(QKeyEvent *event)
{
    int h = -1, s = 0, v = 0;
    m_color.getHsv(&h, &s, &v);
    // Starts from m_hue because h is -1 for a grey. Up lowers the value towards black and Down
    // raises it; with Shift they do the same to the saturation. A step stops at 0 or 255, so 3
    // goes down to 0.
    int hue = m_hue;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        hue = hue == 0 ? 359 : hue - 1;
        break;
    case Qt::Key_Right:
        hue = normalHue(hue + 1);
        break;
    case Qt::Key_Up:
        if (shift)
            s = clampChannel(s - 5);
        else
            v = clampChannel(v - 5);
        break;
    case Qt::Key_Down:
        if (shift)
            s = clampChannel(s + 5);
        else
            v = clampChannel(v + 5);
        break;
    default:
        // Taken, so that no other key reaches the parent.
        event->accept();
        return;
    }
    // The hue is applied as chosen even where the RGB colour cannot show it
    // (a grey), so that the ring keeps turning.
    applyColor(QColor::fromHsv(hue, s, v), hue);
    event->accept();
}

void ColorWheel::genBackground()
{
    const QRect contents = contentsRect();
    m_background = QImage(contents.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    m_background.fill(Qt::transparent);
    QPainter painter(&m_background);
    painter.setRenderHint(QPainter::Antialiasing);

    const QPointF centre((m_background.width() - 1) / 2, (m_background.height() - 1) / 2);
    const int outer = m_outerRadius;
    const int inner = innerRadius();
    auto square = [&](int radius) {
        return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius + 1, 2 * radius + 1);
    };

    QConicalGradient gradient(centre, 90.0);
    // A conical gradient runs counter-clockwise from its start, here the top, so the hues are set
    // in falling order to agree with anglesFromHue: k = 5 puts 180 at the bottom. The first and
    // last stops are both red, which closes the ring.
    for (int k = 0; k <= 10; ++k)
        gradient.setColorAt(k / 10.0, QColor::fromHsv(normalHue(360 - 36 * k), 255, 255));
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(square(outer));
    ring.addEllipse(square(inner));
    painter.setClipPath(ring);
    painter.fillRect(m_background.rect(), QBrush(gradient));

    // Light from the lower right: pale inner edge and darker outer edge there,
    // the reverse on the opposite side.
    const int lineWidth = m_background.width() / 400;
    for (int k = 0; k <= 5760; k += 20) {
        const int hue = normalHue(k / 16);
        const double lightness = std::cos((k - 1800) / 5760.0 * TwoPi);
        const int b = int((lightness * 0.5 + 0.5) * 255.0);
        painter.setPen(QPen(QColor::fromHsv(hue, (255 - b) / 2 + 128, 255 - (255 - b) / 4),
            lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawArc(square(inner), 1440 - k, 20);
        painter.setPen(QPen(QColor::fromHsv(hue, b / 2 + 128, 255 - b / 4), lineWidth,
            Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawArc(square(outer), 1440 - k, 20);
    }

    // The outlines straddle the ring's edges, and the clip would cut off their other half.
    painter.setClipping(false);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(square(outer));
    painter.drawEllipse(square(inner));
}

// Fills the triangle row by row, stepping position and colour down two edges and then across each
// row. Points are in image coordinates. Rows and pixels outside the image are not written, but the
// stepping goes on so that the colours stay in place.
void ColorWheel::drawTrigon(QImage *image, const QPointF &pa, const QPointF &pb, const QPointF &pc,
    const QColor &color) const
{
    Vertex corners[3] = {
        {{double(color.red()), double(color.green()), double(color.blue())}, pa},
        {{0.0, 0.0, 0.0}, pb},
        {{255.0, 255.0, 255.0}, pc},
    };
    std::sort(std::begin(corners), std::end(corners),
        [](const Vertex &l, const Vertex &r) { return l.point.y() < r.point.y(); });
    const Vertex &top = corners[0];
    const Vertex &middle = corners[1];
    const Vertex &bottom = corners[2];

    // An edge walked one row at a time from its upper corner.
    struct EdgeWalk
    {
        double x = 0.0;
        DoubleColor color;
        double dx = 0.0;
        DoubleColor dColor;

        void start(const Vertex &upper, const Vertex &lower)
        {
            x = upper.point.x();
            color = upper.color;
            const double height = lower.point.y() - upper.point.y();
            if (height != 0.0) {
                dx = (lower.point.x() - upper.point.x()) / height;
                dColor = {(lower.color.r - upper.color.r) / height,
                    (lower.color.g - upper.color.g) / height,
                    (lower.color.b - upper.color.b) / height};
            } else {
                dx = 0.0;
                dColor = DoubleColor();
            }
        }
        void step()
        {
            x += dx;
            color.r += dColor.r;
            color.g += dColor.g;
            color.b += dColor.b;
        }
    };

    const int firstRow = int(std::floor(top.point.y()));
    const int middleRow = int(std::floor(middle.point.y()));
    const int lastRow = int(std::floor(bottom.point.y())) - 1;
    EdgeWalk longEdge;
    longEdge.start(top, bottom);
    EdgeWalk shortEdge;
    shortEdge.start(top, middle);

    auto channel = [](double value) { return clampChannel(int(value)); };
    for (int row = firstRow; row <= lastRow; ++row) {
        // The short side changes edge at the middle corner. If the top two corners share a row
        // this happens on the first row, so a flat upper edge is not walked.
        if (row == middleRow)
            shortEdge.start(middle, bottom);
        const EdgeWalk *left = &longEdge;
        const EdgeWalk *right = &shortEdge;
        // The middle corner may lie on either side of the long edge, so left and right are settled
        // for each row. Where both edges meet, the row is skipped, which also keeps span from
        // being 0.
        if (right->x < left->x)
            std::swap(left, right);
        if (left->x != right->x && row >= 0 && row < image->height()) {
            const double span = right->x - left->x;
            const DoubleColor step = {(right->color.r - left->color.r) / span,
                (right->color.g - left->color.g) / span, (right->color.b - left->color.b) / span};
            const int fromX = int(std::floor(left->x));
            const int toX = int(std::floor(right->x));
            QRgb *line = reinterpret_cast<QRgb *>(image->scanLine(row));
            DoubleColor current = left->color;
            for (int x = fromX; x < toX; ++x) {
                if (x >= 0 && x < image->width())
                    line[x] = qRgb(channel(current.r), channel(current.g), channel(current.b));
                current.r += step.r;
                current.g += step.g;
                current.b += step.b;
            }
        }
        longEdge.step();
        shortEdge.step();
    }
}

void ColorWheel::paintEvent(QPaintEvent *event)
{
    const QRect contents = contentsRect();
    QPainter painter(this);
    if (event->rect().intersects(contents))
        painter.setClipRegion(event->region().intersected(contents));

    if (m_regenerate) {
        genBackground();
        m_regenerate = false;
    }

    const QPointF offset = contents.topLeft();
    // The triangle goes on a copy, so that the cached ring stays free of it when the hue or size
    // changes.
    QImage buffer = m_background.copy();
    drawTrigon(&buffer, m_pa - offset, m_pb - offset, m_pc - offset, hueColor());
    QPixmap pixmap = QPixmap::fromImage(buffer);
    {
        // The shift lets the outline and markers use widget coordinates on a pixmap that starts at
        // the contents corner. The block ends this painter before the pixmap is drawn.
        QPainter pix(&pixmap);
        pix.setRenderHint(QPainter::Antialiasing);
        pix.translate(-offset);

        pix.setPen(QPen(palette().color(QPalette::WindowText), 1.5, Qt::SolidLine, Qt::SquareCap,
            Qt::BevelJoin));
        pix.drawLine(m_pa, m_pb);
        pix.drawLine(m_pb, m_pc);
        pix.drawLine(m_pc, m_pa);

        const double half = m_markerSize / 2.0;
        pix.setBrush(Qt::NoBrush);
        pix.setPen(QPen(isDark(hueColor()) ? Qt::white : Qt::black, m_penWidth));
        pix.drawEllipse(
            QRect(int(m_pd.x() - half), int(m_pd.y() - half), m_markerSize, m_markerSize));
        pix.setPen(QPen(isDark(m_color) ? Qt::white : Qt::black, m_penWidth));
        pix.drawEllipse(QRectF(
            m_selector.x() - half, m_selector.y() - half, m_markerSize + 0.5, m_markerSize + 0.5));
    }
    painter.drawPixmap(contents.topLeft(), pixmap);
}
