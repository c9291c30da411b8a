#ifndef ULK_MENUBAR_H
#define ULK_MENUBAR_H

#include <QList>
#include <QMap>
#include <QMenuBar>
#include <QPointer>

class QAction;
class QMenu;

namespace ulk {

// The shared menu bar: it keeps the program's actions under integer ids
// and its top-level menus; every main window shows a menu bar of its own
// that holds these same menus. A triggered action of the program (an id of
// 2000 or more) reaches the application object as a MenuBarEvent, sent
// synchronously; the framework's own actions (ids below 2000) are handled
// here. This bar itself is never shown.
class MenuBar : public QMenuBar
{
    Q_OBJECT
public:
    // The framework's own actions.
    enum FrameworkAction {
        Quit = 1001,
        NewWindow = 1002,
        Preferences = 1003,
        About = 1004,
        Help = 1005,
        CloseWindow = 1006,
        CheckForUpdates = 1007,
        Newsletter = 1009,
        Website = 1014,
        Minimize = 1017,
    };
    // The framework's Window menu.
    enum FrameworkMenu { WindowMenu = 6 };

    explicit MenuBar(QWidget *parent = nullptr);
    ~MenuBar() override;

    // The shared instance is not owned here; a deleted bar unregisters
    // itself. A bar that is also a CocoaFullScreenDelegate becomes the
    // full-screen delegate.
    static void registerSharedInstance(MenuBar *menuBar);
    static MenuBar *sharedMenuBar();

    using QMenuBar::addAction;
    // Keeps action under id (replacing an earlier one) and routes its
    // triggered signal.
    void addAction(int id, QAction *action);
    QAction *action(int id) const;
    QList<int> actionIds() const;

    // A top-level menu under id, appended to the menus; an existing id
    // gives its menu.
    QMenu *createMenu(int id, const QString &title);
    // The framework's Window menu: new and close window, minimise and the
    // list of main windows. Quit is for the program's File menu.
    QMenu *createWindowMenu();
    QMenu *menu(int id) const;
    QList<QMenu *> topLevelMenus() const;
    // Adds the action of id to menu when there is one; false otherwise.
    bool addToMenu(QMenu *menu, int id) const;

    // A menu bar for window that shows the shared menus and follows later
    // changes of them.
    QMenuBar *createWindowMenuBar(QWidget *window);

    // Registers the framework's own actions.
    virtual void registerActions();
    // Builds the menus; the framework's bar builds none.
    virtual void populateMenus();
    // The framework's Quit: closes every window, then ends the program.
    virtual void quitApplication();

    static QString websiteAddress();

private slots:
    void fillWindowMenu();

private:
    void triggered(int id, QAction *action);
    void runFrameworkAction(int id);
    void refreshWindowMenuBars();

    QMap<int, QPointer<QAction>> m_actions;
    QList<QPair<int, QPointer<QMenu>>> m_menus;
    QList<QPointer<QMenuBar>> m_windowBars;
};

} // namespace ulk

#endif // ULK_MENUBAR_H
