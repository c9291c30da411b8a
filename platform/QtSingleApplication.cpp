#include "platform/QtSingleApplication.h"

#include "platform/Dialogs.h"
#include "platform/GeneralGroup.h"
#include "platform/HandOverMessage.h"
#include "platform/QtMainWindow.h"
#include "platform/QuitSignals.h"
#include "platform/WholeIniFormat.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMenu>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtDebug>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#ifndef ZORUVOR_VERSION
#define ZORUVOR_VERSION "0.0.0"
#endif

namespace orq {

namespace {
// The hand-over message travels behind a 32-bit length.
constexpr quint32 MaxMessage = HandOverMessage::MaxBytes;
constexpr int ConnectTimeout = 1000;
constexpr int ReplyTimeout = 5000;
constexpr int IdleTimeout = 10000;
const char *const RecentFilesKey = "framework/recentFiles";

QString organisationFromDomain(const QString &domain)
{
    static const QStringList topLevel
        = {"com", "org", "net", "de", "eu", "io", "biz", "info", "example", "local"};
    for (const QString &part : domain.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        if (!topLevel.contains(part.toLower()))
            return part;
    }
    return domain;
}

// Whether path is a real folder (no link) owned by this user that nobody
// else may enter.
bool isPrivateFolder(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// Whether the process at the other end of a local socket runs as this user.
bool peerIsThisUser(qintptr descriptor)
{
    struct ucred credentials
    {
    };
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return length == sizeof(credentials) && credentials.uid == ::getuid();
}
} // namespace

QtSingleApplication::QtSingleApplication(int &argc, char **argv, bool, const QString &settingsPath)
    : QApplication(argc, argv)
    , m_settingsPath(settingsPath)
{
    setApplicationVersion(QStringLiteral(ZORUVOR_VERSION));
    setQuitOnLastWindowClosed(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // A signal to end quits through the event loop, so that what the
    // program keeps at shutdown is written.
    auto *quitSignals = new QuitSignals(this);
    connect(quitSignals, &QuitSignals::quitRequested, this, [this]() {
        m_quitBySignal = true;
        quit();
    });
}

QtSingleApplication::~QtSingleApplication()
{
    if (m_server)
        m_server->close();
    if (m_settings) {
        restrictToOwner(m_settings->fileName());
        m_settings->sync();
        if (m_settings->status() != QSettings::NoError)
            qWarning("The settings could not be saved to %s; the file keeps what it held.",
                qPrintable(m_settings->fileName()));
    }
}

void QtSingleApplication::restrictToOwner(const QString &path)
{
    if (path.isEmpty())
        return;
    // The settings writer keeps the permissions of the file it replaces, so
    // a file made here first stays private; a missing one would be made
    // readable by everyone under the usual umask.
    QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    QFile file(path);
    if (!file.exists())
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QtSingleApplication *QtSingleApplication::instance()
{
    return qobject_cast<QtSingleApplication *>(QCoreApplication::instance());
}

void QtSingleApplication::setOrganizationDomain(const QString &domain)
{
    QCoreApplication::setOrganizationDomain(domain);
    if (organizationName().isEmpty())
        setOrganizationName(organisationFromDomain(domain));
}

QString QtSingleApplication::appName() const
{
    return applicationName();
}

QSettings *QtSingleApplication::settings()
{
    if (!m_settings) {
        m_settings = std::make_unique<QSettings>(
            wholeIniFormat(), QSettings::UserScope, organizationName(), applicationName());
        restrictToOwner(m_settings->fileName());
        restoreGeneralGroup(m_settings.get());
    }
    return m_settings.get();
}

QString QtSingleApplication::privateRuntimeFolder()
{
    // The desktop's runtime folder when it is the user's own; else a folder
    // of this user's in the temporary folder, made private here. A folder
    // that someone else owns or may enter is never used: another user
    // could take the documents handed over.
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QFileInfo(runtime).isAbsolute() && isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    const QString fallback
        = QDir(QDir::tempPath()).filePath(QStringLiteral("zoruvor-%1").arg(::getuid()));
    const QByteArray path = QFile::encodeName(fallback);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return isPrivateFolder(fallback) ? fallback : QString();
}

QString QtSingleApplication::serverName() const
{
    const QString folder = privateRuntimeFolder();
    if (folder.isEmpty())
        return QString();
    QString id = organizationName() + QLatin1Char('-') + applicationName();
    id.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QDir(folder).filePath(id + QStringLiteral(".instance"));
}

QStringList QtSingleApplication::documentArguments() const
{
    QStringList files;
    const QStringList args = arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg.isEmpty() || arg.startsWith(QLatin1Char('-')))
            continue;
        files.append(QFileInfo(arg).absoluteFilePath());
    }
    return files;
}

bool QtSingleApplication::isRunning()
{
    if (!m_instanceChecked)
        checkInstance();
    return m_running;
}

void QtSingleApplication::checkInstance()
{
    m_instanceChecked = true;
    const QString name = serverName();
    if (name.isEmpty()) {
        // No private place for the socket: this start runs on its own
        // rather than listen where others could reach it.
        qWarning("No private runtime folder for the instance socket; "
                 "documents of later starts cannot be handed over.");
        return;
    }

    // Two starts at once must not both take the socket: the check and the
    // listening happen under a lock file.
    QLockFile lock(name + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    lock.tryLock(ReplyTimeout);

    if (handOver(name, documentArguments())) {
        m_running = true;
        return;
    }
    // Nobody answers: a socket left by a crashed instance is removed.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        qWarning("Cannot listen for other starts of the program: %s",
            qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &QtSingleApplication::acceptConnections);
}

bool QtSingleApplication::handOver(const QString &name, const QStringList &files)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(ConnectTimeout))
        return false;
    // The documents go only to an instance of this user.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }

