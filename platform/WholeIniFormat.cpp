#include "platform/WholeIniFormat.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryFile>

namespace orq {

namespace {

// The scratch file lies in the settings' own folder (so on the same disk),
// or in the temporary folder for a device that is not a file.
QString scratchTemplate(const QIODevice &device)
{
    QString folder = QDir::tempPath();
    if (auto *file = qobject_cast<const QFileDevice *>(&device)) {
        const QString name = file->fileName();
        if (!name.isEmpty())
            folder = QFileInfo(name).absolutePath();
    }
    return QDir(folder).filePath(QStringLiteral(".settings-XXXXXX.ini"));
}

// Whether Qt's INI writer wrote all of it: every key is there and the text
// ends with the end of a line, as every line it writes does. A write that
// stopped early loses keys or ends inside a line. (Values cannot be
// compared directly: INI text gives most of them back as strings.)
bool wroteWhole(const QString &path, const QSettings::SettingsMap &map, QByteArray *bytes)
{
    QFile text(path);
    if (!text.open(QIODevice::ReadOnly))
        return false;
    *bytes = text.readAll();
    if (!map.isEmpty() && !bytes->endsWith('\n'))
        return false;
    QSettings check(path, QSettings::IniFormat);
    if (check.status() != QSettings::NoError)
        return false;
    QStringList keys = check.allKeys();
    QStringList expected = map.keys();
    keys.sort();
    expected.sort();
    return keys == expected;
}

bool readWholeIni(QIODevice &device, QSettings::SettingsMap &map)
{
    QTemporaryFile scratch(scratchTemplate(device));
    if (!scratch.open())
        return false;
    const QByteArray bytes = device.readAll();
    if (scratch.write(bytes) != bytes.size() || !scratch.flush())
        return false;
    scratch.close();
    QSettings ini(scratch.fileName(), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return false;
    for (const QString &key : ini.allKeys())
        map.insert(key, ini.value(key));
    return true;
}

bool writeWholeIni(QIODevice &device, const QSettings::SettingsMap &map)
{
    QTemporaryFile scratch(scratchTemplate(device));
    if (!scratch.open())
        return false;
    scratch.close();
    {
        QSettings ini(scratch.fileName(), QSettings::IniFormat);
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
    }
    // Qt's writer may have come short without a word.
    QByteArray bytes;
    if (!wroteWhole(scratch.fileName(), map, &bytes))
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    // The last bytes must be on the disk before the old file is replaced.
    if (auto *file = qobject_cast<QFileDevice *>(&device))
        return file->flush();
    return true;
}

} // namespace

QSettings::Format wholeIniFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(
        QStringLiteral("ini"), readWholeIni, writeWholeIni, Qt::CaseSensitive);
    return format;
}

} // namespace orq
