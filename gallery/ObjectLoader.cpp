#include "gallery/ObjectLoader.h"

#include "gallery/BoundedReplyBody.h"
#include "gallery/GalleryApi.h"
#include "gallery/ImageProcessor.h"
#include "platform/NetworkReplyTimeout.h"
#include "platform/NetworkTimeouts.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtConcurrent>

namespace {
bool isSuccessStatus(const QVariant &status)
{
    // No status at all (not an HTTP reply) is left to the error code.
    if (!status.isValid())
        return true;
    const int code = status.toInt();
    return code >= 200 && code < 300;
}
} // namespace

ObjectLoader::ObjectLoader(const QString &url, QObject *parent)
    : QObject(parent)
    , m_label(firstLabel(url))
    , m_url(url)
{
    connect(&m_watcher, &QFutureWatcher<QImage>::finished, this,
        &ObjectLoader::onImageProcessingFinished);
}

ObjectLoader::~ObjectLoader()
{
    // The reply belongs to the shared manager: it must not call back into a
    // loader that is gone, nor run on for nobody. A decoding run still
    // going keeps its own bytes and finishes unobserved.
    dropReply();
}

void ObjectLoader::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    m_manager = manager;
}

QNetworkAccessManager *ObjectLoader::networkAccessManager() const
{
    return m_manager.data();
}

QString ObjectLoader::firstLabel(const QString &url)
{
    const QString name = url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

void ObjectLoader::load()
{
    if (m_started)
        return;
    m_started = true;
    setLoading(true);

    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    // Only http and https are fetched: the manager would also read file:
    // and other addresses.
    QNetworkReply *reply = GalleryApi::get(m_manager, QUrl(m_url));
    if (!reply) {
        fail(tr("Download failed. Check internet connection"));
        return;
    }
    m_reply = reply;
    new BoundedReplyBody(reply, NetworkTimeouts::MaxThumbnailBytes);
    new ulk::NetworkReplyTimeout(reply, NetworkTimeouts::DownloadReplyMs);
    connect(reply, &QNetworkReply::finished, this, &ObjectLoader::onReplyFinished);
}

void ObjectLoader::onReplyFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply) {
        fail(tr("Download failed. Check internet connection"));
        return;
    }
    if (reply != m_reply) {
        reply->deleteLater();
        return;
    }
    BoundedReplyBody *collector = BoundedReplyBody::of(reply);
    const QByteArray bytes = collector ? collector->take() : QByteArray();
    const bool oversized = collector && collector->isOversized();
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString status = statusAttribute.isValid() ? statusAttribute.toString() : QString();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorString = reply->errorString();
    disconnect(reply, nullptr, this, nullptr);
    m_reply = nullptr;
    reply->deleteLater();

    if (oversized) {
        fail(tr("Error: %1 status: %2")
                 .arg(tr("The thumbnail is larger than %1 bytes.")
                          .arg(NetworkTimeouts::MaxThumbnailBytes),
                     status));
        return;
    }
    if (error != QNetworkReply::NoError) {
        fail(tr("Error: %1 status: %2").arg(errorString, status));
        return;
    }
    if (!isSuccessStatus(statusAttribute)) {
        // A redirect or another answer that is not the picture itself.
        fail(tr("Error: %1 status: %2").arg(tr("No picture in the answer."), status));
        return;
    }
    if (bytes.isEmpty())
        return; // nothing came: the row keeps its first caption

    // The run owns its copy of the bytes and touches nothing else, so it may
    // outlive this loader.
    m_watcher.setFuture(QtConcurrent::run([bytes] { return ImageProcessor::process(bytes); }));
}

void ObjectLoader::onImageProcessingFinished()
{
    const QFuture<QImage> future = m_watcher.future();
    if (future.resultCount() < 1)
        return;
    m_image = future.result();
    m_watcher.setFuture(QFuture<QImage>());
    emit imageChanged();
    setLabel(m_title.isEmpty() ? m_imageName : m_title);
    setLoading(false);
}

void ObjectLoader::fail(const QString &label)
{
    setLabel(label);
    setLoading(false);
}

void ObjectLoader::setLabel(const QString &label)
{
    m_label = label;
    emit labelChanged();
}

void ObjectLoader::setLoading(bool loading)
{
    m_loading = loading;
    emit loadingChanged();
}

void ObjectLoader::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}
