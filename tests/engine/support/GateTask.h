#ifndef GATETASK_H
#define GATETASK_H

#include "engine/Task.h"

#include <QSemaphore>

// Holds the worker that runs it until released, so that the queue behind it
// can be arranged and inspected.
class GateTask : public Task
{
public:
    int priority() const override { return 100; }
    void executeTask() override
    {
        entered.release();
        open.acquire();
    }
    void entriesDropped(int) override { }

    QSemaphore entered;
    QSemaphore open;
};

#endif // GATETASK_H
