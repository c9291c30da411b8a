/*
 * Serves a small Coppermine-style gallery on the local machine: files by GET and API calls by
 * POST, answered from m_store. Accepted sockets become GalleryConnection objects, whose requests
 * go through handle; it records and announces a request, looks for a script and routes what is
 * left to getFile or apiCall. Successful logins are noted on the connection and in m_lastUser,
 * which createAlbum later reads to choose an owner. Scripts can override a reply's parts and
 * travel with it to the connection.
 */
#include "galleryserver/GalleryServer.h"

#include "galleryserver/GalleryConnection.h"

#include <QBuffer>
#include <QImageReader>
#include <QTcpServer>
#include <QTcpSocket>
#include <QXmlStreamWriter>

#include <functional>

namespace {

const QString ApiPath = QStringLiteral("/coppermine/api/index.php");
const QString BasePath = QStringLiteral("/coppermine/");

// Writes one reply document; the writer escapes every text.
class XmlReply
{
public:
    // The writer keeps a pointer to m_bytes, so m_bytes has to stay declared before m_writer:
    // members are constructed in the order of their declaration.
    explicit XmlReply(const QString &root)
        : m_writer(&m_bytes)
    {
        m_writer.setAutoFormatting(true);
        m_writer.writeStartDocument();
        m_writer.writeStartElement(root);
    }

    QXmlStreamWriter &writer() { return m_writer; }
    void text(const QString &name, const QString &value) { m_writer.writeTextElement(name, value); }
    void text(const QString &name, qint64 value) { text(name, QString::number(value)); }
    void start(const QString &name) { m_writer.writeStartElement(name); }
    void end() { m_writer.writeEndElement(); }

    // Ending the document also closes elements that are still open, which is why callers never
    // close the root themselves. Call it once, after the last element.
    QByteArray finish()
    {
        m_writer.writeEndDocument();
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    QXmlStreamWriter m_writer;
};

// Compares without an early exit, so the time taken tells nothing.
bool sameText(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Unequal lengths set a bit at the start, since the loop covers just the shorter text: "ab"
    // and "abc" agree in both compared bytes but still differ. Bits are only ever added, so one
    // mismatch anywhere decides the result.
    uchar difference = x.size() == y.size() ? 0 : 1;
    for (int i = 0; i < qMin(x.size(), y.size()); ++i)
        difference |= uchar(x.at(i)) ^ uchar(y.at(i));
    return difference == 0;
}

// Maps anything that is not a positive number to 0, which callers read as "none": " 12 " gives 12,
// while "-3", "x" and an empty field give 0.
int toId(const QString &text)
{
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    return ok && id > 0 ? id : 0;
}

} // namespace

GalleryServer::GalleryServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    // Registering the type lets a request travel as a signal argument where Qt has to copy it by
    // type, as in queued connections.
    qRegisterMetaType<GalleryRequest>();
    connect(m_server, &QTcpServer::newConnection, this, &GalleryServer::acceptConnections);
}

GalleryServer::~GalleryServer() = default;

// Can be called again to move to another port; the old one is closed first, so a failure leaves
// the server not listening. Port 0 lets the system choose a free port, which port() then reports.
// Only the loopback interface is bound, so other machines cannot connect.
bool GalleryServer::listen(quint16 port)
{
    if (m_server->isListening())
        m_server->close();
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        m_errorString = m_server->errorString();
        return false;
    }
    m_errorString.clear();
    return true;
}

quint16 GalleryServer::port() const
{
    return m_server->serverPort();
}

// Depends on the current port, so fetch it after listen has succeeded and again after a change of
// port.
QUrl GalleryServer::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    url.setPath(BasePath);
    return url;
}

QUrl GalleryServer::apiUrl() const
{
    QUrl url = baseUrl();
    url.setPath(ApiPath);
    return url;
}

// BasePath ends in "/", so a relative path is resolved below it: "albums/a.jpg" becomes
// /coppermine/albums/a.jpg. A path with a leading "/" would replace the base path instead.
QUrl GalleryServer::fileUrl(const QString &relativePath) const
{
    return baseUrl().resolved(QUrl(relativePath));
}

