#ifndef COCOAFULLSCREENDELEGATE_H
#define COCOAFULLSCREENDELEGATE_H

// Told when a window set up with CocoaFullScreen enters or leaves full
// screen. The report arrives queued, after the toggle has returned.
class CocoaFullScreenDelegate
{
public:
    virtual ~CocoaFullScreenDelegate();
    virtual void setFullScreen(bool fullScreen) = 0;
};

#endif // COCOAFULLSCREENDELEGATE_H
