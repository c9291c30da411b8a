#include "gallery/GalleryItemModel.h"

#include "gallery/BoundedReplyBody.h"
#include "gallery/GalleryApi.h"
#include "gallery/ObjectLoader.h"
#include "platform/NetworkReplyTimeout.h"
#include "platform/NetworkTimeouts.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
// Marks the replies of the picture lists among the manager's replies.
const char *const kPictureListReply = "pictureListReply";
} // namespace

GalleryItemModel::GalleryItemModel(QObject *parent)
    : ListDataModel<QObject>(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &GalleryItemModel::finished);
}

GalleryItemModel::~GalleryItemModel()
{
    // The loaders go first (deferred), then the manager with every reply
    // still running, theirs included; no reply reports to a half-gone model.
    clear();
    disconnect(m_manager, nullptr, this, nullptr);
    delete m_manager;
}

void GalleryItemModel::setServiceUrl(const QUrl &url)
{
    m_serviceUrl = url;
}

void GalleryItemModel::setServiceUrl(const QString &url)
{
    setServiceUrl(QUrl(url));
}

void GalleryItemModel::setAlbum(const QString &album)
{
    m_album = album;
}

void GalleryItemModel::setUserName(const QString &userName)
{
    m_userName = userName;
}

void GalleryItemModel::setPassword(const QString &password)
{
    m_password = password;
}

ObjectLoader *GalleryItemModel::loaderForRow(int row) const
{
    return qobject_cast<ObjectLoader *>(objectForRow(row));
}

void GalleryItemModel::loadItems()
{
    QPointer<QNetworkReply> previous = m_current;
    m_current = GalleryApi::post(m_manager, m_serviceUrl,
        GalleryApi::pictureListBody(m_userName, m_password, m_album),
        ulk::FormHeaders::ContentTypeOnly);
    if (m_current) {
        m_current->setProperty(kPictureListReply, true);
        new BoundedReplyBody(m_current, NetworkTimeouts::MaxXmlReplyBytes);
        new ulk::NetworkReplyTimeout(m_current, NetworkTimeouts::BrowserReplyMs);
    }
    // The pictures of an album no longer chosen are not wanted any more.
    if (previous)
        previous->abort();
    if (!m_current) {
        clear();
        emit loadFinished();
    }
}

void GalleryItemModel::finished(QNetworkReply *reply)
{
    // The manager reports the thumbnails' replies too; their loaders read
    // and dispose of them.
    if (!reply || !reply->property(kPictureListReply).toBool())
        return;
    reply->deleteLater();
    if (reply != m_current)
        return;
    m_current = nullptr;

    clear();
    BoundedReplyBody *collector = BoundedReplyBody::of(reply);
    const QByteArray body = collector ? collector->take() : QByteArray();
    const QVector<GalleryApi::GalleryPicture> pictures = GalleryApi::readPictures(body);
    for (const GalleryApi::GalleryPicture &picture : pictures) {
        if (picture.original.trimmed().isEmpty())
            continue;
        // Resolved against the endpoint; an address that is not http or
        // https stays as it is and its loader refuses it.
        const QString path = picture.thumbnailPath();
        const QUrl address = GalleryApi::downloadUrl(m_serviceUrl, path);
        auto *loader = new ObjectLoader(address.isValid() ? address.toString() : path);
        loader->setNetworkAccessManager(m_manager);
        loader->setProperty("imageId", picture.id);
        loader->setProperty("imageName", picture.image);
        loader->setProperty("totalSize", picture.totalImagesize);
        loader->setProperty("originalType", picture.originalType);
        loader->setProperty("urlPrefix", picture.urlPrefix);
        loader->setProperty("owner", picture.owner);
        loader->setProperty("title", picture.title);
        loader->setProperty("caption", picture.caption);
        loader->setProperty("keywords", picture.keywords);
        loader->setProperty("rating", picture.rating);
        loader->setProperty("filepath", picture.filepath);
        loader->setProperty("imagesize", picture.imagesize);
        loader->setProperty("original", picture.original);
        loader->setProperty("position", picture.position);
        appendObject(loader);
        loader->load();
    }
    emit loadFinished();
}
