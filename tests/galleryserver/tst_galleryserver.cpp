// The local gallery server, driven as the program's gallery client drives it:
// through a QNetworkAccessManager on the same thread.

#include "galleryserver/GallerySeed.h"
#include "galleryserver/GalleryServer.h"
#include "galleryserver/HttpRequestReader.h"
#include "support/JpegBytes.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using Fields = QList<QPair<QString, QString>>;
// Lets a Fields value travel as a test data column: addColumn and QFETCH in the form decoding test
// go through the meta-type system. The macro has to stand at global scope, so it comes before the
// unnamed namespace.
Q_DECLARE_METATYPE(Fields)

namespace {

// Shared by init(), which registers it, and the album creation test, which sends it. The space in
// it has to survive form encoding, where it travels as %20.
const QString AlbumPassword = QStringLiteral("album secret");

// Names and values are escaped separately and only then joined, so an '&', '=' or '+' inside a
// value can't be taken for a separator. The pair password and a&b=c+d becomes
// password=a%26b%3Dc%2Bd. Pairs keep their order, and repeated names are sent as they are.
QByteArray encodeForm(const Fields &fields)
{
    QByteArray body;
    for (const auto &field : fields) {
        // Once a pair is written the body holds at least its '=', so this test is true for the
        // first pair only, even if that pair has an empty name and value.
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    }
    return body;
}

// Waits by running the event loop, which is also what lets the server on this same thread read the
// request and answer it. Finished means succeeded or failed; callers look at the error, status or
// body themselves. False means the time ran out.
bool waitFinished(QNetworkReply *reply, int ms = 30000)
{
    // A reply that finished earlier won't emit the signal again, so a spy made now would wait out
    // the whole time limit.
    if (reply->isFinished())
        return true;
    QSignalSpy spy(reply, &QNetworkReply::finished);
    return spy.wait(ms) || reply->isFinished();
}

// The name goes between the quotes unescaped, so it must hold no quote or line break. The value is
// sent as UTF-8 without a Content-Type of its own.
QHttpPart textPart(const QByteArray &name, const QString &value)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + name + "\"");
    part.setBody(value.toUtf8());
    return part;
}

// Content-Type is set before Content-Disposition on purpose: recording() checks that it is the
// first header the server saw for the original_file part. The file name is put in unescaped, so it
// must hold no quote or line break.
QHttpPart filePart(const QByteArray &name, const QString &fileName, const QByteArray &type,
    const QByteArray &bytes)
{
    QHttpPart part;
    part.setRawHeader("Content-Type", type);
    part.setRawHeader("Content-Disposition",
        "form-data; name=\"" + name + "\"; filename=\"" + fileName.toUtf8() + "\"");
    part.setBody(bytes);
    return part;
}

} // namespace

// Drives a GalleryServer over real local connections and checks both the answers and what the
// server recorded. init() and cleanup() run around each test and each data row, so no users,
// albums, scripts or recorded requests carry over. Server and client share one thread: after
// sending a request a test must run the event loop, through waitFinished(), a QTRY macro or
// processEvents(), or the server never gets to answer. The tests of stored state make servers of
// their own, and program() talks to a separate process.
class TestGalleryServer : public QObject
{
    Q_OBJECT

private:
    GalleryServer *m_server = nullptr;
    QNetworkAccessManager *m_manager = nullptr;
    // Id of alice's album, set by init(). The upload test uses it as an album that bob may not add
    // to.
    int m_demoAlbum = 0;

