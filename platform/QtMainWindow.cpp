/*
 * Keeps the application's window list in step with each window's life: construction and showing
 * add the window, an accepted close and destruction remove it, and activation marks it as last
 * active. These steps are skipped when the application object is not a QtSingleApplication.
 */
#include "platform/QtMainWindow.h"

#include "platform/MenuBar.h"
#include "platform/QtSingleApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMenuBar>

namespace orq {

QtMainWindow::QtMainWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (QtSingleApplication *app = QtSingleApplication::instance())
        app->addMainWindow(this);
    attachMenuBar();
}

QtMainWindow::~QtMainWindow()
{
    if (QtSingleApplication *app = QtSingleApplication::instance())
        app->removeMainWindow(this);
}

void QtMainWindow::setWindowFilePath(const QString &path)
{
    QMainWindow::setWindowFilePath(path);
    setWindowTitle(titleForPath(path));
}

QString QtMainWindow::titleForPath(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    // A path ending in a slash has no file name, so "/tmp/" is shown whole; an empty path leaves
    // the application's name alone.
    if (name.isEmpty())
        name = path;
    const QString application = QtSingleApplication::instance()
        ? QtSingleApplication::instance()->appName()
        : QCoreApplication::applicationName();
    if (name.isEmpty())
        return application + QStringLiteral("[*]");
    return name + QStringLiteral("[*] \u2014 ") + application;
}

void QtMainWindow::bringToFront()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void QtMainWindow::dispatchAction(int, QAction *) { }

bool QtMainWindow::event(QEvent *event)
{
    // The base class runs first because its close handling settles whether the event is accepted.
    const bool result = QMainWindow::event(event);
    // A window that accepted its close goes from the list at once, although
    // it is deleted later.
    if (event->type() == QEvent::Close && event->isAccepted()) {
        if (QtSingleApplication *app = QtSingleApplication::instance())
            app->removeMainWindow(this);
    }
    return result;
}

void QtMainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // This event also comes when the window loses activation; ignoring that keeps it the last
    // active one while a dialog has the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (QtSingleApplication *app = QtSingleApplication::instance())
            app->setLastActiveMainWindow(this);
    }
}

void QtMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // An accepted close may have removed the entry; addMainWindow() ignores a window already
    // listed.
    if (QtSingleApplication *app = QtSingleApplication::instance())
        app->addMainWindow(this);
    // A form may have replaced the menu bar; every window shows the shared
    // menus.
    if (!menuWidget())
        attachMenuBar();
}

void QtMainWindow::attachMenuBar()
{
    // Without a shared menu bar nothing is set, so a later show finds menuWidget() still null and
    // tries again.
    if (ulk::MenuBar *shared = ulk::MenuBar::sharedMenuBar())
        setMenuBar(shared->createWindowMenuBar(this));
}

} // namespace orq
