// The application-wide services are read by worker threads while the
// application sets and clears them; ThreadSanitizer checks the reads.

#include "engine/ZoruvorServices.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

// The test overlaps four reader threads with one writer, so the getters and setters of
// ZoruvorServices run at the same time. Each pointer a reader gets has to be null or exactly the
// one that was set.
class TestServices : public QObject
{
    Q_OBJECT

private slots:
    void readersOnOtherThreadsSeeWholePointers()
    {
        // Stand-ins: only the pointers are compared, nothing is called.
        alignas(8) static char managerStorage[8];
        alignas(8) static char settingsStorage[8];
        auto *manager = reinterpret_cast<TaskManager *>(managerStorage);
        auto *settings = reinterpret_cast<ZoruvorSettings *>(settingsStorage);

        std::atomic<bool> stop {false};
        std::atomic<int> wrong {0};
        std::vector<std::thread> readers;
        for (int i = 0; i < 4; ++i) {
            readers.emplace_back([&]() {
                while (!stop.load()) {
                    TaskManager *m = ZoruvorServices::taskManager();
                    ZoruvorSettings *s = ZoruvorServices::settings();
                    // Null is accepted because the writer clears the services in every other
                    // round; any further value counts as wrong.
                    if ((m && m != manager) || (s && s != settings))
                        ++wrong;
                }
            });
        }
        for (int round = 0; round < 20000; ++round) {
            // Even rounds clear and odd rounds set. The last round is 19999, which is odd, so both
            // pointers are still set after the loop and need clearing at the end.
            ZoruvorServices::setTaskManager(round % 2 ? manager : nullptr);
            ZoruvorServices::setSettings(round % 2 ? settings : nullptr);
        }
        stop = true;
        // The readers hold references to the locals, so they are joined before the count is read.
        for (std::thread &reader : readers)
            reader.join();
        QCOMPARE(wrong.load(), 0);
        ZoruvorServices::setTaskManager(nullptr);
        ZoruvorServices::setSettings(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
