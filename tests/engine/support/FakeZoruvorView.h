#ifndef FAKEZORUVORVIEW_H
#define FAKEZORUVORVIEW_H

#include "engine/Task.h"
#include "engine/ZoruvorTypes.h"
#include "engine/ZoruvorView.h"
#include "tests/engine/support/TestSemaphore.h"

#include <QList>
#include <QRect>
#include <QTransform>
#include <QVector>

#include <atomic>
#include <thread>

// A display that records what its renderer tells it, with a copy of the
// valid samples at every update (the buffer itself may be reused later).
class FakeZoruvorView : public ZoruvorView
{
public:
    enum Kind { Clear, Transform, Initial, Partial, Full, Colors, Other };

    struct Call
    {
        Kind kind = Other;
        QTransform transform;
        const ZoruvorData *data = nullptr;
        const double *buffer = nullptr;
        int stride = 0;
        QSize size;
        QList<QRect> validRegions;
        QVector<double> samples; // the valid rows, row-major, width size.width()
    };

    QList<Call> calls;

    int count(Kind kind) const
    {
        int n = 0;
        for (const Call &c : calls)
            n += c.kind == kind;
        return n;
    }

    // The kinds of the update calls only, in order.
    QList<Kind> updates() const
    {
        QList<Kind> kinds;
        for (const Call &c : calls)
            if (c.kind == Initial || c.kind == Partial || c.kind == Full)
                kinds.append(c.kind);
        return kinds;
    }

    const Call *lastUpdate() const
    {
        for (int i = calls.size() - 1; i >= 0; --i)
            if (calls.at(i).kind == Initial || calls.at(i).kind == Partial
                || calls.at(i).kind == Full)
                return &calls.at(i);
        return nullptr;
    }

    // Whether the latest update shows the whole requested grid as valid.
    bool complete() const
    {
        const Call *c = lastUpdate();
        return c && c->size.isValid() && c->validRegions.size() == 1
            && c->validRegions.first() == QRect(QPoint(0, 0), c->size);
    }

    void clearView() override { record(Clear); }
    void transformView(const QTransform &transform) override
    {
        Call c;
        c.kind = Transform;
        c.transform = transform;
        calls.append(c);
    }
    void initialUpdate(const ZoruvorData *data) override { record(Initial, data); }
    void partialUpdate(const ZoruvorData *data) override { record(Partial, data); }
    void fullUpdate(const ZoruvorData *data) override { record(Full, data); }
    void setColorSettings(const Gradient &, const QColor &, const ColorSettings &) override
    {
        record(Colors);
    }
    void setGradient(const Gradient &) override { record(Colors); }
    void setBackgroundColor(const QColor &) override { record(Colors); }
    void setColorMapping(const ColorSettings &) override { record(Colors); }
    void setViewSettings(const RenderSettings &) override { record(Other); }
    void setAnimationState(const AnimationState &) override { record(Other); }

private:
    void record(Kind kind, const ZoruvorData *data = nullptr)
    {
        Call c;
        c.kind = kind;
        c.data = data;
        if (data) {
            c.buffer = data->buffer;
            c.stride = data->stride;
            c.size = data->size;
            c.validRegions = data->validRegions;
            if (data->buffer && data->size.isValid()) {
                c.samples.fill(qQNaN(), data->size.width() * data->size.height());
                for (const QRect &band : data->validRegions)
                    for (int r = band.top(); r <= band.bottom(); ++r)
                        for (int j = band.left(); j <= band.right(); ++j)
                            c.samples[r * data->size.width() + j]
                                = data->buffer[r * data->stride + j];
            }
        }
        calls.append(c);
    }
};

// Occupies one worker until released, so that a test decides when queued
// units may run. Its destructor opens the gate and waits until the unit has
// left it.
class BlockingTask : public Task
{
public:
    explicit BlockingTask(int priority)
        : m_taskPriority(priority)
    { }
    ~BlockingTask() override
    {
        gate.release(1 << 20); // a test that failed half-way does not hang here
        while (m_inside.load() > 0)
            std::this_thread::yield();
    }
    int priority() const override { return m_taskPriority; }
    void executeTask() override
    {
        ++m_inside;
        started.release();
        gate.acquire();
        --m_inside; // the last touch of this object
    }
    void entriesDropped(int) override { }

    TestSemaphore started;
    TestSemaphore gate;

private:
    const int m_taskPriority;
    std::atomic<int> m_inside {0};
};

#endif // FAKEZORUVORVIEW_H
