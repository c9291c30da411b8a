// The application object and the process entry: the licence prompt, the
// start-up and shutdown order, command dispatch to the active window, the
// style sheet, the About box and help, and the report of an escaped error.

#include "app/Application.h"
#include "app/CommandIds.h"
#include "app/ProcessEntry.h"
#include "app/RulerWidget.h"
#include "app/StatusBar.h"
#include "app/StyledDialog.h"
#include "app/ZoruvorMenuBar.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "engine/ZoruvorTypes.h"
#include "platform/AboutDialog.h"
#include "platform/Dialogs.h"
#include "platform/EulaDialog.h"
#include "platform/Exception.h"
#include "platform/FileUtils.h"
#include "platform/HelpManager.h"
#include "platform/I18NSupport.h"
#include "platform/MenuBar.h"
#include "platform/QtMainWindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

#include "support/FileSizeLimit.h"

#include <memory>
#include <stdexcept>

namespace {

// Builds, runs and destroys real Application objects one after another in a single process, and
// checks what each leaves in the settings, the data files and the shared services. The tests share
// the user's stored settings and data files on disk, so init() puts those back to a known state
// before each test. Dialogs are answered by functions installed through ScopedDialogAnswers, which
// must be in place before the code that opens the dialog runs. Tests that need a second process
// start this same binary with --run-main, which makes main() run the program instead of the tests.
int s_argc = 1;
// QApplication keeps referring to argc and argv for as long as it lives, so both have static
// storage. The name is a writable array because argv is not const.
char s_program[] = "tst_application";
char *s_argv[] = {s_program, nullptr};

// QSettings cannot be copied, so this has to return a freshly built temporary. The format, scope
// and names must match those in seed(), or the tests would read another file than the one they
// wrote.
QSettings storedSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vornik"),
        QStringLiteral("vornik Zoruvor"));
}

// Stores one setting before an Application starts. An invalid QVariant stands for "never stored"
// and removes the key, which is how the licence tests make a first start.
void seed(const QString &key, const QVariant &value)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vornik"),
        QStringLiteral("vornik Zoruvor"));
    if (value.isValid())
        settings.setValue(key, value);
    else
        settings.remove(key);
    // Writes the change to disk now, so that a second process started by a test reads it too.
    settings.sync();
}

// Only builds the path; neither the folder nor the file is created.
QString dataFile(const QString &name)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("vornik/vornik Zoruvor/") + name);
}

// A copy of what a message box showed, taken while the box still exists, because the checks run
// after it is gone. It is filled by position, so the order of the fields matters.
struct Answer
{
    QString title;
    QString text;
    int buttons = 0;
    int icon = 0;
};

// Answers every licence prompt with answer and counts them.
struct LicenseAnswers
{
    int answer = QDialog::Accepted;
    int asked = 0;
    QStringList titles;
    QString shownPath;

    // The returned function holds a pointer to this object, so the object must outlive the
    // ScopedDialogAnswers that uses it. The tests declare it first for that reason. Dialogs other
    // than the licence prompt are rejected and not counted.
    ulk::Dialogs::ExecFunction function()
    {
        return [this](QDialog *dialog) {
            if (auto *eula = qobject_cast<ulk::EulaDialog *>(dialog)) {
                ++asked;
                titles = eula->titles();
                shownPath = eula->currentPath();
                return answer;
            }
            // The cast keeps both return statements at type int; the lambda's return type is
            // deduced and would otherwise conflict.
            return int(QDialog::Rejected);
        };
    }
};

// Stands in for a document window: it notes each command that is dispatched to it, in order, and
// carries none of them out.
class RecordingWindow : public orq::QtMainWindow
{
public:
    QList<QPair<int, QAction *>> commands;
    void dispatchAction(int actionId, QAction *action) override
    {
        commands.append(qMakePair(actionId, action));
    }
};

// Throws out of an event handler, so that the error has to travel through the running event loop.
// Other events than QEvent::User go to QObject, so the object can be created and destroyed as
// usual.
class Thrower : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw ulk::Exception(
                QStringLiteral("Cannot go on with %1."), QStringLiteral("the test"));
        return QObject::event(event);
    }
};

} // namespace

