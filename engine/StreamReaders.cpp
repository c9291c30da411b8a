/*
 * Moves whole byte arrays to and from devices and decodes strings, curves and larger records from
 * a QDataStream. The larger readers are built from the smaller: a preset starts with a gradient,
 * which is three curves. Each record reader fills a local value and assigns the caller's object
 * only after its last check, so a failed read leaves that object unchanged. Errors stay in the
 * stream's status, which the readers test before they use what they read.
 */
#include "engine/StreamReaders.h"

#include <QDataStream>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

// Keeps an earlier error, such as a read past the end, and returns false so that a reader can mark
// the stream and leave in one statement.
bool fail(QDataStream &stream)
{
    if (stream.status() == QDataStream::Ok)
        stream.setStatus(QDataStream::ReadCorruptData);
    return false;
}

bool isFiniteNumber(double v)
{
    return std::isfinite(v);
}

bool isFiniteNumber(const QPointF &p)
{
    return isFiniteNumber(p.x()) && isFiniteNumber(p.y());
}

} // namespace

bool ZoruvorDocument::writeAll(QIODevice *device, const QByteArray &data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = device->write(data.constData() + done, data.size() - done);
        // Zero counts as failure too, since repeating a write that takes nothing could loop for
        // ever. Empty data skips the loop and succeeds.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray ZoruvorDocument::readAtMost(QIODevice *device, qint64 limit, bool *tooLarge)
{
    *tooLarge = false;
    QByteArray bytes;
    // A sequential device has no size to judge by, so only the loop below enforces the limit for
    // it.
    if (!device->isSequential()) {
        const qint64 left = device->size() - device->pos();
        if (left > limit) {
            *tooLarge = true;
            return QByteArray();
        }
        if (left > 0)
            bytes.reserve(int(left));
    }
    // In chunks, so that a device whose size is unknown (or wrong) still
    // costs no more than it delivers.
    constexpr qint64 chunk = 64 * 1024;
    while (true) {
        // Asks for up to one byte beyond the limit, so that an excess shows. With a limit of 100
        // and 100 bytes held, the next request is for 1 byte; if it arrives, 101 > 100 sets
        // *tooLarge.
        const QByteArray part = device->read(std::min(chunk, limit + 1 - bytes.size()));
        if (part.isEmpty())
            break;
        bytes += part;
        if (bytes.size() > limit) {
            *tooLarge = true;
            return QByteArray();
        }
    }
    return bytes;
}

bool ZoruvorDocument::writeFileWhole(
    const QString &path, const QByteArray &data, QString *errorString)
{
    QSaveFile file(path);
    // Unbuffered: Qt 5.15 does not notice a buffered final write that fails,
    // and would replace the old file with a short one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *errorString = file.errorString();
        return false;
    }
    if (!writeAll(&file, data) || !file.flush()) {
        *errorString = file.errorString();
        // After cancelWriting(), commit() discards the temporary file instead of renaming it over
        // path. The reason is copied first because cancelWriting() sets an error text of its own.
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        *errorString = file.errorString();
        return false;
    }
    return true;
}

qint64 ZoruvorDocument::bytesLeft(const QDataStream &stream)
{
    // Without a device the answer is 0, so the callers refuse any length above zero.
    const QIODevice *device = stream.device();
    if (!device)
        return 0;
    return device->bytesAvailable();
}

bool ZoruvorDocument::readString(QDataStream &stream, QString &string)
{
    quint32 bytes = 0;
    stream >> bytes;
    if (stream.status() != QDataStream::Ok)
        return false;
    // This marker means a null string, while a count of 0 gives an empty one. It must be tested
    // before the length check, which would refuse it as odd.
    if (bytes == 0xFFFFFFFFu) {
        string = QString();
        return true;
    }
    // The count is in bytes and each UTF-16 unit takes two: 6 gives 3 units, 7 is refused.
    if ((bytes & 1u) || qint64(bytes) > bytesLeft(stream))
        return fail(stream);
    QString result(int(bytes / 2), Qt::Uninitialized);
    for (int i = 0; i < result.size(); ++i) {
        quint16 unit = 0;
        // Read unit by unit so that the stream's byte order is applied.
        stream >> unit;
        result[i] = QChar(unit);
    }
    if (stream.status() != QDataStream::Ok)
        return false;
    string = result;
    return true;
}

