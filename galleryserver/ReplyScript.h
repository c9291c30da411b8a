#ifndef REPLYSCRIPT_H
#define REPLYSCRIPT_H

#include <QByteArray>

// How the server answers one kind of request instead of its usual reply, so
// that tests can show a client slow, silent, failing or oversized servers.
//
// The call itself is carried out only when the script leaves the reply's
// content to the server (no hang, drop, body or oversized body, and a status
// of 0 or 2xx); otherwise the request is recorded and nothing else happens.
struct ReplyScript
{
    int delayMs = 0; // wait this long before answering (or dropping)
    bool hang = false; // never answer; the connection stays open
    bool drop = false; // close the connection without an answer
    int status = 0; // HTTP status; 0 keeps the call's own
    bool replaceBody = false; // send body instead of the call's reply
    QByteArray body;
    QByteArray contentType; // empty keeps the call's own
    qint64 oversizedBytes = -1; // >= 0: a body of this many filler bytes
    bool oneShot = false; // used once, then removed

    bool leavesContent() const
    {
        return !hang && !drop && !replaceBody && oversizedBytes < 0
            && (status == 0 || (status >= 200 && status < 300));
    }

    static ReplyScript delayed(int ms)
    {
        ReplyScript s;
        s.delayMs = ms;
        return s;
    }
    static ReplyScript hanging()
    {
        ReplyScript s;
        s.hang = true;
        return s;
    }
    static ReplyScript dropped()
    {
        ReplyScript s;
        s.drop = true;
        return s;
    }
    static ReplyScript withStatus(int status, const QByteArray &body = QByteArray())
    {
        ReplyScript s;
        s.status = status;
        s.replaceBody = !body.isEmpty();
        s.body = body;
        return s;
    }
    static ReplyScript withBody(const QByteArray &body, const QByteArray &contentType = "text/xml")
    {
        ReplyScript s;
        s.replaceBody = true;
        s.body = body;
        s.contentType = contentType;
        return s;
    }
    static ReplyScript oversized(qint64 bytes)
    {
        ReplyScript s;
        s.oversizedBytes = bytes;
        return s;
    }
};

#endif // REPLYSCRIPT_H
