#ifndef GALLERYALBUMMODEL_H
#define GALLERYALBUMMODEL_H

#include <QPointer>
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

    void setServiceUrl(const QUrl &url);
    void setServiceUrl(const QString &url);
    QUrl serviceUrl() const { return m_serviceUrl; }
    void setCategory(const QString &category);
    QString category() const { return m_category; }
    // Sent only while the user name is not empty.
    void setUserName(const QString &userName);
    void setPassword(const QString &password);

    // Sends the category-list request; a request still running is given up.
    void loadAlbums();
    // Whether a request is running.
    bool isLoading() const { return !m_current.isNull(); }

public slots:
    void finished(QNetworkReply *reply);

signals:
    void loadFinished();

private:
    QUrl m_serviceUrl;
    QString m_category = QStringLiteral("0");
    QString m_userName;
    QString m_password;
    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_current;
};

#endif // GALLERYALBUMMODEL_H
