/*
 * Finds headers, fields and parts in a received request and decodes the two kinds of form body,
 * URL-encoded text and multipart. The GalleryForm functions turn raw bytes into lists; the
 * request's methods only search such lists and return the first match, so the order sent decides
 * between duplicates. splitMultipart leans on the same helpers as outside callers: it reads each
 * part's headers, then takes name and filename from Content-Disposition through headerParameter.
 * Nothing is cached, so each lookup walks its list again.
 */
#include "galleryserver/GalleryRequest.h"

#include <QUrl>

namespace {

// A missing header and one sent with an empty value both give an empty array; found is what tells
// them apart, and it may be null when the caller does not care.
QByteArray findHeader(const HttpHeaderList &headers, const QByteArray &name, bool *found)
{
    for (const HttpHeader &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return header.second;
        }
    }
    if (found)
        *found = false;
    return QByteArray();
}

// The order matters: "+" becomes a space before percent-decoding, so an encoded "%2B" still ends
// up as a real plus sign. "a+b%2Bc" gives "a b+c".
QString decodeFormText(QByteArray text)
{
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

// Splits header parameters at ";" outside quoted strings.
QList<QByteArray> splitParameters(const QByteArray &value)
{
    QList<QByteArray> pieces;
    QByteArray current;
    bool quoted = false;
    for (int i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        // A backslash inside quotes is kept together with the character after it, so an escaped
        // quote does not end the string and an escaped ";" does not split. Both bytes stay in the
        // piece because unquote removes the backslash later.
        if (quoted && c == '\\' && i + 1 < value.size()) {
            current += c;
            current += value.at(++i);
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        // For example, form-data; name="a;b" gives two pieces, form-data and name="a;b", as the
        // second ";" lies inside quotes.
        if (c == ';' && !quoted) {
            pieces << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // The last piece has no ";" after it and is added here, so the result holds at least one
    // piece, even for an empty value.
    pieces << current.trimmed();
    return pieces;
}

QByteArray unquote(const QByteArray &value)
{
    // A value without a quote at both ends is returned as it stands, backslashes included. The
    // size check keeps a lone quote character from counting as both its opening and its closing
    // quote.
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return value;
    QByteArray result;
    for (int i = 1; i < value.size() - 1; ++i) {
        // Drops the backslash and keeps what follows it, so "a\"b" in quotes becomes a"b. A
        // backslash directly before the closing quote has nothing to escape and is kept.
        if (value.at(i) == '\\' && i + 1 < value.size() - 1)
            ++i;
        result += value.at(i);
    }
    return result;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QByteArray GalleryMultipartPart::header(const QByteArray &name) const
{
    return findHeader(headers, name, nullptr);
}

QByteArray GalleryRequest::header(const QByteArray &name) const
{
    return findHeader(headers, name, nullptr);
}

bool GalleryRequest::hasHeader(const QByteArray &name) const
{
    bool found = false;
    findHeader(headers, name, &found);
    return found;
}

// Form fields win over multipart parts of the same name. An empty result can also mean a field
// sent empty; hasField tells the difference.
QString GalleryRequest::field(const QString &name) const
{
    for (const FormField &field : formFields) {
        if (field.first == name)
            return field.second;
    }
    if (const GalleryMultipartPart *p = part(name))
        return QString::fromUtf8(p->body);
    return QString();
}

bool GalleryRequest::hasField(const QString &name) const
{
    for (const FormField &field : formFields) {
        if (field.first == name)
            return true;
    }
    return part(name) != nullptr;
}

// The pointer refers into this request's own parts list, so it holds only while the request lives
// and that list is left unchanged. Null means no part has that name.
const GalleryMultipartPart *GalleryRequest::part(const QString &name) const
{
    for (const GalleryMultipartPart &p : parts) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

namespace GalleryForm {

// Splitting comes before decoding, so an encoded "&" or "=" stays part of its text.
// "a=1&&b=x%3Dy&c" gives a with "1", b with "x=y" and c with an empty value.
QList<FormField> decode(const QByteArray &encoded)
{
    QList<FormField> fields;
    for (const QByteArray &piece : encoded.split('&')) {
        if (piece.isEmpty())
            continue;
        const int equals = piece.indexOf('=');
        if (equals < 0)
            fields << FormField(decodeFormText(piece), QString());
        else
            fields << FormField(
                decodeFormText(piece.left(equals)), decodeFormText(piece.mid(equals + 1)));
    }
    return fields;
}

QByteArray headerParameter(const QByteArray &value, const QByteArray &parameter, bool *found)
{
    const QList<QByteArray> pieces = splitParameters(value);
    // The first piece is the value itself ("form-data", "multipart/form-data").
    for (int i = 1; i < pieces.size(); ++i) {
        // Only the first "=" separates key and value, so a boundary that contains "=" itself comes
        // through whole. Pieces without "=" are passed over.
        const int equals = pieces.at(i).indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = pieces.at(i).left(equals).trimmed();
        if (key.compare(parameter, Qt::CaseInsensitive) != 0)
            continue;
        if (found)
            *found = true;
        return unquote(pieces.at(i).mid(equals + 1).trimmed());
    }
    if (found)
        *found = false;
    return QByteArray();
}

// Walks the body with one position that moves from delimiter to header block to part body and on
// to the next delimiter. Parts are appended to the caller's list as each is completed, so a
// failure further on leaves the earlier ones there.
bool splitMultipart(const QByteArray &body, const QByteArray &boundary,
    QList<GalleryMultipartPart> *parts, QString *error)
{
    if (boundary.isEmpty() || boundary.size() > 200) {
        setError(error, QStringLiteral("missing or invalid multipart boundary"));
        return false;
    }
    const QByteArray delimiter = "--" + boundary;
    // The line break before a delimiter belongs to the delimiter and not to the part's body. A
    // picture's bytes therefore come out exactly as sent, without two extra bytes at the end.
    const QByteArray innerDelimiter = "\r\n" + delimiter;

    // The first delimiter opens the body or follows the preamble's line break.
    int position = -1;
    if (body.startsWith(delimiter))
        position = delimiter.size();
    else {
        const int found = body.indexOf(innerDelimiter);
        if (found >= 0)
            position = found + innerDelimiter.size();
    }
    if (position < 0) {
        setError(error, QStringLiteral("no multipart delimiter"));
        return false;
    }

    // Each round starts just behind a delimiter: "--" there ends the body, a line break opens
    // another part. An empty part works too, since its header block's empty line is followed at
    // once by the next delimiter, giving a body of length zero.
    forever {
        if (body.mid(position, 2) == "--")
            return true; // the closing delimiter
        // Transport padding, then the line break that ends the delimiter line.
        while (position < body.size() && (body.at(position) == ' ' || body.at(position) == '\t'))
            ++position;
        if (body.mid(position, 2) != "\r\n") {
            setError(error, QStringLiteral("malformed multipart delimiter line"));
            return false;
        }
        position += 2;

        GalleryMultipartPart part;
        // Header lines up to an empty line.
        forever {
            const int lineEnd = body.indexOf("\r\n", position);
            if (lineEnd < 0) {
                setError(error, QStringLiteral("multipart part without its header block"));
                return false;
            }
            const QByteArray line = body.mid(position, lineEnd - position);
            position = lineEnd + 2;
            if (line.isEmpty())
                break;
            const int colon = line.indexOf(':');
            if (colon <= 0) {
                setError(error, QStringLiteral("malformed multipart header"));
                return false;
            }
            part.headers << HttpHeader(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        }

        const int end = body.indexOf(innerDelimiter, position);
        if (end < 0) {
            setError(error, QStringLiteral("multipart body without its closing delimiter"));
            return false;
        }
        part.body = body.mid(position, end - position);
        position = end + innerDelimiter.size();

        const QByteArray disposition = part.header("Content-Disposition");
        part.name = QString::fromUtf8(headerParameter(disposition, "name"));
        part.fileName
            = QString::fromUtf8(headerParameter(disposition, "filename", &part.hasFileName));
        parts->append(part);
    }
}

} // namespace GalleryForm
