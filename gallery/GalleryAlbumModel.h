#ifndef GALLERYALBUMMODEL_H
#define GALLERYALBUMMODEL_H

#include "gallery/LatestRequest.h"

#include <QStandardItemModel>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The gallery's categories with their albums, as a two-level tree: one
// top-level item per category (enabled, not selectable), one child per
// album. Filled from the category-list reply of the gallery endpoint. Only
// the reply of the latest request counts; an older one is dropped.
class GalleryAlbumModel : public QStandardItemModel
{
    Q_OBJECT

public:
    static constexpr int CategoryIdRole = Qt::UserRole + 1;
    static constexpr int AlbumIdRole = Qt::UserRole + 2;

    explicit GalleryAlbumModel(QObject *parent = nullptr);
    ~GalleryAlbumModel() override;

    void setServiceUrl(const QUrl &url) { m_request.setServiceUrl(url); }
    void setServiceUrl(const QString &url) { m_request.setServiceUrl(QUrl(url)); }
    QUrl serviceUrl() const { return m_request.serviceUrl(); }
    void setCategory(const QString &category) { m_category = category; }
    QString category() const { return m_category; }
    // Sent only while the user name is not empty.
    void setUserName(const QString &userName) { m_request.setUserName(userName); }
    void setPassword(const QString &password) { m_request.setPassword(password); }

    // Sends the category-list request; a request still running is given up.
    void loadAlbums();
    // Whether a request is running.
    bool isLoading() const { return m_request.isLoading(); }

public slots:
    void finished(QNetworkReply *reply);

signals:
    void loadFinished();

private:
    QString m_category = QStringLiteral("0");
    LatestRequest m_request;
    QNetworkAccessManager *m_manager;
};

#endif // GALLERYALBUMMODEL_H
