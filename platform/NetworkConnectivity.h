#ifndef ULK_NETWORKCONNECTIVITY_H
#define ULK_NETWORKCONNECTIVITY_H

#include <QObject>

#include <functional>

namespace ulk {

// Tells whether the Internet can be reached: some network interface other
// than the loopback is up with a routable address. Nothing is sent. Tests
// replace the answer.
class NetworkConnectivity : public QObject
{
    Q_OBJECT
public:
    explicit NetworkConnectivity(QObject *parent = nullptr);
    ~NetworkConnectivity() override;

    // The answer within ms milliseconds (the look-up itself is immediate).
    bool check(int ms);

    using CheckFunction = std::function<bool(int ms)>;
    // Installs an answering function and returns the one it replaces; an
    // empty function restores the real check.
    static CheckFunction setCheckFunction(CheckFunction function);
    static bool interfacesOnline();
};

} // namespace ulk

#endif // ULK_NETWORKCONNECTIVITY_H
