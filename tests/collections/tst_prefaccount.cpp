// The Accounts page against the local gallery server: the stored login in
// the fields, what OK stores and sends, the login check's answers, Delete
// and the registration page.

#include "collections/GalleryLogin.h"
#include "collections/PrefAccount.h"
#include "collections/PreferencesDialog.h"
#include "galleryserver/GalleryServer.h"

#include "collections/support/PreferencesTestApplication.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>

using PreferencesTest::Notice;

namespace {

// Catches URLs that would otherwise go to the desktop's browser. QDesktopServices finds the
// handler method by its name as text, so openUrl has to stay a slot of a class with Q_OBJECT;
// renaming it would compile and only show up when the test runs.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Kept in order of arrival, so a test can check the number of openings as well as the address.
    QList<QUrl> urls;
public slots:
    void openUrl(const QUrl &url) { urls.append(url); }
};

// A credential store that keeps nothing, as on a desktop without a keyring.
class RefusingCredentialStore : public ulk::CredentialStore
{
public:
    QString readPassword(const QString &, const QString &) override { return QString(); }
    // Reporting false is what a caller sees when the keyring turns a password down; together with
    // the empty readPassword above, a password written here cannot be read back later.
    bool writePassword(const QString &, const QString &, const QString &) override { return false; }
    bool removePassword(const QString &, const QString &) override { return true; }
};

} // namespace

// Drives the Accounts page through real clicks and key presses and then looks at three places: the
// widgets, the stored login, and the requests that reached a local gallery server. Environment and
// server live for the whole run, while init() puts both back to a known state before each test
// function and each data row. Each test builds its own Page, after it has prepared the settings,
// because the fields are filled from the stored login when the page is made.
class TestPrefAccount : public QObject
{
    Q_OBJECT

    std::unique_ptr<PreferencesTest::Environment> m_env;
    std::unique_ptr<GalleryServer> m_server;

    // Borrowed from the environment, so it may be used only between initTestCase() and
    // cleanupTestCase().
    QSettings *store() { return m_env->settings.settings(); }

    // The dialog's Accounts page, shown.
    struct Page
    {
        // Widgets are looked up by object name. A name changed in the page gives a null pointer
        // here, and the tests use these pointers without a further check, so such a rename ends in
        // a crash rather than a failed comparison.
        Page()
            : dialog(nullptr)
        {
            dialog.show();
            dialog.setPage(PreferencesDialog::AccountsPage);
            widget = dialog.pageWidget(PreferencesDialog::AccountsPage);
            username = widget->findChild<QLineEdit *>("username");
            password = widget->findChild<QLineEdit *>("password");
            status = widget->findChild<QLabel *>("statusLabel");
        }
        QPushButton *button(const char *name) const
        {
            return widget->findChild<QPushButton *>(QLatin1String(name));
        }
        // The tests read the results directly after the click, without waiting for a signal. They
        // therefore rely on the page finishing its work, including the exchange with the server,
        // before the click returns.
        void click(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
        void clickDialog(const char *name)
        {
            QTest::mouseClick(dialog.findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
        }
        // Reads the Active colour group by name, so the answer does not depend on whether the test
        // window happens to have the focus.
        QColor statusColour() const
        {
            return status->palette().color(QPalette::Active, QPalette::WindowText);
        }

        // Owns the widgets that the pointers below refer to; they become invalid together with the
        // Page.
        PreferencesDialog dialog;
        QWidget *widget = nullptr;
        QLineEdit *username = nullptr;
        QLineEdit *password = nullptr;
        QLabel *status = nullptr;
    };

    void storeLogin(const QString &user, const QString &password)
    {
        GalleryLogin::write(user, password);
    }

private slots:
    // The server has to be listening before init() asks it for its address. It knows a single
    // login, alice with secret, and any other spelling, blanks included, counts as wrong.
    void initTestCase()
    {
        m_env = std::make_unique<PreferencesTest::Environment>();
        m_server = std::make_unique<GalleryServer>();
        QVERIFY(m_server->listen());
        m_server->addUser("alice", "secret");
    }

    void cleanupTestCase()
    {
        m_server.reset();
        m_env.reset();
    }

    // Runs before every data row too. The address is written after the clear so that the clear
    // cannot take it away, and old requests and scripted replies are dropped so that counts start
    // at zero and no row inherits the failure of the one before.
    void init()
    {
        m_env->clear();
        store()->setValue("gallery/api_url", m_server->apiUrl());
        m_server->clearRequests();
        m_server->clearScripts();
    }

    // The password column is stored through GalleryLogin, while olderPassword is written straight
    // into the settings as Base64. A row fills at most one of the two.
    void fieldsShowTheStoredLogin_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("olderPassword");
        QTest::addColumn<QString>("shownPassword");
        QTest::newRow("stored") << "alice"
                                << "secret" << QByteArray() << "secret";
        QTest::newRow("none") << ""
                              << "" << QByteArray() << "";
        // The umlaut shows whether the bytes are read back as UTF-8: the 8 characters become 9
        // bytes and then 12 Base64 characters, and the field must show the 8 characters again.
        QTest::newRow("older entry") << "bob"
                                     << "" << QString("pässword").toUtf8().toBase64() << "pässword";
    }

