#include "platform/QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace orq {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int SignalCount = int(sizeof(Signals) / sizeof(Signals[0]));

// [0] is written by the handler, [1] read by the notifier.
int s_sockets[2] = {-1, -1};
struct sigaction s_previous[SignalCount];
bool s_installed = false;

extern "C" void onQuitSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    // Nothing to do when the pair is full: a quit is on its way already.
    [[maybe_unused]] const ssize_t written = ::write(s_sockets[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    if (s_installed)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, s_sockets) != 0)
        return;
    m_notifier = new QSocketNotifier(s_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignals);

    struct sigaction action
    {
    };
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // One-shot: the next signal of the kind takes its default course and
    // ends a program that does not quit.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int i = 0; i < SignalCount; ++i)
        sigaction(Signals[i], &action, &s_previous[i]);
    s_installed = true;
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    for (int i = 0; i < SignalCount; ++i)
        sigaction(Signals[i], &s_previous[i], nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(s_sockets[0]);
    ::close(s_sockets[1]);
    s_sockets[0] = s_sockets[1] = -1;
    s_installed = false;
}

void QuitSignals::readSignals()
{
    char bytes[16];
    ssize_t n = 0;
    while ((n = ::read(s_sockets[1], bytes, sizeof(bytes))) > 0) {
        for (ssize_t i = 0; i < n; ++i)
            emit quitRequested(int(static_cast<unsigned char>(bytes[i])));
    }
}

} // namespace orq
