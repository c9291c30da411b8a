// The program installed into a prefix as a desktop would see it: the entry
// and the type package validate, documents are known by their type, and the
// installed program opens a document given to it, in the running instance
// when there is one.

#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorTypes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The defaults describe a program that gave no usable result: exit code -1 and no output, so a
// comparison with 0 fails instead of passing by accident.
struct Run
{
    int exitCode = -1;
    QByteArray output;
};

// Blocks until the program ends, for at most 120 seconds. A failed start, a timeout and a crash
// all return the default Run, so output printed before a crash is lost. Error output is merged
// into the normal output, so a failure message shows both.
Run run(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAll()};
}

} // namespace

class TestDesktopIntegration : public QObject
{
    Q_OBJECT
private:
    // Filled once by initTestCase() and then shared by the test functions, which also write their
    // documents into it.
    QTemporaryDir m_prefix;
    QString share() const { return m_prefix.filePath(QStringLiteral("share")); }

    // Writes a default model in the given format and returns its path, or an empty string when the
    // write fails.
    QString documentOfVersion(int kind, const QString &name)
    {
        ZoruvorModel model;
        const QString path = m_prefix.filePath(name);
        return model.writeModel(path, kind) ? path : QString();
    }

    // Puts the prefix before /usr/share, so that a type lookup finds the installed package
    // together with the system's own types.
    QProcessEnvironment desktopEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(
            QStringLiteral("XDG_DATA_DIRS"), share() + QStringLiteral(":/usr/share"));
        // xdg-mime uses this variable to choose a desktop's own query tool. Without it the answer
        // depends less on the session that runs the tests.
        environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        return environment;
    }

    // Empty when the program is not on the PATH; callers then skip, so a missing helper does not
    // count as a failure.
    static QString tool(const char *name)
    {
        return QStandardPaths::findExecutable(QString::fromLatin1(name));
    }

