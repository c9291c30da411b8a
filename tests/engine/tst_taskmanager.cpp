/*
 * Tests the order, cancelling, waking and shutdown of TaskManager's queue. The ordering,
 * cancelling and shutdown tests use a single worker and a GateTask that keeps it busy, so the
 * whole queue is built before anything else can run. Opening the gate lets the worker go on, and
 * the Log shows which units ran and in what order.
 */
#include "engine/Task.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorServices.h"
#include "support/GateTask.h"

#include <QStringList>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Names of the units in the order the workers ran them.
class Log
{
public:
    void append(const QString &name)
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        m_names.append(name);
    }
    QStringList take()
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        QStringList result = m_names;
        m_names.clear();
        return result;
    }

private:
    std::mutex m_mutex;
    QStringList m_names;
};

class NamedTask : public Task
{
public:
    NamedTask(const QString &name, int priority, Log *log)
        : name(name)
        , level(priority)
        , log(log)
    { }
    int priority() const override { return level; }
    void executeTask() override
    {
        ++runs;
        if (log)
            log->append(name);
    }
    // A plain int is enough here: the count is read only after the manager has been destroyed,
    // unlike runs, which a test polls while workers are adding to it.
    void entriesDropped(int count) override { dropped += count; }

    const QString name;
    const int level;
    Log *const log;
    std::atomic<int> runs {0};
    int dropped = 0;
};

} // namespace

class TestTaskManager : public QObject
{
    Q_OBJECT

private slots:
    void workerCountFollowsCores();
    void ordersByPriorityThenArrival();
    void cancelRemovesOnlyThatTask();
    void idleWorkerWakesAndEachEntryRunsOnce();
    void entriesQueuedQuietlyRunOnceWoken();
    void entriesQueuedAtDestructionNeverRun();
};

void TestTaskManager::workerCountFollowsCores()
{
    const int cores = QThread::idealThreadCount();
    TaskManager manager;
    // The 1 covers a system where Qt can't tell the number of cores; the manager must still have a
    // worker.
    QCOMPARE(manager.workerCount(), cores > 0 ? cores : 1);
    TaskManager two(2);
    QCOMPARE(two.workerCount(), 2);
    TaskManager none(0);
    QCOMPARE(none.workerCount(), 1);
}

void TestTaskManager::ordersByPriorityThenArrival()
{
    Log log;
    NamedTask p("P", 1, &log), q("Q", 0, &log), r("R", 0, &log), s("S", 1, &log), u("U", -1, &log);
    GateTask gate;
    // Declared after the tasks, so it is destroyed before them and its worker can't reach a task
    // that has gone.
    TaskManager manager(1);
    manager.addTasks(&gate, 1);
    // Waits until the worker is inside the gate. Without this it could pick up P before the rest
    // of the queue is there.
    gate.entered.acquire();

    manager.addTasks(&p, 1);
    manager.addTasks(&q, 2);
    manager.addTasks(&r, 2);
    manager.addTasks(&s, 1);
    manager.addTasks(&u, 1);
    manager.addTasks(&u, 0); // nothing
    gate.open.release();

    QTRY_COMPARE(u.runs.load(), 1);
    // Higher numbers run first. S was queued after Q and R but has priority 1 to their 0, so it
    // follows P; entries of equal priority keep the order in which they were added.
    QCOMPARE(log.take(), QStringList({"P", "S", "Q", "Q", "R", "R", "U"}));
    QCOMPARE(manager.cancelTasks(&q), 0);
}