// This account is separate from the users in the store and is checked only by createAlbum. While
// its password is empty, createAlbum refuses every request.
void GalleryServer::setAlbumAccount(const QString &user, const QString &password)
{
    m_albumUser = user;
    m_albumPassword = password;
}

int GalleryServer::addUser(
    const QString &name, const QString &password, bool admin, const QString &group)
{
    return m_store.addUser(name, password, admin, group);
}

int GalleryServer::addCategory(const QString &name, int parent, int id)
{
    return m_store.addCategory(name, parent, id);
}

int GalleryServer::addAlbum(int category, const QString &name, const QString &owner, int id)
{
    // Any category that is not positive stands for the owner's own category.
    if (category <= 0)
        category = m_store.userCategory(owner);
    return m_store.addAlbum(category, name, owner, id);
}

int GalleryServer::addPicture(const GalleryPicture &picture)
{
    return m_store.addPicture(picture);
}

bool GalleryServer::setDataDirectory(const QString &directory, QString *error)
{
    return m_store.setDirectory(directory, error);
}

// "GET" selects by HTTP method, any other text by the request's "function" field. The list holds
// only what arrived while recording was on, in order of arrival.
QList<GalleryRequest> GalleryServer::requests(const QString &call) const
{
    QList<GalleryRequest> result;
    for (const GalleryRequest &request : m_requests) {
        if (call == QLatin1String("GET") ? request.method == "GET" : request.function() == call)
            result << request;
    }
    return result;
}

void GalleryServer::setScript(
    const QString &call, const ReplyScript &script, const QString &pathPrefix)
{
    // Removing the old entry first keeps at most one script for a pair of call and prefix. The new
    // one goes to the end of the list, and takeScript takes the first match, so a script for
    // "/coppermine/" set before one for "/coppermine/albums/" catches GETs meant for both.
    clearScript(call, pathPrefix);
    m_scripts << ScriptEntry {call, pathPrefix, script};
}

void GalleryServer::clearScript(const QString &call, const QString &pathPrefix)
{
    for (int i = 0; i < m_scripts.size(); ++i) {
        // Removal shifts the next entry into this index; stepping back keeps the loop from
        // skipping it.
        if (m_scripts.at(i).call == call && m_scripts.at(i).pathPrefix == pathPrefix)
            m_scripts.removeAt(i--);
    }
}

// Looks for a script made for this kind of request first and falls back to "*" only when there is
// none, whatever order they were set in. A path prefix counts for GET alone; other methods are
// matched by their function field.
bool GalleryServer::takeScript(const GalleryRequest &request, ReplyScript *script)
{
    const bool isGet = request.method == "GET";
    const QString function = request.function();
    int match = -1;
    for (int i = 0; i < m_scripts.size() && match < 0; ++i) {
        const ScriptEntry &entry = m_scripts.at(i);
        if (isGet && entry.call == QLatin1String("GET")
            && request.path.startsWith(entry.pathPrefix))
            match = i;
        else if (!isGet && !function.isEmpty() && entry.call == function)
            match = i;
    }
    for (int i = 0; i < m_scripts.size() && match < 0; ++i) {
        if (m_scripts.at(i).call == QLatin1String("*"))
            match = i;
    }
    if (match < 0)
        return false;
    *script = m_scripts.at(match).script;
    // The entry was copied out above, so it can be removed here. A one-shot script thus affects a
    // single request, and the next one finds another matching script or the normal answer.
    if (script->oneShot)
        m_scripts.removeAt(match);
    return true;
}

void GalleryServer::acceptConnections()
{
    // One signal may stand for several waiting clients, so the queue is emptied in a loop.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        for (int i = 0; i < m_connections.size(); ++i) {
            // Entries become null when their connection object is deleted, and a closed connection
            // may linger before that. Both are dropped before the limit is checked, so that
            // finished clients take no places.
            if (!m_connections.at(i) || m_connections.at(i)->isClosed())
                m_connections.removeAt(i--);
        }
        if (m_connections.size() >= MaxConnections) {
            // Over the limit the client is cut off without an HTTP answer. The socket would
            // otherwise stay with the listening server as its child, hence deleteLater.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_connections << new GalleryConnection(socket, this);
    }
}

