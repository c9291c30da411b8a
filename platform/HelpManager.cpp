#include "platform/HelpManager.h"

#include <QCoreApplication>
#include <QPointer>

namespace ulk {

HelpManager::HelpManager(QObject *parent)
    : QObject(parent)
{ }

HelpManager *HelpManager::instance()
{
    // One per application object; it goes with the application, and a later
    // application object gets a fresh one.
    static QPointer<HelpManager> s_instance;
    if (!s_instance)
        s_instance = new HelpManager(QCoreApplication::instance());
    return s_instance;
}

} // namespace ulk
