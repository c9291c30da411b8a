// The document format of ZoruvorModel: what writeModel writes and readModel
// reads, on top of the careful stream readers.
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

} // namespace

// Clamps depth and detail into their ranges. The finite test has to come first: comparisons with
// NaN are false, so NaN would pass through min and max unchanged. An infinite value takes the
// built-in default too, not the nearer limit.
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

bool ZoruvorModel::isOldFileType(int kind) const
{
    // A negative kind asks about the model's own document, through the version that the last
    // successful read or write stored.
    if (kind < 0)
        return m_formatVersion < CurrentFormatVersion;
    return kind < 2;
}

// Kind -1 keeps the version the document already has, 1 writes the obsolete version, and any other
// value writes the current one.
bool ZoruvorModel::writeModel(QIODevice *device, int kind)
{
    m_errorString.clear();
    int version = CurrentFormatVersion;
    if (kind == -1)
        version = m_formatVersion;
    else if (kind == 1)
        version = ObsoleteFormatVersion;

    // Build the whole document first, so the device sees one write.
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << qint32(ZoruvorDocument::Magic) << qint32(version);
        // Pins the encoding of the values that follow, so the bytes do not depend on the Qt
        // library in use. The two integers before it are encoded alike in every stream version.
        stream.setVersion(QDataStream::Qt_4_5);
        // This order is the format itself; readModel takes the values back in the same sequence.
        stream << m_animationSettings << m_animationState << m_colorMapping << m_gradient
               << m_position << m_zoruvorType;
        if (version >= CurrentFormatVersion)
            stream << qint32(m_zoruvorSize.width()) << qint32(m_zoruvorSize.height());
    }

    if (!device) {
        m_errorString = tr("No device to write the document to.");
        return false;
    }
    // A device opened here is also closed here, while one the caller opened stays open, except a
    // save file, which commit() closes.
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
    bool written = ZoruvorDocument::writeAll(device, bytes);
    // A save file needs its own branch because it must end with commit(); calling close() on a
    // QSaveFile aborts the program.
    if (QSaveFile *saveFile = qobject_cast<QSaveFile *>(device)) {
        // A save file opened buffered by the caller: its last bytes must
        // reach the disk before it may replace the old file.
        // A short write is tried once more, which also learns its reason.
        written = written && (saveFile->flush() || saveFile->flush());
        if (!written) {
            // The reason is fetched first, since cancelWriting() puts its own message in its
            // place. The commit() after it then only discards the temporary file and leaves the
            // old document untouched.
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
        // Taken before close(), which clears the device's error string.
        if (!written)
            m_errorString = device->errorString();
        if (!wasOpen)
            device->close();
        if (!written)
            return false;
    }
    // Reached only on success, so after a failed save kind -1 still writes the former version.
    m_formatVersion = version;
    return true;
}

bool ZoruvorModel::writeModel(const QString &path, int kind)
{
    // The target file is replaced only when the other overload commits, so a failed save keeps the
    // old one.
    QSaveFile file(path);
    return writeModel(&file, kind);
}

// Reads in three stages: fetch the bytes, parse and check them in local values, then apply them.
// Each failure returns before the last stage, leaving the model as it was except for the error
// string.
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
    // The bytes are already in memory, so the device is no longer needed for parsing.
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
    // Kept for documents older than the current version, which store no image size.
    QSize size(800, 600);

    stream >> version;
    // A stream that ended before the version is not reported here. Its failed status persists, so
    // it is caught below as a damaged document.
    if (stream.status() == QDataStream::Ok
        && (version < MinFormatVersion || version > MaxFormatVersion)) {
        m_errorString = tr("The document has the format version %1, which this version of "
                           "the program cannot read.")
                            .arg(version);
        return false;
    }
    stream >> animationSettings >> animationState >> mapping;
    // The chain stops at the first part that fails, so no later part is read from a wrong
    // position.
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
    // A stream reads NaN and infinity without an error, so its status alone cannot reject them.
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

    // Nothing from here on returns false, so the new document is taken over as a whole.
    setAnimationSettings(animationSettings);
    m_animationState = animationState;
    setColorMapping(mapping);
    setGradient(gradient);
    setParameters(type, position);
    setZoruvorSize(size);
    // Follows the assignments because the animation state was stored directly, and settings and
    // state must both be in place.
    updateTimer();
    // Remembered so that saving with kind -1 writes the version that was read.
    m_formatVersion = version;
    return true;
}

bool ZoruvorModel::readModel(const QString &path)
{
    // The file is passed on unopened; the other overload opens it, reports a failure to do so, and
    // closes it.
    QFile file(path);
    return readModel(&file);
}
