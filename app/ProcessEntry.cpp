/*
 * Carries the program from start to exit status and turns an escaped exception into a message box.
 * runGuarded() calls the body it is given, and VORNIK_main() has the fitting signature. On a
 * throw, the body's locals are destroyed before the handler calls report(), and the status is then
 * -1.
 */
#include "app/ProcessEntry.h"

#include "app/Application.h"
#include "engine/ZoruvorTypes.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/I18NSupport.h"

#include <QApplication>
#include <QCoreApplication>

#include <memory>

int VORNIK_main(int &argc, char **argv)
{
    registerDataStructures();
    Application app(argc, argv);
    // Both early exits count as success and skip initApplication().
    if (app.isRunning() || app.isLicenseDeclined())
        return 0;
    app.initApplication();
    return app.exec();
}

namespace ProcessEntry {

QString errorTitle()
{
    return QCoreApplication::translate("QObject", "An error has occurred.");
}

QString unexpectedErrorText()
{
    return QCoreApplication::translate(
               "QObject", "An unexpected and unrecoverable problem has occurred.")
        + QCoreApplication::translate("QObject", " You may need to re-install the application");
}

namespace {
// Shows text in a critical box. The application object is gone by now; a
// fresh one carries the box and goes with it.
void report(int &argc, char **argv, const ulk::Exception *exception)
{
    std::unique_ptr<QApplication> fresh;
    // Qt allows one application object at a time, so an existing one is reused.
    if (!QCoreApplication::instance())
        fresh = std::make_unique<QApplication>(argc, argv);
    if (exception) {
        // Runs before text() is called below, so the text is fetched with the language support
        // initialised.
        if (ulk::I18NSupport *support = ulk::I18NSupport::instance())
            support->init();
    }
    const QString text = exception ? exception->text() : unexpectedErrorText();
    ulk::Dialogs::critical(QApplication::activeWindow(), errorTitle(), text, QMessageBox::Ok);
}
} // namespace

int runGuarded(int &argc, char **argv, const std::function<int(int &, char **)> &body)
{
    try {
        return body(argc, argv);
    } catch (const ulk::Exception &exception) {
        // A second exception while reporting is dropped, so the caller still gets -1.
        try {
            report(argc, argv, &exception);
        } catch (...) { }
        return -1;
    } catch (...) {
        try {
            report(argc, argv, nullptr);
        } catch (...) { }
        return -1;
    }
}

} // namespace ProcessEntry
