/*
 * Keeps the program's preferences in a QSettings store and its bookmarks and colour presets in two
 * data files. readSettings loads both files into the public maps and remembers which of them
 * existed but did not read, together with a serialised copy of the collection used instead.
 * writeSettings compares the maps with those copies, so it depends on an earlier readSettings to
 * know which files to leave alone. File input goes through readMapFile and output through
 * mapFileData, which have to agree on layout and stream version. The typed and keyed accessors
 * share the one QSettings object and its current group.
 */
#include "engine/ZoruvorSettings.h"

#include "engine/EngineResources.h"
#include "engine/ZoruvorDocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

bool ZoruvorSettings::s_isFirst = false;

namespace {

const QString BookmarksFile = QStringLiteral("bookmarks.dat");
const QString PresetsFile = QStringLiteral("presets.dat");
const QString BuiltInBookmarks = QStringLiteral(":/data/bookmarks.dat");
const QString BuiltInPresets = QStringLiteral(":/data/presets.dat");
const QString MainGroup = QStringLiteral("MainSettings");

// Data files hold a few dozen entries; anything far larger is not ours.
constexpr qint64 MaxDataFileBytes = 64 * 1024 * 1024;

// The smallest entries the files can hold: an empty name (4 bytes) with a
// Mandelbrot bookmark of an exponent mode that carries no exponent (35), or
// with a preset of three empty curves (12), a colour record (11) and a
// mapping (18).
constexpr qint64 MinBookmarkEntry = 4 + 35;
// With the name's 4 bytes this makes 45 bytes; the 18 of the mapping are two flags of one byte and
// two doubles of eight. Adding a field to a stream operator changes these sums, and too large a
// minimum would reject good files.
constexpr qint64 MinPresetEntry = 4 + 12 + 11 + 18;

// The kind of failure decides what readSettings does next: Damaged leaves the bookmarks empty,
// while Unopened and BadVersion bring in the built-in ones. Unopened also covers a missing file,
// so the caller has to test for existence separately.
enum class ReadResult { Ok, Unopened, BadVersion, Damaged };

QString tr(const char *text)
{
    return QCoreApplication::translate("ZoruvorSettings", text);
}

// These two overloads let the readMapFile template pick the reader by value type. They report
// failure as a bool, which the plain stream operators do not.
bool readEntry(QDataStream &stream, Bookmark &value)
{
    return ZoruvorDocument::readBookmark(stream, value);
}

bool readEntry(QDataStream &stream, Preset &value)
{
    return ZoruvorDocument::readPreset(stream, value);
}

template<typename T>
ReadResult readMapFile(
    QIODevice *device, qint64 minEntry, QMap<QString, T> *map, QString *errorMessage)
{
    auto error = [errorMessage](const QString &text) {
        if (errorMessage)
            *errorMessage = text;
    };
    if (!device) {
        error(QStringLiteral("No data to read."));
        return ReadResult::Unopened;
    }
    // A device that the caller had already opened stays open; one opened here is closed as soon as
    // its bytes are in memory.
    const bool wasOpen = device->isOpen();
    if (!wasOpen && !device->open(QIODevice::ReadOnly)) {
        error(device->errorString());
        return ReadResult::Unopened;
    }
    bool tooLarge = false;
    const QByteArray bytes = ZoruvorDocument::readAtMost(device, MaxDataFileBytes, &tooLarge);
    if (!wasOpen)
        device->close();
    if (tooLarge) {
        error(QStringLiteral("The data file is too large."));
        return ReadResult::Damaged;
    }

    // Parsing from a memory buffer gives a known number of remaining bytes even when the device is
    // sequential, and the count check below relies on that.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    // Must be the version mapFileData sets, since Qt's encoding of its own types can differ
    // between stream versions.
    stream.setVersion(QDataStream::Qt_4_5);

    qint32 version = 0;
    stream >> version;
    // A file shorter than four bytes fails here too and counts as BadVersion, so an empty bookmark
    // file leads to the built-in bookmarks and not to an empty collection.
    if (stream.status() != QDataStream::Ok || (version != 1 && version != 2)) {
        error(QStringLiteral("The data file has an unknown version."));
        return ReadResult::BadVersion;
    }
    quint32 count = 0;
    stream >> count;
    // Bounds the count before the loop trusts it. With 390 bytes left and a minimum of 39, at most
    // 10 bookmarks fit, so a count of 11 is refused at once.
    if (stream.status() != QDataStream::Ok
        || qint64(count) > ZoruvorDocument::bytesLeft(stream) / minEntry) {
        error(QStringLiteral("The data file is damaged."));
        return ReadResult::Damaged;
    }
    // Read by hand: a repeated name keeps one entry, the last one read.
    QMap<QString, T> result;
    for (quint32 i = 0; i < count; ++i) {
        QString name;
        T value;
        // One bad entry rejects the whole file. The entries read so far sit in the local result,
        // so the caller's map keeps its old contents.
        if (!ZoruvorDocument::readString(stream, name) || !readEntry(stream, value)) {
            error(QStringLiteral("The data file is damaged."));
            return ReadResult::Damaged;
        }
        result.insert(name, value);
    }
    *map = result;
    return ReadResult::Ok;
}

template<typename T>
QByteArray mapFileData(const QMap<QString, T> &map)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_5);
    stream << qint32(ZoruvorSettings::DataFileVersion) << quint32(map.size());
    // From the last name to the first, as a map is serialised.
    for (auto it = map.constEnd(); it != map.constBegin();) {
        // Steps back before reading, because constEnd() points past the last entry. Names A, B and
        // C are written as C, B, A; an empty map skips the loop and leaves just the 8 header
        // bytes.
        --it;
        stream << it.key() << it.value();
    }
    return bytes;
}

