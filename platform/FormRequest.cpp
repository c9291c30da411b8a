#include "platform/FormRequest.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

namespace ulk {

namespace {

QByteArray encodeFormText(const QString &text)
{
    // Unreserved characters stay as they are; everything else, "+" and
    // "%" included, is percent-encoded.
    return QUrl::toPercentEncoding(text);
}

void setRequestPolicies(QNetworkRequest &request)
{
    // Credentials never follow a redirect to another address.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
}

// A connection that failed or broke off leaves at best part of a body;
// an answer of the server with an error status is still its answer.
bool brokenTransfer(QNetworkReply *reply)
{
    const QNetworkReply::NetworkError error = reply->error();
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
    QNetworkRequest request(url);
    setRequestPolicies(request);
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
    QNetworkRequest request(url);
    setRequestPolicies(request);
    return request;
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
    maxBytes = qMax<qint64>(0, maxBytes);
    QByteArray body;
    bool tooLarge = false;
    bool timedOut = false;

    // Reads what has arrived; one byte past the cap is enough to know.
    auto drain = [&]() {
        if (tooLarge)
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

    if (reply->isRunning()) {
        // Qt keeps no more than this much unread, so a huge body is refused
        // before it is held whole.
        reply->setReadBufferSize(qBound<qint64>(64 * 1024, maxBytes + 1, 1024 * 1024));
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&]() {
            timedOut = true;
            reply->abort();
            loop.quit();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        timer.start(qMax(0, ms));
        drain();
        if (reply->isRunning() && !tooLarge)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    drain();
    if (timedOut || tooLarge || brokenTransfer(reply))
        return QByteArray();
    return body;
}

} // namespace ulk
