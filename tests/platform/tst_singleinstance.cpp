// One instance per user: a second start hands its file arguments to the
// first over the local socket and ends with status 0.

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
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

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
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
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
        qRegisterMetaType<QProcess::ExitStatus>();
        auto *app = static_cast<RecordingApplication *>(QCoreApplication::instance());
        const QString name = app->serverName();
        QVERIFY(name.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
        // A socket left behind by a crashed instance must not keep this one
        // from becoming the first.
        QVERIFY(makeStaleSocket(name));
        QVERIFY(!app->isRunning());
        QVERIFY(!app->isRunning()); // decided once
    }

    void secondStartHandsOverItsFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        const QString cwd = QDir::currentPath();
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
        second.setProgram(QCoreApplication::applicationFilePath());
        second.setArguments(QStringList {"--second-instance"} + arguments);
        QSignalSpy finished(&second, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
        second.start();
        QVERIFY(second.waitForStarted());
        // The event loop must run meanwhile: this process answers.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toStringList(), expected);
        if (expected.isEmpty()) {
            // Nothing to open: the first instance shows a window instead.
            QTRY_COMPARE(app->mainWindows().size(), 1);
            qDeleteAll(app->mainWindows());
        } else {
            QTRY_COMPARE(app->opened, expected);
        }
    }

    void damagedMessagesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("message");
        QByteArray hugeLength;
        QDataStream(&hugeLength, QIODevice::WriteOnly) << quint32(0x7fffffff);
        QTest::newRow("length beyond the limit") << hugeLength + QByteArray(64, 'x');

        QByteArray payload;
        {
            QDataStream out(&payload, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_5_15);
            out << quint32(0x5a525631) << quint32(0xffffffff); // a count with no files
        }
        QByteArray framed;
        QDataStream(&framed, QIODevice::WriteOnly) << quint32(payload.size());
        QTest::newRow("absurd file count") << framed + payload;

        QByteArray garbage;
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
        QTest::qWait(200);
        QCOMPARE(received.count(), 0);
        QVERIFY(app->opened.isEmpty());
        socket.abort();
    }

    void recentFilesAreKeptNewestFirst()
    {
        QTemporaryDir dir;
        auto *app = static_cast<RecordingApplication *>(QCoreApplication::instance());
        app->clearRecentFiles();
        QStringList made;
        for (int i = 0; i < orq::QtSingleApplication::MaxRecentFiles + 2; ++i) {
            const QString path = dir.filePath(QStringLiteral("doc%1.smx").arg(i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            made.prepend(path);
            app->prependRecentFile(path);
        }
        app->prependRecentFile(made.last()); // gone from the list already, comes back first
        app->prependRecentFile(made.first());
        app->prependRecentFile(QStringLiteral("untitled")); // never saved: not listed
        const QStringList recent = app->recentFiles();
        QCOMPARE(recent.size(), orq::QtSingleApplication::MaxRecentFiles);
        QCOMPARE(recent.at(0), made.first());
        QCOMPARE(recent.at(1), made.last());
        QVERIFY(app->isNewFile(QStringLiteral("untitled")));
        QVERIFY(app->isNewFile(QString()));
        QVERIFY(!app->isNewFile(made.first()));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--second-instance") == 0) {
        orq::QtSingleApplication app(argc, argv);
        nameApplication();
        // Status 0 when another instance took the files, 3 otherwise.
        return app.isRunning() ? 0 : 3;
    }
    RecordingApplication app(argc, argv);
    nameApplication();
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
