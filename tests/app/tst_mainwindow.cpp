// The document window: how it is built, the command dispatch through the
// shared menu bar and the action panel, the history steps, the docks and
// their View entries, full screen with several windows, the close question
// and the stored window geometry.
#include "app/Application.h"
#include "app/CommandIds.h"
#include "app/DocumentCommands.h"
#include "app/FrameProgressIndicator.h"
#include "app/ImageView.h"
#include "app/MainWindow.h"
#include "app/StatusBar.h"
#include "app/TutorialDialog.h"
#include "app/ZoruvorMenuBar.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorRenderer.h"
#include "engine/ZoruvorSettings.h"
#include "engine/ZoruvorTypes.h"
#include "panels/InspectorsContainer.h"
#include "platform/Dialogs.h"
#include "platform/EulaDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

#include "support/WindowTestApplication.h"

namespace {
using WindowTest::app;
using WindowTest::closeAllWindows;
using WindowTest::openWindow;
using WindowTest::store;
// The store takes these keys without a group, while init() removes them from the raw settings
// object with MainSettings/ in front, so both spellings must name the same entry.
const char *const GeometryKey = "Window/Geometry";
const char *const StateKey = "Window/State";

// The menu bar is shared by the windows of the application, so the cast picks this program's class
// out of the framework's pointer. The result is null for a bar of another class, and callers use
// it unchecked.
ZoruvorMenuBar *menuBar()
{
    return qobject_cast<ZoruvorMenuBar *>(ulk::MenuBar::sharedMenuBar());
}

// The action belongs to the shared bar and not to a window, so triggering it reaches the document
// window that is active at that moment. An id that has no action gives null, which
// idsWithoutCommandDoNothing() relies on.
QAction *menuAction(int id)
{
    return menuBar()->action(id);
}

// Translates only the document commands' name of a document never saved.
class UntitledTranslator : public QTranslator
{
public:
    // QTranslator counts as empty while no translation file is loaded. The only text here comes
    // from translate(), so the class has to say that it is not empty.
    bool isEmpty() const override { return false; }
    // A null string means "no translation here": Qt then goes on to the next translator or to the
    // source text. All other texts therefore stay in English, as the tests compare them.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return qstrcmp(context, "DocumentCommands") == 0 && qstrcmp(sourceText, "untitled") == 0
            ? QStringLiteral("unbenannt")
            : QString();
    }
};

// Records the addresses handed to the system browser.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // QDesktopServices finds this slot by the name "open" through the meta-object, so renaming it
    // or taking it out of the slots section breaks the recording at run time and not at compile
    // time.
    void open(const QUrl &url) { opened.append(url.toString()); }
};

// Records every dialog shown through the dialog seam and answers it.
struct DialogRecorder
{
    // Read when a dialog is shown and not when the recorder is built, so a test can set it after
    // the declaration. Cancel is the answer of a test that sets none.
    int answer = QMessageBox::Cancel;
    QStringList texts;
    // Declared after answer and texts, so both exist before the first dialog can arrive and
    // outlive the scope on destruction. The lambda holds this pointer, so a recorder must stay
    // where it was built.
    ulk::ScopedDialogAnswers scope {[this](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        // A message box is known by its question, any other dialog by its window title.
        texts.append(box ? box->text() : dialog->windowTitle());
        return answer;
    }};
};
} // namespace

// QtTest runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once for each row, with init() before
// and cleanup() after every run.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Waits twice: first until the window system has made the window active, then until the
    // application names it as its active main window, since the menu commands go by the latter. A
    // failed check leaves only this helper, and the calling test runs on.
    static void activate(MainWindow *window)
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_COMPARE(app()->activeMainWindow(), window);
    }

    // A navigation step through the keyboard of the main view.
    static void zoomIn(MainWindow *window)
    {
        // The position is compared before and after so that a key press that did not arrive fails
        // here and not in a later check. The step also marks the document as modified, which
        // several tests use to bring up the save question.
        const Position before = window->model()->position();
        QTest::keyClick(window->mainView(), Qt::Key_Plus);
        QVERIFY(window->model()->position() != before);
    }

