// The upload wizard driven as a user drives it, against the local gallery
// server: the login, the album list, album creation and the upload.

#include "collections/GalleryLogin.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "gallery/CreateAlbumDialog.h"
#include "gallery/GalleryHooks.h"
#include "gallery/UploadFinishedPage.h"
#include "gallery/UploadWizard.h"
#include "gallery/UserObject.h"
#include "gallery/WebLocationPage.h"
#include "gallery/WebLoginPage.h"
#include "galleryserver/GalleryServer.h"
#include "platform/CredentialStore.h"
#include "platform/Dialogs.h"
#include "tests/support/ChildWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

namespace {

// Drives a real UploadWizard window with simulated keys and clicks and checks both what its
// widgets show and what a GalleryServer in the same process received. init() builds the settings,
// credential store, server accounts and dialog answers afresh before every test run, and cleanup()
// takes them down in dependency order. The tests then go through openWizard(), reachLocationPage()
// and runUpload(), which have to run in that order because each starts on the page the one before
// it ended on. Dialogs opened on the way are answered by a callback, which records message boxes
// in m_boxes and passes the album dialog to m_createAlbum. The last tests call the upload page,
// keyword and message code without a wizard.
const QString Normal = QStringLiteral("anna");
// The blanks, ampersand and plus have to be escaped in a form body. Sent raw, the ampersand would
// end the field early and the plus would be decoded as a blank, so the password comparisons in the
// tests also check the encoding.
const QString NormalPassword = QStringLiteral("s3cret & more+");
const QString Admin = QStringLiteral("root");
const QString AdminPassword = QStringLiteral("r00t");
// init() stores the album password in the settings but not this name, so it has to equal the name
// that createAlbum() finds in the creation request.
const QString AlbumUser = QStringLiteral("ofjjpcye");
const QString AlbumPassword = QStringLiteral("album-pass");
// The second line begins with a blank on purpose: the line break is put in front of the blank
// between two words and does not replace it.
const QString FailureText = QStringLiteral("Authentication failed because either your\n"
                                           " username or password was incorrect.");
// Upper bound in milliseconds for a wait, not a delay. The waits end as soon as their condition
// holds, so a large value costs time only when a test fails.
const int Patience = 20000;

// One message box as it was when it opened, kept because the box itself is gone by the time a test
// looks at it.
struct Box
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Top-level window of the box's parent. A QPointer turns null when that window is destroyed,
    // so a later comparison cannot touch a dead widget.
    QPointer<QWidget> window;
    // Copied as text while the window is alive, so it can still be read after a short-lived parent
    // such as CreateAlbumDialog has been destroyed.
    QString windowClass;
};

// The sides differ, 64 by 48, so a swapped width and height would show when upload() compares
// sizes.
QImage picture()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 10));
    return image;
}

// A document's bytes, with a NUL and high bytes as real documents have.
QByteArray document()
{
    // The explicit length is needed because a plain C string would end at the first NUL, after
    // "frac". The 26 bytes are the 25 characters written here plus the literal's own closing NUL.
    return QByteArray("frac\x00\x00\x00\x64 document \xff\xfe body", 26);
}

QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Keeps the order in which the parts arrived and any duplicates, so comparing the list also
// catches a part that is moved or sent twice.
QStringList partNames(const GalleryRequest &request)
{
    QStringList names;
    for (const GalleryMultipartPart &part : request.parts)
        names << part.name;
    return names;
}

} // namespace

