#include "app/RulerWidget.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

// More ticks than this in one pass cannot be told apart on any screen; a
// spacing that would give them (a unit or zoom near 0) draws no pass rather
// than stalling the paint.
constexpr qreal MaxTicksPerPass = 100000.0;
// Labels are whole pixel counts; beyond this neither steps nor tick numbers
// mean anything on screen.
constexpr qreal MaxMagnitude = 1e12;

bool isPositive(qreal value)
{
    return std::isfinite(value) && value > 0.0;
}

} // namespace

RulerWidget::RulerWidget(RulerType type, QWidget *parent)
    : QWidget(parent)
    , m_rulerType(type)
{
    QFont f;
    f.setPixelSize(8);
    setFont(f);
}

QSize RulerWidget::minimumSizeHint() const
{
    return QSize(20, 20);
}

void RulerWidget::setOrigin(qreal origin)
{
    if (!std::isfinite(origin) || origin == m_origin)
        return;
    m_origin = origin;
    update();
}

void RulerWidget::setRulerUnit(qreal unit)
{
    if (!isPositive(unit) || unit == m_rulerUnit)
        return;
    m_rulerUnit = unit;
    update();
}

void RulerWidget::setRulerZoom(qreal zoom)
{
    if (!isPositive(zoom) || zoom == m_rulerZoom)
        return;
    m_rulerZoom = zoom;
    update();
}

QVector<RulerWidget::Tick> RulerWidget::scaleTicks(qreal spacing) const
{
    QVector<Tick> ticks;
    const qreal step = spacing * m_rulerUnit * m_rulerZoom;
    const qreal start = 0.0;
    const qreal stop = m_rulerType == Horizontal ? width() : height();
    if (!isPositive(step) || step > MaxMagnitude || !std::isfinite(m_origin)
        || std::abs(m_origin) > MaxMagnitude || (stop - start) / step > MaxTicksPerPass)
        return ticks;

    // Positions are computed from the tick number rather than accumulated, and
    // each run is capped, so no rounding can keep a run from ending.
    const qint64 maxRun = qint64((stop - start) / step) + 3;
    const auto run = [&](qint64 first, qreal signedStep, qreal end) {
        const qint64 labelStep = qint64(signedStep);
        for (qint64 k = first, count = 0; count < maxRun; ++k, ++count) {
            const qreal position = m_origin + qreal(k) * signedStep;
            if (signedStep > 0.0 ? position > end : position < end)
                break;
            ticks.append(Tick {position, k * labelStep});
        }
    };

    if (m_origin >= start && m_origin <= stop) {
        run(0, step, stop);
        run(0, -step, start);
    } else if (m_origin < start) {
        run(qint64((start - m_origin) / step), step, stop);
    } else {
        run(qint64((m_origin - stop) / step), -step, start);
    }
    return ticks;
}

void RulerWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Labels are smoothed, lines are not: Qt ignores high-quality
    // antialiasing on raster devices, and plain antialiasing would smear each
    // one-pixel tick over two half-tone columns instead of the pen colour.
    painter.setRenderHints(QPainter::TextAntialiasing);
    painter.setPen(QPen(m_penColor, 0, Qt::SolidLine));
    painter.fillRect(rect(), m_backgroundColor);

    const qreal depth = m_rulerType == Horizontal ? height() : width();
    drawScale(painter, 25.0, depth * 0.5);
    drawScale(painter, 50.0, depth * 0.25);
    m_drawNumbers = true;
    drawScale(painter, 100.0, 0.0);
    m_drawNumbers = false;

    painter.setOpacity(1.0);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine));
    if (m_rulerType == Horizontal)
        painter.drawLine(QPointF(0, height()), QPointF(width(), height()));
    else
        painter.drawLine(QPointF(width(), 0), QPointF(width(), height()));
}

void RulerWidget::drawScale(QPainter &painter, qreal spacing, qreal tickStart)
{
    const qreal w = width();
    const qreal h = height();
    for (const Tick &tick : scaleTicks(spacing)) {
        const qreal p = tick.position;
        if (m_rulerType == Horizontal) {
            painter.drawLine(QPointF(p, tickStart), QPointF(p, h));
            if (m_drawNumbers)
                painter.drawText(
                    QPoint(int(p + 2), int(tickStart + 9)), QString::number(tick.label));
        } else {
            painter.drawLine(QPointF(tickStart, p), QPointF(w, p));
            if (m_drawNumbers)
                painter.drawText(
                    QPoint(int(tickStart + 2), int(p - 2)), QString::number(tick.label));
        }
    }
}
