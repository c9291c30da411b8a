/*
 * Builds the form and multipart bodies for the gallery endpoint, sends them, and turns the XML
 * replies into plain records. Apart from readLoginCheck(), which only searches the bytes, the read
 * functions put a ReplyQuery over the body, select the outer elements with one query and fetch
 * their fields with further queries focused on each element. An unusable body gives an empty or
 * false result rather than an error, so a caller cannot tell a failed request from an empty list
 * by the result alone.
 */
#include "gallery/GalleryApi.h"

#include "platform/NetworkTimeouts.h"

#include <QAbstractMessageHandler>
#include <QAbstractXmlNodeModel>
#include <QBuffer>
#include <QHash>
#include <QHttpMultiPart>
#include <QImage>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QVariant>
#include <QXmlNamePool>
#include <QXmlQuery>
#include <QXmlResultItems>

#include <functional>

namespace GalleryApi {

namespace {

const QString UserNameField = QStringLiteral("username");
const QString PasswordField = QStringLiteral("password");
const QString FunctionField = QStringLiteral("function");

ulk::FormFields browserCredentials(const QString &user, const QString &password)
{
    // Without a user name neither field is sent, and a password given alone is dropped.
    if (user.isEmpty())
        return {};
    return {{UserNameField, user}, {PasswordField, password}};
}

QHttpPart textPart(const QByteArray &name, const QByteArray &body)
{
    QHttpPart part;
    // The name enters the header unescaped; the callers here pass fixed plain names.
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
    // A part does not own its body device, and the bytes are read only while the request is being
    // sent. Making the buffer a child of the multipart keeps it alive until then and frees it
    // afterwards.
    auto *buffer = new QBuffer(owner);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    part.setBodyDevice(buffer);
    return part;
}

// Errors in a reply are the reply's own: nothing is printed.
class SilentMessageHandler : public QAbstractMessageHandler
{
protected:
    void handleMessage(QtMsgType, const QString &, const QUrl &, const QSourceLocation &) override
    { }
};

bool isElement(const QXmlItem &item)
{
    // Atomic values have no node index, so they are sorted out before one is asked for. Attributes
    // and text are nodes but fail the kind test below.
    if (!item.isNode())
        return false;
    const QXmlNodeModelIndex node = item.toNodeModelIndex();
    return node.model() && node.model()->kind(node) == QXmlNodeModelIndex::Element;
}

// One reply's bytes bound as "xmlDoc" to the queries that read it. A body
// that is empty or larger than the cap yields no records.
class ReplyQuery
{
public:
    explicit ReplyQuery(const QByteArray &body)
        : m_body(body)
        , m_usable(!body.isEmpty() && body.size() <= NetworkTimeouts::MaxXmlReplyBytes)
    {
        // The buffer reads m_body in place, so the copy must stay unchanged while queries use it.
        m_buffer.setBuffer(&m_body);
        m_buffer.open(QIODevice::ReadOnly);
    }

    // Must be called before the query that uses the name, because prepare() copies the bindings
    // into each new query.
    void bind(const QString &name, const QString &value) { m_bound.insert(name, value); }

    // Runs query over the document and hands each element it yields to
    // visit, in document order, until visit returns false or the record cap
    // is reached.
    void forEachRecord(const QString &query, const std::function<bool(const QXmlItem &)> &visit)
    {
        if (!m_usable)
            return;
        // Names inside a node refer to its name pool. A record from one query serves as the focus
        // of another, so the queries all share m_names.
        QXmlQuery xmlQuery(m_names);
        prepare(xmlQuery);
        // An earlier query may have read the buffer to its end.
        m_buffer.seek(0);
        // setQuery() compiles the text, so the variables it names are bound first.
        xmlQuery.bindVariable(QStringLiteral("xmlDoc"), &m_buffer);
        xmlQuery.setQuery(query);
        run(xmlQuery, visit);
    }

