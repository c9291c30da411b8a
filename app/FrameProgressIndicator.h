#ifndef FRAMEPROGRESSINDICATOR_H
#define FRAMEPROGRESSINDICATOR_H

#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

class ImageView;

// Shows that the view's frame is still being calculated once that takes
// more than a moment: a busy cursor over the view and a bar of the rows
// done over the lower right corner of the view's host (the window's
// central area). Both go as soon as the frame is
// complete, so a long render never looks like a command that failed.
class FrameProgressIndicator : public QObject
{
    Q_OBJECT

public:
    // How long a frame may stay incomplete before the signs show, in ms.
    static constexpr int DefaultDelay = 700;

    FrameProgressIndicator(ImageView *view, QWidget *host, QObject *parent = nullptr);
    ~FrameProgressIndicator() override;

    void setDelay(int milliseconds);
    bool isShowing() const { return m_showing; }
    QProgressBar *progressBar() const { return m_bar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void frameProgress(int rowsDone, int rowsTotal);
    void showBusy();

private:
    void hideBusy();
    void place();

    QPointer<ImageView> m_view;
    QPointer<QProgressBar> m_bar;
    QPointer<QWidget> m_host;
    QTimer m_delay;
    bool m_showing = false;
};

#endif // FRAMEPROGRESSINDICATOR_H
