#ifndef STATUSBAR_H
#define STATUSBAR_H

#include <QStatusBar>

class StatusBarWidget;

// A document window's status bar carrying the action panel. Its
// fullScreenMode property selects the bar's look in the application style
// sheet; the panel switches its own style sheet with it.
class StatusBar : public QStatusBar
{
    Q_OBJECT
    Q_PROPERTY(bool fullScreenMode READ isFullScreenMode WRITE setFullScreenMode)
public:
    explicit StatusBar(QWidget *parent = nullptr);
    ~StatusBar() override;

    bool isFullScreenMode() const { return m_fullScreenMode; }
    StatusBarWidget *panel() const { return m_widget; }

public slots:
    void setFullScreenMode(bool on);

signals:
    void notifyActionTriggered(int actionId);

private:
    StatusBarWidget *m_widget = nullptr;
    bool m_fullScreenMode = false;
};

#endif // STATUSBAR_H
