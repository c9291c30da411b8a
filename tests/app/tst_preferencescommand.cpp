// The preferences in the running program: opened from the menu and from the
// gallery's hook, their notices relayed to every main window and to the
// gallery, and a dialog whose window goes while it runs.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "collections/PreferencesDialog.h"
#include "engine/Colouring.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "gallery/GalleryHooks.h"
#include "panels/ColorWell.h"
#include "platform/MenuBar.h"

#include "support/WindowTestApplication.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <functional>

using namespace WindowTest;

namespace {

// What a preferences dialog looked like when it was run.
struct Shown
{
    // Minus one is no page index, so a record that was not filled in cannot pass for the first
    // page, which is 0.
    int page = -1;
    QString title;
    // Only to be compared, never followed: by the time the list is read the window may be gone, as
    // in windowClosedWhileThePreferencesRun.
    QWidget *parent = nullptr;
};

// Runs each preferences dialog through handle (which closes it as a user
// would, or not) and answers its message boxes with Yes.
ulk::Dialogs::ExecFunction preferences(
    QList<Shown> *shown, std::function<void(PreferencesDialog *)> handle)
{
    // Captured by value, because the function outlives this call. The list behind shown is the
    // caller's and has to outlive the ScopedDialogAnswers, so each test declares it first.
    return [shown, handle](QDialog *dialog) {
        // Tested first: a message box would otherwise fall through to cancelAnswer below, and a
        // question raised by a click would be declined.
        if (qobject_cast<QMessageBox *>(dialog))
            return int(QMessageBox::Yes);
        // A guarded pointer, since handle may delete the dialog. It then turns null by itself.
        QPointer<PreferencesDialog> preferences = qobject_cast<PreferencesDialog *>(dialog);
        if (!preferences)
            return ulk::Dialogs::cancelAnswer(dialog);
        // Recorded before handle runs, as afterwards the dialog may be closed or deleted.
        shown->append(
            {preferences->currentPage(), preferences->windowTitle(), preferences->parentWidget()});
        handle(preferences);
        // A surviving dialog reports what its buttons set. A deleted one has no result left to
        // read and counts as rejected.
        return preferences ? preferences->result() : int(QDialog::Rejected);
    };
}

// Sends real mouse events to the button with that object name. findChild searches the whole tree
// below parent, so parent can be the dialog or just one of its pages.
void click(QWidget *parent, const char *name)
{
    QTest::mouseClick(parent->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
}

} // namespace

class TestPreferencesCommand : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test. The values differ from those the tests set later, so a matching size
    // or colour must come from the dialog.
    void init()
    {
        quietNewWindows();
        store()->setZoruvorSize(QSize(800, 600));
        store()->setBackgroundColor(Qt::black);
    }

    // Runs after a failed test too, so no window is left over to count as the active one in the
    // next.
    void cleanup() { closeAllWindows(); }

