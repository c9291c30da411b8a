#include "app/Application.h"

#include "app/AppResources.h"
#include "app/DocumentCommands.h"
#include "app/GalleryBrowserChooser.h"
#include "app/I18N.h"
#include "app/MainWindow.h"
#include "app/ZoruvorMenuBar.h"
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
#include <QSettings>
#include <QTextStream>

// The preferences dialog plugs in here as soon as its header exists; until
// then the preferences request does nothing.
#if __has_include("collections/PreferencesDialog.h")
#include "collections/PreferencesDialog.h"
#define ZORUVOR_HAS_PREFERENCES 1
#endif

const char *const Application::LicenseAcceptedKey = "/general/HasLicenseAccepted";

namespace {
const char *const kNotAccepted = "NotAccepted";
const char *const kHelpBaseUrl = "https://help.vornik.example/zoruvor2";
const char *const kHelpIndexPage = "osx/index.html";
const char *const kCopyrightYears = "2008-2025";
} // namespace

Application::Application(int &argc, char **argv)
    : orq::QtSingleApplication(argc, argv, true, QStringLiteral("/Library/Preferences"))
{
    initAppResources();
    setOrganizationDomain(QStringLiteral("com.vornik"));
    QCoreApplication::setApplicationName(QStringLiteral("vornik Zoruvor"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons32x32/spiralum-32.png"));
    icon.addFile(QStringLiteral(":/icons/spiralum-72.png"));
    setWindowIcon(icon);

    settingsStore = std::make_unique<ZoruvorSettings>(settings());
    settingsStore->readSettings();
    ZoruvorServices::setSettings(settingsStore.get());

    m_translations = std::make_unique<I18N>();
    ulk::I18NSupport::registerInstance(m_translations.get());
    QString language = settingsStore->language();
    if (language.isEmpty())
        language = ulk::I18NSupport::instance()->systemLanguage();
    ulk::I18NSupport::instance()->setSystemLanguage(language);
    ulk::I18NSupport::instance()->init();

    // New from Web Gallery, and New while the template chooser is on.
    DocumentCommands::setGalleryChooser(&chooseFromGalleryBrowser);

    m_menuBar = std::make_unique<ZoruvorMenuBar>(nullptr);
    ulk::MenuBar::registerSharedInstance(m_menuBar.get());

    setStyleSheet(stylesheetWithPath(QStringLiteral(":/styles/dark_style_osx.css")));

    taskManager = std::make_unique<TaskManager>();
    ZoruvorServices::setTaskManager(taskManager.get());

    // A second start only hands its documents over; it asks nothing.
    if (!isRunning())
        promptForLicense();
}

Application::~Application()
{
    // The windows' documents compute on the work queue: they go first, also
    // when the event loop never ran or was left early.
    deleteRemainingWindows();
    ZoruvorServices::setTaskManager(nullptr);
    taskManager.reset();
    if (settingsStore) {
        // Only the instance that ran writes the data files: a second start,
        // or one whose licence was declined, would overwrite them with what
        // it read at its start.
        if (m_initialized) {
            settingsStore->writeSettings();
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
    const QString version = applicationVersion();
    const QString accepted
        = settings()
              ->value(QLatin1String(LicenseAcceptedKey), QLatin1String(kNotAccepted))
              .toString();
    if (accepted == version)
        return;
    bool agreed = false;
    shouldAcceptLicense(agreed);
    if (agreed) {
        settings()->setValue(QLatin1String(LicenseAcceptedKey), version);
        settings()->sync();
    } else {
        m_licenseDeclined = true;
    }
}

void Application::shouldAcceptLicense(bool &accepted)
{
    const bool german = ulk::I18NSupport::instance()
        && ulk::I18NSupport::instance()->systemLanguage() == QLatin1String("de");
    ulk::EulaDialog dialog(nullptr, false);
    dialog.setLicenseFile(tr("English"), QStringLiteral(":/Legal/vornikEula_en.html"), !german);
    dialog.setLicenseFile(tr("German"), QStringLiteral(":/Legal/vornikEula_de.html"), german);
    accepted = ulk::Dialogs::exec(&dialog) == QDialog::Accepted;
}

void Application::initApplication()
{
    if (m_initialized)
        return;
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
}

void Application::reportDataFileErrors(const QStringList &errors)
{
    if (errors.isEmpty())
        return;
    for (const QString &error : errors)
        qWarning("%s", qPrintable(error));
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
    if (auto *mainWindow = qobject_cast<MainWindow *>(window))
        mainWindow->readModel(path);
}

void Application::onShowPreferences()
{
    onShowPreferences(-1);
}

void Application::onShowPreferences(int index)
{
#ifdef ZORUVOR_HAS_PREFERENCES
    PreferencesDialog dialog(activeMainWindow());
    connect(&dialog, &PreferencesDialog::notifySettingsApplied, this,
        &Application::notifyPreferencesChanged);
    if (index != -1)
        dialog.setPage(index);
    if (ulk::Dialogs::exec(&dialog) == QDialog::Accepted)
        emit notifyPreferencesChanged(false);
#else
    Q_UNUSED(index)
#endif
}

void Application::onShowHelp()
{
    QSettings *store = settingsStore->settings();
    const ulk::HelpConfig config(store->fileName(), store->format(), tr("vornik Zoruvor Help"),
        QLatin1String(kHelpBaseUrl), QLatin1String(kHelpIndexPage), false);
    ulk::Help::instance()->init(config);
    ulk::Help::instance()->open(QString(), QString());
}

void Application::onShowAbout()
{
    ulk::AboutDialog dialog(activeMainWindow(), Qt::WindowFlags(), false);
    dialog.setFullProductName(applicationName());
    dialog.setProductVersion(applicationVersion());
    dialog.setProductPicture(QIcon(QStringLiteral(":/productinfo/spiralum_about.jpg")));
    dialog.setCreditsPath(QStringLiteral(":/productinfo/Credits.html"));
    dialog.setAcknowledgementsFileName(QStringLiteral("Acknowledgements.pdf"));
    dialog.setCopyrightYears(QLatin1String(kCopyrightYears));
    ulk::Dialogs::exec(&dialog);
}

void Application::onSubscribeNewsletter()
{
    ulk::SubscriptionDialog::showDialog(true, activeMainWindow(), false);
}

QString Application::stylesheetWithPath(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    return stream.readAll().simplified();
}
