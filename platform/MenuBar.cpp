/*
 * Keeps one set of actions and menus and shows it in the menu bar of every window that asks for
 * one. A triggered action arrives in triggered(), which sorts by id: low ids are run here, partly
 * by emitting HelpManager signals, and the rest go to the application object as an event. Actions
 * have to be registered before addToMenu() can find them, while menus and window bars may be
 * created in either order, because each new menu refreshes the existing bars. Actions, menus and
 * bars are held through QPointer, so one deleted elsewhere reads as null and is skipped.
 */
#include "platform/MenuBar.h"

#include "platform/CocoaFullScreen.h"
#include "platform/CocoaFullScreenDelegate.h"
#include "platform/HelpManager.h"
#include "platform/MenuBarEvent.h"
#include "platform/QtMainWindow.h"
#include "platform/QtSingleApplication.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

namespace ulk {

namespace {
MenuBar *s_shared = nullptr;
constexpr int FirstProgramId = 2000;
} // namespace

MenuBar::MenuBar(QWidget *parent)
    : QMenuBar(parent)
{
    setNativeMenuBar(false);
}

MenuBar::~MenuBar()
{
    if (s_shared == this)
        s_shared = nullptr;
    // The window bars belong to their windows; they only lose the menus.
    for (const QPointer<QMenuBar> &bar : qAsConst(m_windowBars)) {
        // The menus are children of this object and are destroyed after this body, so the
        // surviving bars drop them first. A bar whose window has gone is null.
        if (bar)
            bar->clear();
    }
}

void MenuBar::registerSharedInstance(MenuBar *menuBar)
{
    s_shared = menuBar;
    // A null or plain bar fails the cast and leaves the present full-screen delegate in place.
    if (auto *delegate = dynamic_cast<CocoaFullScreenDelegate *>(menuBar))
        CocoaFullScreen::setDelegate(delegate);
}

MenuBar *MenuBar::sharedMenuBar()
{
    return s_shared;
}

void MenuBar::addAction(int id, QAction *action)
{
    if (!action)
        return;
    // Without this the replaced action would go on triggering this id, and registering the same
    // action again would run it twice per click.
    if (QAction *old = m_actions.value(id))
        disconnect(old, &QAction::triggered, this, nullptr);
    m_actions.insert(id, action);
    connect(action, &QAction::triggered, this, [this, id, action]() { triggered(id, action); });
}

QAction *MenuBar::action(int id) const
{
    return m_actions.value(id);
}

QList<int> MenuBar::actionIds() const
{
    QList<int> ids;
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (it.value())
            ids.append(it.key());
    }
    return ids;
}

void MenuBar::triggered(int id, QAction *action)
{
    if (id < FirstProgramId) {
        runFrameworkAction(id);
        return;
    }
    // The event can live on the stack because sendEvent() returns only after it has been handled.
    MenuBarEvent event(MenuBarEvent::ActionTriggered, id, action);
    if (QCoreApplication *app = QCoreApplication::instance())
        QCoreApplication::sendEvent(app, &event);
}

void MenuBar::runFrameworkAction(int id)
{
    auto *app = orq::QtSingleApplication::instance();
    switch (id) {
    case Quit:
        quitApplication();
        break;
    case NewWindow:
        if (app)
            app->newMainWindow();
        break;
    case CloseWindow:
        // The active window can be a dialog as well as a main window, and is null when no window
        // of the program has the focus.
        if (QWidget *window = QApplication::activeWindow())
            window->close();
        break;
    case Minimize:
        if (QWidget *window = QApplication::activeWindow())
            window->showMinimized();
        break;
    case Preferences:
        emit HelpManager::instance()->requestPreferencesDialog();
        break;
    case About:
        emit HelpManager::instance()->requestAboutDialog();
        break;
    case Help:
        emit HelpManager::instance()->requestHelpDialog();
        break;
    case Newsletter:
        emit HelpManager::instance()->requestSubscribeNesletter();
        break;
    case CheckForUpdates:
        emit HelpManager::instance()->requestCheckForUpdates();
        break;
    case Website:
        QDesktopServices::openUrl(QUrl(websiteAddress()));
        break;
    default:
        break;
    }
}

QString MenuBar::websiteAddress()
{
    return QStringLiteral("https://www.vornik.example/");
}

QMenu *MenuBar::createMenu(int id, const QString &title)
{
    // An id already in use returns its menu unchanged, and title is ignored.
    if (QMenu *existing = menu(id))
        return existing;
    auto *created = new QMenu(title, this);
    created->setObjectName(QStringLiteral("menu%1").arg(id));
    // If the menu is deleted later, its entry turns null and menu() passes over it, so the id can
    // be used for a new menu.
    m_menus.append(qMakePair(id, QPointer<QMenu>(created)));
    refreshWindowMenuBars();
    return created;
}

QMenu *MenuBar::menu(int id) const
{
    for (const auto &entry : m_menus) {
        if (entry.first == id && entry.second)
            return entry.second;
    }
    return nullptr;
}

QList<QMenu *> MenuBar::topLevelMenus() const
{
    QList<QMenu *> menus;
    for (const auto &entry : m_menus) {
        if (entry.second)
            menus.append(entry.second);
    }
    return menus;
}

bool MenuBar::addToMenu(QMenu *menu, int id) const
{
    // An id without an action adds nothing, so callers may list entries that were not registered.
    QAction *found = action(id);
    if (!menu || !found)
        return false;
    menu->addAction(found);
    return true;
}

