#ifndef ULK_NETWORKREPLYTIMEOUT_H
#define ULK_NETWORKREPLYTIMEOUT_H

#include <QObject>
#include <QTimer>

class QNetworkReply;

namespace ulk {

// Aborts a network reply that has not finished after a given time. It is a
// child of the reply and goes with it.
class NetworkReplyTimeout : public QObject
{
    Q_OBJECT
public:
    NetworkReplyTimeout(QNetworkReply *reply, int ms);
    ~NetworkReplyTimeout() override;

    bool hasTimedOut() const { return m_timedOut; }

private slots:
    void timeout();

private:
    QTimer m_timer;
    bool m_timedOut = false;
};

} // namespace ulk

#endif // ULK_NETWORKREPLYTIMEOUT_H
