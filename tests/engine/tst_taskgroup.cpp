/*
 * Checks how TaskGroup counts the units a task has outstanding, both with and without a
 * TaskManager. add() queues the task on the manager set in ZoruvorServices, a worker calls
 * executeTask(), which counts one unit off, and a manager that is destroyed reports the entries it
 * drops through entriesDropped(). CountingTask's mutex guards the group's count and the task's own
 * fields across these threads.
 */
#include "engine/Task.h"
#include "engine/TaskGroup.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorServices.h"
#include "support/GateTask.h"

#include <QtTest>

#include <memory>
#include <mutex>

namespace {

// A task whose units only count themselves, through a group.
class CountingTask : public Task
{
public:
    ~CountingTask() override
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Queued entries point to this task, so it has to wait until no worker can call it. The
        // wait needs a unique_lock because the mutex must be free for workers to finish.
        units.stopAndWait(lock);
    }
    int priority() const override { return 1; }
    void executeTask() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++runs;
        units.finish();
    }
    void entriesDropped(int count) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        idleAfterDrop = units.dropped(count);
    }
    int outstanding()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return units.outstanding();
    }

    std::mutex mutex;
    TaskGroup units {this};
    int runs = 0;
    bool idleAfterDrop = false;
};

} // namespace

class TestTaskGroup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ZoruvorServices::setTaskManager(nullptr); }

    void withoutQueueNothingIsCounted()
    {
        CountingTask task;
        std::lock_guard<std::mutex> lock(task.mutex);
        // With no manager set, add() refuses and leaves the count at 0, so nobody waits for units
        // that will never run.
        QVERIFY(!task.units.add(3));
        QCOMPARE(task.units.outstanding(), 0);
        task.units.addUnqueued(2);
        QCOMPARE(task.units.outstanding(), 2);
        task.units.finish();
        task.units.finish();
        QVERIFY(task.units.isIdle());
    }

    void unitsRunAndCountOff()
    {
        // Declared before the task, so the task is destroyed first and its wait still has workers
        // to rely on.
        TaskManager manager(2);
        ZoruvorServices::setTaskManager(&manager);
        CountingTask task;
        {
            std::unique_lock<std::mutex> lock(task.mutex);
            QVERIFY(task.units.add(5));
            task.units.waitUntilIdle(lock);
            QCOMPARE(task.runs, 5);
        }
    }

    void cancelUncountsQueuedEntries()
    {
        TaskManager manager(1);
        ZoruvorServices::setTaskManager(&manager);
        // The gate occupies the only worker, so the four entries are still queued when cancel()
        // runs and the group is idle at once.
        GateTask gate;
        manager.addTasks(&gate, 1);
        QVERIFY(gate.entered.tryAcquire(1, 30000));
        CountingTask task;
        {
            std::lock_guard<std::mutex> lock(task.mutex);
            QVERIFY(task.units.add(4));
            task.units.cancel();
            QVERIFY(task.units.isIdle());
        }
        gate.open.release();
        QCOMPARE(task.runs, 0);
    }

    void droppedEntriesLeaveNothingToWaitFor()
    {
        auto manager = std::make_unique<TaskManager>(1);
        ZoruvorServices::setTaskManager(manager.get());
        GateTask gate;
        manager->addTasks(&gate, 1);
        QVERIFY(gate.entered.tryAcquire(1, 30000));
        CountingTask task;
        {
            std::lock_guard<std::mutex> lock(task.mutex);
            QVERIFY(task.units.add(3));
        }
        gate.open.release();
        // The worker may take some before it stops; the rest are dropped.
        manager.reset();
        QCOMPARE(task.outstanding(), 0);
        // Units run and units dropped add up to 3. If the worker takes one, the other two are
        // dropped and bring the count to 0; if it takes all three, idleAfterDrop stays false.
        QVERIFY(task.runs < 3 ? task.idleAfterDrop : true);
        std::lock_guard<std::mutex> lock(task.mutex);
        // The queue has gone: cancel() finds nothing and adds go nowhere.
        task.units.cancel();
        QVERIFY(!task.units.add(1));
    }

    void stopFlagIsSharedWithTheUnits()
    {
        CountingTask task;
        QVERIFY(!task.units.stopFlag()->load());
        task.units.stop();
        QVERIFY(task.units.isStopped());
        QVERIFY(task.units.stopFlag()->load());
        task.units.resume();
        QVERIFY(!task.units.isStopped());
    }
};

QTEST_GUILESS_MAIN(TestTaskGroup)
#include "tst_taskgroup.moc"
