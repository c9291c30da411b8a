/*
 * Builds the services in the constructor and takes them down again in the destructor. Settings
 * come first, then translations, menu bar, style sheet and work queue; the licence question
 * follows if no other instance is running. initApplication finishes the start by filling the menus
 * and connecting the help commands. From then on menu actions arrive in event, which passes them
 * to the active main window. m_initialized links start and end: the destructor writes the settings
 * only when it is set.
 */
#include "app/Application.h"

#include "app/Composition.h"
#include "app/I18N.h"
#include "app/MainWindow.h"
#include "app/ZoruvorMenuBar.h"
#include "app/ZoruvorResources.h"
#include "collections/PreferencesDialog.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "platform/AboutDialog.h"
#include "platform/Dialogs.h"
#include "platform/EulaDialog.h"
#include "platform/Help.h"
#include "platform/HelpConfig.h"
#include "platform/HelpManager.h"
#include "platform/MenuBar.h"
#include "platform/MenuBarEvent.h"
#include "platform/QtMainWindow.h"
#include "platform/SubscriptionDialog.h"

#include <QFile>
#include <QIcon>
#include <QPointer>
#include <QSettings>
#include <QTextStream>

const char *const Application::LicenseAcceptedKey = "/general/HasLicenseAccepted";

namespace {
const char *const NotAccepted = "NotAccepted";
const char *const HelpBaseUrl = "https://help.vornik.example/zoruvor2";
const char *const HelpIndexPage = "osx/index.html";
const char *const CopyrightYears = "2008-2025";
} // namespace

