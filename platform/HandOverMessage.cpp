#include "platform/HandOverMessage.h"

#include "engine/ZoruvorDocument.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>

namespace orq {

QByteArray HandOverMessage::encode(const QStringList &files)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    out << Magic << quint32(files.size());
    for (const QString &file : files)
        out << file;
    return payload;
}

bool HandOverMessage::decode(const QByteArray &payload, QStringList *files)
{
    if (quint32(payload.size()) > MaxBytes)
        return false;
    QBuffer buffer;
    buffer.setData(payload);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 magic = 0;
    quint32 count = 0;
    in >> magic >> count;
    // Each file takes at least its 4-byte length.
    if (in.status() != QDataStream::Ok || magic != Magic || count > MaxFiles
        || qint64(count) > buffer.bytesAvailable() / 4)
        return false;
    QStringList result;
    for (quint32 i = 0; i < count; ++i) {
        QString file;
        // The careful string reader: the length is checked against the data.
        if (!ZoruvorDocument::readString(in, file))
            return false;
        // Only absolute paths are meaningful to this instance.
        if (!file.isEmpty() && QFileInfo(file).isAbsolute())
            result.append(QDir::cleanPath(file));
    }
    *files = result;
    return true;
}

} // namespace orq