// Qt Test runs the private slots as tests in the order of their declaration. A slot whose name
// ends in _data supplies the rows for the test of the same name.
class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. The platform must be chosen before the first Application is
    // built, and child processes started with QProcess inherit the variable, so they need no
    // display either.
    void initTestCase()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        registerDataStructures();
    }

    // Runs before each test and before each data row. With the licence accepted for 2.0.0, a test
    // that does not change the key gets no prompt. The data files are removed so that a file found
    // later was written during the test itself.
    void init()
    {
        seed(QStringLiteral("/general/HasLicenseAccepted"), QStringLiteral("2.0.0"));
        seed(QStringLiteral("MainSettings/ShowTutorial"), false);
        // QFile::remove does not delete a folder, so a test that puts a folder at this path has to
        // clear it away itself.
        QFile::remove(dataFile(QStringLiteral("bookmarks.dat")));
        QFile::remove(dataFile(QStringLiteral("presets.dat")));
    }

    // Each row gives the stored version and the user's answer, then whether a prompt is expected,
    // what is stored afterwards and whether the application counts as declined.
    void licensePrompt_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<bool>("declined");
        QTest::newRow("first start, accepted")
            << QVariant() << int(QDialog::Accepted) << true << "2.0.0" << false;
        // "NotAccepted" is also the default that licensePrompt() reads with, so this row passes
        // whether the key holds that word or is absent.
        QTest::newRow("first start, declined")
            << QVariant() << int(QDialog::Rejected) << true << "NotAccepted" << true;
        QTest::newRow("older version accepted")
            << QVariant("1.5.2") << int(QDialog::Accepted) << true << "2.0.0" << false;
        // Declining must not wipe the record of the earlier consent: 1.5.2 goes in and 1.5.2 is
        // still there afterwards.
        QTest::newRow("older version, declined keeps it")
            << QVariant("1.5.2") << int(QDialog::Rejected) << true << "1.5.2" << true;
        // The answer is Rejected on purpose. If a prompt did appear, it would be counted and the
        // start would end as declined, so the row proves that none was shown.
        QTest::newRow("this version accepted before")
            << QVariant("2.0.0") << int(QDialog::Rejected) << false << "2.0.0" << false;
    }

    void licensePrompt()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QString, storedAfter);
        QFETCH(bool, declined);
        seed(QStringLiteral("/general/HasLicenseAccepted"), stored);
        LicenseAnswers answers;
        answers.answer = answer;
        // Installed before the Application is built, because the prompt opens inside its
        // constructor; the count is checked right after construction.
        ulk::ScopedDialogAnswers scope(answers.function());
        {
            Application app(s_argc, s_argv);
            QCOMPARE(app.applicationVersion(), QString("2.0.0"));
            QCOMPARE(answers.asked, asked ? 1 : 0);
            QCOMPARE(app.isLicenseDeclined(), declined);
            // Without a prompt the recorded titles and path stay empty, so they are compared only
            // for rows that expect one.
            if (asked) {
                QCOMPARE(answers.titles, (QStringList {"English", "German"}));
                QCOMPARE(answers.shownPath, QString(":/Legal/vornikEula_en.html"));
            }
        }
        const QString key = QStringLiteral("/general/HasLicenseAccepted");
        // Read after the inner block, when the Application is destroyed, so this is the value that
        // outlasts the run.
        QCOMPARE(storedSettings().value(key, "NotAccepted").toString(), storedAfter);
    }

    void germanInterfaceShowsTheGermanLicenseFirst()
    {
        seed(QStringLiteral("/general/HasLicenseAccepted"), QVariant());
        seed(QStringLiteral("/general/UILanguage"), QStringLiteral("de"));
        LicenseAnswers answers;
        ulk::ScopedDialogAnswers scope(answers.function());
        {
            Application app(s_argc, s_argv);
            QCOMPARE(ulk::I18NSupport::instance()->systemLanguage(), QString("de"));
        }
        // init() does not reset the language, so it is removed here. This comes before the last
        // comparison because a failed QCOMPARE returns at once and would leave German set for the
        // tests that follow.
        seed(QStringLiteral("/general/UILanguage"), QVariant());
        QCOMPARE(answers.shownPath, QString(":/Legal/vornikEula_de.html"));
    }

    void declinedLicenseEndsBeforeAnyWindow()
    {
        seed(QStringLiteral("/general/HasLicenseAccepted"), QVariant());
        LicenseAnswers answers;
        answers.answer = QDialog::Rejected;
        ulk::ScopedDialogAnswers scope(answers.function());
        // A local copy, so that s_argc keeps its value for the tests that follow.
        int argc = s_argc;
        QCOMPARE(VORNIK_main(argc, s_argv), 0);
        QCOMPARE(answers.asked, 1);
        // Only one application object may exist at a time, so a leftover one would also break the
        // next test.
        QVERIFY(!QCoreApplication::instance());
        // Nothing ran, so nothing is written over the user's data.
        QVERIFY(!QFile::exists(dataFile(QStringLiteral("bookmarks.dat"))));
    }

    // A second start while the licence is still asked: its hand-over waits
    // for the answer and then only raises the first start's window.
    void handOverWaitsForTheLicence()
    {
        // Version 1.0.0 is older than 2.0.0, so the first start has to ask again and stays inside
        // its constructor while the second process runs.
        seed(QStringLiteral("/general/HasLicenseAccepted"), QStringLiteral("1.0.0"));
        // Starts at -1, as does secondExit, so that the checks fail if the prompt never came and
        // the lambda never ran.
        int windowsWhileAsked = -1;
        int secondExit = -1;
        int handedOver = 0;
        Application *application = nullptr;
        QMetaObject::Connection counting;
        ulk::ScopedDialogAnswers scope([&](QDialog *dialog) {
            if (!qobject_cast<ulk::EulaDialog *>(dialog))
                return int(QDialog::Rejected);
            // The constructor has not returned yet, so the pointer application is still null here
            // and the object is reached through instance().
            auto *app = orq::QtSingleApplication::instance();
            counting = connect(
                app, &orq::QtSingleApplication::messageReceived, [&handedOver] { ++handedOver; });
            QProcess second;
            // The second start is this same binary; --run-main sends it to VORNIK_main instead of
            // the tests.
            second.setProgram(QCoreApplication::applicationFilePath());
            second.setArguments({QStringLiteral("--run-main")});
            // The wait that follows must keep this process's events running. A blocking
            // waitForFinished() would stop the first start from receiving the message that the
            // second one sends.
            second.start();
            // The licence dialog's own loop runs meanwhile.
            (void)QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 15000);
            secondExit = second.exitCode();
            (void)QTest::qWaitFor([&] { return handedOver > 0; }, 5000);
            // Gives a wrongly early reaction to the message the chance to open its window before
            // the windows are counted.
            QCoreApplication::processEvents();
            windowsWhileAsked = app->mainWindows().size();
            return int(QDialog::Accepted);
        });
        application = new Application(s_argc, s_argv);
        // Declared after the counters, so the application is destroyed before them; the connected
        // lambda refers to handedOver.
        std::unique_ptr<Application> owner(application);
        QCOMPARE(secondExit, 0);
        QCOMPARE(handedOver, 1);
        QCOMPARE(windowsWhileAsked, 0);
        // Initialising alone opens no window, even after pending events are handled. The window
        // comes only once exec() runs.
        application->initApplication();
        QCoreApplication::processEvents();
        QVERIFY(application->mainWindows().isEmpty());

        // The event loop's start opens the one window; the held hand-over
        // finds it and adds none.
        int windowsAtStart = -1;
        // Each zero timer fires in a later pass of the event loop than the one that set it. Work
        // queued at the start therefore gets its turn before the windows are counted, and the exit
        // comes one pass later still.
        QTimer::singleShot(0, application, [&] {
            QTimer::singleShot(0, application, [&] {
                windowsAtStart = application->mainWindows().size();
                QTimer::singleShot(0, application, [] { QCoreApplication::exit(0); });
            });
        });
        QCOMPARE(application->exec(), 0);
        QCOMPARE(windowsAtStart, 1);
    }

    void ownedObjectsAndShutdown()
    {
        {
            Application app(s_argc, s_argv);
            QVERIFY(app.taskManager);
            QVERIFY(app.settingsStore);
            // The application owns both objects through smart pointers, while ZoruvorServices
            // hands out plain pointers to the same ones. They must therefore be cleared when the
            // application goes, which is checked after the block.
            QCOMPARE(ZoruvorServices::taskManager(), app.taskManager.get());
            QCOMPARE(ZoruvorServices::settings(), app.settingsStore.get());
            QCOMPARE(app.settingsStore->settings(), app.settings());
            QVERIFY(ulk::MenuBar::sharedMenuBar());
            QVERIFY(ulk::I18NSupport::instance());
            QCOMPARE(app.organizationName(), QString("vornik"));
            QCOMPARE(app.applicationName(), QString("vornik Zoruvor"));
            QVERIFY(!app.styleSheet().isEmpty());
            app.initApplication();
            QVERIFY(ulk::MenuBar::sharedMenuBar()->action(CommandIds::New));
            QVERIFY(ulk::MenuBar::sharedMenuBar()->menu(CommandIds::FileMenu));
        }
        // Null and not merely unused: the next Application in this process must not meet pointers
        // to objects of the last one.
        QVERIFY(!ZoruvorServices::taskManager());
        QVERIFY(!ZoruvorServices::settings());
        QVERIFY(!ulk::MenuBar::sharedMenuBar());
        QVERIFY(!ulk::I18NSupport::instance());
        // The instance that ran writes the data files at shutdown.
        QVERIFY(QFile::exists(dataFile(QStringLiteral("bookmarks.dat"))));
    }

    void secondStartWritesNoDataFiles()
    {
        Application app(s_argc, s_argv);
        QVERIFY(!app.isRunning());
        app.initApplication();
        // Set up before the second process starts, so that its message cannot be missed.
        QSignalSpy received(&app, &orq::QtSingleApplication::messageReceived);
        QProcess second;
        second.setProgram(QCoreApplication::applicationFilePath());
        second.setArguments({QStringLiteral("--run-main"), QStringLiteral("/tmp/some.smx")});
        second.start();
        QVERIFY(second.waitForStarted());
        // QTRY keeps handling events while it waits, which lets this instance take the message;
        // the second process can then finish.
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 15000);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(received.count(), 1);
        // Only the document path is handed over; the --run-main switch is not part of the message.
        QCOMPARE(received.first().first().toStringList(), QStringList {"/tmp/some.smx"});
        // The first instance is still alive and writes its files only at shutdown, so a file found
        // here could only come from the second process.
        QVERIFY(!QFile::exists(dataFile(QStringLiteral("bookmarks.dat"))));
        QTRY_COMPARE(app.mainWindows().size(), 1); // the document's window
        // Windows have to be gone before the application object is, so the ones still open are
        // deleted while app exists.
        qDeleteAll(app.mainWindows());
    }

    // A document handed over that cannot be read leaves no empty window.
    void unreadableHandedOverDocumentLeavesNoWindow()
    {
        Application app(s_argc, s_argv);
        QVERIFY(!app.isRunning());
        app.initApplication();
        QStringList messages;
        ulk::ScopedDialogAnswers scope([&messages](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                messages.append(box->text());
            // Dismisses whatever dialog opens, so that the failed load ends without waiting for a
            // user.
            return ulk::Dialogs::cancelAnswer(dialog);
        });
        app.newMainWindow();
        QCOMPARE(app.mainWindows().size(), 1);
        QTemporaryFile broken;
        QVERIFY(broken.open());
        broken.write("not a document");
        // Closing flushes the text to disk, but the file itself stays until the QTemporaryFile is
        // destroyed.
        broken.close();
        app.openDocument(broken.fileName());
        QCOMPARE(messages.size(), 1);
        // One window was open before, so the count must be one again. It is polled, which allows a
        // window opened for the document to go away slightly later.
        QTRY_COMPARE(app.mainWindows().size(), 1);
        qDeleteAll(app.mainWindows());
    }

    void unreadDataFileIsToldOnce()
    {
        // Makes a folder where the data file belongs, so that reading it as a file is bound to
        // fail.
        QVERIFY(QDir().mkpath(dataFile(QStringLiteral("bookmarks.dat"))));
        QStringList told;
        {
            ulk::ScopedDialogAnswers scope([&told](QDialog *dialog) {
                if (auto *box = qobject_cast<QMessageBox *>(dialog))
                    told << box->text();
                return int(QMessageBox::Ok);
            });
            Application app(s_argc, s_argv);
            app.initApplication();
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().contains(QStringLiteral("bookmarks.dat"))
                    && told.first().contains(QStringLiteral("will not be kept")),
                qPrintable(told.first()));
            app.settingsStore->bookmarks.clear();
        }
        // Nothing more at shutdown, and the folder in the file's place stays.
        QCOMPARE(told.size(), 1);
        QVERIFY(QFileInfo(dataFile(QStringLiteral("bookmarks.dat"))).isDir());
        // The folder has to go before the second run, and init() could not remove it for later
        // tests. The second run then also shows that a missing bookmarks.dat is not reported as an
        // error.
        QDir(dataFile(QStringLiteral("bookmarks.dat"))).removeRecursively();

        // All files read: nothing to tell.
        told.clear();
        {
            ulk::ScopedDialogAnswers scope([&told](QDialog *dialog) {
                if (auto *box = qobject_cast<QMessageBox *>(dialog))
                    told << box->text();
                return int(QMessageBox::Ok);
            });
            Application app(s_argc, s_argv);
            app.initApplication();
        }
        // Checked after the application is destroyed, so a message at shutdown would be caught as
        // well.
        QVERIFY2(told.isEmpty(), qPrintable(told.join("; ")));
    }

    void failedShutdownWriteIsTold()
    {
        {
            // A first run writes the data files.
            Application app(s_argc, s_argv);
            app.initApplication();
        }
        const QString path = dataFile(QStringLiteral("bookmarks.dat"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // The file must be longer than the 256 bytes allowed below; otherwise the limit might not
        // stop the write, and a file cut short might go unnoticed.
        QVERIFY(before.size() > 256);

        QStringList told;
        ulk::ScopedDialogAnswers scope([&told](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                told << box->text();
            return int(QMessageBox::Ok);
        });
        // Held by pointer so that the test decides when shutdown happens, namely inside the block
        // that limits the file size.
        auto app = std::make_unique<Application>(s_argc, s_argv);
        app->initApplication();
        QVERIFY(told.isEmpty());
        // Adds "Mine 0" to "Mine 19", so the new contents differ from the saved ones and do not
        // fit within the limit.
        for (int i = 0; i < 20; ++i)
            app->settingsStore->bookmarks.insert(QStringLiteral("Mine %1").arg(i), Bookmark());
        {
            // The program ends with the disk "full".
            FileSizeLimit limit(256);
            QVERIFY(limit.isActive());
            // Shutdown and its writing happen here. The limit ends with the block, so the rest of
            // the test can write normally.
            app.reset();
        }
        // One message has to name the file and give the system's reason; "large" matches the usual
        // wording "File too large".
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QStringLiteral("could not be saved"))
                && told.first().contains(QStringLiteral("bookmarks.dat"))
                && told.first().contains(QStringLiteral("large"), Qt::CaseInsensitive),
            qPrintable(told.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The failed write must leave the old file as it was, byte for byte, and not a partial new
        // one.
        QCOMPARE(file.readAll(), before);
    }

    void commandsReachTheActiveWindow()
    {
        Application app(s_argc, s_argv);
        app.initApplication();
        QAction *exportAction = ulk::MenuBar::sharedMenuBar()->action(CommandIds::ExportAsImage);
        QVERIFY(exportAction);

        // No window: the command is swallowed.
        exportAction->trigger();

        auto *first = new RecordingWindow;
        auto *second = new RecordingWindow;
        first->show();
        second->show();
        second->activateWindow();
        // Activation arrives through events and dispatch goes by the active window, so triggering
        // before this wait could reach the wrong window or none.
        QVERIFY(QTest::qWaitForWindowActive(second));
        exportAction->trigger();
        QCOMPARE(second->commands.size(), 1);
        QCOMPARE(second->commands.first().first, int(CommandIds::ExportAsImage));
        QCOMPARE(second->commands.first().second, exportAction);
        QVERIFY(first->commands.isEmpty());

        // A dialog of the window does not take the commands away from it.
        first->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(first));
        // The dialog becomes the active window, but its parent is the main window, which still has
        // to count as the active one for commands.
        auto *dialog = new QDialog(first);
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(app.activeMainWindow(), first);
        // The first window has recorded nothing so far, so a single entry holding Undo shows that
        // this command alone reached it.
        ulk::MenuBar::sharedMenuBar()->action(CommandIds::Undo)->trigger();
        QCOMPARE(first->commands.size(), 1);
        QCOMPARE(first->commands.first().first, int(CommandIds::Undo));
        dialog->close();
        // Deletes the dialog too, since it is a child of this window.
        delete first;
        delete second;
        QVERIFY(app.mainWindows().isEmpty());
        QVERIFY(!app.activeMainWindow());
    }

    void styleSheetIsAppliedCollapsed()
    {
        // Static because a Qt message handler is a plain function pointer: the lambda cannot
        // capture anything, so it needs a variable it can reach without capture. It keeps its
        // contents between calls, hence the clear().
        static QStringList warnings;
        warnings.clear();
        // Puts the previous handler back in its destructor, so it is restored even when a failed
        // check returns early from the test.
        struct Handler
        {
            QtMessageHandler previous
                = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &,
                                             const QString &message) { warnings.append(message); });
            ~Handler() { qInstallMessageHandler(previous); }
        };
        {
            // Declared before the application and so destroyed after it, which means messages from
            // start-up and shutdown are both collected.
            Handler handler;
            Application app(s_argc, s_argv);
            const QString sheet = app.styleSheet();
            QCOMPARE(sheet, Application::stylesheetWithPath(":/styles/dark_style_osx.css"));
            QVERIFY(!sheet.contains(QLatin1Char('\n')));
            QVERIFY(!sheet.contains(QStringLiteral("  ")));

            // Every picture it names is compiled in.
            const QRegularExpression url(QStringLiteral("url\\((:/[^)]+)\\)"));
            // For "url(:/a/b.png)" the captured part is ":/a/b.png". Paths under :/toolbar/ are
            // left out of the check.
            for (auto it = url.globalMatch(sheet); it.hasNext();) {
                const QString path = it.next().captured(1);
                if (!path.startsWith(QStringLiteral(":/toolbar/")))
                    QVERIFY2(QFile::exists(path), qPrintable(path));
            }

            // A styled dialog takes the dark look, another dialog does not.
            QDialog styled;
            styled.setProperty("styleable", true);
            auto *styledLabel = new QLabel(QStringLiteral("text"), &styled);
            QDialog plain;
            auto *plainLabel = new QLabel(QStringLiteral("text"), &plain);
            styled.show();
            plain.show();
            QCOMPARE(styledLabel->palette().color(QPalette::WindowText), QColor("#dedede"));
            QCOMPARE(styledLabel->font().pixelSize(), 10);
            QVERIFY(plainLabel->palette().color(QPalette::WindowText) != QColor("#dedede"));

            // Dialogs set "styleable" after building their contents; those
            // contents take the look all the same.
            StyledDialog late(nullptr);
            // Created before the property is set, which is the order this part of the test is
            // about.
            auto *browser = new QTextBrowser(&late);
            late.setProperty("styleable", true);
            late.show();
            QScrollBar *bar = browser->verticalScrollBar();
            QCOMPARE(bar->sizeHint().width(), 12);
            QCOMPARE(browser->font().pixelSize(), 10);

            // A message box inside a styled dialog takes the 12-pixel text.
            QMessageBox box(QMessageBox::Information, "t", "message", QMessageBox::Ok, &styled);
            box.show();
            // This is the object name Qt itself gives to the text label of a message box; the null
            // check stops the test if the label is not found.
            auto *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(text);
            QCOMPARE(text->font().pixelSize(), 12);
        }
        // Qt does not fail on a style sheet it cannot parse; it only logs a warning. Searching the
        // log is therefore how a syntax error is noticed.
        for (const QString &warning : warnings)
            QVERIFY2(!warning.contains(QStringLiteral("parse"), Qt::CaseInsensitive),
                qPrintable(warning));
    }

    void styleSheetLooks()
    {
        Application app(s_argc, s_argv);
        // Without the effects a tool tip is fully shown as soon as it is asked for, which the
        // visibility check below relies on.
        QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
        QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
        StyledDialog dialog(nullptr);
        dialog.setProperty("styleable", true);
        auto *layout = new QVBoxLayout(&dialog);
        auto *edit = new QTextEdit;
        auto *button = new QPushButton(QStringLiteral("OK"));
        layout->addWidget(edit);
        layout->addWidget(button);
        dialog.resize(300, 300);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // A text edit is a scroll area too, but keeps the look of the edits.
        const QImage picture = edit->grab().toImage();
        // The edit is empty, so its centre shows the plain background, and the leftmost pixel at
        // half height shows the border.
        QCOMPARE(QColor(picture.pixel(edit->width() / 2, edit->height() / 2)), QColor("#535353"));
        QCOMPARE(QColor(picture.pixel(0, edit->height() / 2)), QColor(Qt::black));

        // Tool tips are dark inside the scopes only.
        QWidget outside;
        outside.show();
        // Shows a tip for the given widget and returns its text colour. The tip's class is private
        // to Qt, so it is found by name among all widgets. If no tip is visible the colour stays
        // invalid, which is why the plain tip is checked for validity before it is compared.
        auto tipTextColour = [](QWidget *owner) {
            QToolTip::showText(owner->mapToGlobal(QPoint(2, 2)), QStringLiteral("tip"), owner);
            QColor colour;
            for (QWidget *widget : QApplication::allWidgets()) {
                if (widget->inherits("QTipLabel") && widget->isVisible())
                    colour = widget->palette().color(QPalette::WindowText);
            }
            QToolTip::hideText();
            return colour;
        };
        QCOMPARE(tipTextColour(button), QColor("#dedede"));
        const QColor plainTip = tipTextColour(&outside);
        QVERIFY(plainTip.isValid());
        QVERIFY(plainTip != QColor("#dedede"));

        // The status bar takes the light weight in both modes.
        QLabel *label = new QLabel(QStringLiteral("light"), &dialog);
        // Applies the style sheet without the label being shown; the same is done for the status
        // bar and the ruler.
        label->ensurePolished();
        StatusBar bar;
        for (bool fullScreen : {false, true}) {
            // Polished again after each switch, so the weight read next belongs to the mode just
            // set.
            bar.setFullScreenMode(fullScreen);
            bar.ensurePolished();
            QCOMPARE(bar.font().weight(), label->font().weight());
            QVERIFY(bar.font().weight() < QFont::Normal);
        }

        // The rulers take the sheet's colours.
        RulerWidget ruler(RulerWidget::Horizontal);
        ruler.ensurePolished();
        QCOMPARE(ruler.penColor(), QColor("#dedede"));
        QCOMPARE(ruler.backgroundColor(), QColor("#343434"));
    }

    void stylesheetWithPathCollapsesWhiteSpace()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        // Each run of spaces, tabs and newlines becomes one space, and the newline at the end is
        // dropped: "{\n    color: red;\n\tmargin:  2px;" turns into "{ color: red; margin: 2px;".
        file.write("QLabel {\n    color: red;\n\tmargin:  2px;\n}\n\n  QPushButton { }\n");
        file.close();
        QCOMPARE(Application::stylesheetWithPath(file.fileName()),
            QString("QLabel { color: red; margin: 2px; } QPushButton { }"));
        // A file that cannot be opened gives an empty sheet and no error.
        QCOMPARE(Application::stylesheetWithPath(QStringLiteral("/no/such/file.css")), QString());
    }

    void aboutBoxAndHelp()
    {
        Application app(s_argc, s_argv);
        app.initApplication();
        QString name, version, credits, years;
        // Copies the values while the dialog exists. The comparisons directly after the emit rely
        // on the request being handled before emit returns.
        ulk::ScopedDialogAnswers scope([&](QDialog *dialog) {
            if (auto *about = qobject_cast<ulk::AboutDialog *>(dialog)) {
                name = about->fullProductName();
                version = about->productVersion();
                credits = about->creditsPath();
                years = about->copyrightYears();
            }
            return int(QDialog::Accepted);
        });
        emit ulk::HelpManager::instance()->requestAboutDialog();
        QCOMPARE(name, QString("vornik Zoruvor"));
        QCOMPARE(version, QString("2.0.0"));
        QCOMPARE(credits, QString(":/productinfo/Credits.html"));
        QVERIFY(QFile::exists(credits));
        QVERIFY(QFile::exists(":/productinfo/spiralum_about.jpg"));
        QVERIFY(!years.isEmpty());

        // Sends https addresses to the openUrl slot, so the test sees the address and no browser
        // is started.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        m_urls.clear();
        emit ulk::HelpManager::instance()->requestHelpDialog();
        // Taken off before the checks, so a failure cannot leave the handler set. The second
        // request below also needs it gone, to meet a system without a browser.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(m_urls.size(), 1);
        QCOMPARE(m_urls.first().toString(),
            QString("https://help.vornik.example/zoruvor2/osx/index.html"));

        // No browser (the offscreen platform has none): the user is told.
        QStringList told;
        // The earlier scope is still alive; from here on this later one gives the answers.
        ulk::ScopedDialogAnswers noBrowser([&told](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                told.append(box->text());
            return int(QMessageBox::Ok);
        });
        emit ulk::HelpManager::instance()->requestHelpDialog();
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().contains(QStringLiteral("https://help.vornik.example/zoruvor2/")));
    }

    // The kind selects what the guarded function does in escapedErrorsAreReported(); an empty text
    // means that no message box may appear.
    void escapedErrorsAreReported_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("message with a place marker")
            << 0 << -1 << "The file x.smx could not be read.";
        QTest::newRow("message without a marker") << 1 << -1 << "Nothing to put in.";
        QTest::newRow("any other exception") << 2 << -1
                                             << "An unexpected and unrecoverable problem has "
                                                "occurred. You may need to re-install the "
                                                "application";
        QTest::newRow("thrown in an event handler") << 3 << -1 << "Cannot go on with the test.";
        QTest::newRow("no exception") << 4 << 5 << "";
    }

    void escapedErrorsAreReported()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QString, text);
        QList<Answer> boxes;
        ulk::ScopedDialogAnswers scope([&boxes](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            if (box)
                boxes.append({box->windowTitle(), box->text(), int(box->standardButtons()),
                    int(box->icon())});
            return int(QMessageBox::Ok);
        });
        int argc = s_argc;
        // The function given to runGuarded either throws or returns the exit status. A thrown
        // error must turn into one message box and the status -1, while a plain return value
        // passes through unchanged.
        const int result = ProcessEntry::runGuarded(argc, s_argv, [kind](int &argc, char **argv) {
            switch (kind) {
            case 0:
                throw ulk::Exception(
                    QStringLiteral("The file %1 could not be read."), QStringLiteral("x.smx"));
            case 1:
                // The text has no place for the second argument, so "hint" must not appear in the
                // message.
                throw ulk::Exception(QStringLiteral("Nothing to put in."), QStringLiteral("hint"));
            case 2:
                // "boom" must not reach the user: an exception of another type gets the general
                // text.
                throw std::runtime_error("boom");
            case 3: {
                Application app(argc, argv);
                app.initApplication();
                // Declared after the application, so it is destroyed first while the error
                // unwinds. The application goes as well, and the message box therefore needs a new
                // one.
                Thrower thrower;
                // The event waits in the queue until exec() runs, so the throw happens inside the
                // loop. The queue owns the event, which is why it is made with new.
                QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
                return app.exec();
            }
            default:
                return 5;
            }
        });
        QCOMPARE(result, status);
        QVERIFY(!QCoreApplication::instance()); // the fresh application went too
        if (text.isEmpty()) {
            QVERIFY(boxes.isEmpty());
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QString("An error has occurred."));
        QCOMPARE(boxes.first().text, text);
        QCOMPARE(boxes.first().buttons, int(QMessageBox::Ok));
        QCOMPARE(boxes.first().icon, int(QMessageBox::Critical));
    }

    // No answers are installed here, so the built-in ones for a run without a display apply. Each
    // call must return at once with a harmless result such as No, Cancel or an empty file name;
    // one that waited for a user would hang the run.
    void headlessDialogsAreCancelledAtOnce()
    {
        Application app(s_argc, s_argv);
        QVERIFY(ulk::Dialogs::isHeadless());
        QCOMPARE(ulk::Dialogs::question(nullptr, "t", "q"), QMessageBox::No);
        QCOMPARE(ulk::FileUtils::displaySaveFileMessage(nullptr, "doc", QPixmap()),
            int(QMessageBox::Cancel));
        QCOMPARE(ulk::Dialogs::information(nullptr, "t", "i"), QMessageBox::Ok);
        QCOMPARE(ulk::FileUtils::getOpenFileName(nullptr, "Open", "*.smx", nullptr), QString());
        QDialog dialog;
        QCOMPARE(ulk::Dialogs::exec(&dialog), int(QDialog::Rejected));
    }

public slots:
    // Called by name through QDesktopServices, so it must stay a slot taking a QUrl. It is public
    // because Qt Test would run a private slot as a test.
    void openUrl(const QUrl &url) { m_urls.append(url); }

private:
    QList<QUrl> m_urls;
};

// Written by hand because the tests create their own Application objects, and an application made
// here would collide with them.
int main(int argc, char **argv)
{
    // Decided before any test object exists, so a child process behaves as the real program and
    // does not run the tests again.
    if (argc > 1 && qstrcmp(argv[1], "--run-main") == 0)
        return VORNIK_main(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
