#ifndef ULK_FORMREQUEST_H
#define ULK_FORMREQUEST_H

#include <QByteArray>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVector>

class QNetworkReply;

namespace ulk {

// Fields of a form body, in the order they are sent.
using FormFields = QVector<QPair<QString, QString>>;

// name=value pairs joined by "&": UTF-8, percent-encoded as
// application/x-www-form-urlencoded wants it, with a space as %20 and "&",
// "=", "+", "%" and every byte outside printable ASCII always encoded. An
// empty value still gives "name=".
QByteArray encodeFormFields(const FormFields &fields);

enum class FormHeaders {
    // The raw headers of a browser's form post, in their fixed order, ending
    // with Content-Type and Content-Length.
    Browser,
    // Only Content-Type (the network layer adds the length).
    ContentTypeOnly,
};

// A POST request for a form body. TLS errors are never ignored, and no
// redirect is followed, since these requests carry credentials.
QNetworkRequest makeFormRequest(const QUrl &url, const QByteArray &body, FormHeaders headers);

// A plain GET request with no header of its own and no redirect followed.
QNetworkRequest makeGetRequest(const QUrl &url);

// True for an http or https address, the only ones the gallery code sends to.
bool isWebUrl(const QUrl &url);

// Waits in a local event loop that excludes user input until reply has
// finished, for at most ms milliseconds; a reply still running then is
// aborted. The body is read as it arrives, at most maxBytes (counted after
// decompression): a longer body aborts the reply. Returns the body, or an
// empty array after a time-out, an oversized body, a connection that failed
// or broke off, or a null reply. A server's error page is returned as it
// stands. The
// body is consumed from the reply; the caller still owns and disposes of
// the reply (deleteLater()).
QByteArray waitForReplyBody(QNetworkReply *reply, int ms, qint64 maxBytes);

} // namespace ulk

#endif // ULK_FORMREQUEST_H
