#include "engine/EngineResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(engine_data);
}

void initEngineResources()
{
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered)
}