    const QByteArray payload = HandOverMessage::encode(files);
    QByteArray frame;
    {
        QDataStream out(&frame, QIODevice::WriteOnly);
        out << quint32(payload.size());
    }
    frame += payload;
    socket.write(frame);
    socket.waitForBytesWritten(ReplyTimeout);
    // The other instance answers once it has read the message; an instance
    // that does not answer still runs, so this start ends all the same.
    socket.waitForReadyRead(ReplyTimeout);
    socket.disconnectFromServer();
    return true;
}

void QtSingleApplication::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto buffer = std::make_shared<QByteArray>();
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, &QLocalSocket::abort);
        idle->start(IdleTimeout);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer]() {
            buffer->append(socket->readAll());
            if (buffer->size() < 4)
                return;
            QDataStream in(*buffer);
            quint32 length = 0;
            in >> length;
            if (length > MaxMessage || quint32(buffer->size()) - 4 > length) {
                socket->abort();
                return;
            }
            if (quint32(buffer->size()) - 4 < length)
                return;
            const QByteArray payload = buffer->mid(4);
            buffer->clear();
            socket->write("1");
            socket->flush();
            socket->disconnectFromServer();
            handleMessage(payload);
        });
    }
}

void QtSingleApplication::handleMessage(const QByteArray &payload)
{
    QStringList files;
    if (!HandOverMessage::decode(payload, &files))
        return;
    emit messageReceived(files);
    if (m_handOversHeld) {
        m_heldHandOvers.append(files);
        return;
    }
    QTimer::singleShot(0, this, [this, files]() { openHandedOver(files); });
}

void QtSingleApplication::holdHandOvers()
{
    m_handOversHeld = true;
}

void QtSingleApplication::releaseHandOvers()
{
    m_handOversHeld = false;
    // Before the event loop's start the held ones wait for its windows, so
    // that an empty hand-over raises the first window instead of adding one.
    if (!m_startupDone)
        return;
    const QList<QStringList> held = m_heldHandOvers;
    m_heldHandOvers.clear();
    for (const QStringList &files : held)
        QTimer::singleShot(0, this, [this, files]() { openHandedOver(files); });
}

void QtSingleApplication::openHandedOver(const QStringList &files)
{
    if (files.isEmpty()) {
        QtMainWindow *window = activeMainWindow();
        if (!window && !mainWindows().isEmpty())
            window = mainWindows().last();
        if (window) {
            window->bringToFront();
        } else {
            newMainWindow();
        }
        return;
    }
    openDocuments(files);
}

