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
        std::lock_guard<std::mutex> lock(m_mutex);
        m_count += n;
        m_condition.notify_all();
    }
    void acquire(int n = 1)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this, n] { return m_count >= n; });
        m_count -= n;
    }
    bool tryAcquire(int n, int milliseconds)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_condition.wait_for(
                lock, std::chrono::milliseconds(milliseconds), [this, n] { return m_count >= n; }))
            return false;
        m_count -= n;
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    int m_count = 0;
};

#endif // TESTSEMAPHORE_H
