// The settings format: Qt's INI text, but a write that fails (a full disk)
// keeps the old settings file instead of leaving a short one.

#include "platform/WholeIniFormat.h"

#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Covers the cases INI text treats specially. A key without a group goes to Qt's [General]
// section, so the real group general must stay apart from it. extra adds that many 40-character
// values to make the file longer.
void fill(QSettings &settings, int extra)
{
    settings.setValue("topLevel", 7);
    settings.setValue("/general/firstRun", false);
    settings.setValue("general/UILanguage", QString());
    settings.setValue("zoruvor/defaultSize", QSize(640, 480));
    settings.setValue("framework/recentFiles", QStringList {"/a b/c.smx", "/d=e;f.smz"});
    // The length 4 is needed because the third byte is zero and would otherwise end the string
    // after two bytes.
    settings.setValue("MainSettings/Window/Geometry", QByteArray("\x01\x02\x00\xff", 4));
    for (int i = 0; i < extra; ++i)
        settings.setValue(QStringLiteral("many/key%1").arg(i), QString(40, QChar('x')));
}

} // namespace

class TestWholeIniFormat : public QObject
{
    Q_OBJECT

private slots:
    void sameTextAsQtsIniFormat()
    {
        QTemporaryDir dir;
        const QString ours = dir.filePath("ours.ini");
        const QString qts = dir.filePath("qts.ini");
        {
            // Both objects write their pending values when this scope ends, so the files are
            // complete before their bytes are compared.
            QSettings a(ours, orq::wholeIniFormat());
            QSettings b(qts, QSettings::IniFormat);
            fill(a, 3);
            fill(b, 3);
        }
        QCOMPARE(fileBytes(ours), fileBytes(qts));
        // Two empty results would also compare equal.
        QVERIFY(!fileBytes(ours).isEmpty());

        // Read with either format, the values are the same.
        QSettings reread(qts, orq::wholeIniFormat());
        // The formats are crossed: ours parses Qt's file and Qt parses ours.
        QSettings plain(ours, QSettings::IniFormat);
        QCOMPARE(reread.allKeys(), plain.allKeys());
        QCOMPARE(reread.value("zoruvor/defaultSize").toSize(), QSize(640, 480));
        QCOMPARE(reread.value("framework/recentFiles").toStringList(),
            QStringList({"/a b/c.smx", "/d=e;f.smz"}));
        QCOMPARE(reread.value("topLevel").toInt(), 7);
        QCOMPARE(reread.value("MainSettings/Window/Geometry").toByteArray(),
            QByteArray("\x01\x02\x00\xff", 4));
        // Hidden entries are listed too, so a leftover temporary or lock file would fail the test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"ours.ini", "qts.ini"}));
    }

    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        {
            QSettings settings(path, orq::wholeIniFormat());
            fill(settings, 0);
        }
        const QByteArray before = fileBytes(path);
        QVERIFY(before.size() > 100);

        QSettings::Status status = QSettings::NoError;
        {
            QSettings settings(path, orq::wholeIniFormat());
            fill(settings, 100);
            // The limit leaves room for the old text but not the new: with 300 old bytes it is
            // 500, while the 100 extra values alone take 4000. The write therefore starts and
            // breaks off part-way.
            FileSizeLimit limit(before.size() + 200);
            QVERIFY(limit.isActive());
            settings.sync();
            // The status is read here because settings is gone after this scope.
            status = settings.status();
        }
        QVERIFY(status != QSettings::NoError);
        QCOMPARE(fileBytes(path), before);
        // The failed write must not leave a partial file beside the old one either.
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"settings.ini"});

        // With room, the same settings land whole.
        {
            QSettings settings(path, orq::wholeIniFormat());
            fill(settings, 100);
        }
        QSettings reread(path, QSettings::IniFormat);
        QCOMPARE(reread.value("many/key99").toString(), QString(40, QChar('x')));
    }
};

QTEST_GUILESS_MAIN(TestWholeIniFormat)
#include "tst_wholeiniformat.moc"
