#ifndef REQUESTCAPTURE_H
#define REQUESTCAPTURE_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QTcpServer>

class QTcpSocket;

// A one-request-at-a-time HTTP server on 127.0.0.1 that keeps the raw
// request it was sent (headers and body) and answers with a fixed reply.
class RequestCapture : public QTcpServer
{
    Q_OBJECT
public:
    explicit RequestCapture(QObject *parent = nullptr);

    bool start();
    QUrl url(const QString &path = QStringLiteral("/coppermine/api/index.php")) const;

    void setReplyBody(const QByteArray &body) { m_replyBody = body; }

    // The last complete request.
    QByteArray requestLine() const { return m_requestLine; }
    QList<QPair<QByteArray, QByteArray>> headers() const { return m_headers; }
    QByteArray header(const QByteArray &name) const;
    QByteArray body() const { return m_body; }
    int requestCount() const { return m_requests; }

signals:
    void requestReceived();

private:
    void serve(QTcpSocket *socket);

    QByteArray m_replyBody = "<cpg/>";
    QByteArray m_requestLine;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
    int m_requests = 0;
};

#endif // REQUESTCAPTURE_H
