#ifndef TASKMANAGER_H
#define TASKMANAGER_H

#include <QList>
#include <QObject>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class Task;

// The application-wide priority work queue: a fixed set of low-priority
// worker threads that run queued Task entries, higher priority first and, among
// equal priorities, first in, first out. The queue holds only pointers; it
// never owns or locks a task.
//
// Lifetime: every task that queues entries must be destroyed before the queue
// (the application deletes its calculating objects, windows and dialogs before
// the work queue). Should the queue go first all the same, its destructor stops
// and joins the workers, drops the remaining entries without running them and
// reports them to their tasks with Task::entriesDropped(), and clears
// ZoruvorServices::taskManager() if it is registered there; tasks therefore
// reach the queue through ZoruvorServices::taskManager() or a QPointer and
// skip cancelTasks() when it is gone, and nothing is left waiting.
class TaskManager : public QObject
{
    Q_OBJECT

public:
    // One worker per processor core (one when the count is unknown), each at
    // low priority.
    explicit TaskManager(QObject *parent = nullptr);
    // How the workers are scheduled: below the GUI thread (the program), or
    // like any other thread (a command-line tool with nothing to keep
    // responsive).
    enum WorkerPriority { Background, Normal };

    // A fixed number of workers (at least one), for tests and tools.
    explicit TaskManager(int workerCount, QObject *parent = nullptr);
    TaskManager(int workerCount, WorkerPriority priority, QObject *parent = nullptr);
    ~TaskManager() override;

    // Queues `count` entries of `task` before the first entry of strictly lower
    // priority and wakes the workers, unless `wake` is false: a caller that
    // holds a lock the workers will want then calls wakeWorkers() once it has
    // released it, so that they do not wake only to wait for it. Thread-safe.
    void addTasks(Task *task, int count, bool wake = true);
    // Wakes as many waiting workers as `count` entries need. Thread-safe.
    void wakeWorkers(int count);
    // Removes every queued entry of `task` and returns how many it removed.
    // Units already taken by workers are not affected. Thread-safe.
    int cancelTasks(Task *task);

    int workerCount() const;

private:
    void startWorkers(int count, WorkerPriority priority);
    // A worker's life: runs entries until executeTask() returns false.
    void runWorker(WorkerPriority priority);
    // Worker side: waits for an entry and runs it; false once stopping.
    bool executeTask();

    // Standard-library threads and locks rather than QThread and QMutex: the
    // same behaviour, and visible to the thread sanitizer, which cannot see the
    // synchronisation inside the uninstrumented Qt libraries.
    std::vector<std::thread> m_workers;
    bool m_stopping = false;
    std::mutex m_mutex; // guards entries and stopping
    QList<Task *> m_entries;
    std::condition_variable m_waitCondition;
};

#endif // TASKMANAGER_H
