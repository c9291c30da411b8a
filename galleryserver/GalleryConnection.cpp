/*
 * Serves HTTP on one client socket, one request at a time, and plays out the delays, hangs, drops
 * and oversized bodies that the server's reply script asks for. Incoming bytes go to the reader,
 * processRequests() takes complete requests from it and asks the server for a reply, and deliver()
 * writes that. m_busy holds back the next request until replyWritten() releases it or closes the
 * connection. Endings by error, idle time or disconnection meet in close(), which deletes the
 * object later.
 */
#include "galleryserver/GalleryConnection.h"

#include <QTcpSocket>

namespace {

// Both the largest single filler write and the level of unsent bytes at which writing pauses.
constexpr qint64 FillerChunk = 256 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}

// HTTP/1.0 closes unless the client asks for keep-alive; other versions stay open unless it asks
// for close. The match is by substring in lower case, so "Keep-Alive, Upgrade" counts as
// keep-alive.
bool wantsClose(const GalleryRequest &request)
{
    const QByteArray connection = request.header("Connection").toLower();
    if (request.version == "HTTP/1.0")
        return !connection.contains("keep-alive");
    return connection.contains("close");
}

QByteArray head(int status, const QByteArray &contentType, qint64 length, bool close)
{
    QByteArray bytes
        = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (!contentType.isEmpty())
        bytes += "Content-Type: " + contentType + "\r\n";
    // On a connection that stays open, this length is how the client knows where the body ends and
    // the next reply begins.
    bytes += "Content-Length: " + QByteArray::number(length) + "\r\n";
    bytes += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    bytes += "\r\n";
    return bytes;
}

} // namespace

GalleryConnection::GalleryConnection(QTcpSocket *socket, GalleryServer *server)
    : QObject(server)
    , m_socket(socket)
    , m_server(server)
{
    socket->setParent(this);
    m_reader.setMaxBodyBytes(server->maxBodyBytes());
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(GalleryServer::IdleTimeoutMs);
    connect(&m_idleTimer, &QTimer::timeout, this, &GalleryConnection::idleTimeout);
    connect(socket, &QTcpSocket::readyRead, this, &GalleryConnection::readRequests);
    connect(socket, &QTcpSocket::bytesWritten, this, &GalleryConnection::writeFiller);
    connect(socket, &QTcpSocket::disconnected, this, &GalleryConnection::close);
    connect(
        socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            // A socket timeout does not mean that the connection is lost, so it alone does not end
            // it. Other errors may come together with disconnected(), which close() tolerates.
            if (error != QAbstractSocket::SocketTimeoutError)
                close();
        });
    m_idleTimer.start();
    // Bytes may have come with the connection already.
    QMetaObject::invokeMethod(this, &GalleryConnection::readRequests, Qt::QueuedConnection);
}

GalleryConnection::~GalleryConnection() = default;

void GalleryConnection::readRequests()
{
    if (m_closing)
        return;
    const QByteArray bytes = m_socket->readAll();
    // Only real data extends the idle time; a call that finds nothing leaves the timer running.
    if (!bytes.isEmpty()) {
        m_reader.append(bytes);
        m_idleTimer.start();
    }
    processRequests();
}

void GalleryConnection::processRequests()
{
    while (!m_busy && !m_hung && !m_closing && m_server) {
        const HttpRequestReader::Status status = m_reader.next();
        if (status == HttpRequestReader::NeedMore) {
            if (m_reader.takeContinueRequest())
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            return;
        }
        if (status == HttpRequestReader::Failed) {
            sendError(m_reader.errorStatus(), m_reader.errorText());
            return;
        }
        const GalleryRequest request = m_reader.request();
        // Settled before the reply is made, because deliver() writes it into the header and
        // replyWritten() acts on it.
        m_closeAfterReply = wantsClose(request);
        const GalleryServer::Reply reply = m_server->handle(this, request);
        // The connection may have been closed during handle(); nothing may be written then.
        if (m_closing)
            return;
        if (reply.script.delayMs > 0) {
            // Stops this loop until the delayed reply is out; bytes that arrive meanwhile are only
            // buffered in the reader. The timer is bound to this object, so the reply lapses if
            // the connection is deleted first.
            m_busy = true;
            QTimer::singleShot(reply.script.delayMs, this, [this, reply] { deliver(reply); });
        } else {
            deliver(reply);
        }
    }
}