int GalleryServer::connectionCount() const
{
    int count = 0;
    for (const QPointer<GalleryConnection> &connection : m_connections) {
        // Skips closed connections that acceptConnections has not yet cleared out, so the count is
        // right between two new clients.
        if (connection && !connection->isClosed())
            ++count;
    }
    return count;
}

// The order is part of the behaviour. Recording and the signal come before the script lookup, so a
// directly connected slot can still set a script for the very request it is told about.
GalleryServer::Reply GalleryServer::handle(
    GalleryConnection *connection, const GalleryRequest &request)
{
    if (m_recording)
        m_requests << request;
    emit requestReceived(request);

    ReplyScript script;
    const bool scripted = takeScript(request, &script);
    Reply reply;
    // When a script replaces the content, the normal handlers are not run at all. A scripted
    // upload failure therefore stores no picture, and a scripted login notes no user.
    if (!scripted || script.leavesContent()) {
        if (request.method == "GET")
            reply = getFile(request);
        else if (request.method == "POST" && request.path == ApiPath)
            reply = apiCall(connection, request);
        else if (request.method == "POST")
            reply = Reply {404, "text/html; charset=utf-8",
                "<html><body><h1>Not Found</h1></body></html>\n", {}};
        else
            reply = Reply {405, "text/plain; charset=utf-8", "Method Not Allowed\n", {}};
    } else {
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = script.replaceBody ? script.body : QByteArray("scripted reply\n");
    }
    if (scripted) {
        // Status 0 and an empty content type mean "not scripted" and keep the value already in the
        // reply. The script itself goes along because the connection carries out its delay, hang,
        // drop or oversized body.
        if (script.status)
            reply.status = script.status;
        if (!script.contentType.isEmpty())
            reply.contentType = script.contentType;
        reply.script = script;
    }
    return reply;
}

GalleryServer::Reply GalleryServer::getFile(const GalleryRequest &request) const
{
    Reply reply;
    bool found = false;
    // Strips the base path, so /coppermine/albums/a.jpg is looked up in the store as albums/a.jpg.
    // Paths outside the base never reach the store and end in the same 404 as unknown files.
    if (request.path.startsWith(BasePath))
        reply.body = m_store.file(request.path.mid(BasePath.size()), &reply.contentType, &found);
    if (!found)
        return Reply {
            404, "text/html; charset=utf-8", "<html><body><h1>Not Found</h1></body></html>\n", {}};
    return reply;
}

// Picks the handler by the "function" field, which may come from a URL-encoded form or from a
// multipart part. The names are compared exactly, including case.
GalleryServer::Reply GalleryServer::apiCall(
    GalleryConnection *connection, const GalleryRequest &request)
{
    const QString function = request.function();
    if (function == QLatin1String("cpgAPI.userinfo"))
        return userInfo(connection, request);
    if (function == QLatin1String("cpgAPI.catList"))
        return categoryList(connection, request);
    if (function == QLatin1String("cpgAPI.albumList"))
        return albumList(connection, request);
    if (function == QLatin1String("cpgAPI.createAlbum"))
        return createAlbum(connection, request);
    if (function == QLatin1String("cpgAPI.upload"))
        return upload(connection, request);
    XmlReply xml(QStringLiteral("cpg"));
    xml.text(QStringLiteral("error"), QStringLiteral("Unknown function"));
    return Reply {400, "text/xml; charset=utf-8", xml.finish(), {}};
}

// Has three outcomes: no user name gives null with ok true (an anonymous visitor), correct data
// gives the user with ok true, wrong data gives null with ok false. Callers that admit visitors
// test ok, those that need a user test the pointer.
const GalleryUser *GalleryServer::login(const GalleryRequest &request, bool *ok) const
{
    const QString name = request.field(QStringLiteral("username"));
    *ok = true;
    if (name.isEmpty())
        return nullptr;
    const GalleryUser *user = m_store.authenticate(name, request.field(QStringLiteral("password")));
    *ok = user != nullptr;
    return user;
}

// The HTTP status stays 200; a client learns of the refusal from the error element in the body.
GalleryServer::Reply GalleryServer::authenticationFailed()
{
    XmlReply xml(QStringLiteral("cpg"));
    xml.text(QStringLiteral("error"), QStringLiteral("Authentication failed"));
    return Reply {200, "text/xml; charset=utf-8", xml.finish(), {}};
}

