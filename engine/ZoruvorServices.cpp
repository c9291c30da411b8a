#include "engine/ZoruvorServices.h"

#include <atomic>

namespace {
// Workers read these while the application may clear them at shutdown:
// atomic, so that every reader sees either the old or the new pointer.
std::atomic<TaskManager *> s_taskManager {nullptr};
std::atomic<ZoruvorSettings *> s_settings {nullptr};
} // namespace

TaskManager *ZoruvorServices::taskManager()
{
    return s_taskManager.load(std::memory_order_acquire);
}

void ZoruvorServices::setTaskManager(TaskManager *manager)
{
    s_taskManager.store(manager, std::memory_order_release);
}

ZoruvorSettings *ZoruvorServices::settings()
{
    return s_settings.load(std::memory_order_acquire);
}

void ZoruvorServices::setSettings(ZoruvorSettings *settings)
{
    s_settings.store(settings, std::memory_order_release);
}
