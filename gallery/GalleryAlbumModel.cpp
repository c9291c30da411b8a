/*
 * Rebuilds the category tree from one reply at a time. loadAlbums() posts through m_request, and
 * the manager's finished signal leads to finished(), where m_request decides whether the reply
 * counts and supplies its body. The tree is cleared and loadFinished() emitted both for an
 * accepted reply and when nothing could be sent.
 */
#include "gallery/GalleryAlbumModel.h"

#include "gallery/GalleryApi.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

GalleryAlbumModel::GalleryAlbumModel(QObject *parent)
    : QStandardItemModel(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &GalleryAlbumModel::finished);
}

GalleryAlbumModel::~GalleryAlbumModel()
{
    // The replies go with the manager; none may report to a half-gone model.
    disconnect(m_manager, nullptr, this, nullptr);
    delete m_manager;
}

void GalleryAlbumModel::loadAlbums()
{
    if (!m_request.post(m_manager,
            GalleryApi::categoryListBody(m_request.userName(), m_request.password(), m_category))) {
        // No address to send to: an empty tree, as for a failed reply.
        clear();
        // Emitted before loadAlbums() returns, so listeners must be connected before the call.
        emit loadFinished();
    }
}

void GalleryAlbumModel::finished(QNetworkReply *reply)
{
    QByteArray body;
    if (!m_request.finish(reply, &body))
        return;

    // Cleared only after the reply is accepted; until then the old tree stays visible. A body
    // without categories leaves it empty.
    clear();
    const QVector<GalleryApi::GalleryCategory> categories = GalleryApi::readCategories(body);
    for (const GalleryApi::GalleryCategory &category : categories) {
        auto *categoryItem = new QStandardItem(category.name);
        categoryItem->setData(category.id, CategoryIdRole);
        categoryItem->setFlags(Qt::ItemIsEnabled);
        for (const GalleryApi::GalleryAlbum &album : category.albums) {
            auto *albumItem = new QStandardItem(album.name);
            albumItem->setData(album.id, AlbumIdRole);
            categoryItem->appendRow(albumItem);
        }
        appendRow(categoryItem);
    }
    emit loadFinished();
}