GalleryServer::Reply GalleryServer::userInfo(
    GalleryConnection *connection, const GalleryRequest &request)
{
    bool ok = false;
    const GalleryUser *user = login(request, &ok);
    // Testing the pointer instead of ok also turns away a request without a user name, since there
    // would be nobody to describe.
    if (!user)
        return authenticationFailed();
    connection->setUser(user->name);
    m_lastUser = user->name;

    const QString yes = QStringLiteral("1");
    const QString no = QStringLiteral("0");
    XmlReply xml(QStringLiteral("cpg"));
    xml.start(QStringLiteral("userdata"));
    xml.text(QStringLiteral("user_id"), user->id);
    xml.text(QStringLiteral("user_name"), user->name);
    xml.text(QStringLiteral("group_name"), user->group);
    // Administrators are reported as "(1)", all others as "(2)".
    xml.text(QStringLiteral("user_group_set"), QStringLiteral("(%1)").arg(user->admin ? 1 : 2));
    xml.text(QStringLiteral("has_admin_access"), user->admin ? yes : no);
    xml.text(QStringLiteral("can_send_ecards"), yes);
    xml.text(QStringLiteral("can_rate_pictures"), yes);
    xml.text(QStringLiteral("can_post_comments"), yes);
    xml.text(QStringLiteral("can_upload_pictures"), yes);
    xml.text(QStringLiteral("can_create_albums"), user->admin ? yes : no);
    xml.end();
    return Reply {200, "text/xml; charset=utf-8", xml.finish(), {}};
}

GalleryServer::Reply GalleryServer::categoryList(
    GalleryConnection *connection, const GalleryRequest &request)
{
    bool ok = false;
    const GalleryUser *user = login(request, &ok);
    // Visitors without a user name pass with a null user, and isVisible then decides what they may
    // see. Only a failed login is refused.
    if (!ok)
        return authenticationFailed();
    if (user) {
        connection->setUser(user->name);
        m_lastUser = user->name;
    }

    const QList<GalleryCategory> categories = m_store.categories();
    const QList<GalleryAlbum> albums = m_store.albums();
    XmlReply xml(QStringLiteral("cpg"));

    auto writeAlbums = [&](const GalleryCategory &category) {
        for (const GalleryAlbum &album : albums) {
            if (album.category != category.id)
                continue;
            xml.start(QStringLiteral("album"));
            xml.text(QStringLiteral("name"), album.name);
            xml.text(QStringLiteral("id"), album.id);
            xml.end();
        }
    };
    // Subcategories nest inside their parent; depth is bounded against a
    // parent chain that loops.
    std::function<void(const GalleryCategory &, int)> writeCategory
        = [&](const GalleryCategory &category, int depth) {
              xml.start(QStringLiteral("cat"));
              xml.text(QStringLiteral("name"), category.name);
              xml.text(QStringLiteral("id"), category.id);
              writeAlbums(category);
              for (const GalleryCategory &child : categories) {
                  // The first level has depth 0, so nesting stops after depth 16. The id
                  // comparison leaves out a category that is its own parent. A child that is not
                  // visible is skipped together with everything below it.
                  if (depth < 16 && child.parent == category.id && child.id != category.id
                      && m_store.isVisible(child, user))
                      writeCategory(child, depth + 1);
              }
              xml.end();
          };

    // "cat" 0 lists the whole tree; another category lists what lies below
    // it, and itself first when it holds albums of its own.
    const int parent = toId(request.field(QStringLiteral("cat")));
    // An unreadable "cat" counts as 0 and lists the whole tree. An unknown or invisible category
    // instead gives a reply without any entries, not an error.
    const GalleryCategory *top = parent ? m_store.category(parent) : nullptr;
    if (!parent || (top && m_store.isVisible(*top, user))) {
        if (top) {
            bool hasAlbums = false;
            for (const GalleryAlbum &album : albums)
                hasAlbums = hasAlbums || album.category == top->id;
            if (hasAlbums) {
                // The element is closed before the subcategories follow, so they stand beside the
                // requested category and not inside it. Asking for A, which holds an album and has
                // a subcategory B, gives A and then B at the same level.
                xml.start(QStringLiteral("cat"));
                xml.text(QStringLiteral("name"), top->name);
                xml.text(QStringLiteral("id"), top->id);
                writeAlbums(*top);
                xml.end();
            }
        }
        for (const GalleryCategory &category : categories) {
            // Compares the id as well, so a category that names itself as parent is not listed a
            // second time below itself.
            if (category.parent == parent && category.id != parent
                && m_store.isVisible(category, user))
                writeCategory(category, 0);
        }
    }
    return Reply {200, "text/xml; charset=utf-8", xml.finish(), {}};
}

