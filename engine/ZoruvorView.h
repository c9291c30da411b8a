#ifndef ZORUVORVIEW_H
#define ZORUVORVIEW_H

#include "engine/ZoruvorTypes.h"

class QTransform;

// What a renderer needs of a display: the calculator's news as grid
// updates, and the colouring values it passes through unchanged. A view
// implements this beside its widget base; the renderer never owns it.
class ZoruvorView
{
public:
    virtual ~ZoruvorView() = default;

    // Forget the picture.
    virtual void clearView() = 0;
    // Re-project the current picture at once; transform maps old pixel
    // coordinates to new ones.
    virtual void transformView(const QTransform &transform) = 0;
    // A new grid was started; data may already hold valid rows.
    virtual void initialUpdate(const ZoruvorData *data) = 0;
    // More rows of the grid became valid.
    virtual void partialUpdate(const ZoruvorData *data) = 0;
    // The whole grid is valid.
    virtual void fullUpdate(const ZoruvorData *data) = 0;
    virtual void setColorSettings(
        const Gradient &gradient, const QColor &backgroundColor, const ColorSettings &colorMapping)
        = 0;
    virtual void setGradient(const Gradient &gradient) = 0;
    virtual void setBackgroundColor(const QColor &color) = 0;
    virtual void setColorMapping(const ColorSettings &colorMapping) = 0;
    virtual void setViewSettings(const RenderSettings &settings) = 0;
    virtual void setAnimationState(const AnimationState &state) = 0;
};

#endif // ZORUVORVIEW_H
