// Form encoding and requests, the bounded wait for a reply against a real
// local HTTP server, and the reachability check of the gallery's endpoint.

#include "platform/FormRequest.h"
#include "platform/NetworkConnectivity.h"
#include "platform/NetworkTimeouts.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Answers every request on 127.0.0.1 the way its mode says.
class LocalServer : public QTcpServer
{
public:
    // Hang takes the request and stays silent, Large sends 3 MiB, Deflated sends 8 MiB in
    // compressed form, BrokenOff closes in the middle of the body, and ErrorPage is a complete
    // reply with status 404.
    enum Mode { Answer, Hang, Large, Deflated, BrokenOff, ErrorPage };

    explicit LocalServer(Mode mode)
        : m_mode(mode)
    {
        connect(this, &QTcpServer::newConnection, this, [this]() {
            // One signal may stand for several waiting connections, so the loop takes them until
            // none is left. The sockets belong to the server and go with it.
            while (QTcpSocket *socket = nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { serve(socket); });
            }
        });
    }

    // Port 0 lets the system pick a free port. The url() is therefore of use only after start()
    // has succeeded.
    bool start() { return listen(QHostAddress::LocalHost, 0); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(serverPort())); }

    // Counts requests that arrived whole, not connections, so a test can tell that its request
    // really reached the server.
    int requests = 0;

private:
    // A request may arrive in pieces, and each piece raises readyRead. The bytes so far are kept
    // as a property of the socket, and nothing is answered until the headers and the announced
    // body are complete. The "served" property keeps later data on the same socket from causing a
    // second answer.
    void serve(QTcpSocket *socket)
    {
        QByteArray data = socket->property("data").toByteArray() + socket->readAll();
        socket->setProperty("data", data);
        // The whole request first: closing on unread bytes resets the
        // connection.
        const int end = data.indexOf("\r\n\r\n");
        if (end < 0 || socket->property("served").toBool())
            return;
        const QRegularExpression length(QStringLiteral("(?i)\r\ncontent-length:\\s*(\\d+)"));
        const QRegularExpressionMatch match = length.match(QString::fromLatin1(data.left(end)));
        // The 4 is the blank line that ends the headers. The body "function=cpgAPI.userinfo" has
        // 24 bytes, so with the blank line found at 200 the request is complete at 228 bytes. A
        // request without a Content-Length counts as complete at the blank line.
        if (match.hasMatch() && data.size() - end - 4 < match.captured(1).toInt())
            return;
        socket->setProperty("served", true);
        ++requests;
        switch (m_mode) {
        case Hang:
            // The socket stays open, so the client sees neither data nor an end and only its own
            // time limit can finish the reply.
            return;
        case Answer:
            respond(socket, "<cpg>ok</cpg>");
            break;
        case BrokenOff:
            // Announces 1000 bytes and sends 5, so the client can tell that the reply is
            // incomplete.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n<cpg>");
            socket->disconnectFromHost();
            break;
        case ErrorPage:
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n"
                          "\r\nNot Found");
            socket->disconnectFromHost();
            break;
        case Large:
            respond(socket, QByteArray(3 * 1024 * 1024, 'x'));
            break;
        case Deflated: {
            // Small on the wire, large once inflated.
            const QByteArray inflated(8 * 1024 * 1024, 'y');
            // qCompress puts a four-byte length of its own before the zlib stream. HTTP's deflate
            // coding is the zlib stream alone, so those four bytes are cut off.
            respond(socket, qCompress(inflated, 9).mid(4), "Content-Encoding: deflate\r\n");
            break;
        }
        }
    }

    void respond(QTcpSocket *socket, const QByteArray &body, const QByteArray &extra = {})
    {
        // Content-Length is the size on the wire, which for Deflated is the compressed size.
        // disconnectFromHost closes only after the pending bytes are written, so even the 3 MiB
        // body goes out whole.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n" + extra
            + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    Mode m_mode;
};

// The same bytes go to the request and to post(), because the browser headers include a
// Content-Length that must match the body. The caller disposes of the reply.
QNetworkReply *postTo(QNetworkAccessManager &manager, const QUrl &url)
{
    const QByteArray body = ulk::encodeFormFields({{"function", "cpgAPI.userinfo"}});
    return manager.post(ulk::makeFormRequest(url, body, ulk::FormHeaders::Browser), body);
}

} // namespace

