/*
 * Turns a growing byte buffer into complete requests in two stages. next() waits for the blank
 * line that ends the head and has parseHead() check it and work out the body length; it then waits
 * for that many bytes and cuts the request out. The parsed head stays in m_request between calls,
 * so a body arriving in pieces causes no second parse. A failure is remembered in m_errorStatus,
 * and next() answers Failed from then on.
 */
#include "galleryserver/HttpRequestReader.h"

#include <QUrl>

namespace {

// Used for the method and for header names. As a space is refused, "Content-Length : 5" fails on
// the blank before its colon.
bool isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        const uchar u = uchar(c);
        if (u <= 32 || u >= 127 || QByteArray("()<>@,;:\\\"/[]?={}").contains(c))
            return false;
    }
    return true;
}

bool parseLength(const QByteArray &text, qint64 *length)
{
    // 18 digits at most: 999999999999999999 still fits a qint64, so the conversion below cannot
    // overflow. Signs and blanks are refused as well.
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    *length = text.toLongLong();
    return true;
}

} // namespace

HttpRequestReader::Status HttpRequestReader::fail(int status, const QByteArray &text)
{
    // The status must not be 0, which next() reads as "no failure yet".
    m_errorStatus = status;
    m_errorText = text;
    m_buffer.clear();
    return Failed;
}

bool HttpRequestReader::failHead(int status, const QByteArray &text)
{
    fail(status, text);
    return false;
}

bool HttpRequestReader::takeContinueRequest()
{
    // Reading clears the flag, so the caller learns of one request's wish once.
    const bool wanted = m_continueWanted;
    m_continueWanted = false;
    return wanted;
}

HttpRequestReader::Status HttpRequestReader::next()
{
    if (m_errorStatus)
        return Failed;

    if (!m_haveHead) {
        // Empty lines ahead of a request line are ignored (RFC 7230, 3.5).
        int skip = 0;
        // A lone "\r" at the end stays in the buffer until its "\n" arrives.
        while (m_buffer.mid(skip, 2) == "\r\n")
            skip += 2;
        if (skip)
            m_buffer.remove(0, skip);
        if (m_buffer.isEmpty())
            return NeedMore;

        const int headEnd = m_buffer.indexOf("\r\n\r\n");
        // The four bytes of the blank line count too: with a limit of 65536, a head ending at
        // 65532 passes and one at 65533 is refused.
        if (headEnd < 0 || headEnd + 4 > m_maxHeaderBytes) {
            if (headEnd >= 0 || m_buffer.size() > m_maxHeaderBytes)
                return fail(431, "Request Header Fields Too Large");
            return NeedMore;
        }
        if (!parseHead(headEnd))
            return Failed;
    }

    if (m_buffer.size() - m_headBytes < m_bodyBytes)
        return NeedMore;

    const int total = int(m_headBytes + m_bodyBytes);
    m_request.raw = m_buffer.left(total);
    m_request.body = m_buffer.mid(m_headBytes, int(m_bodyBytes));
    // Bytes past the total belong to the next request and stay for the next call.
    m_buffer.remove(0, total);
    m_haveHead = false;
    m_continueWanted = false;

    const QByteArray contentType = m_request.header("Content-Type");
    const QByteArray mediaType = contentType.split(';').value(0).trimmed().toLower();
    if (mediaType == "application/x-www-form-urlencoded") {
        m_request.formFields = GalleryForm::decode(m_request.body);
    } else if (mediaType == "multipart/form-data") {
        // A malformed body is kept as it came; the call refuses it later.
        GalleryForm::splitMultipart(m_request.body,
            GalleryForm::headerParameter(contentType, "boundary"), &m_request.parts);
    }
    return Ready;
}

bool HttpRequestReader::parseHead(int headEnd)
{
    // Nothing of the previous request may remain; its data is gone once a new head is parsed.
    m_request = GalleryRequest();
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    if (lines.size() - 1 > MaxHeaderCount)
        return failHead(431, "Request Header Fields Too Large");

    QByteArray requestLine = lines.first();
    if (!requestLine.endsWith('\r') && lines.size() > 1)
        return failHead(400, "Bad Request");
    // The "\r" is missing when the request line is the only line, as the cut at headEnd took it
    // off.
    requestLine.chop(requestLine.endsWith('\r') ? 1 : 0);
    const QList<QByteArray> words = requestLine.split(' ');
    if (words.size() != 3 || !isToken(words.at(0)) || words.at(1).isEmpty())
        return failHead(400, "Bad Request");
    if (!words.at(2).startsWith("HTTP/1."))
        return failHead(505, "HTTP Version Not Supported");
    m_request.method = words.at(0);
    m_request.target = words.at(1);
    m_request.version = words.at(2);

    const int question = m_request.target.indexOf('?');
    const QByteArray rawPath = question < 0 ? m_request.target : m_request.target.left(question);
    // Decoded after the split, so an encoded "%3F" stays part of the path and starts no query.
    m_request.path = QUrl::fromPercentEncoding(rawPath);
    if (question >= 0) {
        m_request.query = m_request.target.mid(question + 1);
        m_request.queryItems = GalleryForm::decode(m_request.query);
    }

    for (int i = 1; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        // Every line but the last ends in "\r" before the "\n" split off.
        if (i < lines.size() - 1 && !line.endsWith('\r'))
            return failHead(400, "Bad Request");
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith(' ') || line.startsWith('\t'))
            return failHead(400, "Bad Request"); // obsolete line folding
        const int colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.left(colon)))
            return failHead(400, "Bad Request");
        m_request.headers << HttpHeader(line.left(colon), line.mid(colon + 1).trimmed());
    }

    // The body is measured by Content-Length alone; with another framing its end would be
    // misjudged.
    if (m_request.hasHeader("Transfer-Encoding"))
        return failHead(501, "Not Implemented");

    qint64 length = 0;
    bool haveLength = false;
    for (const HttpHeader &header : qAsConst(m_request.headers)) {
        if (header.first.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        qint64 value = 0;
        // A repeated header is accepted when the numbers agree: "5" and "05" pass, "5" and "6" do
        // not.
        if (!parseLength(header.second, &value) || (haveLength && value != length))
            return failHead(400, "Bad Request");
        length = value;
        haveLength = true;
    }
    if (length > m_maxBodyBytes)
        return failHead(413, "Payload Too Large");

    m_haveHead = true;
    // For "GET / HTTP/1.1", "Host: a" and the blank line, headEnd is 14 + 2 + 7 = 23 and the head
    // takes 27 bytes.
    m_headBytes = headEnd + 4;
    m_bodyBytes = length;
    m_continueWanted = length > 0
        && m_request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0;
    return true;
}
