#include "gallery/GalleryAlbumModel.h"

#include "gallery/BoundedReplyBody.h"
#include "gallery/GalleryApi.h"
#include "platform/NetworkReplyTimeout.h"
#include "platform/NetworkTimeouts.h"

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

void GalleryAlbumModel::setServiceUrl(const QUrl &url)
{
    m_serviceUrl = url;
}

void GalleryAlbumModel::setServiceUrl(const QString &url)
{
    setServiceUrl(QUrl(url));
}

void GalleryAlbumModel::setCategory(const QString &category)
{
    m_category = category;
}

void GalleryAlbumModel::setUserName(const QString &userName)
{
    m_userName = userName;
}

void GalleryAlbumModel::setPassword(const QString &password)
{
    m_password = password;
}

void GalleryAlbumModel::loadAlbums()
{
    QPointer<QNetworkReply> previous = m_current;
    m_current = GalleryApi::post(m_manager, m_serviceUrl,
        GalleryApi::categoryListBody(m_userName, m_password, m_category),
        ulk::FormHeaders::ContentTypeOnly);
    if (m_current) {
        new BoundedReplyBody(m_current, NetworkTimeouts::MaxXmlReplyBytes);
        new ulk::NetworkReplyTimeout(m_current, NetworkTimeouts::BrowserReplyMs);
    }
    // Its answer would no longer be wanted; finished() drops it.
    if (previous)
        previous->abort();
    if (!m_current) {
        // No address to send to: an empty tree, as for a failed reply.
        clear();
        emit loadFinished();
    }
}

void GalleryAlbumModel::finished(QNetworkReply *reply)
{
    if (!reply)
        return;
    reply->deleteLater();
    if (reply != m_current)
        return;
    m_current = nullptr;

    clear();
    BoundedReplyBody *collector = BoundedReplyBody::of(reply);
    const QByteArray body = collector ? collector->take() : QByteArray();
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
