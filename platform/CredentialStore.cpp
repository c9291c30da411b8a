/*
 * Keeps passwords behind one replaceable, process-wide store. The keychain store builds a
 * QtKeychain job for each call and hands it to runJob(), which makes the asynchronous job look
 * like a blocking call by running a local event loop until the job finishes or the time is up.
 * Timers and queued calls still run during that wait, so a caller can be re-entered.
 */
#include "platform/CredentialStore.h"

#include "platform/NetworkTimeouts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <qt5keychain/keychain.h>

namespace ulk {

namespace {

// Made on first use and handed out by reference, so that instance() and setInstance() work on the
// same slot.
std::unique_ptr<CredentialStore> &storage()
{
    static std::unique_ptr<CredentialStore> store;
    return store;
}

// What a job reported. Shared with the job's finished handler, which may
// run after the waiter gave up on it.
struct JobOutcome
{
    // Stays false after a timeout, while error still reads NoError; callers have to test both.
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString text;
};

// Starts job and waits for it at most ms milliseconds. The job deletes
// itself once it finishes, also after the waiter has gone; a job that never
// finishes is left behind rather than deleted under a pending D-Bus call.
std::shared_ptr<JobOutcome> runJob(QKeychain::Job *job, int ms)
{
    auto outcome = std::make_shared<JobOutcome>();
    // Without an application object no event loop can run. The job was never started, so it can be
    // deleted directly.
    if (!QCoreApplication::instance()) {
        delete job;
        outcome->error = QKeychain::OtherError;
        return outcome;
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QEventLoop loop;
    // Becomes null when the loop leaves scope, so a late job writes only to the outcome, which the
    // handler's own shared pointer keeps alive.
    QPointer<QEventLoop> waiter(&loop);
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome, waiter](QKeychain::Job *done) {
        outcome->finished = true;
        outcome->error = done->error();
        // Only a read job carries text; for writing and deleting the text stays null.
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            outcome->text = read->textData();
        if (waiter)
            waiter->quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    job->start();
    // A job may finish inside start(). Its quit() then had no running loop to end, and exec()
    // would sit until the timer fires.
    if (!outcome->finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return outcome;
}

} // namespace

CredentialStore::~CredentialStore() = default;

CredentialStore &CredentialStore::instance()
{
    std::unique_ptr<CredentialStore> &store = storage();
    // Also reached after setInstance() was given null: the next call makes a new keychain store.
    if (!store)
        store = std::make_unique<KeychainCredentialStore>();
    return *store;
}

std::unique_ptr<CredentialStore> CredentialStore::setInstance(
    std::unique_ptr<CredentialStore> store)
{
    // The caller owns the returned store. A reference obtained earlier from instance() is valid
    // only as long as that store lives.
    std::unique_ptr<CredentialStore> previous = std::move(storage());
    storage() = std::move(store);
    return previous;
}

QString MemoryCredentialStore::readPassword(const QString &service, const QString &user)
{
    const auto it = m_entries.constFind(qMakePair(service, user));
    return it == m_entries.constEnd() ? QString() : *it;
}

bool MemoryCredentialStore::writePassword(
    const QString &service, const QString &user, const QString &password)
{
    // An empty password is kept as an empty, not a null, text.
    m_entries.insert(qMakePair(service, user), password.isNull() ? QString("") : password);
    return true;
}

bool MemoryCredentialStore::removePassword(const QString &service, const QString &user)
{
    m_entries.remove(qMakePair(service, user));
    return true;
}

bool MemoryCredentialStore::contains(const QString &service, const QString &user) const
{
    return m_entries.contains(qMakePair(service, user));
}

KeychainCredentialStore::KeychainCredentialStore(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{ }

KeychainCredentialStore::KeychainCredentialStore()
    : KeychainCredentialStore(NetworkTimeouts::CredentialStoreJobMs)
{ }

QString KeychainCredentialStore::readPassword(const QString &service, const QString &user)
{
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(user);
    const auto outcome = runJob(job, m_timeoutMs);
    // A timeout, an error and a missing entry all give the same null answer.
    if (!outcome->finished || outcome->error != QKeychain::NoError)
        return QString();
    // A stored but empty password must stay distinguishable from no password, so null is turned
    // into empty.
    return outcome->text.isNull() ? QString("") : outcome->text;
}

bool KeychainCredentialStore::writePassword(
    const QString &service, const QString &user, const QString &password)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setKey(user);
    job->setTextData(password);
    const auto outcome = runJob(job, m_timeoutMs);
    return outcome->finished && outcome->error == QKeychain::NoError;
}

bool KeychainCredentialStore::removePassword(const QString &service, const QString &user)
{
    auto *job = new QKeychain::DeletePasswordJob(service);
    job->setKey(user);
    const auto outcome = runJob(job, m_timeoutMs);
    // A missing entry is a success here, because the aim is that none is left.
    return outcome->finished
        && (outcome->error == QKeychain::NoError || outcome->error == QKeychain::EntryNotFound);
}

} // namespace ulk
