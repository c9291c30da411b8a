#ifndef HTTPREQUESTREADER_H
#define HTTPREQUESTREADER_H

#include "galleryserver/GalleryRequest.h"

#include <QByteArray>

// Cuts HTTP/1.1 requests out of the bytes of one connection as they arrive.
// Sizes are bounded before anything is buffered for them: a request whose
// header block or body is too large is refused, not read.
class HttpRequestReader
{
public:
    enum Status { NeedMore, Ready, Failed };

    static constexpr int DefaultMaxHeaderBytes = 64 * 1024;
    static constexpr int MaxHeaderCount = 100;
    static constexpr qint64 DefaultMaxBodyBytes = 64 * 1024 * 1024;

    void setMaxHeaderBytes(int bytes) { m_maxHeaderBytes = bytes; }
    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = bytes; }

    void append(const QByteArray &bytes) { m_buffer += bytes; }
    bool hasBufferedBytes() const { return !m_buffer.isEmpty(); }

    // Reads the next request from the buffer. Ready: request() holds it and
    // its bytes are consumed. Failed: errorStatus() and errorText() tell why;
    // the connection cannot be read further.
    Status next();
    const GalleryRequest &request() const { return m_request; }
    // True once the header block of a request with
    // "Expect: 100-continue" has been read and its body is still awaited.
    bool takeContinueRequest();

    int errorStatus() const { return m_errorStatus; }
    QByteArray errorText() const { return m_errorText; }

private:
    Status fail(int status, const QByteArray &text);
    bool failHead(int status, const QByteArray &text);
    // Reads the request line and headers; false (and failed) when malformed.
    bool parseHead(int headEnd);

    QByteArray m_buffer;
    int m_maxHeaderBytes = DefaultMaxHeaderBytes;
    qint64 m_maxBodyBytes = DefaultMaxBodyBytes;

    // The request being read: its head is parsed once, then the body awaited.
    bool m_haveHead = false;
    int m_headBytes = 0;
    qint64 m_bodyBytes = 0;
    bool m_continueWanted = false;
    GalleryRequest m_request;

    int m_errorStatus = 0;
    QByteArray m_errorText;
};

#endif // HTTPREQUESTREADER_H
