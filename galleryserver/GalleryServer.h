#ifndef GALLERYSERVER_H
#define GALLERYSERVER_H

#include "galleryserver/GalleryRequest.h"
#include "galleryserver/GalleryStore.h"
#include "galleryserver/ReplyScript.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class GalleryConnection;
class QTcpServer;

// A small photo gallery that speaks the gallery protocol over HTTP/1.1 on
// 127.0.0.1: the API calls userinfo, catList, albumList, createAlbum and
// upload at "/coppermine/api/index.php", and GET of the stored pictures,
// thumbnails and documents. It runs on the thread that creates it, driven by
// that thread's event loop (nested loops included), so a test can talk to it
// with a QNetworkAccessManager on the same thread. Every request is recorded
// byte for byte, and any call's reply can be replaced by a ReplyScript.
//
// Rules of this gallery: a wrong password answers "Authentication failed"; a
// call without a user name is a guest's. Each user's albums stand in a
// category named after the user (below category 2, "User galleries"), shown
// only to that user and to administrators. Only the album-creation account
// creates albums; since that call names no user, the album goes to the user
// last logged in over the same connection (else anywhere). A user uploads to
// their own albums, an administrator to any. Picture records give "filepath"
// as a whole address, since clients fetch filepath + file name as it stands.
class GalleryServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxConnections = 256;
    static constexpr int IdleTimeoutMs = 120000;
    static constexpr int MaxNameLength = 255;

    explicit GalleryServer(QObject *parent = nullptr);
    ~GalleryServer() override;

    // Listens on 127.0.0.1; port 0 picks a free port.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QString errorString() const { return m_errorString; }
    // "http://127.0.0.1:PORT/coppermine/api/index.php"
    QUrl apiUrl() const;
    // "http://127.0.0.1:PORT/coppermine/": the pictures' file paths are
    // relative to it.
    QUrl baseUrl() const;

    // Limits of what one request may bring.
    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = bytes; }
    qint64 maxBodyBytes() const { return m_maxBodyBytes; }

    // The only account that may create albums. Without a password nobody may.
    void setAlbumAccount(const QString &user, const QString &password);
    QString albumUser() const { return m_albumUser; }

    // State. These save the state when a folder is set (setDataDirectory).
    int addUser(const QString &name, const QString &password, bool admin = false,
        const QString &group = QString());
    int addCategory(const QString &name, int parent = 0, int id = 0);
    // An album in the given category, or (category 0) in the owner's own one;
    // id 0 gives the next free id, an existing id is replaced.
    int addAlbum(int category, const QString &name, const QString &owner = QString(), int id = 0);
    int addPicture(const GalleryPicture &picture);
    // A user's own category, made when missing.
    int userCategory(const QString &userName) { return m_store.userCategory(userName); }
    const GalleryStore &store() const { return m_store; }
    bool setDataDirectory(const QString &directory, QString *error = nullptr);

    // The address of a stored file, e.g. the thumbnail of a picture:
    // fileUrl(picture.filepath + "thumb_" + picture.image).
    QUrl fileUrl(const QString &relativePath) const;

    // Recording. On by default; a long-running server turns it off.
    void setRecording(bool on) { m_recording = on; }
    QList<GalleryRequest> requests() const { return m_requests; }
    // The recorded requests of one call ("cpgAPI.userinfo", or "GET").
    QList<GalleryRequest> requests(const QString &call) const;
    void clearRequests() { m_requests.clear(); }

    // Scripts. call is a function name such as "cpgAPI.upload", "GET" for
    // the GET requests whose path starts with pathPrefix, or "*" for every
    // request. A later script for the same call and prefix replaces an
    // earlier one.
    void setScript(
        const QString &call, const ReplyScript &script, const QString &pathPrefix = QString());
    void clearScript(const QString &call, const QString &pathPrefix = QString());
    void clearScripts() { m_scripts.clear(); }

    // Open connections, for tests that check nothing is left behind.
    int connectionCount() const;

signals:
    // A complete request arrived (before it is answered).
    void requestReceived(const GalleryRequest &request);
    // The state changed through a call (album created, picture uploaded).
    void stateChanged();

private:
    friend class GalleryConnection;

    struct ScriptEntry
    {
        QString call;
        QString pathPrefix;
        ReplyScript script;
    };

    // What a connection sends for one request.
    struct Reply
    {
        int status = 200;
        QByteArray contentType = "text/xml; charset=utf-8";
        QByteArray body;
        ReplyScript script;
    };

    void acceptConnections();
    Reply handle(GalleryConnection *connection, const GalleryRequest &request);
    bool takeScript(const GalleryRequest &request, ReplyScript *script);

    Reply apiCall(GalleryConnection *connection, const GalleryRequest &request);
    Reply getFile(const GalleryRequest &request) const;
    Reply userInfo(GalleryConnection *connection, const GalleryRequest &request);
    Reply categoryList(GalleryConnection *connection, const GalleryRequest &request);
    Reply albumList(GalleryConnection *connection, const GalleryRequest &request);
    Reply createAlbum(GalleryConnection *connection, const GalleryRequest &request);
    Reply upload(GalleryConnection *connection, const GalleryRequest &request);

    // The login of a request. ok is false when a user name was given with a
    // wrong password; no user name is a guest (null, ok true).
    const GalleryUser *login(const GalleryRequest &request, bool *ok) const;
    static Reply authenticationFailed();
    static Reply uploadResult(
        const QByteArray &status, const QString &message = QString(), int id = 0);

    QTcpServer *m_server = nullptr;
    QList<QPointer<GalleryConnection>> m_connections;
    GalleryStore m_store;
    QString m_albumUser = QStringLiteral("ofjjpcye");
    QString m_albumPassword;
    QString m_lastUser; // the user who last logged in over any connection
    QList<GalleryRequest> m_requests;
    bool m_recording = true;
    QList<ScriptEntry> m_scripts;
    qint64 m_maxBodyBytes = 64 * 1024 * 1024;
    QString m_errorString;
};

#endif // GALLERYSERVER_H
