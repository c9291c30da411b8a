#ifndef APPLICATION_H
#define APPLICATION_H

#include "platform/QtSingleApplication.h"

#include <memory>

class I18N;
class TaskManager;
class ZoruvorMenuBar;
class ZoruvorSettings;

// The one application object. It owns the work queue, the settings store,
// the shared menu bar and the translation support; it asks for the licence
// agreement when a new version first starts, makes the main windows, hands
// menu commands to the active main window and opens the About box, the
// help, the newsletter sign-up and the preferences.
class Application : public orq::QtSingleApplication
{
    Q_OBJECT
public:
    // The settings key of the version whose licence was accepted.
    static const char *const LicenseAcceptedKey;

    Application(int &argc, char **argv);
    ~Application() override;

    static Application *instance();

    // Once, after the constructor, when this is the first instance.
    void initApplication();

    bool event(QEvent *event) override;
    orq::QtMainWindow *createMainWindow() override;

    // The whole text of the file at path with its white space collapsed;
    // empty when the file cannot be read.
    static QString stylesheetWithPath(const QString &path);

    // True when the licence agreement was declined: the program ends at
    // once, before any window opens.
    bool isLicenseDeclined() const { return m_licenseDeclined; }

    // The work queue and the settings store; every other part reaches them
    // here (or through ZoruvorServices). Deleted in this order.
    std::unique_ptr<TaskManager> taskManager;
    std::unique_ptr<ZoruvorSettings> settingsStore;

signals:
    void notifyPreferencesChanged(bool updateColorSettings);

public slots:
    void openDocument(const QString &path);
    void onShowAbout();
    void onShowHelp();
    void onSubscribeNewsletter();
    void onShowPreferences(int index);
    void onShowPreferences();

private slots:
    void shouldAcceptLicense(bool &accepted);

private:
    void promptForLicense();
    void reportDataFileErrors(const QStringList &errors);

    std::unique_ptr<I18N> m_translations;
    std::unique_ptr<ZoruvorMenuBar> m_menuBar;
    bool m_licenseDeclined = false;
    bool m_initialized = false;
};

#endif // APPLICATION_H
