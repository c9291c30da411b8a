#ifndef GALLERYAPI_H
#define GALLERYAPI_H

#include "platform/FormRequest.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVector>

#include <optional>

class QHttpMultiPart;
class QImage;
class QNetworkAccessManager;
class QNetworkReply;
class QObject;

// The gallery's wire protocol: the request bodies of each call, the
// multipart upload, the download addresses and the readers of the replies.
// Readers are pure functions over a reply's bytes; a body that is not XML,
// too large or empty yields nothing. Values read are trimmed; ids stay text.
namespace GalleryApi {

// One "userdata" record of a login reply, fields in reply order.
struct GalleryUser
{
    QString userId;
    QString userName;
    QString groupName;
    QString userGroupSet;
    QString adminAccess; // "has_admin_access"
    QString sendEcards; // "can_send_ecards"
    QString ratePictures; // "can_rate_pictures"
    QString postComments; // "can_post_comments"
    QString uploadPictures; // "can_upload_pictures"
    QString createAlbums; // "can_create_albums"

    // "has_admin_access" read as a flag the way a string becomes a bool in
    // a QVariant: true unless empty, "0" or "false" (any case).
    bool hasAdminAccess() const;
    // The user record's property names with their values, in order
    // ("userId", "userName", ... "canCreateAlbums").
    QVector<QPair<QByteArray, QString>> properties() const;
};

struct GalleryAlbum
{
    QString name;
    QString id;
};

struct GalleryCategory
{
    QString name;
    QString id;
    QVector<GalleryAlbum> albums;
};

struct GalleryPicture
{
    QString id;
    QString owner;
    QString title;
    QString caption;
    QString keywords;
    QString rating;
    QString filepath;
    QString image;
    QString imagesize;
    QString totalImagesize;
    QString original;
    QString originalType;
    QString urlPrefix;
    QString position;

    // filepath + "thumb_" + image, trimmed.
    QString thumbnailPath() const;
    // filepath + original, trimmed.
    QString documentPath() const;
};

// What an upload sends besides its fixed "function".
struct Upload
{
    QString albumId;
    QString userName;
    QString password;
    QString title; // the file name the user entered
    QString description;
    QString keywords;
    QString documentType; // "smx"
    QByteArray document;
    QByteArray jpeg;
};

// The wizard's login address: endpoint with "lang" "english" added to its
// query.
QUrl loginUrl(const QUrl &endpoint);

// Form bodies, fields in the order the gallery expects.
QByteArray loginBody(const QString &user, const QString &password);
QByteArray loginCheckBody(const QString &user, const QString &password);
QByteArray wizardAlbumListBody(
    const QString &user, const QString &password, const QString &category);
// The browser sends user and password only when user is not empty.
QByteArray categoryListBody(const QString &user, const QString &password, const QString &category);
QByteArray pictureListBody(const QString &user, const QString &password, const QString &albumId);
QByteArray createAlbumBody(
    const QString &albumUser, const QString &albumPassword, const QString &name);

// The upload's multipart body, ten parts in order. The two buffers holding
// the document and the JPEG bytes are children of the multipart. Give it
// the reply as parent (post() does) so it is released with the reply.
QHttpMultiPart *uploadBody(const Upload &upload);
// A file name made safe for a Content-Disposition header: quotes and
// backslashes escaped, control characters removed.
QByteArray quotedFileName(const QString &fileName);
// The picture as JPEG at the writer's default quality.
QByteArray encodeJpeg(const QImage &image);

// Posts a form body; null (nothing sent) when url is not http or https.
QNetworkReply *post(QNetworkAccessManager *manager, const QUrl &url, const QByteArray &body,
    ulk::FormHeaders headers);
// Posts the upload; the multipart becomes the reply's child. Null (and the
// multipart deleted) when url is not http or https.
QNetworkReply *postUpload(QNetworkAccessManager *manager, const QUrl &url, QHttpMultiPart *body);
// A plain GET; null when url is not http or https.
QNetworkReply *get(QNetworkAccessManager *manager, const QUrl &url);

// A picture's path resolved against the endpoint; only an http or https
// result, else an invalid address.
QUrl downloadUrl(const QUrl &endpoint, const QString &path);

// Reply readers.
// Every user record of a login reply, in order; none when the reply holds
// "Authentication failed".
QVector<GalleryUser> readLoginRecords(const QByteArray &body);
// The logged-in user: the last record; none for a refused or failed login.
std::optional<GalleryUser> readLogin(const QByteArray &body);
// The Accounts page's check: not empty, no "Authentication failed", no
// "Not Found".
bool readLoginCheck(const QByteArray &body);
// An administrator gets every album of every category; anyone else the
// albums of the categories named like the user name typed at login.
QVector<GalleryAlbum> readWizardAlbums(
    const QByteArray &body, bool admin, const QString &typedUserName);
QVector<GalleryCategory> readCategories(const QByteArray &body);
// Pictures without a document ("original") are left out.
QVector<GalleryPicture> readPictures(const QByteArray &body);
// The id of the first album with a name and an id; none when the creation
// failed.
std::optional<QString> readCreatedAlbumId(const QByteArray &body);
// The root "uploader" with a "status" containing "ok" in any case.
bool readUploadSucceeded(const QByteArray &body);

} // namespace GalleryApi

#endif // GALLERYAPI_H
