#ifndef ORQ_QUITSIGNALS_H
#define ORQ_QUITSIGNALS_H

#include <QObject>

class QSocketNotifier;

namespace orq {

// Turns SIGTERM, SIGINT and SIGHUP into a signal of the event loop, so that
// the program quits the ordinary way and writes its data files and
// settings. The handler only writes to a socket pair (all a handler may
// safely do); a second signal of the same kind ends the process at once, as
// the handlers are one-shot. One instance at a time; the destructor puts the
// previous handlers back.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

    // False when the handlers could not be installed.
    bool isActive() const { return m_notifier != nullptr; }

signals:
    // Emitted in the event loop for every signal received.
    void quitRequested(int signalNumber);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace orq

#endif // ORQ_QUITSIGNALS_H
