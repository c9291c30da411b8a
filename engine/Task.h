#ifndef TASK_H
#define TASK_H

// One kind of work on the work queue (TaskManager). A task puts one entry per
// unit of its work into the queue; each entry a worker takes runs one
// executeTask() call, in which the task picks its next unit itself.
//
// What every task must do (TaskGroup does the counting for it):
// - count its units queued or running, raise the count when it queues and
//   lower it when a unit ends, when cancelTasks() removes entries and when
//   entriesDropped() reports entries that will never run;
// - in its destructor, call cancelTasks(this) on the queue it used (if that
//   queue still exists), subtract the result and wait until no unit of it is
//   running, so the queue never holds a destroyed task;
// - return from priority() a value that does not change while entries are
//   queued, without blocking and without taking its own lock: the queue asks
//   for it with its own lock held.
// Lock order: the task's own mutex first, then the queue's.
class Task
{
public:
    virtual ~Task() = default;

    // Higher runs first.
    virtual int priority() const = 0;

    // Runs one unit on a worker thread, with no lock of the queue held.
    virtual void executeTask() = 0;

    // The queue is being destroyed while `count` entries of this task are
    // still queued: they will never run and are no longer in any queue. Lower
    // the count of outstanding units by `count` (and wake waiters at 0) so
    // that the destructor does not wait for them. Called on the thread that
    // destroys the queue, after its workers have ended and with no lock of
    // the queue held.
    virtual void entriesDropped(int count) = 0;

protected:
    Task() = default;
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;
};

#endif // TASK_H
