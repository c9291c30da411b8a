/*
 * Counts a task's units that are queued or running, so that the task can withdraw the queued ones
 * and wait for the rest. add() and addUnqueued() raise the count; finish(), cancel() and dropped()
 * lower it through setOutstanding(), which wakes waiters at zero.
 */
#include "engine/TaskGroup.h"

#include "engine/TaskManager.h"
#include "engine/ZoruvorServices.h"

TaskGroup::TaskGroup(Task *task)
    : m_task(task)
{ }

bool TaskGroup::add(int count, bool wake)
{
    if (count <= 0)
        return true;
    // Entries of one task stay on one queue, so that cancel() finds them all.
    if (m_outstanding <= 0 || !m_queue)
        m_queue = ZoruvorServices::taskManager();
    TaskManager *const manager = m_queue.data();
    if (!manager)
        return false;
    // Raised before queueing, so the count already covers an entry that a worker takes at once.
    m_outstanding += count;
    manager->addTasks(m_task, count, wake);
    return true;
}

void TaskGroup::addUnqueued(int count)
{
    if (count > 0)
        m_outstanding += count;
}

void TaskGroup::cancel()
{
    if (m_outstanding <= 0)
        return;
    TaskManager *const manager = m_queue.data();
    if (!manager) {
        // The queue has gone, with its workers.
        setOutstanding(0);
        return;
    }
    // Only removed entries are subtracted: with 5 outstanding and 3 removed, 2 remain until
    // finish() is called for them.
    setOutstanding(m_outstanding - manager->cancelTasks(m_task));
}

void TaskGroup::finish()
{
    setOutstanding(m_outstanding - 1);
}

bool TaskGroup::dropped(int count)
{
    // Forgotten so that the next add() asks for the current queue.
    m_queue.clear();
    setOutstanding(m_outstanding - count);
    return isIdle();
}

void TaskGroup::waitUntilIdle(std::unique_lock<std::mutex> &lock)
{
    m_idle.wait(lock, [this] { return m_outstanding <= 0; });
}

void TaskGroup::stopAndWait(std::unique_lock<std::mutex> &lock)
{
    stop();
    cancel();
    waitUntilIdle(lock);
}

void TaskGroup::setOutstanding(int count)
{
    m_outstanding = count > 0 ? count : 0;
    if (m_outstanding == 0)
        m_idle.notify_all();
}
