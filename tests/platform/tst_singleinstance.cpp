// One instance per user: a second start hands its file arguments to the
// first over the local socket and ends with status 0.

#include "platform/Dialogs.h"
#include "platform/HandOverMessage.h"
#include "platform/QtMainWindow.h"
#include "platform/QtSingleApplication.h"

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// Both processes call this before they first ask isRunning(), so they look for each other under
// the same names.
void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vornik-test"));
    QCoreApplication::setApplicationName(QStringLiteral("single instance test"));
}

// Leaves a socket file that nobody listens on, as a crashed instance does.
bool makeStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // Zeroing the structure also ends the path: strncpy copies at most one byte less than the
    // field holds, and the last byte stays zero.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
    // bind() creates the socket file, and closing the descriptor does not remove it. What remains
    // is a name that refuses connections.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
}

} // namespace

// The primary instance of these tests: it records the documents it is asked
// to open instead of opening windows.
class RecordingApplication : public orq::QtSingleApplication
{
    Q_OBJECT
public:
    using orq::QtSingleApplication::QtSingleApplication;
    // Paths in the order they were opened. The application object is shared by all tests, so a
    // test that reads this list empties it first.
    QStringList opened;

public slots:
    void openDocument(const QString &path) { opened.append(path); }
};

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy can record the exit status of QProcess::finished only if its type is
        // registered.
        qRegisterMetaType<QProcess::ExitStatus>();
        // The cast holds because main() creates a RecordingApplication before it runs the tests.
        auto *app = static_cast<RecordingApplication *>(QCoreApplication::instance());
        const QString name = app->serverName();
        QVERIFY(name.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
        // A socket left behind by a crashed instance must not keep this one
        // from becoming the first.
        QVERIFY(makeStaleSocket(name));
        // This first call makes the process the primary instance, which the later tests rely on
        // when they connect to it. The stale file has to be in place before it. The second call
        // must repeat the decision and not mistake this process's own server for another instance.
        QVERIFY(!app->isRunning());
        QVERIFY(!app->isRunning()); // decided once
    }

    void secondStartHandsOverItsFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        const QString cwd = QDir::currentPath();
        // Relative names are completed with the folder of the second process, since the first may
        // run in another one. Started in /home/anna, "picture.smx" arrives as
        // /home/anna/picture.smx, while an absolute path is passed on unchanged.
        QTest::newRow("relative and absolute")
            << QStringList {"picture.smx", "/tmp/other file.smz"}
            << QStringList {QDir(cwd).filePath("picture.smx"), "/tmp/other file.smz"};
        QTest::newRow("options are not files")
            << QStringList {"--verbose", "a.smx"} << QStringList {QDir(cwd).filePath("a.smx")};
        QTest::newRow("no files") << QStringList() << QStringList();
    }

    void secondStartHandsOverItsFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        auto *app = static_cast<RecordingApplication *>(QCoreApplication::instance());
        app->opened.clear();
        QSignalSpy received(app, &orq::QtSingleApplication::messageReceived);

        QProcess second;
        // Starts this same test program again; the extra first argument makes main() act as a
        // plain second instance instead of running the tests.
        second.setProgram(QCoreApplication::applicationFilePath());
        second.setArguments(QStringList {"--second-instance"} + arguments);
        QSignalSpy finished(&second, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
        second.start();
        QVERIFY(second.waitForStarted());
        // The event loop must run meanwhile: this process answers.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        // Status 0 is the second process's own word that it found a first instance; the signal
        // checked below shows that the files arrived as well.
        QCOMPARE(second.exitCode(), 0);

        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toStringList(), expected);
        if (expected.isEmpty()) {
            // Nothing to open: the first instance shows a window instead.
            QTRY_COMPARE(app->mainWindows().size(), 1);
            // Removes the window again, so that the later tests start without one.
            qDeleteAll(app->mainWindows());
        } else {
            QTRY_COMPARE(app->opened, expected);
        }
    }

    void damagedMessagesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("message");
        QByteArray hugeLength;
        // Announces 2147483647 bytes and sends only 64. The receiver has to reject the length
        // itself and neither reserve that much nor wait for the rest.
        QDataStream(&hugeLength, QIODevice::WriteOnly) << quint32(0x7fffffff);
        QTest::newRow("length beyond the limit") << hugeLength + QByteArray(64, 'x');

        QByteArray payload;
        {
            QDataStream out(&payload, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_5_15);
            // The payload is just these two numbers, eight bytes. The second claims 4294967295
            // files, so the count cannot be believed before the data behind it is seen.
            out << quint32(0x5a525631) << quint32(0xffffffff); // a count with no files
        }
        QByteArray framed;
        QDataStream(&framed, QIODevice::WriteOnly) << quint32(payload.size());
        QTest::newRow("absurd file count") << framed + payload;

        QByteArray garbage;
        // The text is cut to 12 bytes to match the announced length. The frame is therefore
        // correct and only its content is wrong.
        QDataStream(&garbage, QIODevice::WriteOnly) << quint32(12);
        QTest::newRow("wrong magic") << garbage + QByteArray("not a message", 12);
    }

    void damagedMessagesAreIgnored()
    {
        QFETCH(QByteArray, message);
        auto *app = static_cast<RecordingApplication *>(QCoreApplication::instance());
        app->opened.clear();
        QSignalSpy received(app, &orq::QtSingleApplication::messageReceived);
        QLocalSocket socket;
        socket.connectToServer(app->serverName());
        QVERIFY(socket.waitForConnected(1000));
        socket.write(message);
        socket.flush();
        // Nothing is expected to happen, so there is no signal to wait for. The fixed wait keeps
        // the event loop running, which gives the application time to read the message and react
        // wrongly.
        QTest::qWait(200);
        QCOMPARE(received.count(), 0);
        QVERIFY(app->opened.isEmpty());
        socket.abort();
    }

    void oneHandOverOpensABoundedNumberOfWindows()
    {
        auto *app = static_cast<RecordingApplication *>(QCoreApplication::instance());
        app->opened.clear();
        QStringList told;
        // Collects the text of each message box and closes it with Ok, so that the notice about
        // the files left out does not block the test.
        ulk::ScopedDialogAnswers answers([&told](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                told << box->text();
            return int(QMessageBox::Ok);
        });
        QStringList files;
        for (int i = 0; i < 20; ++i)
            files << QStringLiteral("/tmp/many/doc%1.smx").arg(i);
        const QByteArray payload = orq::HandOverMessage::encode(files);
        QByteArray frame;
        // On the socket a message is its length as a 32-bit big-endian number, followed by the
        // payload. encode() gives the payload alone, so the length is added here.
        QDataStream(&frame, QIODevice::WriteOnly) << quint32(payload.size());
        QLocalSocket socket;
        socket.connectToServer(app->serverName());
        QVERIFY(socket.waitForConnected(1000));
        socket.write(frame + payload);
        socket.flush();
        // One box speaks for all the files left out; it does not appear once for each.
        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(app->opened, files.mid(0, orq::QtSingleApplication::MaxWindowsAtOnce));
        // With a limit of 16, doc0 to doc15 are opened and 20 - 16 = 4 files are left. The text
        // names the first of them, doc16, and their number.
        QVERIFY2(told.first().contains("doc16.smx") && told.first().contains(" 4 "),
            qPrintable(told.first()));
        socket.abort();
    }

    void socketFolderIsPrivate_data()
    {
        QTest::addColumn<QString>("runtime"); // "", "private", "open"
        QTest::addColumn<QString>("fallback"); // "", "made", "link", "foreign"
        QTest::addColumn<QString>("expected"); // "runtime", "fallback", "none"
        // A runtime folder is used only if nobody else may enter it; otherwise the fallback in the
        // temporary folder is tried. A fallback that exists but is too open, a link or another
        // user's is not repaired: the result is then no folder at all.
        QTest::newRow("private runtime folder") << "private"
                                                << ""
                                                << "runtime";
        QTest::newRow("no runtime folder") << ""
                                           << ""
                                           << "fallback";
        QTest::newRow("runtime folder others may enter") << "open"
                                                         << ""
                                                         << "fallback";
        QTest::newRow("fallback made too open") << ""
                                                << "made"
                                                << "none";
        QTest::newRow("fallback is a link") << ""
                                            << "link"
                                            << "none";
        QTest::newRow("fallback of another user") << ""
                                                  << "foreign"
                                                  << "none";
    }

    void socketFolderIsPrivate()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The old values are kept because the test changes the environment of the whole process,
        // which the other tests share.
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedTemp = qgetenv("TMPDIR");
        const QString runtimePath = dir.filePath("runtime");
        const QString tempPath = dir.filePath("tmp");
        QVERIFY(QDir().mkpath(runtimePath) && QDir().mkpath(tempPath));
        // The user's number is part of the name, for example zoruvor-1000, so that users with a
        // common temporary folder do not collide.
        const QString fallbackPath = tempPath + QStringLiteral("/zoruvor-%1").arg(::getuid());
        ::chmod(QFile::encodeName(runtimePath).constData(), runtime == "open" ? 0755 : 0700);
        if (runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimePath));
        qputenv("TMPDIR", QFile::encodeName(tempPath));
        if (fallback == "made" || fallback == "foreign") {
            // The mode is set separately because the umask would take bits away from a newly made
            // folder.
            QVERIFY(QDir().mkpath(fallbackPath));
            ::chmod(QFile::encodeName(fallbackPath).constData(), 0777);
        }
        if (fallback == "link") {
            // The target of the link is itself private, so the link is the only thing left to
            // object to.
            const QString elsewhere = dir.filePath("elsewhere");
            QVERIFY(QDir().mkpath(elsewhere));
            ::chmod(QFile::encodeName(elsewhere).constData(), 0700);
            QVERIFY(QFile::link(elsewhere, fallbackPath));
        }
        bool skip = false;
        // The mode is corrected to 0700 here, so that only the owner is wrong. Giving the folder
        // away needs superuser rights, and without them the row is skipped.
        if (fallback == "foreign") {
            ::chmod(QFile::encodeName(fallbackPath).constData(), 0700);
            skip = ::getuid() != 0
                || ::chown(QFile::encodeName(fallbackPath).constData(), 65534, 65534) != 0;
        }
        // The environment is put back right after this call, before the first check. A failed
        // check or a skip leaves the function at once and would otherwise pass the changed values
        // on to later tests.
        const QString folder = orq::QtSingleApplication::privateRuntimeFolder();
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        if (savedTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTemp);
        if (skip)
            QSKIP("only the superuser can give a folder to another user");

        if (expected == "runtime")
            QCOMPARE(folder, runtimePath);
        else if (expected == "fallback")
            QCOMPARE(folder, fallbackPath);
        else
            QCOMPARE(folder, QString());
        if (!folder.isEmpty()) {
            struct stat info;
            // lstat() does not follow links, so a link to a proper folder would fail the next
            // check.
            QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
            QVERIFY(S_ISDIR(info.st_mode));
            QCOMPARE(info.st_uid, ::getuid());
            // In the row without a runtime folder nothing made the fallback beforehand, so this
            // also checks the mode of a folder the application created itself.
            QCOMPARE(int(info.st_mode & 0777), 0700);
        }
    }

    void recentFilesAreKeptNewestFirst()
    {
        QTemporaryDir dir;
        auto *app = static_cast<RecordingApplication *>(QCoreApplication::instance());
        app->clearRecentFiles();
        QStringList made;
        // Two files more than the list holds, so that doc0 and doc1, the oldest, drop out. "made"
        // is kept newest first, in the order the list should have.
        for (int i = 0; i < orq::QtSingleApplication::MaxRecentFiles + 2; ++i) {
            const QString path = dir.filePath(QStringLiteral("doc%1.smx").arg(i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            made.prepend(path);
            app->prependRecentFile(path);
        }
        app->prependRecentFile(made.last()); // gone from the list already, comes back first
        // The newest file is still in the list, so it must move to the front and not appear twice.
        // The order is then newest, doc0, and the others after them.
        app->prependRecentFile(made.first());
        app->prependRecentFile(QStringLiteral("untitled")); // never saved: not listed
        const QStringList recent = app->recentFiles();
        QCOMPARE(recent.size(), orq::QtSingleApplication::MaxRecentFiles);
        QCOMPARE(recent.at(0), made.first());
        QCOMPARE(recent.at(1), made.last());
        // A name without a file behind it and an empty name both count as new; a file that exists
        // on disk does not.
        QVERIFY(app->isNewFile(QStringLiteral("untitled")));
        QVERIFY(app->isNewFile(QString()));
        QVERIFY(!app->isNewFile(made.first()));
    }
};

int main(int argc, char **argv)
{
    // Decided before any application object exists, since the two roles need different classes and
    // a process may have only one such object.
    if (argc > 1 && qstrcmp(argv[1], "--second-instance") == 0) {
        // The marker argument is passed along too. It begins with dashes, so it is dropped as an
        // option and not handed over as a file.
        orq::QtSingleApplication app(argc, argv);
        nameApplication();
        // Status 0 when another instance took the files, 3 otherwise.
        return app.isRunning() ? 0 : 3;
    }
    RecordingApplication app(argc, argv);
    // Has to come before the tests run, because initTestCase() asks for the server name and
    // settles which instance is first.
    nameApplication();
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
