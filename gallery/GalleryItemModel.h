#ifndef GALLERYITEMMODEL_H
#define GALLERYITEMMODEL_H

#include "gallery/LatestRequest.h"
#include "gallery/ListDataModel.h"

#include <QString>
#include <QUrl>

class ObjectLoader;
class QNetworkAccessManager;
class QNetworkReply;

// The pictures of one album, one ObjectLoader per picture that has a
// document, in the order of the picture-list reply. All thumbnails of the
// model download through the model's one network access manager. Only the
// reply for the album last asked for counts; an older one is dropped.
class GalleryItemModel : public ListDataModel<QObject>
{
    Q_OBJECT

public:
    explicit GalleryItemModel(QObject *parent = nullptr);
    ~GalleryItemModel() override;

    void setServiceUrl(const QUrl &url) { m_request.setServiceUrl(url); }
    void setServiceUrl(const QString &url) { m_request.setServiceUrl(QUrl(url)); }
    QUrl serviceUrl() const { return m_request.serviceUrl(); }
    void setAlbum(const QString &album) { m_album = album; }
    QString album() const { return m_album; }
    // Sent only while the user name is not empty.
    void setUserName(const QString &userName) { m_request.setUserName(userName); }
    void setPassword(const QString &password) { m_request.setPassword(password); }

    // Sends the picture-list request; a request still running is given up.
    void loadItems();
    bool isLoading() const { return m_request.isLoading(); }

    ObjectLoader *loaderForRow(int row) const;
    QNetworkAccessManager *networkAccessManager() const { return m_manager; }

public slots:
    void finished(QNetworkReply *reply);

signals:
    // A picture-list reply was read into the model.
    void loadFinished();

private:
    QString m_album = QStringLiteral("0");
    LatestRequest m_request;
    QNetworkAccessManager *m_manager;
};

#endif // GALLERYITEMMODEL_H
