// The small services of the platform layer: the error text, the dialog
// seam's cancel answers, the language codes, the help address and the
// network helpers.

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FileUtils.h"
#include "platform/Help.h"
#include "platform/I18NSupport.h"
#include "platform/NetworkConnectivity.h"
#include "platform/NetworkReplyTimeout.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

class TestPlatformServices : public QObject
{
    Q_OBJECT

private slots:
    void exceptionText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("text");
        QTest::newRow("marker") << "Cannot open %1."
                                << "a.smx"
                                << "Cannot open a.smx.";
        QTest::newRow("no marker") << "Cannot open it."
                                   << "a.smx"
                                   << "Cannot open it.";
        // QString::arg fills the lowest-numbered marker only, so the single hint goes to %1 and %2
        // stays in the text.
        QTest::newRow("lowest marker") << "%2 or %1"
                                       << "x"
                                       << "%2 or x";
        // A percent sign without a digit after it is no marker, so the message must come through
        // unchanged.
        QTest::newRow("percent sign only") << "100% done"
                                           << "x"
                                           << "100% done";
    }

    void exceptionText()
    {
        QFETCH(QString, message);
        QFETCH(QString, hint);
        QFETCH(QString, text);
        ulk::Exception exception(message, hint);
        // message() keeps the raw text with its marker; only text() joins the two parts. It does
        // so from their current values, as the check after the setters shows.
        QCOMPARE(exception.message(), message);
        QCOMPARE(exception.hint(), hint);
        QCOMPARE(exception.text(), text);
        exception.setMessage(QStringLiteral("New %1"));
        exception.setHint(QStringLiteral("hint"));
        QCOMPARE(exception.text(), QString("New hint"));
    }

    void cancelAnswers_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        // The expected answer is the button that does least: Cancel where there is one, otherwise
        // No, and Ok when it is the only button.
        QTest::newRow("yes/no") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No);
        QTest::newRow("save/discard/cancel")
            << int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)
            << int(QMessageBox::Cancel);
        QTest::newRow("ok only") << int(QMessageBox::Ok) << int(QMessageBox::Ok);
        QTest::newRow("ok/cancel")
            << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Cancel);
    }

    void cancelAnswers()
    {
        QFETCH(int, buttons);
        QFETCH(int, answer);
        QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::StandardButtons(buttons));
        // No answering function is installed here, so exec() must find itself headless and return
        // at once. With a real dialog the test would wait for a user.
        QVERIFY(ulk::Dialogs::isHeadless());
        QCOMPARE(ulk::Dialogs::exec(&box), answer);
    }

    void answeringFunctionsAreScoped()
    {
        QString caption;
        {
            // The first function answers dialogs and the second answers file requests. Both hold
            // only while this object lives, so the block around it marks the end of their reach.
            ulk::ScopedDialogAnswers answers([](QDialog *) { return int(QMessageBox::Yes); },
                [&caption](const ulk::Dialogs::FileRequest &request) {
                    caption = request.caption;
                    // A caller that does not care about the filter may leave the pointer null, so
                    // it is tested before it is written to.
                    if (request.selectedFilter)
                        *request.selectedFilter = QStringLiteral("B (*.b)");
                    return QStringLiteral("/tmp/chosen.b");
                });
            QCOMPARE(ulk::Dialogs::question(nullptr, "t", "q"), QMessageBox::Yes);
            QString filter;
            QCOMPARE(
                ulk::Dialogs::getSaveFileName(nullptr, "Save", "/tmp", "A (*.a);;B (*.b)", &filter),
                QString("/tmp/chosen.b"));
            QCOMPARE(filter, QString("B (*.b)"));
            QCOMPARE(caption, QString("Save"));
        }
        // Back to the real (here: cancelled) dialogs.
        QCOMPARE(ulk::Dialogs::question(nullptr, "t", "q"), QMessageBox::No);
        QCOMPARE(ulk::Dialogs::getOpenFileName(nullptr, "Open", "/tmp", "*"), QString());
    }

    // A window may be deleted while one of its questions is open (Quit from
    // another window); the question must then give up, not free it twice.
    void questionsOutliveTheirWindow()
    {
        // QPointer turns null when the widget is deleted, whoever deletes it, so the test can look
        // at it afterwards without touching freed memory.
        QPointer<QWidget> window = new QWidget;
        ulk::ScopedDialogAnswers answers([&window](QDialog *) {
            delete window;
            // Save is what the user would have chosen, yet Cancel is expected below: an answer
            // that arrives after the window has gone must not lead to saving.
            return int(QMessageBox::Save);
        });
        QCOMPARE(ulk::FileUtils::displaySaveFileMessage(window, "untitled", QPixmap()),
            int(QMessageBox::Cancel));
        QVERIFY(!window);
        // The answering function holds the pointer by reference, so it deletes this second window
        // as well.
        window = new QWidget;
        QCOMPARE(ulk::Dialogs::question(window, "t", "q"), QMessageBox::Cancel);
        QVERIFY(!window);
    }

    // A dialog run on the heap is read and deleted after it ran; one that
    // went with its window meanwhile is neither read nor deleted again.
    void heapDialogsAreReadAndDeleted_data()
    {
        QTest::addColumn<bool>("windowGoes");
        QTest::newRow("window stays") << false;
        QTest::newRow("window goes") << true;
    }
    void heapDialogsAreReadAndDeleted()
    {
        QFETCH(bool, windowGoes);
        QPointer<QWidget> window = new QWidget;
        QPointer<QDialog> shown;
        ulk::ScopedDialogAnswers answers([&](QDialog *dialog) {
            shown = dialog;
            if (windowGoes)
                delete window;
            return int(QDialog::Accepted);
        });
        // The dialog is a child of the window, so deleting the window deletes the dialog too. It
        // has to be on the heap for that, and for run() to delete it.
        auto *dialog = new QDialog(window);
        dialog->setWindowTitle("named");
        QString title;
        // The last argument is the result for a dialog that is gone. Seven is neither Accepted (1)
        // nor Rejected (0), so the test can tell it from a real answer.
        const int result = ulk::Dialogs::run(
            dialog, [&title](QDialog &ran) { title = ran.windowTitle(); }, 7);
        // The dialog is gone when run() returns, in one case deleted by run() and in the other by
        // its window.
        QVERIFY(!shown);
        QCOMPARE(result, windowGoes ? 7 : int(QDialog::Accepted));
        // The reader runs only on a dialog that still exists. In the other row it is skipped and
        // the title stays empty.
        QCOMPARE(title, windowGoes ? QString() : QString("named"));
        QCOMPARE(window.isNull(), windowGoes);
        // Without a reader; a window that went leaves the dialog parentless.
        QCOMPARE(ulk::Dialogs::run(new QDialog(window)), int(QDialog::Accepted));
        QVERIFY(!shown);
        // Frees the window in the row where it stays. In the other row the pointer is already
        // null, and deleting null does nothing.
        delete window;
    }

    void languageCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("de") << "de" << true;
        QTest::newRow("pt_BR") << "pt_BR" << true;
        // A code becomes part of a file name, as in zoruvor_de.qm, so dots and slashes are refused
        // before they can lead out of the language folder.
        QTest::newRow("path") << "../../etc/x" << false;
        QTest::newRow("slash") << "de/x" << false;
        QTest::newRow("upper") << "DE" << false;
        QTest::newRow("empty") << "" << false;
    }

    void languageCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(ulk::I18NSupport::isValidLanguageCode(code), valid);
        ulk::I18NSupport support;
        // The empty code is the one exception: it is not a valid code, but installing it succeeds.
        QCOMPARE(support.installTranslations(code), valid || code.isEmpty());
    }

    void interfaceLanguage()
    {
        ulk::I18NSupport support;
        // The starting value depends on the machine the test runs on, so only its form is checked.
        QVERIFY(ulk::I18NSupport::isValidLanguageCode(support.systemLanguage()));
        support.setSystemLanguage(QStringLiteral("de"));
        QCOMPARE(support.systemLanguage(), QString("de"));
        ulk::I18NSupport::registerInstance(&support);
        QCOMPARE(ulk::I18NSupport::instance(), &support);
        // The languages offered are English and those whose translation
        // lies in the language folder.
        QTemporaryDir folder;
        support.setLanguageSupportPath(folder.path());
        QComboBox box;
        support.populateSupportedLanguageComboBox(&box);
        // The folder is still empty, so English alone is offered; it needs no translation file.
        QCOMPARE(box.count(), 1);
        QCOMPARE(box.itemData(0).toString(), QString("en"));
        QFile translation(folder.filePath("zoruvor_de.qm"));
        // An empty file will do, because the list is made from file names.
        QVERIFY(translation.open(QIODevice::WriteOnly));
        translation.close();
        // Between "zoruvor_" and ".qm" this name leaves the code ".", which is not valid. The
        // count below therefore stays at two.
        QFile(folder.filePath("zoruvor_..qm")).open(QIODevice::WriteOnly);
        // Filling the same box again replaces its entries. If they were added to the old ones,
        // English would appear twice.
        support.populateSupportedLanguageComboBox(&box);
        QCOMPARE(box.count(), 2);
        QCOMPARE(box.itemData(0).toString(), QString("en"));
        QCOMPARE(box.itemData(1).toString(), QString("de"));
        QCOMPARE(box.itemText(1), QString("Deutsch"));
    }

    void instanceUnregistersItself()
    {
        {
            ulk::I18NSupport support;
            ulk::I18NSupport::registerInstance(&support);
        }
        // The registered object belongs to its creator. Its destructor must clear the static
        // pointer, or instance() would return a dead object.
        QVERIFY(!ulk::I18NSupport::instance());
    }

    void helpOpensTheIndexPage()
    {
        ulk::Help::instance()->init(ulk::HelpConfig("settings.ini", QSettings::IniFormat, "Help",
            "https://help.example/zoruvor2", "osx/index.html", false));
        QCOMPARE(ulk::Help::instance()->urlFor(QString(), QString()).toString(),
            QString("https://help.example/zoruvor2/osx/index.html"));
        // Sends https addresses to the openUrl slot below, so no browser starts. The handler is
        // global to the process and is removed right after the call.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        QVERIFY(ulk::Help::instance()->open(QString(), QString()));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(m_urls, QList<QUrl> {QUrl("https://help.example/zoruvor2/osx/index.html")});
        // Only web addresses are handed on.
        ulk::Help::instance()->init(
            ulk::HelpConfig("s", QSettings::IniFormat, "Help", "file:///etc", "passwd", false));
        QVERIFY(!ulk::Help::instance()->open(QString(), QString()));
    }

    void connectivityAnswerCanBeReplaced()
    {
        ulk::NetworkConnectivity connectivity;
        int asked = 0;
        ulk::NetworkConnectivity::setCheckFunction([&asked](int ms) {
            asked = ms;
            return false;
        });
        QVERIFY(!connectivity.check(5000));
        QCOMPARE(asked, 5000);
        ulk::NetworkConnectivity::setCheckFunction({});
        // With no function and no target set, the check falls back to whether a network interface
        // is online.
        QCOMPARE(connectivity.check(10), ulk::NetworkConnectivity::interfacesOnline());
    }

    void replyTimeoutAbortsASilentServer_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("after its time") << 200;
        // A time already past is no reason to wait for ever.
        QTest::newRow("negative time") << -1;
    }

    void replyTimeoutAbortsASilentServer()
    {
        QFETCH(int, ms);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // The connections are taken and kept but never answered, so the reply can end only through
        // the timeout.
        QList<QTcpSocket *> held;
        connect(&server, &QTcpServer::newConnection, this,
            [&]() { held << server.nextPendingConnection(); });
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(
            QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()))));
        auto *timeout = new ulk::NetworkReplyTimeout(reply, ms);
        // Waits with the event loop running, which the timeout needs in order to fire. The five
        // seconds are only the limit for a failure.
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 5000);
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        QVERIFY(timeout->hasTimedOut());
        delete reply;
    }

public slots:
    // Called by name through the meta-object, so it has to be a slot. It stands outside the
    // private slots because QtTest would otherwise take it for a test.
    void openUrl(const QUrl &url) { m_urls << url; }

private:
    QList<QUrl> m_urls;
};

QTEST_MAIN(TestPlatformServices)
#include "tst_platformservices.moc"
