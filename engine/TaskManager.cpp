#include "engine/TaskManager.h"

#include "engine/Task.h"
#include "engine/ZoruvorServices.h"

#include <QHash>
#include <QThread>

#include <algorithm>
#include <system_error>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// Background calculation must not compete with the GUI thread. (Qt's
// QThread::LowPriority changes nothing under Linux's default scheduler, so
// the worker lowers its own scheduling weight.)
void prepareWorkerThread(TaskManager::WorkerPriority priority)
{
#ifdef Q_OS_LINUX
    pthread_setname_np(pthread_self(), "ZoruvorWorker");
    if (priority == TaskManager::Normal)
        return;
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, tid);
    if (errno == 0)
        setpriority(PRIO_PROCESS, tid, std::min(nice + 5, 19));
#endif
}

} // namespace

TaskManager::TaskManager(QObject *parent)
    : QObject(parent)
{
    const int cores = QThread::idealThreadCount();
    startWorkers(cores > 0 ? cores : 1, Background);
}

TaskManager::TaskManager(int workerCount, QObject *parent)
    : QObject(parent)
{
    startWorkers(workerCount > 0 ? workerCount : 1, Background);
}

TaskManager::TaskManager(int workerCount, WorkerPriority priority, QObject *parent)
    : QObject(parent)
{
    startWorkers(workerCount > 0 ? workerCount : 1, priority);
}

void TaskManager::startWorkers(int count, WorkerPriority priority)
{
    m_workers.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        try {
            m_workers.emplace_back(&TaskManager::runWorker, this, priority);
        } catch (const std::system_error &) {
            // Out of threads: work with the ones that started.
            qWarning("TaskManager: could only start %d of %d worker threads", i, count);
            break;
        }
    }
}

void TaskManager::runWorker(WorkerPriority priority)
{
    prepareWorkerThread(priority);
    while (executeTask()) { }
}

TaskManager::~TaskManager()
{
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        m_stopping = true;
        m_waitCondition.notify_all();
    }
    // A worker in the middle of a unit finishes it first.
    for (std::thread &worker : m_workers)
        worker.join();

    if (ZoruvorServices::taskManager() == this)
        ZoruvorServices::setTaskManager(nullptr);

    // Entries left over never run. Tell their tasks so that none of them waits
    // for them; the workers have ended, so only the calling thread is here, and
    // no queue lock is held while the tasks take their own.
    QList<Task *> dropped;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        dropped.swap(m_entries);
    }
    QList<Task *> order;
    QHash<Task *, int> counts;
    for (Task *task : qAsConst(dropped)) {
        if (!counts.contains(task))
            order.append(task);
        ++counts[task];
    }
    for (Task *task : qAsConst(order))
        task->entriesDropped(counts.value(task));
}

void TaskManager::addTasks(Task *task, int count, bool wake)
{
    if (!task || count <= 0)
        return;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        const int p = task->priority();
        int i = 0;
        while (i < m_entries.size() && m_entries.at(i)->priority() >= p)
            ++i;
        m_entries.reserve(m_entries.size() + count);
        for (int k = 0; k < count; ++k)
            m_entries.insert(i, task);
    }
    // Woken after the lock is released, so that they do not wake only to wait
    // for it.
    if (wake)
        wakeWorkers(count);
}

void TaskManager::wakeWorkers(int count)
{
    // Waking a worker costs the caller time: no more than there are entries.
    if (count >= int(m_workers.size())) {
        m_waitCondition.notify_all();
    } else {
        for (int k = 0; k < count; ++k)
            m_waitCondition.notify_one();
    }
}

int TaskManager::cancelTasks(Task *task)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_entries.removeAll(task);
}

int TaskManager::workerCount() const
{
    return int(m_workers.size());
}

bool TaskManager::executeTask()
{
    std::unique_lock<std::mutex> locker(m_mutex);
    for (;;) {
        if (m_stopping)
            return false;
        if (!m_entries.isEmpty())
            break;
        m_waitCondition.wait(locker);
    }
    Task *task = m_entries.takeFirst();
    locker.unlock();
    task->executeTask();
    return true;
}
