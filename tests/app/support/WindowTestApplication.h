#ifndef WINDOWTESTAPPLICATION_H
#define WINDOWTESTAPPLICATION_H

// The real application object for tests of document windows: the licence
// question of a first start is answered while it is built, and windows are
// opened as the framework opens them for a new document.
#include "app/Application.h"
#include "app/ImageView.h"
#include "app/MainWindow.h"
#include "engine/ZoruvorSettings.h"
#include "engine/ZoruvorTypes.h"
#include "platform/Dialogs.h"
#include "platform/EulaDialog.h"
#include "platform/QtMainWindow.h"

#include <QtTest>

#include <memory>

namespace WindowTest {

inline Application *app()
{
    return Application::instance();
}

inline ZoruvorSettings *store()
{
    return app()->settingsStore.get();
}

// Settings under which a new window asks nothing: no question about unsaved
// changes, no template chooser, no tutorial, not a first start.
inline void quietNewWindows()
{
    store()->setConfirmUnsavedChanges(false);
    store()->setShowTemplateChooserOnNew(false);
    store()->setValue(QStringLiteral("ShowTutorial"), false);
    ZoruvorSettings::s_isFirst = false;
}

// Deletes every main window and what they left for deferred deletion.
inline void closeAllWindows()
{
    const QList<orq::QtMainWindow *> windows = app()->mainWindows();
    for (orq::QtMainWindow *window : windows)
        delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A new document window, shown and active; with waitForPicture, also with
// its first picture.
inline MainWindow *openWindow(bool waitForPicture = true)
{
    auto *window = qobject_cast<MainWindow *>(app()->newMainWindow());
    if (!window)
        return nullptr;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    if (waitForPicture
        && !QTest::qWaitFor([window] { return !window->mainView()->image().isNull(); }, 10000))
        return nullptr;
    return window;
}

// Builds the application, accepting the licence and nothing else, and runs
// the test object's slots.
template<typename Test>
int run(int argc, char **argv)
{
    registerDataStructures();
    Application *application = nullptr;
    {
        ulk::ScopedDialogAnswers answers([](QDialog *dialog) {
            return qobject_cast<ulk::EulaDialog *>(dialog) ? int(QDialog::Accepted)
                                                           : ulk::Dialogs::cancelAnswer(dialog);
        });
        application = new Application(argc, argv);
    }
    std::unique_ptr<Application> owner(application);
    if (application->isLicenseDeclined())
        return 1;
    application->initApplication();
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace WindowTest

#endif // WINDOWTESTAPPLICATION_H
