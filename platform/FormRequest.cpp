#include "platform/FormRequest.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <limits>
#include <memory>

namespace ulk {

namespace {

QByteArray encodeFormText(const QString &text)
{
    // Unreserved characters stay as they are; everything else, "+" and
    // "%" included, is percent-encoded.
    return QUrl::toPercentEncoding(text);
}

// Qt's manager also reads local files and data: addresses; these requests
// go to the web or nowhere (an empty address fails at once). Credentials
// never follow a redirect to another address.
QNetworkRequest webRequest(const QUrl &url)
{
    QNetworkRequest request(isWebUrl(url) ? url : QUrl());
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

// Left to itself Qt asks for gzip and inflates a compressed body whole as
// it arrives, before any reader can hold it to a size cap: a megabyte can
// become a gigabyte. Asked this way, a server sends the body as it is, and
// one compressed all the same reaches the reader unread, within the cap.
void askForPlainBody(QNetworkRequest &request)
{
    request.setRawHeader("Accept-Encoding", "identity");
}

// A connection that failed or broke off leaves at best part of a body;
// an answer of the server with an error status is still its answer.
bool brokenTransfer(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

} // namespace

QByteArray encodeFormFields(const FormFields &fields)
{
    QByteArray body;
    for (const auto &field : fields) {
        if (!body.isEmpty())
            body += '&';
        body += encodeFormText(field.first);
        body += '=';
        body += encodeFormText(field.second);
    }
    return body;
}

QNetworkRequest makeFormRequest(const QUrl &url, const QByteArray &body, FormHeaders headers)
{
    QNetworkRequest request = webRequest(url);
    // Ahead of the form headers: Qt moves Content-Length to the end of the
    // list when it sends, and the form headers stay together in their order.
    askForPlainBody(request);
    if (headers == FormHeaders::Browser) {
        request.setRawHeader("User-Agent",
            "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:6.0.1) Gecko/20100101 Firefox/6.0.1");
        request.setRawHeader(
            "Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        request.setRawHeader("Accept-Language", "en-us,en;q=0.5");
        request.setRawHeader("Accept-Charset", "ISO-8859-1,utf-8;q=0.7,*;q=0.7");
        request.setRawHeader("Connection", "keep-alive");
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
        request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    } else {
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    }
    return request;
}

QNetworkRequest makeGetRequest(const QUrl &url)
{
    QNetworkRequest request = webRequest(url);
    askForPlainBody(request);
    return request;
}

QNetworkRequest makeUploadRequest(const QUrl &url)
{
    return makeGetRequest(url);
}

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QByteArray waitForReplyBody(QNetworkReply *reply, int ms, qint64 maxBytes)
{
    if (!reply)
        return QByteArray();
    // No byte array holds more; a larger cap would overflow the sums below.
    maxBytes = qBound<qint64>(0, maxBytes, std::numeric_limits<int>::max() - 1);
    // The loop below runs timers and network events, and whoever owns the
    // reply or its manager may delete either meanwhile.
    const QPointer<QNetworkReply> guard(reply);
    QByteArray body;
    bool tooLarge = false;
    bool timedOut = false;
    bool finished = !reply->isRunning();
    QNetworkReply::NetworkError error = reply->error();

    // Reads what has arrived; one byte past the cap is enough to know.
    auto drain = [&]() {
        if (tooLarge || !guard)
            return;
        const qint64 room = maxBytes - body.size() + 1;
        if (reply->bytesAvailable() > 0 && room > 0)
            body += reply->read(room);
        if (body.size() > maxBytes) {
            tooLarge = true;
            body.clear();
            if (reply->isRunning())
                reply->abort();
        }
    };

    if (!finished) {
        // Qt keeps no more than this much unread, so a huge body is refused
        // before it is held whole.
        reply->setReadBufferSize(qBound<qint64>(64 * 1024, maxBytes + 1, 1024 * 1024));
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&]() {
            timedOut = true;
            if (guard)
                guard->abort();
            loop.quit();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
        // The rest of the body is taken at once: the reply may be gone by
        // the time the loop returns.
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&]() {
            drain();
            finished = true;
            error = reply->error();
            loop.quit();
        });
        QObject::connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
        timer.start(qMax(0, ms));
        drain();
        if (guard && reply->isRunning() && !tooLarge)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (guard) {
        // The loop also ends when the application quits: what has come so
        // far is no whole answer.
        if (reply->isRunning()) {
            timedOut = true;
            reply->abort();
        }
        drain();
        finished = true;
        error = reply->error();
    }
    // A reply deleted before it finished brought no whole answer.
    if (!finished || timedOut || tooLarge || brokenTransfer(error))
        return QByteArray();
    return body;
}

} // namespace ulk