    // Only starts the request; nothing is sent or answered until the event loop runs. An empty url
    // means the server's API address. The caller deletes the reply, and one left behind by a
    // failed check goes with the manager, its parent.
    QNetworkReply *post(const Fields &fields, const QUrl &url = QUrl())
    {
        QNetworkRequest request(url.isEmpty() ? m_server->apiUrl() : url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        return m_manager->post(request, encodeForm(fields));
    }

    // Sends, waits and returns the whole body whatever the HTTP status was, so it suits checks on
    // the reply's text. Tests that need the status, a header or the error use post() and keep the
    // reply.
    QByteArray call(const Fields &fields, const QUrl &url = QUrl())
    {
        // The body is copied out by readAll() before the scoped pointer deletes the reply on
        // return.
        QScopedPointer<QNetworkReply> reply(post(fields, url));
        if (!waitFinished(reply.data()))
            return "(no reply)";
        return reply->readAll();
    }

    QNetworkReply *get(const QUrl &url) { return m_manager->get(QNetworkRequest(url)); }

    // Builds the multipart request of an upload. The order of the parts is part of the test, since
    // recording() compares the full list of names. Both file names come from the title: "my
    // picture" gives "my picture.smx" and "my picture.jpg". The caller deletes the reply.
    QNetworkReply *upload(const QString &user, const QString &password, const QString &album,
        const QString &title, const QByteArray &document, const QByteArray &jpeg)
    {
        auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        multiPart->append(textPart("function", QStringLiteral("cpgAPI.upload")));
        multiPart->append(textPart("aid", album));
        multiPart->append(textPart("username", user));
        multiPart->append(textPart("password", password));
        multiPart->append(textPart("title", title));
        multiPart->append(textPart("description", QStringLiteral("A description")));
        multiPart->append(textPart("keywords", QStringLiteral("zoruvor;test")));
        multiPart->append(textPart("original_type", QStringLiteral("smx")));
        multiPart->append(filePart(
            "original_file", title + QStringLiteral(".smx"), "application/octet-stream", document));
        multiPart->append(filePart("file", title + QStringLiteral(".jpg"), "image/jpeg", jpeg));
        // The request gets no Content-Type here because the manager writes the multipart one
        // itself, with the boundary it chose.
        QNetworkReply *reply = m_manager->post(QNetworkRequest(m_server->apiUrl()), multiPart);
        // The manager reads from the multipart object while it sends, so that object must live as
        // long as the reply. Making it a child of the reply ensures this and frees both with one
        // delete.
        multiPart->setParent(reply);
        return reply;
    }

private slots:
    // Users, albums and passwords set here are what the data rows below rely on; a change here has
    // to be matched there.
    void init()
    {
        m_server = new GalleryServer(this);
        // This account is set apart from the users added below. It is the one that createAlbum
        // requests are sent with.
        m_server->setAlbumAccount(QStringLiteral("ofjjpcye"), AlbumPassword);
        // The password holds the characters that mean something in an encoded form, a space and a
        // letter outside ASCII, so a slip in encoding or decoding makes the login fail.
        m_server->addUser(QStringLiteral("alice"), QStringLiteral("a&b=c+d e\u00fc"));
        m_server->addUser(QStringLiteral("bob"), QStringLiteral("bobpw"));
        m_server->addUser(QStringLiteral("root"), QStringLiteral("rootpw"), true);
        m_demoAlbum
            = m_server->addAlbum(0, QStringLiteral("Alice's album"), QStringLiteral("alice"));
        // Asks for the fixed id 7 and checks that it was granted; the bob row of the category list
        // test looks for that id.
        QCOMPARE(m_server->addAlbum(0, QStringLiteral("Bob's album"), QStringLiteral("bob"), 7), 7);
        QVERIFY(m_server->listen());
        m_manager = new QNetworkAccessManager(this);
    }

    void cleanup()
    {
        // The manager goes first and takes its remaining replies with it, so no client connection
        // outlives the server it talks to. This also covers tests that stopped at a failed check
        // before deleting their replies.
        delete m_manager;
        m_manager = nullptr;
        delete m_server;
        m_server = nullptr;
    }

    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("special characters") << "alice" << QString("a&b=c+d e\u00fc") << true;
        QTest::newRow("admin") << "root"
                               << "rootpw" << true;
        // The password differs from alice's only by its missing last letter, so a comparison that
        // ignored characters outside ASCII would wrongly accept it.
        QTest::newRow("wrong password") << "alice"
                                        << "a&b=c+d e" << false;
        QTest::newRow("empty password") << "bob"
                                        << "" << false;
        QTest::newRow("unknown user") << "carol"
                                      << "x" << false;
        // Both fields are sent but empty, which must count as a failed login. The guest row of the
        // category list test leaves them out instead.
        QTest::newRow("no user") << ""
                                 << "" << false;
    }

    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QUrl url = m_server->apiUrl();
        // The query repeats a field that is also in the body. The request must still reach the
        // API, and the login must be decided by the form fields.
        url.setQuery(QStringLiteral("lang=english"));
        const QByteArray reply
            = call({{"lang", "english"}, {"username", user}, {"password", password},
                       {"function", "cpgAPI.userinfo"}, {"cat", "0"}},
                url);
        // The two markers exclude each other: a refused login shows the failure text and no user
        // data, an accepted one the reverse.
        QCOMPARE(reply.contains("Authentication failed"), !accepted);
        QCOMPARE(reply.contains("<userdata>"), accepted);
        if (accepted) {
            QVERIFY(reply.contains("<user_name>" + user.toUtf8() + "</user_name>"));
            QVERIFY(reply.contains(user == "root" ? "<has_admin_access>1</has_admin_access>"
                                                  : "<has_admin_access>0</has_admin_access>"));
        }
    }

    // A client that waits in a nested loop, as the upload wizard does.
    void loginInNestedLoop()
    {
        QNetworkReply *reply = post({{"username", "bob"}, {"password", "bobpw"},
            {"function", "cpgAPI.userinfo"}, {"cat", "0"}});
        QElapsedTimer timer;
        timer.start();
        // processEvents() returns at once when nothing is pending, so the timer is what bounds the
        // loop. Leaving out user input still delivers socket events, which client and server both
        // need to make progress here.
        while (!reply->isFinished() && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QVERIFY(reply->isFinished());
        QVERIFY(reply->readAll().contains("<user_name>bob</user_name>"));
        delete reply;
    }

    // Each row lists pieces of text that must and must not occur anywhere in the reply. Category 2
    // gives what lies below the user galleries, so their own name is expected only in the row that
    // asks for category 0.
    void categoryList_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("own category only")
            << "bob"
            << "bobpw"
            << "2" << QStringList {"<name>bob</name>", "Bob's album", "<id>7</id>"}
            << QStringList {"alice", "root", "User galleries"};
        QTest::newRow("admin sees all")
            << "root"
            << "rootpw"
            << "2" << QStringList {"<name>alice</name>", "<name>bob</name>", "Alice's album"}
            << QStringList {"User galleries"};
        QTest::newRow("whole tree")
            << "root"
            << "rootpw"
            << "0" << QStringList {"User galleries", "<name>bob</name>"} << QStringList {};
        QTest::newRow("guest") << ""
                               << ""
                               << "2" << QStringList {} << QStringList {"alice", "bob"};
        QTest::newRow("wrong password")
            << "bob"
            << "x"
            << "2" << QStringList {"Authentication failed"} << QStringList {"<cat>"};
    }

    void categoryList()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, category);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        Fields fields;
        // A guest sends no credentials at all, rather than empty ones, which the server would
        // treat as a failed login.
        if (!user.isEmpty())
            fields << qMakePair(QString("username"), user)
                   << qMakePair(QString("password"), password);
        fields << qMakePair(QString("function"), QString("cpgAPI.catList"))
               << qMakePair(QString("cat"), category);
        const QString reply = QString::fromUtf8(call(fields));
        for (const QString &text : shown)
            QVERIFY2(reply.contains(text), qPrintable(text + " in " + reply));
        for (const QString &text : hidden)
            QVERIFY2(!reply.contains(text), qPrintable(text + " in " + reply));
    }

    // Follows one picture through its whole life: log in, create an album, upload, list, and fetch
    // the files back from the addresses the list gave. Each step feeds the next, so their order
    // can't be changed.
    void createAlbumAndUpload()
    {
        // Log in first: the new album goes to the user logged in.
        QVERIFY(call({{"username", "bob"}, {"password", "bobpw"}, {"function", "cpgAPI.userinfo"},
                         {"cat", "0"}})
                    .contains("<userdata>"));
        QVERIFY(call({{"username", "ofjjpcye"}, {"password", "wrong"},
                         {"function", "cpgAPI.createAlbum"}, {"new_alb_name", "X"}})
                    .contains("Authentication failed"));
        // The credentials are right here; it is the blank name that must keep an album from being
        // created.
        QVERIFY(!call({{"username", "ofjjpcye"}, {"password", AlbumPassword},
                          {"function", "cpgAPI.createAlbum"}, {"new_alb_name", " "}})
                     .contains("<album>"));
        const QByteArray created = call({{"username", "ofjjpcye"}, {"password", AlbumPassword},
            {"function", "cpgAPI.createAlbum"}, {"new_alb_name", "Holiday <2>"}});
        // The name must come back with its angle brackets escaped for XML. The group catches the
        // new album's id, which the uploads and the listing below need.
        const QRegularExpressionMatch match
            = QRegularExpression("<album>\\s*<name>Holiday &lt;2&gt;</name>\\s*<id>(\\d+)</id>")
                  .match(QString::fromUtf8(created));
        QVERIFY2(match.hasMatch(), created.constData());
        const QString album = match.captured(1);
        // The create request named only the album account, so finding the album in bob's list
        // shows that it went to the user who had logged in before.
        QVERIFY(call({{"username", "bob"}, {"password", "bobpw"}, {"function", "cpgAPI.catList"},
                         {"cat", "2"}})
                    .contains("<id>" + album.toUtf8() + "</id>"));

        // The explicit length is needed because the literal holds zero bytes: without it the array
        // would end after "frac". The tail, a line break and a dash, resembles the start of a
        // multipart delimiter and must be kept as content.
        QByteArray document("frac\0\0\0\xc8 document with \0 bytes\r\n--", 33);
        const QByteArray jpeg = jpegBytes(QSize(256, 96), Qt::red);
        // Valid credentials and files, but the album belongs to alice, so only the ownership check
        // can refuse this one.
        QNetworkReply *refused
            = upload("bob", "bobpw", QString::number(m_demoAlbum), "x", document, jpeg);
        QVERIFY(waitFinished(refused));
        QVERIFY(refused->readAll().contains("<status>error</status>"));
        QNetworkReply *reply = upload("bob", "bobpw", album, "my picture", document, jpeg);
        QVERIFY(waitFinished(reply));
        QVERIFY(reply->readAll().contains("<status>ok</status>"));
        delete refused;
        delete reply;

        const QString list = QString::fromUtf8(call({{"username", "bob"}, {"password", "bobpw"},
            {"function", "cpgAPI.albumList"}, {"aid", album}}));
        for (const char *field : {"id", "owner", "title", "caption", "keywords", "rating",
                 "filepath", "image", "imagesize", "total_imagesize", "original", "original_type",
                 "url_prefix", "position"})
            QVERIFY2(list.contains(QStringLiteral("<%1>").arg(field)), field);
        QVERIFY(list.contains("<title>my picture</title>"));
        QVERIFY(list.contains("<owner>bob</owner>"));
        // The list gives an address prefix and bare file names. Joining them, with thumb_ before
        // the image name for the thumbnail, makes the addresses fetched below.
        const QString filepath
            = QRegularExpression("<filepath>([^<]*)</filepath>").match(list).captured(1);
        const QString image = QRegularExpression("<image>([^<]*)</image>").match(list).captured(1);
        const QString original
            = QRegularExpression("<original>([^<]*)</original>").match(list).captured(1);
        // The space in the title becomes an underscore in both stored names.
        QCOMPARE(image, QString("my_picture.jpg"));
        QCOMPARE(original, QString("my_picture.smx"));

        QNetworkReply *thumbnail = get(QUrl(filepath + "thumb_" + image));
        QNetworkReply *picture = get(QUrl(filepath + image));
        QNetworkReply *stored = get(QUrl(filepath + original));
        // All three downloads are already started, and each wait runs the event loop for the
        // others as well.
        QVERIFY(waitFinished(thumbnail) && waitFinished(picture) && waitFinished(stored));
        QCOMPARE(thumbnail->error(), QNetworkReply::NoError);
        // The 256 by 96 picture is halved to 128 by 48, so the thumbnail keeps its proportions.
        QCOMPARE(QImage::fromData(thumbnail->readAll()).size(), QSize(128, 48));
        // The picture and the document must come back byte for byte; only the thumbnail is made by
        // the server.
        QCOMPARE(picture->readAll(), jpeg);
        QCOMPARE(stored->readAll(), document);
        delete thumbnail;
        delete picture;
        delete stored;
    }

    void recording()
    {
        // The spy has to exist before the request is sent, since it sees only signals emitted
        // after it was made.
        QSignalSpy received(m_server, &GalleryServer::requestReceived);
        QNetworkRequest request(m_server->apiUrl());
        request.setRawHeader("User-Agent", "Agent/1.0");
        request.setRawHeader("Accept", "text/html");
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
        // Written by hand instead of through encodeForm() so that it holds a space in both its
        // forms, %20 and '+'. "a%20b+c" must decode to "a b c", and the last field must be kept
        // although its value is empty.
        const QByteArray body
            = "username=a%20b+c&password=%26%3D%2B%25%C3%BC&function=cpgAPI.catList&cat=";
        request.setRawHeader("Content-Length", QByteArray::number(body.size()));
        QNetworkReply *reply = m_manager->post(request, body);
        QVERIFY(waitFinished(reply));
        delete reply;
        QCOMPARE(received.count(), 1);
        QCOMPARE(m_server->requests().size(), 1);
        const GalleryRequest recorded = m_server->requests().first();
        QVERIFY(recorded.raw.startsWith("POST /coppermine/api/index.php HTTP/1.1\r\n"));
        // The raw record is the header block, a blank line and the body exactly as sent, before
        // any decoding.
        QVERIFY(recorded.raw.endsWith("\r\n\r\n" + body));
        QCOMPARE(recorded.method, QByteArray("POST"));
        QCOMPARE(recorded.path, QString("/coppermine/api/index.php"));
        QCOMPARE(recorded.body, body);
        // The client sent "User-Agent"; the lookup must ignore case.
        QCOMPARE(recorded.header("user-agent"), QByteArray("Agent/1.0"));
        QCOMPARE(recorded.header("Content-Length"), QByteArray::number(body.size()));
        QStringList names;
        for (const HttpHeader &header : recorded.headers)
            names << QString::fromLatin1(header.first);
        // The headers are kept as a list in the order they arrived, not sorted by name.
        QVERIFY(names.indexOf("User-Agent") < names.indexOf("Accept"));
        const Fields expected {{"username", "a b c"}, {"password", "&=+%\u00fc"},
            {"function", "cpgAPI.catList"}, {"cat", ""}};
        QCOMPARE(recorded.formFields, expected);
        QCOMPARE(recorded.function(), QString("cpgAPI.catList"));
        QCOMPARE(received.first().first().value<GalleryRequest>().body, body);

        m_server->clearRequests();
        // Seven bytes with a zero at each end and a false delimiter between, so neither text
        // handling nor a loose search for the boundary can pass.
        QByteArray document("\0\r\n--x\0", 7);
        // Neither the password nor the JPEG is real. That doesn't matter, as the checks look only
        // at how the request was recorded, not at its answer.
        QNetworkReply *uploaded = upload("alice", "x", "1", "untitled", document, "JPEG");
        QVERIFY(waitFinished(uploaded));
        delete uploaded;
        // value(0) gives an empty request if none was recorded, so a miss shows up as a failed
        // comparison and not as an access past the end of the list.
        const GalleryRequest multipart = m_server->requests("cpgAPI.upload").value(0);
        QStringList partNames;
        for (const GalleryMultipartPart &part : multipart.parts)
            partNames << part.name;
        QCOMPARE(partNames,
            QStringList({"function", "aid", "username", "password", "title", "description",
                "keywords", "original_type", "original_file", "file"}));
        // The pointer is null when there is no such part, hence the check on the next line.
        const GalleryMultipartPart *original = multipart.part("original_file");
        QVERIFY(original && original->hasFileName);
        QCOMPARE(original->fileName, QString("untitled.smx"));
        QCOMPARE(original->body, document);
        QCOMPARE(original->headers.first().first, QByteArray("Content-Type"));
        QCOMPARE(original->header("Content-Type"), QByteArray("application/octet-stream"));
        QVERIFY(!multipart.part("title")->hasFileName);
        QCOMPARE(multipart.field("title"), QString("untitled"));
        QCOMPARE(multipart.part("file")->fileName, QString("untitled.jpg"));
    }

    // Sets scripted replies by API function and checks what the client sees. A script stays until
    // it is replaced, cleared or, if one-shot, used. Nothing clears the recorded requests in this
    // test, so later counts include earlier steps. The plain logins in between show that the
    // server still works after each disturbance.
    void scripts()
    {
        const Fields login {{"username", "bob"}, {"password", "bobpw"},
            {"function", "cpgAPI.userinfo"}, {"cat", "0"}};

        // Delayed: the reply still comes, with its content.
        m_server->setScript("cpgAPI.userinfo", ReplyScript::delayed(200));
        QVERIFY(call(login).contains("<user_name>bob</user_name>"));

        // A status of its own, once.
        ReplyScript failing = ReplyScript::withStatus(500);
        // The first login below gets the 500; the second must find the script gone and get the
        // normal answer.
        failing.oneShot = true;
        m_server->setScript("cpgAPI.userinfo", failing);
        QNetworkReply *reply = post(login);
        QVERIFY(waitFinished(reply));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 500);
        QVERIFY(!reply->readAll().contains("<userdata>"));
        delete reply;
        QVERIFY(call(login).contains("<userdata>"));

        // Replaced body and content type.
        m_server->setScript(
            "cpgAPI.catList", ReplyScript::withBody("<cpg><cat/></cpg>", "text/plain"));
        // No credentials are needed, since the scripted body takes the place of the real answer.
        // This request is the first of the two catList requests counted further down.
        reply = post({{"function", "cpgAPI.catList"}});
        QVERIFY(waitFinished(reply));
        QCOMPARE(
            reply->header(QNetworkRequest::ContentTypeHeader).toString(), QString("text/plain"));
        QCOMPARE(reply->readAll(), QByteArray("<cpg><cat/></cpg>"));
        delete reply;

        // Oversized: exactly that many bytes, however many.
        m_server->setScript("cpgAPI.albumList", ReplyScript::oversized(3 * 1024 * 1024 + 7));
        // The size is 3145735 bytes. The odd seven make sure that a reply sent in whole blocks
        // only would be noticed.
        reply = post({{"function", "cpgAPI.albumList"}});
        QVERIFY(waitFinished(reply));
        QCOMPARE(reply->readAll().size(), 3 * 1024 * 1024 + 7);
        delete reply;

        // A client that leaves in the middle of a large body.
        m_server->setScript("cpgAPI.albumList", ReplyScript::oversized(256 * 1024 * 1024));
        reply = post({{"function", "cpgAPI.albumList"}});
        // Waiting for the first bytes makes the abort fall inside the body and not before the
        // reply has begun.
        QTRY_VERIFY_WITH_TIMEOUT(reply->bytesAvailable() > 0, 30000);
        reply->abort();
        delete reply;
        m_server->clearScript("cpgAPI.albumList");
        QVERIFY(call(login).contains("<userdata>"));

        // Dropped: the connection closes without an answer.
        m_server->setScript("cpgAPI.createAlbum", ReplyScript::dropped());
        reply = post({{"function", "cpgAPI.createAlbum"}});
        // The finished signal also comes when the connection is lost, so the wait succeeds and the
        // error tells the two cases apart.
        QVERIFY(waitFinished(reply));
        QVERIFY(reply->error() != QNetworkReply::NoError);
        delete reply;

        // A delayed reply whose client has gone is dropped quietly.
        m_server->setScript("cpgAPI.catList", ReplyScript::delayed(200));
        reply = post({{"function", "cpgAPI.catList"}});
        // Two, because the replaced-body step above already made one such request. The wait makes
        // sure the server holds this request, with its reply still pending, before the client goes
        // away.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests("cpgAPI.catList").size(), 2, 30000);
        reply->abort();
        delete reply;
        QVERIFY(call(login).contains("<userdata>"));

        // Hanging: the client gives up; the server lives on.
        m_server->setScript("cpgAPI.upload", ReplyScript::hanging());
        reply = post({{"function", "cpgAPI.upload"}});
        // Once the request is recorded, the server has had its chance to answer, so the unfinished
        // reply below is the script's doing.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests("cpgAPI.upload").size(), 1, 30000);
        QVERIFY(!reply->isFinished());
        // abort() finishes the reply at once with the cancelled error, so no further wait is
        // needed before it is checked.
        reply->abort();
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        delete reply;
        m_server->clearScripts();
        QVERIFY(call(login).contains("<userdata>"));

        // GET scripts go by path prefix.
        m_server->setScript("GET", ReplyScript::withStatus(503), "/coppermine/albums/");
        reply = get(m_server->fileUrl("albums/userpics/1/thumb_x.jpg"));
        QVERIFY(waitFinished(reply));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 503);
        delete reply;
    }

    void notFound_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("unknown file") << "/coppermine/albums/userpics/1/thumb_none.jpg";
        // Climbs out of the gallery's path towards the name of the state file, which must never be
        // served.
        QTest::newRow("outside the albums") << "/coppermine/../gallery.json";
        QTest::newRow("root") << "/";
        // The address that takes API calls by POST must not answer a GET.
        QTest::newRow("api by GET") << "/coppermine/api/index.php";
    }

    void notFound()
    {
        QFETCH(QString, path);
        QUrl url = m_server->baseUrl();
        url.setPath(path);
        QNetworkReply *reply = get(url);
        QVERIFY(waitFinished(reply));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        QVERIFY(reply->readAll().contains("Not Found"));
        delete reply;
    }

    // Each row is a complete connection's worth of bytes and the start of the status line it must
    // get.
    void malformedRequests_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("status");
        // The length is announced but no body follows, so the server has to refuse on the header
        // alone. Waiting for the body would leave this test without an answer.
        QTest::newRow("too large a body") << QByteArray(
            "POST /coppermine/api/index.php HTTP/1.1\r\nContent-Length: 999999999\r\n\r\n")
                                          << QByteArray("413");
        QTest::newRow("bad length")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << QByteArray("400");
        QTest::newRow("chunked") << QByteArray(
            "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
                                 << QByteArray("501");
        QTest::newRow("garbage") << QByteArray("\x01\x02 nonsense\r\n\r\n") << QByteArray("400");
        // 71680 bytes without a line break: the server must give up on a header that grows too
        // long, not keep collecting until it ends.
        QTest::newRow("endless header") << QByteArray(70 * 1024, 'a') << QByteArray("431");
    }

    // Raw bytes: what no well-behaved client sends.
    void malformedRequests()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, status);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_server->port());
        // This blocks without running the event loop, yet works on a shared thread: the system
        // completes the connection from the listen queue before the server accepts it.
        QVERIFY(socket.waitForConnected(30000));
        socket.write(bytes);
        QByteArray answer;
        // The macro evaluates its condition again and again while running the event loop, so each
        // round adds what has arrived since the last. It stops at the end of the answer's header
        // block or when the connection closes.
        QTRY_VERIFY_WITH_TIMEOUT((answer += socket.readAll()).contains("\r\n\r\n")
                || socket.state() == QAbstractSocket::UnconnectedState,
            30000);
        QVERIFY2(answer.startsWith("HTTP/1.1 " + status), answer.constData());
        // The client never hangs up, so the server has to close the connection itself after
        // refusing.
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 30000);
    }

    void formDecoding_data()
    {
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<Fields>("fields");
        // A '+' stands for a space but %2B for a real plus. The plus signs must therefore be
        // turned into spaces before the percent codes are decoded, or the last character would be
        // lost.
        QTest::newRow("plus and percent") << QByteArray("a=b+c%20d%2B") << Fields {{"a", "b c d+"}};
        QTest::newRow("utf-8") << QByteArray("n%C3%A4me=%E2%82%AC")
                               << Fields {{"n\u00e4me", "\u20ac"}};
        // A piece without '=' is kept as a name with an empty value, the same as a name followed
        // by a bare '='.
        QTest::newRow("empty value and no equals")
            << QByteArray("password=&function=x&flag")
            << Fields {{"password", ""}, {"function", "x"}, {"flag", ""}};
        // Only the first '=' separates; the rest belong to the value.
        QTest::newRow("equals in value") << QByteArray("a=b=c") << Fields {{"a", "b=c"}};
        QTest::newRow("empty pieces") << QByteArray("&&a=1&") << Fields {{"a", "1"}};
    }

    void formDecoding()
    {
        QFETCH(QByteArray, encoded);
        QFETCH(Fields, fields);
        QCOMPARE(GalleryForm::decode(encoded), fields);
    }

    void multipartBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("wellFormed");
        QTest::addColumn<int>("parts");
        // The line break before the next delimiter belongs to that delimiter and not to the
        // content, so this part's body is "1" alone.
        const QByteArray part = "--XX\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n";
        QTest::newRow("one part") << QByteArray(part + "--XX--\r\n") << true << 1;
        QTest::newRow("preamble") << QByteArray("junk\r\n" + part + "--XX--") << true << 1;
        // The part looks whole, but without the closing delimiter the body may have been cut
        // short, so it is refused and no part is handed out.
        QTest::newRow("no closing delimiter") << part << false << 0;
        QTest::newRow("no header block")
            << QByteArray("--XX\r\nContent-Disposition: x") << false << 0;
        QTest::newRow("no delimiter") << QByteArray("nothing here") << false << 0;
    }

    void multipartBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, wellFormed);
        QFETCH(int, parts);
        QList<GalleryMultipartPart> result;
        // The boundary is given as in the Content-Type header, without the two dashes that precede
        // it in the body.
        QCOMPARE(GalleryForm::splitMultipart(body, "XX", &result), wellFormed);
        QCOMPARE(result.size(), parts);
        if (parts)
            QCOMPARE(result.first().body, QByteArray("1"));
    }

    // A server started again on the same folder finds what the first held.
    void persistence()
    {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QString error;
        {
            // The inner scope ends the first server before the second opens the folder, so the
            // second can know only what was written to disk.
            GalleryServer first;
            QVERIFY(first.setDataDirectory(data.path(), &error));
            first.addUser("carol", "pw");
            GalleryPicture picture;
            picture.album = first.addAlbum(0, "Carol's", "carol");
            picture.owner = "carol";
            // Each of the six characters in "../../" must become an underscore, giving
            // "______evil.jpg", so that a title can't choose a folder.
            picture.title = "../../evil";
            picture.originalType = "smx";
            picture.picture = jpegBytes(QSize(64, 64), Qt::blue);
            picture.document = QByteArray("doc\0ument", 9);
            QVERIFY(first.addPicture(picture) > 0);
        }
        GalleryServer second;
        QVERIFY(second.setDataDirectory(data.path(), &error));
        QVERIFY(second.store().authenticate("carol", "pw"));
        QVERIFY(!second.store().authenticate("carol", "wrong"));
        QCOMPARE(second.store().pictures().size(), 1);
        const GalleryPicture stored = second.store().pictures().first();
        QCOMPARE(stored.image, QString("______evil.jpg"));
        QCOMPARE(stored.document, QByteArray("doc\0ument", 9));
        // No thumbnail was supplied above, so this one was made by the server.
        QVERIFY(!stored.thumbnail.isEmpty());
        QVERIFY(QFile::exists(data.filePath(stored.filepath + stored.original)));
        // No password is kept in the clear.
        QFile state(data.filePath("gallery.json"));
        QVERIFY(state.open(QIODevice::ReadOnly));
        const QByteArray json = state.readAll();
        QVERIFY(!json.contains("\"pw\""));

        // A damaged state file is refused and left as it is.
        QTemporaryDir damaged;
        QFile broken(damaged.filePath("gallery.json"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("{ not json");
        // Closing writes out the buffered text, so that the third server reads the damaged content
        // and not an empty file.
        broken.close();
        GalleryServer third;
        QVERIFY(!third.setDataDirectory(damaged.path(), &error));
        QVERIFY(!error.isEmpty());
        // A change after the failed load must not cause a save, which would replace the damaged
        // file and lose what could still be recovered from it.
        third.addUser("dave", "pw");
        QVERIFY(broken.open(QIODevice::ReadOnly));
        QCOMPARE(broken.readAll(), QByteArray("{ not json"));
    }

    // Names in a hostile state file never lead outside its folder.
    void hostileStateFile()
    {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QFile secret(data.filePath("secret.txt"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("secret");
        secret.close();
        QFile state(data.filePath("gallery.json"));
        QVERIFY(state.open(QIODevice::WriteOnly));
        // One record has a bad image name, the other a bad original name. Each must be dropped for
        // its one bad field, though the other field is fine, while loading the folder itself still
        // succeeds. From a folder such as albums/userpics/1, three steps up lead to the data
        // folder, where secret.txt really exists.
        state.write(R"({"albums":[{"id":1,"name":"a","category":2}],
            "pictures":[{"id":1,"album":1,"image":"../../../secret.txt","original":"x.smx"},
                        {"id":2,"album":1,"image":"ok.jpg","original":"../../../secret.txt"}]})");
        state.close();
        GalleryServer server;
        QVERIFY(server.setDataDirectory(data.path()));
        QVERIFY(server.store().pictures().isEmpty());
    }

    void program()
    {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        // Port 0 lets the system pick a free port, so the address has to be read from the
        // program's output.
        process.start(QStringLiteral(GALLERY_SERVER_PROGRAM),
            {"--port", "0", "--data", data.path(), "--album-password", "pw"});
        QVERIFY(process.waitForStarted(30000));
        QByteArray output;
        QRegularExpression api("Gallery API: (\\S+)");
        // Output can arrive in pieces, so each round appends to what came before and searches the
        // whole again.
        QTRY_VERIFY_WITH_TIMEOUT(
            api.match(QString::fromUtf8(output += process.readAllStandardOutput())).hasMatch(),
            60000);
        const QUrl url(api.match(QString::fromUtf8(output)).captured(1));
        QVERIFY(url.port() > 0);
        QVERIFY(output.contains("api_url=" + url.toEncoded()));
        QVERIFY(!output.contains("pw\n"));

        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // This test adds no demo user; the program itself must have created it in the new data
        // folder.
        QNetworkReply *reply = m_manager->post(request,
            encodeForm({{"username", "demo"}, {"password", "demo"}, {"function", "cpgAPI.userinfo"},
                {"cat", "0"}}));
        QVERIFY(waitFinished(reply));
        QVERIFY(reply->readAll().contains("<user_name>demo</user_name>"));
        delete reply;

        // On Unix this sends SIGTERM, which by default would count as a crash exit. The checks
        // below therefore require the program to catch it and leave in the ordinary way with code
        // 0.
        process.terminate();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(QFile::exists(data.filePath("gallery.json")));
        QVERIFY(QFile::exists(data.filePath("albums/userpics/1/thumb_Mandelbrot.jpg")));
    }
};

QTEST_MAIN(TestGalleryServer)
#include "tst_galleryserver.moc"
