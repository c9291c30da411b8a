#include "gallery/GalleryItemModel.h"

#include "gallery/GalleryApi.h"
#include "gallery/ObjectLoader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
// Marks the replies of the picture lists among the manager's replies.
const char *const PictureListReply = "pictureListReply";
} // namespace

GalleryItemModel::GalleryItemModel(QObject *parent)
    : ListDataModel<QObject>(parent)
    , m_request(PictureListReply)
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

ObjectLoader *GalleryItemModel::loaderForRow(int row) const
{
    return qobject_cast<ObjectLoader *>(objectForRow(row));
}

void GalleryItemModel::loadItems()
{
    // The pictures of an album no longer chosen are not wanted any more.
    if (!m_request.post(m_manager,
            GalleryApi::pictureListBody(m_request.userName(), m_request.password(), m_album))) {
        clear();
        emit loadFinished();
    }
}

void GalleryItemModel::finished(QNetworkReply *reply)
{
    // The manager reports the thumbnails' replies too; their loaders read
    // and dispose of them.
    QByteArray body;
    if (!m_request.finish(reply, &body))
        return;

    clear();
    const QVector<GalleryApi::GalleryPicture> pictures = GalleryApi::readPictures(body);
    for (const GalleryApi::GalleryPicture &picture : pictures) {
        if (picture.original.trimmed().isEmpty())
            continue;
        // Resolved against the endpoint; an address that is not http or
        // https stays as it is and its loader refuses it.
        const QString path = picture.thumbnailPath();
        const QUrl address = GalleryApi::downloadUrl(m_request.serviceUrl(), path);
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