class TestNetworkHelpers : public QObject
{
    Q_OBJECT

private slots:
    void encoding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("encoded");
        // Letters, digits and "-._~" stay as they are, and everything else in these rows becomes
        // %XX of its UTF-8 bytes. A space is %20 and not "+", and the euro sign gives three bytes,
        // E2 82 AC.
        QTest::newRow("plain") << "abcXYZ019-._~" << QByteArray("abcXYZ019-._~");
        QTest::newRow("space") << "a b" << QByteArray("a%20b");
        QTest::newRow("separators") << "&=+%" << QByteArray("%26%3D%2B%25");
        QTest::newRow("non-ASCII")
            << QStringLiteral("\u00e9\u20ac") << QByteArray("%C3%A9%E2%82%AC");
        QTest::newRow("control") << QStringLiteral("a\r\n\t\x01") << QByteArray("a%0D%0A%09%01");
        QTest::newRow("empty") << "" << QByteArray("");
    }

    void encoding()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, encoded);
        QCOMPARE(ulk::encodeFormFields({{"name", value}}), "name=" + encoded);
        // Decoding the expected text must give the value back, which also guards the table itself
        // against typing errors.
        QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(encoded)), value);
    }

    void fieldOrder()
    {
        // Fields keep the order they were given in and are not sorted by name. An empty value
        // still leaves "a=", and names are encoded like values.
        QCOMPARE(ulk::encodeFormFields({{"b", "2"}, {"a", ""}, {"c d", "3"}}),
            QByteArray("b=2&a=&c%20d=3"));
        QCOMPARE(ulk::encodeFormFields({}), QByteArray());
    }

    void formRequests()
    {
        const QByteArray body = "username=a&password=";
        const QNetworkRequest browser
            = ulk::makeFormRequest(QUrl("https://g.example/api"), body, ulk::FormHeaders::Browser);
        // rawHeaderList() keeps the order in which headers were set, so this fixes the order as
        // well as the set of headers.
        QCOMPARE(browser.rawHeaderList(),
            QList<QByteArray>({"User-Agent", "Accept", "Accept-Language", "Accept-Charset",
                "Connection", "Content-Type", "Content-Length"}));
        // The length is that of the encoded body, 20 bytes here.
        QCOMPARE(browser.rawHeader("Content-Length"), QByteArray::number(body.size()));
        QCOMPARE(browser.rawHeader("Accept"),
            QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
        QCOMPARE(browser.rawHeader("Accept-Language"), QByteArray("en-us,en;q=0.5"));
        QCOMPARE(browser.rawHeader("Connection"), QByteArray("keep-alive"));
        // With the manual policy the network manager hands a redirect back as the reply instead of
        // following it with the form data.
        QCOMPARE(browser.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
            int(QNetworkRequest::ManualRedirectPolicy));

        const QNetworkRequest plain = ulk::makeFormRequest(
            QUrl("https://g.example/api"), body, ulk::FormHeaders::ContentTypeOnly);
        QCOMPARE(plain.rawHeaderList(), QList<QByteArray>({"Content-Type"}));
        QCOMPARE(plain.rawHeader("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(ulk::makeGetRequest(QUrl("https://g.example/a.jpg")).rawHeaderList().size(), 0);
    }

    void webUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://g.example/api" << true;
        // QUrl turns the scheme into lower case, so capitals make no difference.
        QTest::newRow("http") << "HTTP://127.0.0.1:8080/api" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("data") << "data:text/plain,x" << false;
        QTest::newRow("relative") << "albums/a.jpg" << false;
        QTest::newRow("empty") << "" << false;
    }

    void webUrls()
    {
        QFETCH(QString, url);
        QFETCH(bool, web);
        QCOMPARE(ulk::isWebUrl(QUrl(url)), web);
    }

    void replyFinished()
    {
        LocalServer server(LocalServer::Answer);
        QVERIFY(server.start());
        QNetworkAccessManager manager;
        QNetworkReply *reply = postTo(manager, server.url());
        // The cap of 1024 is far above the 13 bytes of the body, and the 30 seconds are only an
        // upper bound: the wait ends as soon as the reply does.
        const QByteArray body = ulk::waitForReplyBody(reply, 30000, 1024);
        QCOMPARE(body, QByteArray("<cpg>ok</cpg>"));
        QVERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        // Already finished: nothing more to wait for or read.
        QCOMPARE(ulk::waitForReplyBody(reply, 30000, 1024), QByteArray());
        reply->deleteLater();
        QCOMPARE(ulk::waitForReplyBody(nullptr, 10, 10), QByteArray());
    }

    void failedReplies_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("body");
        // The five bytes that did arrive are not handed out, since a partial body could pass for a
        // whole one. An error page is complete, so its text is returned although error() is set; a
        // caller has to look at error() and not only at the body.
        QTest::newRow("broken off") << int(LocalServer::BrokenOff) << QByteArray();
        QTest::newRow("error page") << int(LocalServer::ErrorPage) << QByteArray("Not Found");
    }

    void failedReplies()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, body);
        LocalServer server(static_cast<LocalServer::Mode>(mode));
        QVERIFY(server.start());
        QNetworkAccessManager manager;
        QNetworkReply *reply = postTo(manager, server.url());
        QCOMPARE(ulk::waitForReplyBody(reply, 30000, 1024), body);
        QVERIFY(reply->error() != QNetworkReply::NoError);
        reply->deleteLater();

        // The port is read before close(), because a server that no longer listens reports port 0.
        // The next request then goes to a port where nobody answers and is refused.
        quint16 port = server.serverPort();
        server.close();
        QNetworkReply *refused
            = postTo(manager, QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        QCOMPARE(ulk::waitForReplyBody(refused, 30000, 1024), QByteArray());
        refused->deleteLater();
    }

    void hungReplyIsAborted()
    {
        LocalServer server(LocalServer::Hang);
        QVERIFY(server.start());
        QNetworkAccessManager manager;
        QNetworkReply *reply = postTo(manager, server.url());
        // After 300 ms the wait aborts the reply itself, which is why the reply is finished and
        // carries OperationCanceledError instead of running on in the background.
        const QByteArray body = ulk::waitForReplyBody(reply, 300, 1024);
        QVERIFY(body.isEmpty());
        QVERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        QCOMPARE(server.requests, 1);
        reply->deleteLater();
    }

    void oversizedReplyGivesNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("long body") << int(LocalServer::Large);
        // Eight MiB of one repeated byte shrink to a few kilobytes, so the announced length is far
        // below the cap. This row passes only if the cap counts inflated bytes.
        QTest::newRow("compressed body") << int(LocalServer::Deflated);
    }

    void oversizedReplyGivesNothing()
    {
        QFETCH(int, mode);
        LocalServer server(static_cast<LocalServer::Mode>(mode));
        QVERIFY(server.start());
        QNetworkAccessManager manager;
        QNetworkReply *reply = postTo(manager, server.url());
        // The cap is 1 MiB, against bodies of 3 MiB and 8 MiB. The result is empty and not cut to
        // the cap, so no caller works on half a document.
        const QByteArray body = ulk::waitForReplyBody(reply, 30000, 1024 * 1024);
        QVERIFY(body.isEmpty());
        QVERIFY(reply->isFinished());
        reply->deleteLater();

        // The same reply within a larger cap arrives whole.
        QNetworkReply *again = postTo(manager, server.url());
        const QByteArray whole = ulk::waitForReplyBody(again, 30000, 16 * 1024 * 1024);
        // The expected size for Deflated is the inflated one: QNetworkAccessManager unpacks the
        // body itself as long as the request sets no Accept-Encoding of its own.
        QCOMPARE(whole.size(), mode == LocalServer::Large ? 3 * 1024 * 1024 : 8 * 1024 * 1024);
        again->deleteLater();
    }

    void listeningPortIsReachable()
    {
        QTcpServer server;
        // Listening is enough, because the system completes incoming connections even before the
        // server accepts them.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        ulk::NetworkConnectivity connectivity;
        connectivity.setTarget(QUrl(QStringLiteral("http://127.0.0.1:%1/coppermine/api/index.php")
                                        .arg(server.serverPort())));
        QVERIFY(connectivity.check(NetworkTimeouts::AccountsConnectivityMs));
        // Here the host is a name that has to be resolved first, while the server listens on the
        // IPv4 loopback address only.
        QVERIFY(ulk::NetworkConnectivity::canConnect("localhost", server.serverPort(), 20000));
    }

    void closedPortFailsFast()
    {
        quint16 port = 0;
        {
            // The server lives only in this block. Its port was free a moment ago and is closed
            // again by the time of the check.
            QTcpServer server;
            QVERIFY(server.listen(QHostAddress::LocalHost, 0));
            port = server.serverPort();
        }
        ulk::NetworkConnectivity connectivity;
        connectivity.setTarget(QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(port)));
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(!connectivity.check(60000));
        // Refused at once, not after the whole time.
        QVERIFY(elapsed.elapsed() < 30000);
    }

    void unusableTargets_data()
    {
        QTest::addColumn<QString>("url");
        // Both targets lack something to connect to: the first a host, the second a port, as the
        // address names none and its scheme has no default here. The answer must be no and not a
        // guess.
        QTest::newRow("no host") << "http:///api";
        QTest::newRow("unknown scheme without port") << "gopher://127.0.0.1/x";
    }

    void unusableTargets()
    {
        QFETCH(QString, url);
        ulk::NetworkConnectivity connectivity;
        connectivity.setTarget(QUrl(url));
        QVERIFY(!connectivity.check(20000));
    }

    void checkFunctionStillAnswers()
    {
        ulk::NetworkConnectivity connectivity;
        connectivity.setTarget(QUrl("http://127.0.0.1:1/api"));
        // The function is static and serves every NetworkConnectivity object, and it takes
        // precedence over the target. An empty function brings the real check back; left in place,
        // it would answer for the tests that follow.
        ulk::NetworkConnectivity::setCheckFunction([](int) { return true; });
        QVERIFY(connectivity.check(10));
        ulk::NetworkConnectivity::setCheckFunction({});
    }
};

QTEST_MAIN(TestNetworkHelpers)
#include "tst_networkhelpers.moc"
