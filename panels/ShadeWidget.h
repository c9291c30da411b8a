#ifndef SHADEWIDGET_H
#define SHADEWIDGET_H

#include <QColor>
#include <QGradient>
#include <QPolygonF>
#include <QWidget>

// One curve of the gradient editor: control points in the unit square that
// the user drags, adds and removes with the mouse. With a shade colour it
// shows the channel from black to that colour; without one it is the preview
// strip showing gradient stops.
class ShadeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ShadeWidget(QWidget *parent = nullptr);

    QColor shadeColor() const { return m_shadeColor; }
    void setShadeColor(const QColor &color);
    QGradientStops gradientStops() const { return m_stops; }
    void setGradientStops(const QGradientStops &stops);

    QPolygonF points() const { return m_points; }
    void setPoints(const QPolygonF &points);

    // Between unit coordinates (y up) and widget pixels, 7 pixels in from
    // every edge.
    QPointF mapToWidget(const QPointF &point) const;
    QPointF mapFromWidget(const QPointF &point) const;

    QSize minimumSizeHint() const override;

signals:
    void pointsChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointF cursorUnitPosition(const QPointF &position) const;
    int insertPoint(const QPointF &point);
    void showToolTip(int index);

    QColor m_shadeColor;
    QGradientStops m_stops;
    QPolygonF m_points;
    bool m_dragging = false;
    int m_current = -1;
};

#endif // SHADEWIDGET_H
