#ifndef IMAGEVIEW_H
#define IMAGEVIEW_H

#include "engine/ZoruvorTypes.h"
#include "engine/ZoruvorView.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>
#include <QWidget>

#include <memory>

class ZoruvorRenderer;

// Shows a renderer's picture, coloured progressively from the sample grid as
// rows become final. As the main view of a window it is interactive: drags,
// the wheel and the keyboard become view transforms for the renderer, the
// point under the cursor feeds the Julia hover preview and a double click
// switches to the Julia set of that point. Previews leave it non-interactive.
//
// Widget pixels are the view's own coordinates; image pixels those of the
// picture. Picture pixel (x, y) is coloured from the 3 x 3 samples whose
// top-left sample is (x, y), so the renderer's grid is the widget size plus 2
// each way.
class ImageView : public QWidget, public ZoruvorView
{
    Q_OBJECT

public:
    // The kind of drag under way.
    enum InteractionMode {
        None = 0,
        Pan = 1,
        RotateAroundCenter = 2,
        ZoomIn = 3,
        ZoomOut = 4,
        RotateByDrag = 5,
        ZoomAroundCenter = 6
    };

    // The renderer is not owned; the creator binds it with
    // ZoruvorRenderer::setView and places the view.
    ImageView(QWidget *parent, ZoruvorRenderer *renderer);
    ~ImageView() override;

    void setInteractive(bool interactive);
    bool isInteractive() const { return m_interactive; }

    // The current picture (RGB32), null before the first update.
    const QImage &image() const { return m_picture; }

    InteractionMode interactionMode() const { return m_interactionMode; }

    // ZoruvorView, called by the renderer on the GUI thread.
    void clearView() override;
    void transformView(const QTransform &transform) override;
    void initialUpdate(const ZoruvorData *data) override;
    void partialUpdate(const ZoruvorData *data) override;
    void fullUpdate(const ZoruvorData *data) override;
    void setColorSettings(const Gradient &gradient, const QColor &backgroundColor,
        const ColorSettings &colorMapping) override;
    void setGradient(const Gradient &gradient) override;
    void setBackgroundColor(const QColor &color) override;
    void setColorMapping(const ColorSettings &colorMapping) override;
    void setViewSettings(const RenderSettings &settings) override;
    void setAnimationState(const AnimationState &state) override;

signals:
    // The sample rows of the frame that are final, of all its rows; sent
    // whenever that changes. A complete frame has rowsDone == rowsTotal.
    void frameProgress(int rowsDone, int rowsTotal);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool acceptsInput() const { return m_interactive && !m_picture.isNull(); }
    void reportProgress(const ZoruvorData *data);
    bool isDragging() const { return m_interactionMode != None; }
    QTransform worldTransform() const;
    // Fits the picture to the widget's height, centred horizontally.
    void calculateScale();
    void cancelDrag();
    // Hands a widget-pixel transform to the renderer as an image-pixel one.
    void changePosition(const QTransform &widgetTransform);
    QTransform imageTransform(const QTransform &widgetTransform) const;
    QPointF imagePoint(const QTransform &widgetToPicture, const QPointF &widgetPoint) const;
    QColor fillColor() const;
    void applyBackground();
    void fillGradientTable();
    void colorRect(const ZoruvorData *data, const QRect &rect);
    void recolor();

    ZoruvorRenderer *m_renderer;
    bool m_interactive = false;
    QImage m_picture;
    Gradient m_gradient;
    QColor m_background;
    ColorSettings m_colorMapping;
    RenderSettings m_viewSettings;
    AnimationState m_animationState;
    std::unique_ptr<uint[]> m_gradientCache;
    QRect m_lastArea;
    QTransform m_imageToWidget;
    QTransform m_widgetToImage;
    InteractionMode m_interactionMode = None;
    QPoint m_pressPosition;
    QTransform m_trackingTransform;
};

#endif // IMAGEVIEW_H
