#ifndef ZORUVORMENUBAR_H
#define ZORUVORMENUBAR_H

#include "app/CommandIds.h"
#include "platform/CocoaFullScreenDelegate.h"
#include "platform/MenuBar.h"

class QMenu;

// The program's one menu bar, shared by all document windows: the commands
// under their ids (app/CommandIds.h), the menus, the application-wide
// full-screen state and how Quit ends the program.
class ZoruvorMenuBar : public ulk::MenuBar, public CocoaFullScreenDelegate
{
    Q_OBJECT
public:
    explicit ZoruvorMenuBar(QWidget *parent = nullptr);
    ~ZoruvorMenuBar() override;

    void quitApplication() override;
    void registerActions() override;
    void populateMenus() override;
    void setFullScreen(bool fullScreen) override;

    // Sets the checked state of the action under id, when there is one.
    void setChecked(int id, bool checked);

    bool isFullScreen() const { return m_fullScreen; }
    QMenu *recentDocumentsMenu() const { return m_recentMenu; }

signals:
    // Asks the main windows to toggle full screen; the active one answers
    // true, every other false.
    void notifyToggleFullScreen(bool &isToggled);
    void notifyFullScreenHasChanged(bool fullScreen);

private slots:
    void onToggleFullScreen();

private:
    bool m_fullScreen = false;
    QMenu *m_recentMenu = nullptr;
};

#endif // ZORUVORMENUBAR_H