void GalleryConnection::deliver(const GalleryServer::Reply &reply)
{
    if (m_closing)
        return;
    // Nothing is sent and m_busy stays set. The idle timer is stopped so that the silence lasts
    // until the client or the server's end breaks it.
    if (reply.script.hang) {
        m_hung = true;
        m_busy = true;
        m_idleTimer.stop();
        return;
    }
    if (reply.script.drop) {
        // abort() can emit disconnected() and so reach close() by itself; the call below then
        // returns at once.
        m_socket->abort();
        close();
        return;
    }
    m_busy = true;
    if (reply.script.oversizedBytes >= 0) {
        m_fillerLeft = reply.script.oversizedBytes;
        m_socket->write(head(reply.status, reply.contentType, m_fillerLeft, m_closeAfterReply));
        writeFiller();
        return;
    }
    m_socket->write(head(reply.status, reply.contentType, reply.body.size(), m_closeAfterReply));
    m_socket->write(reply.body);
    replyWritten();
}

void GalleryConnection::writeFiller()
{
    // bytesWritten() also fires for ordinary replies and after the last filler, when there is
    // nothing left to add.
    if (m_fillerLeft <= 0 || m_closing)
        return;
    // Only a little is buffered at a time, however large the body.
    while (m_fillerLeft > 0 && m_socket->bytesToWrite() < FillerChunk) {
        // A body of 600000 bytes goes out as 262144, 262144 and 75712. Each write starts with less
        // than 262144 bytes pending, so less than twice that is ever buffered here.
        const qint64 size = qMin(m_fillerLeft, FillerChunk);
        m_socket->write(QByteArray(int(size), 'x'));
        m_fillerLeft -= size;
    }
    if (m_fillerLeft == 0)
        replyWritten();
}

void GalleryConnection::replyWritten()
{
    // Restarted even when closing, so that a client that does not take the last bytes is cut off
    // by idleTimeout().
    m_idleTimer.start();
    if (m_closeAfterReply) {
        m_closing = true;
        // Sends what is still buffered before it disconnects, unlike abort(). If that is done at
        // once close() is called here, otherwise disconnected() brings it.
        m_socket->disconnectFromHost();
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            close();
        return;
    }
    m_busy = false;
    // Requests sent ahead are already in the reader and may cause no further readyRead(). The call
    // is queued so that it does not run inside the processRequests() that may have led here.
    if (m_reader.hasBufferedBytes())
        QMetaObject::invokeMethod(this, &GalleryConnection::processRequests, Qt::QueuedConnection);
}

void GalleryConnection::sendError(int status, const QByteArray &text)
{
    // After a request that could not be read, the start of the next one is unknown, so the
    // connection always closes behind the error.
    m_busy = true;
    m_closeAfterReply = true;
    const QByteArray body = text + "\n";
    m_socket->write(head(status, "text/plain; charset=utf-8", body.size(), true));
    m_socket->write(body);
    replyWritten();
}

void GalleryConnection::idleTimeout()
{
    if (!m_hung)
        close();
}

void GalleryConnection::close()
{
    if (m_closed)
        return;
    // Set before abort(), whose signals may call close() again. m_closing alone only refuses new
    // work while the last bytes drain; m_closed marks the final step.
    m_closed = true;
    m_closing = true;
    m_idleTimer.stop();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    // Deferred, because close() is often called from a signal of the socket, which is a child and
    // is deleted along with this object.
    deleteLater();
}