GalleryServer::Reply GalleryServer::albumList(
    GalleryConnection *connection, const GalleryRequest &request)
{
    bool ok = false;
    const GalleryUser *user = login(request, &ok);
    if (!ok)
        return authenticationFailed();
    if (user) {
        connection->setUser(user->name);
        m_lastUser = user->name;
    }

    XmlReply xml(QStringLiteral("cpg"));
    const GalleryAlbum *album = m_store.album(toId(request.field(QStringLiteral("aid"))));
    // An unknown album and one hidden from this user give the same empty reply, so the client is
    // not told which of the two applies.
    if (album && m_store.isVisible(*album, user)) {
        const QString base = baseUrl().toString();
        for (const GalleryPicture &picture : m_store.picturesOfAlbum(album->id)) {
            xml.start(QStringLiteral("picture"));
            xml.text(QStringLiteral("id"), picture.id);
            xml.text(QStringLiteral("owner"), picture.owner);
            xml.text(QStringLiteral("title"), picture.title);
            xml.text(QStringLiteral("caption"), picture.caption);
            xml.text(QStringLiteral("keywords"), picture.keywords);
            xml.text(QStringLiteral("rating"), 0);
            // Clients fetch filepath + file name as it stands: a whole address.
            xml.text(QStringLiteral("filepath"), base + picture.filepath);
            xml.text(QStringLiteral("image"), picture.image);
            xml.text(QStringLiteral("imagesize"), picture.picture.size());
            // Adds up picture, thumbnail and document, whereas imagesize covers the picture alone:
            // 40000, 5000 and 1000 bytes give 46000. Widening the first term makes the whole sum
            // 64-bit.
            xml.text(QStringLiteral("total_imagesize"),
                qint64(picture.picture.size()) + picture.thumbnail.size()
                    + picture.document.size());
            xml.text(QStringLiteral("original"), picture.original);
            xml.text(QStringLiteral("original_type"), picture.originalType);
            xml.text(QStringLiteral("url_prefix"), 0);
            xml.text(QStringLiteral("position"), picture.position);
            xml.end();
        }
    }
    return Reply {200, "text/xml; charset=utf-8", xml.finish(), {}};
}

GalleryServer::Reply GalleryServer::createAlbum(
    GalleryConnection *connection, const GalleryRequest &request)
{
    // Does not use login: the credentials must be those given to setAlbumAccount, and a store
    // user's own password does not count here. Nothing is noted as logged in either, so m_lastUser
    // keeps the last real login.
    if (m_albumPassword.isEmpty() || request.field(QStringLiteral("username")) != m_albumUser
        || !sameText(request.field(QStringLiteral("password")), m_albumPassword))
        return authenticationFailed();

    const QString name = request.field(QStringLiteral("new_alb_name")).trimmed();
    // The length is checked after trimming, so a name of spaces counts as empty and surrounding
    // spaces do not use up the limit.
    if (name.isEmpty() || name.size() > MaxNameLength) {
        XmlReply xml(QStringLiteral("cpg"));
        xml.text(QStringLiteral("error"),
            name.isEmpty() ? QStringLiteral("The album needs a name")
                           : QStringLiteral("The album name is too long"));
        return Reply {200, "text/xml; charset=utf-8", xml.finish(), {}};
    }

    // The request names no user. The album goes to the user who logged in
    // over the same connection (the client sends its calls through one
    // connection), else to the last one who logged in, so that it stands in
    // that user's own category, where the client's album list looks.
    QString owner = connection->user();
    // A noted name is used only if the store still knows it. For example, after a login as "demo"
    // over one connection, a create call on a fresh connection finds no user there and takes
    // "demo" from m_lastUser.
    if (owner.isEmpty() || !m_store.user(owner))
        owner = m_lastUser;
    if (owner.isEmpty() || !m_store.user(owner))
        owner = m_albumUser;
    const int category = m_store.userCategory(owner);
    const int id = m_store.addAlbum(category, name, owner);
    emit stateChanged();

    XmlReply xml(QStringLiteral("cpg"));
    xml.start(QStringLiteral("album"));
    xml.text(QStringLiteral("name"), name);
    xml.text(QStringLiteral("id"), id);
    xml.text(QStringLiteral("category"), category);
    xml.end();
    return Reply {200, "text/xml; charset=utf-8", xml.finish(), {}};
}

