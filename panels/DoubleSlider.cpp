#include "panels/DoubleSlider.h"

#include <cmath>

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
    const double steps = double(maximum()) - double(minimum());
    return ((m_hi - m_lo) * (double(value()) - double(minimum()))) / steps + m_lo;
}

void DoubleSlider::setScaledValue(double value)
{
    const double t = (value - m_lo) / (m_hi - m_lo);
    const double steps = double(maximum()) - double(minimum());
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