// Qt Test runs the private slots one after another on a single object, and a slot with a matching
// _data slot once per row. init() and cleanup() enclose each of these runs, so no state is meant
// to pass from one row to the next.
class TestUploadWizard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_store;
    // Holds a plain pointer to m_store. Declared after it, it is also destroyed before it if the
    // members are ever released by the destructor.
    std::unique_ptr<ZoruvorSettings> m_settings;
    std::unique_ptr<GalleryServer> m_server;
    std::unique_ptr<UploadWizard> m_wizard;
    // The message boxes of the current run in the order they opened. Tests check its size as well,
    // to catch an extra or a missing box.
    QList<Box> m_boxes;
    // Answers the album-creation dialog; null rejects it.
    std::function<int(CreateAlbumDialog *)> m_createAlbum;
    // Has to exist before a dialog can open, since a modal dialog without an answer would block
    // the test.
    std::unique_ptr<ulk::ScopedDialogAnswers> m_answers;
    // Id of the "Spirals" album as text. That album comes first in anna's list, so it is the one
    // current by default and the one upload() expects as the target.
    QString m_annaAlbum;

    QSettings *store() { return m_store.get(); }

    // Returns null when the window is not exposed in time, which callers turn into a failure with
    // QVERIFY. The helpers report through return values because QVERIFY leaves its function with a
    // plain return and so does not fit in one that returns something.
    UploadWizard *openWizard()
    {
        m_wizard = std::make_unique<UploadWizard>(nullptr);
        // The category goes out as the "cat" field of the album list request, where albumList()
        // expects "2".
        m_wizard->setCategory(QStringLiteral("2"));
        m_wizard->setImage(picture());
        m_wizard->setOriginal(document(), QStringLiteral("smx"));
        m_wizard->show();
        if (!QTest::qWaitForWindowExposed(m_wizard.get()))
            return nullptr;
        return m_wizard.get();
    }

    QPushButton *nextButton() { return child<QPushButton>(m_wizard.get(), "nextButton"); }
    QPushButton *previousButton() { return child<QPushButton>(m_wizard.get(), "previousButton"); }
    // Page 0 is the login, 1 the location with the albums, and 2 the upload.
    int pageIndex() { return child<QStackedWidget>(m_wizard.get(), "website")->currentIndex(); }
    QComboBox *albumBox() { return child<QComboBox>(m_wizard->locationPage(), "albumlist"); }
    QLabel *uploadLabel() { return child<QLabel>(m_wizard->uploadPage(), "label"); }

    // Types the login and presses Next once the gallery is reachable.
    bool logIn(const QString &user, const QString &password)
    {
        // Next is disabled until the gallery has been reached, and a click on a disabled button
        // does nothing, so clicking at once would lose the login.
        if (!QTest::qWaitFor([this] { return nextButton()->isEnabled(); }, Patience))
            return false;
        auto *userEdit = child<QLineEdit>(m_wizard->loginPage(), "username");
        auto *passwordEdit = child<QLineEdit>(m_wizard->loginPage(), "password");
        // The page may open with a stored login or still hold the previous user. Without clearing,
        // the typed text would be added to it.
        userEdit->clear();
        passwordEdit->clear();
        QTest::keyClicks(userEdit, user);
        QTest::keyClicks(passwordEdit, password);
        QTest::mouseClick(nextButton(), Qt::LeftButton);
        // True means that Next was clicked, not that the login was accepted. Callers read the page
        // index and the message boxes straight away, so they rely on the click returning after the
        // login has been settled.
        return true;
    }

    // Logs in and waits until the location page has loaded its albums.
    bool reachLocationPage(const QString &user, const QString &password)
    {
        // Counted before the login because entering the page may already send the request. On a
        // second login in the same test the count starts at 1 and the wait needs 2, so the first
        // list cannot satisfy it.
        const int lists = m_server->requests(QStringLiteral("cpgAPI.catList")).size();
        if (!logIn(user, password) || pageIndex() != 1)
            return false;
        return QTest::qWaitFor(
            [&] { return m_server->requests(QStringLiteral("cpgAPI.catList")).size() > lists; },
            Patience);
    }

    // Next on the location page, then the upload runs to its end.
    bool runUpload()
    {
        // The end of an upload is recognised by the label changing, so the old text has to be read
        // before the click. Both outcomes change it, so true says that the upload ended and not
        // that it succeeded.
        const QString saved = uploadLabel()->text();
        QTest::mouseClick(nextButton(), Qt::LeftButton);
        return pageIndex() == 2
            && QTest::qWaitFor([&] { return uploadLabel()->text() != saved; }, Patience);
    }

