#ifndef LATESTREQUEST_H
#define LATESTREQUEST_H

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The list request of a gallery model: where it goes, who asks, and the one
// reply still wanted. A new request gives up the one before it; a reply
// that is not the latest is dropped when it finishes. The body is bounded
// and the reply times out.
class LatestRequest
{
public:
    // marker, when given, names the property that tells this request's
    // replies from others reported by the same manager.
    explicit LatestRequest(const char *marker = nullptr);

    void setServiceUrl(const QUrl &url) { m_serviceUrl = url; }
    QUrl serviceUrl() const { return m_serviceUrl; }
    // Sent only while the user name is not empty.
    void setUserName(const QString &userName) { m_userName = userName; }
    QString userName() const { return m_userName; }
    void setPassword(const QString &password) { m_password = password; }
    QString password() const { return m_password; }

    // Posts body to the service address and gives up the request still
    // running. False when there is no address to send to.
    bool post(QNetworkAccessManager *manager, const QByteArray &body);
    bool isLoading() const { return !m_current.isNull(); }

    // For a finished reply: true when it is the latest request's, with its
    // body (empty when failed or oversized) in body. A superseded reply of
    // this request is released; a reply without the marker is left alone.
    bool finish(QNetworkReply *reply, QByteArray *body);

private:
    const char *m_marker;
    QUrl m_serviceUrl;
    QString m_userName;
    QString m_password;
    QPointer<QNetworkReply> m_current;
};

#endif // LATESTREQUEST_H