void QtSingleApplication::openDocuments(const QStringList &files)
{
    // Each document is a window with its own buffers: one request opens a
    // bounded number, and the user hears of the rest.
    for (const QString &file : files.mid(0, MaxWindowsAtOnce))
        requestDocument(file);
    if (files.size() <= MaxWindowsAtOnce)
        return;
    const QStringList rest = files.mid(MaxWindowsAtOnce);
    QStringList names;
    for (const QString &file : rest.mid(0, 5))
        names << QFileInfo(file).fileName();
    if (rest.size() > 5)
        names << QStringLiteral("\u2026");
    ulk::Dialogs::information(activeMainWindow(), tr("Too Many Documents"),
        tr("%1 documents were asked to be opened at once; the first %2 were opened. "
           "These %3 were not opened: %4")
            .arg(files.size())
            .arg(MaxWindowsAtOnce)
            .arg(rest.size())
            .arg(names.join(QStringLiteral(", "))));
}

void QtSingleApplication::requestDocument(const QString &path)
{
    // The application object opens documents with its openDocument slot;
    // without one, a plain window is made for the path.
    if (metaObject()->indexOfSlot("openDocument(QString)") >= 0)
        QMetaObject::invokeMethod(this, "openDocument", Qt::DirectConnection, Q_ARG(QString, path));
    else if (QtMainWindow *window = newMainWindowWithFilePath(path, true, nullptr))
        window->setWindowFilePath(path);
}

int QtSingleApplication::exec()
{
    if (m_pendingException) {
        std::exception_ptr pending = m_pendingException;
        m_pendingException = nullptr;
        std::rethrow_exception(pending);
    }
    if (isRunning())
        return 0;
    QTimer::singleShot(0, this, &QtSingleApplication::openStartupWindows);
    const int status = QApplication::exec();
    deleteRemainingWindows();
    if (m_pendingException) {
        std::exception_ptr pending = m_pendingException;
        m_pendingException = nullptr;
        std::rethrow_exception(pending);
    }
    return status;
}

void QtSingleApplication::openStartupWindows()
{
    const QStringList files = documentArguments();
    if (files.isEmpty())
        newMainWindow();
    else
        openDocuments(files);
    m_startupDone = true;
    if (!m_handOversHeld) {
        const QList<QStringList> held = m_heldHandOvers;
        m_heldHandOvers.clear();
        for (const QStringList &handedOver : held)
            openHandedOver(handedOver);
    }
}

void QtSingleApplication::deleteRemainingWindows()
{
    // The windows hold documents that compute on the application's work
    // queue: they go while the application object is whole.
    const QList<QtMainWindow *> windows = mainWindows();
    for (QtMainWindow *window : windows)
        delete window;
    sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool QtSingleApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // An exception cannot travel through the event loop: the loop ends
        // and exec() throws it again to the process entry.
        if (!m_pendingException)
            m_pendingException = std::current_exception();
        exit(-1);
        return false;
    }
}

bool QtSingleApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        const QString file = static_cast<QFileOpenEvent *>(event)->file();
        if (!file.isEmpty())
            emit fileOpenRequest(file);
        return true;
    }
    return QApplication::event(event);
}

void QtSingleApplication::addMainWindow(QtMainWindow *window)
{
    for (const QPointer<QtMainWindow> &known : qAsConst(m_windows)) {
        if (known == window)
            return;
    }
    m_windows.append(window);
}

void QtSingleApplication::removeMainWindow(QtMainWindow *window)
{
    for (int i = m_windows.size() - 1; i >= 0; --i) {
        if (m_windows.at(i) == window || m_windows.at(i).isNull())
            m_windows.removeAt(i);
    }
    if (m_lastActive == window)
        m_lastActive = nullptr;
}

void QtSingleApplication::setLastActiveMainWindow(QtMainWindow *window)
{
    m_lastActive = window;
}

QList<QtMainWindow *> QtSingleApplication::mainWindows() const
{
    QList<QtMainWindow *> windows;
    for (const QPointer<QtMainWindow> &window : m_windows) {
        if (window)
            windows.append(window);
    }
    return windows;
}

QtMainWindow *QtSingleApplication::activeMainWindow() const
{
    const QList<QtMainWindow *> windows = mainWindows();
    for (QWidget *widget = activeWindow(); widget; widget = widget->parentWidget()) {
        auto *window = qobject_cast<QtMainWindow *>(widget);
        if (window && windows.contains(window))
            return window;
    }
    // A dialog or another program may have the focus: the window last
    // active counts while it is open.
    if (m_lastActive && windows.contains(m_lastActive) && m_lastActive->isVisible())
        return m_lastActive;
    return nullptr;
}

bool QtSingleApplication::isNewFile(const QString &path) const
{
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    return !info.isAbsolute() || !info.isFile();
}

