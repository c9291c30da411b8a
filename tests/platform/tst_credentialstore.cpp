// The credential store seam, the in-memory store, and the Secret Service
// store's bounded wait: a Secret Service that never answers, or a session
// bus that is not there, gives "not found" / "not kept" instead of a hang,
// and never a plain-file fallback.

#include "platform/CredentialStore.h"
#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVirtualObject>
#include <QDirIterator>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Takes every call to the Secret Service and answers none, until told to
// answer them all with an error.
class SilentSecretService : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        ++calls;
        QMutexLocker lock(&m_mutex);
        if (m_refusing)
            connection.send(message.createErrorReply(QDBusError::Failed, "refused"));
        else
            m_unanswered.append({message, connection});
        return true;
    }
    // From now on every call, waiting or new, gets an error.
    void refuseAll()
    {
        QMutexLocker lock(&m_mutex);
        m_refusing = true;
        for (auto &call : m_unanswered)
            call.second.send(call.first.createErrorReply(QDBusError::Failed, "refused"));
        m_unanswered.clear();
    }
    QAtomicInt calls;

private:
    QMutex m_mutex;
    bool m_refusing = false;
    QList<QPair<QDBusMessage, QDBusConnection>> m_unanswered;
};

// Whether a call runs the event loop, that is waits: a timer due at once
// fires within it.
bool waitsInside(const std::function<void()> &call)
{
    auto state = std::make_shared<QPair<bool, bool>>(false, false); // in call, fired
    QTimer::singleShot(0, [state]() { state->second = state->first; });
    state->first = true;
    call();
    state->first = false;
    return state->second;
}

// True when some file below the configuration and data folders holds text.
bool anyFileHolds(const QByteArray &text)
{
    for (const auto location :
        {QStandardPaths::GenericConfigLocation, QStandardPaths::GenericDataLocation}) {
        QDirIterator it(
            QStandardPaths::writableLocation(location), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                return true;
        }
    }
    return false;
}

} // namespace

class TestCredentialStore : public QObject
{
    Q_OBJECT

private:
    PrivateSessionBus m_session;
    QString m_busAddress;

private slots:
    void initTestCase()
    {
        // A private session bus, held open until the shell's input closes.
        if (m_session.start(PrivateSessionBus::plainScript()))
            m_busAddress = QString::fromLocal8Bit(m_session.address());
    }

    void cleanupTestCase()
    {
        ulk::CredentialStore::setInstance(nullptr);
        m_session.stop();
    }

    void memoryStore()
    {
        ulk::MemoryCredentialStore store;
        QVERIFY(store.readPassword("s", "anna").isNull());
        QVERIFY(store.writePassword("s", "anna", "one"));
        QVERIFY(store.writePassword("s", "anna", "two"));
        QVERIFY(store.writePassword("t", "anna", ""));
        QCOMPARE(store.readPassword("s", "anna"), QString("two"));
        QVERIFY(!store.readPassword("t", "anna").isNull());
        QVERIFY(store.readPassword("s", "bert").isNull());
        QCOMPARE(store.count(), 2);
        QVERIFY(store.removePassword("s", "anna"));
        QVERIFY(store.removePassword("s", "anna"));
        QVERIFY(!store.contains("s", "anna"));
        QCOMPARE(store.count(), 1);
    }

    void instanceCanBeReplaced()
    {
        QVERIFY(dynamic_cast<ulk::KeychainCredentialStore *>(&ulk::CredentialStore::instance()));
        auto memory = std::make_unique<ulk::MemoryCredentialStore>();
        ulk::MemoryCredentialStore *installed = memory.get();
        std::unique_ptr<ulk::CredentialStore> previous
            = ulk::CredentialStore::setInstance(std::move(memory));
        QVERIFY(dynamic_cast<ulk::KeychainCredentialStore *>(previous.get()));
        QCOMPARE(&ulk::CredentialStore::instance(), installed);
        ulk::CredentialStore::instance().writePassword("s", "u", "p");
        QCOMPARE(installed->count(), 1);
        std::unique_ptr<ulk::CredentialStore> back = ulk::CredentialStore::setInstance(nullptr);
        QCOMPARE(back.get(), installed);
        QVERIFY(dynamic_cast<ulk::KeychainCredentialStore *>(&ulk::CredentialStore::instance()));
    }

    // Runs first of the Secret Service cases: it decides this process's bus.
    void silentSecretService()
    {
        if (m_busAddress.isEmpty())
            QSKIP("no private session bus could be started");
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_busAddress.toLocal8Bit());
        QDBusConnection fake = QDBusConnection::connectToBus(m_busAddress, "silent-secrets");
        QVERIFY(fake.isConnected());
        SilentSecretService service;
        QVERIFY(fake.registerVirtualObject("/", &service, QDBusConnection::SubPath));
        QVERIFY(fake.registerService("org.freedesktop.secrets"));

        ulk::KeychainCredentialStore store(500);
        QVERIFY(store.readPassword("zoruvor-test", "anna").isNull());
        QVERIFY(!ulk::KeychainCredentialStore(500).writePassword(
            "zoruvor-test", "anna", "never kept anywhere"));
        QVERIFY(service.calls.loadRelaxed() > 0);
        // While its question is unanswered the store does not ask again: the
        // window would be kept waiting once more for every call.
        QVERIFY(!waitsInside([&]() {
            QVERIFY(store.readPassword("zoruvor-test", "bert").isNull());
            QVERIFY(!store.writePassword("zoruvor-test", "anna", "never kept anywhere"));
            QVERIFY(!store.removePassword("zoruvor-test", "anna"));
        }));
        // Once the service has answered, even with an error, it is asked.
        service.refuseAll();
        QTRY_VERIFY_WITH_TIMEOUT(
            waitsInside([&]() { store.readPassword("zoruvor-test", "x"); }), 30000);
        // A time already past is no reason to wait for ever.
        QVERIFY(ulk::KeychainCredentialStore(-1).readPassword("zoruvor-test", "anna").isNull());
        QVERIFY(!anyFileHolds("never kept anywhere"));

        fake.unregisterService("org.freedesktop.secrets");
        fake.unregisterObject("/", QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus("silent-secrets");
    }
};

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "tst_credentialstore.moc"