private slots:
    // The settings store outlives a single test, so each run starts by putting back the values
    // that decide whether a new window asks, shows a chooser or shows the tutorial.
    void init()
    {
        store()->setConfirmUnsavedChanges(true);
        store()->setShowTemplateChooserOnNew(false);
        store()->setValue(QStringLiteral("ShowTutorial"), false);
        // Closing a window stores its geometry and state. Without this removal the next window
        // would open where the last one was closed, and the checks of the default size and of an
        // absent value would fail.
        store()->settings()->remove(QStringLiteral("MainSettings/") + GeometryKey);
        store()->settings()->remove(QStringLiteral("MainSettings/") + StateKey);
        ZoruvorSettings::s_isFirst = false;
    }

    // QtTest calls this after a failed run too, so windows that a failing check left open do not
    // become the active window of the next test.
    void cleanup()
    {
        closeAllWindows();
        // Leave the application's full-screen state as a new start has it.
        if (menuBar()->isFullScreen())
            menuBar()->setFullScreen(false);
    }

    void newWindowIsAnUntouchedDefaultDocument()
    {
        // The translator is installed only while the window is being built. The name is expected
        // to survive its removal, which shows that the document keeps the name it was given and
        // does not translate it again when asked.
        UntitledTranslator translator;
        QCoreApplication::installTranslator(&translator);
        MainWindow *window = openWindow();
        QCoreApplication::removeTranslator(&translator);
        QVERIFY(window);
        // Named as New names a document, in the same translation.
        QCOMPARE(window->windowFilePath(), QStringLiteral("unbenannt"));
        // The title names the document, then the program, the Linux way.
        QCOMPARE(window->windowTitle(), QStringLiteral("unbenannt[*] \u2014 ") + app()->appName());
        QVERIFY(!window->isWindowModified());
        // A document counts as new by its name, and here that name is the translated one although
        // the translator is already gone.
        QVERIFY(app()->isNewFile(window->windowFilePath()));
        QCOMPARE(window->minimumSize(), QSize(1000, 700));

        ZoruvorModel *model = window->model();
        QCOMPARE(model->zoruvorType().set, int(ZoruvorType::Mandelbrot));
        QCOMPARE(model->zoruvorType().integerExponent, 2);
        QVERIFY(model->hasDefaultPosition());
        QVERIFY(model->isNavigationEnabled());
        QCOMPARE(model->viewMode(), ZoruvorModel::StandardViewMode);
        QVERIFY(window->mainView()->isInteractive());
        // The view is as large as the picture and not as the space around it, so a picture pixel
        // matches a view pixel.
        QCOMPARE(window->mainView()->size(), model->zoruvorSize());
        QVERIFY(window->mainView()->hasFocus());
        QVERIFY(window->previewRenderer()->isPreviewMode());
        QCOMPARE(model->previewRenderer(), window->previewRenderer());
        // The action panel sits in the place of the window's status bar; both getters must give
        // the same object.
        QCOMPARE(window->statusBar(), window->actionPanel());

        auto *properties = window->findChild<QDockWidget *>(QStringLiteral("dockProperties"));
        auto *preview = window->findChild<QDockWidget *>(QStringLiteral("dockPreview"));
        QVERIFY(properties && preview);
        QCOMPARE(properties->windowTitle(), QStringLiteral("Properties"));
        QCOMPARE(preview->windowTitle(), QStringLiteral("Julia Preview"));
        // Closable is the only feature, so a dock can be hidden but neither moved nor floated.
        QCOMPARE(properties->features(), QDockWidget::DockWidgetClosable);
        QCOMPARE(properties->allowedAreas(), Qt::RightDockWidgetArea);
        auto *tabs = window->findChild<InspectorsContainer *>(QStringLiteral("propertyToolBox"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Parameters"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Color"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Image"));

        // Without a stored geometry: 85 % of the screen's free area at (80, 80),
        // no smaller than the window's minimum.
        const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
        // The factors are cut to whole pixels and the minimum applies to width and height
        // separately. A free area of 1366 x 768 gives 1161 x 652, and the height is then raised to
        // 700, so 1161 x 700 is expected.
        const QSize expected = QSize(int(0.85 * available.width()), int(0.85 * available.height()))
                                   .expandedTo(QSize(1000, 700));
        QCOMPARE(window->geometry(), QRect(QPoint(80, 80), expected));
    }

    void geometryIsStoredOnCloseAndRestored()
    {
        MainWindow *first = openWindow();
        QVERIFY(first);
        // Both sides are above the minimum of 1000 x 700, so the window can take this size
        // unchanged.
        first->setGeometry(30, 40, 1100, 720);
        // Read back instead of repeated, so that the later comparison uses what the window really
        // got should the platform have adjusted the request.
        const QRect geometry = first->geometry();
        // With the question off, close() cannot be held up by a dialog.
        store()->setConfirmUnsavedChanges(false);
        QVERIFY(first->close());
        QVERIFY(!store()->value(QLatin1String(GeometryKey)).toByteArray().isEmpty());
        QVERIFY(!store()->value(QLatin1String(StateKey)).toByteArray().isEmpty());

        MainWindow *second = openWindow();
        QVERIFY(second);
        QCOMPARE(second->geometry(), geometry);
    }

    void unreadableGeometryKeepsTheFormSize()
    {
        // A value is present, so the default of 85 % of the screen for a missing geometry does not
        // apply. The bytes cannot be restored either, which leaves the window at the size checked
        // below.
        store()->setValue(QLatin1String(GeometryKey), QByteArray("not a geometry"));
        MainWindow *window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(1267, 744));
    }

    // Walks the history to both of its ends through the menu and then through the panel. The
    // position tells which entry is current, and start and zoomed are the two entries used at
    // first.
    void undoAndRedoStepThroughTheHistory()
    {
        MainWindow *window = openWindow();
        QVERIFY(window);
        ZoruvorModel *model = window->model();
        const Position start = model->position();

        // Nothing to undo yet: nothing happens.
        menuAction(CommandIds::Undo)->trigger();
        // An undo at the beginning of the history must not mark the document as modified either.
        QCOMPARE(model->position(), start);
        QVERIFY(!window->isWindowModified());

        zoomIn(window);
        const Position zoomed = model->position();
        QVERIFY(window->isWindowModified());

        menuAction(CommandIds::Undo)->trigger();
        QCOMPARE(model->position(), start);
        menuAction(CommandIds::Redo)->trigger();
        QCOMPARE(model->position(), zoomed);
        // The second redo has nothing ahead of it and must stay on the last entry, neither
        // wrapping round nor going further.
        menuAction(CommandIds::Redo)->trigger();
        QCOMPARE(model->position(), zoomed);

        // The panel's buttons reach the same commands.
        QTest::mouseClick(
            window->findChild<QToolButton *>(QStringLiteral("backButton")), Qt::LeftButton);
        QCOMPARE(model->position(), start);
        QTest::mouseClick(
            window->findChild<QToolButton *>(QStringLiteral("forwardButton")), Qt::LeftButton);
        QCOMPARE(model->position(), zoomed);
        QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("defaultPositionButton")),
            Qt::LeftButton);
        // The third button is a step of its own to the default position, which start equals only
        // because the window was new.
        QVERIFY(model->hasDefaultPosition());

        // New begins the default document unmodified and keeps the history.
        zoomIn(window);
        // Kept because the undo after New has to lead back to this place, across the change of
        // document.
        const Position beforeNew = model->position();
        // The zoom step left the document modified, so New will ask. The recorder has to exist
        // before the trigger, or a real dialog would wait for a user.
        DialogRecorder recorder;
        recorder.answer = QMessageBox::Discard;
        menuAction(CommandIds::New)->trigger();
        // One question and no second one: the answer Discard settles it.
        QCOMPARE(recorder.texts.size(), 1);
        QVERIFY(model->hasDefaultPosition());
        QVERIFY(!window->isWindowModified());
        QVERIFY(app()->isNewFile(window->windowFilePath()));
        menuAction(CommandIds::Undo)->trigger();
        QCOMPARE(model->position(), beforeNew);
    }

    // A click in the panel of an inactive window must act on the window the panel belongs to,
    // unlike a menu command, which goes to the active one.
    void panelActsOnItsOwnWindow()
    {
        MainWindow *first = openWindow();
        QVERIFY(first);
        zoomIn(first);
        const Position zoomed = first->model()->position();
        MainWindow *second = openWindow();
        QVERIFY(second);
        // Makes sure that the first window is really the inactive one; otherwise the click below
        // would prove nothing.
        QCOMPARE(app()->activeMainWindow(), second);

        QTest::mouseClick(
            first->findChild<QToolButton *>(QStringLiteral("backButton")), Qt::LeftButton);
        // Checking the first window alone would miss a command that reached both, so the second is
        // checked for being untouched as well.
        QVERIFY(first->model()->position() != zoomed);
        QVERIFY(first->model()->hasDefaultPosition());
        QVERIFY(second->model()->hasDefaultPosition());
        QVERIFY(!second->isWindowModified());
    }

    // The rows cover ids within the command range that this window does not handle, an id of the
    // framework and the neighbours of the range on both sides, 1999 and 2028.
    void idsWithoutCommandDoNothing_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("Close Window") << 2007;
        QTest::newRow("Enter Full Screen") << 2022;
        QTest::newRow("framework's Preferences") << 1003;
        QTest::newRow("below the range") << 1999;
        QTest::newRow("above the range") << 2028;
    }

    void idsWithoutCommandDoNothing()
    {
        QFETCH(int, id);
        MainWindow *window = openWindow();
        QVERIFY(window);
        // Moves away from the default position first, so that an unwanted undo or a reset to the
        // default would show in the comparison below.
        zoomIn(window);
        const Position position = window->model()->position();
        // Calls the window directly, since triggering the action would let the menu bar carry out
        // its own handling of the id.
        window->dispatchAction(id, menuAction(id));
        // The panel's road needs an action of the shared menu bar.
        const int withoutAction = 9000 + id % 1000;
        // The made-up id keeps the last three digits of the row: 2007 gives 9007 and 1999 gives
        // 9999. This line makes sure that the menu bar really has no action there before the id is
        // sent down the panel's road.
        QVERIFY(!menuAction(withoutAction));
        window->onDispatchAction(withoutAction);
        QCOMPARE(window->model()->position(), position);
        // These checks look for what a mixed-up id could have caused: a closed window, full screen
        // or a hidden dock.
        QVERIFY(window->isVisible());
        QVERIFY(!window->isFullScreen());
        QVERIFY(window->findChild<QDockWidget *>(QStringLiteral("dockProperties"))->isVisible());
    }

    // The rows of the table whose commands live elsewhere: each id reaches
    // its own road, and only that one.
    void commandsReachTheirRoads_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("expected");
        // The order in the list counts: the question about the changes comes first and the
        // chooser, with its category, only after the answer.
        QTest::newRow("New from Web Gallery")
            << 2001 << QStringList {QStringLiteral("QMessageBox"), QStringLiteral("gallery 2")};
        QTest::newRow("Save As") << 2004 << QStringList {QStringLiteral("save file")};
        QTest::newRow("Page Setup") << 2005 << QStringList {QStringLiteral("QPageSetupDialog")};
        QTest::newRow("Revert to Saved") << 2008 << QStringList {QStringLiteral("QMessageBox")};
        QTest::newRow("Quick Start Tutorial") << 2025 << QStringList {QStringLiteral("tutorial")};
        // The gallery's page on the maker's site, whatever its host.
        const QUrl gallery = QUrl(ulk::MenuBar::websiteAddress())
                                 .resolved(QUrl(QStringLiteral("/en/vornik/gallery.html")));
        // The resolved path starts with a slash, so it replaces the whole path of the website
        // address and keeps its scheme and host.
        QTest::newRow("Visit Web Gallery") << 2027 << QStringList {gallery.toString()};
    }

    void commandsReachTheirRoads()
    {
        QFETCH(int, id);
        QFETCH(QStringList, expected);
        MainWindow *window = openWindow();
        QVERIFY(window);
        // A modified document is needed for the rows that expect a message box; an untouched one
        // would be replaced or reverted without asking.
        zoomIn(window);

        // Message boxes are answered Discard, which lets New from Web Gallery
        // go on and is no Yes to the revert question; the rest is cancelled.
        QStringList seen;
        // Both callbacks write into seen in the order in which the dialogs appear. The object ends
        // with the function and takes the answers away again.
        ulk::ScopedDialogAnswers answers(
            [&seen](QDialog *dialog) {
                seen.append(QLatin1String(dialog->metaObject()->className()));
                return qobject_cast<QMessageBox *>(dialog) ? int(QMessageBox::Discard)
                                                           : ulk::Dialogs::cancelAnswer(dialog);
            },
            [&seen](const ulk::Dialogs::FileRequest &request) {
                seen.append(request.mode == ulk::Dialogs::FileRequest::Save
                        ? QStringLiteral("save file")
                        : QStringLiteral("other file"));
                // An empty file name stands for a cancelled file dialog, so Save As writes
                // nothing.
                return QString();
            });
        // The chooser is set for the whole process, so the previous one is kept here and put back
        // after the trigger. The lambda refers to the local list and must not stay in place beyond
        // this function.
        const auto previousChooser
            = DocumentCommands::setGalleryChooser([&seen](QWidget *, const QString &category) {
                  seen.append(QStringLiteral("gallery ") + category);
                  // The default choice names nothing to open, so the command ends at the chooser.
                  return DocumentCommands::GalleryChoice();
              });
        UrlRecorder urls;
        // Only https addresses are caught; one with another scheme would not be recorded.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "open");

        menuAction(id)->trigger();
        // Handler and chooser are removed before the comparison, because a failing QCOMPARE leaves
        // the function at once and would leave both pointing at destroyed objects.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        DocumentCommands::setGalleryChooser(previousChooser);
        // The tutorial is looked up by its visibility because it does not come through the dialog
        // callbacks: its row expects this one entry and no class name.
        if (window->tutorialDialog() && window->tutorialDialog()->isVisible())
            seen.append(QStringLiteral("tutorial"));
        seen.append(urls.opened);
        // Comparing the whole list also fails when a command reaches a second road besides its
        // own.
        QCOMPARE(seen, expected);
    }

    void dockTogglesFollowTheViewEntries_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("dockName");
        QTest::newRow("Properties") << 2023 << "dockProperties";
        QTest::newRow("Julia Preview") << 2024 << "dockPreview";
    }

    // The entry and the dock have to agree after each step, whichever of the two was used to make
    // the change.
    void dockTogglesFollowTheViewEntries()
    {
        QFETCH(int, id);
        QFETCH(QString, dockName);
        MainWindow *window = openWindow();
        QVERIFY(window);
        auto *dock = window->findChild<QDockWidget *>(dockName);
        QAction *entry = menuAction(id);
        QVERIFY(dock && entry && entry->isCheckable());
        QVERIFY(dock->isVisible());
        QVERIFY(entry->isChecked());

        entry->trigger();
        QVERIFY(!dock->isVisible());
        QVERIFY(!entry->isChecked());
        entry->trigger();
        QVERIFY(dock->isVisible());
        QVERIFY(entry->isChecked());

        // The dock's own close button unchecks the entry too.
        auto *close
            = dock->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_closebutton"));
        // The button is found by the object name Qt gives it inside a dock's title bar. Should
        // that name change, the test stops here and does not click on a null pointer.
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!dock->isVisible());
        QVERIFY(!entry->isChecked());
        entry->trigger();
        QVERIFY(dock->isVisible());
        QVERIFY(entry->isChecked());
    }

    // There is one pair of View entries for all windows, so their check marks have to change when
    // another window becomes active. The first window has its Properties hidden and the second
    // shows them, which tells the two apart.
    void viewMarksFollowTheActiveWindow()
    {
        QAction *properties = menuAction(CommandIds::ShowProperties);
        QAction *preview = menuAction(CommandIds::ShowJuliaPreview);
        MainWindow *first = openWindow(false);
        QVERIFY(first);
        properties->trigger();
        QVERIFY(!first->findChild<QDockWidget *>(QStringLiteral("dockProperties"))->isVisible());
        QVERIFY(!properties->isChecked());

        MainWindow *second = openWindow(false);
        QVERIFY(second);
        // Waits, because the marks follow the activation of the window, which arrives through the
        // event loop.
        QTRY_VERIFY(properties->isChecked());
        QVERIFY(preview->isChecked());
        activate(first);
        QTRY_VERIFY(!properties->isChecked());
        QVERIFY(preview->isChecked());

        // Another window closing, docks and all, leaves the marks alone.
        store()->setConfirmUnsavedChanges(false);
        QVERIFY(second->close());
        // A closed window is deleted later through a posted event. Sending it now destroys the
        // window and its docks before the checks, so that anything their end does to the marks is
        // seen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!properties->isChecked());
        QVERIFY(preview->isChecked());
        // And the entry shows what is hidden.
        properties->trigger();
        QVERIFY(first->findChild<QDockWidget *>(QStringLiteral("dockProperties"))->isVisible());
        QVERIFY(properties->isChecked());
    }

    // The keys go to the main view, which holds the focus in a window, so the test also covers
    // their way from there to the window.
    void f11EntersAndEscapeLeavesFullScreen()
    {
        MainWindow *window = openWindow(false);
        QVERIFY(window);
        QTest::keyClick(window->mainView(), Qt::Key_F11);
        QVERIFY(window->isFullScreen());
        QCOMPARE(
            menuAction(CommandIds::ToggleFullScreen)->text(), QStringLiteral("Leave Full Screen"));
        QTest::keyClick(window->mainView(), Qt::Key_Escape);
        QVERIFY(!window->isFullScreen());
        QCOMPARE(
            menuAction(CommandIds::ToggleFullScreen)->text(), QStringLiteral("Enter Full Screen"));
        // Outside full screen Escape does nothing to the window.
        QTest::keyClick(window->mainView(), Qt::Key_Escape);
        QVERIFY(!window->isFullScreen());
    }

    // A frame still being calculated shows it, and only then.
    void longFrameShowsItsProgress()
    {
        // The first half follows a real frame. The second emits the view's signal by hand with
        // made-up row counts, which makes the timing independent of how fast the machine
        // calculates.
        MainWindow *window = openWindow();
        QVERIFY(window);
        ImageView *view = window->mainView();
        FrameProgressIndicator *indicator = window->frameProgress();
        QVERIFY(indicator);
        QProgressBar *bar = indicator->progressBar();
        QWidget *central = window->centralWidget();
        QVERIFY(bar && central->isAncestorOf(bar));
        // The opening frame may still be running, and its reports would mix with those of the zoom
        // step.
        QTRY_VERIFY(!indicator->isShowing());

        // The view reports a real frame from none of its rows to all.
        QSignalSpy reports(view, &ImageView::frameProgress);
        zoomIn(window);
        QVERIFY(!reports.isEmpty());
        // The first report carries zero finished rows and the total. The total is two more than
        // the height of the view, so a view 600 pixels high reports 602.
        QCOMPARE(reports.first().at(0).toInt(), 0);
        const int rows = reports.first().at(1).toInt();
        QCOMPARE(rows, view->height() + 2);
        // Waits for the report of all rows, up to 30 seconds. Only after it can reports emitted by
        // hand no longer be mixed with real ones.
        QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty() && reports.last().at(0).toInt() == rows
                && reports.last().at(1).toInt() == rows,
            30000);

        // An incomplete frame: after the delay a busy cursor and the bar.
        indicator->setDelay(0);
        emit view->frameProgress(30, 120);
        // Waits even though the delay is zero, as the indicator may only come up once the event
        // loop runs.
        QTRY_VERIFY(indicator->isShowing());
        QCOMPARE(view->cursor().shape(), Qt::BusyCursor);
        QVERIFY(bar->isVisible());
        // A widget's geometry is given in the coordinates of its parent, so this comparison holds
        // only because the bar is a child of the central widget, which is checked below.
        QVERIFY2(central->rect().contains(bar->geometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(bar->x())
                           .arg(bar->y())
                           .arg(bar->width())
                           .arg(bar->height())));
        QCOMPARE(bar->parentWidget(), central);
        QCOMPARE(bar->maximum(), 120);
        QCOMPARE(bar->value(), 30);
        emit view->frameProgress(90, 120);
        // Once the bar is visible a new report changes it at once, with no further delay.
        QCOMPARE(bar->value(), 90);
        // Complete: both go at once.
        emit view->frameProgress(120, 120);
        QVERIFY(!indicator->isShowing());
        QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!bar->isVisible());

        // A frame that completes within the delay shows nothing.
        indicator->setDelay(60000);
        // The delay is far longer than the test, so the second report arrives while the indicator
        // is still waiting, and it has to call the wait off.
        emit view->frameProgress(0, 120);
        emit view->frameProgress(120, 120);
        QVERIFY(!indicator->isShowing());
        QVERIFY(!bar->isVisible());
    }

    // Choosing a window from the menu has to take away the minimised state and nothing else:
    // minimised with maximised gives maximised, minimised alone gives a normal window.
    void windowMenuKeepsTheWindowsState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("expected");
        QTest::newRow("full screen") << int(Qt::WindowFullScreen) << int(Qt::WindowFullScreen);
        QTest::newRow("maximised") << int(Qt::WindowMaximized) << int(Qt::WindowMaximized);
        QTest::newRow("minimised") << int(Qt::WindowMinimized) << int(Qt::WindowNoState);
        QTest::newRow("minimised from maximised")
            << int(Qt::WindowMinimized | Qt::WindowMaximized) << int(Qt::WindowMaximized);
    }

    void windowMenuKeepsTheWindowsState()
    {
        QFETCH(int, state);
        QFETCH(int, expected);
        MainWindow *first = openWindow(false);
        MainWindow *second = openWindow(false);
        QVERIFY(first && second);
        // The state is set on the first window while a second one is open, so that choosing the
        // entry has to bring the first one forward.
        first->setWindowState(Qt::WindowStates(state));
        QMenu *windows = menuBar()->menu(ulk::MenuBar::WindowMenu);
        QVERIFY(windows);
        // The list of windows is brought up to date when the menu is about to show. Emitting the
        // signal does this without opening the menu.
        emit windows->aboutToShow();
        QList<QAction *> entries;
        // The window entries are told from the menu's other commands by being checkable, and there
        // must be one for each of the two windows. The first of them stands for the window opened
        // first.
        for (QAction *entry : windows->actions()) {
            if (entry->isCheckable())
                entries.append(entry);
        }
        QCOMPARE(entries.size(), 2);
        entries.first()->trigger();
        QVERIFY(QTest::qWaitForWindowActive(first));
        // windowState() also carries the flag of the active window, which is set by now. The mask
        // drops it so that only the three states of the table are compared.
        const Qt::WindowStates kept = first->windowState()
            & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
        QCOMPARE(int(kept), expected);
    }

    void newWindowsCascadeAndNameTheirDocument()
    {
        MainWindow *first = openWindow(false);
        MainWindow *second = openWindow(false);
        QVERIFY(first && second);
        // A further window is placed 32 pixels to the right of and below the one before, so that
        // it does not cover it exactly.
        QCOMPARE(second->pos(), first->pos() + QPoint(32, 32));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("spiral.smx"));
        store()->setConfirmUnsavedChanges(false);
        QVERIFY(second->writeModel(path, 2));
        // The marker [*] is Qt's placeholder for the sign of a modified document. windowTitle()
        // returns it as it was set, whether or not the document is modified.
        QCOMPARE(second->windowTitle(), QStringLiteral("spiral.smx[*] \u2014 ") + app()->appName());
        zoomIn(second);
        // Writing gave the document a file name but does not stop later steps from marking it as
        // modified again.
        QVERIFY(second->isWindowModified());
    }

    // On a 1366 x 768 screen the window gets its minimum size: the preview
    // keeps a usable height, the Properties pages scroll.
    void juliaPreviewKeepsItsHeightInTheSmallestWindow()
    {
        MainWindow *window = openWindow(false);
        QVERIFY(window);
        window->resize(window->minimumSize());
        auto *preview = window->findChild<QDockWidget *>(QStringLiteral("dockPreview"));
        QTRY_VERIFY(window->previewView()->isVisible());
        // The message carries the height that was measured, because a bare failure would not show
        // how much is lacking.
        QTRY_VERIFY2(window->previewView()->height() >= 120,
            qPrintable(QString::number(window->previewView()->height())));
        QVERIFY(preview->height() < window->height() / 2);
        auto *tabs = window->findChild<InspectorsContainer *>(QStringLiteral("propertyToolBox"));
        // The visible region is measured because the size of the tabs says nothing about how much
        // of them is cut off by the scrolling area around them.
        QVERIFY(tabs->visibleRegion().boundingRect().height() > 200);
    }

    // One menu entry serves all windows, but each window and its panel has its own full-screen
    // state. The test changes the active window between the toggles and checks after each step
    // that the other window kept its state.
    void fullScreenIsEachWindowsOwn()
    {
        QAction *toggle = menuAction(CommandIds::ToggleFullScreen);
        MainWindow *first = openWindow();
        QVERIFY(first);
        QCOMPARE(toggle->text(), QStringLiteral("Enter Full Screen"));

        toggle->trigger();
        QVERIFY(first->isFullScreen());
        // The panel learns of the change by a queued report and therefore later than the window,
        // whose state can be checked at once.
        QTRY_VERIFY(first->actionPanel()->isFullScreenMode());
        QCOMPARE(toggle->text(), QStringLiteral("Leave Full Screen"));

        // A second window is not in full screen: neither its panel nor the
        // menu entry, which follows the active window, may say so.
        MainWindow *second = openWindow();
        QVERIFY(second);
        QTRY_COMPARE(toggle->text(), QStringLiteral("Enter Full Screen"));
        QVERIFY(!second->actionPanel()->isFullScreenMode());
        QVERIFY(first->actionPanel()->isFullScreenMode());

        // A window that is not active leaves itself alone and the answer to
        // the active window.
        for (bool answer : {true, false}) {
            // The argument is read and written by the slot. Both values are tried because a slot
            // that set it to a fixed value would pass with one of them by chance.
            bool isToggled = answer;
            first->onToggleFullScreen(isToggled);
            QCOMPARE(isToggled, answer);
            QVERIFY(first->isFullScreen());
        }

        // The second window is active now, so the same action changes that one and leaves the
        // first in full screen.
        toggle->trigger();
        QVERIFY(second->isFullScreen());
        QTRY_VERIFY(second->actionPanel()->isFullScreenMode());
        QCOMPARE(toggle->text(), QStringLiteral("Leave Full Screen"));
        toggle->trigger();
        QVERIFY(!second->isFullScreen());
        QTRY_VERIFY(!second->actionPanel()->isFullScreenMode());
        QCOMPARE(toggle->text(), QStringLiteral("Enter Full Screen"));
        QTest::qWait(20); // the queued reports of the toggles
        // Checked after the wait, when a late report of the second window could have reached the
        // panel of the first.
        QVERIFY(first->actionPanel()->isFullScreenMode());
        QCOMPARE(toggle->text(), QStringLiteral("Enter Full Screen"));

        // Back in the first window the entry offers to leave again.
        activate(first);
        QTRY_COMPARE(toggle->text(), QStringLiteral("Leave Full Screen"));
        // The first window asks first and the second answers after it: the
        // active window's answer stands, so the entry changes at once.
        toggle->trigger();
        QVERIFY(!first->isFullScreen());
        QCOMPARE(toggle->text(), QStringLiteral("Enter Full Screen"));
        QTRY_VERIFY(!first->actionPanel()->isFullScreenMode());
        // Leaving full screen in the first window must not put the second one into it.
        QVERIFY(!second->isFullScreen());
    }

    // Each row gives the state of the document, the setting, the answer to a question that may
    // come, whether it comes and whether the window closes.
    void closeQuestion_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closes");
        // The answer is Cancel although no question is expected: if one came, the window would
        // stay open and the row would fail twice over.
        QTest::newRow("untouched") << false << true << int(QMessageBox::Cancel) << false << true;
        QTest::newRow("modified, Cancel")
            << true << true << int(QMessageBox::Cancel) << true << false;
        QTest::newRow("modified, Discard")
            << true << true << int(QMessageBox::Discard) << true << true;
        // Saving a document that is never written keeps it modified.
        QTest::newRow("modified, Save fails")
            << true << true << int(QMessageBox::Save) << true << false;
        // The setting alone has to prevent the question here, so Cancel again serves to show an
        // unexpected one.
        QTest::newRow("modified, question off")
            << true << false << int(QMessageBox::Cancel) << false << true;
    }

    void closeQuestion()
    {
        QFETCH(bool, modified);
        QFETCH(bool, confirm);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closes);
        store()->setConfirmUnsavedChanges(confirm);
        // A QPointer, because a window that closes is deleted during the test and a plain pointer
        // would be left dangling.
        QPointer<MainWindow> window = openWindow();
        QVERIFY(window);
        if (modified)
            zoomIn(window);

        DialogRecorder recorder;
        recorder.answer = answer;
        // close() returns true only when the window accepted the request, so the answer to the
        // question decides the result.
        QCOMPARE(window->close(), closes);
        QCOMPARE(recorder.texts.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY(
                recorder.texts.first().contains(QFileInfo(window->windowFilePath()).fileName()));
        // Geometry and state are stored only by a close that goes through. init() removed the old
        // values, so a valid one can only come from this window.
        QCOMPARE(store()->value(QLatin1String(GeometryKey)).isValid(), closes);
        QCOMPARE(store()->value(QLatin1String(StateKey)).isValid(), closes);
        // Carries out the posted deletion now; without it the pointer would still be set after a
        // successful close.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(window.isNull(), closes);
    }

    void preferencesReachTheDocument()
    {
        MainWindow *window = openWindow();
        QVERIFY(window);
        ZoruvorModel *model = window->model();
        const Gradient gradient = model->gradient();
        ColorSettings mapping = model->colorMapping();
        // Moves the colour mapping off its default, so that a reset and an untouched mapping can
        // be told apart in the two steps below.
        mapping.offset = 0.5;
        model->setColorMapping(mapping);

        store()->setBackgroundColor(QColor(Qt::darkRed));
        store()->setZoruvorSize(QSize(640, 480));
        // With false the new background and size reach the open document but its own colour
        // mapping stays.
        emit app()->notifyPreferencesChanged(false);
        QCOMPARE(model->backgroundColor(), QColor(Qt::darkRed));
        QCOMPARE(model->zoruvorSize(), QSize(640, 480));
        QCOMPARE(window->mainView()->size(), QSize(640, 480));
        QCOMPARE(model->colorMapping(), mapping);

        // With true the colour settings go back to their defaults as well, while the gradient is
        // kept.
        emit app()->notifyPreferencesChanged(true);
        QVERIFY(model->hasDefaultColorSettings());
        QCOMPARE(model->gradient(), gradient);
        // init() does not reset these two values, so they are set here; otherwise windows of later
        // tests would start with a dark red background at 640 x 480.
        store()->setBackgroundColor(QColor(Qt::black));
        store()->setZoruvorSize(QSize(800, 600));
    }

    void inspectorPagesTakeTheCommonLook()
    {
        InspectorsContainer tabs;
        QCOMPARE(tabs.sizeHint(), QSize(300, 400));

        // The page holds one example of each case. By index in the box: 0 label, 1 field, 2 row, 3
        // label, 4 grid and 5 stretch.
        auto *page = new QWidget;
        page->setWindowTitle(QStringLiteral("Page"));
        auto *box = new QVBoxLayout(page);
        auto *first = new QLabel(QStringLiteral("First"));
        auto *field = new QLineEdit;
        auto *row = new QHBoxLayout;
        row->addWidget(new QLineEdit);
        auto *second = new QLabel(QStringLiteral("Second"));
        auto *grid = new QGridLayout;
        grid->addWidget(new QLineEdit, 0, 0);
        box->addWidget(first);
        box->addWidget(field);
        box->addLayout(row);
        box->addWidget(second);
        box->addLayout(grid);
        box->addStretch(1);
        // Adding the page changes its layout in place, and its window title becomes the text of
        // the tab.
        tabs.addPage(page);

        // The container starts with three tabs, so this page has index 3 and the next one index 4.
        QCOMPARE(tabs.count(), 4);
        QCOMPARE(tabs.tabText(3), QStringLiteral("Page"));
        QCOMPARE(box->contentsMargins(), QMargins(5, 5, 5, 5));
        QCOMPARE(box->spacing(), 3);
        // Wrapping replaces an item at its own place. The count stays at six and the indexes given
        // above remain valid for the checks that follow.
        QCOMPARE(box->count(), 6);
        QCOMPARE(first->styleSheet(), QStringLiteral("border-bottom: 1px solid palette(dark);"));
        // Only a heading that follows other content gets the space above it; the first one starts
        // at the top margin.
        QCOMPARE(second->styleSheet(),
            QStringLiteral("border-bottom: 1px solid palette(dark);margin-top: 2px;"));
        // Rows are indented by 10 pixels: a row gets the space in front, any
        // other item is wrapped in a row of its own.
        for (int i : {1, 2, 4}) {
            auto *indented = qobject_cast<QHBoxLayout *>(box->itemAt(i)->layout());
            QVERIFY(indented);
            QVERIFY(indented->itemAt(0)->spacerItem());
            QCOMPARE(indented->itemAt(0)->sizeHint().width(), 10);
        }
        // The field was a plain widget, so it now sits behind the space in a new row. The casts
        // give both sides of QCOMPARE the same pointer type, which the template needs.
        QCOMPARE(qobject_cast<QHBoxLayout *>(box->itemAt(1)->layout())->itemAt(1)->widget(),
            static_cast<QWidget *>(field));
        QCOMPARE(qobject_cast<QHBoxLayout *>(box->itemAt(4)->layout())->itemAt(1)->layout(),
            static_cast<QLayout *>(grid));
        // The stretch at the end is neither indented nor wrapped, as it only pushes the content to
        // the top.
        QVERIFY(box->itemAt(5)->spacerItem());

        // A page laid out otherwise is added as it is.
        auto *plain = new QWidget;
        plain->setWindowTitle(QStringLiteral("Plain"));
        auto *plainGrid = new QGridLayout(plain);
        plainGrid->addWidget(new QLabel(QStringLiteral("Label")), 0, 0);
        // Margins of 7 differ from the 5 of the common look, so a page that was wrongly adapted
        // would be noticed.
        plainGrid->setContentsMargins(7, 7, 7, 7);
        tabs.addPage(plain);
        QCOMPARE(tabs.tabText(4), QStringLiteral("Plain"));
        QCOMPARE(plainGrid->contentsMargins(), QMargins(7, 7, 7, 7));
        QVERIFY(plainGrid->itemAt(0)->widget()->styleSheet().isEmpty());
    }

    // The setting is turned on again here because init() turns it off for each test.
    void tutorialOnFirstShow()
    {
        store()->setValue(QStringLiteral("ShowTutorial"), true);
        QPointer<MainWindow> window = qobject_cast<MainWindow *>(app()->newMainWindow());
        QVERIFY(window);
        QVERIFY(!ZoruvorSettings::s_isFirst);
        // Held by a QPointer, as the dialog may be destroyed together with its window.
        QPointer<TutorialDialog> tutorial = window->tutorialDialog();
        QVERIFY(tutorial);
        QVERIFY(tutorial->isVisible());
        QVERIFY(tutorial->isModal());

        // The next window leaves the tutorial alone once it has been told
        // not to show it.
        store()->setValue(QStringLiteral("ShowTutorial"), false);
        // The first window and its tutorial are still open at this point, so the second window has
        // to go by the setting and not by a dialog already on the screen.
        MainWindow *second = qobject_cast<MainWindow *>(app()->newMainWindow());
        QVERIFY(second);
        QVERIFY(!second->tutorialDialog());

        store()->setConfirmUnsavedChanges(false);
        QVERIFY(window->close());
        // Either outcome is accepted after the close: a dialog that is gone or one that is only
        // hidden.
        QVERIFY(!tutorial || !tutorial->isVisible());
    }
};

int main(int argc, char **argv)
{
    return WindowTest::run<TestMainWindow>(argc, argv);
}

#include "tst_mainwindow.moc"
