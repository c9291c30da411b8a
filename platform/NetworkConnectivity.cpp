/*
 * Answers from an installed function first, from the network interfaces when no target is set, and
 * otherwise by a trial TCP connection to the target. The trial turns the socket's asynchronous
 * signals into a blocking answer with a local event loop and a timer. The installed function is
 * shared by all instances, while each instance has its own target.
 */
#include "platform/NetworkConnectivity.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>

namespace ulk {

namespace {
NetworkConnectivity::CheckFunction &checkFunction()
{
    static NetworkConnectivity::CheckFunction function;
    return function;
}

int defaultPort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return 443;
    if (scheme == QLatin1String("http"))
        return 80;
    return -1;
}
} // namespace

NetworkConnectivity::NetworkConnectivity(QObject *parent)
    : QObject(parent)
{ }

NetworkConnectivity::~NetworkConnectivity() = default;

void NetworkConnectivity::setTarget(const QUrl &endpoint)
{
    m_target = endpoint;
}

NetworkConnectivity::CheckFunction NetworkConnectivity::setCheckFunction(CheckFunction function)
{
    CheckFunction previous = checkFunction();
    checkFunction() = std::move(function);
    return previous;
}

bool NetworkConnectivity::check(int ms)
{
    if (checkFunction())
        return checkFunction()(ms);
    if (m_target.isEmpty())
        return interfacesOnline();
    const int port = m_target.port(defaultPort(m_target));
    if (!m_target.isValid() || m_target.host().isEmpty() || port <= 0 || port > 65535)
        return false;
    return canConnect(m_target.host(), quint16(port), ms);
}

bool NetworkConnectivity::canConnect(const QString &host, quint16 port, int ms)
{
    if (!QCoreApplication::instance() || host.isEmpty())
        return false;
    QTcpSocket socket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    // A negative time counts as 0, because a silent host leaves only this timer to end the loop.
    timer.start(qMax(0, ms));
    socket.connectToHost(host, port);
    // An attempt already settled here has emitted its signal before the loop runs, where quit()
    // has no effect; entering the loop would then wait for the timer.
    if (socket.state() != QAbstractSocket::ConnectedState
        && socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The state decides, not the signal that ended the loop: after a timeout the socket is still
    // connecting, which gives false.
    const bool connected = socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    return connected;
}

bool NetworkConnectivity::interfacesOnline()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp)
            || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (!address.isLoopback() && !address.isLinkLocal() && !address.isNull())
                return true;
        }
    }
    return false;
}

} // namespace ulk