    void fieldsShowTheStoredLogin()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QByteArray, olderPassword);
        QFETCH(QString, shownPassword);
        // The row "none" enters neither branch, so its page is built on empty settings.
        if (!password.isEmpty())
            storeLogin(user, password);
        if (!olderPassword.isEmpty()) {
            store()->setValue("gallery/username", user);
            store()->setValue("gallery/password", olderPassword);
        }
        Page page;
        QCOMPARE(page.username->text(), user);
        QCOMPARE(page.password->text(), shownPassword);
        QCOMPARE(page.status->text(), QString());
        // The user name is enough to decide, since the rows with a user also have a password in
        // one of the two forms.
        const bool stored = !user.isEmpty();
        QCOMPARE(page.button("deleteAccountButton")->isEnabled(), stored);
        QCOMPARE(page.button("verifyAccountButton")->isEnabled(), stored);
        QVERIFY(page.button("createAccountButton")->isEnabled());
        // Filling the fields from the store must not count as an edit, otherwise a plain OK would
        // contact the gallery.
        QVERIFY(!static_cast<PrefAccount *>(page.widget)->isChanged());
    }

    // Starts with both fields empty, so a single character in the password field is enough to
    // enable the two buttons, and removing it must disable them again. The state follows the
    // current text, not the fact that something was typed.
    void typingEnablesTheButtons()
    {
        Page page;
        QTest::keyClicks(page.password, "x");
        QVERIFY(page.button("deleteAccountButton")->isEnabled());
        QVERIFY(page.button("verifyAccountButton")->isEnabled());
        QTest::keyClick(page.password, Qt::Key_Backspace);
        QVERIFY(!page.button("deleteAccountButton")->isEnabled());
        QVERIFY(!page.button("verifyAccountButton")->isEnabled());
    }

    // With a login stored and nothing edited, OK accepts the dialog without asking the server, so
    // the dialog can also be closed while the gallery is out of reach.
    void okUntouchedSendsNothing()
    {
        storeLogin("alice", "secret");
        Page page;
        page.clickDialog("okButton");
        QCOMPARE(page.dialog.result(), int(QDialog::Accepted));
        QVERIFY(m_server->requests().isEmpty());
    }

    // Storing and checking treat the same input differently: "  alice " is stored as "alice" but
    // sent with its blanks. The server refuses that spelling, which leaves a stored login and a
    // dialog that is still open.
    void okStoresTrimmedAndVerifiesAsTyped()
    {
        Page page;
        QTest::keyClicks(page.username, "  alice ");
        QTest::keyClicks(page.password, " secret");
        page.clickDialog("okButton");
        QCOMPARE(GalleryLogin::userName(), QString("alice"));
        QCOMPARE(GalleryLogin::password(), QString("secret"));
        // The password is in the credential store, never in the settings file.
        store()->sync();
        // QSettings writes its changes to disk with a delay. Without the sync before this line the
        // file could still lack the latest values, and the search for the password would prove
        // nothing.
        QFile file(store()->fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("secret"));

        const QList<GalleryRequest> sent = m_server->requests("cpgAPI.userinfo");
        QCOMPARE(sent.size(), 1);
        const GalleryRequest &request = sent.at(0);
        QCOMPARE(request.path, QString("/coppermine/api/index.php"));
        QCOMPARE(request.field("username"), QString("  alice "));
        QCOMPARE(request.field("password"), QString(" secret"));
        // Compares the field names as a list, so a different order or an additional field fails as
        // well as a missing one.
        QStringList names;
        for (const FormField &field : request.formFields)
            names << field.first;
        QCOMPARE(names, QStringList({"username", "password", "function", "cat"}));
        QCOMPARE(request.field("cat"), QString("0"));
        QCOMPARE(request.header("User-Agent"),
            QByteArray(
                "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:6.0.1) Gecko/20100101 Firefox/6.0.1"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(request.header("Content-Length").toInt(), request.body.size());
        // The gallery knows no user with blanks: the dialog stays at the page.
        QVERIFY(page.dialog.isVisible());
        QCOMPARE(page.dialog.currentPage(), int(PreferencesDialog::AccountsPage));
        QCOMPARE(page.status->text(), QString("Unable to verify account name and password."));

        // Still changed: a second Apply verifies again.
        page.clickDialog("applyButton");
        QCOMPARE(m_server->requests("cpgAPI.userinfo").size(), 2);
    }

    // A desktop without a keyring: OK says that the password was not kept,
    // and it lands in no file instead.
    void okTellsWhenThePasswordCannotBeKept_data()
    {
        QTest::addColumn<bool>("keyring");
        QTest::newRow("keyring") << true;
        QTest::newRow("no keyring") << false;
    }

    // Both rows type the same correct login and differ in the credential store alone. A refused
    // password costs one notice, but the user name is stored and the login check goes ahead with
    // the typed text.
    void okTellsWhenThePasswordCannotBeKept()
    {
        QFETCH(bool, keyring);
        // Swapped in before the page is built, so that the page meets the refusing store from its
        // first read.
        if (!keyring)
            ulk::CredentialStore::setInstance(std::make_unique<RefusingCredentialStore>());
        // Declared before the answers object, which is handed its address, so the list is
        // destroyed after it.
        QList<Notice> notices;
        ulk::ScopedDialogAnswers answers(PreferencesTest::answerWith(&notices, QMessageBox::Ok));
        Page page;
        QTest::keyClicks(page.username, "alice");
        QTest::keyClicks(page.password, "secret");
        page.clickDialog("okButton");
        QCOMPARE(notices.size(), keyring ? 0 : 1);
        if (!keyring) {
            QCOMPARE(notices.at(0).title, QString("Account"));
            QCOMPARE(
                notices.at(0).text, QString("The password could not be stored in the keyring."));
            QCOMPARE(notices.at(0).buttons, QMessageBox::Ok);
            QCOMPARE(notices.at(0).parent, page.widget);
        }
        QCOMPARE(GalleryLogin::userName(), QString("alice"));
        // With the refusing store the password reads back empty although the user name is there,
        // which is the half-stored state that callers have to expect.
        QCOMPARE(GalleryLogin::password().isEmpty(), !keyring);
        store()->sync();
        QFile file(store()->fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("secret"));
        // The login typed is still checked, and being right it closes the dialog.
        QCOMPARE(page.dialog.result(), int(QDialog::Accepted));
    }

    // A name without a password is not worth storing, yet the check is still made. The server
    // refuses it and the dialog stays open with nothing written to the settings or the credential
    // store.
    void okWithOnlyAUserNameStoresNothing()
    {
        Page page;
        QTest::keyClicks(page.username, "alice");
        page.clickDialog("okButton");
        QVERIFY(!store()->contains("gallery/username"));
        QCOMPARE(m_env->credentials->count(), 0);
        const QList<GalleryRequest> sent = m_server->requests("cpgAPI.userinfo");
        QCOMPARE(sent.size(), 1);
        // The empty password is sent as a field without a value, not left out: the next field name
        // follows directly after the ampersand.
        QVERIFY(sent.at(0).body.contains("password=&function="));
        QVERIFY(page.dialog.isVisible());
        QCOMPARE(page.dialog.currentPage(), int(PreferencesDialog::AccountsPage));
    }

    // The script column picks the branch in verify() that prepares the reply; an empty one leaves
    // the server to judge the login by its own user list. The sent column tells whether the server
    // should have seen a request at all.
    void verify_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<bool>("sent");
        QTest::newRow("verified") << "secret"
                                  << "" << true << true;
        QTest::newRow("authentication failed") << "wrong"
                                               << "" << false << true;
        QTest::newRow("not found") << "secret"
                                   << "not found" << false << true;
        QTest::newRow("empty answer") << "secret"
                                      << "empty" << false << true;
        QTest::newRow("http 500") << "secret"
                                  << "500" << false << true;
        QTest::newRow("dropped") << "secret"
                                 << "drop" << false << true;
        // The click returns only when the page stops waiting by itself, so this row also depends
        // on the check having a time limit.
        QTest::newRow("no answer") << "secret"
                                   << "hang" << false << true;
        // The address is replaced by a closed one, so the running server sees no request and sent
        // is false.
        QTest::newRow("server down") << "secret"
                                     << "down" << false << false;
    }

    // Runs the check twice per row, first through the Verify button and then through OK. The
    // prepared reply must therefore hold for more than one request, until init() clears it.
    void verify()
    {
        QFETCH(QString, password);
        QFETCH(QString, script);
        QFETCH(bool, verified);
        QFETCH(bool, sent);
        const QString call = QStringLiteral("cpgAPI.userinfo");
        // The body carries the right user name next to an error element, so a page that looked for
        // the name alone would wrongly report success.
        if (script == "not found")
            m_server->setScript(call,
                ReplyScript::withBody("<cpg><userdata><user_name>alice</user_name></userdata>"
                                      "<error>Not Found</error></cpg>"));
        else if (script == "empty")
            m_server->setScript(call, ReplyScript::withBody(QByteArray()));
        else if (script == "500")
            m_server->setScript(
                call, ReplyScript::withStatus(500, "<html>Internal Server Error</html>"));
        else if (script == "drop")
            m_server->setScript(call, ReplyScript::dropped());
        else if (script == "hang")
            m_server->setScript(call, ReplyScript::hanging());
        else if (script == "down")
            store()->setValue("gallery/api_url", PreferencesTest::closedEndpoint());

        Page page;
        QTest::keyClicks(page.username, "alice");
        QTest::keyClicks(page.password, password);
        page.click("verifyAccountButton");
        // Qt sends a request again once when its connection is dropped.
        QCOMPARE(!m_server->requests(call).isEmpty(), sent);
        QCOMPARE(page.status->text(),
            verified ? QString("Account verified.")
                     : QString("Unable to verify account name and password."));
        QCOMPARE(page.statusColour(), verified ? QColor(Qt::darkGreen) : QColor(Qt::red));
        // The message must not repeat what was typed, whether that was the right password or the
        // wrong one.
        QVERIFY(!page.status->text().contains(password));
        // Verify stores nothing.
        QVERIFY(!store()->contains("gallery/username"));
        QCOMPARE(m_env->credentials->count(), 0);
        // OK verifies the same way: only a verified login closes the dialog.
        page.clickDialog("okButton");
        QCOMPARE(page.dialog.result() == QDialog::Accepted, verified);
        // Holds in the failing rows too: OK stores the login before it checks it, and a failed
        // check does not take it back.
        QCOMPARE(GalleryLogin::userName(), QString("alice"));
    }

    void deleteAccount_data() { PreferencesTest::addNoYesAnswerRows(); }

    // The login is put in both places where a password can lie, the credential store and the older
    // settings entry. Yes has to empty both along with the fields, while No has to leave all of
    // them as they were.
    void deleteAccount()
    {
        QFETCH(int, answer);
        storeLogin("alice", "secret");
        // Added after storeLogin(), so that the entry is certainly there when the button is
        // clicked.
        store()->setValue("gallery/password", QByteArray("b2xk"));
        QList<Notice> notices;
        ulk::ScopedDialogAnswers answers(
            PreferencesTest::answerWith(&notices, QMessageBox::StandardButton(answer)));
        Page page;
        page.click("deleteAccountButton");
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.at(0).title, QString("Account"));
        QCOMPARE(notices.at(0).text, QString("Are you sure you want to delete the account?"));
        QCOMPARE(notices.at(0).informativeText,
            QString("Deleting this account will remove its data from %1")
                .arg(orq::QtSingleApplication::instance()->appName()));
        QCOMPARE(notices.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(notices.at(0).parent, page.widget);

        const bool deleted = answer == QMessageBox::Yes;
        QCOMPARE(page.username->text().isEmpty(), deleted);
        QCOMPARE(page.password->text().isEmpty(), deleted);
        QCOMPARE(store()->contains("gallery/username"), !deleted);
        QCOMPARE(store()->contains("gallery/password"), !deleted);
        // Asks the credential store directly. GalleryLogin alone could not show a leftover entry
        // once the user name is gone from the settings.
        QCOMPARE(m_env->credentials->contains(GalleryLogin::serviceName(), "alice"), !deleted);
        // Gone at once, whatever closes the dialog; nothing is sent.
        page.clickDialog("cancelButton");
        QCOMPARE(GalleryLogin::userName().isEmpty(), deleted);
        QVERIFY(m_server->requests().isEmpty());
    }

    void newAccountOpensTheRegistrationPage()
    {
        UrlRecorder recorder;
        // Registered for https alone; a page address with another scheme would bypass the recorder
        // and leave the list empty.
        QDesktopServices::setUrlHandler("https", &recorder, "openUrl");
        Page page;
        page.click("createAccountButton");
        // Unregistered before the first check, because a failing QCOMPARE returns from the
        // function at once and would leave a handler pointing to a destroyed recorder.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(recorder.urls.size(), 1);
        QCOMPARE(recorder.urls.at(0).path(), QString("/en/vornik/gallery_register.html"));
        QCOMPARE(recorder.urls.at(0).scheme(), QString("https"));
        QVERIFY(m_server->requests().isEmpty());
    }
};

// The shared helper takes the place of QTEST_MAIN, and its result becomes the exit code by which a
// test runner sees failures.
int main(int argc, char **argv)
{
    return PreferencesTest::run<TestPrefAccount>(argc, argv);
}

#include "tst_prefaccount.moc"
