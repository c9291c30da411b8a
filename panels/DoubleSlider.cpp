/*
 * Maps the integer steps of a QSlider to a range of doubles and paints tick marks itself under a
 * style sheet. Reading and setting are both linear between the current ends, so changing the ends
 * gives the same position a new value. drawsOwnTicks decides for the size hints and for painting
 * alike, so the extra height is asked for just when the ticks are drawn here.
 */
#include "panels/DoubleSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>

namespace {
// Room below (or above) the groove for the tick marks the slider draws.
constexpr int TickRoom = 6;
constexpr int TickLength = 4;
} // namespace

DoubleSlider::DoubleSlider(QWidget *parent)
    : QSlider(parent)
{ }

void DoubleSlider::setScaledRange(double lo, double hi)
{
    m_lo = lo;
    m_hi = hi;
}

double DoubleSlider::scaledValue() const
{
    // Subtracted as doubles, since the difference of two ints can overflow.
    const double steps = double(maximum()) - double(minimum());
    return ((m_hi - m_lo) * (double(value()) - double(minimum()))) / steps + m_lo;
}

void DoubleSlider::setScaledValue(double value)
{
    const double t = (value - m_lo) / (m_hi - m_lo);
    const double steps = double(maximum()) - double(minimum());
    // The half rounds to the nearest step: on a scale of 0 to 1 with 100 steps, 0.374 gives 37.9
    // and so step 37. Equal ends give NaN or an infinity, which the tests below send to one end of
    // the slider.
    const double offset = t * steps + 0.5;
    // Converting a double beyond int's range is undefined; the slider would
    // clamp such a value to its ends anyway.
    if (std::isnan(offset) || offset < 1.0)
        setValue(minimum());
    else if (offset >= steps)
        setValue(maximum());
    else
        setValue(minimum() + int(offset));
}

bool DoubleSlider::drawsOwnTicks() const
{
    return tickPosition() != NoTicks && orientation() == Qt::Horizontal
        && style()->inherits("QStyleSheetStyle");
}

QSize DoubleSlider::sizeHint() const
{
    QSize size = QSlider::sizeHint();
    if (drawsOwnTicks())
        size.rheight() += TickRoom;
    return size;
}

QSize DoubleSlider::minimumSizeHint() const
{
    QSize size = QSlider::minimumSizeHint();
    if (drawsOwnTicks())
        size.rheight() += TickRoom;
    return size;
}

void DoubleSlider::paintEvent(QPaintEvent *event)
{
    if (!drawsOwnTicks()) {
        QSlider::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The groove keeps its place at the top; the ticks get the room below.
    const int below = (tickPosition() & TicksBelow) ? TickRoom : 0;
    const int above = (tickPosition() & TicksAbove) ? TickRoom : 0;
    option.rect.adjust(0, above, 0, -below);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    option.tickPosition = NoTicks;

    QPainter painter(this);
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);

    const QRect groove
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int span = groove.width() - handle.width();
    // At least 1, or the loop below would not advance.
    const int interval = tickInterval() > 0 ? tickInterval() : qMax(1, pageStep());
    painter.setPen(palette().color(QPalette::WindowText));
    for (int v = minimum(); v <= maximum(); v += interval) {
        // The handle's centre starts half a handle into the groove and travels over span; the
        // ticks follow the same path and so line up with it.
        const int x = groove.left() + handle.width() / 2
            + QStyle::sliderPositionFromValue(minimum(), maximum(), v, span, option.upsideDown);
        if (below)
            painter.drawLine(x, height() - TickRoom + 1, x, height() - TickRoom + TickLength);
        if (above)
            painter.drawLine(x, 1, x, TickLength);
        // Leaves before v + interval could overflow when the maximum is near the top of int.
        if (v > maximum() - interval)
            break;
    }
}
