// The shared menu bar: every command's id, text, shortcut, checkability and
// menu; the menus' order; delivery of triggered commands; full screen; Quit.

#include "app/CommandIds.h"
#include "app/ZoruvorMenuBar.h"
#include "platform/CocoaFullScreen.h"
#include "platform/MenuBarEvent.h"
#include "platform/QtMainWindow.h"
#include "platform/QtSingleApplication.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace CommandIds;

namespace {

// Drives one shared menu bar through its actions and checks what comes back as action state,
// signals and application events. init() builds and registers a fresh bar, registers its actions
// and then populates the menus; cleanup() deletes the windows first and the bar after them.
// Triggered commands arrive as events at the application object, which stores them in a list that
// init() empties, so that each test counts from zero. The quit tests run a real event loop in
// which a timer's exit code 7 marks a program that kept running.
struct Delivery
{
    int id = 0;
    QAction *action = nullptr;
};

// Records the commands that reach the application object.
class RecordingApplication : public orq::QtSingleApplication
{
public:
    using orq::QtSingleApplication::QtSingleApplication;
    QList<Delivery> deliveries;

protected:
    // Takes ActionTriggered events before the base class sees them; returning true marks them as
    // handled, so a command is recorded and goes no further. Other events must be passed on,
    // because the base class also handles what the event loop itself needs, such as the quit
    // event.
    bool event(QEvent *event) override
    {
        if (event->type() == ulk::MenuBarEvent::ActionTriggered) {
            auto *menuEvent = static_cast<ulk::MenuBarEvent *>(event);
            deliveries.append({menuEvent->actionId(), menuEvent->action()});
            return true;
        }
        return orq::QtSingleApplication::event(event);
    }
};

// The cast is unchecked: it holds because main() creates a RecordingApplication as the process's
// application object before a test runs.
RecordingApplication *app()
{
    return static_cast<RecordingApplication *>(QCoreApplication::instance());
}

// Ignoring the close event makes QWidget::close() return false and keeps the window visible, as
// when a user cancels closing.
class RefusingWindow : public orq::QtMainWindow
{
protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

// Searches the direct entries of the top-level menus in bar order. An action that sits only in a
// submenu, or in no menu, yields a null string, which compares equal to the empty menu name used
// in commands_data().
QString menuOf(ulk::MenuBar *bar, QAction *action)
{
    for (QMenu *menu : bar->topLevelMenus()) {
        if (menu->actions().contains(action))
            return menu->title();
    }
    return QString();
}

// The menu's entries: action texts, "|" for a separator, ">" and the title
// for a submenu.
QStringList entries(QMenu *menu)
{
    QStringList list;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            list << QStringLiteral("|");
        else if (action->menu())
            list << QStringLiteral(">") + action->menu()->title();
        else
            list << action->text();
    }
    return list;
}

// A platform may bind several sequences to a standard key, or none. The first one is its primary
// binding; for an empty list an empty sequence is returned, since first() must not be called on an
// empty list.
QKeySequence standard(QKeySequence::StandardKey key)
{
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    return keys.isEmpty() ? QKeySequence() : keys.first();
}

} // namespace

class TestZoruvorMenuBar : public QObject
{
    Q_OBJECT

private:
    // Built anew for each test, so that checked actions or a full-screen state left by one test
    // cannot reach the next.
    std::unique_ptr<ZoruvorMenuBar> m_bar;

private slots:
    void init()
    {
        m_bar = std::make_unique<ZoruvorMenuBar>(nullptr);
        // Comes before a test creates any window, because the windows show the menus of the shared
        // bar.
        ulk::MenuBar::registerSharedInstance(m_bar.get());
        m_bar->registerActions();
        m_bar->populateMenus();
        // The application object outlives the single test, so deliveries from the one before would
        // otherwise be counted again.
        app()->deliveries.clear();
    }

    void cleanup()
    {
        // A failed check returns from a test early, but cleanup() still runs, so windows created
        // with plain new are collected here. They go before the bar whose menus they show.
        qDeleteAll(app()->mainWindows());
        m_bar.reset();
        // Destroying the bar must also withdraw it as the shared instance and as the full-screen
        // delegate; otherwise both would point to a dead object.
        QVERIFY(!ulk::MenuBar::sharedMenuBar());
        QVERIFY(!CocoaFullScreen::delegate());
    }

