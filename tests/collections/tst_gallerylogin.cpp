// The stored gallery login: the user name in the settings, the password in
// the credential store only, the older Base64 entry read once and removed,
// and the settings file kept private to its owner.

#include "collections/GalleryLogin.h"
#include "platform/CredentialStore.h"
#include "platform/QtSingleApplication.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

namespace {
// The tests look into the store directly, so they have to use the same service name as
// GalleryLogin.
const QString Service = GalleryLogin::serviceName();
}

// GalleryLogin is used through static functions, so the tests share its state: the settings and
// the installed credential store. init() resets both before each test and data row.
class TestGalleryLogin : public QObject
{
    Q_OBJECT

private:
    // Not owned: the pointer is good until the next setInstance().
    ulk::MemoryCredentialStore *m_store = nullptr;

    QSettings *settings() { return GalleryLogin::settings(); }

    QByteArray settingsFileBytes()
    {
        // QSettings keeps changes in memory for a while, so the file is brought up to date before
        // it is read.
        settings()->sync();
        QFile file(settings()->fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        auto store = std::make_unique<ulk::MemoryCredentialStore>();
        // Taken before the move below, which leaves the local pointer empty.
        m_store = store.get();
        ulk::CredentialStore::setInstance(std::move(store));
        // Removes the whole group, so nothing a previous test or an earlier run stored is left.
        settings()->remove(QStringLiteral("gallery"));
    }

    void cleanupTestCase() { ulk::CredentialStore::setInstance(nullptr); }

    void usesTheApplicationSettings()
    {
        QCOMPARE(settings(), orq::QtSingleApplication::instance()->settings());
    }

    void nothingStored()
    {
        QCOMPARE(GalleryLogin::userName(), QString());
        QCOMPARE(GalleryLogin::password(), QString());
        // Saving the login is on unless it has been switched off.
        QVERIFY(GalleryLogin::saveLogin());
    }

    void writeReadDelete()
    {
        // Characters that URL or settings encoding would change, and one outside ASCII, to show
        // that the password comes back exactly as given.
        const QString password = QStringLiteral("p&=+ %\u00e9");
        GalleryLogin::write(QStringLiteral("anna"), password);
        QCOMPARE(GalleryLogin::userName(), QString("anna"));
        QCOMPARE(GalleryLogin::password(), password);
        QCOMPARE(m_store->readPassword(Service, "anna"), password);
        const QByteArray file = settingsFileBytes();
        // The user name must be there, which also proves that the file could be read: an
        // unreadable one gives an empty array, and the checks for absence would then pass by
        // themselves. The password may appear neither as a key, nor as plain text, nor in Base64.
        QVERIFY(file.contains("username=anna"));
        QVERIFY(!file.contains("password"));
        QVERIFY(!file.contains(password.toUtf8()));
        QVERIFY(!file.contains(password.toUtf8().toBase64()));

        GalleryLogin::remove();
        QCOMPARE(GalleryLogin::userName(), QString());
        QCOMPARE(GalleryLogin::password(), QString());
        QCOMPARE(m_store->count(), 0);
        QVERIFY(!settingsFileBytes().contains("username"));
    }

    void userChangeRemovesThePreviousEntry()
    {
        GalleryLogin::write("anna", "one");
        GalleryLogin::write("anna", "two");
        QCOMPARE(m_store->count(), 1);
        QCOMPARE(GalleryLogin::password(), QString("two"));
        // Writing for the same user replaced the entry. For a new user the old one has to be
        // removed as well, or anna's password would stay in the store with nothing pointing to it.
        GalleryLogin::write("bert", "three");
        QCOMPARE(m_store->count(), 1);
        QVERIFY(!m_store->contains(Service, "anna"));
        QCOMPARE(GalleryLogin::password(), QString("three"));
    }

    void emptyPasswordIsKept()
    {
        GalleryLogin::write("anna", "");
        QVERIFY(m_store->contains(Service, "anna"));
        QCOMPARE(GalleryLogin::password(), QString(""));
    }

    void emptyUserKeepsNoPassword()
    {
        GalleryLogin::write("anna", "one");
        GalleryLogin::write("", "typed");
        QCOMPARE(m_store->count(), 0);
        QCOMPARE(GalleryLogin::userName(), QString());
        QCOMPARE(GalleryLogin::password(), QString());
    }

    void olderEntry_data()
    {
        QTest::addColumn<bool>("thenWrite");
        QTest::newRow("removed by a write") << true;
        QTest::newRow("removed by a deletion") << false;
    }

    void olderEntry()
    {
        QFETCH(bool, thenWrite);
        const QString old = QStringLiteral("alt \u00fc&");
        settings()->setValue("gallery/username", "anna");
        // The older form: the UTF-8 bytes of the password in Base64, kept under a key of its own
        // in the settings. password() falls back to it while the store has no entry for the user.
        settings()->setValue("gallery/password", QString::fromLatin1(old.toUtf8().toBase64()));
        QCOMPARE(GalleryLogin::password(), old);
        // The credential store's entry wins once there is one.
        m_store->writePassword(Service, "anna", "new");
        QCOMPARE(GalleryLogin::password(), QString("new"));
        // Takes the store entry away again, so that the older entry is the only one left when it
        // is written over or deleted.
        m_store->removePassword(Service, "anna");
        if (thenWrite) {
            GalleryLogin::write("anna", "typed");
            QCOMPARE(GalleryLogin::password(), QString("typed"));
        } else {
            GalleryLogin::remove();
            QCOMPARE(GalleryLogin::password(), QString());
        }
        // Both ways have to remove the older key, from the settings and from the file. If it
        // stayed after a deletion, password() would find it again.
        QVERIFY(!settings()->contains("gallery/password"));
        QVERIFY(!settingsFileBytes().contains("password"));
    }

    void olderEntryWithoutUser()
    {
        // No user name is set here, and the older password is read all the same.
        settings()->setValue("gallery/password", QByteArray("c2VjcmV0").constData());
        QCOMPARE(GalleryLogin::password(), QString("secret"));
    }

    void gallerySettings()
    {
        // The defaults are checked first, since the values set below stay in the settings until
        // the next init(). The new values are picked up at once, without a restart.
        QCOMPARE(GalleryLogin::apiUrl(),
            QUrl("https://gallery.vornik.example/coppermine/api/index.php"));
        QCOMPARE(GalleryLogin::albumUser(), QString("ofjjpcye"));
        QCOMPARE(GalleryLogin::albumPassword(), QString());
        settings()->setValue("gallery/api_url", "http://127.0.0.1:8080/coppermine/api/index.php");
        settings()->setValue("gallery/album_user", "maker");
        settings()->setValue("gallery/album_password", "set by the admin");
        QCOMPARE(GalleryLogin::apiUrl(), QUrl("http://127.0.0.1:8080/coppermine/api/index.php"));
        QCOMPARE(GalleryLogin::albumUser(), QString("maker"));
        QCOMPARE(GalleryLogin::albumPassword(), QString("set by the admin"));
        // A file URL is turned down and comes back as an invalid QUrl, while the http one above is
        // accepted.
        settings()->setValue("gallery/api_url", "file:///etc/passwd");
        QVERIFY(!GalleryLogin::apiUrl().isValid());
        GalleryLogin::setSaveLogin(false);
        QVERIFY(!GalleryLogin::saveLogin());
    }

    void settingsFileIsPrivate()
    {
        GalleryLogin::write("anna", "pw");
        settings()->sync();
        const QFile::Permissions permissions = QFile::permissions(settings()->fileName());
        // The mask covers the user, group and other bits and leaves out Qt's separate owner bits.
        // What remains must be reading and writing for the user alone.
        QCOMPARE(permissions & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
        QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    }

    void existingSettingsFileIsMadePrivate()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sub/zoruvor.ini");
        QVERIFY(QDir().mkpath(dir.filePath("sub")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[gallery]\nusername=x\n");
        file.close();
        // Opens the file to others on purpose, so that restrictToOwner() has something to take
        // away.
        QVERIFY(file.setPermissions(QFile::permissions(path) | QFileDevice::ReadOther));
        orq::QtSingleApplication::restrictToOwner(path);
        QCOMPARE(QFile::permissions(path) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
        QSettings store(path, QSettings::IniFormat);
        store.setValue("gallery/username", "y");
        store.sync();
        // Saving may replace the file with a new one, so the permissions are checked again after
        // the write.
        QCOMPARE(QFile::permissions(path) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
        // Neither this file nor its directory exists yet. restrictToOwner() has to create both, so
        // that the file is private from the start.
        const QString fresh = dir.filePath("new/zoruvor.ini");
        orq::QtSingleApplication::restrictToOwner(fresh);
        QVERIFY(QFile::exists(fresh));
        QCOMPARE(
            QFile::permissions(fresh) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
    }
};

int main(int argc, char **argv)
{
    // The settings are reached through the application instance, so a QtSingleApplication is
    // created here instead of by QTEST_MAIN. The names are set before qExec(), and so before
    // init() first asks for the settings.
    orq::QtSingleApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vornik-test"));
    QCoreApplication::setApplicationName(QStringLiteral("gallery login test"));
    TestGalleryLogin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gallerylogin.moc"