private slots:
    void initTestCase()
    {
        registerDataStructures();
        QVERIFY(m_prefix.isValid());
        // The test functions look for their files in the prefix, so without cmake they have no
        // basis: a skip here makes QtTest skip them all.
        const QString cmake = tool("cmake");
        if (cmake.isEmpty())
            QSKIP("cmake is not installed");
        // The option --prefix replaces the install prefix configured for the build, which sends
        // the tree to the temporary folder.
        const Run install = run(cmake,
            {QStringLiteral("--install"), QStringLiteral(ZORUVOR_BUILD_DIR),
                QStringLiteral("--prefix"), m_prefix.path()});
        QVERIFY2(install.exitCode == 0, install.output.constData());
    }

    void installsProgramTranslationsAndIcons()
    {
        QVERIFY(QFileInfo(m_prefix.filePath(QStringLiteral("bin/zoruvor"))).isExecutable());
        QVERIFY(QFile::exists(share() + QStringLiteral("/zoruvor/translations/zoruvor_de.qm")));
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QString icon
                = share() + QStringLiteral("/icons/hicolor/%1x%1/apps/zoruvor.png").arg(size);
            // A missing or unreadable file loads as a null image of size 0 x 0, so this one
            // comparison catches absent icons as well as wrongly sized ones.
            QCOMPARE(QImage(icon).size(), QSize(size, size));
        }
    }

    void desktopEntryValidates()
    {
        const QString entry = share() + QStringLiteral("/applications/zoruvor.desktop");
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The line breaks on both sides tie the match to a whole line: "Exec=zoruvor %F --new"
        // would fail. %F lets a desktop pass several files to one start.
        QVERIFY(text.contains("\nExec=zoruvor %F\n"));
        QVERIFY(text.contains("\nMimeType=application/x-zoruvor-document;application/"
                              "x-zoruvor-document-obsolete;\n"));
        QVERIFY(text.contains("Graphics;Education;"));
        const QString validate = tool("desktop-file-validate");
        if (validate.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        const Run result = run(validate, {entry});
        QVERIFY2(result.exitCode == 0, result.output.constData());
        QVERIFY2(!result.output.contains("error"), result.output.constData());
    }

    void mimePackageValidates()
    {
        const QString xmllint = tool("xmllint");
        if (xmllint.isEmpty())
            QSKIP("xmllint is not installed");
        // This checks that the XML is well formed, not that it follows a schema. With --noout the
        // output holds just the messages.
        const Run result = run(xmllint,
            {QStringLiteral("--noout"), share() + QStringLiteral("/mime/packages/zoruvor.xml")});
        QVERIFY2(result.exitCode == 0, result.output.constData());
    }

    void documentsAreKnownByType_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("current") << 200 << "picture.smx"
                                 << QByteArray("application/x-zoruvor-document");
        QTest::newRow("obsolete") << 100 << "old.smz"
                                  << QByteArray("application/x-zoruvor-document-obsolete");
        // Without a suffix the type comes from the bytes "frac" and the version.
        QTest::newRow("by magic") << 200 << "renamed"
                                  << QByteArray("application/x-zoruvor-document");
    }

    void documentsAreKnownByType()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QByteArray, type);
        const QString xdgMime = tool("xdg-mime");
        if (xdgMime.isEmpty())
            QSKIP("xdg-mime is not installed");
        const QString document = documentOfVersion(kind, name);
        QVERIFY(!document.isEmpty());
        const Run result = run(xdgMime,
            {QStringLiteral("query"), QStringLiteral("filetype"), document}, desktopEnvironment());
        // The answer ends in a line break, which trimmed() drops. A query that could not run
        // leaves the output empty, which matches no row.
        QCOMPARE(result.output.trimmed(), type);
    }

    // As a file manager starts the entry: "zoruvor FILE"; a second start
    // hands its file to the running instance and ends.
    void installedProgramOpensDocuments()
    {
        // Both starts below share these folders, which keeps the user's own settings and recent
        // documents out of the test.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        for (const char *folder : {"home", "config/vornik", "data", "runtime", "cache"})
            QVERIFY(QDir().mkpath(home.filePath(QString::fromLatin1(folder))));
        // The XDG base directory specification wants the runtime directory open to its owner
        // alone.
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString ini = home.filePath(QStringLiteral("config/vornik/vornik Zoruvor.ini"));
        {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Written before the first start, so that the program finds these values already set.
            // QSettings spells a group really named General as [%General], because a plain
            // [General] holds the keys without a group.
            file.write("[%General]\nHasLicenseAccepted=" ZORUVOR_VERSION
                       "\nfirstRun=false\nshowTemplateChooser=false\n\n[MainSettings]"
                       "\nShowTutorial=false\n");
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
        environment.insert(
            QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(
            QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        environment.insert(
            QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        const QString program = m_prefix.filePath(QStringLiteral("bin/zoruvor"));
        const QString first = documentOfVersion(200, QStringLiteral("first.smx"));
        const QString second = documentOfVersion(200, QStringLiteral("second.smx"));
        QProcess instance;
        instance.setProcessEnvironment(environment);
        instance.start(program, {first});
        QVERIFY(instance.waitForStarted());
        // Each document opened lands in the recent documents of the settings.
        auto recentHolds = [&ini](const QString &path) {
            // Opened afresh on each poll, since another process writes the file in between. A file
            // that cannot be opened counts as "not yet".
            QFile file(ini);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(path.toUtf8());
        };
        // This also orders the two starts: the first instance has opened its document before the
        // second one looks for it.
        QTRY_VERIFY_WITH_TIMEOUT(recentHolds(first), 60000);

        QProcess handOver;
        handOver.setProcessEnvironment(environment);
        handOver.start(program, {second});
        QVERIFY(handOver.waitForFinished(60000));
        QCOMPARE(handOver.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(recentHolds(second), 60000);
        // The second document must have arrived while the first process kept running, so it was
        // handed over and not opened by a replacement.
        QCOMPARE(instance.state(), QProcess::Running);

        // Asks politely first and kills after 30 seconds. The last wait lets the process end
        // before its temporary folders are removed.
        instance.terminate();
        if (!instance.waitForFinished(30000)) {
            instance.kill();
            instance.waitForFinished();
        }
    }
};

// QImage needs no GUI application, so the test process itself runs without a display.
QTEST_GUILESS_MAIN(TestDesktopIntegration)
#include "tst_desktopintegration.moc"
