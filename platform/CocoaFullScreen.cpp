/*
 * Turns a window's state changes into full-screen reports for one process-wide delegate.
 * setupWindow() hangs a watcher on the window as child object and event filter; the watcher
 * compares the new state with the last one it saw and posts a report when they differ.
 * toggleFullScreen() only changes the window state, so its effect takes the same path as a change
 * made from outside.
 */
#include "platform/CocoaFullScreen.h"

#include "platform/CocoaFullScreenDelegate.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace {
CocoaFullScreenDelegate *s_delegate = nullptr;

// Watches one window's state changes. Qt sends the state change inside
// setWindowState(), so the report is posted and reaches the delegate after
// the toggle has returned.
class FullScreenWatcher : public QObject
{
public:
    // The window is the parent, so the watcher dies with it, and a report still queued for it is
    // dropped.
    explicit FullScreenWatcher(QWidget *window)
        : QObject(window)
        , m_fullScreen(window->isFullScreen())
    {
        setObjectName(QStringLiteral("CocoaFullScreenWatcher"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto *window = static_cast<QWidget *>(watched);
            const bool fullScreen = window->windowState().testFlag(Qt::WindowFullScreen);
            // The event also comes for minimizing and maximizing, which leave the full-screen flag
            // as it was and must not be reported.
            if (fullScreen != m_fullScreen) {
                m_fullScreen = fullScreen;
                QMetaObject::invokeMethod(
                    this,
                    [fullScreen] {
                        // Looked up when the queued call runs, so a delegate destroyed or replaced
                        // since then is not called.
                        if (s_delegate)
                            s_delegate->setFullScreen(fullScreen);
                    },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_fullScreen;
};
} // namespace

CocoaFullScreenDelegate::~CocoaFullScreenDelegate()
{
    // A delegate that was already replaced must not unregister its successor.
    if (s_delegate == this)
        s_delegate = nullptr;
}

void CocoaFullScreen::setupWindow(QWidget *window)
{
    // A second watcher on the same window would report each change twice; the object name marks a
    // window as done.
    if (!window
        || window->findChild<QObject *>(
            QStringLiteral("CocoaFullScreenWatcher"), Qt::FindDirectChildrenOnly))
        return;
    new FullScreenWatcher(window);
}

void CocoaFullScreen::toggleFullScreen(QWidget *window)
{
    // Flips the one bit and keeps the others, so a maximized window is still marked maximized
    // afterwards.
    if (window)
        window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
}

void CocoaFullScreen::setDelegate(CocoaFullScreenDelegate *delegate)
{
    s_delegate = delegate;
}

CocoaFullScreenDelegate *CocoaFullScreen::delegate()
{
    return s_delegate;
}
