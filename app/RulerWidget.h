#ifndef RULERWIDGET_H
#define RULERWIDGET_H

#include <QColor>
#include <QVector>
#include <QWidget>

// A pixel ruler along one edge of a scrolled content: ticks every 25, 50 and
// 100 pixels, labelled every 100 pixels in content coordinates counted from
// origin, the ruler position of the content's zero.
class RulerWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(RulerType rulerType READ rulerType)
    Q_PROPERTY(qreal origin READ origin WRITE setOrigin)
    Q_PROPERTY(qreal rulerUnit READ rulerUnit WRITE setRulerUnit)
    Q_PROPERTY(qreal rulerZoom READ rulerZoom WRITE setRulerZoom)
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)

public:
    enum RulerType { Horizontal = 0, Vertical = 1 };
    Q_ENUM(RulerType)

    // One tick of a scale pass: its position along the ruler and its label.
    struct Tick
    {
        qreal position;
        qint64 label;
    };

    RulerWidget(RulerType type, QWidget *parent = nullptr);

    RulerType rulerType() const { return m_rulerType; }
    qreal origin() const { return m_origin; }
    qreal rulerUnit() const { return m_rulerUnit; }
    qreal rulerZoom() const { return m_rulerZoom; }
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color) { m_penColor = color; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }

    QSize minimumSizeHint() const override;

    // The ticks of one scale pass of the given spacing over the ruler's
    // extent, in drawing order (the origin's tick appears twice when it lies
    // on the ruler). Bounded: a spacing that would give more ticks than
    // pixels can show gives none.
    QVector<Tick> scaleTicks(qreal spacing) const;

public slots:
    // Each stores and repaints only on a change. Unit and zoom must stay
    // positive and every value finite; other values are refused.
    void setOrigin(qreal origin);
    void setRulerUnit(qreal unit);
    void setRulerZoom(qreal zoom);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawScale(QPainter &painter, qreal spacing, qreal tickStart);

    RulerType m_rulerType;
    qreal m_origin = 0.0;
    qreal m_rulerUnit = 1.0;
    qreal m_rulerZoom = 1.0;
    QColor m_penColor = Qt::black;
    QColor m_backgroundColor = QColor(236, 233, 216);
    bool m_drawNumbers = false;
};

#endif // RULERWIDGET_H
