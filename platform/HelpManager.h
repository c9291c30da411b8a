#ifndef ULK_HELPMANAGER_H
#define ULK_HELPMANAGER_H

#include <QObject>

namespace ulk {

// The help framework's requests: the framework's own menu entries (About,
// Preferences, Help, Newsletter, Check for Updates) emit them, and the
// application object answers them.
class HelpManager : public QObject
{
    Q_OBJECT
public:
    static HelpManager *instance();

signals:
    void requestAboutDialog();
    void requestPreferencesDialog();
    void requestHelpDialog();
    void requestSubscribeNesletter();
    void requestCheckForUpdates();

private:
    explicit HelpManager(QObject *parent);
};

} // namespace ulk

#endif // ULK_HELPMANAGER_H
