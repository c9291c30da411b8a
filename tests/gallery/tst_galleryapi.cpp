// The gallery's wire protocol: request bodies and headers, the upload's
// multipart body as a local server receives it, and the reply readers.

#include "gallery/GalleryApi.h"
#include "support/RequestCapture.h"

#include <QHttpMultiPart>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

using namespace GalleryApi;

Q_DECLARE_METATYPE(QVector<GalleryAlbum>)

namespace {

// Decodes a form body the way a server does.
QList<QPair<QString, QString>> decodeForm(const QByteArray &body)
{
    // The body is split at & and = before anything is decoded, so an encoded %26 or %3D inside a
    // value can't be taken for a separator. A plus sign stays a plus sign, because
    // fromPercentEncoding doesn't turn it into a space.
    QList<QPair<QString, QString>> fields;
    for (const QByteArray &pair : body.split('&')) {
        const int equals = pair.indexOf('=');
        fields.append({QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
            QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1)))});
    }
    return fields;
}

// Flattens albums to one comparable string, such as "Spirals:11|Ferns:12". An empty list gives an
// empty string, which is what the rows without albums expect.
QString albumsText(const QVector<GalleryAlbum> &albums)
{
    QStringList parts;
    for (const GalleryAlbum &album : albums)
        parts << album.name + QLatin1Char(':') + album.id;
    return parts.join(QLatin1Char('|'));
}

// A successful reply with ten fields. The blanks around the 7 are there to be trimmed, and
// logins_data derives further replies from this one by replacing its tags.
const QByteArray UserReply = "<?xml version=\"1.0\"?><cpg><userdata><user_id> 7 </user_id>"
                             "<user_name>anna</user_name><group_name>Registered</group_name>"
                             "<user_group_set>(2)</user_group_set>"
                             "<has_admin_access>0</has_admin_access>"
                             "<can_send_ecards>1</can_send_ecards>"
                             "<can_rate_pictures>1</can_rate_pictures>"
                             "<can_post_comments>1</can_post_comments>"
                             "<can_upload_pictures>1</can_upload_pictures>"
                             "<can_create_albums>0</can_create_albums></userdata></cpg>";

// One multipart part as received: its headers and body.
struct ReceivedPart
{
    // One entry per header line, in the order received and without the trailing carriage return.
    QList<QByteArray> headers;
    QByteArray body;
};

// Walks from delimiter to delimiter and takes the bytes between them as one part. A part that no
// further delimiter follows is left out, so a truncated body shows up as a wrong part count.
QList<ReceivedPart> splitMultipart(const QByteArray &contentType, const QByteArray &body)
{
    const int at = contentType.indexOf("boundary=");
    QByteArray boundary = contentType.mid(at + 9);
    // The header may quote the boundary while the delimiters in the body carry no quotes, so they
    // have to go before the search.
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    QList<ReceivedPart> parts;
    int pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes right after a delimiter mark the end of the whole body.
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF
        // The line break before a delimiter belongs to the delimiter. Searching for both together
        // keeps it out of the part's body, which the tests compare byte for byte.
        const int next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            break;
        const QByteArray chunk = body.mid(pos, next - pos);
        // Only the first blank line ends the headers, so binary content may hold the same four
        // bytes.
        const int split = chunk.indexOf("\r\n\r\n");
        ReceivedPart part;
        part.headers = chunk.left(split).split('\n');
        for (QByteArray &header : part.headers)
            header = header.trimmed();
        part.body = chunk.mid(split + 4);
        parts.append(part);
        // Skips just the line break, leaving pos on the next delimiter as the top of the loop
        // expects.
        pos = next + 2;
    }
    return parts;
}

} // namespace