    // One row for each command, tagged with its id so that a failure names the number. An empty
    // menu name means that the command is expected in none of the top-level menus.
    void commands_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<QString>("menu");
        const QKeySequence none;
        // Not every platform has a standard binding for Save As. Where there is none, the bar is
        // expected to fall back to Ctrl+Shift+S.
        const QKeySequence saveAs = standard(QKeySequence::SaveAs).isEmpty()
            ? QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)
            : standard(QKeySequence::SaveAs);
        auto row = [](int id, const char *text, const QKeySequence &key, bool checkable,
                       const char *menu) {
            QTest::addRow("%d", id)
                << id << QString::fromLatin1(text) << key << checkable << QString::fromLatin1(menu);
        };
        row(New, "New...", standard(QKeySequence::New), false, "File");
        row(NewFromWebGallery, "New from Web Gallery...", QKeySequence("Ctrl+Shift+N"), false,
            "File");
        row(Open, "Open...", standard(QKeySequence::Open), false, "File");
        row(Save, "Save...", standard(QKeySequence::Save), false, "File");
        row(SaveAs, "Save As...", saveAs, false, "File");
        row(RevertToSaved, "Revert to Saved", none, false, "File");
        row(PageSetup, "Page Setup...", QKeySequence("Ctrl+Shift+P"), false, "File");
        row(Print, "Print...", standard(QKeySequence::Print), false, "File");
        // Close Window and Color Gradient are registered like the others but have no menu entry;
        // they can be reached through action() alone or, for Close Window, by its shortcut.
        row(CloseWindow, "Close Window", standard(QKeySequence::Close), false, "");
        row(SaveAsImage, "Save as Image...", QKeySequence("Ctrl+Alt+S"), false, "File");
        row(ExportAsImage, "Export as Image...", QKeySequence("Ctrl+E"), false, "File");
        row(ShareImage, "Share Image...", QKeySequence("Ctrl+Shift+E"), false, "File");
        row(Undo, "Undo", standard(QKeySequence::Undo), false, "Edit");
        row(Redo, "Redo", standard(QKeySequence::Redo), false, "Edit");
        row(ResetPosition, "Reset Position", QKeySequence("Ctrl+Home"), false, "Edit");
        row(CopyImageToClipboard, "Copy Image to Clipboard", standard(QKeySequence::Copy), false,
            "Edit");
        row(ZoruvorType, "Zoruvor Type...", none, false, "Edit");
        row(ColorGradient, "Color Gradient...", none, false, "");
        row(LoadBookmark, "Load Bookmark...", none, false, "Presets");
        row(CreateBookmark, "Create Bookmark...", none, false, "Presets");
        row(LoadColorPreset, "Load Color Preset...", none, false, "Presets");
        row(SaveColorPreset, "Save Color Preset...", none, false, "Presets");
        row(ShowProperties, "Properties", QKeySequence("Ctrl+0"), true, "View");
        row(ShowJuliaPreview, "Julia Preview", QKeySequence("Ctrl+1"), true, "View");
        // F11, the Linux desktops' full-screen key, instead of Ctrl+Meta+F.
        row(ToggleFullScreen, "Enter Full Screen", QKeySequence("F11"), false, "View");
        row(QuickStartTutorial, "Quick Start Tutorial...", none, false, "Help");
        row(Examples, "Examples...", none, false, "Help");
        row(VisitWebGallery, "Visit Web Gallery...", none, false, "Help");
    }

    void commands()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, checkable);
        QFETCH(QString, menu);
        QAction *action = m_bar->action(id);
        QVERIFY(action);
        // As a QObject child of the bar the action is deleted with it, so the tests never delete
        // an action themselves.
        QCOMPARE(action->parent(), m_bar.get());
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(action->isCheckable(), checkable);
        QCOMPARE(menuOf(m_bar.get(), action), menu);
    }

    void everyCommandIsRegisteredOnce()
    {
        QList<int> ids;
        // Ids below FirstCommandId do not belong to this command set and are left out of the
        // count.
        for (int id : m_bar->actionIds()) {
            if (id >= FirstCommandId)
                ids << id;
        }
        // 28 is the number of rows in commands_data(), so a new command needs a row there and a
        // new number here. The checks on both ends also expect actionIds() to deliver the range
        // from its first id to its last.
        QCOMPARE(ids.size(), 28);
        QCOMPARE(ids.first(), int(FirstCommandId));
        QCOMPARE(ids.last(), int(LastCommandId));
    }

    void menus()
    {
        QStringList titles;
        for (QMenu *menu : m_bar->topLevelMenus())
            titles << menu->title();
        QCOMPARE(titles, (QStringList {"File", "Edit", "Presets", "View", "Window", "Help"}));
        QCOMPARE(m_bar->menu(FileMenu)->title(), QString("File"));
        QCOMPARE(m_bar->menu(EditMenu)->title(), QString("Edit"));
        QCOMPARE(m_bar->menu(ViewMenu)->title(), QString("View"));
        QCOMPARE(m_bar->menu(HelpMenu)->title(), QString("Help"));
        QCOMPARE(m_bar->menu(PresetsMenu)->title(), QString("Presets"));

        // The lists are compared whole, separators included, so moving an entry into another group
        // fails just as a missing one does.
        QCOMPARE(entries(m_bar->menu(FileMenu)),
            (QStringList {"New...", "New from Web Gallery...", "Open...", ">Recent Documents", "|",
                "Save...", "Save As...", "Revert to Saved", "|", "Save as Image...",
                "Share Image...", "Export as Image...", "|", "Page Setup...", "Print...", "|",
                "Quit"}));
        // The Linux habits: Ctrl+Q quits from the File menu, F11 is full screen.
        QCOMPARE(m_bar->action(ulk::MenuBar::Quit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QVERIFY(!entries(m_bar->menu(ulk::MenuBar::WindowMenu)).contains(QStringLiteral("Quit")));
        QCOMPARE(m_bar->action(ToggleFullScreen)->shortcut(), QKeySequence(Qt::Key_F11));
        QCOMPARE(entries(m_bar->menu(EditMenu)),
            (QStringList {"Undo", "Redo", "|", "Reset Position", "|", "Copy Image to Clipboard",
                "|", "Zoruvor Type...", m_bar->action(ulk::MenuBar::Preferences)->text()}));
        QCOMPARE(entries(m_bar->menu(PresetsMenu)),
            (QStringList {"Load Bookmark...", "Create Bookmark...", "|", "Load Color Preset...",
                "Save Color Preset..."}));
        QCOMPARE(entries(m_bar->menu(ViewMenu)),
            (QStringList {"Properties", "Julia Preview", "|", "Enter Full Screen"}));
        const QStringList help = entries(m_bar->menu(HelpMenu));
        QCOMPARE(help.first(), m_bar->action(ulk::MenuBar::Help)->text());
        // Index 0 is the Help action, indexes 1 to 5 are fixed, and the last entry must be About.
        // What stands between index 5 and the last is left open.
        QCOMPARE(help.mid(1, 5),
            (QStringList {
                "Quick Start Tutorial...", "|", "Examples...", "Visit Web Gallery...", "|"}));
        QCOMPARE(help.last(), m_bar->action(ulk::MenuBar::About)->text());
        QVERIFY(!help.contains(QStringLiteral("|") + QStringLiteral("|")));
        QVERIFY(m_bar->recentDocumentsMenu());
    }

    void everyWindowShowsTheSharedMenus()
    {
        auto *first = new orq::QtMainWindow;
        auto *second = new orq::QtMainWindow;
        for (orq::QtMainWindow *window : {first, second}) {
            auto *menuBar = qobject_cast<QMenuBar *>(window->menuWidget());
            QVERIFY(menuBar);
            QCOMPARE(menuBar->actions().size(), m_bar->topLevelMenus().size());
            // The menus are compared as pointers: each window has a menu bar of its own, but the
            // bars hold the same QMenu objects.
            QCOMPARE(menuBar->actions().first()->menu(), m_bar->menu(FileMenu));
        }
    }

    // No window is open here, so the delivery does not depend on one being active.
    void triggeredCommandReachesTheApplication()
    {
        QAction *action = m_bar->action(ExportAsImage);
        action->trigger();
        QCOMPARE(app()->deliveries.size(), 1);
        QCOMPARE(app()->deliveries.first().id, int(ExportAsImage));
        QCOMPARE(app()->deliveries.first().action, action);
    }

    void shortcutInAWindowTriggersTheCommand()
    {
        auto *window = new orq::QtMainWindow;
        window->show();
        window->activateWindow();
        // Qt matches shortcuts only for the active window; a key sent before activation would
        // trigger nothing. Ctrl+E is the shortcut of ExportAsImage.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(app()->deliveries.size(), 1);
        QCOMPARE(app()->deliveries.first().id, int(ExportAsImage));
    }

    void toggleFullScreen_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("toggled");
        QTest::newRow("one active window") << QList<bool> {true} << true;
        QTest::newRow("no active window answers") << QList<bool> {false, false} << false;
        QTest::newRow("last answer counts") << QList<bool> {true, false} << false;
    }

    // The signal passes a bool by reference, and the connected listeners write to it one after the
    // other. With {true, false}, listener 0 sets true and listener 1 sets it back to false; the
    // bar then reads false, keeps "Enter Full Screen" and sends no change signal.
    void toggleFullScreen()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(bool, toggled);
        QList<int> order;
        for (int i = 0; i < answers.size(); ++i) {
            const bool answer = answers.at(i);
            connect(m_bar.get(), &ZoruvorMenuBar::notifyToggleFullScreen, this,
                [&order, i, answer](bool &isToggled) {
                    order << i;
                    isToggled = answer;
                });
        }
        QSignalSpy changed(m_bar.get(), &ZoruvorMenuBar::notifyFullScreenHasChanged);
        m_bar->action(ToggleFullScreen)->trigger();
        QCOMPARE(order.size(), answers.size());
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(order.at(i), i);
        QCOMPARE(m_bar->isFullScreen(), toggled);
        QCOMPARE(m_bar->action(ToggleFullScreen)->text(),
            toggled ? QString("Leave Full Screen") : QString("Enter Full Screen"));
        QCOMPARE(changed.count(), toggled ? 1 : 0);
        if (toggled)
            QCOMPARE(changed.first().first().toBool(), true);
        // The command also reaches the active window's dispatcher.
        QCOMPARE(app()->deliveries.size(), 1);
        // The listeners refer to the local list, while the bar and the test object outlive this
        // function, so they are disconnected while the list still exists.
        disconnect(m_bar.get(), &ZoruvorMenuBar::notifyToggleFullScreen, this, nullptr);
    }

    void setFullScreenAlwaysAnnounces()
    {
        QSignalSpy changed(m_bar.get(), &ZoruvorMenuBar::notifyFullScreenHasChanged);
        // The bar starts with full screen off, so neither call changes anything, and yet each one
        // emits the signal. Listeners must not take the signal as proof of a change.
        m_bar->setFullScreen(false);
        m_bar->setFullScreen(false);
        QCOMPARE(changed.count(), 2);
        m_bar->setFullScreen(true);
        QCOMPARE(m_bar->action(ToggleFullScreen)->text(), QString("Leave Full Screen"));
    }

    void windowStateIsReportedQueued()
    {
        auto *window = new orq::QtMainWindow;
        CocoaFullScreen::setupWindow(window);
        CocoaFullScreen::setupWindow(window); // once per window is enough
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QSignalSpy changed(m_bar.get(), &ZoruvorMenuBar::notifyFullScreenHasChanged);
        CocoaFullScreen::toggleFullScreen(window);
        QVERIFY(window->windowState() & Qt::WindowFullScreen);
        QCOMPARE(changed.count(), 0); // not while the toggle runs
        // The report arrives through the event loop, which this macro keeps running. Setting up
        // the same window twice must still give one report for each change.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toBool(), true);
        QVERIFY(m_bar->isFullScreen());
        CocoaFullScreen::toggleFullScreen(window);
        QTRY_COMPARE(changed.count(), 2);
        QVERIFY(!m_bar->isFullScreen());
    }

    void setCheckedFollowsTheDocks()
    {
        m_bar->setChecked(ShowProperties, true);
        QVERIFY(m_bar->action(ShowProperties)->isChecked());
        m_bar->setChecked(ShowProperties, false);
        QVERIFY(!m_bar->action(ShowProperties)->isChecked());
        m_bar->setChecked(4711, true); // no such action: nothing happens
        // An unknown id gives a null action, and setChecked() must not have created one on the
        // way.
        QVERIFY(!m_bar->action(4711));
    }

    void quitWithoutWindowsQuitsAtOnce()
    {
        // The zero timer fires only once exec() is running; a quit requested before that would
        // have no loop to end. The second timer turns a hang into a failure with code 7.
        QTimer::singleShot(0, m_bar.get(), [this]() { m_bar->quitApplication(); });
        QTimer::singleShot(5000, qApp, []() { QCoreApplication::exit(7); });
        QCOMPARE(QApplication::exec(), 0);
    }

    void quitClosesTheWindows_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("all close") << false;
        QTest::newRow("one refuses") << true;
    }

    void quitClosesTheWindows()
    {
        QFETCH(bool, refuse);
        // Windows are deleted when they close: watched through guards.
        QPointer<orq::QtMainWindow> plain = new orq::QtMainWindow;
        plain->show();
        QPointer<orq::QtMainWindow> other = refuse ? new RefusingWindow : new orq::QtMainWindow;
        other->show();
        QTimer::singleShot(0, m_bar.get(), [this]() { m_bar->quitApplication(); });
        // A program that keeps running is ended by this timer with 7.
        QTimer::singleShot(500, qApp, []() { QCoreApplication::exit(7); });
        QCOMPARE(QApplication::exec(), refuse ? 7 : 0);
        // The guard is tested first, because a window that closed has been deleted and must not be
        // asked whether it is visible.
        QCOMPARE(!other.isNull() && other->isVisible(), refuse);
        // For a window that is already gone the guard is null, and deleting null does nothing. The
        // refusing window is still alive and ends here.
        delete plain;
        delete other;
    }
};

// Written out instead of QTEST_MAIN, which would create a plain QApplication, while app() needs a
// RecordingApplication.
int main(int argc, char **argv)
{
    RecordingApplication application(argc, argv);
    application.setOrganizationDomain(QStringLiteral("com.vornik.test"));
    TestZoruvorMenuBar test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zoruvormenubar.moc"
