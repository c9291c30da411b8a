#ifndef ORQ_HANDOVERMESSAGE_H
#define ORQ_HANDOVERMESSAGE_H

#include <QByteArray>
#include <QStringList>

namespace orq {

// The message a second start sends to the running instance: a data stream
// with the magic, the number of files and the files. On the socket it
// travels behind a 32-bit length. The reader trusts nothing it is sent.
namespace HandOverMessage {

constexpr quint32 Magic = 0x5a525631; // "ZRV1"
// The largest message and the most files one may carry.
constexpr quint32 MaxBytes = 1024 * 1024;
constexpr quint32 MaxFiles = 4096;

QByteArray encode(const QStringList &files);
// The absolute files of payload, cleaned; others are dropped. False for a
// damaged or foreign message.
bool decode(const QByteArray &payload, QStringList *files);

} // namespace HandOverMessage

} // namespace orq

#endif // ORQ_HANDOVERMESSAGE_H