bool ZoruvorDocument::readCurve(QDataStream &stream, QPolygonF &curve)
{
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    // A point is two doubles of 8 bytes, so 40 bytes left admit at most 2 points. This also bounds
    // the reserve() below.
    if (qint64(count) > bytesLeft(stream) / 16)
        return fail(stream);
    QPolygonF result;
    result.reserve(int(count));
    for (quint32 i = 0; i < count; ++i) {
        double x = 0.0;
        double y = 0.0;
        stream >> x >> y;
        result.append(QPointF(x, y));
    }
    if (stream.status() != QDataStream::Ok)
        return false;
    curve = result;
    return true;
}

bool ZoruvorDocument::readGradient(QDataStream &stream, Gradient &gradient)
{
    Gradient result;
    if (!readCurve(stream, result.red) || !readCurve(stream, result.green)
        || !readCurve(stream, result.blue))
        return false;
    gradient = result;
    return true;
}

bool ZoruvorDocument::readZoruvorType(QDataStream &stream, ZoruvorType &type)
{
    // Finiteness is not tested here; readBookmark() does that once it has both parts.
    ZoruvorType result;
    stream >> result;
    if (stream.status() != QDataStream::Ok)
        return false;
    type = result;
    return true;
}

bool ZoruvorDocument::readPosition(QDataStream &stream, Position &position)
{
    Position result;
    stream >> result;
    if (stream.status() != QDataStream::Ok)
        return false;
    position = result;
    return true;
}

bool ZoruvorDocument::readBookmark(QDataStream &stream, Bookmark &bookmark)
{
    Bookmark result;
    if (!readZoruvorType(stream, result.zoruvorType) || !readPosition(stream, result.position))
        return false;
    // NaN and infinity are read without a stream error, so the status has to be set here.
    if (!isFinite(result.zoruvorType) || !isFinite(result.position))
        return fail(stream);
    bookmark = result;
    return true;
}

bool ZoruvorDocument::readPreset(QDataStream &stream, Preset &preset)
{
    Preset result;
    if (!readGradient(stream, result.gradient))
        return false;
    // Qt's own colour reader trusts the record; the checked one refuses
    // what no colour can be.
    result.backgroundColor = readColorRecord(stream);
    // An error left by the colour stays in the status, so one test covers both reads.
    stream >> result.colorMapping;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (!isFinite(result.gradient) || !isFinite(result.colorMapping))
        return fail(stream);
    preset = result;
    return true;
}

bool ZoruvorDocument::isFinite(const ZoruvorType &type)
{
    // The Julia point and the real exponent are tested only in the modes that select them.
    if (type.set == ZoruvorType::Julia && !isFiniteNumber(type.juliaPoint))
        return false;
    if (type.exponentMode == ZoruvorType::Real && !isFiniteNumber(type.realExponent))
        return false;
    return true;
}

bool ZoruvorDocument::isFinite(const Position &position)
{
    return isFiniteNumber(position.center) && isFiniteNumber(position.zoom)
        && isFiniteNumber(position.angle);
}

bool ZoruvorDocument::isFinite(const Gradient &gradient)
{
    // Pointers in the list avoid copying the curves. An empty curve passes.
    for (const QPolygonF *curve : {&gradient.red, &gradient.green, &gradient.blue}) {
        for (const QPointF &p : *curve) {
            if (!isFiniteNumber(p))
                return false;
        }
    }
    return true;
}

bool ZoruvorDocument::isFinite(const ColorSettings &mapping)
{
    return isFiniteNumber(mapping.scale) && isFiniteNumber(mapping.offset);
}

bool ZoruvorDocument::isFinite(const AnimationSettings &settings)
{
    return isFiniteNumber(settings.speed1) && isFiniteNumber(settings.speed2);
}

bool ZoruvorDocument::isFinite(const AnimationState &state)
{
    return isFiniteNumber(state.phase1) && isFiniteNumber(state.phase2);
}
