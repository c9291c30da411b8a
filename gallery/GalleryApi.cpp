#include "gallery/GalleryApi.h"

#include "platform/NetworkTimeouts.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QImage>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QVariant>

namespace GalleryApi {

namespace {

const QString UserNameField = QStringLiteral("username");
const QString PasswordField = QStringLiteral("password");
const QString FunctionField = QStringLiteral("function");

ulk::FormFields browserCredentials(const QString &user, const QString &password)
{
    if (user.isEmpty())
        return {};
    return {{UserNameField, user}, {PasswordField, password}};
}

QHttpPart textPart(const QByteArray &name, const QByteArray &body)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + name + "\"");
    part.setBody(body);
    return part;
}

QHttpPart filePart(const QByteArray &name, const QString &fileName, const QByteArray &contentType,
    const QByteArray &bytes, QHttpMultiPart *owner)
{
    QHttpPart part;
    part.setRawHeader("Content-Type", contentType);
    part.setRawHeader("Content-Disposition",
        "form-data; name=\"" + name + "\"; filename=\"" + quotedFileName(fileName) + "\"");
    auto *buffer = new QBuffer(owner);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    part.setBodyDevice(buffer);
    return part;
}

} // namespace

bool GalleryUser::hasAdminAccess() const
{
    return QVariant(adminAccess).toBool();
}

QVector<QPair<QByteArray, QString>> GalleryUser::properties() const
{
    return {{"userId", userId}, {"userName", userName}, {"groupName", groupName},
        {"userGroupSet", userGroupSet}, {"hasAdminAccess", adminAccess},
        {"canSendEcards", sendEcards}, {"canRatePictures", ratePictures},
        {"canPostComments", postComments}, {"canUploadPictures", uploadPictures},
        {"canCreateAlbums", createAlbums}};
}

QString GalleryPicture::thumbnailPath() const
{
    return filepath.trimmed() + QLatin1String("thumb_") + image.trimmed();
}

QString GalleryPicture::documentPath() const
{
    return filepath.trimmed() + original.trimmed();
}

QUrl loginUrl(const QUrl &endpoint)
{
    QUrl url(endpoint);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("lang"), QStringLiteral("english"));
    url.setQuery(query);
    return url;
}

QByteArray loginBody(const QString &user, const QString &password)
{
    return ulk::encodeFormFields({{QStringLiteral("lang"), QStringLiteral("english")},
        {UserNameField, user}, {PasswordField, password},
        {FunctionField, QStringLiteral("cpgAPI.userinfo")}, {QStringLiteral("cat"), "0"}});
}

QByteArray loginCheckBody(const QString &user, const QString &password)
{
    return ulk::encodeFormFields({{UserNameField, user}, {PasswordField, password},
        {FunctionField, QStringLiteral("cpgAPI.userinfo")}, {QStringLiteral("cat"), "0"}});
}

QByteArray wizardAlbumListBody(
    const QString &user, const QString &password, const QString &category)
{
    return ulk::encodeFormFields({{UserNameField, user}, {PasswordField, password},
        {FunctionField, QStringLiteral("cpgAPI.catList")}, {QStringLiteral("cat"), category}});
}

QByteArray categoryListBody(const QString &user, const QString &password, const QString &category)
{
    ulk::FormFields fields = browserCredentials(user, password);
    fields << qMakePair(FunctionField, QStringLiteral("cpgAPI.catList"))
           << qMakePair(QStringLiteral("cat"), category);
    return ulk::encodeFormFields(fields);
}

QByteArray pictureListBody(const QString &user, const QString &password, const QString &albumId)
{
    ulk::FormFields fields = browserCredentials(user, password);
    fields << qMakePair(FunctionField, QStringLiteral("cpgAPI.albumList"))
           << qMakePair(QStringLiteral("aid"), albumId);
    return ulk::encodeFormFields(fields);
}

QByteArray createAlbumBody(
    const QString &albumUser, const QString &albumPassword, const QString &name)
{
    return ulk::encodeFormFields({{UserNameField, albumUser}, {PasswordField, albumPassword},
        {FunctionField, QStringLiteral("cpgAPI.createAlbum")},
        {QStringLiteral("new_alb_name"), name}});
}

QByteArray quotedFileName(const QString &fileName)
{
    QString safe;
    safe.reserve(fileName.size());
    for (const QChar c : fileName) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            continue;
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            safe += QLatin1Char('\\');
        safe += c;
    }
    return safe.toUtf8();
}

QHttpMultiPart *uploadBody(const Upload &upload)
{
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multiPart->append(textPart("function", "cpgAPI.upload"));
    multiPart->append(textPart("aid", upload.albumId.toUtf8()));
    multiPart->append(textPart("username", upload.userName.toUtf8()));
    multiPart->append(textPart("password", upload.password.toUtf8()));
    multiPart->append(textPart("title", upload.title.toUtf8()));
    multiPart->append(textPart("description", upload.description.toUtf8()));
    multiPart->append(textPart("keywords", upload.keywords.toUtf8()));
    multiPart->append(textPart("original_type", upload.documentType.toUtf8()));
    multiPart->append(
        filePart("original_file", QStringLiteral("%1.%2").arg(upload.title, upload.documentType),
            "application/octet-stream", upload.document, multiPart));
    multiPart->append(filePart(
        "file", QStringLiteral("%1.jpg").arg(upload.title), "image/jpeg", upload.jpeg, multiPart));
    return multiPart;
}

QByteArray encodeJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

QNetworkReply *post(QNetworkAccessManager *manager, const QUrl &url, const QByteArray &body,
    ulk::FormHeaders headers)
{
    if (!manager || !ulk::isWebUrl(url))
        return nullptr;
    return manager->post(ulk::makeFormRequest(url, body, headers), body);
}

QNetworkReply *postUpload(QNetworkAccessManager *manager, const QUrl &url, QHttpMultiPart *body)
{
    if (!manager || !body || !ulk::isWebUrl(url)) {
        delete body;
        return nullptr;
    }
    QNetworkRequest request(url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager->post(request, body);
    body->setParent(reply);
    return reply;
}

QNetworkReply *get(QNetworkAccessManager *manager, const QUrl &url)
{
    if (!manager || !ulk::isWebUrl(url))
        return nullptr;
    return manager->get(ulk::makeGetRequest(url));
}

QUrl downloadUrl(const QUrl &endpoint, const QString &path)
{
    const QUrl url = endpoint.resolved(QUrl(path.trimmed()));
    return ulk::isWebUrl(url) ? url : QUrl();
}

QVector<GalleryUser> readLoginRecords(const QByteArray &)
{
    return {};
}

std::optional<GalleryUser> readLogin(const QByteArray &body)
{
    const QVector<GalleryUser> users = readLoginRecords(body);
    if (users.isEmpty())
        return std::nullopt;
    return users.last();
}

bool readLoginCheck(const QByteArray &body)
{
    return !body.isEmpty() && !body.contains("Authentication failed")
        && !body.contains("Not Found");
}

QVector<GalleryAlbum> readWizardAlbums(const QByteArray &, bool, const QString &)
{
    return {};
}

QVector<GalleryCategory> readCategories(const QByteArray &)
{
    return {};
}

QVector<GalleryPicture> readPictures(const QByteArray &)
{
    return {};
}

std::optional<QString> readCreatedAlbumId(const QByteArray &)
{
    return std::nullopt;
}

bool readUploadSucceeded(const QByteArray &)
{
    return false;
}

} // namespace GalleryApi