    // Like forEachRecord, with record as the focus.
    void forEachRecord(const QXmlItem &record, const QString &query,
        const std::function<bool(const QXmlItem &)> &visit)
    {
        QXmlQuery xmlQuery(m_names);
        prepare(xmlQuery);
        xmlQuery.setFocus(record);
        xmlQuery.setQuery(query);
        run(xmlQuery, visit);
    }

    // The string value of a record's child, as the query gives it. The
    // values are read as strings, not serialised, so "&" or "<" in a value
    // arrive as they are.
    QString rawField(const QXmlItem &record, const QString &query)
    {
        QXmlQuery xmlQuery(m_names);
        prepare(xmlQuery);
        xmlQuery.setFocus(record);
        xmlQuery.setQuery(query);
        QStringList values;
        // Evaluation into a string list succeeds only if the query yields strings, which is why
        // the field paths end in string().
        if (!xmlQuery.isValid() || !xmlQuery.evaluateTo(&values))
            return QString();
        // Repeated children are joined: two names "North" and "South" give "North South". A
        // missing child gives an empty string.
        return values.join(QLatin1Char(' '));
    }

    QString field(const QXmlItem &record, const QString &query)
    {
        return rawField(record, query).trimmed();
    }

private:
    void prepare(QXmlQuery &xmlQuery)
    {
        xmlQuery.setMessageHandler(&m_silent);
        for (auto it = m_bound.constBegin(); it != m_bound.constEnd(); ++it)
            xmlQuery.bindVariable(it.key(), QVariant(it.value()));
    }

    void run(QXmlQuery &xmlQuery, const std::function<bool(const QXmlItem &)> &visit)
    {
        if (!xmlQuery.isValid())
            return;
        QXmlResultItems items;
        xmlQuery.evaluateTo(&items);
        // next() gives a null item at the end and also after an evaluation error, so malformed XML
        // simply ends the loop.
        for (QXmlItem item = items.next(); !item.isNull(); item = items.next()) {
            if (!isElement(item))
                continue;
            // The count runs over the whole ReplyQuery, nested calls included: two categories of
            // three albums each use up 8 records. Past the cap the list is cut short and what was
            // already visited is kept.
            if (++m_records > NetworkTimeouts::MaxRecordsPerReply)
                return;
            if (!visit(item))
                return;
        }
    }

