#ifndef DOUBLESLIDER_H
#define DOUBLESLIDER_H

#include <QSlider>

// An integer slider read and set as a double on a linear scale from lo (at the
// slider's minimum) to hi (at its maximum); lo may exceed hi.
class DoubleSlider : public QSlider
{
    Q_OBJECT

public:
    explicit DoubleSlider(QWidget *parent = nullptr);

    // Only stores the ends: the slider does not move and nothing is emitted.
    void setScaledRange(double lo, double hi);
    double scaledMinimum() const { return m_lo; }
    double scaledMaximum() const { return m_hi; }

    double scaledValue() const;
    void setScaledValue(double value);

protected:
    // Under a style sheet that styles the groove Qt draws no tick marks;
    // the slider then draws them itself.
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    bool drawsOwnTicks() const;
    double m_lo = 0.0;
    double m_hi = 1.0;
};

#endif // DOUBLESLIDER_H
