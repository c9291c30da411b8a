#ifndef ORQ_QTSINGLEAPPLICATION_H
#define ORQ_QTSINGLEAPPLICATION_H

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QSettings;

namespace orq {

class QtMainWindow;

// The single-instance application base. One instance runs per user: the
// first start listens on a local socket in the runtime folder, and a later
// start hands its file arguments to it and ends. It keeps the main windows,
// the active one and the recent documents, and opens the first window (or
// the documents named on the command line) when the event loop starts.
class QtSingleApplication : public QApplication
{
    Q_OBJECT
public:
    // settingsPath is where the platform keeps preferences; on Linux the
    // settings follow the desktop's rules and it is only kept.
    QtSingleApplication(
        int &argc, char **argv, bool guiEnabled = true, const QString &settingsPath = QString());
    ~QtSingleApplication() override;

    static QtSingleApplication *instance();

    // Also names the organisation (from the domain) when no name is set,
    // since the settings on Unix are filed under the organisation name.
    void setOrganizationDomain(const QString &domain);

    // True when another instance already runs; this start's file arguments
    // have then been handed to it. The first call decides; this instance
    // becomes the one that listens when no other answers.
    bool isRunning();

    // Runs the event loop: opens the documents of the command line, or one
    // new window, once it has started. An exception that escaped an event
    // handler ends the loop and is thrown again here. Windows still open when
    // the loop ends are deleted before this returns.
    int exec();

    // The settings store: INI format, user scope, under the organisation
    // and application names; made on first use.
    QSettings *settings();
    // Makes the settings file at path (creating it empty when missing)
    // readable and writable by its owner only: it holds the user's login.
    static void restrictToOwner(const QString &path);
    QString appName() const;
    // The key of this user's instance socket: a path in the private runtime
    // folder, empty when there is none.
    QString serverName() const;
    // A folder only this user can enter: XDG_RUNTIME_DIR when it is one,
    // else one made in the temporary folder; empty when neither is private.
    static QString privateRuntimeFolder();
    // The most windows one request (a hand-over, the command line) opens.
    static constexpr int MaxWindowsAtOnce = 16;
    // The file arguments of this start, made absolute.
    QStringList documentArguments() const;

    // True once SIGTERM, SIGINT or SIGHUP asked the program to quit: the
    // session may be ending, so nothing should wait for an answer.
    bool isQuittingBySignal() const { return m_quitBySignal; }

    QtMainWindow *activeMainWindow() const;
    QList<QtMainWindow *> mainWindows() const;

    // True for a path that belongs to no saved document ("untitled").
    bool isNewFile(const QString &path) const;
    void prependRecentFile(const QString &path);
    QStringList recentFiles() const;
    void clearRecentFiles();
    static constexpr int MaxRecentFiles = 10;

    // A new window from createMainWindow() for the document at path,
    // titled with the application name, shown and activated when show is
    // true; *created tells whether a window was made. The caller reads the
    // document into it; the window stays untitled until that succeeds.
    QtMainWindow *newMainWindowWithFilePath(const QString &path, bool show, bool *created);
    // A new window for a new document.
    QtMainWindow *newMainWindow();

    // The bundle information: "CFBundleVersion" and
    // "CFBundleShortVersionString" give the version, "CFBundleName" the
    // application name, "CFBundleIdentifier" the bundle id.
    QVariant infoForKey(const QString &key, const QVariant &defaultValue = QVariant()) const;

    // While held, what later starts hand over waits (a question such as the
    // licence agreement is still open); released, it is opened after this
    // start's own windows.
    void holdHandOvers();
    void releaseHandOvers();

    // Starts the framework services over settings; with checkAtStart an
    // update check runs once the event loop has started.
    virtual void initServices(QSettings *settings, bool updatesEnabled, bool checkAtStart);

    // The window the framework asks for; this one gives a plain window.
    virtual QtMainWindow *createMainWindow();

    bool notify(QObject *receiver, QEvent *event) override;

public slots:
    void checkForUpdates();
    // Fills the menu that sent aboutToShow() with the recent documents.
    void aboutToShowRecentFilesMenu();

signals:
    // A document the platform asks to be read in every open window.
    void fileOpenRequest(const QString &path);
    // Another start handed over its file arguments (possibly none).
    void messageReceived(const QStringList &files);

protected:
    bool event(QEvent *event) override;
    // Deletes the main windows still open, with their pending deletions.
    void deleteRemainingWindows();

private:
    friend class QtMainWindow;
    void addMainWindow(QtMainWindow *window);
    void removeMainWindow(QtMainWindow *window);
    void setLastActiveMainWindow(QtMainWindow *window);

    void checkInstance();
    bool handOver(const QString &name, const QStringList &files);
    void acceptConnections();
    void handleMessage(const QByteArray &payload);
    void openHandedOver(const QStringList &files);
    void openDocuments(const QStringList &files);
    void openStartupWindows();
    void requestDocument(const QString &path);

    QString m_settingsPath;
    std::unique_ptr<QSettings> m_settings;
    QSettings *m_serviceSettings = nullptr;
    QLocalServer *m_server = nullptr;
    bool m_instanceChecked = false;
    bool m_running = false;
    bool m_updatesEnabled = false;
    bool m_handOversHeld = false;
    bool m_startupDone = false;
    QList<QStringList> m_heldHandOvers;
    bool m_quitBySignal = false;
    QList<QPointer<QtMainWindow>> m_windows;
    QPointer<QtMainWindow> m_lastActive;
    std::exception_ptr m_pendingException;
};

} // namespace orq

#endif // ORQ_QTSINGLEAPPLICATION_H
