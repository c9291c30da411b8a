#ifndef ULK_MENUBAREVENT_H
#define ULK_MENUBAREVENT_H

#include <QEvent>
#include <QPointer>

class QAction;

namespace ulk {

// Carries a triggered menu command to the application object; sent
// synchronously by the shared menu bar.
class MenuBarEvent : public QEvent
{
public:
    static const QEvent::Type ActionTriggered;

    MenuBarEvent(QEvent::Type type, int actionId, QAction *action);
    ~MenuBarEvent() override;

    int actionId() const { return m_actionId; }
    QAction *action() const { return m_action; }

private:
    int m_actionId;
    QPointer<QAction> m_action;
};

} // namespace ulk

#endif // ULK_MENUBAREVENT_H
