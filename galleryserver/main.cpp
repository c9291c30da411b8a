// zoruvor-gallery-server: a local stand-in for the online gallery, for trying
// the program's web gallery by hand.

#include "galleryserver/GallerySeed.h"
#include "galleryserver/GalleryServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A connected pair: the signal handler writes to the first end, the event loop watches the second.
// Both are -1 until main() makes the pair, which it does before it installs the handler.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // The value does not matter; a byte waiting at the other end is what wakes the notifier in
    // main().
    const char byte = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

void print(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe or file is buffered in blocks; without the flush, a script waiting for the
    // port would not see it while the server runs.
    std::fflush(stdout);
}

void printError(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

QString randomPassword()
{
    // Leaves out l, o, I, O, 0 and 1, which are easily confused when copied by hand. 56 characters
    // remain, and 16 of them give about 92 random bits.
    const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    // sizeof counts the closing zero byte as well: 57 - 1 = 56, so the index runs from 0 to 55.
    for (int i = 0; i < 16; ++i)
        password += QChar(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    return password;
}

// Keeps a generated password where only this user can read it, instead of
// printing it.
bool writeSecretFile(const QString &path, const QString &secret)
{
    // Written to a temporary file that takes the path's place on commit(), so a failure leaves an
    // earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Set before the password is written, not after, so that the text does not first lie there
    // under the default permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = secret.toUtf8() + '\n';
    // A short write skips commit(), and the temporary file is then discarded.
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // Images are encoded and decoded without a display: no GUI application.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zoruvor-gallery-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A local gallery server for Zoruvor."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("Port on 127.0.0.1 (0: any free port)."), QStringLiteral("N"),
        QStringLiteral("8080"));
    const QCommandLineOption dataOption(QStringLiteral("data"),
        QStringLiteral("Folder that keeps the gallery (made and seeded when empty)."),
        QStringLiteral("DIR"));
    const QCommandLineOption albumUserOption(QStringLiteral("album-user"),
        QStringLiteral("Name of the album-creation account."), QStringLiteral("NAME"),
        QStringLiteral("ofjjpcye"));
    const QCommandLineOption albumPasswordOption(QStringLiteral("album-password"),
        QStringLiteral("Password of the album-creation account (or set "
                       "ZORUVOR_ALBUM_PASSWORD); without one no album can be created."),
        QStringLiteral("P"));
    const QCommandLineOption adminOption(QStringLiteral("admin-password"),
        QStringLiteral("Password of the seeded administrator \"admin\" (default: a random "
                       "one, kept in DIR/admin-password.txt)."),
        QStringLiteral("P"));
    parser.addOptions({portOption, dataOption, albumUserOption, albumPasswordOption, adminOption});
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // The upper bound keeps the later cast to quint16 exact: 65536 would turn into 0, which asks
    // for any free port. Text, an empty value and negative numbers already fail in toUInt(). A
    // wrong argument exits with 2, failures further down with 1.
    if (!portOk || port > 65535) {
        printError(QStringLiteral("Invalid port: %1").arg(parser.value(portOption)));
        return 2;
    }

    GalleryServer server;
    server.setRecording(false);
    QString albumPassword = parser.value(albumPasswordOption);
    // The option wins over the environment. The variable keeps the password off the command line,
    // where other processes can read it.
    if (albumPassword.isEmpty())
        albumPassword = qEnvironmentVariable("ZORUVOR_ALBUM_PASSWORD");
    server.setAlbumAccount(parser.value(albumUserOption), albumPassword);

    const QString dataDirectory = parser.value(dataOption);
    // Without a data folder the gallery starts out empty and is seeded at each start.
    bool seed = true;
    if (!dataDirectory.isEmpty()) {
        QString error;
        if (!server.setDataDirectory(dataDirectory, &error)) {
            printError(QStringLiteral("Cannot use %1: %2").arg(dataDirectory, error));
            return 1;
        }
        // Asked after the folder was loaded: a gallery that already has users is left alone, so a
        // restart does not add the demo content again.
        seed = server.store().users().isEmpty();
    }
    if (seed) {
        QString adminPassword = parser.value(adminOption);
        QString secretNote;
        // A password given as an option is used as it is and leaves secretNote empty. A generated
        // one counts only once it is in its file, as it is not printed; without a data folder
        // there is no such file.
        if (adminPassword.isEmpty()) {
            adminPassword = randomPassword();
            const QString path = dataDirectory.isEmpty()
                ? QString()
                : QDir(dataDirectory).filePath(QStringLiteral("admin-password.txt"));
            if (!path.isEmpty() && writeSecretFile(path, adminPassword))
                secretNote = QStringLiteral("its password is in %1").arg(path);
            else
                adminPassword.clear(); // nowhere to keep it: no administrator
        }
        GallerySeed::addDemoContent(server, QStringLiteral("admin"), adminPassword);
        print(QStringLiteral("Seeded the user \"demo\" (password \"demo\") with a demo album."));
        if (!adminPassword.isEmpty())
            print(QStringLiteral("Seeded the administrator \"admin\"%1.")
                      .arg(secretNote.isEmpty() ? QString() : QStringLiteral("; ") + secretNote));
    }

    // A change that could not be kept is said at once, not only at the end.
    QObject::connect(&server, &GalleryServer::stateChanged, &server, [&server] {
        // Connected after the seeding, so it speaks for later changes. The server keeps running
        // after a failure, and main() saves once more at the end.
        if (!server.store().lastSaveError().isEmpty())
            printError(
                QStringLiteral("Cannot save the gallery: %1").arg(server.store().lastSaveError()));
    });

    // Before the signal setup and the printed address, so that a port in use ends the program
    // without announcing a server.
    if (!server.listen(quint16(port))) {
        printError(QStringLiteral("Cannot listen on 127.0.0.1:%1: %2")
                       .arg(port)
                       .arg(server.errorString()));
        return 1;
    }

    // Qt calls are not allowed in a signal handler, so the signal is carried into the event loop
    // as a byte. If the pair cannot be made, the signals keep their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
            char byte;
            // The byte must be taken out, or the notifier would fire again for the same signal.
            [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
            QCoreApplication::quit();
        });
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // System calls interrupted by the signal are resumed instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        // Installed last, when the pair and its notifier exist. The three signals share one way
        // out: quit the event loop, then save.
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
    }

    // Read after listen(), as with port 0 the real port is known only then.
    const QString api = server.apiUrl().toString();
    print(QStringLiteral("Listening on port %1").arg(server.port()));
    print(QStringLiteral("Gallery API: %1").arg(api));
    if (!dataDirectory.isEmpty())
        print(QStringLiteral("Data: %1").arg(QFileInfo(dataDirectory).absoluteFilePath()));
    print(QStringLiteral("To use it from Zoruvor, put in ~/.config/vornik/vornik Zoruvor.ini:"));
    print(QStringLiteral("  [gallery]"));
    print(QStringLiteral("  api_url=%1").arg(api));
    print(QStringLiteral("  album_user=%1").arg(server.albumUser()));
    print(QStringLiteral("  album_password=<the password given with --album-password>"));
    print(QStringLiteral("Ctrl+C stops the server."));

    const int status = app.exec();
    QString error;
    // Reached after a signal too, since the handler merely ends the event loop. A failed save
    // turns the exit status into 1.
    if (!server.store().save(&error)) {
        printError(QStringLiteral("Cannot save the gallery: %1").arg(error));
        return 1;
    }
    return status;
}