    void menuCommandOpensThePreferences()
    {
        // Two windows: the active one should become the dialog's parent, the other shows that
        // notices go beyond it.
        MainWindow *first = openWindow(false);
        MainWindow *window = openWindow(false);
        QVERIFY(first && window);
        // Activation arrives through the event loop, hence the polling. The check of the dialog's
        // parent below relies on it.
        QTRY_COMPARE(app()->activeMainWindow(), window);
        QAction *command = ulk::MenuBar::sharedMenuBar()->action(ulk::MenuBar::Preferences);
        QVERIFY(command);
        QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));

        QSignalSpy relayed(app(), &Application::notifyPreferencesChanged);
        QSignalSpy gallery(GalleryHooks::notifier(), &GalleryNotifier::preferencesChanged);
        QList<Shown> shown;
        // Has to be installed before the command is triggered, because the callback runs inside
        // trigger().
        ulk::ScopedDialogAnswers answers(preferences(&shown, [&](PreferencesDialog *dialog) {
            QWidget *appearance = dialog->pageWidget(PreferencesDialog::AppearancePage);
            // Only the width changes here, so Apply must turn 800x600 into 1000x600 and leave the
            // height alone.
            appearance->findChild<QSpinBox *>("widthSpinBox")->setValue(1000);
            appearance->findChild<ColorWell *>("backgroundColorWell")->setColor(Qt::darkBlue);
            click(dialog, "applyButton");
            // Apply's notice has reached the windows while the dialog is open.
            QCOMPARE(window->model()->zoruvorSize(), QSize(1000, 600));
            QCOMPARE(first->model()->backgroundColor(), QColor(Qt::darkBlue));
            // A second change after Apply gives OK something new to store: 1000x600 becomes
            // 1000x700.
            appearance->findChild<QSpinBox *>("heightSpinBox")->setValue(700);
            click(dialog, "okButton");
        }));
        command->trigger();

        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).page, 0);
        QCOMPARE(shown.at(0).title, QString("General"));
        QCOMPARE(shown.at(0).parent, window);
        // Apply, then the application's own notice after OK.
        QCOMPARE(relayed.count(), 2);
        // The argument is false for ordinary changes. The factory reset below is the case that
        // sends true.
        QCOMPARE(relayed.at(0).at(0).toBool(), false);
        QCOMPARE(relayed.at(1).at(0).toBool(), false);
        QCOMPARE(gallery.count(), 2);
        for (MainWindow *each : {first, window}) {
            QCOMPARE(each->model()->zoruvorSize(), QSize(1000, 700));
            QCOMPARE(each->model()->backgroundColor(), QColor(Qt::darkBlue));
        }
    }

    void galleryHookOpensTheAccountsPage()
    {
        MainWindow *window = openWindow(false);
        QVERIFY(window);
        QSignalSpy relayed(app(), &Application::notifyPreferencesChanged);
        QList<Shown> shown;
        ulk::ScopedDialogAnswers answers(
            preferences(&shown, [](PreferencesDialog *dialog) { click(dialog, "cancelButton"); }));
        // Returns only when the dialog is done, so the record can be checked at once.
        GalleryHooks::showPreferences(2);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).page, 2);
        QCOMPARE(shown.at(0).title, QString("Accounts"));
        // Cancel with nothing changed or applied must send no notice at all.
        QCOMPARE(relayed.count(), 0);
    }

    void factoryResetReachesEveryWindowAtOnce()
    {
        MainWindow *window = openWindow(false);
        QVERIFY(window);
        // Red falls from 1 to 0, green rises and blue stays at 0. The window starts from these
        // colours so that the final comparison depends on the reset.
        Gradient own;
        own.red << QPointF(0, 1) << QPointF(1, 0);
        own.green << QPointF(0, 0) << QPointF(1, 1);
        own.blue << QPointF(0, 0) << QPointF(1, 0);
        window->model()->setColorSettings(own, Qt::black, ColorSettings {true, true, 0.5, 0.25});
        QSignalSpy relayed(app(), &Application::notifyPreferencesChanged);
        QList<Shown> shown;
        ulk::ScopedDialogAnswers answers(preferences(&shown, [](PreferencesDialog *dialog) {
            // The reset is followed by Cancel on purpose: it takes effect at the click and is not
            // undone when the dialog is rejected. The single notice therefore comes from the
            // reset.
            click(dialog->pageWidget(PreferencesDialog::AppearancePage), "resetColorPresetsButton");
            click(dialog, "cancelButton");
        }));
        app()->onShowPreferences(1);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).page, 1);
        QCOMPARE(relayed.count(), 1);
        QCOMPARE(relayed.at(0).at(0).toBool(), true);
        QVERIFY(window->model()->gradient() == ZoruvorUtils::defaultGradient());
        QVERIFY(window->model()->colorMapping() == ZoruvorUtils::defaultColorMapping());
    }

    void windowClosedWhileThePreferencesRun()
    {
        // Guarded, so that the check after the run can tell that the window really was deleted.
        QPointer<MainWindow> window = openWindow(false);
        QVERIFY(window);
        QSignalSpy relayed(app(), &Application::notifyPreferencesChanged);
        QList<Shown> shown;
        ulk::ScopedDialogAnswers answers(preferences(&shown, [&window](PreferencesDialog *) {
            // The dialog goes with its window.
            delete window.data();
        }));
        // The call has to come back although the dialog's window was destroyed inside it. The
        // callback then answers Rejected, and no notice may follow.
        app()->onShowPreferences();
        QCOMPARE(shown.size(), 1);
        QVERIFY(!window);
        QCOMPARE(relayed.count(), 0);
    }
};

int main(int argc, char **argv)
{
    return WindowTest::run<TestPreferencesCommand>(argc, argv);
}

#include "tst_preferencescommand.moc"
