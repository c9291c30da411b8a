/*
 * Row reports from the view drive a delayed progress bar and busy cursor. An incomplete report
 * updates the hidden bar and starts a single-shot timer; its timeout shows both signs, and a
 * complete report stops the timer and takes them down. A frame that finishes within the delay
 * therefore shows nothing.
 */
#include "app/FrameProgressIndicator.h"

#include "app/ImageView.h"

#include <QEvent>
#include <QProgressBar>

namespace {
constexpr int BarWidth = 140;
// Clear of the host's scroll bars.
constexpr int BarMargin = 24;
} // namespace

FrameProgressIndicator::FrameProgressIndicator(ImageView *view, QWidget *host, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
    m_bar = new QProgressBar(host);
    m_bar->setObjectName(QStringLiteral("frameProgress"));
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(BarWidth);
    // A range of 0 to 0 would make Qt draw a moving busy bar, so it starts with one step.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    m_bar->setToolTip(tr("Calculating the picture..."));
    // Over the host's lower right corner, outside every layout, so that
    // nothing moves when the bar comes and goes.
    m_host = host;
    if (host)
        host->installEventFilter(this);
    m_bar->hide();

    m_delay.setSingleShot(true);
    m_delay.setInterval(DefaultDelay);
    connect(&m_delay, &QTimer::timeout, this, &FrameProgressIndicator::showBusy);
    if (view)
        connect(view, &ImageView::frameProgress, this, &FrameProgressIndicator::frameProgress);
}

FrameProgressIndicator::~FrameProgressIndicator() = default;

void FrameProgressIndicator::setDelay(int milliseconds)
{
    m_delay.setInterval(milliseconds);
}

void FrameProgressIndicator::frameProgress(int rowsDone, int rowsTotal)
{
    // A total of zero or less counts as complete, so setRange below gets a positive maximum.
    if (rowsTotal <= 0 || rowsDone >= rowsTotal) {
        m_delay.stop();
        hideBusy();
        return;
    }
    if (m_bar) {
        m_bar->setRange(0, rowsTotal);
        m_bar->setValue(qMax(0, rowsDone));
    }
    // Restarting a running timer would push the signs off for as long as rows keep arriving.
    if (!m_showing && !m_delay.isActive())
        m_delay.start();
}

void FrameProgressIndicator::showBusy()
{
    m_showing = true;
    if (m_view)
        m_view->setCursor(Qt::BusyCursor);
    if (m_bar) {
        place();
        m_bar->show();
        m_bar->raise();
    }
}

bool FrameProgressIndicator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void FrameProgressIndicator::place()
{
    if (!m_bar || !m_host)
        return;
    // In a host 800 wide the left edge is 800 - 140 - 24 = 636.
    const QSize size(BarWidth, m_bar->sizeHint().height());
    m_bar->setGeometry(m_host->width() - size.width() - BarMargin,
        m_host->height() - size.height() - BarMargin, size.width(), size.height());
}

void FrameProgressIndicator::hideBusy()
{
    if (!m_showing)
        return;
    m_showing = false;
    if (m_view)
        m_view->unsetCursor();
    if (m_bar)
        m_bar->hide();
}
