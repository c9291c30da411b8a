/*
 * Keeps one reply current at a time: post() replaces it and finish() hands out a body for that one
 * alone, so answers arriving out of order cannot overwrite newer data.
 */
#include "gallery/LatestRequest.h"

#include "gallery/BoundedReplyBody.h"
#include "gallery/GalleryApi.h"
#include "platform/NetworkReplyTimeout.h"
#include "platform/NetworkTimeouts.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

LatestRequest::LatestRequest(const char *marker)
    : m_marker(marker)
{ }

bool LatestRequest::post(QNetworkAccessManager *manager, const QByteArray &body)
{
    // The new reply becomes current before the old one is aborted, because abort() emits
    // finished() at once and finish() must already see the old reply as superseded. This holds
    // even when no new reply was created.
    QPointer<QNetworkReply> previous = m_current;
    m_current = GalleryApi::post(manager, m_serviceUrl, body, ulk::FormHeaders::ContentTypeOnly);
    if (m_current) {
        if (m_marker)
            m_current->setProperty(m_marker, true);
        new BoundedReplyBody(m_current, NetworkTimeouts::MaxXmlReplyBytes);
        new ulk::NetworkReplyTimeout(m_current, NetworkTimeouts::BrowserReplyMs);
    }
    // Its answer would no longer be wanted; finish() drops it.
    if (previous)
        previous->abort();
    return !m_current.isNull();
}

bool LatestRequest::finish(QNetworkReply *reply, QByteArray *body)
{
    if (!reply || (m_marker && !reply->property(m_marker).toBool()))
        return false;
    reply->deleteLater();
    if (reply != m_current)
        return false;
    m_current = nullptr;

    BoundedReplyBody *collector = BoundedReplyBody::of(reply);
    *body = collector ? collector->take() : QByteArray();
    return true;
}
