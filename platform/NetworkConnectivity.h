#ifndef ULK_NETWORKCONNECTIVITY_H
#define ULK_NETWORKCONNECTIVITY_H

#include <QObject>
#include <QUrl>

#include <functional>

namespace ulk {

// Tells whether the gallery can be reached: the target endpoint's host and
// port accept a TCP connection within the time given. Nothing is sent over
// the connection; it is closed at once. The port comes from the address,
// else 80 for http and 443 for https. Without a target, some network
// interface other than the loopback being up with a routable address
// counts. Tests may replace the answer.
class NetworkConnectivity : public QObject
{
    Q_OBJECT
public:
    explicit NetworkConnectivity(QObject *parent = nullptr);
    ~NetworkConnectivity() override;

    void setTarget(const QUrl &endpoint);
    QUrl target() const { return m_target; }

    // The answer within ms milliseconds; waits in a local event loop that
    // excludes user input. A host that refuses or cannot be resolved gives
    // false as soon as that is known.
    bool check(int ms);

    using CheckFunction = std::function<bool(int ms)>;
    // Installs an answering function and returns the one it replaces; an
    // empty function restores the real check.
    static CheckFunction setCheckFunction(CheckFunction function);
    static bool interfacesOnline();
    // Whether host:port accepts a TCP connection within ms milliseconds.
    static bool canConnect(const QString &host, quint16 port, int ms);

private:
    QUrl m_target;
};

} // namespace ulk

#endif // ULK_NETWORKCONNECTIVITY_H