void TestTaskManager::cancelRemovesOnlyThatTask()
{
    Log log;
    NamedTask p("P", 1, &log), q("Q", 0, &log), r("R", 0, &log), s("S", 1, &log), u("U", -1, &log),
        idle("I", 5, &log);
    GateTask gate;
    TaskManager manager(1);
    manager.addTasks(&gate, 1);
    gate.entered.acquire();

    manager.addTasks(&p, 1);
    manager.addTasks(&q, 2);
    manager.addTasks(&r, 2);
    manager.addTasks(&s, 1);
    manager.addTasks(&u, 1);
    // The return value is the number of entries removed: both of Q's, then 0 once they are gone.
    // The tasks around Q keep their places.
    QCOMPARE(manager.cancelTasks(&q), 2);
    QCOMPARE(manager.cancelTasks(&q), 0);
    QCOMPARE(manager.cancelTasks(&idle), 0);
    QCOMPARE(manager.cancelTasks(&gate), 0); // running units are not entries
    gate.open.release();

    QTRY_COMPARE(u.runs.load(), 1);
    QCOMPARE(log.take(), QStringList({"P", "S", "R", "R", "U"}));
    QCOMPARE(q.runs.load(), 0);
}

void TestTaskManager::idleWorkerWakesAndEachEntryRunsOnce()
{
    NamedTask a("A", 0, nullptr);
    TaskManager manager(2);
    QThread::msleep(20); // both workers asleep on an empty queue
    manager.addTasks(&a, 1);
    QTRY_COMPARE(a.runs.load(), 1);
    // Leaves time for a second run of the same entry to show up.
    QThread::msleep(20);
    QCOMPARE(a.runs.load(), 1);

    manager.addTasks(&a, 500);
    // The earlier run counts too: 1 + 500.
    QTRY_COMPARE(a.runs.load(), 501);
    QCOMPARE(manager.cancelTasks(&a), 0);
}

void TestTaskManager::entriesQueuedQuietlyRunOnceWoken()
{
    NamedTask a("A", 0, nullptr);
    TaskManager manager(3);
    QThread::msleep(20); // the workers asleep on an empty queue
    // Fewer entries than workers, then more.
    manager.addTasks(&a, 2, false);
    // Passing false queues the entries without waking anyone, so sleeping workers depend on this
    // call. The first round wakes two of three workers; the second asks for 40, more than there
    // are, and the total must reach 2 + 40 = 42.
    manager.wakeWorkers(2);
    QTRY_COMPARE(a.runs.load(), 2);
    manager.addTasks(&a, 40, false);
    manager.wakeWorkers(40);
    QTRY_COMPARE(a.runs.load(), 42);
    QCOMPARE(manager.cancelTasks(&a), 0);
}

void TestTaskManager::entriesQueuedAtDestructionNeverRun()
{
    Log log;
    // Y has the higher priority, yet it must not run either: once the manager is stopping,
    // priority no longer matters.
    NamedTask x("X", 0, &log), y("Y", 3, &log);
    GateTask gate;
    auto manager = std::make_unique<TaskManager>(1);
    ZoruvorServices::setTaskManager(manager.get());
    manager->addTasks(&gate, 1);
    gate.entered.acquire();
    manager->addTasks(&x, 3);
    manager->addTasks(&y, 2);

    // The destructor waits for the running unit; release it once the
    // destructor has had time to set its stop flag.
    std::thread releaser([&gate] {
        // If the gate opened before the stop flag was set, the worker would go on to the queued
        // entries and the run counts below would not be 0.
        QThread::msleep(100);
        gate.open.release();
    });
    // Blocks until the worker has left the gate, which is why the gate is opened from another
    // thread.
    manager.reset();
    releaser.join();

    QCOMPARE(x.runs.load(), 0);
    QCOMPARE(y.runs.load(), 0);
    QVERIFY(log.take().isEmpty());
    // The dropped entries are reported, so no owner waits for them, and the
    // queue is no longer offered to anyone.
    QCOMPARE(x.dropped, 3);
    QCOMPARE(y.dropped, 2);
    QCOMPARE(ZoruvorServices::taskManager(), nullptr);
}

QTEST_GUILESS_MAIN(TestTaskManager)
#include "tst_taskmanager.moc"