// Qt Test runs each private slot as a test. A slot with the suffix _data runs before its namesake
// and fills the table whose rows that test fetches, so column names and types must agree between
// the two.
class TestGalleryApi : public QObject
{
    Q_OBJECT

private slots:
    void loginBodyBytes()
    {
        // Holds the characters that would break a form body if sent raw: the separators & and =,
        // then +, % and a space, and finally a two-byte and a three-byte UTF-8 character.
        const QString password = QStringLiteral("a&b=c+d%e f\u00e9\u20ac");
        const QByteArray body = loginBody(QStringLiteral("j\u00fcrgen x"), password);
        // A space has to become %20 and not +, and the field order is part of the comparison.
        QCOMPARE(body,
            QByteArray("lang=english&username=j%C3%BCrgen%20x&password=a%26b%3Dc%2Bd%25e%20f%C3%A9"
                       "%E2%82%AC&function=cpgAPI.userinfo&cat=0"));
        // Decoding gives the original texts back, which shows that the escaping loses nothing.
        const auto fields = decodeForm(body);
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields.at(1).second, QStringLiteral("j\u00fcrgen x"));
        QCOMPARE(fields.at(2).second, password);
        // Whatever the input, the body stays within visible ASCII: no blanks, control characters
        // or raw UTF-8 bytes.
        for (const char c : body)
            QVERIFY(c > 0x20 && c < 0x7f);
    }

    void bodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");
        // An empty password still sends its field, with nothing after the equals sign.
        QTest::newRow("empty password") << loginCheckBody("anna", "")
                                        << QByteArray("username=anna&password=&function="
                                                      "cpgAPI.userinfo&cat=0");
        QTest::newRow("wizard albums") << wizardAlbumListBody("anna", "pw", "3")
                                       << QByteArray("username=anna&password=pw&function="
                                                     "cpgAPI.catList&cat=3");
        // An empty user name drops both credential fields, so the password "pw" given here must
        // not appear in the body.
        QTest::newRow("browser categories, anonymous")
            << categoryListBody("", "pw", "0") << QByteArray("function=cpgAPI.catList&cat=0");
        QTest::newRow("browser categories") << categoryListBody("anna", "pw", "0")
                                            << QByteArray("username=anna&password=pw&function="
                                                          "cpgAPI.catList&cat=0");
        QTest::newRow("browser pictures, anonymous")
            << pictureListBody("", "", "12") << QByteArray("function=cpgAPI.albumList&aid=12");
        // The user name alone decides whether credentials are sent: with "anna" and no password
        // both fields are there, the second one empty.
        QTest::newRow("browser pictures") << pictureListBody("anna", "", "12")
                                          << QByteArray("username=anna&password=&function="
                                                        "cpgAPI.albumList&aid=12");
        // The album name is escaped like the credentials, so "My album" goes out as My%20album.
        QTest::newRow("album creation") << createAlbumBody("ofjjpcye", "s", "My album")
                                        << QByteArray("username=ofjjpcye&password=s&function="
                                                      "cpgAPI.createAlbum&new_alb_name=My%20album");
    }

    void bodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        QCOMPARE(body, expected);
    }

    void loginAddress()
    {
        const QUrl endpoint("https://gallery.example/coppermine/api/index.php");
        QVERIFY(loginUrl(endpoint).toString().endsWith("/coppermine/api/index.php?lang=english"));
        // A query already in the endpoint is kept and the language is appended with &, not with a
        // second question mark.
        QCOMPARE(loginUrl(QUrl("http://h/api.php?x=1")).toString(),
            QString("http://h/api.php?x=1&lang=english"));
    }

    void formHeadersOnTheWire_data()
    {
        // True selects FormHeaders::Browser and false FormHeaders::ContentTypeOnly; the same
        // request is sent both ways and only the header checks differ.
        QTest::addColumn<bool>("browser");
        QTest::newRow("form headers") << true;
        QTest::newRow("content type only") << false;
    }

    void formHeadersOnTheWire()
    {
        QFETCH(bool, browser);
        RequestCapture server;
        QVERIFY(server.start());
        QNetworkAccessManager manager;
        // The long credentials make a body of 863 bytes: 300 and 500 for the values and 63 for the
        // rest. It may reach the server in more than one read, and Content-Length has to match it.
        const QByteArray body = loginBody(QString(300, QLatin1Char('u')), QString(500, 'p'));
        QNetworkReply *reply = post(&manager, loginUrl(server.url()), body,
            browser ? ulk::FormHeaders::Browser : ulk::FormHeaders::ContentTypeOnly);
        QVERIFY(reply);
        // The wait runs the event loop, which the server needs as well, since it lives in this
        // same thread. A blocking wait would leave the request unanswered.
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
        reply->deleteLater();
        QCOMPARE(server.requestLine(),
            QByteArray("POST /coppermine/api/index.php?lang=english HTTP/1.1"));
        QCOMPARE(server.body(), body);
        QCOMPARE(server.header("Content-Length"), QByteArray::number(body.size()));
        QCOMPARE(server.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QStringList names;
        for (const auto &header : server.headers())
            names << QString::fromLatin1(header.first);
        // Setting the length by hand next to Qt's own handling could send it twice, so the header
        // is counted.
        QCOMPARE(names.count("Content-Length"), 1);
        if (browser) {
            // Only the relative order counts; other headers, such as Host, may stand between
            // these.
            const QStringList order {"User-Agent", "Accept", "Accept-Language", "Accept-Charset",
                "Connection", "Content-Type", "Content-Length"};
            // indexOf gives -1 for a header that wasn't sent, and -1 is never greater than last.
            // The one comparison therefore catches an absent header, even the first, as well as a
            // misplaced one.
            int last = -1;
            for (const QString &name : order) {
                const int at = names.indexOf(name);
                QVERIFY2(at > last, qPrintable(name + " out of order: " + names.join(',')));
                last = at;
            }
            QCOMPARE(server.header("User-Agent"),
                QByteArray("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:6.0.1) Gecko/20100101 "
                           "Firefox/6.0.1"));
            QCOMPARE(server.header("Accept-Charset"), QByteArray("ISO-8859-1,utf-8;q=0.7,*;q=0.7"));
        } else {
            // Qt's own user agent only.
            QVERIFY(!server.header("User-Agent").contains("Windows NT"));
            // Qt may send an Accept-Language of its own, so the value is checked here and not its
            // absence.
            QVERIFY(server.header("Accept-Language") != "en-us,en;q=0.5");
            QVERIFY(!names.contains("Accept-Charset"));
        }
    }

    // Both calls return null for an address that isn't http or https, here file, ftp and an empty
    // one, so callers have to check the reply before using it.
    void nothingSentToOtherSchemes()
    {
        QNetworkAccessManager manager;
        QVERIFY(!post(&manager, QUrl("file:///etc/passwd"), "x", ulk::FormHeaders::Browser));
        QVERIFY(!get(&manager, QUrl("ftp://example.org/a")));
        QVERIFY(!get(&manager, QUrl()));
    }

    void uploadParts()
    {
        RequestCapture server;
        QVERIFY(server.start());
        QNetworkAccessManager manager;
        Upload upload;
        upload.albumId = "12";
        upload.userName = QStringLiteral("anna \u00e9");
        upload.password = "p&=+ %";
        upload.title = "untitled";
        upload.description = QStringLiteral("Spiral \u2013 deep");
        upload.keywords = "a,b";
        upload.documentType = "smx";
        // The length is given because the data contains zero bytes. Without it the array would end
        // after "frac"; with it all 12 bytes count: 4 letters, 3 zeros, 0xc8 and 4 letters.
        upload.document = QByteArray("frac\0\0\0\xc8tail", 12);
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        upload.jpeg = encodeJpeg(image);
        // FF D8 is the marker each JPEG file starts with.
        QVERIFY(upload.jpeg.startsWith("\xff\xd8"));

        QHttpMultiPart *body = uploadBody(upload);
        QNetworkReply *reply = postUpload(&manager, server.url(), body);
        QVERIFY(reply);
        // The multipart body must outlive the transfer, because the manager reads from it while
        // sending. Making it a child of the reply ties its lifetime to the reply's.
        QCOMPARE(body->parent(), reply);
        QSignalSpy destroyed(body, &QObject::destroyed);
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
        // Deleted at once rather than with deleteLater, so that the spy can already see the body
        // go with its parent on the next line.
        delete reply;
        QCOMPARE(destroyed.count(), 1);

        QVERIFY(server.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QVERIFY(server.header("User-Agent").isEmpty()
            || !server.header("User-Agent").contains("Mozilla/5.0 (Windows"));
        const QList<ReceivedPart> parts
            = splitMultipart(server.header("Content-Type"), server.body());
        // Eight text fields, then the document and the picture.
        QCOMPARE(parts.size(), 10);
        const QList<QByteArray> names {"function", "aid", "username", "password", "title",
            "description", "keywords", "original_type"};
        const QList<QByteArray> bodies {"cpgAPI.upload", "12", upload.userName.toUtf8(), "p&=+ %",
            "untitled", upload.description.toUtf8(), "a,b", "smx"};
        // The names and bodies lists run in parallel, so the order of the fields is checked too.
        // Values are sent raw here: "p&=+ %" is not percent-encoded as it would be in a form body.
        for (int i = 0; i < names.size(); ++i) {
            // Comparing the full list of headers also shows that a text field carries no
            // Content-Type.
            QCOMPARE(parts.at(i).headers,
                QList<QByteArray>()
                    << "Content-Disposition: form-data; name=\"" + names.at(i) + "\"");
            QCOMPARE(parts.at(i).body, bodies.at(i));
        }
        // The file name is the title, a dot and the document type: "untitled" and "smx" give
        // untitled.smx.
        QCOMPARE(parts.at(8).headers,
            QList<QByteArray>() << "Content-Type: application/octet-stream"
                                << "Content-Disposition: form-data; name=\"original_file\"; "
                                   "filename=\"untitled.smx\"");
        // Equality over all 12 bytes proves that the zeros and 0xc8 pass through unchanged.
        QCOMPARE(parts.at(8).body, upload.document);
        // The picture's name comes from the same title, but its ending is jpg whatever the
        // document type is.
        QCOMPARE(parts.at(9).headers,
            QList<QByteArray>() << "Content-Type: image/jpeg"
                                << "Content-Disposition: form-data; name=\"file\"; "
                                   "filename=\"untitled.jpg\"");
        QCOMPARE(parts.at(9).body, upload.jpeg);
    }

    void hostileFileName()
    {
        // Quotes and backslashes get a backslash in front, while the line break and the control
        // characters 0x01 and U+0085 are dropped. The text after the line break stays, but only as
        // part of the name.
        QCOMPARE(quotedFileName(QStringLiteral("a\"b\\c\r\nContent-Type: x\x01\u0085.smx")),
            QByteArray("a\\\"b\\\\cContent-Type: x.smx"));

        RequestCapture server;
        QVERIFY(server.start());
        QNetworkAccessManager manager;
        Upload upload;
        // If the line break survived, "Evil: 1" would reach the server as a header line of its
        // own.
        upload.title = QStringLiteral("x\"\r\nEvil: 1");
        upload.documentType = "smx";
        upload.document = "doc";
        QHttpMultiPart *body = uploadBody(upload);
        // Both buffers are children of the body, so they live as long as it does and are deleted
        // with it.
        QCOMPARE(body->findChildren<QBuffer *>().size(), 2);
        QNetworkReply *reply = postUpload(&manager, server.url(), body);
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
        reply->deleteLater();
        const QList<ReceivedPart> parts
            = splitMultipart(server.header("Content-Type"), server.body());
        // The picture was left empty, yet its part is still sent, so the count stays at ten.
        QCOMPARE(parts.size(), 10);
        // splitMultipart cuts headers at line breaks, so an injected line would appear as a third
        // entry in this list.
        QCOMPARE(parts.at(8).headers,
            QList<QByteArray>() << "Content-Type: application/octet-stream"
                                << "Content-Disposition: form-data; name=\"original_file\"; "
                                   "filename=\"x\\\"Evil: 1.smx\"");
        QCOMPARE(parts.at(8).body, QByteArray("doc"));
    }

    void downloadAddresses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // A relative path replaces the last segment of the endpoint: index.php goes and
        // /coppermine/api/ stays.
        QTest::newRow("relative") << "albums/userpics/10001/thumb_a.jpg"
                                  << "https://g.example/coppermine/api/albums/userpics/10001/"
                                     "thumb_a.jpg";
        // A leading slash starts from the root of the host, dropping the endpoint's directories.
        QTest::newRow("rooted") << "/albums/a.smx"
                                << "https://g.example/albums/a.smx";
        // A full http address is taken as it is, even on another host.
        QTest::newRow("absolute http") << "http://cdn.example/a.jpg"
                                       << "http://cdn.example/a.jpg";
        // Schemes other than http and https are refused; an empty expectation stands for an
        // invalid address.
        QTest::newRow("file scheme") << "file:///etc/passwd"
                                     << "";
        QTest::newRow("other scheme") << "ftp://x/a"
                                      << "";
    }

    void downloadAddresses()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const QUrl url = downloadUrl(QUrl("https://g.example/coppermine/api/index.php"), path);
        // An invalid address is turned into an empty string first, so one comparison serves the
        // accepted and the refused rows.
        QCOMPARE(url.isValid() ? url.toString() : QString(), expected);
    }

    // Each body goes through two readers. The loggedIn and userName columns are for readLogin,
    // which needs a user record, and checked is for readLoginCheck, which is more lenient and also
    // accepts some replies without one.
    void logins_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<bool>("checked");
        QTest::newRow("success") << UserReply << true << "anna" << true;
        QByteArray two = UserReply;
        two.replace("</cpg>",
            "<userdata><user_id>8</user_id><user_name>\n  bert \n</user_name>"
            "<has_admin_access>1</has_admin_access></userdata></cpg>");
        // The later record wins, and the line breaks and blanks around "bert" are trimmed.
        QTest::newRow("two records keep the second") << two << true << "bert" << true;
        QByteArray refused = UserReply;
        refused.replace("<cpg>", "<cpg><error>Authentication failed</error>");
        // An error element outweighs the complete user record that follows it, for both readers.
        QTest::newRow("refused with records") << refused << false << "" << false;
        QTest::newRow("empty") << QByteArray() << false << "" << false;
        // Text that can't be parsed gives no user but still passes the lenient check; an empty
        // body passes neither.
        QTest::newRow("not xml") << QByteArray("<html><body>oops") << false << "" << true;
        QTest::newRow("no record") << QByteArray("<cpg><other/></cpg>") << false << "" << true;
        QTest::newRow("not found")
            << QByteArray("<html>404 Not Found</html>") << false << "" << false;
        // The record counts only when cpg is the root element, not when it lies deeper.
        QTest::newRow("record below another root")
            << QByteArray("<x><cpg><userdata><user_name>a</user_name></userdata></cpg></x>")
            << false << "" << true;
    }

    void logins()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, loggedIn);
        QFETCH(QString, userName);
        QFETCH(bool, checked);
        const std::optional<GalleryUser> user = readLogin(body);
        QCOMPARE(user.has_value(), loggedIn);
        // Without a user there is no name to compare, so the column is ignored in those rows.
        if (user)
            QCOMPARE(user->userName, userName);
        QCOMPARE(readLoginCheck(body), checked);
    }

    void userRecordFields()
    {
        const std::optional<GalleryUser> user = readLogin(UserReply);
        QVERIFY(user);
        // The reply has " 7 " here, so this checks the trimming.
        QCOMPARE(user->userId, QString("7"));
        QCOMPARE(user->groupName, QString("Registered"));
        QCOMPARE(user->userGroupSet, QString("(2)"));
        QVERIFY(!user->hasAdminAccess());
        QCOMPARE(user->uploadPictures, QString("1"));
        // One property for each of the ten fields in UserReply, in the same order:
        // has_admin_access is the fifth there and so has index 4.
        QCOMPARE(user->properties().size(), 10);
        QCOMPARE(user->properties().at(4).first, QByteArray("hasAdminAccess"));
        QCOMPARE(user->properties().last().first, QByteArray("canCreateAlbums"));
        GalleryUser admin;
        // Rights are granted by whatever isn't a known negative, which is why "yes" counts. An
        // empty value, "0" and "false" in either case deny them.
        for (const char *value : {"1", "true", "yes"}) {
            admin.adminAccess = value;
            QVERIFY2(admin.hasAdminAccess(), value);
        }
        for (const char *value : {"", "0", "false", "FALSE"}) {
            admin.adminAccess = value;
            QVERIFY2(!admin.hasAdminAccess(), value);
        }
    }

    void wizardAlbums_data()
    {
        // Two categories lie inside cats and one directly below cpg. The names hold quotes,
        // escaped characters and query syntax, so a lookup that pasted a name into a query would
        // break or pick the wrong albums.
        const QByteArray reply
            = "<cpg><cats>"
              "<cat><name>O'Brien \"Bob\" &amp; Co</name><id>3</id>"
              "<album><name> Mine &lt;1&gt; </name><id>31</id></album>"
              "<album><name>Second</name><id>32</id></album></cat>"
              "<cat><name>anna</name><id>4</id><album><name>Hers</name><id>41</id></album></cat>"
              "</cats><cat><name>x')] | //album | a[('</name>"
              "<album><name>Trap</name><id>99</id></album></cat></cpg>";
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("albums");
        // Someone who isn't an administrator gets only the albums of the category bearing their
        // name. Entities are decoded and blanks trimmed, so " Mine &lt;1&gt; " comes out as "Mine
        // <1>".
        QTest::newRow("quote and apostrophe") << reply << false << "O'Brien \"Bob\" & Co"
                                              << "Mine <1>:31|Second:32";
        QTest::newRow("other user") << reply << false << "anna"
                                    << "Hers:41";
        // The name is compared as plain text; read as a condition it would be true for all
        // categories and list every album.
        QTest::newRow("injection attempt") << reply << false << "x' or '1'='1"
                                           << "";
        // For an administrator the user name plays no part: "nobody" matches no category and still
        // gets all four albums, in document order.
        QTest::newRow("admin") << reply << true << "nobody"
                               << "Mine <1>:31|Second:32|Hers:41|Trap:99";
        QTest::newRow("no albums") << QByteArray("<cpg/>") << true << "anna"
                                   << "";
        QTest::newRow("not xml") << QByteArray("garbage") << true << "anna"
                                 << "";
    }

    void wizardAlbums()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, admin);
        QFETCH(QString, user);
        QFETCH(QString, albums);
        QCOMPARE(albumsText(readWizardAlbums(body, admin, user)), albums);
    }

    void categories()
    {
        // The second category sits inside a group element, so categories have to be found below
        // the top level too.
        const QByteArray reply = "<cpg><cat><name> Fractals </name><id>1</id>"
                                 "<album><name>Spirals</name><id>11</id></album>"
                                 "<album><name>Ferns</name><id>12</id></album></cat>"
                                 "<group><cat><name>Empty</name><id>2</id></cat></group></cpg>";
        const QVector<GalleryCategory> categories = readCategories(reply);
        QCOMPARE(categories.size(), 2);
        QCOMPARE(categories.at(0).name, QString("Fractals"));
        QCOMPARE(categories.at(0).id, QString("1"));
        QCOMPARE(albumsText(categories.at(0).albums), QString("Spirals:11|Ferns:12"));
        QCOMPARE(categories.at(1).name, QString("Empty"));
        // A category without albums is kept, with an empty list.
        QVERIFY(categories.at(1).albums.isEmpty());
        QVERIFY(readCategories("<html/>").isEmpty());
    }

    void pictures()
    {
        // Three pictures, of which only the first names an original document; the second has just
        // blanks there and the third has no such element.
        const QByteArray reply
            = "<cpg><album><picture><id>5</id><owner>anna</owner><title>T</title>"
              "<caption>C</caption><keywords>k</keywords><rating>4</rating>"
              "<filepath>  albums/userpics/10001/ \n</filepath><image> a.jpg </image>"
              "<imagesize>10</imagesize><total_imagesize>20</total_imagesize>"
              "<original>a.smx</original><original_type>smx</original_type>"
              "<url_prefix>0</url_prefix><position>1</position></picture>"
              "<picture><id>6</id><filepath>p/</filepath><image>b.jpg</image>"
              "<original>  </original></picture>"
              "<picture><id>7</id><filepath>p/</filepath><image>c.jpg</image></picture>"
              "</album></cpg>";
        const QVector<GalleryPicture> pictures = readPictures(reply);
        // Pictures without an original are dropped, and blanks count as none.
        QCOMPARE(pictures.size(), 1);
        const GalleryPicture &picture = pictures.first();
        QCOMPARE(picture.id, QString("5"));
        QCOMPARE(picture.owner, QString("anna"));
        QCOMPARE(picture.rating, QString("4"));
        QCOMPARE(picture.totalImagesize, QString("20"));
        QCOMPARE(picture.originalType, QString("smx"));
        QCOMPARE(picture.position, QString("1"));
        // Both paths join filepath with a file name, the thumbnail adding thumb_ in between. They
        // come out right only if the blanks and the line break in the reply were trimmed.
        QCOMPARE(picture.thumbnailPath(), QString("albums/userpics/10001/thumb_a.jpg"));
        QCOMPARE(picture.documentPath(), QString("albums/userpics/10001/a.smx"));
    }

    void createdAlbum_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("id");
        // The first album has no id and is passed over. The next one is nested deeper but
        // complete, so its 77 wins over the later 78.
        QTest::newRow("first complete")
            << QByteArray("<cpg><album><name>New</name></album>"
                          "<x><album><name>New</name><id> 77 </id></album></x>"
                          "<album><name>Later</name><id>78</id></album></cpg>")
            << "77";
        // An id element with nothing in it is as good as none.
        QTest::newRow("none complete")
            << QByteArray("<cpg><album><name>New</name><id></id></album></cpg>") << "";
        QTest::newRow("refused") << QByteArray("<cpg><error>no</error></cpg>") << "";
        QTest::newRow("empty") << QByteArray() << "";
    }

    void createdAlbum()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, id);
        const std::optional<QString> created = readCreatedAlbumId(body);
        QCOMPARE(created.value_or(QString()), id);
        // Failure has to be an empty optional; a present but empty id would pass the comparison
        // above and fail here.
        QCOMPARE(created.has_value(), !id.isEmpty());
    }

    void uploadResult_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeded");
        // Success means that the status contains "ok" in either case, so "OK" and " upload ok "
        // both count.
        QTest::newRow("OK") << QByteArray("<uploader><status>OK</status></uploader>") << true;
        QTest::newRow("ok in text")
            << QByteArray("<uploader><status> upload ok </status></uploader>") << true;
        QTest::newRow("failed") << QByteArray("<uploader><status>error</status></uploader>")
                                << false;
        // The status counts only below an uploader root, even when its text is right.
        QTest::newRow("other root") << QByteArray("<cpg><status>ok</status></cpg>") << false;
        QTest::newRow("no status") << QByteArray("<uploader/>") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void uploadResult()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeded);
        QCOMPARE(readUploadSucceeded(body), succeeded);
    }

    void hostileReplies()
    {
        // Entity expansion and huge bodies give nothing, quietly.
        QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE cpg [<!ENTITY a \"aaaaaaaaaa\">";
        // Nine entities follow, each made of ten references to the one before. The first stands
        // for 10 characters, e0 for 100 and e8 for 10 to the power of 10, so expanding the name in
        // full would exhaust memory.
        QByteArray previous = "a";
        for (int i = 0; i < 9; ++i) {
            const QByteArray name = "e" + QByteArray::number(i);
            laughs += "<!ENTITY " + name + " \"" + QByteArray("&" + previous + ";").repeated(10)
                + "\">";
            previous = name;
        }
        laughs += "]><cpg><cat><name>&" + previous
            + ";</name><album><name>x</name><id>1</id>"
              "</album></cat></cpg>";
        // The parser may reject the document or leave the name unexpanded, so none or one category
        // is fine. What matters is that the call returns.
        QVERIFY(readCategories(laughs).size() <= 1);
        QTemporaryFile secret;
        QVERIFY(secret.open());
        secret.write("local secret");
        // The text must be on disk before the parser could open the file by its name; otherwise
        // the check below would pass for the wrong reason.
        secret.flush();
        const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE cpg [<!ENTITY x SYSTEM \""
            + QUrl::fromLocalFile(secret.fileName()).toEncoded()
            + "\">]><cpg><cat><name>&x;</name><id>1</id></cat></cpg>";
        // An empty result passes as well, since refusing the document also keeps the file's text
        // out.
        for (const GalleryCategory &category : readCategories(external))
            QVERIFY(!category.name.contains("local secret"));
        // The category after the 5 MiB of blanks is well formed, so only the size of the body can
        // make the result empty.
        QByteArray huge
            = "<cpg>" + QByteArray(int(5 * 1024 * 1024), ' ') + "<cat><name>a</name></cat></cpg>";
        QVERIFY(readCategories(huge).isEmpty());
        QByteArray many = "<cpg>";
        // Each category takes 25 bytes, about 250 KB in all and far below the size tested above,
        // so here the count is what matters.
        for (int i = 0; i < 10100; ++i)
            many += "<cat><name>c</name></cat>";
        many += "</cpg>";
        // Too many categories are cut off at 10000 rather than refused altogether.
        QCOMPARE(readCategories(many).size(), 10000);
    }
};

// Supplies main with the application object that the network tests need for their event loop. The
// moc file is included after it because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestGalleryApi)
#include "tst_galleryapi.moc"
