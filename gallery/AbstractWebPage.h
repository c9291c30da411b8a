#ifndef ABSTRACTWEBPAGE_H
#define ABSTRACTWEBPAGE_H

#include <QByteArray>
#include <QHash>
#include <QMetaObject>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;
class UploadWizard;

// A page of the upload wizard. The wizard lends its network access manager
// to the page shown; the page posts its request, waits for the reply in a
// bounded nested event loop that excludes user input, and reads it in
// finished(). A page reads only the replies to its own requests, whatever
// else finishes on the manager meanwhile.
class AbstractWebPage : public QWidget
{
    Q_OBJECT

public:
    explicit AbstractWebPage(QWidget *parent = nullptr);
    ~AbstractWebPage() override;

    // Reads a finished reply of this page; its body is replyBody(reply).
    virtual void finished(QNetworkReply *reply) = 0;
    // True lets the wizard go on to the next page.
    virtual bool leave() = 0;
    // Runs once the page has been shown; the wizard ignores the result.
    virtual bool enter() = 0;
    virtual bool hasNextPage();
    virtual bool hasPreviousPage();
    virtual void resetPage();

    void setUploadWizard(UploadWizard *wizard);
    UploadWizard *uploadWizard() const;

    // Attaches manager unless one is attached already.
    void setAccessManager(QNetworkAccessManager *manager);
    void removeAccessManager();
    QNetworkAccessManager *accessManager() const;

    // The wizard's login address; the login goes there, everything else to
    // the endpoint itself.
    void setServiceUrl(const QUrl &url);
    QUrl serviceUrl() const;

    // A request to url with the browser-like form headers; its
    // Content-Length is that of body, which is posted with it.
    QNetworkRequest createRequest(const QUrl &url, const QByteArray &body) const;

    // How long the page waits for a reply before it gives it up.
    void setReplyTimeout(int ms) { m_replyTimeoutMs = ms; }
    int replyTimeout() const { return m_replyTimeoutMs; }

public slots:
    void replyFinished(QNetworkReply *reply);

protected:
    // The gallery endpoint: the wizard's when the page belongs to one, else
    // the "api_url" setting as it stands now.
    QUrl endpointUrl() const;

    // Post through the attached manager; null (nothing sent) without a
    // manager or for an address that is not http or https.
    QNetworkReply *postForm(const QUrl &url, const QByteArray &body);
    QNetworkReply *postUpload(const QUrl &url, QHttpMultiPart *body);

    // The reply wait: runs a local event loop without user input until
    // reply has finished, for at most replyTimeout(), after which the
    // reply is aborted and read as it then stands. Then disposes of it.
    // False when the page itself went meanwhile.
    bool waitForReply(QNetworkReply *reply);
    // The body of a reply of this page as far as it has arrived; empty
    // once it has outgrown the cap on reply sizes.
    QByteArray replyBody(QNetworkReply *reply) const;

private:
    struct Pending
    {
        QByteArray body;
        bool tooLarge = false;
    };

    QNetworkReply *track(QNetworkReply *reply);
    void drain(QNetworkReply *reply);

    QPointer<QNetworkAccessManager> m_accessManager;
    QMetaObject::Connection m_finishedConnection;
    QUrl m_serviceUrl;
    QPointer<UploadWizard> m_wizard;
    QHash<QNetworkReply *, Pending> m_pending;
    int m_replyTimeoutMs;
};

#endif // ABSTRACTWEBPAGE_H
