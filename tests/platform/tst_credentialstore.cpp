// The credential store seam, the in-memory store, and the Secret Service
// store's bounded wait: a Secret Service that never answers, or a session
// bus that is not there, gives "not found" / "not kept" instead of a hang,
// and never a plain-file fallback.

#include "platform/CredentialStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVirtualObject>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Takes every call to the Secret Service and answers none.
class SilentSecretService : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override
    {
        ++calls;
        return true;
    }
    QAtomicInt calls;
};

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
    QProcess m_session;
    QString m_busAddress;

private slots:
    void initTestCase()
    {
        // A private session bus, held open until the shell's input closes.
        const QString runSession = QStandardPaths::findExecutable("dbus-run-session");
        if (runSession.isEmpty())
            return;
        m_session.start(runSession,
            {"--", "sh", "-c", "echo \"BUS=$DBUS_SESSION_BUS_ADDRESS\"; exec cat >/dev/null"});
        if (!m_session.waitForStarted(30000))
            return;
        QByteArray line;
        while (!line.endsWith('\n') && m_session.state() == QProcess::Running) {
            if (!m_session.canReadLine() && !m_session.waitForReadyRead(30000))
                break;
            line += m_session.readLine();
        }
        if (line.startsWith("BUS="))
            m_busAddress = QString::fromLocal8Bit(line.mid(4).trimmed());
    }

    void cleanupTestCase()
    {
        ulk::CredentialStore::setInstance(nullptr);
        if (m_session.state() == QProcess::NotRunning)
            return;
        m_session.closeWriteChannel();
        if (!m_session.waitForFinished(30000))
            m_session.kill();
        m_session.waitForFinished(30000);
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
        QVERIFY(!store.writePassword("zoruvor-test", "anna", "never kept anywhere"));
        QVERIFY(service.calls.loadRelaxed() > 0);
        QVERIFY(!anyFileHolds("never kept anywhere"));

        fake.unregisterService("org.freedesktop.secrets");
        fake.unregisterObject("/", QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus("silent-secrets");
    }
};

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "tst_credentialstore.moc"
