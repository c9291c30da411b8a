#include "engine/ZoruvorServices.h"

namespace {
TaskManager *s_taskManager = nullptr;
ZoruvorSettings *s_settings = nullptr;
} // namespace

TaskManager *ZoruvorServices::taskManager()
{
    return s_taskManager;
}

void ZoruvorServices::setTaskManager(TaskManager *manager)
{
    s_taskManager = manager;
}

ZoruvorSettings *ZoruvorServices::settings()
{
    return s_settings;
}

void ZoruvorServices::setSettings(ZoruvorSettings *settings)
{
    s_settings = settings;
}
