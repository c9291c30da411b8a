#include "platform/NetworkConnectivity.h"

#include <QNetworkInterface>

namespace ulk {

namespace {
NetworkConnectivity::CheckFunction &checkFunction()
{
    static NetworkConnectivity::CheckFunction function;
    return function;
}
} // namespace

NetworkConnectivity::NetworkConnectivity(QObject *parent)
    : QObject(parent)
{ }

NetworkConnectivity::~NetworkConnectivity() = default;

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
    return interfacesOnline();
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
