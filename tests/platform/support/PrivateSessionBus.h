#ifndef PRIVATESESSIONBUS_H
#define PRIVATESESSIONBUS_H

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// A D-Bus session bus of the test's own: dbus-run-session runs a shell
// script that prints "BUS=<address>" once the session is ready and then
// holds it open until its input closes.
class PrivateSessionBus
{
public:
    PrivateSessionBus() = default;
    ~PrivateSessionBus() { stop(); }
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    static QString program() { return QStandardPaths::findExecutable("dbus-run-session"); }

    // The script's default prints the address and holds the session.
    static QString plainScript()
    {
        return QStringLiteral("echo \"BUS=$DBUS_SESSION_BUS_ADDRESS\"; exec cat >/dev/null");
    }

    // False when dbus-run-session is missing or could not be started;
    // otherwise address() is what the script printed, empty when nothing.
    bool start(const QString &script)
    {
        const QString runSession = program();
        if (runSession.isEmpty())
            return false;
        m_session.setProcessChannelMode(QProcess::SeparateChannels);
        m_session.start(runSession, {"--", "sh", "-c", script});
        if (!m_session.waitForStarted(30000))
            return false;
        QByteArray line;
        while (!line.endsWith('\n') && m_session.state() == QProcess::Running) {
            if (!m_session.canReadLine() && !m_session.waitForReadyRead(30000))
                break;
            line += m_session.readLine();
        }
        if (line.startsWith("BUS="))
            m_address = line.mid(4).trimmed();
        return true;
    }

    QByteArray address() const { return m_address; }
    QString errorOutput() { return QString::fromLocal8Bit(m_session.readAllStandardError()); }

    // Closes the script's input, which ends the session.
    void stop()
    {
        if (m_session.state() == QProcess::NotRunning)
            return;
        m_session.closeWriteChannel();
        if (!m_session.waitForFinished(30000))
            m_session.kill();
        m_session.waitForFinished(30000);
    }

private:
    QProcess m_session;
    QByteArray m_address;
};

#endif // PRIVATESESSIONBUS_H