// Reads a data file given by path (relative names are resolved in the data
// folder by the caller).
template<typename T>
ReadResult readMapPath(
    const QString &path, qint64 minEntry, QMap<QString, T> *map, QString *errorMessage)
{
    QFile file(path);
    return readMapFile(&file, minEntry, map, errorMessage);
}

} // namespace

// The store must not be null, since the constructor reads and writes it at once. AppDataLocation
// is built from the organisation and application names, so these have to be set on
// QCoreApplication beforehand.
ZoruvorSettings::ZoruvorSettings(QSettings *settings)
    : m_dataFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
    , m_settings(settings)
{
    initEngineResources();
    // Has to be read before the next line stores false, or no start would ever count as the first.
    s_isFirst = isFirstRun();
    setIsFirstRun(false);
}

ZoruvorSettings::~ZoruvorSettings() = default;

QString ZoruvorSettings::locateDataFile(const QString &name) const
{
    // An absolute name passes through unchanged; a relative one is placed in the data folder.
    const QString path = QDir(m_dataFolder).absoluteFilePath(name);
    // Create the folders on the way; whether that worked shows when the file
    // is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

void ZoruvorSettings::readSettings()
{
    m_errors.clear();
    QString error;

    // The user's bookmarks, else the built-in ones. A file that exists but
    // cannot be read is remembered, so that shutdown does not overwrite it.
    const QString bookmarkPath = locateDataFile(BookmarksFile);
    // Tells a file that is missing, which is normal on a new installation, from one that cannot be
    // read. Both can end as Unopened, but just the second is reported and protected.
    const bool bookmarkFileExists = QFileInfo::exists(bookmarkPath);
    QMap<QString, Bookmark> readBookmarks;
    ReadResult result = readMapPath(bookmarkPath, MinBookmarkEntry, &readBookmarks, &error);
    if (result == ReadResult::Ok) {
        bookmarks = readBookmarks;
    } else {
        if (bookmarkFileExists)
            m_errors << QStringLiteral("%1: %2").arg(bookmarkPath, error);
        // A damaged file gives an empty collection, not the built-in one.
        if (result == ReadResult::Damaged) {
            bookmarks.clear();
        } else {
            QMap<QString, Bookmark> builtIn;
            if (readMapPath(BuiltInBookmarks, MinBookmarkEntry, &builtIn, &error) == ReadResult::Ok)
                bookmarks = builtIn;
            else
                bookmarks.clear();
        }
    }
    m_bookmarksUnread = bookmarkFileExists && result != ReadResult::Ok;
    m_bookmarksUnopened = bookmarkFileExists && result == ReadResult::Unopened;
    m_bookmarkProblem = m_bookmarksUnread ? error : QString();
    // Taken after the fallback has been chosen, so that it describes the collection the session
    // starts with. writeSettings treats any difference from these bytes as a change by the user.
    m_unreadBookmarks = m_bookmarksUnread ? bookmarkFileData(bookmarks) : QByteArray();

    // The user's own presets; there is no fallback.
    const QString presetPath = locateDataFile(PresetsFile);
    const bool presetFileExists = QFileInfo::exists(presetPath);
    QMap<QString, Preset> readPresets;
    result = readMapPath(presetPath, MinPresetEntry, &readPresets, &error);
    if (result == ReadResult::Ok) {
        customPresets = readPresets;
    } else {
        if (presetFileExists)
            m_errors << QStringLiteral("%1: %2").arg(presetPath, error);
        customPresets.clear();
    }
    m_presetsUnread = presetFileExists && result != ReadResult::Ok;
    m_presetsUnopened = presetFileExists && result == ReadResult::Unopened;
    m_presetProblem = m_presetsUnread ? error : QString();
    m_unreadPresets = m_presetsUnread ? presetFileData(customPresets) : QByteArray();

    // The built-in presets, always from the resource.
    QMap<QString, Preset> builtInPresets;
    // A failure here is not added to the errors; the built-in presets are then empty.
    if (readMapPath(BuiltInPresets, MinPresetEntry, &builtInPresets, &error) == ReadResult::Ok)
        defaultPresets = builtInPresets;
    else
        defaultPresets.clear();
}

bool ZoruvorSettings::writeDataFile(const QString &name, const QByteArray &data)
{
    const QString path = locateDataFile(name);
    QString error;
    if (!ZoruvorDocument::writeFileWhole(path, data, &error)) {
        m_errors << QStringLiteral("%1: %2").arg(path, error);
        return false;
    }
    return true;
}

void ZoruvorSettings::writeSettings()
{
    m_errors.clear();
    // A file that exists but could not even be opened (a folder, no read
    // permission) is never replaced: the user's data may still be in it.
    const QByteArray bookmarkData = bookmarkFileData(bookmarks);
    // A file that read well, or was missing, is written every time. An unread one is written just
    // when the collection differs from its snapshot: after a damaged file the snapshot is the
    // 8-byte empty map, so adding one bookmark makes the data differ and the file is replaced. If
    // the write fails the unread flag stays set, and the same test applies next time.
    if (!m_bookmarksUnopened && (!m_bookmarksUnread || bookmarkData != m_unreadBookmarks)) {
        if (writeDataFile(BookmarksFile, bookmarkData))
            m_bookmarksUnread = false;
    }
    const QByteArray presetData = presetFileData(customPresets);
    if (!m_presetsUnopened && (!m_presetsUnread || presetData != m_unreadPresets)) {
        if (writeDataFile(PresetsFile, presetData))
            m_presetsUnread = false;
    }
}

// Reports the flags as they stand now. A successful write clears the unread flag, so call this
// before writeSettings to describe what happened at start.
QString ZoruvorSettings::unreadDataFilesMessage() const
{
    QStringList parts;
    auto describe = [this, &parts](bool unread, bool unopened, const QString &file,
                        const QString &problem, const char *notKept, const char *replaced) {
        if (!unread)
            return;
        const QString path = QDir(m_dataFolder).absoluteFilePath(file);
        // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not
        // taken for a placeholder.
        QString text = tr("The file \u201c%1\u201d could not be read (%2).").arg(path, problem);
        text += QLatin1Char(' ') + (unopened ? tr(notKept) : tr(replaced));
        parts << text;
    };
    // QT_TR_NOOP just marks the texts for translation; describe translates the one it picks,
    // through tr().
    describe(m_bookmarksUnread, m_bookmarksUnopened, BookmarksFile, m_bookmarkProblem,
        QT_TR_NOOP("Changes to the bookmarks made in this session will not be kept."),
        QT_TR_NOOP("It is left as it is; if you change the bookmarks in this session, "
                   "the changed bookmarks replace it."));
    describe(m_presetsUnread, m_presetsUnopened, PresetsFile, m_presetProblem,
        QT_TR_NOOP("Changes to your colour presets made in this session will not be kept."),
        QT_TR_NOOP("It is left as it is; if you change your colour presets in this session, "
                   "the changed presets replace it."));
    return parts.join(QStringLiteral("\n\n"));
}

bool ZoruvorSettings::readBookmarkFile(
    QIODevice *device, QMap<QString, Bookmark> *map, QString *errorMessage)
{
    return readMapFile(device, MinBookmarkEntry, map, errorMessage) == ReadResult::Ok;
}

bool ZoruvorSettings::readPresetFile(
    QIODevice *device, QMap<QString, Preset> *map, QString *errorMessage)
{
    return readMapFile(device, MinPresetEntry, map, errorMessage) == ReadResult::Ok;
}

QByteArray ZoruvorSettings::bookmarkFileData(const QMap<QString, Bookmark> &map)
{
    return mapFileData(map);
}

QByteArray ZoruvorSettings::presetFileData(const QMap<QString, Preset> &map)
{
    return mapFileData(map);
}

// Typed preferences.

QString ZoruvorSettings::language() const
{
    return m_settings->value(QStringLiteral("/general/UILanguage"), QString()).toString();
}

void ZoruvorSettings::setLanguage(const QString &language)
{
    m_settings->setValue(QStringLiteral("/general/UILanguage"), language);
}

QColor ZoruvorSettings::backgroundColor() const
{
    QColor color;
    // A stored text that names no colour gives an invalid QColor, which is returned as it is.
    color.setNamedColor(
        m_settings->value(QStringLiteral("/zoruvor/bgColor"), QStringLiteral("#000000"))
            .toString());
    return color;
}

void ZoruvorSettings::setBackgroundColor(const QColor &color)
{
    // name() writes "#rrggbb" without alpha: a half-transparent red is stored as "#ff0000" and
    // comes back opaque.
    m_settings->setValue(QStringLiteral("/zoruvor/bgColor"), color.name());
}

QSize ZoruvorSettings::zoruvorSize() const
{
    const QSize size
        = m_settings->value(QStringLiteral("/zoruvor/defaultSize"), QSize(800, 600)).toSize();
    // A stored size with a side of 0 is the user's; only one that holds no
    // size at all (negative sides, another type) falls back.
    return size.isValid() ? size : QSize(800, 600);
}

void ZoruvorSettings::setZoruvorSize(const QSize &size)
{
    m_settings->setValue(QStringLiteral("/zoruvor/defaultSize"), size);
}

bool ZoruvorSettings::isConfirmUnsavedChanges() const
{
    // QSettings ignores a leading slash, so this is the same entry that the setter writes.
    return m_settings->value(QStringLiteral("general/confirmUnsavedChanges"), true).toBool();
}

void ZoruvorSettings::setConfirmUnsavedChanges(bool confirm)
{
    m_settings->setValue(QStringLiteral("/general/confirmUnsavedChanges"), confirm);
}

bool ZoruvorSettings::showTemplateChooserOnNew() const
{
    return m_settings->value(QStringLiteral("/general/showTemplateChooser"), true).toBool();
}

void ZoruvorSettings::setShowTemplateChooserOnNew(bool show)
{
    m_settings->setValue(QStringLiteral("/general/showTemplateChooser"), show);
}

bool ZoruvorSettings::isFirstRun() const
{
    return m_settings->value(QStringLiteral("/general/firstRun"), true).toBool();
}

void ZoruvorSettings::setIsFirstRun(bool first)
{
    m_settings->setValue(QStringLiteral("/general/firstRun"), first);
}

// Keyed access.

QVariant ZoruvorSettings::value(const QString &key, const QVariant &defaultValue) const
{
    // The group is state of the shared store and must be ended before returning. Left open, it
    // would turn "/general/UILanguage" into "MainSettings/general/UILanguage" for the typed
    // preferences.
    m_settings->beginGroup(MainGroup);
    const QVariant v = m_settings->value(key, defaultValue);
    m_settings->endGroup();
    return v;
}

void ZoruvorSettings::setValue(const QString &key, const QVariant &value)
{
    m_settings->beginGroup(MainGroup);
    m_settings->setValue(key, value);
    m_settings->endGroup();
}

// Unlike value() and setValue(), this takes the group from the caller; pass "MainSettings" to ask
// about the keys those two use.
bool ZoruvorSettings::contains(const QString &key, const QString &group) const
{
    m_settings->beginGroup(group);
    const bool found = m_settings->contains(key);
    m_settings->endGroup();
    return found;
}
