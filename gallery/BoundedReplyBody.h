#ifndef BOUNDEDREPLYBODY_H
#define BOUNDEDREPLYBODY_H

#include <QByteArray>
#include <QObject>

class QNetworkReply;

// Collects the body of a reply that is not waited for, as it arrives, up to
// a cap: a longer body, or a longer announced Content-Length, aborts the
// reply and marks it oversized, so that a hostile server cannot make the
// program buffer without bound. A child of the reply; made right after the
// request, before anyone else reads the reply.
class BoundedReplyBody : public QObject
{
    Q_OBJECT

public:
    BoundedReplyBody(QNetworkReply *reply, qint64 maxBytes);
    ~BoundedReplyBody() override;

    // The collector of a reply, or null.
    static BoundedReplyBody *of(QNetworkReply *reply);
    // The body of a finished reply (what is left is read first); empty when
    // it was oversized or has been taken.
    QByteArray take();
    bool isOversized() const { return m_oversized; }

private:
    void collect();
    void checkAnnouncedLength();

    QNetworkReply *m_reply;
    const qint64 m_maxBytes;
    QByteArray m_body;
    bool m_oversized = false;
};

#endif // BOUNDEDREPLYBODY_H