QMenu *MenuBar::createWindowMenu()
{
    if (QMenu *existing = menu(WindowMenu))
        return existing;
    QMenu *windowMenu = createMenu(WindowMenu, tr("Window"));
    // The list is rebuilt each time the menu opens, so it follows windows that were opened, closed
    // or renamed since.
    connect(windowMenu, &QMenu::aboutToShow, this, &MenuBar::fillWindowMenu);
    fillWindowMenu();
    return windowMenu;
}

void MenuBar::fillWindowMenu()
{
    QMenu *windowMenu = menu(WindowMenu);
    if (!windowMenu)
        return;
    // Deletes the window entries, which the menu owns. The registered actions belong to another
    // parent, so they are only taken out and can be added again below.
    windowMenu->clear();
    addToMenu(windowMenu, Minimize);
    windowMenu->addSeparator();
    addToMenu(windowMenu, NewWindow);
    addToMenu(windowMenu, CloseWindow);
    windowMenu->addSeparator();
    if (auto *app = orq::QtSingleApplication::instance()) {
        const QList<orq::QtMainWindow *> windows = app->mainWindows();
        orq::QtMainWindow *active = app->activeMainWindow();
        for (orq::QtMainWindow *window : windows) {
            // "/home/a/b.txt" is listed as "b.txt"; a window without a file path is listed by its
            // window title.
            QString title = QFileInfo(window->windowFilePath()).fileName();
            if (title.isEmpty())
                title = window->windowTitle();
            QAction *entry = windowMenu->addAction(title);
            entry->setCheckable(true);
            entry->setChecked(window == active);
            // The window may be deleted while its entry still exists, so the entry holds a weak
            // pointer and then does nothing.
            QPointer<orq::QtMainWindow> target(window);
            connect(entry, &QAction::triggered, this, [target]() {
                if (target)
                    target->bringToFront();
            });
        }
    }
    // Quit is in the program's File menu, as Linux desktops have it.
}

QMenuBar *MenuBar::createWindowMenuBar(QWidget *window)
{
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("sharedMenus"));
    m_windowBars.append(bar);
    // addMenu() does not take ownership: the bars share the same QMenu objects, and deleting a bar
    // leaves them intact.
    for (QMenu *top : topLevelMenus())
        bar->addMenu(top);
    return bar;
}

void MenuBar::refreshWindowMenuBars()
{
    // Runs backwards so that removing a dead bar does not shift the entries still to be visited.
    for (int i = m_windowBars.size() - 1; i >= 0; --i) {
        QMenuBar *bar = m_windowBars.at(i);
        if (!bar) {
            m_windowBars.removeAt(i);
            continue;
        }
        bar->clear();
        for (QMenu *top : topLevelMenus())
            bar->addMenu(top);
    }
}

void MenuBar::registerActions()
{
    struct Entry
    {
        int id;
        const char *text;
        QKeySequence shortcut;
    };
    const Entry entries[] = {
        {Quit, QT_TR_NOOP("Quit"), QKeySequence(QKeySequence::Quit)},
        {NewWindow, QT_TR_NOOP("New Window"), QKeySequence()},
        {Preferences, QT_TR_NOOP("Preferences..."), QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {About, QT_TR_NOOP("About %1"), QKeySequence()},
        {Help, QT_TR_NOOP("%1 Help"), QKeySequence(QKeySequence::HelpContents)},
        {CloseWindow, QT_TR_NOOP("Close Window"), QKeySequence(QKeySequence::Close)},
        {CheckForUpdates, QT_TR_NOOP("Check for Updates..."), QKeySequence()},
        {Newsletter, QT_TR_NOOP("Subscribe to Newsletter..."), QKeySequence()},
        {Website, QT_TR_NOOP("vornik on the Web"), QKeySequence()},
        {Minimize, QT_TR_NOOP("Minimize"), QKeySequence(Qt::CTRL | Qt::Key_M)},
    };
    const QString name = QCoreApplication::applicationName();
    for (const Entry &entry : entries) {
        QString text = tr(entry.text);
        // With the application name "Foo", "%1 Help" becomes "Foo Help". Texts without the marker
        // skip arg(), which would print a warning for them.
        if (text.contains(QLatin1String("%1")))
            text = text.arg(name);
        auto *created = new QAction(text, this);
        if (entry.id == Quit) {
            // Ctrl+Q on every Linux desktop, also where the platform's
            // theme names no Quit sequence.
            QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit);
            const QKeySequence ctrlQ(Qt::CTRL | Qt::Key_Q);
            // Removing before prepending puts Ctrl+Q first exactly once, whether the platform's
            // list is empty or already contains it. The first shortcut is the one shown in the
            // menu.
            keys.removeAll(ctrlQ);
            keys.prepend(ctrlQ);
            created->setShortcuts(keys);
        } else if (entry.id == CloseWindow) {
            // Takes all of the platform's key bindings for Close, where setShortcut() would keep
            // just one.
            created->setShortcuts(QKeySequence::Close);
        } else {
            created->setShortcut(entry.shortcut);
        }
        created->setMenuRole(entry.id == Quit ? QAction::QuitRole
                : entry.id == About           ? QAction::AboutRole
                : entry.id == Preferences     ? QAction::PreferencesRole
                                              : QAction::NoRole);
        addAction(entry.id, created);
    }
}

void MenuBar::populateMenus() { }

void MenuBar::quitApplication()
{
    auto *app = orq::QtSingleApplication::instance();
    // With no main window left, closing windows might never trigger the quit, so the event loop is
    // ended directly.
    if (!app || app->mainWindows().isEmpty()) {
        QCoreApplication::quit();
        return;
    }
    // The program ends through its last window closing, so this must be on before the windows
    // close. A window that refuses to close, for example after a cancelled question, keeps the
    // program running.
    app->setQuitOnLastWindowClosed(true);
    QApplication::closeAllWindows();
}

} // namespace ulk
