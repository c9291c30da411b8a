/*
 * Declares a Qt widget that keeps a colour and the geometry showing it in step. The centre and
 * outer radius are set on resize, the angles by the hue, and the corners and markers are derived
 * from these and the colour. The hue is held beside the colour because a grey in RGB has none of
 * its own.
 */
#ifndef COLORWHEEL_H
#define COLORWHEEL_H

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

// A colour picker: a hue ring around a triangle whose corners are the pure
// hue, black and white. The ring picks the hue, the triangle saturation and
// value; the arrow keys step them. Colours are held and announced as RGB.
class ColorWheel : public QWidget
{
    Q_OBJECT

public:
    // Channels on the 0 to 255 scale, as doubles so that drawTrigon can add up fractions of a unit
    // from pixel to pixel.
    struct DoubleColor
    {
        double r = 0.0;
        double g = 0.0;
        double b = 0.0;
    };

    struct Vertex
    {
        DoubleColor color;
        QPointF point;
    };

    explicit ColorWheel(QWidget *parent = nullptr);

    QColor color() const { return m_color; }

    // Geometry, for the panels that lay the wheel out and for tests.
    int currentHue() const { return m_hue; }
    int outerRadius() const { return m_outerRadius; }
    // Integer division: a radius of 98 gives 79, so the ring is 19 wide.
    int innerRadius() const { return m_outerRadius - m_outerRadius / 5; }
    int penWidth() const { return m_penWidth; }
    int markerSize() const { return m_markerSize; }
    QPointF centre() const { return m_centre; }
    QPointF hueCorner() const { return m_pa; }
    QPointF blackCorner() const { return m_pb; }
    QPointF whiteCorner() const { return m_pc; }
    QPointF hueMarker() const { return m_pd; }
    QPointF selectorPosition() const { return m_selector; }

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

public slots:
    void setColor(const QColor &col);

signals:
    void colorChanged(QColor col);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum SelectionMode { Idle = 0, ChoosingHue = 1, ChoosingSaturationValue = 2 };

    QColor colorFromPoint(const QPointF &point) const;
    QPointF pointFromColor(const QColor &col) const;
    QPointF movePointToTriangle(
        double x, double y, const Vertex &a, const Vertex &b, const Vertex &c) const;
    void genBackground();
    void drawTrigon(QImage *image, const QPointF &pa, const QPointF &pb, const QPointF &pc,
        const QColor &color) const;

    void applyColor(const QColor &col, int hue);
    void anglesFromHue();
    void anglesFromHueAngle(double angle);
    void placeCorners();
    void chooseHue(const QPointF &position);
    void chooseSaturationValue(const QPointF &position, bool keepHue);
    QPointF pointAt(double angle, double radius) const;
    double polarAngle(const QPointF &point) const;
    QColor hueColor() const;

    QImage m_background;
    // Angles of the hue, black and white corners, in radians counter-clockwise from the right.
    // After a hue drag m_ta holds the pointer's angle, which is finer than m_hue.
    double m_ta = 0.0;
    double m_tb = 0.0;
    double m_tc = 0.0;
    QPointF m_pa;
    QPointF m_pb;
    QPointF m_pc;
    QPointF m_pd;
    QPointF m_centre;
    QColor m_color;
    // Kept within 0 to 359 by normalHue.
    int m_hue = 0;
    // Set on resize and cleared by paintEvent once the ring is redrawn.
    bool m_regenerate = true;
    int m_outerRadius = 0;
    int m_penWidth = 0;
    int m_markerSize = 0;
    // In widget coordinates, like the corners; during a drag it may lie between the points of two
    // RGB colours.
    QPointF m_selector;
    SelectionMode m_mode = Idle;
};

#endif // COLORWHEEL_H
