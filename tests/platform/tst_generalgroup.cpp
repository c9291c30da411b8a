/*
 * Writes INI files by hand, opens them through QSettings and checks which keys can be read before
 * and after orq::restoreGeneralGroup. The longer test runs in two rounds: it restores and extends
 * one file, then copies the resulting bytes to a second file and restores that. Restoring has to
 * come before the keys are read, in each round. The shorter test covers a file with no such
 * section and a null pointer.
 */
#include "platform/GeneralGroup.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Keys under "/general/" must survive a write and a fresh read of the INI file.
class TestGeneralGroup : public QObject
{
    Q_OBJECT

private:
    static void writeText(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private slots:
    void keysSurviveRuns()
    {
        QTemporaryDir dir;
        // The file as Qt writes it for "/general/HasLicenseAccepted".
        const QString first = dir.filePath("first.ini");
        // QSettings keeps [General] for keys without a group, so a group of that name is stored as
        // [%General]. It reads back as "General/", and on a case-sensitive system "/general/..."
        // then finds nothing until the group is restored.
        writeText(first, "[%General]\nHasLicenseAccepted=2.0.0\nfirstRun=false\n\n[other]\nx=1\n");
        QByteArray written;
        {
            QSettings settings(first, QSettings::IniFormat);
            QCOMPARE(settings.value("/general/HasLicenseAccepted").toString(), QString());
            orq::restoreGeneralGroup(&settings);
            QCOMPARE(settings.value("/general/HasLicenseAccepted").toString(), QString("2.0.0"));
            QCOMPARE(settings.value("general/firstRun").toBool(), false);
            // The keys are moved and not copied: the capitalised spelling is gone afterwards.
            QVERIFY(!settings.contains("General/firstRun"));
            QCOMPARE(settings.value("other/x").toInt(), 1);
            settings.setValue("/general/UILanguage", "de");
            settings.sync();
            QCOMPARE(settings.status(), QSettings::NoError);
        }
        {
            QFile file(first);
            QVERIFY(file.open(QIODevice::ReadOnly));
            written = file.readAll();
        }
        // Restored keys and the new UILanguage share one section; a second one would mean both
        // spellings had been written.
        QCOMPARE(written.count("[%General]"), 1);

        // A later run reads a file of its own (Qt caches files per process).
        const QString second = dir.filePath("second.ini");
        writeText(second, written);
        QSettings settings(second, QSettings::IniFormat);
        orq::restoreGeneralGroup(&settings);
        QCOMPARE(settings.value("/general/HasLicenseAccepted").toString(), QString("2.0.0"));
        QCOMPARE(settings.value("/general/UILanguage").toString(), QString("de"));
    }

    void nothingToRestoreChangesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("plain.ini");
        writeText(path, "[other]\nx=1\n");
        QSettings settings(path, QSettings::IniFormat);
        orq::restoreGeneralGroup(&settings);
        QCOMPARE(settings.allKeys(), QStringList {"other/x"});
        orq::restoreGeneralGroup(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestGeneralGroup)
#include "tst_generalgroup.moc"
