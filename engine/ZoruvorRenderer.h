#ifndef ZORUVORRENDERER_H
#define ZORUVORRENDERER_H

#include "engine/ZoruvorTypes.h"

#include <QObject>
#include <QPointF>
#include <QSize>
#include <QTransform>

class QEvent;
class ZoruvorCreator;
class ZoruvorModel;
class ZoruvorView;

// Binds one view calculator, one display and, for a document's main
// renderer, the document model: passes parameter changes to the calculator,
// turns its news into calls of the view, converts between the view's sample
// grid and the complex plane, and turns the view's gestures into positions
// and fractal types for the model. Everything runs on the GUI thread.
class ZoruvorRenderer : public QObject
{
    Q_OBJECT

public:
    explicit ZoruvorRenderer(QObject *parent = nullptr);
    ~ZoruvorRenderer() override;

    // Set-up.
    void setModel(ZoruvorModel *model);
    void setView(ZoruvorView *view);
    void setPriority(int priority);
    void setPreviewMode(bool preview);
    // The sample grid W x H (for an interactive view its size plus 2 each
    // way); pixel coordinates below are those of this grid.
    void setResolution(const QSize &size);
    void setEnabled(bool enable);

    ZoruvorModel *model() const { return m_model; }
    ZoruvorView *view() const { return m_view; }
    bool isPreviewMode() const { return m_previewMode; }
    bool isEnabled() const { return m_enabled; }
    const QSize &resolution() const { return m_resolution; }
    const ZoruvorType &zoruvorType() const { return m_zoruvorType; }
    const Position &position() const { return m_position; }

    // Values from the model or the owning dialog.
    void setGeneratorSettings(const CalculationSettings &settings);
    void setColorSettings(
        const Gradient &gradient, const QColor &backgroundColor, const ColorSettings &colorMapping);
    void setGradient(const Gradient &gradient);
    void setBackgroundColor(const QColor &color);
    void setColorMapping(const ColorSettings &colorMapping);
    void setViewSettings(const RenderSettings &settings);
    void setAnimationState(const AnimationState &state);
    void setPosition(const Position &position);
    void setZoruvorType(const ZoruvorType &type);
    void setParameters(const ZoruvorType &type, const Position &position);

    // Gestures of the main view; they act on the model and need one.
    // t maps old pixel coordinates to new ones.
    void changePosition(const QTransform &t);
    void setTrackingTransform(const QTransform &t);
    void clearTracking();
    void setHoveringPoint(const QPointF &point);
    void clearHovering();
    void switchToJulia(const QPointF &point);
    void navigateForward();
    void navigateBackward();

    // Takes the calculator's news without calling the view; for recolouring
    // the whole picture.
    const ZoruvorData *zoruvorData();

    // Pixel-to-plane transform of a position on this renderer's grid, and
    // the position read back off such a transform.
    QTransform transformFromPosition(const Position &position) const;
    Position positionFromTransform(const QTransform &transform) const;
    // Maps a pixel under position from to the pixel that shows the same
    // plane point under position to.
    QTransform reprojection(const Position &from, const Position &to) const;
    // The Julia set of the plane point under a pixel point, and its framing.
    ZoruvorType juliaType(const QPointF &point) const;
    Position juliaPosition() const;

protected:
    void customEvent(QEvent *event) override;

private:
    bool positionAfter(const QTransform &t, Position *result) const;

    ZoruvorCreator *m_creator = nullptr;
    ZoruvorModel *m_model = nullptr;
    ZoruvorView *m_view = nullptr;
    bool m_previewMode = false;
    bool m_enabled = false;
    ZoruvorData m_data;
    ZoruvorType m_zoruvorType;
    Position m_position;
    QSize m_resolution = QSize(-1, -1);
    QPointF m_hoverPoint;
};

#endif // ZORUVORRENDERER_H
