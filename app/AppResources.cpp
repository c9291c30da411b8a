/*
 * Registers four compiled-in Qt resource sets, once per process, through the initialiser of a
 * function-local static.
 */
#include "app/AppResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(app_styles);
    Q_INIT_RESOURCE(app_tutorial);
    Q_INIT_RESOURCE(app_productinfo);
    Q_INIT_RESOURCE(mainwindow);
}

void initAppResources()
{
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered)
}
