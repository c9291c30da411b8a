#ifndef GALLERYREQUEST_H
#define GALLERYREQUEST_H

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

using HttpHeader = QPair<QByteArray, QByteArray>;
using HttpHeaderList = QList<HttpHeader>;
using FormField = QPair<QString, QString>;

// One part of a multipart/form-data body, as it arrived.
struct GalleryMultipartPart
{
    QString name;
    QString fileName;
    bool hasFileName = false;
    HttpHeaderList headers; // in the order sent
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
};

// One HTTP request as the server received it: the raw bytes and what was read
// from them. Tests inspect these to see exactly what a client sent.
struct GalleryRequest
{
    QByteArray raw; // request line, headers and body, byte for byte
    QByteArray method;
    QByteArray target; // as in the request line
    QString path; // percent-decoded, without the query
    QByteArray query; // raw, without the "?"
    QList<FormField> queryItems; // decoded
    QByteArray version;
    HttpHeaderList headers; // in the order sent
    QByteArray body;
    QList<FormField> formFields; // decoded form body, in order
    QList<GalleryMultipartPart> parts; // multipart body, in order

    // The first header of that name, compared case-insensitively.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // A form field's value, else the body of a multipart part of that name as
    // UTF-8 text; empty when there is neither.
    QString field(const QString &name) const;
    bool hasField(const QString &name) const;
    const GalleryMultipartPart *part(const QString &name) const;
    // The "function" field: which gallery call this is.
    QString function() const { return field(QStringLiteral("function")); }
};

Q_DECLARE_METATYPE(GalleryRequest)

namespace GalleryForm {

// Decodes an application/x-www-form-urlencoded text: fields split at "&", name
// and value at the first "=", "+" read as a space, then percent-decoded and
// read as UTF-8. Empty pieces between two "&" are skipped.
QList<FormField> decode(const QByteArray &encoded);

// The value of a parameter of a header such as Content-Type or
// Content-Disposition ("boundary", "name", "filename"), unquoted; found is
// set to whether the parameter is there.
QByteArray headerParameter(
    const QByteArray &value, const QByteArray &parameter, bool *found = nullptr);

// Splits a multipart body (RFC 2046 / RFC 7578) at the boundary. False when
// the body is not well formed (no opening or closing delimiter, a part
// without its header block); parts then holds what was read before.
bool splitMultipart(const QByteArray &body, const QByteArray &boundary,
    QList<GalleryMultipartPart> *parts, QString *error = nullptr);

} // namespace GalleryForm

#endif // GALLERYREQUEST_H
