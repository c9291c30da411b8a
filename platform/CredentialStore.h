#ifndef ULK_CREDENTIALSTORE_H
#define ULK_CREDENTIALSTORE_H

#include <QHash>
#include <QPair>
#include <QString>

#include <memory>

namespace ulk {

// The platform's store of secrets: one password per service and user name.
// The program's store is the desktop's Secret Service (through QtKeychain);
// tests install a MemoryCredentialStore. A store that cannot be reached in
// time counts as holding nothing and keeping nothing; no call waits longer
// than NetworkTimeouts::CredentialStoreJobMs. Passwords are never logged.
class CredentialStore
{
public:
    virtual ~CredentialStore();

    // The password, or a null QString when there is none (or the store
    // cannot be reached).
    virtual QString readPassword(const QString &service, const QString &user) = 0;
    // Stores or replaces the password; false when it was not kept.
    virtual bool writePassword(const QString &service, const QString &user, const QString &password)
        = 0;
    // Removes the entry; true when none is left (also when there was none).
    virtual bool removePassword(const QString &service, const QString &user) = 0;

    // The process's store; the Secret Service one unless a test installed
    // another.
    static CredentialStore &instance();
    // Installs store (null: the Secret Service one again) and returns the
    // one it replaces (null when that was the built-in one not yet made).
    static std::unique_ptr<CredentialStore> setInstance(std::unique_ptr<CredentialStore> store);
};

// Keeps the passwords in memory only; for tests.
class MemoryCredentialStore : public CredentialStore
{
public:
    QString readPassword(const QString &service, const QString &user) override;
    bool writePassword(
        const QString &service, const QString &user, const QString &password) override;
    bool removePassword(const QString &service, const QString &user) override;

    int count() const { return m_entries.size(); }
    bool contains(const QString &service, const QString &user) const;

private:
    QHash<QPair<QString, QString>, QString> m_entries;
};

// The desktop's Secret Service through QtKeychain, without the insecure
// plain-file fallback. Each job is waited for in a local event loop that
// excludes user input, for at most timeoutMs.
class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(int timeoutMs);
    KeychainCredentialStore();

    QString readPassword(const QString &service, const QString &user) override;
    bool writePassword(
        const QString &service, const QString &user, const QString &password) override;
    bool removePassword(const QString &service, const QString &user) override;

private:
    int m_timeoutMs;
};

} // namespace ulk

#endif // ULK_CREDENTIALSTORE_H
