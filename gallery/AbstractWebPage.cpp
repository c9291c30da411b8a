/*
 * Carries a page's request from posting to reading. postForm() and postUpload() enter the reply in
 * m_pending, readyRead moves its bytes there through drain(), and the manager's finished signal
 * leads by way of replyFinished() to the page's own finished(), which reads replyBody().
 * waitForReply() holds the caller in a nested event loop meanwhile and drops the entry afterwards.
 * A manager must be attached before a post; without one nothing is sent and the wait returns true
 * at once.
 */
#include "gallery/AbstractWebPage.h"

#include "collections/GalleryLogin.h"
#include "gallery/GalleryApi.h"
#include "gallery/UploadWizard.h"
#include "platform/FormRequest.h"
#include "platform/NetworkTimeouts.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

AbstractWebPage::AbstractWebPage(QWidget *parent)
    : QWidget(parent)
    , m_replyTimeoutMs(NetworkTimeouts::WizardReplyMs)
{
    setProperty("styleable", true);
}

AbstractWebPage::~AbstractWebPage()
{
    removeAccessManager();
}

bool AbstractWebPage::hasNextPage()
{
    return true;
}

bool AbstractWebPage::hasPreviousPage()
{
    return true;
}

void AbstractWebPage::resetPage() { }

void AbstractWebPage::setUploadWizard(UploadWizard *wizard)
{
    m_wizard = wizard;
}

UploadWizard *AbstractWebPage::uploadWizard() const
{
    return m_wizard;
}

void AbstractWebPage::setAccessManager(QNetworkAccessManager *manager)
{
    // The pointer goes null when the manager is destroyed, so a new one can be attached then
    // without removeAccessManager().
    if (m_accessManager || !manager)
        return;
    m_accessManager = manager;
    m_finishedConnection
        = connect(manager, &QNetworkAccessManager::finished, this, &AbstractWebPage::replyFinished);
}

void AbstractWebPage::removeAccessManager()
{
    disconnect(m_finishedConnection);
    // An empty connection makes a repeated call harmless, such as the destructor's after an
    // earlier removal. The manager is only lent and is not deleted here.
    m_finishedConnection = QMetaObject::Connection();
    m_accessManager = nullptr;
}

QNetworkAccessManager *AbstractWebPage::accessManager() const
{
    return m_accessManager;
}

void AbstractWebPage::setServiceUrl(const QUrl &url)
{
    m_serviceUrl = url;
}

QUrl AbstractWebPage::serviceUrl() const
{
    return m_serviceUrl;
}

QUrl AbstractWebPage::endpointUrl() const
{
    if (m_wizard)
        return m_wizard->endpointUrl();
    return GalleryLogin::apiUrl();
}

QNetworkRequest AbstractWebPage::createRequest(const QUrl &url, const QByteArray &body) const
{
    return ulk::makeFormRequest(url, body, ulk::FormHeaders::Browser);
}

QNetworkReply *AbstractWebPage::postForm(const QUrl &url, const QByteArray &body)
{
    if (!m_accessManager)
        return nullptr;
    return track(GalleryApi::post(m_accessManager, url, body, ulk::FormHeaders::Browser));
}

QNetworkReply *AbstractWebPage::postUpload(const QUrl &url, QHttpMultiPart *body)
{
    if (!m_accessManager) {
        // This method takes body over even when nothing is sent, so the caller must not delete or
        // reuse it.
        delete body;
        return nullptr;
    }
    return track(GalleryApi::postUpload(m_accessManager, url, body));
}

QNetworkReply *AbstractWebPage::track(QNetworkReply *reply)
{
    if (!reply)
        return nullptr;
    // The entry comes before the signals are connected, since drain() and replyFinished() ignore a
    // reply they do not find here.
    m_pending.insert(reply, Pending());
    // Qt then holds little unread; the body moves into the page as it comes,
    // up to the cap.
    reply->setReadBufferSize(64 * 1024);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { drain(reply); });
    // Without this a stale key would remain, and a later reply at the same address could be taken
    // for this one.
    connect(reply, &QObject::destroyed, this, [this, reply] { m_pending.remove(reply); });
    return reply;
}

void AbstractWebPage::drain(QNetworkReply *reply)
{
    auto it = m_pending.find(reply);
    // An aborted reply is closed and has nothing more to read.
    if (it == m_pending.end() || it->tooLarge || !reply->isOpen())
        return;
    // Asks for one byte more than still fits: with 10 bytes left under the cap, up to 11 are read,
    // and the eleventh proves the body too long.
    const QByteArray chunk = reply->read(NetworkTimeouts::MaxXmlReplyBytes - it->body.size() + 1);
    it->body += chunk;
    if (it->body.size() > NetworkTimeouts::MaxXmlReplyBytes) {
        // Set before abort(), which can emit finished before it returns and so lead back here; the
        // flag ends that inner call.
        it->tooLarge = true;
        it->body.clear();
        if (reply->isRunning())
            reply->abort();
    }
}

QByteArray AbstractWebPage::replyBody(QNetworkReply *reply) const
{
    const auto it = m_pending.constFind(reply);
    return it == m_pending.constEnd() ? QByteArray() : it->body;
}

void AbstractWebPage::replyFinished(QNetworkReply *reply)
{
    // Replies of other senders on the lent manager are not this page's.
    if (!m_pending.contains(reply))
        return;
    // Fetches what readyRead has not yet moved, so that finished() sees the whole body.
    drain(reply);
    finished(reply);
}

bool AbstractWebPage::waitForReply(QNetworkReply *reply)
{
    // A null reply means nothing was sent. True therefore only says that the page still exists,
    // not that a reply was read.
    if (!reply)
        return true;
    QPointer<QNetworkReply> guard(reply);
    // The loop runs timers and network events, which may close the wizard.
    QPointer<AbstractWebPage> self(this);
    if (reply->isRunning()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        // Aborting finishes the reply, which ends the loop.
        connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
        timer.start(qMax(0, m_replyTimeoutMs));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The reply is disposed of even when the page is gone; no member may be touched before self
    // has been checked.
    if (guard)
        guard->deleteLater();
    if (!self)
        return false;
    // deleteLater() has only scheduled the deletion, so guard still gives the key. If the reply
    // was destroyed in the loop, guard is null and the destroyed handler has removed the entry.
    m_pending.remove(guard);
    return true;
}