Application::Application(int &argc, char **argv)
    : orq::QtSingleApplication(argc, argv, true, QStringLiteral("/Library/Preferences"))
{
    initZoruvorResources();
    setOrganizationDomain(QStringLiteral("com.vornik"));
    QCoreApplication::setApplicationName(QStringLiteral("vornik Zoruvor"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons32x32/spiralum-32.png"));
    icon.addFile(QStringLiteral(":/icons/spiralum-72.png"));
    setWindowIcon(icon);

    settingsStore = std::make_unique<ZoruvorSettings>(settings());
    settingsStore->readSettings();
    // ZoruvorServices gets a plain pointer while settingsStore keeps ownership, so the destructor
    // clears that pointer before it deletes the store.
    ZoruvorServices::setSettings(settingsStore.get());

    m_translations = std::make_unique<I18N>();
    ulk::I18NSupport::registerInstance(m_translations.get());
    // A stored language wins over the platform's. It is made the system language before init, and
    // shouldAcceptLicense later asks for the same value, so the licence follows the stored choice
    // too.
    QString language = settingsStore->language();
    if (language.isEmpty())
        language = ulk::I18NSupport::instance()->systemLanguage();
    ulk::I18NSupport::instance()->setSystemLanguage(language);
    ulk::I18NSupport::instance()->init();

    m_menuBar = std::make_unique<ZoruvorMenuBar>(nullptr);
    ulk::MenuBar::registerSharedInstance(m_menuBar.get());

    setStyleSheet(stylesheetWithPath(QStringLiteral(":/styles/dark_style_osx.css")));

    taskManager = std::make_unique<TaskManager>();
    ZoruvorServices::setTaskManager(taskManager.get());

    Composition::registerHooks(this);

    // A second start only hands its documents over; it asks nothing. What
    // other starts hand over while the licence is asked waits for its answer.
    if (!isRunning()) {
        // The licence dialog runs an event loop of its own, in which other starts can already
        // deliver documents. releaseHandOvers at the end of initApplication ends the hold.
        holdHandOvers();
        promptForLicense();
    }
}

Application::~Application()
{
    // The preferences hook captured this object as a plain pointer, so it is taken back before
    // anything is dismantled.
    Composition::unregisterHooks();
    // The windows' documents compute on the work queue: they go first, also
    // when the event loop never ran or was left early.
    deleteRemainingWindows();
    // The shared pointer is cleared before the queue is deleted. The explicit resets also set the
    // order: left to themselves, members die in reverse order of declaration, which would delete
    // the settings store before the queue.
    ZoruvorServices::setTaskManager(nullptr);
    taskManager.reset();
    if (settingsStore) {
        // Only the instance that ran writes the data files: a second start,
        // or one whose licence was declined, would overwrite them with what
        // it read at its start.
        if (m_initialized) {
            settingsStore->writeSettings();
            // Reported before the store and the translations go, since the message needs both the
            // error list and translated text.
            reportDataFileErrors(settingsStore->errors());
        }
        ZoruvorServices::setSettings(nullptr);
        settingsStore.reset();
    }
    m_menuBar.reset();
    m_translations.reset();
}

Application *Application::instance()
{
    return qobject_cast<Application *>(QCoreApplication::instance());
}

void Application::promptForLicense()
{
    // The stored value is the version last accepted, so an accepted "A" does not cover a program
    // that is now "B". A missing key reads as "NotAccepted" and leads to the question as well.
    const QString version = applicationVersion();
    const QString accepted
        = settings()
              ->value(QLatin1String(LicenseAcceptedKey), QLatin1String(NotAccepted))
              .toString();
    if (accepted == version)
        return;
    bool agreed = false;
    shouldAcceptLicense(agreed);
    if (agreed) {
        settings()->setValue(QLatin1String(LicenseAcceptedKey), version);
        // Written out at once, so the answer does not depend on how the session ends.
        settings()->sync();
    } else {
        // Nothing is stored, so the next start asks again.
        m_licenseDeclined = true;
    }
}

void Application::shouldAcceptLicense(bool &accepted)
{
    const bool german = ulk::I18NSupport::instance()
        && ulk::I18NSupport::instance()->systemLanguage() == QLatin1String("de");
    auto *dialog = new ulk::EulaDialog(nullptr, false);
    // The two flags are opposites, so one text is marked: German for "de", English for any other
    // language, "fr" for example.
    dialog->setLicenseFile(tr("English"), QStringLiteral(":/Legal/vornikEula_en.html"), !german);
    dialog->setLicenseFile(tr("German"), QStringLiteral(":/Legal/vornikEula_de.html"), german);
    accepted = ulk::Dialogs::run(dialog) == QDialog::Accepted;
}

void Application::initApplication()
{
    if (m_initialized)
        return;
    // Guards against a second call, which would connect the help signals twice, and allows the
    // destructor to write the data files.
    m_initialized = true;
    m_menuBar->registerActions();
    m_menuBar->populateMenus();

    ulk::HelpManager *help = ulk::HelpManager::instance();
    connect(help, &ulk::HelpManager::requestAboutDialog, this, &Application::onShowAbout);
    connect(help, &ulk::HelpManager::requestPreferencesDialog, this,
        QOverload<>::of(&Application::onShowPreferences));
    connect(help, &ulk::HelpManager::requestHelpDialog, this, &Application::onShowHelp);
    connect(help, &ulk::HelpManager::requestSubscribeNesletter, this,
        &Application::onSubscribeNewsletter);
    initServices(settingsStore->settings(), true, false);

    connect(help, &ulk::HelpManager::requestCheckForUpdates, this,
        &orq::QtSingleApplication::checkForUpdates);

    // Once, at start: a data file that could not be read, and what becomes
    // of this session's changes to it.
    const QString unread = settingsStore->unreadDataFilesMessage();
    if (!unread.isEmpty())
        ulk::Dialogs::warning(nullptr, tr("Bookmarks and Presets"), unread);
    // Last, so that documents held back since the licence question open only after the menus and
    // services are set up.
    releaseHandOvers();
}

void Application::reportDataFileErrors(const QStringList &errors)
{
    if (errors.isEmpty())
        return;
    for (const QString &error : errors)
        qWarning("%s", qPrintable(error));
    // A dialog would wait for an answer and hold up an exit asked for by a signal; the errors are
    // already in the log.
    if (isQuittingBySignal())
        return;
    ulk::Dialogs::critical(nullptr, tr("Bookmarks and Presets"),
        tr("The bookmarks and colour presets could not be saved; the files keep what they "
           "held before.\n\n%1")
            .arg(errors.join(QLatin1Char('\n'))));
}

bool Application::event(QEvent *event)
{
    if (event->type() == ulk::MenuBarEvent::ActionTriggered) {
        // The cast relies on the type check above. Without an active main window the action is
        // dropped, yet the event still counts as handled.
        auto *menuEvent = static_cast<ulk::MenuBarEvent *>(event);
        if (orq::QtMainWindow *window = activeMainWindow())
            window->dispatchAction(menuEvent->actionId(), menuEvent->action());
        return true;
    }
    return orq::QtSingleApplication::event(event);
}

orq::QtMainWindow *Application::createMainWindow()
{
    return new MainWindow;
}

void Application::openDocument(const QString &path)
{
    orq::QtMainWindow *window = newMainWindowWithFilePath(path, true, nullptr);
    auto *mainWindow = qobject_cast<MainWindow *>(window);
    if (!mainWindow || mainWindow->readModel(path))
        return;
    // The reader has told why; an empty window made only for the document
    // goes again, unless it is the only one (the program would end).
    if (mainWindows().size() > 1)
        mainWindow->close();
}

void Application::onShowPreferences()
{
    // -1 means no particular page: the dialog keeps the one it opens with.
    onShowPreferences(-1);
}

void Application::onShowPreferences(int index)
{
    // On the heap: the main window it is parented to may be deleted while the
    // dialog runs, and would then delete a stack object twice.
    auto *dialog = new PreferencesDialog(activeMainWindow());
    // Signal connected to signal: applying settings while the dialog stays open is passed straight
    // on to the application's listeners. Accepting the dialog emits the same signal below, with
    // false.
    connect(dialog, &PreferencesDialog::notifySettingsApplied, this,
        &Application::notifyPreferencesChanged);
    if (index != -1)
        dialog->setPage(index);
    if (ulk::Dialogs::run(dialog) == QDialog::Accepted)
        emit notifyPreferencesChanged(false);
}

void Application::onShowHelp()
{
    QSettings *store = settingsStore->settings();
    const ulk::HelpConfig config(store->fileName(), store->format(), tr("vornik Zoruvor Help"),
        QLatin1String(HelpBaseUrl), QLatin1String(HelpIndexPage), false);
    ulk::Help::instance()->init(config);
    if (!ulk::Help::instance()->open(QString(), QString())) {
        // Without a browser nothing would happen at all.
        ulk::Dialogs::information(activeMainWindow(), tr("vornik Zoruvor Help"),
            tr("No web browser could be started to show the help. You can read it at %1")
                .arg(ulk::Help::instance()->urlFor(QString(), QString()).toString()));
    }
}

void Application::onShowAbout()
{
    auto *dialog = new ulk::AboutDialog(activeMainWindow(), Qt::WindowFlags(), false);
    dialog->setFullProductName(applicationName());
    dialog->setProductVersion(applicationVersion());
    dialog->setProductPicture(QIcon(QStringLiteral(":/productinfo/spiralum_about.jpg")));
    dialog->setCreditsPath(QStringLiteral(":/productinfo/Credits.html"));
    dialog->setAcknowledgementsFileName(QStringLiteral("Acknowledgements.pdf"));
    dialog->setCopyrightYears(QLatin1String(CopyrightYears));
    ulk::Dialogs::run(dialog);
}

void Application::onSubscribeNewsletter()
{
    ulk::SubscriptionDialog::showDialog(true, activeMainWindow(), false);
}

QString Application::stylesheetWithPath(const QString &path)
{
    QFile file(path);
    // An unreadable style sheet gives an empty string, so the constructor then sets no styling and
    // the start goes on.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    // Runs of white space, line breaks included, become one space and the ends are trimmed: "a {",
    // a line break and "  b: c; }" give "a { b: c; }".
    return stream.readAll().simplified();
}
