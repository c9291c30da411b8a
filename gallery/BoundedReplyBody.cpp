/*
 * Moves a reply's bytes into m_body as they arrive and aborts the reply once its announced or
 * received size passes m_maxBytes. Both checks set m_oversized before aborting, so signals emitted
 * by the abort find the state settled and take() returns nothing.
 */
#include "gallery/BoundedReplyBody.h"

#include <QNetworkReply>

BoundedReplyBody::BoundedReplyBody(QNetworkReply *reply, qint64 maxBytes)
    : QObject(reply)
    , m_reply(reply)
    , m_maxBytes(maxBytes)
{
    connect(reply, &QNetworkReply::metaDataChanged, this, &BoundedReplyBody::checkAnnouncedLength);
    connect(reply, &QIODevice::readyRead, this, &BoundedReplyBody::collect);
}

BoundedReplyBody::~BoundedReplyBody() = default;

BoundedReplyBody *BoundedReplyBody::of(QNetworkReply *reply)
{
    return reply ? reply->findChild<BoundedReplyBody *>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

void BoundedReplyBody::checkAnnouncedLength()
{
    bool ok = false;
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (ok && announced > m_maxBytes && !m_oversized) {
        m_oversized = true;
        m_body.clear();
        m_reply->abort();
    }
}

void BoundedReplyBody::collect()
{
    if (m_oversized) {
        m_reply->skip(m_reply->bytesAvailable());
        return;
    }
    // With a cap of 100 and 60 bytes held, at most 41 are read: a body of exactly 100 is kept, and
    // byte 101 marks it oversized.
    m_body += m_reply->read(m_maxBytes + 1 - m_body.size());
    if (m_body.size() > m_maxBytes) {
        m_oversized = true;
        m_body.clear();
        m_reply->abort();
    }
}

QByteArray BoundedReplyBody::take()
{
    if (m_reply->isOpen() && m_reply->bytesAvailable() > 0)
        collect();
    if (m_oversized)
        return QByteArray();
    QByteArray body;
    body.swap(m_body);
    return body;
}
