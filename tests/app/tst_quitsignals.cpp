// SIGTERM, SIGINT and SIGHUP quit the program through its event loop: the
// process ends with status 0 and has written its data files and settings.

#include "app/ProcessEntry.h"
#include "engine/ZoruvorTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

namespace {

// Used for both places: with .ini added it is the settings file under config, and as it stands it
// is the folder of the data files under data.
const QString Folder = QStringLiteral("vornik/vornik Zoruvor");

// A home of the program's own, with the settings a start needs to ask
// nothing: the licence accepted, no tutorial, no template chooser.
struct ProgramHome
{
    ProgramHome()
    {
        // Each directory is created beforehand. The runtime one is then limited to its owner, as
        // the XDG rules ask.
        for (const char *sub : {"home", "config", "data", "runtime", "cache"})
            QDir().mkpath(dir.filePath(sub));
        ::chmod(QFile::encodeName(dir.filePath("runtime")).constData(), 0700);
        QSettings settings(dir.filePath("config/") + Folder + ".ini", QSettings::IniFormat);
        settings.setValue("/general/HasLicenseAccepted", "2.0.0");
        settings.setValue("/general/showTemplateChooser", false);
        settings.setValue("MainSettings/ShowTutorial", false);
        // Written to disk now, because another process is going to read the file.
        settings.sync();
    }

    // Keeps the inherited variables but points every home and XDG path into the temporary
    // directory, so the user's own files stay untouched. The offscreen platform needs no display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.filePath("home"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
        env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    QString dataFile(const QString &name) const
    {
        return dir.filePath("data/") + Folder + "/" + name;
    }

    bool listening() const
    {
        // Qt lists sockets only under the System filter; with the default filter the entry would
        // be missed.
        return !QDir(dir.filePath("runtime")).entryList({"*.instance"}, QDir::System).isEmpty();
    }

    QTemporaryDir dir;
};

} // namespace

class TestQuitSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalQuitsCleanly_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void signalQuitsCleanly()
    {
        QFETCH(int, signalNumber);
        // Declared before program, so that after a failed check the child is ended by QProcess's
        // destructor before its directory is removed.
        ProgramHome home;
        QVERIFY(home.dir.isValid());
        QProcess program;
        program.setProcessEnvironment(home.environment());
        // The child is this same executable; the argument makes main() run the program instead of
        // the tests.
        program.setProgram(QCoreApplication::applicationFilePath());
        program.setArguments({QStringLiteral("--run-main")});
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start();
        QVERIFY(program.waitForStarted());
        // Listening for other starts means the program is up.
        QTRY_VERIFY_WITH_TIMEOUT(home.listening(), 30000);
        // Absent before the signal, so finding the file later proves that quitting wrote it.
        QVERIFY(!QFileInfo::exists(home.dataFile("bookmarks.dat")));

        QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
        QVERIFY(program.waitForFinished(60000));
        // A process killed by the signal's default action would report CrashExit here.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // A missing file has size 0, so this covers existence as well.
        QVERIFY(QFileInfo(home.dataFile("bookmarks.dat")).size() > 8);
        QVERIFY(QFileInfo::exists(home.dataFile("presets.dat")));
        QSettings settings(home.dir.filePath("config/") + Folder + ".ini", QSettings::IniFormat);
        QCOMPARE(settings.value("/general/firstRun").toBool(), false);
    }
};

int main(int argc, char **argv)
{
    // Decided before any application object exists, since a process may have only one and
    // VORNIK_main is the whole program.
    if (argc > 1 && qstrcmp(argv[1], "--run-main") == 0)
        return VORNIK_main(argc, argv);
    QCoreApplication app(argc, argv);
    TestQuitSignals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quitsignals.moc"