private slots:
    void init()
    {
        // A settings file in a directory of its own keeps the tests away from the user's real
        // settings and from those of other runs.
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<QSettings>(
            m_dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        m_settings = std::make_unique<ZoruvorSettings>(m_store.get());
        ZoruvorServices::setSettings(m_settings.get());
        // Passwords go to a store in memory, so no test writes to the system's credential store.
        ulk::CredentialStore::setInstance(std::make_unique<ulk::MemoryCredentialStore>());

        m_server = std::make_unique<GalleryServer>();
        // If this fails, Qt Test skips the test function but still calls cleanup(), which is why
        // cleanup() has to cope with members that are still null.
        QVERIFY2(m_server->listen(), qPrintable(m_server->errorString()));
        m_server->setAlbumAccount(AlbumUser, AlbumPassword);
        m_server->addUser(Normal, NormalPassword);
        m_server->addUser(QStringLiteral("bob"), QStringLiteral("bobpw"));
        // The third argument makes this account the administrator, who is shown the albums of all
        // users: three here, against anna's two.
        m_server->addUser(Admin, AdminPassword, true);
        m_annaAlbum = QString::number(m_server->addAlbum(0, QStringLiteral("Spirals"), Normal));
        m_server->addAlbum(0, QStringLiteral("Julia sets"), Normal);
        m_server->addAlbum(0, QStringLiteral("Bob's"), QStringLiteral("bob"));

        // The URL is known only once the server is listening, so it is stored here, before
        // openWizard() builds a wizard.
        store()->setValue(QStringLiteral("gallery/api_url"), m_server->apiUrl().toString());
        store()->setValue(QStringLiteral("gallery/album_password"), AlbumPassword);

        // The test object outlives a single run, so boxes and the album callback left by the
        // previous one have to go. The old callback also holds references to local variables of a
        // function that has returned.
        m_boxes.clear();
        m_createAlbum = nullptr;
        m_answers = std::make_unique<ulk::ScopedDialogAnswers>([this](QDialog *dialog) {
            // Message boxes are recorded and answered with OK. This also works for a box opened
            // while m_createAlbum is still handling its dialog, because the callback is entered
            // again for the inner one.
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                QWidget *parent = box->parentWidget();
                // The parent may be a page inside the wizard. window() climbs to the top-level
                // widget, which is what the tests compare with. A box without a parent is recorded
                // with a null window and an empty class name.
                QWidget *window = parent ? parent->window() : nullptr;
                m_boxes.append({box->windowTitle(), box->text(), box->icon(), window,
                    window ? QString::fromLatin1(window->metaObject()->className()) : QString()});
                return int(QMessageBox::Ok);
            }
            if (auto *creation = qobject_cast<CreateAlbumDialog *>(dialog))
                return m_createAlbum ? m_createAlbum(creation) : int(QDialog::Rejected);
            // A dialog of any other kind is rejected, so an unexpected one cannot stall the run.
            return int(QDialog::Rejected);
        });
    }

    void cleanup()
    {
        // The wizard goes first, while the settings, the server and the dialog answers it may
        // still use exist.
        m_wizard.reset();
        // Runs deletions requested with deleteLater() now. Otherwise they would wait for an event
        // loop and could happen after the objects below are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_answers.reset();
        m_server.reset();
        // The global pointer is cleared before its object is destroyed, so nothing can reach dead
        // settings in between.
        ZoruvorServices::setSettings(nullptr);
        m_settings.reset();
        // QSettings writes pending changes when it is destroyed, so it has to go before the
        // temporary directory that holds its file.
        m_store.reset();
        m_dir.reset();
        ulk::CredentialStore::setInstance(nullptr);
        // preferencesRefillTheLoginPage() installs a hook that refers to a local list, so the hook
        // must not outlive that test.
        GalleryHooks::setShowPreferences(nullptr);
    }

    // Next starts disabled and is enabled by the connection check alone, with nothing typed.
    // Previous stays disabled because no page comes before the login.
    void opensOnTheLoginPage()
    {
        QVERIFY(openWizard());
        QCOMPARE(m_wizard->objectName(), QStringLiteral("UploadWizard"));
        QCOMPARE(m_wizard->windowTitle(), QStringLiteral("Web Gallery"));
        QCOMPARE(pageIndex(), 0);
        QVERIFY(!nextButton()->isEnabled());
        QVERIFY(!previousButton()->isEnabled());
        QVERIFY(child<QLabel>(m_wizard->loginPage(), "statusLabel")->text().isEmpty());
        // The local gallery accepts connections: Next follows.
        QTRY_VERIFY_WITH_TIMEOUT(nextButton()->isEnabled(), Patience);
        QVERIFY(!previousButton()->isEnabled());
        QCOMPARE(m_wizard->loginUrl().query(), QStringLiteral("lang=english"));
    }

    void serverDownKeepsNextDisabled()
    {
        // The port is read while the server is alive. Once the server is destroyed nothing listens
        // there, so connecting to it fails quickly instead of running into a timeout.
        const quint16 port = m_server->port();
        m_server.reset();
        store()->setValue(QStringLiteral("gallery/api_url"),
            QStringLiteral("http://127.0.0.1:%1/coppermine/api/index.php").arg(port));
        QVERIFY(openWizard());
        auto *status = child<QLabel>(m_wizard->loginPage(), "statusLabel");
        QTRY_VERIFY_WITH_TIMEOUT(!status->text().isEmpty(), Patience);
        QCOMPARE(status->text(),
            QStringLiteral("Internet Sharing is not available, because you do not currently "
                           "have an active Internet connection."));
        QVERIFY(!nextButton()->isEnabled());
    }

    // The column "sent" counts the login requests that must reach the server, which tells a login
    // refused by the gallery (1) from one stopped inside the wizard (0).
    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("script"); // "", "hang", "refused with data", "no user"
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("sent");
        QTest::newRow("good") << Normal << NormalPassword << QString() << true << 1;
        // No "guest" account is added in init(), so the gallery refuses it. The row shows that an
        // empty password is still sent, while an empty user name further down is not.
        QTest::newRow("good, empty password")
            << QStringLiteral("guest") << QString() << QString() << false << 1;
        QTest::newRow("refused") << Normal << QStringLiteral("wrong") << QString() << false << 1;
        QTest::newRow("empty user name") << QString() << NormalPassword << QString() << false << 0;
        QTest::newRow("hang aborted") << Normal << NormalPassword << "hang" << false << 1;
        // The reply holds a complete user name as well as an error, and the error has to win.
        QTest::newRow("refusal beside a user record")
            << Normal << NormalPassword << "refused with data" << false << 1;
        QTest::newRow("no user record") << Normal << NormalPassword << "no user" << false << 1;
    }

    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, script);
        QFETCH(bool, accepted);
        QFETCH(int, sent);
        const QString userInfo = QStringLiteral("cpgAPI.userinfo");
        if (script == QLatin1String("hang"))
            m_server->setScript(userInfo, ReplyScript::hanging());
        else if (script == QLatin1String("refused with data"))
            m_server->setScript(userInfo,
                ReplyScript::withBody("<cpg><error>Authentication failed</error><userdata>"
                                      "<user_name>anna</user_name></userdata></cpg>"));
        else if (script == QLatin1String("no user"))
            m_server->setScript(userInfo, ReplyScript::withBody("<cpg><other/></cpg>"));

        QVERIFY(openWizard());
        // The hanging server gives no answer, so the wizard has to give up by itself. The short
        // limit of 300 makes that row quick, while the others get the full Patience.
        m_wizard->setReplyTimeout(script == QLatin1String("hang") ? 300 : Patience);
        QVERIFY(logIn(user, password));

        // Read without waiting. The count also catches a login that is sent twice.
        const QList<GalleryRequest> requests = m_server->requests(userInfo);
        QCOMPARE(requests.size(), sent);
        if (sent) {
            const GalleryRequest &request = requests.first();
            QCOMPARE(request.query, QByteArray("lang=english"));
            QVERIFY(request.body.startsWith("lang=english&username="));
            QCOMPARE(request.field(QStringLiteral("username")), user);
            QCOMPARE(request.field(QStringLiteral("password")), password);
            QCOMPARE(request.header("User-Agent"),
                QByteArray("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:6.0.1) Gecko/20100101 "
                           "Firefox/6.0.1"));
            QCOMPARE(request.header("Content-Length"), QByteArray::number(request.body.size()));
        }
        if (accepted) {
            QVERIFY(m_boxes.isEmpty());
            QCOMPARE(pageIndex(), 1);
            QCOMPARE(m_wizard->userName(), user);
            QCOMPARE(m_wizard->password(), password);
            QVERIFY(m_wizard->userObject());
            QCOMPARE(m_wizard->userObject()->userName(), user);
            QVERIFY(m_wizard->userObject()->userId() > 0);
            QVERIFY(!m_wizard->userObject()->hasAdminAccess());
            QVERIFY(m_wizard->userObject()->canUploadPictures());
            // With the wizard as its parent the user object is deleted together with it, so nobody
            // else may delete it.
            QCOMPARE(m_wizard->userObject()->parent(), m_wizard.get());
            QVERIFY(previousButton()->isEnabled());
        } else {
            // Every failing row gives the same single box, whether the cause was a refusal, a
            // timeout, an unusable reply or an empty user name.
            QCOMPARE(m_boxes.size(), 1);
            QCOMPARE(m_boxes.first().title, QStringLiteral("Authentication failed"));
            QCOMPARE(m_boxes.first().text, FailureText);
            QCOMPARE(m_boxes.first().icon, QMessageBox::Critical);
            QCOMPARE(m_boxes.first().window, m_wizard.get());
            QCOMPARE(pageIndex(), 0);
            QVERIFY(m_wizard->userName().isEmpty());
            QVERIFY(!m_wizard->userObject());
            // The page stays ready for another try.
            QVERIFY(nextButton()->isEnabled());
        }
    }

    void storedLogin_data()
    {
        QTest::addColumn<bool>("saveLogin");
        QTest::newRow("save login") << true;
        QTest::newRow("do not save login") << false;
    }

    // Begins with a stored login of another user. With saving on, the fields open filled with it
    // and the new login replaces it. With saving off, they open empty and nothing remains stored
    // after the login.
    void storedLogin()
    {
        QFETCH(bool, saveLogin);
        store()->setValue(QStringLiteral("gallery/save_login"), saveLogin);
        GalleryLogin::write(QStringLiteral("old"), QStringLiteral("old password"));
        QVERIFY(openWizard());
        auto *userEdit = child<QLineEdit>(m_wizard->loginPage(), "username");
        auto *passwordEdit = child<QLineEdit>(m_wizard->loginPage(), "password");
        auto *box = child<QCheckBox>(m_wizard->loginPage(), "saveLogin");
        QCOMPARE(box->isChecked(), saveLogin);
        QCOMPARE(userEdit->text(), saveLogin ? QStringLiteral("old") : QString());
        QCOMPARE(passwordEdit->text(), saveLogin ? QStringLiteral("old password") : QString());
        QCOMPARE(passwordEdit->echoMode(), QLineEdit::Password);

        QVERIFY(reachLocationPage(Normal, NormalPassword));
        QCOMPARE(GalleryLogin::saveLogin(), saveLogin);
        QCOMPARE(GalleryLogin::userName(), saveLogin ? Normal : QString());
        QCOMPARE(GalleryLogin::password(), saveLogin ? NormalPassword : QString());
        // The old user's password is gone either way, and no password ever
        // reaches the settings file.
        QVERIFY(ulk::CredentialStore::instance()
                    .readPassword(GalleryLogin::serviceName(), QStringLiteral("old"))
                    .isNull());
        // QSettings keeps changes in memory for a while. Without sync() the file read below could
        // be out of date, and the search for passwords would prove nothing.
        store()->sync();
        QFile file(store()->fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray settingsFile = file.readAll();
        QVERIFY(!settingsFile.contains(NormalPassword.toUtf8()));
        QVERIFY(!settingsFile.contains("old password"));
    }

    // The login that follows fails on purpose. If the stored login were removed only after an
    // accepted one, it would still be there at the end. The single click unchecks the box, so it
    // has to start checked.
    void uncheckingSaveLoginDeletesTheStoredLoginBeforeTheAnswer()
    {
        GalleryLogin::write(Normal, NormalPassword);
        QVERIFY(openWizard());
        QTest::mouseClick(child<QCheckBox>(m_wizard->loginPage(), "saveLogin"), Qt::LeftButton);
        QVERIFY(logIn(Normal, QStringLiteral("wrong")));
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(!GalleryLogin::saveLogin());
        QVERIFY(GalleryLogin::userName().isEmpty());
        QVERIFY(GalleryLogin::password().isEmpty());
    }

    void preferencesRefillTheLoginPage()
    {
        QList<int> shownPages;
        // Stands in for the preferences dialog: it stores another login and announces the change.
        // All of this happens inside the click below, so the fields can be checked right after it.
        GalleryHooks::setShowPreferences([&](int page) {
            shownPages << page;
            GalleryLogin::write(QStringLiteral("bob"), QStringLiteral("bobpw"));
            emit GalleryHooks::notifier()->preferencesChanged(false);
        });
        QVERIFY(openWizard());
        QTest::mouseClick(
            child<QPushButton>(m_wizard->loginPage(), "createAccountButton"), Qt::LeftButton);
        // The button has to ask for preferences page 2, and to do so once.
        QCOMPARE(shownPages, QList<int> {2});
        QCOMPARE(
            child<QLineEdit>(m_wizard->loginPage(), "username")->text(), QStringLiteral("bob"));
        QCOMPARE(
            child<QLineEdit>(m_wizard->loginPage(), "password")->text(), QStringLiteral("bobpw"));
    }

    void albumList_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("albums");
        QTest::newRow("own albums")
            << Normal << NormalPassword << QStringList {"Spirals", "Julia sets"};
        QTest::newRow("administrator")
            << Admin << AdminPassword << QStringList {"Spirals", "Julia sets", "Bob's"};
    }

    void albumList()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QStringList, albums);
        QVERIFY(openWizard());
        QVERIFY(reachLocationPage(user, password));
        QCOMPARE(itemTexts(albumBox()), albums);
        // The first album is selected without the user's help, so Next has a target at once.
        QCOMPARE(albumBox()->currentIndex(), 0);
        const GalleryRequest request = m_server->requests(QStringLiteral("cpgAPI.catList")).last();
        QCOMPARE(request.path, QStringLiteral("/coppermine/api/index.php"));
        // The album list request carries everything in its body, unlike the login request, which
        // also has "lang=english" in its query.
        QVERIFY(request.query.isEmpty());
        QCOMPARE(request.field(QStringLiteral("username")), user);
        QCOMPARE(request.field(QStringLiteral("password")), password);
        QCOMPARE(request.field(QStringLiteral("cat")), QStringLiteral("2"));
        QVERIFY(request.hasHeader("Accept-Charset"));
    }

    // Return in a field goes on as Next does, as in any wizard; it never
    // cancels the wizard.
    void returnGoesOnLikeNext()
    {
        QVERIFY(openWizard());
        QTRY_VERIFY_WITH_TIMEOUT(nextButton()->isEnabled(), Patience);
        auto *userEdit = child<QLineEdit>(m_wizard->loginPage(), "username");
        auto *passwordEdit = child<QLineEdit>(m_wizard->loginPage(), "password");
        userEdit->clear();
        passwordEdit->clear();
        QTest::keyClicks(userEdit, Normal);
        QTest::keyClicks(passwordEdit, NormalPassword);
        QTest::keyClick(passwordEdit, Qt::Key_Return);
        QVERIFY(m_wizard->isVisible());
        // Rejected is also the result of a dialog that has not been closed yet, so this line rules
        // out an early accept, and the visibility check above rules out a cancel.
        QCOMPARE(m_wizard->result(), int(QDialog::Rejected));
        QCOMPARE(pageIndex(), 1);
        QVERIFY(m_boxes.isEmpty());

        // Return on this page starts the upload, which needs an album, so the list has to be
        // filled first.
        QTRY_VERIFY_WITH_TIMEOUT(albumBox()->count() > 0, Patience);
        const QString saved = uploadLabel()->text();
        QTest::keyClick(child<QLineEdit>(m_wizard->locationPage(), "filename"), Qt::Key_Return);
        QVERIFY(m_wizard->isVisible());
        QCOMPARE(pageIndex(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(uploadLabel()->text() != saved, Patience);
        // One key press must give one upload. A Return handled both by the field and by the
        // default button would show as two.
        QCOMPARE(m_server->requests(QStringLiteral("cpgAPI.upload")).size(), 1);
    }

    void previousLogsInAnotherUser()
    {
        QVERIFY(openWizard());
        QVERIFY(reachLocationPage(Normal, NormalPassword));
        QTest::mouseClick(previousButton(), Qt::LeftButton);
        QCOMPARE(pageIndex(), 0);
        QCOMPARE(child<QLineEdit>(m_wizard->loginPage(), "username")->text(), Normal);
        QVERIFY(!previousButton()->isEnabled());
        QVERIFY(reachLocationPage(Admin, AdminPassword));
        QCOMPARE(m_wizard->userName(), Admin);
        QVERIFY(m_wizard->userObject()->hasAdminAccess());
        // The new list replaces the old one. If it were appended, the box would hold 2 + 3 = 5
        // entries.
        QCOMPARE(albumBox()->count(), 3);
    }

    void staleAlbumListIsDropped()
    {
        QVERIFY(openWizard());
        QVERIFY(reachLocationPage(Normal, NormalPassword));
        // The first reload is answered late, for a category no longer the
        // wizard's, after a reload for the new category has been answered.
        ReplyScript late = ReplyScript::withBody(
            "<cpg><cat><name>anna</name><id>1</id><album><name>Stale</name><id>99</id></album>"
            "</cat></cpg>");
        // The delay is far longer than the 50 ms of the timer below, so the second request is
        // answered while the first is still waiting. Because the script applies once, that second
        // request gets the server's normal reply.
        late.delayMs = 1500;
        late.oneShot = true;
        m_server->setScript(QStringLiteral("cpgAPI.catList"), late);
        // Fires while the outer enter() is waiting for its reply, so the second enter() runs
        // nested in the first. With the wizard as context object, the timer is dropped if the
        // wizard is destroyed.
        QTimer::singleShot(50, m_wizard.get(), [this] {
            m_wizard->setCategory(QStringLiteral("0"));
            m_wizard->locationPage()->enter();
        });
        m_wizard->locationPage()->enter();
        // One request from the login, one from the outer enter() and one from the nested one. The
        // outer reply arrives last, and its "Stale" album must not replace the list of the newer
        // request.
        QCOMPARE(m_server->requests(QStringLiteral("cpgAPI.catList")).size(), 3);
        QCOMPARE(itemTexts(albumBox()), (QStringList {"Spirals", "Julia sets"}));
    }

    // The test selects index 1 before the dialog opens. An expected 2 is therefore the new album,
    // -1 means that the selection was lost because the new id is not in the list, and 1 means that
    // nothing was touched.
    void createAlbum_data()
    {
        QTest::addColumn<QString>("reply"); // "", "unlisted id", "refused"
        QTest::addColumn<QStringList>("albums");
        QTest::addColumn<int>("current");
        QTest::newRow("created") << QString()
                                 << QStringList {"Spirals", "Julia sets", "Mandelbrots"} << 2;
        QTest::newRow("new id not listed")
            << "unlisted id" << QStringList {"Spirals", "Julia sets"} << -1;
        QTest::newRow("refused by the gallery")
            << "refused" << QStringList {"Spirals", "Julia sets"} << 1;
    }

    void createAlbum()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, albums);
        QFETCH(int, current);
        const QString call = QStringLiteral("cpgAPI.createAlbum");
        if (reply == QLatin1String("unlisted id"))
            m_server->setScript(call,
                ReplyScript::withBody(
                    "<cpg><album><name>Mandelbrots</name></album>"
                    "<album><name>Mandelbrots</name><id> 999 </id></album></cpg>"));
        else if (reply == QLatin1String("refused"))
            m_server->setAlbumAccount(AlbumUser, QStringLiteral("another password"));
        QVERIFY(openWizard());
        QVERIFY(reachLocationPage(Normal, NormalPassword));
        // Moves away from the default 0, so a selection that is kept can be told from one that was
        // reset.
        albumBox()->setCurrentIndex(1);
        const int lists = m_server->requests(QStringLiteral("cpgAPI.catList")).size();
        QWidget *dialogParent = nullptr;
        int result = -1;
        // Runs inside the click further down, while the dialog is open, so the locals it refers to
        // are still alive. The result is read straight after OK, when the gallery has already
        // answered.
        m_createAlbum = [&](CreateAlbumDialog *dialog) {
            dialogParent = dialog->parentWidget();
            QTest::keyClicks(child<QLineEdit>(dialog, "albumName"), QStringLiteral("Mandelbrots"));
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
            result = dialog->result();
            return result;
        };
        QTest::mouseClick(
            child<QToolButton>(m_wizard->locationPage(), "createAlbumButton"), Qt::LeftButton);
        QCOMPARE(dialogParent, m_wizard.get());
        QCOMPARE(
            result, int(reply == QLatin1String("refused") ? QDialog::Rejected : QDialog::Accepted));

        const QList<GalleryRequest> creations = m_server->requests(call);
        QCOMPARE(creations.size(), 1);
        // Albums are created with the album account, not with the login of the user who pressed
        // the button.
        QCOMPARE(creations.first().field(QStringLiteral("username")), AlbumUser);
        QCOMPARE(creations.first().field(QStringLiteral("password")), AlbumPassword);
        QCOMPARE(
            creations.first().field(QStringLiteral("new_alb_name")), QStringLiteral("Mandelbrots"));
        QVERIFY(creations.first().query.isEmpty());
        QVERIFY(creations.first().hasHeader("Accept-Charset"));
        // Once created, the list is loaded again with the new album current.
        QCOMPARE(m_server->requests(QStringLiteral("cpgAPI.catList")).size(),
            lists + (result == QDialog::Accepted ? 1 : 0));
        QCOMPARE(itemTexts(albumBox()), albums);
        QCOMPARE(albumBox()->currentIndex(), current);
        // The id is kept as user data of the list entry. With no entry current it has to be empty,
        // not the id of an album selected earlier.
        QCOMPARE(m_wizard->locationPage()->albumId(),
            current < 0 ? QString() : albumBox()->itemData(current, Qt::UserRole).toString());
        // This holds for the refused row too: the refusal ends the dialog with Rejected and opens
        // no message box.
        QVERIFY(m_boxes.isEmpty());
    }

    void createAlbumRefusedWithoutAlbumPassword()
    {
        // Removed after init() has stored it and before the wizard opens. The creation then has to
        // stop before any request is sent.
        store()->remove(QStringLiteral("gallery/album_password"));
        QVERIFY(openWizard());
        QVERIFY(reachLocationPage(Normal, NormalPassword));
        albumBox()->setCurrentIndex(1);
        int result = -1;
        m_createAlbum = [&](CreateAlbumDialog *dialog) {
            QTest::keyClicks(child<QLineEdit>(dialog, "albumName"), QStringLiteral("Mandelbrots"));
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
            result = dialog->result();
            return result;
        };
        QTest::mouseClick(
            child<QToolButton>(m_wizard->locationPage(), "createAlbumButton"), Qt::LeftButton);
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(m_server->requests(QStringLiteral("cpgAPI.createAlbum")).isEmpty());
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(m_boxes.first().text.contains(QStringLiteral("album_password")));
        // The message belongs to the album dialog and not to the wizard, so it opens above the
        // dialog that is still on screen.
        QCOMPARE(m_boxes.first().windowClass, QStringLiteral("CreateAlbumDialog"));
        // List and selection stay.
        QCOMPARE(albumBox()->count(), 2);
        QCOMPARE(albumBox()->currentIndex(), 1);
    }

    void cancelledAlbumCreationSendsNothing()
    {
        QVERIFY(openWizard());
        QVERIFY(reachLocationPage(Normal, NormalPassword));
        m_createAlbum = [&](CreateAlbumDialog *dialog) {
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
            return dialog->result();
        };
        const int lists = m_server->requests(QStringLiteral("cpgAPI.catList")).size();
        QTest::mouseClick(
            child<QToolButton>(m_wizard->locationPage(), "createAlbumButton"), Qt::LeftButton);
        QVERIFY(m_server->requests(QStringLiteral("cpgAPI.createAlbum")).isEmpty());
        QCOMPARE(m_server->requests(QStringLiteral("cpgAPI.catList")).size(), lists);
    }

    // A reply of 6 MiB, that is 6291456 bytes, has to be above the limit for both calls. For the
    // login it counts as a failed one, and for the album list it leaves the box empty.
    void oversizedRepliesAreRefused()
    {
        m_server->setScript(
            QStringLiteral("cpgAPI.userinfo"), ReplyScript::oversized(6 * 1024 * 1024));
        QVERIFY(openWizard());
        QVERIFY(logIn(Normal, NormalPassword));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().text, FailureText);
        QCOMPARE(pageIndex(), 0);

        // Without this the login would be refused again and the album list would not be requested.
        // The same wizard is used on, which also shows that it recovers from the refusal.
        m_server->clearScripts();
        m_server->setScript(
            QStringLiteral("cpgAPI.catList"), ReplyScript::oversized(6 * 1024 * 1024));
        QVERIFY(reachLocationPage(Normal, NormalPassword));
        QCOMPARE(albumBox()->count(), 0);
        QCOMPARE(albumBox()->currentIndex(), -1);
        QVERIFY(m_wizard->locationPage()->albumId().isEmpty());
    }

    void upload_data()
    {
        QTest::addColumn<QString>("script"); // "", "error", "dropped"
        QTest::addColumn<bool>("succeeded");
        // An empty script leaves the server's normal reply in place.
        QTest::newRow("accepted") << QString() << true;
        QTest::newRow("status OK") << "OK" << true;
        QTest::newRow("status error") << "error" << false;
        QTest::newRow("connection dropped") << "dropped" << false;
    }

    void upload()
    {
        QFETCH(QString, script);
        QFETCH(bool, succeeded);
        const QString call = QStringLiteral("cpgAPI.upload");
        if (script == QLatin1String("OK"))
            m_server->setScript(
                call, ReplyScript::withBody("<uploader><status> OK </status></uploader>"));
        else if (script == QLatin1String("error"))
            m_server->setScript(
                call, ReplyScript::withBody("<uploader><status>error</status></uploader>"));
        else if (script == QLatin1String("dropped"))
            m_server->setScript(call, ReplyScript::dropped());

        QVERIFY(openWizard());
        QVERIFY(reachLocationPage(Normal, NormalPassword));
        // Typed behind the keyword already in the field, giving "zoruvor, spiral". The comma
        // becomes a semicolon and the blank after it stays, so "zoruvor; spiral" is expected
        // below.
        QTest::keyClicks(
            child<QLineEdit>(m_wizard->locationPage(), "keywords"), QStringLiteral(", spiral"));
        QTest::keyClicks(child<QPlainTextEdit>(m_wizard->locationPage(), "description"),
            QStringLiteral("An orange spiral"));
        QVERIFY(runUpload());

        // Qt sends a dropped request once more on a new connection.
        const QList<GalleryRequest> uploads = m_server->requests(call);
        QVERIFY(!uploads.isEmpty());
        const GalleryRequest &request = uploads.last();
        // None of the form headers: only the multipart type of its own.
        QVERIFY(!request.hasHeader("Accept-Charset"));
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        // The order is part of the check: the text fields come first, then the document, and the
        // picture last.
        QCOMPARE(partNames(request),
            (QStringList {"function", "aid", "username", "password", "title", "description",
                "keywords", "original_type", "original_file", "file"}));
        QCOMPARE(request.field(QStringLiteral("function")), QStringLiteral("cpgAPI.upload"));
        QCOMPARE(request.field(QStringLiteral("aid")), m_annaAlbum);
        QCOMPARE(request.field(QStringLiteral("username")), Normal);
        QCOMPARE(request.field(QStringLiteral("password")), NormalPassword);
        QCOMPARE(request.field(QStringLiteral("title")), QStringLiteral("untitled"));
        QCOMPARE(request.field(QStringLiteral("description")), QStringLiteral("An orange spiral"));
        QCOMPARE(request.field(QStringLiteral("keywords")), QStringLiteral("zoruvor; spiral"));
        QCOMPARE(request.field(QStringLiteral("original_type")), QStringLiteral("smx"));
        const GalleryMultipartPart *original = request.part(QStringLiteral("original_file"));
        QCOMPARE(original->fileName, QStringLiteral("untitled.smx"));
        // Also fixes which header comes first within the part. The name is lowered because header
        // names are not case sensitive.
        QCOMPARE(original->headers.first().first.toLower(), QByteArray("content-type"));
        QCOMPARE(original->header("Content-Type"), QByteArray("application/octet-stream"));
        // Compares every byte, so a document cut at its first NUL or converted as text would fail.
        QCOMPARE(original->body, document());
        const GalleryMultipartPart *file = request.part(QStringLiteral("file"));
        QCOMPARE(file->fileName, QStringLiteral("untitled.jpg"));
        QCOMPARE(file->header("Content-Type"), QByteArray("image/jpeg"));
        // JPEG is lossy, so the colours may differ slightly after decoding. The size, 64 by 48,
        // has to survive.
        QCOMPARE(QImage::fromData(file->body, "JPEG").size(), picture().size());

        auto *icon = child<QLabel>(m_wizard->uploadPage(), "finishedIcon");
        // isHidden() reports whether the widget itself was hidden, independently of whether its
        // page is on screen at the moment.
        QVERIFY(!icon->isHidden());
        QVERIFY(child<QProgressBar>(m_wizard->uploadPage(), "progressBar")->isHidden());
        const QString pixmap
            = succeeded ? QStringLiteral(":/ok.png") : QStringLiteral(":/error.png");
        // QPixmap has no comparison by content, so both are turned into images first.
        QCOMPARE(icon->pixmap(Qt::ReturnByValue).toImage(), QPixmap(pixmap).toImage());
        QCOMPARE(uploadLabel()->text(),
            succeeded ? QStringLiteral("Upload successful.") : QStringLiteral("Upload Failed."));
        QCOMPARE(
            nextButton()->text(), succeeded ? QStringLiteral("Finish") : QStringLiteral("Close"));

        QTest::mouseClick(nextButton(), Qt::LeftButton);
        // Closing accepts the wizard after a failed upload as well.
        QCOMPARE(m_wizard->result(), int(QDialog::Accepted));
        QVERIFY(!m_wizard->isVisible());
    }

    // The reset matters for the second upload too. If the label still read "Upload successful.", a
    // second success would leave the text unchanged and runUpload() would wait until it gave up.
    void previousAfterUploadResetsTheUploadPage()
    {
        QVERIFY(openWizard());
        QVERIFY(reachLocationPage(Normal, NormalPassword));
        auto *fileName = child<QLineEdit>(m_wizard->locationPage(), "filename");
        fileName->clear();
        QTest::keyClicks(fileName, QStringLiteral("spiral"));
        QVERIFY(runUpload());
        QTest::mouseClick(previousButton(), Qt::LeftButton);
        QCOMPARE(pageIndex(), 1);
        QCOMPARE(fileName->text(), QStringLiteral("spiral"));
        QCOMPARE(nextButton()->text(), QStringLiteral("Next"));
        QCOMPARE(uploadLabel()->text(), QStringLiteral("Upload Media..."));
        auto *bar = child<QProgressBar>(m_wizard->uploadPage(), "progressBar");
        QVERIFY(!bar->isHidden());
        QCOMPARE(bar->value(), 0);
        QVERIFY(child<QLabel>(m_wizard->uploadPage(), "finishedIcon")->isHidden());
        // Forward again uploads again.
        QVERIFY(runUpload());
        QCOMPARE(m_server->requests(QStringLiteral("cpgAPI.upload")).size(), 2);
        // The title comes from the file name field, so the name typed before the first upload has
        // to survive going back.
        QCOMPARE(m_server->requests(QStringLiteral("cpgAPI.upload")).last().field("title"),
            QStringLiteral("spiral"));
    }

    // A value of -1 means that the value is not checked. It is used with a maximum of 0, which
    // makes QProgressBar show a busy indicator without a position.
    void progress_data()
    {
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        const int most = std::numeric_limits<int>::max();
        QTest::newRow("half") << qint64(50) << qint64(200) << 200 << 50;
        QTest::newRow("unknown total") << qint64(50) << qint64(-1) << 0 << -1;
        QTest::newRow("zero total") << qint64(0) << qint64(0) << 0 << -1;
        // Held at the total: 300 of 200 shows as 200 of 200.
        QTest::newRow("more than the total") << qint64(300) << qint64(200) << 200 << 200;
        // QProgressBar counts in int, so larger sizes have to be scaled down. Half of 6000000000
        // becomes half of the largest int, 1073741823.
        QTest::newRow("beyond int")
            << qint64(3000000000LL) << qint64(6000000000LL) << most << most / 2;
    }

    void progress()
    {
        QFETCH(qint64, sent);
        QFETCH(qint64, total);
        QFETCH(int, maximum);
        QFETCH(int, value);
        UploadFinishedPage page;
        page.updateDataTransferProgress(sent, total);
        auto *bar = child<QProgressBar>(&page, "progressBar");
        QCOMPARE(bar->maximum(), maximum);
        // Scaling may round either way, so a difference of one is accepted.
        if (value >= 0)
            QVERIFY(qAbs(bar->value() - value) <= 1);
        // Tried after each row, including those that left the bar busy with a maximum of 0, since
        // the next upload has to start from a normal range.
        page.resetPage();
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->value(), 0);
    }

    // Taken together the rows describe one separator per text. A semicolon already present leaves
    // the text alone, otherwise commas are replaced, and blanks only where there is no comma. So
    // "a, b" keeps its blank, and two blanks give two semicolons.
    void keywords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("one word") << "zoruvor"
                                  << "zoruvor";
        QTest::newRow("commas") << "a,b"
                                << "a;b";
        QTest::newRow("blank") << "a b"
                               << "a;b";
        QTest::newRow("semicolon kept") << "a;b c"
                                        << "a;b c";
        QTest::newRow("comma and blank") << "a, b"
                                         << "a; b";
        QTest::newRow("two blanks") << "a  b"
                                    << "a;;b";
        QTest::newRow("empty") << ""
                               << "";
    }

    void keywords()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QCOMPARE(WebLocationPage::normalizedKeywords(typed), sent);
    }

    // Without the break the text has 77 characters. Its middle falls inside "your", and the line
    // is broken at the next blank, after 41 characters.
    void failureMessageBreaksNearItsMiddle()
    {
        QCOMPARE(WebLoginPage::failureMessage(), FailureText);
    }
};

// Creates the application object that widgets need and runs the test class. The .moc include below
// it is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestUploadWizard)
#include "tst_uploadwizard.moc"
