#ifndef TASKGROUP_H
#define TASKGROUP_H

#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <mutex>

class Task;
class TaskManager;

// The bookkeeping of one task's units on the work queue: how many are queued
// or running, the queue they went to, cancelling them, entries the queue
// dropped when it went first, waiting until none is left, and a stop flag
// that running units poll without a lock.
//
// The group has no lock of its own: every call but the stop flag's is made
// with the owner's mutex held (the mutex the owner's executeTask() takes), so
// the count changes together with the owner's state. Lock order as for
// Task: the owner's mutex, then the queue's.
class TaskGroup
{
public:
    explicit TaskGroup(Task *task);
    TaskGroup(const TaskGroup &) = delete;
    TaskGroup &operator=(const TaskGroup &) = delete;

    // Queues `count` entries on the queue in use, or on
    // ZoruvorServices::taskManager() when none is outstanding, and counts
    // them. False, with nothing counted, when there is no queue. Without
    // `wake`, the owner wakes the queue's workers itself once its mutex is
    // released (TaskManager::wakeWorkers() on the queue it knows).
    bool add(int count, bool wake = true);
    // Counts `count` units the owner runs itself (there being no queue);
    // each ends with finish() like a queued one.
    void addUnqueued(int count);
    // Removes the queued entries from the queue and uncounts them; units
    // already running are not affected. If the queue has gone, nothing
    // counted is queued or running any more and the count is cleared.
    void cancel();
    // One unit has ended.
    void finish();
    // The queue has dropped `count` entries that will never run (see
    // Task::entriesDropped()). True when none is left outstanding.
    bool dropped(int count);
    // Waits, releasing `lock` meanwhile, until no unit is queued or running.
    void waitUntilIdle(std::unique_lock<std::mutex> &lock);
    // What an owner's destructor does: stop, cancel, wait until idle.
    void stopAndWait(std::unique_lock<std::mutex> &lock);

    int outstanding() const { return m_outstanding; }
    bool isIdle() const { return m_outstanding <= 0; }

    // Running units end early once stopped. Safe on any thread.
    void stop() { m_stop = true; }
    void resume() { m_stop = false; }
    bool isStopped() const { return m_stop; }
    const std::atomic<bool> *stopFlag() const { return &m_stop; }

private:
    void setOutstanding(int count);

    Task *const m_task;
    int m_outstanding = 0;
    std::condition_variable m_idle; // signalled when m_outstanding reaches 0
    // Clears itself if the queue is destroyed first.
    QPointer<TaskManager> m_queue;
    std::atomic<bool> m_stop {false};
};

#endif // TASKGROUP_H
