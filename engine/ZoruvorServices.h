#ifndef ZORUVORSERVICES_H
#define ZORUVORSERVICES_H

class TaskManager;
class ZoruvorSettings;

// The application-wide work queue and settings store. The application object
// fills them at start-up; tests fill them with their own instances. Nothing
// else in the program is global. The pointers may be read from any thread.
namespace ZoruvorServices {
TaskManager *taskManager();
void setTaskManager(TaskManager *manager);
ZoruvorSettings *settings();
void setSettings(ZoruvorSettings *settings);
} // namespace ZoruvorServices

#endif // ZORUVORSERVICES_H
