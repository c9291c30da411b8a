// The credential store against a real Secret Service: a keyring daemon of
// its own on a private session bus, unlocked with an empty password, with
// its keyring files in the test's temporary data folder.

#include "platform/CredentialStore.h"
#include "support/PrivateSessionBus.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

class TestSecretService : public QObject
{
    Q_OBJECT

private:
    PrivateSessionBus m_session;

private slots:
    void initTestCase()
    {
        const QString keyring = QStandardPaths::findExecutable("gnome-keyring-daemon");
        if (PrivateSessionBus::program().isEmpty() || keyring.isEmpty())
            QSKIP("dbus-run-session or gnome-keyring-daemon is not installed");
        // The shell prints the bus address once the keyring is up and then
        // holds the session open until its input closes.
        const QString script = QStringLiteral(
            "printf '\\n' | '%1' --unlock --components=secrets --daemonize >/dev/null || exit 3\n"
            "echo \"BUS=$DBUS_SESSION_BUS_ADDRESS\"\n"
            "exec cat >/dev/null\n")
                                   .arg(keyring);
        if (!m_session.start(script))
            QSKIP("dbus-run-session could not be started");
        if (m_session.address().isEmpty())
            QSKIP(qPrintable("no Secret Service could be started: " + m_session.errorOutput()));
        // Before the first D-Bus call of this process.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_session.address());
    }

    void cleanupTestCase() { m_session.stop(); }

    void writeReadRemove()
    {
        ulk::KeychainCredentialStore store(30000);
        const QString service = QStringLiteral("zoruvor-test");
        const QString password = QStringLiteral("p&=+ %\u00e9\u20ac");
        QVERIFY(store.readPassword(service, "anna").isNull());
        QVERIFY(store.writePassword(service, "anna", password));
        QCOMPARE(store.readPassword(service, "anna"), password);
        QVERIFY(store.writePassword(service, "anna", "second"));
        QCOMPARE(store.readPassword(service, "anna"), QString("second"));
        QVERIFY(store.readPassword(service, "bert").isNull());
        QVERIFY(store.readPassword("other-service", "anna").isNull());
        QVERIFY(store.removePassword(service, "anna"));
        QVERIFY(store.readPassword(service, "anna").isNull());
        QVERIFY(store.removePassword(service, "anna"));
    }
};

QTEST_GUILESS_MAIN(TestSecretService)
#include "tst_secretservice.moc"