QStringList QtSingleApplication::recentFiles() const
{
    QSettings *store = m_serviceSettings ? m_serviceSettings
                                         : const_cast<QtSingleApplication *>(this)->settings();
    QStringList files = store->value(QLatin1String(RecentFilesKey)).toStringList();
    files.removeAll(QString());
    if (files.size() > MaxRecentFiles)
        files = files.mid(0, MaxRecentFiles);
    return files;
}

void QtSingleApplication::prependRecentFile(const QString &path)
{
    if (isNewFile(path))
        return;
    const QString file = QFileInfo(path).absoluteFilePath();
    QStringList files = recentFiles();
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > MaxRecentFiles)
        files.removeLast();
    QSettings *store = m_serviceSettings ? m_serviceSettings : settings();
    store->setValue(QLatin1String(RecentFilesKey), files);
}

void QtSingleApplication::clearRecentFiles()
{
    QSettings *store = m_serviceSettings ? m_serviceSettings : settings();
    store->remove(QLatin1String(RecentFilesKey));
}

void QtSingleApplication::aboutToShowRecentFilesMenu()
{
    auto *menu = qobject_cast<QMenu *>(sender());
    if (!menu)
        return;
    menu->clear();
    int shown = 0;
    for (const QString &file : recentFiles()) {
        if (!QFileInfo(file).isFile())
            continue;
        QAction *entry = menu->addAction(QFileInfo(file).fileName());
        entry->setToolTip(file);
        entry->setData(file);
        connect(entry, &QAction::triggered, this, [this, file]() { requestDocument(file); });
        ++shown;
    }
    if (shown == 0) {
        QAction *none = menu->addAction(tr("No Recent Documents"));
        none->setEnabled(false);
    }
    menu->addSeparator();
    QAction *clear = menu->addAction(tr("Clear Menu"));
    clear->setEnabled(shown > 0);
    connect(clear, &QAction::triggered, this, &QtSingleApplication::clearRecentFiles);
}

QtMainWindow *QtSingleApplication::createMainWindow()
{
    return new QtMainWindow;
}

QtMainWindow *QtSingleApplication::newMainWindowWithFilePath(
    const QString &path, bool show, bool *created)
{
    QtMainWindow *window = createMainWindow();
    if (created)
        *created = window != nullptr;
    if (!window)
        return nullptr;
    addMainWindow(window);
    if (window->windowTitle().isEmpty())
        window->setWindowTitle(appName());
    // The window shows the document's path once the document has been read
    // into it; until then it is untitled, so that a failed read cannot
    // leave a Save aimed at the unread file.
    Q_UNUSED(path)
    if (window->windowFilePath().isEmpty())
        window->setWindowFilePath(tr("untitled"));
    if (show) {
        window->show();
        window->raise();
        window->activateWindow();
        setLastActiveMainWindow(window);
    }
    return window;
}

QtMainWindow *QtSingleApplication::newMainWindow()
{
    return newMainWindowWithFilePath(QString(), true, nullptr);
}

QVariant QtSingleApplication::infoForKey(const QString &key, const QVariant &defaultValue) const
{
    if (key == QLatin1String("CFBundleVersion")
        || key == QLatin1String("CFBundleShortVersionString"))
        return applicationVersion();
    if (key == QLatin1String("CFBundleName") || key == QLatin1String("CFBundleDisplayName"))
        return applicationName();
    if (key == QLatin1String("CFBundleIdentifier")) {
        QString id = applicationName();
        id.remove(QLatin1Char(' '));
        return organizationDomain().isEmpty() ? id : organizationDomain() + QLatin1Char('.') + id;
    }
    return defaultValue;
}

void QtSingleApplication::initServices(QSettings *settings, bool updatesEnabled, bool checkAtStart)
{
    m_serviceSettings = settings;
    m_updatesEnabled = updatesEnabled;
    if (updatesEnabled && checkAtStart)
        QTimer::singleShot(0, this, &QtSingleApplication::checkForUpdates);
}

void QtSingleApplication::checkForUpdates()
{
    // There is no update service to ask: the user is told where new
    // versions are announced. Nothing goes over the network.
    ulk::Dialogs::information(activeMainWindow(), tr("Check for Updates"),
        tr("You are using %1 %2. New versions are announced on the vornik "
           "web site.")
            .arg(appName(), applicationVersion()));
}

} // namespace orq
