#ifndef ZORUVORSETTINGS_H
#define ZORUVORSETTINGS_H

#include "engine/ZoruvorTypes.h"

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

class QIODevice;
class QSettings;

// The one application-wide settings object: typed preferences over the
// platform store it is given, keyed access to the group "MainSettings", and
// the bookmark and colour-preset collections with their data files.
class ZoruvorSettings
{
public:
    // The data-file format version written; 1 and 2 are read.
    static constexpr qint32 DataFileVersion = 2;

    // Keeps the store (not owned) and records whether this is the first start.
    explicit ZoruvorSettings(QSettings *settings);
    ~ZoruvorSettings();
    ZoruvorSettings(const ZoruvorSettings &) = delete;
    ZoruvorSettings &operator=(const ZoruvorSettings &) = delete;

    // Fills the collections from "bookmarks.dat" (else the built-in
    // bookmarks), "presets.dat" and the built-in presets.
    void readSettings();
    // Writes "bookmarks.dat" and "presets.dat". A file that existed but could
    // not be read is kept unless its collection was changed since.
    void writeSettings();
    // Problems met by the last readSettings()/writeSettings(), one a line.
    QStringList errors() const { return m_errors; }
    // For the user, once at start: which data files could not be read and
    // what becomes of this session's changes to them; empty when all read.
    QString unreadDataFilesMessage() const;

    QSettings *settings() const { return m_settings; }
    QString dataFolderPath() const { return m_dataFolder; }
    // The absolute path of a data file in the data folder, whose missing
    // folders are created on the way.
    QString locateDataFile(const QString &name) const;

    QString language() const;
    void setLanguage(const QString &language);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);
    QSize zoruvorSize() const;
    void setZoruvorSize(const QSize &size);
    bool isConfirmUnsavedChanges() const;
    void setConfirmUnsavedChanges(bool confirm);
    bool showTemplateChooserOnNew() const;
    void setShowTemplateChooserOnNew(bool show);
    bool isFirstRun() const;
    void setIsFirstRun(bool first);

    // In the group "MainSettings".
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value);
    bool contains(const QString &key, const QString &group) const;

    // The data-file format on any device: the version, then the map. The
    // readers check every length against the data and leave the map alone
    // unless the whole file reads; repeated names keep the last entry.
    static bool readBookmarkFile(
        QIODevice *device, QMap<QString, Bookmark> *map, QString *errorMessage = nullptr);
    static bool readPresetFile(
        QIODevice *device, QMap<QString, Preset> *map, QString *errorMessage = nullptr);
    static QByteArray bookmarkFileData(const QMap<QString, Bookmark> &map);
    static QByteArray presetFileData(const QMap<QString, Preset> &map);

    QMap<QString, Bookmark> bookmarks;
    QMap<QString, Preset> defaultPresets;
    QMap<QString, Preset> customPresets;

    // Whether this is the first start of the program; the main window
    // consumes it.
    static bool s_isFirst;

private:
    bool writeDataFile(const QString &name, const QByteArray &data);

    QString m_dataFolder;
    QSettings *m_settings = nullptr;
    // The contents of a user file that existed but could not be read, as
    // its collection stood then; empty when the file read or was missing.
    QByteArray m_unreadBookmarks;
    QByteArray m_unreadPresets;
    bool m_bookmarksUnread = false;
    bool m_presetsUnread = false;
    // The file exists but cannot be opened: it is never written over.
    bool m_bookmarksUnopened = false;
    bool m_presetsUnopened = false;
    QString m_bookmarkProblem;
    QString m_presetProblem;
    QStringList m_errors;
};

#endif // ZORUVORSETTINGS_H