    QByteArray m_body;
    QBuffer m_buffer;
    bool m_usable;
    QXmlNamePool m_names;
    SilentMessageHandler m_silent;
    QHash<QString, QString> m_bound;
    int m_records = 0;
};

GalleryAlbum readAlbum(ReplyQuery &reply, const QXmlItem &record)
{
    return {reply.field(record, QStringLiteral("./name/string()")),
        reply.field(record, QStringLiteral("./id/string()"))};
}

} // namespace

bool GalleryUser::hasAdminAccess() const
{
    // As QVariant converts strings, an empty text, "0" and "false" in any case give false; other
    // text, such as "1", gives true.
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

// No separator is inserted, so filepath must bring its own: "albums/" and "a.jpg" give
// "albums/thumb_a.jpg".
QString GalleryPicture::thumbnailPath() const
{
    return filepath.trimmed() + QLatin1String("thumb_") + image.trimmed();
}

// Joined like thumbnailPath(), but from the original's name and without the prefix.
QString GalleryPicture::documentPath() const
{
    return filepath.trimmed() + original.trimmed();
}

QUrl loginUrl(const QUrl &endpoint)
{
    QUrl url(endpoint);
    // Starts from the endpoint's own query, so existing items survive: "a=1" becomes
    // "a=1&lang=english".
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

// The fields of loginBody() without the language. Both credentials are sent even when empty,
// unlike in categoryListBody().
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
    // For an empty user the body holds just the function and the category.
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
        // A line break or other control character would break the header line, so these are left
        // out rather than escaped. Surrogate halves lie outside the tested ranges, so characters
        // made of two units pass whole.
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            continue;
        // Inside the quoted value a quote would end the name early and a backslash would start an
        // escape; a"b\c becomes a\"b\\c.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            safe += QLatin1Char('\\');
        safe += c;
    }
    return safe.toUtf8();
}

// The caller owns the result until it hands it to postUpload().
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
    // Both values are filled in by one arg() call, so a "%2" within the title stays as typed:
    // title "50%2" and type "x" give "50%2.x".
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
    // A failed write may leave part of an image in bytes, so an empty array is returned instead.
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

QNetworkReply *post(QNetworkAccessManager *manager, const QUrl &url, const QByteArray &body,
    ulk::FormHeaders headers)
{
    // Null means nothing was sent, and no finished signal will follow; callers have to handle it.
    if (!manager || !ulk::isWebUrl(url))
        return nullptr;
    return manager->post(ulk::makeFormRequest(url, body, headers), body);
}

QNetworkReply *postUpload(QNetworkAccessManager *manager, const QUrl &url, QHttpMultiPart *body)
{
    if (!manager || !body || !ulk::isWebUrl(url)) {
        // The body is taken over on this path too, so a caller never deletes it after the call.
        delete body;
        return nullptr;
    }
    QNetworkRequest request(url);
    // A redirect is not followed: the upload, which carries the credentials, goes only to url, and
    // the redirect itself finishes as the reply.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager->post(request, body);
    // The body must outlive the sending; as a child of the reply it is deleted with it.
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
    // A relative path replaces the last part of the endpoint's: "/g/api.php" with "albums/a.jpg"
    // gives "/g/albums/a.jpg". A complete address replaces the endpoint altogether, so the scheme
    // is checked after resolving.
    const QUrl url = endpoint.resolved(QUrl(path.trimmed()));
    return ulk::isWebUrl(url) ? url : QUrl();
}

QVector<GalleryUser> readLoginRecords(const QByteArray &body)
{
    QVector<GalleryUser> users;
    // Searched in the raw bytes before any parsing, so the failure text outweighs records in the
    // same body.
    if (body.contains("Authentication failed"))
        return users;
    ReplyQuery reply(body);
    reply.forEachRecord(QStringLiteral("doc($xmlDoc)/cpg/userdata"), [&](const QXmlItem &record) {
        GalleryUser user;
        user.userId = reply.field(record, QStringLiteral("./user_id/string()"));
        user.userName = reply.field(record, QStringLiteral("./user_name/string()"));
        user.groupName = reply.field(record, QStringLiteral("./group_name/string()"));
        user.userGroupSet = reply.field(record, QStringLiteral("./user_group_set/string()"));
        user.adminAccess = reply.field(record, QStringLiteral("./has_admin_access/string()"));
        user.sendEcards = reply.field(record, QStringLiteral("./can_send_ecards/string()"));
        user.ratePictures = reply.field(record, QStringLiteral("./can_rate_pictures/string()"));
        user.postComments = reply.field(record, QStringLiteral("./can_post_comments/string()"));
        user.uploadPictures = reply.field(record, QStringLiteral("./can_upload_pictures/string()"));
        user.createAlbums = reply.field(record, QStringLiteral("./can_create_albums/string()"));
        users.append(user);
        return true;
    });
    return users;
}

std::optional<GalleryUser> readLogin(const QByteArray &body)
{
    const QVector<GalleryUser> users = readLoginRecords(body);
    if (users.isEmpty())
        return std::nullopt;
    // When the reply holds several records, the last one counts.
    return users.last();
}

bool readLoginCheck(const QByteArray &body)
{
    // The XML is not parsed, and the phrases are matched with their exact case.
    return !body.isEmpty() && !body.contains("Authentication failed")
        && !body.contains("Not Found");
}

QVector<GalleryAlbum> readWizardAlbums(
    const QByteArray &body, bool admin, const QString &typedUserName)
{
    QVector<GalleryAlbum> albums;
    ReplyQuery reply(body);
    // The user name is a bound value, never part of the query's text.
    reply.bind(QStringLiteral("userName"), typedUserName);
    // An administrator gets the albums of every category at any depth, others only those directly
    // in a category named exactly as typed: "Ann" does not match "ann".
    const QString query = admin ? QStringLiteral("doc($xmlDoc)/cpg//cat/album")
                                : QStringLiteral("doc($xmlDoc)/cpg//cat[name = $userName]/album");
    reply.forEachRecord(query, [&](const QXmlItem &record) {
        albums.append(readAlbum(reply, record));
        return true;
    });
    return albums;
}

QVector<GalleryCategory> readCategories(const QByteArray &body)
{
    QVector<GalleryCategory> categories;
    ReplyQuery reply(body);
    // Nested categories come out as entries of one flat list, in document order. Each takes only
    // its direct albums, so an album in a subcategory is not repeated under the outer one.
    reply.forEachRecord(QStringLiteral("doc($xmlDoc)/cpg//cat"), [&](const QXmlItem &record) {
        GalleryCategory category;
        category.name = reply.field(record, QStringLiteral("./name/string()"));
        category.id = reply.field(record, QStringLiteral("./id/string()"));
        reply.forEachRecord(record, QStringLiteral("./album"), [&](const QXmlItem &album) {
            category.albums.append(readAlbum(reply, album));
            return true;
        });
        categories.append(category);
        return true;
    });
    return categories;
}

QVector<GalleryPicture> readPictures(const QByteArray &body)
{
    QVector<GalleryPicture> pictures;
    ReplyQuery reply(body);
    reply.forEachRecord(QStringLiteral("doc($xmlDoc)/cpg//picture"), [&](const QXmlItem &record) {
        GalleryPicture picture;
        picture.original = reply.field(record, QStringLiteral("original/string()"));
        // A picture without an original is left out and reading goes on, though it still counts
        // towards the record cap.
        if (picture.original.isEmpty())
            return true;
        picture.id = reply.field(record, QStringLiteral("id/string()"));
        picture.owner = reply.field(record, QStringLiteral("owner/string()"));
        picture.title = reply.field(record, QStringLiteral("title/string()"));
        picture.caption = reply.field(record, QStringLiteral("caption/string()"));
        picture.keywords = reply.field(record, QStringLiteral("keywords/string()"));
        picture.rating = reply.field(record, QStringLiteral("rating/string()"));
        picture.filepath = reply.field(record, QStringLiteral("filepath/string()"));
        picture.image = reply.field(record, QStringLiteral("image/string()"));
        picture.imagesize = reply.field(record, QStringLiteral("imagesize/string()"));
        picture.totalImagesize = reply.field(record, QStringLiteral("total_imagesize/string()"));
        picture.originalType = reply.field(record, QStringLiteral("original_type/string()"));
        picture.urlPrefix = reply.field(record, QStringLiteral("url_prefix/string()"));
        picture.position = reply.field(record, QStringLiteral("position/string()"));
        pictures.append(picture);
        return true;
    });
    return pictures;
}

std::optional<QString> readCreatedAlbumId(const QByteArray &body)
{
    std::optional<QString> id;
    ReplyQuery reply(body);
    reply.forEachRecord(QStringLiteral("doc($xmlDoc)/cpg//album"), [&](const QXmlItem &record) {
        // Read untrimmed, so a name consisting of a space still counts as present.
        const QString name = reply.rawField(record, QStringLiteral("./name/string()"));
        const QString albumId = reply.rawField(record, QStringLiteral("./id/string()"));
        if (name.isEmpty() || albumId.isEmpty())
            return true;
        id = albumId.trimmed();
        // The first album with both a name and an id decides; later ones are not looked at.
        return false;
    });
    return id;
}

bool readUploadSucceeded(const QByteArray &body)
{
    bool succeeded = false;
    ReplyQuery reply(body);
    // Here the root element is uploader, not cpg. A body without it visits nothing and leaves the
    // result false.
    reply.forEachRecord(QStringLiteral("doc($xmlDoc)/uploader"), [&](const QXmlItem &record) {
        const QString status = reply.field(record, QStringLiteral("status/string()"));
        succeeded = status.contains(QLatin1String("ok"), Qt::CaseInsensitive);
        // Stops at the first success, so one accepted status is enough even after others that were
        // not.
        return !succeeded;
    });
    return succeeded;
}

} // namespace GalleryApi
