/*
 * Listens on a free local port, gathers each connection's bytes until one HTTP request is whole,
 * stores its parts and sends the fixed reply. Every connection's readyRead leads to serve, which
 * may run several times before a request is complete. The stored request is replaced as a whole,
 * so the accessors describe the latest one.
 */
#include "RequestCapture.h"

#include <QTcpSocket>
#include <QUrl>

RequestCapture::RequestCapture(QObject *parent)
    : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, [this]() {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool RequestCapture::start()
{
    return listen(QHostAddress::LocalHost, 0);
}

QUrl RequestCapture::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

QByteArray RequestCapture::header(const QByteArray &name) const
{
    for (const auto &header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

void RequestCapture::serve(QTcpSocket *socket)
{
    // Earlier pieces wait in a property of the socket, so connections never mix their bytes.
    QByteArray data = socket->property("pending").toByteArray() + socket->readAll();
    const int end = data.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("pending", data);
        return;
    }
    const QList<QByteArray> lines = data.left(end).split('\n');
    QList<QPair<QByteArray, QByteArray>> headers;
    qint64 length = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        if (headers.last().first.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = headers.last().second.toLongLong();
    }
    // The four bytes of the blank line are not body; without a Content-Length the length stays 0
    // and the headers alone complete the request.
    if (data.size() - (end + 4) < length) {
        socket->setProperty("pending", data);
        return;
    }
    socket->setProperty("pending", QByteArray());
    m_requestLine = lines.first().trimmed();
    m_headers = headers;
    m_body = data.mid(end + 4, int(length));
    ++m_requests;
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n"
                  "Content-Length: "
        + QByteArray::number(m_replyBody.size()) + "\r\n\r\n" + m_replyBody);
    // Closing waits until the reply has been written out.
    socket->disconnectFromHost();
    emit requestReceived();
}