// Upload replies have their own root element and always carry a status; the HTTP status is 200 for
// errors too. An empty message or an id of 0 leaves out its element, so pid appears only after a
// stored picture.
GalleryServer::Reply GalleryServer::uploadResult(
    const QByteArray &status, const QString &message, int id)
{
    XmlReply xml(QStringLiteral("uploader"));
    xml.text(QStringLiteral("status"), QString::fromLatin1(status));
    if (!message.isEmpty())
        xml.text(QStringLiteral("message"), message);
    if (id)
        xml.text(QStringLiteral("pid"), id);
    return Reply {200, "text/xml; charset=utf-8", xml.finish(), {}};
}

// Checks run from the form through login, album and rights to the picture itself, and the first
// failure returns its message. The store is changed only after all of them have passed, so a
// refused upload leaves no half-made entry, though the login may already be noted.
GalleryServer::Reply GalleryServer::upload(
    GalleryConnection *connection, const GalleryRequest &request)
{
    if (request.parts.isEmpty())
        return uploadResult("error", QStringLiteral("The upload is not a multipart form"));
    bool ok = false;
    const GalleryUser *user = login(request, &ok);
    if (!user)
        return uploadResult("error", QStringLiteral("Authentication failed"));
    connection->setUser(user->name);
    m_lastUser = user->name;

    const GalleryAlbum *album = m_store.album(toId(request.field(QStringLiteral("aid"))));
    if (!album)
        return uploadResult("error", QStringLiteral("There is no such album"));
    // Finding the album is not enough: the store also decides whether this user may add to it.
    if (!m_store.mayUpload(*album, *user))
        return uploadResult("error", QStringLiteral("This album belongs to somebody else"));

    const GalleryMultipartPart *file = request.part(QStringLiteral("file"));
    const GalleryMultipartPart *original = request.part(QStringLiteral("original_file"));
    if (!file || file->body.isEmpty())
        return uploadResult("error", QStringLiteral("The picture is missing"));
    QBuffer buffer;
    buffer.setData(file->body);
    buffer.open(QIODevice::ReadOnly);
    // The format is detected from the bytes, not from the file name or content type the client
    // sent. The buffer must be filled before it is opened, as QBuffer ignores setData while open.
    if (QImageReader(&buffer).format() != "jpeg")
        return uploadResult("error", QStringLiteral("The picture is not a JPEG image"));

    GalleryPicture picture;
    picture.album = album->id;
    picture.owner = user->name;
    picture.title = request.field(QStringLiteral("title"));
    picture.caption = request.field(QStringLiteral("description"));
    picture.keywords = request.field(QStringLiteral("keywords"));
    picture.originalType = request.field(QStringLiteral("original_type"));
    picture.picture = file->body;
    // The document is optional; without an "original_file" part the picture is stored with an
    // empty one.
    if (original)
        picture.document = original->body;
    // Making the thumbnail also serves as the real decoding test: data that merely begins like a
    // JPEG passes the format check but yields no thumbnail here and is refused before anything is
    // stored.
    picture.thumbnail = GalleryStore::makeThumbnail(picture.picture);
    if (picture.thumbnail.isEmpty())
        return uploadResult("error", QStringLiteral("The picture cannot be read"));
    const int id = m_store.addPicture(picture);
    // Emitted after the picture is in the store, so a directly connected slot already sees it.
    emit stateChanged();
    return uploadResult("ok", QString(), id);
}
