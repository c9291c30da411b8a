/*
 * Registers the event type once, during static initialisation, and holds the action through a
 * pointer that turns null if it is deleted.
 */
#include "platform/MenuBarEvent.h"

#include <QAction>

namespace ulk {

const QEvent::Type MenuBarEvent::ActionTriggered
    = static_cast<QEvent::Type>(QEvent::registerEventType());

MenuBarEvent::MenuBarEvent(QEvent::Type type, int actionId, QAction *action)
    : QEvent(type)
    , m_actionId(actionId)
    , m_action(action)
{ }

MenuBarEvent::~MenuBarEvent() = default;

} // namespace ulk
