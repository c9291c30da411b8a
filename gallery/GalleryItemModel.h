#ifndef GALLERYITEMMODEL_H
#define GALLERYITEMMODEL_H

#include "gallery/ListDataModel.h"

#include <QPointer>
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

    void setServiceUrl(const QUrl &url);
    void setServiceUrl(const QString &url);
    QUrl serviceUrl() const { return m_serviceUrl; }
    void setAlbum(const QString &album);
    QString album() const { return m_album; }
    // Sent only while the user name is not empty.
    void setUserName(const QString &userName);
    void setPassword(const QString &password);

    // Sends the picture-list request; a request still running is given up.
    void loadItems();
    bool isLoading() const { return !m_current.isNull(); }

    ObjectLoader *loaderForRow(int row) const;
    QNetworkAccessManager *networkAccessManager() const { return m_manager; }

public slots:
    void finished(QNetworkReply *reply);

signals:
    // A picture-list reply was read into the model.
    void loadFinished();

private:
    QUrl m_serviceUrl;
    QString m_album = QStringLiteral("0");
    QString m_userName;
    QString m_password;
    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_current;
};

#endif // GALLERYITEMMODEL_H
