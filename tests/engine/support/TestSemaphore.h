#ifndef TESTSEMAPHORE_H
#define TESTSEMAPHORE_H

#include <chrono>
#include <condition_variable>
#include <mutex>

// A counting semaphore on the standard library, whose hand-overs the thread
// sanitizer can follow (it cannot see into QSemaphore).
class TestSemaphore
{
public:
    void release(int n = 1)
    {
        std::lock_guard<std::mutex> lock(mutex);
        count += n;
        condition.notify_all();
    }
    void acquire(int n = 1)
    {
        std::unique_lock<std::mutex> lock(mutex);
        condition.wait(lock, [this, n] { return count >= n; });
        count -= n;
    }
    bool tryAcquire(int n, int milliseconds)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!condition.wait_for(
                lock, std::chrono::milliseconds(milliseconds), [this, n] { return count >= n; }))
            return false;
        count -= n;
        return true;
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    int count = 0;
};

#endif // TESTSEMAPHORE_H
