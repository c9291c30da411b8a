#include "engine/ZoruvorDocument.h"

#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

// Documents are small; anything larger is not one of ours.
constexpr qint64 MaxDocumentBytes = 16 * 1024 * 1024;

bool fail(QDataStream &stream)
{
    if (stream.status() == QDataStream::Ok)
        stream.setStatus(QDataStream::ReadCorruptData);
    return false;
}

// Writes until all of data is written or the device reports an error: a
// short write (a disk that fills up) is tried again, so that the error and
// its reason are known.
bool writeAll(QIODevice *device, const QByteArray &data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = device->write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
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

CalculationSettings ZoruvorDocument::boundedCalculationSettings(const CalculationSettings &settings)
{
    const CalculationSettings builtIn = ZoruvorUtils::defaultGeneratorSettings();
    CalculationSettings bounded;
    bounded.depth = std::isfinite(settings.depth)
        ? std::min(std::max(settings.depth, MinDepth), MaxDepth)
        : builtIn.depth;
    bounded.detail = std::isfinite(settings.detail)
        ? std::min(std::max(settings.detail, MinDetail), MaxDetail)
        : builtIn.detail;
    return bounded;
}

QByteArray ZoruvorDocument::readAtMost(QIODevice *device, qint64 limit, bool *tooLarge)
{
    *tooLarge = false;
    QByteArray bytes;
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
    if (bytes == 0xFFFFFFFFu) {
        string = QString();
        return true;
    }
    if ((bytes & 1u) || qint64(bytes) > bytesLeft(stream))
        return fail(stream);
    QString result(int(bytes / 2), Qt::Uninitialized);
    for (int i = 0; i < result.size(); ++i) {
        quint16 unit = 0;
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

// The document format of ZoruvorModel.

bool ZoruvorModel::isOldFileType(int kind) const
{
    if (kind < 0)
        return formatVersion < CurrentFormatVersion;
    return kind < 2;
}

bool ZoruvorModel::writeModel(QIODevice *device, int kind)
{
    m_errorString.clear();
    int version = CurrentFormatVersion;
    if (kind == -1)
        version = formatVersion;
    else if (kind == 1)
        version = ObsoleteFormatVersion;

    // Build the whole document first, so the device sees one write.
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << qint32(ZoruvorDocument::Magic) << qint32(version);
        stream.setVersion(QDataStream::Qt_4_5);
        stream << m_animationSettings << m_animationState << m_colorMapping << m_gradient
               << m_position << m_zoruvorType;
        if (version >= CurrentFormatVersion)
            stream << qint32(m_zoruvorSize.width()) << qint32(m_zoruvorSize.height());
    }

    if (!device) {
        m_errorString = tr("No device to write the document to.");
        return false;
    }
    const bool wasOpen = device->isOpen();
    // A file is written unbuffered, so that a failed write shows at once
    // (Qt 5.15 misses a failed final flush of a buffered QSaveFile).
    QIODevice::OpenMode mode = QIODevice::WriteOnly;
    if (qobject_cast<QFileDevice *>(device))
        mode |= QIODevice::Unbuffered;
    if (!wasOpen && !device->open(mode)) {
        m_errorString = device->errorString();
        return false;
    }
    if (!device->isWritable()) {
        m_errorString = tr("The document cannot be written.");
        return false;
    }
    bool written = writeAll(device, bytes);
    if (QSaveFile *saveFile = qobject_cast<QSaveFile *>(device)) {
        // A save file opened buffered by the caller: its last bytes must
        // reach the disk before it may replace the old file.
        // A short write is tried once more, which also learns its reason.
        written = written && (saveFile->flush() || saveFile->flush());
        if (!written) {
            m_errorString = saveFile->errorString();
            saveFile->cancelWriting();
            saveFile->commit();
            return false;
        }
        if (!saveFile->commit()) {
            m_errorString = saveFile->errorString();
            return false;
        }
    } else {
        if (QFileDevice *file = qobject_cast<QFileDevice *>(device))
            written = written && (file->flush() || file->flush());
        if (!written)
            m_errorString = device->errorString();
        if (!wasOpen)
            device->close();
        if (!written)
            return false;
    }
    formatVersion = version;
    return true;
}

bool ZoruvorModel::writeModel(const QString &path, int kind)
{
    QSaveFile file(path);
    return writeModel(&file, kind);
}

bool ZoruvorModel::readModel(QIODevice *device)
{
    using namespace ZoruvorDocument;
    m_errorString.clear();
    if (!device) {
        m_errorString = tr("No document to read.");
        return false;
    }
    const bool wasOpen = device->isOpen();
    if (!wasOpen && !device->open(QIODevice::ReadOnly)) {
        m_errorString = device->errorString();
        return false;
    }
    if (!device->isReadable()) {
        m_errorString = tr("The document cannot be read.");
        return false;
    }
    bool tooLarge = false;
    const QByteArray bytes = readAtMost(device, MaxDocumentBytes, &tooLarge);
    if (!wasOpen)
        device->close();
    if (tooLarge) {
        m_errorString = tr("The file is too large to be a document.");
        return false;
    }

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);

    qint32 magic = 0;
    stream >> magic;
    if (stream.status() != QDataStream::Ok || magic != Magic) {
        m_errorString = tr("The file is not a fractal document.");
        return false;
    }

    // Everything goes into fresh values first: a damaged document changes
    // nothing.
    qint32 version = 0;
    AnimationSettings animationSettings;
    AnimationState animationState;
    ColorSettings mapping;
    Gradient gradient;
    Position position;
    ZoruvorType type;
    QSize size(800, 600);

    stream >> version;
    if (stream.status() == QDataStream::Ok
        && (version < MinFormatVersion || version > MaxFormatVersion)) {
        m_errorString = tr("The document has the format version %1, which this version of "
                           "the program cannot read.")
                            .arg(version);
        return false;
    }
    stream >> animationSettings >> animationState >> mapping;
    bool ok = stream.status() == QDataStream::Ok && readGradient(stream, gradient)
        && readPosition(stream, position) && readZoruvorType(stream, type);
    if (ok && version >= CurrentFormatVersion) {
        qint32 width = 0;
        qint32 height = 0;
        stream >> width >> height;
        ok = stream.status() == QDataStream::Ok;
        size = QSize(width, height);
    }
    if (!ok) {
        m_errorString = tr("The document is damaged or incomplete.");
        return false;
    }
    if (!isFinite(animationSettings) || !isFinite(animationState) || !isFinite(mapping)
        || !isFinite(gradient) || !isFinite(position) || !isFinite(type)) {
        m_errorString = tr("The document holds values that are not numbers.");
        return false;
    }
    if (size.width() < MinImageSide || size.width() > MaxImageSide || size.height() < MinImageSide
        || size.height() > MaxImageSide) {
        m_errorString = tr("The document's image size %1 x %2 is out of range.")
                            .arg(size.width())
                            .arg(size.height());
        return false;
    }

    setAnimationSettings(animationSettings);
    m_animationState = animationState;
    setColorMapping(mapping);
    setGradient(gradient);
    setParameters(type, position);
    setZoruvorSize(size);
    updateTimer();
    formatVersion = version;
    return true;
}

bool ZoruvorModel::readModel(const QString &path)
{
    QFile file(path);
    return readModel(&file);
}
