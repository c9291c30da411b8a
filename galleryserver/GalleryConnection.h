#ifndef GALLERYCONNECTION_H
#define GALLERYCONNECTION_H

#include "galleryserver/GalleryServer.h"
#include "galleryserver/HttpRequestReader.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;

// One client connection of the gallery server: reads its requests one after
// another (keep-alive), has the server answer each and writes the answer,
// following the answer's script (delay, hang, drop, oversized body). A client
// that goes away at any point only ends this connection.
class GalleryConnection : public QObject
{
    Q_OBJECT

public:
    GalleryConnection(QTcpSocket *socket, GalleryServer *server);
    ~GalleryConnection() override;

    // The user who last logged in over this connection.
    QString user() const { return m_user; }
    void setUser(const QString &user) { m_user = user; }
    bool isClosed() const { return m_closed; }

private:
    void readRequests();
    void processRequests();
    void deliver(const GalleryServer::Reply &reply);
    void writeFiller();
    void replyWritten();
    void sendError(int status, const QByteArray &text);
    void close();
    void idleTimeout();

    QTcpSocket *m_socket;
    QPointer<GalleryServer> m_server;
    HttpRequestReader m_reader;
    QTimer m_idleTimer;
    QString m_user;
    bool m_busy = false; // a reply is on its way; later requests wait
    bool m_hung = false; // scripted never to answer
    bool m_closeAfterReply = false;
    bool m_closing = false; // no more requests are read
    bool m_closed = false;
    qint64 m_fillerLeft = 0;
};

#endif // GALLERYCONNECTION_H
