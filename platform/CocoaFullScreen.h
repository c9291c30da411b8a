#ifndef COCOAFULLSCREEN_H
#define COCOAFULLSCREEN_H

class QWidget;
class CocoaFullScreenDelegate;

// Full screen of a main window: a window registered once with setupWindow()
// reports each change of its full-screen state to the one delegate.
class CocoaFullScreen
{
public:
    static void setupWindow(QWidget *window);
    static void toggleFullScreen(QWidget *window);

    // The delegate is not owned; a destroyed delegate unregisters itself.
    static void setDelegate(CocoaFullScreenDelegate *delegate);
    static CocoaFullScreenDelegate *delegate();
};

#endif // COCOAFULLSCREEN_H
