#include "platform/NetworkReplyTimeout.h"

#include <QNetworkReply>

namespace ulk {

NetworkReplyTimeout::NetworkReplyTimeout(QNetworkReply *reply, int ms)
    : QObject(reply)
{
    if (!reply)
        return;
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &NetworkReplyTimeout::timeout);
    connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    // A negative time would start no timer at all: the reply is then due.
    if (reply->isRunning())
        m_timer.start(qMax(0, ms));
}

NetworkReplyTimeout::~NetworkReplyTimeout() = default;

void NetworkReplyTimeout::timeout()
{
    auto *reply = qobject_cast<QNetworkReply *>(parent());
    if (reply && reply->isRunning()) {
        m_timedOut = true;
        reply->abort();
    }
}

} // namespace ulk
