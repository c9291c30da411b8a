/*
 * Keeps the curve's points in unit coordinates and converts them to pixels for drawing and hit
 * testing. A left press grabs the nearest point or inserts a new one, moves then reposition it,
 * and the release ends the drag; m_dragging and m_current carry that state between the events.
 * Changes to the points emit pointsChanged() and schedule a repaint. Insertion relies on the
 * points being in x order, and setPoints() stores its list as given, so the caller has to supply
 * it sorted.
 */
#include "panels/ShadeWidget.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
// In pixels. The point handles have a radius of 4.5, so one at the very edge of the unit square is
// still drawn whole.
const double Margin = 7.0;
// In widget pixels, so the reach of a point does not depend on the widget's size.
const double GrabDistance = 10.0;
const int DropMargin = 30;
} // namespace

ShadeWidget::ShadeWidget(QWidget *parent)
    : QWidget(parent)
{ }

// Colour and stops exclude each other: each setter clears what the other one set, and paintEvent()
// picks the fill by whether the colour is valid.
void ShadeWidget::setShadeColor(const QColor &color)
{
    m_shadeColor = color;
    m_stops.clear();
    update();
}

void ShadeWidget::setGradientStops(const QGradientStops &stops)
{
    m_shadeColor = QColor();
    m_stops = stops;
    update();
}

// An unchanged list returns early without a signal. A slot of pointsChanged() can thus write the
// same points back without starting a loop or ending the drag in progress.
void ShadeWidget::setPoints(const QPolygonF &points)
{
    if (points.size() == m_points.size()) {
        bool same = true;
        for (int i = 0; i < points.size() && same; ++i) {
            same = std::abs(points.at(i).x() - m_points.at(i).x()) <= 1e-12
                && std::abs(points.at(i).y() - m_points.at(i).y()) <= 1e-12;
        }
        if (same)
            return;
    }
    m_points = points;
    // A drag's index means nothing in a replaced list.
    m_dragging = false;
    m_current = -1;
    emit pointsChanged();
    update();
}

// In a widget of 114 x 114 pixels the inner span is 100, so (0.25, 0.25) lands at x = 7 + 25 = 32
// and y = 114 - 7 - 25 = 82.
QPointF ShadeWidget::mapToWidget(const QPointF &point) const
{
    return QPointF(Margin + point.x() * (width() - 2 * Margin),
        height() - Margin - point.y() * (height() - 2 * Margin));
}

// The inverse of mapToWidget(), without clamping: in a widget 114 pixels wide, pixel 2 gives (2 -
// 7) / 100 = -0.05. Mouse positions go through cursorUnitPosition() for that reason.
QPointF ShadeWidget::mapFromWidget(const QPointF &point) const
{
    return QPointF((point.x() - Margin) / (width() - 2 * Margin),
        (height() - point.y() - Margin) / (height() - 2 * Margin));
}

QSize ShadeWidget::minimumSizeHint() const
{
    return QSize(30, 30);
}

QPointF ShadeWidget::cursorUnitPosition(const QPointF &position) const
{
    // A widget 14 pixels across has no span inside its margins; 0 / 0 must
    // not put a point that is no number into the curve.
    const auto unitRange
        = [](double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); };
    const QPointF unit = mapFromWidget(position);
    return QPointF(unitRange(unit.x()), unitRange(unit.y()));
}

// Returns the index of the new point. With x values 0, 0.3, 0.6 and 1, a point at 0.45 passes 0.3,
// stops at 0.6 and gets index 2; one at exactly 0.3 goes in before its equal. The list must hold
// at least one point, since index 1 has to be a valid place to insert.
int ShadeWidget::insertPoint(const QPointF &point)
{
    // After the first point, before the first interior point not left of
    // the new one, and never after the last point.
    const int count = m_points.size();
    int i = 1;
    while (i < count - 1 && point.x() > m_points.at(i).x())
        ++i;
    m_points.insert(i, point);
    return i;
}

void ShadeWidget::showToolTip(int index)
{
    const QPointF point = m_points.at(index);
    const QString text
        = QStringLiteral("%1, %2").arg(point.x(), 0, 'f', 3).arg(point.y(), 0, 'f', 2);
    QToolTip::showText(mapToGlobal(mapToWidget(point).toPoint()), text, this);
}

void ShadeWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_points.isEmpty())
        return;

    const QPointF cursor = event->localPos();
    int nearest = -1;
    double nearestDistance = 0.0;
    for (int i = 0; i < m_points.size(); ++i) {
        const QPointF d = mapToWidget(m_points.at(i)) - cursor;
        const double distance = std::sqrt(d.x() * d.x() + d.y() * d.y());
        // The strict comparison keeps the earlier of two points at the same distance.
        if (nearest < 0 || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }

    const QPointF unit = cursorUnitPosition(cursor);
    if (nearestDistance <= GrabDistance) {
        // The first and last points move only vertically, so the curve keeps spanning the full
        // width from 0 to 1.
        double x = unit.x();
        if (nearest == 0)
            x = 0.0;
        else if (nearest == m_points.size() - 1)
            x = 1.0;
        m_points[nearest] = QPointF(x, unit.y());
        m_current = nearest;
    } else {
        // A press away from the existing points adds one, which the same drag can then move.
        m_current = insertPoint(unit);
    }
    m_dragging = true;

    showToolTip(m_current);
    emit pointsChanged();
    update();
}

void ShadeWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;

    // The index of the last point has to be taken before an interior point is removed below.
    const QPointF unit = cursorUnitPosition(event->localPos());
    const int last = m_points.size() - 1;
    if (m_current == 0) {
        m_points[0] = QPointF(0.0, unit.y());
    } else if (m_current == last) {
        m_points[last] = QPointF(1.0, unit.y());
    } else {
        // An interior point is taken out and put back in x order, or left
        // out while the cursor is well outside the widget.
        if (m_current != -1)
            m_points.remove(m_current);
        // A widget 100 pixels wide keeps the point for cursor x from -30 to 129. Beyond that
        // m_current is -1 while m_dragging stays true, so a cursor that returns inserts the point
        // again. The index may change when the point passes a neighbour.
        const QRect keep = rect().adjusted(-DropMargin, -DropMargin, DropMargin, DropMargin);
        if (keep.contains(event->pos()))
            m_current = insertPoint(unit);
        else
            m_current = -1;
    }

    if (m_current == -1)
        QToolTip::hideText();
    else
        showToolTip(m_current);
    emit pointsChanged();
    update();
}

// Releasing while the point is left out makes its removal final, as later moves return early.
void ShadeWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void ShadeWidget::paintEvent(QPaintEvent *)
{
    const double w = width();
    const double h = height();
    QPainter painter(this);
    // Drawn without antialiasing, as the editor has always looked.
    painter.setRenderHints(QPainter::TextAntialiasing);

    QPainterPath frame;
    frame.moveTo(5.5, 0.0);
    // Each arc is a clockwise quarter of an 11 pixel circle. arcTo() joins it to the previous one
    // with a straight line, which draws the sides, so the corners have to follow one another
    // around the frame.
    frame.arcTo(QRectF(w - 11.5, 0.0, 11.0, 11.0), 90.0, -90.0);
    frame.arcTo(QRectF(w - 11.5, h - 11.5, 11.0, 11.0), 0.0, -90.0);
    frame.arcTo(QRectF(0.0, h - 11.5, 11.0, 11.0), -90.0, -90.0);
    frame.arcTo(QRectF(0.0, 0.0, 11.0, 11.0), -180.0, -90.0);
    painter.drawPath(frame);

    painter.setPen(palette().color(QPalette::WindowText));
    // Drawn before the fill: where that is opaque, just the ends of these lines outside the inner
    // rectangle remain as marks at the tenths.
    for (int k = 1; k <= 9; ++k) {
        const double x = Margin + (w - 2 * Margin) * k / 10.0;
        painter.drawLine(QPointF(x, 0.0), QPointF(x, h));
    }

    const QRectF inner(5.5, 5.5, w - 11.0, h - 11.0);
    QBrush fill(Qt::NoBrush);
    if (m_shadeColor.isValid()) {
        // Runs from bottom to top to match the y axis of the points: black at 0, the full colour
        // at 1.
        QLinearGradient shade(inner.bottomLeft(), inner.topLeft());
        shade.setColorAt(0.0, Qt::black);
        shade.setColorAt(1.0, m_shadeColor);
        fill = QBrush(shade);
    } else if (!m_stops.isEmpty()) {
        QLinearGradient strip(inner.topLeft(), inner.topRight());
        strip.setStops(m_stops);
        fill = QBrush(strip);
    }
    painter.setPen(QColor(80, 80, 80));
    painter.setBrush(fill);
    painter.drawRect(inner);

    if (m_points.isEmpty())
        return;

    QPainterPath curve;
    QPointF previous = mapToWidget(m_points.first());
    curve.moveTo(previous);
    for (int i = 1; i < m_points.size(); ++i) {
        const QPointF point = mapToWidget(m_points.at(i));
        const double m = (previous.x() + point.x()) / 2.0;
        // Both control points sit at the middle x, each at the height of its own end. From (0,
        // 100) to (40, 20) they are (20, 100) and (20, 20), so the curve leaves and arrives
        // horizontally and never overshoots either point's height.
        curve.cubicTo(QPointF(m, previous.y()), QPointF(m, point.y()), point);
        previous = point;
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 96), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPath(curve);

    painter.setPen(
        QPen(QColor(255, 255, 255, 192), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(QColor(255, 255, 255, 144));
    for (const QPointF &point : qAsConst(m_points)) {
        const QPointF centre = mapToWidget(point);
        painter.drawEllipse(QRectF(centre.x() - 4.5, centre.y() - 4.5, 9.0, 9.0));
    }
}
