/*
 * Runs the document commands against a real window and model, while code answers the dialogs they
 * open. init() builds the window, model and commands afresh for each test and cleanup() takes them
 * down. A typical test writes a file through a separate model, queues its answers, calls a
 * command, and then compares the file's bytes, the model, the window's path and modified flag, and
 * the recent documents. That list belongs to the application object, which main() creates before
 * the tests and which outlives each of them.
 */
#include "app/Application.h"
#include "app/DocumentCommands.h"
#include "engine/ZoruvorModel.h"
#include "platform/Dialogs.h"
#include "platform/QtMainWindow.h"
#include "platform/QtSingleApplication.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/JuliaType.h"
#include "support/OutputTestEnvironment.h"

#include <QBuffer>
#include <QDataStream>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// One dialog as it was asked; text stays empty for a dialog that is not a message box.
struct Shown
{
    QString title;
    QString text;
};

// Answers the questions in turn (then cancels) and the file dialogs from a
// list of (path, filter); records what was asked.
class Answers
{
public:
    // An empty path cancels the file dialog, and an empty filter keeps the one the command
    // offered.
    struct FileAnswer
    {
        QString path;
        QString filter;
    };

    Answers()
        : m_scope(
            [this](QDialog *dialog) {
                auto *box = qobject_cast<QMessageBox *>(dialog);
                shown.append({dialog->windowTitle(), box ? box->text() : QString()});
                // A mere notice has Ok as its single button. It is answered without taking a
                // reply, so an error message does not shift the queue meant for real questions.
                if (box && box->standardButtons() == QMessageBox::Ok)
                    return int(QMessageBox::Ok);
                if (!replies.isEmpty())
                    return replies.takeFirst();
                return ulk::Dialogs::cancelAnswer(dialog);
            },
            [this](const ulk::Dialogs::FileRequest &request) {
                requests.append(request);
                // Copied as text at once: the request holds a pointer, and the string behind it
                // may be overwritten a few lines below.
                offeredFilters.append(request.selectedFilter ? *request.selectedFilter : QString());
                if (files.isEmpty())
                    return QString();
                const FileAnswer a = files.takeFirst();
                // The chosen filter goes back through the pointer, as a real file dialog reports
                // it; the tests use this to pick the format.
                if (request.selectedFilter && !a.filter.isEmpty())
                    *request.selectedFilter = a.filter;
                return a.path;
            })
    { }

    QStringList titles() const
    {
        QStringList list;
        for (const Shown &s : shown)
            list.append(s.title);
        return list;
    }

    QList<int> replies;
    QList<FileAnswer> files;
    QList<Shown> shown;
    QList<ulk::Dialogs::FileRequest> requests;
    QStringList offeredFilters;

private:
    // Declared after the lists, so it is built after them and destroyed before them. Its handlers
    // hold a pointer to this object and must not meet lists that are already gone.
    ulk::ScopedDialogAnswers m_scope;
};

const QString Current = QString::fromLatin1(DocumentCommands::CurrentFormatFilter);
const QString Obsolete = QString::fromLatin1(DocumentCommands::ObsoleteFormatFilter);

// Differs from a default Position, which the tests use as the "changed" or "reset" counterpart.
Position somewhere()
{
    Position p;
    p.center = QPointF(-0.743643887037151, 0.13182590420533);
    p.zoom = 3.25;
    p.angle = 30.0;
    return p;
}

// QDataStream reads big-endian, so the bytes "frac" (66 72 61 63) give 0x66726163. Any other
// start, or data too short for it, returns -12345, which no test expects as a version.
qint32 versionOf(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    qint32 magic = 0;
    qint32 version = 0;
    stream >> magic >> version;
    return magic == 0x66726163 ? version : -12345;
}

// Reads the last 8 bytes as two 32-bit numbers, width first: 00 00 04 00 00 00 03 00 is 1024 x
// 768. This makes sense just for version 200, since version 100 does not keep the size.
QSize trailingSize(const QByteArray &bytes)
{
    QDataStream stream(bytes.right(8));
    qint32 w = 0;
    qint32 h = 0;
    stream >> w >> h;
    return QSize(w, h);
}

} // namespace

class TestDocumentCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveAsThenOpenRoundTrip_data();
    void saveAsThenOpenRoundTrip();
    void obsoleteFormatQuestion();
    void windowGoneDuringTheObsoleteFormatQuestion();
    void saveChangesQuestion_data();
    void saveChangesQuestion();
    void revert();
    void revertQuestionLooksLikeTheProgramsOwn();
    void newKeepsTheHistory();
    void unreadableAndUnwritableDocuments();
    void fullDiskKeepsTheSavedDocument_data();
    void fullDiskKeepsTheSavedDocument();
    void shareWritesAnObsoleteCopyOnly();
    void newThroughTheGallery_data();
    void newThroughTheGallery();

private:
    void modify();
    QString savedDocument(const QString &name, int kind);

    std::unique_ptr<OutputTestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Guarded pointers, because a test may delete the window in the middle of a command. The model
    // and the commands are made with the window and go with it, so cleanup() deletes the window
    // alone.
    QPointer<orq::QtMainWindow> m_window;
    QPointer<ZoruvorModel> m_model;
    QPointer<DocumentCommands> m_commands;
};

void TestDocumentCommands::init()
{
    m_env = std::make_unique<OutputTestEnvironment>();
    m_dir = std::make_unique<QTemporaryDir>();
    // The application keeps its list from one test to the next, so entries of an earlier test
    // would upset the comparisons.
    orq::QtSingleApplication::instance()->clearRecentFiles();
    m_window = new orq::QtMainWindow;
    m_model = new ZoruvorModel(m_window);
    // As the main window: every history step marks the document modified.
    connect(m_model, &ZoruvorModel::navigationChanged, m_window,
        [w = m_window.data()] { w->setWindowModified(true); });
    m_commands = new DocumentCommands(m_window, m_model);
    // A fixed picture stands in for a rendered one; the share test recognizes it by its size of 40
    // x 30.
    m_commands->setImageSource([] {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    });
    // Qt shows the modified mark at [*] and warns when a title without it is marked modified.
    m_window->setWindowTitle(QStringLiteral("test[*]"));
    m_commands->initDocument(false);
    m_model->setNavigationEnabled(true);
    // Comes after the setup steps, since any of them may have set the flag through the connection
    // above.
    m_window->setWindowModified(false);
    m_window->show();
}

// Takes things down in the reverse order of init(), the window before the folder and settings it
// may use. When a test has already deleted the window the pointer is null, and deleting null does
// nothing.
void TestDocumentCommands::cleanup()
{
    delete m_window.data();
    m_dir.reset();
    m_env.reset();
}

// The check returns from this helper alone: after a failure the calling test goes on, though
// QtTest has recorded it as failed.
void TestDocumentCommands::modify()
{
    m_model->setParameters(julia(), somewhere());
    m_model->setZoruvorSize(QSize(1024, 768));
    QVERIFY(m_window->isWindowModified());
}

// Uses a model of its own, so m_model, the window's path and its modified flag stay untouched. Its
// size of 640 x 480 differs from modify()'s 1024 x 768, which shows where a size came from. An
// empty string means the write failed.
QString TestDocumentCommands::savedDocument(const QString &name, int kind)
{
    const QString path = m_dir->filePath(name);
    ZoruvorModel other;
    other.setParameters(julia(), somewhere());
    other.setZoruvorSize(QSize(640, 480));
    return other.writeModel(path, kind) ? path : QString();
}

void TestDocumentCommands::saveAsThenOpenRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("version");
    QTest::addColumn<QSize>("sizeAfterOpen");
    QTest::newRow("current") << "doc.smx" << Current << 200 << QSize(1024, 768);
    // The document is saved at 1024 x 768, but version 100 does not carry the size, so opening it
    // gives 800 x 600.
    QTest::newRow("obsolete") << "doc.smz" << Obsolete << 100 << QSize(800, 600);
}

// Saves a changed document, resets the model, and opens the file again. The reset matters: without
// it the values checked after opening could be left over from before the save.
void TestDocumentCommands::saveAsThenOpenRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(int, version);
    QFETCH(QSize, sizeAfterOpen);
    modify();
    Answers answers;
    const QString path = m_dir->filePath(name);
    answers.files.append({path, filter});
    answers.replies.append(QMessageBox::Yes); // the obsolete format's question
    // A never-saved document's Save is Save As, at first in the user's
    // documents folder, not the working folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documents));
    m_commands->save();
    QCOMPARE(answers.requests.size(), 1);
    QCOMPARE(answers.requests.first().caption, QStringLiteral("Save as..."));
    QCOMPARE(answers.requests.first().directory, QDir(documents).filePath("untitled.smx"));
    QCOMPARE(answers.requests.first().filter, Current + ";;" + Obsolete);
    QCOMPARE(answers.offeredFilters.first(), Current);
    // The question has to appear for the obsolete format and must stay away for the current one.
    QCOMPARE(answers.titles().contains(QStringLiteral("Obsolete file format")), version == 100);

    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.startsWith("frac"));
    QCOMPARE(versionOf(bytes), version);
    if (version == 200)
        QCOMPARE(trailingSize(bytes), QSize(1024, 768));
    QCOMPARE(m_window->windowFilePath(), path);
    QVERIFY(!m_window->isWindowModified());
    QCOMPARE(orq::QtSingleApplication::instance()->recentFiles().value(0), path);

    m_commands->initDocument(false);
    QVERIFY(m_model->zoruvorType() != julia());
    // The next new document is proposed in the folder last saved to.
    m_commands->saveAs();
    // The queued file answers are used up, so this Save As was cancelled and left just its request
    // behind.
    QCOMPARE(answers.requests.last().directory, m_dir->filePath(QStringLiteral("untitled.smx")));
    orq::QtSingleApplication::instance()->clearRecentFiles();
    answers.files.append({path, QString()});
    m_commands->open();
    const ulk::Dialogs::FileRequest &open = answers.requests.last();
    QCOMPARE(open.caption, QStringLiteral("Open Document..."));
    QCOMPARE(open.filter, QStringLiteral("vornik Zoruvor (*.smx *.smz)"));
    QCOMPARE(m_model->zoruvorType(), julia());
    QCOMPARE(m_model->position(), somewhere());
    QCOMPARE(m_model->zoruvorSize(), sizeAfterOpen);
    QCOMPARE(m_model->fileFormatVersion(), version);
    QCOMPARE(m_window->windowFilePath(), path);
    QVERIFY(!m_window->isWindowModified());
    // The list was emptied before opening, so the single entry was added by open() and not by the
    // earlier save.
    QCOMPARE(orq::QtSingleApplication::instance()->recentFiles(), QStringList {path});
}

void TestDocumentCommands::obsoleteFormatQuestion()
{
    const QString old = savedDocument(QStringLiteral("a.smz"), 1);
    QVERIFY(m_commands->readModel(old));
    QVERIFY(m_model->isOldFileType(-1));
    const QByteArray before = fileBytes(old);

    Answers answers;
    // Save asks every time; No leaves the file and shows Save As instead.
    answers.replies = {QMessageBox::No};
    m_commands->save();
    QCOMPARE(answers.titles(), QStringList {QStringLiteral("Obsolete file format")});
    QCOMPARE(answers.requests.size(), 1);
    // The proposed name already has the current suffix, a.smx for a.smz, while the offered filter
    // stays the obsolete one.
    QCOMPARE(answers.requests.first().directory, m_dir->filePath(QStringLiteral("a.smx")));
    QCOMPARE(answers.offeredFilters.first(), Obsolete);
    QCOMPARE(fileBytes(old), before);

    // Changes the document, so that the save below has to produce bytes different from those kept
    // in before.
    m_model->setPosition(Position());
    answers.replies = {QMessageBox::Yes};
    m_commands->save();
    // The titles add up over both saves: one question answered No and one answered Yes.
    QCOMPARE(answers.titles().count(QStringLiteral("Obsolete file format")), 2);
    QCOMPARE(versionOf(fileBytes(old)), 100);
    QVERIFY(fileBytes(old) != before);
    QVERIFY(!m_window->isWindowModified());

    // The other name in the proposal: my.best.smx proposes my.smx.
    const QString dotted = savedDocument(QStringLiteral("my.best.smx"), 2);
    QVERIFY(m_commands->readModel(dotted));
    m_commands->saveAs();
    QCOMPARE(answers.requests.last().directory, m_dir->filePath(QStringLiteral("my.smx")));
    QCOMPARE(answers.offeredFilters.last(), Current);
}

// The question's handler deletes the window, and the commands object with it, while save() is
// still on the stack. After such a return save() must not touch its members. An answer of No would
// normally lead to Save As, so the count of file dialogs shows whether it went on regardless.
void TestDocumentCommands::windowGoneDuringTheObsoleteFormatQuestion()
{
    const QString old = savedDocument(QStringLiteral("gone.smz"), 1);
    QVERIFY(m_commands->readModel(old));
    m_model->setPosition(Position());
    const QByteArray before = fileBytes(old);
    int fileDialogs = 0;
    // As a quit from another window would, while the question is open.
    ulk::ScopedDialogAnswers scope(
        [this](QDialog *) {
            delete m_window.data();
            return int(QMessageBox::No);
        },
        [&](const ulk::Dialogs::FileRequest &) {
            ++fileDialogs;
            return QString();
        });
    m_commands->save();
    QVERIFY(!m_window);
    QVERIFY(!m_commands);
    QCOMPARE(fileDialogs, 0);
    QCOMPARE(fileBytes(old), before);
}

void TestDocumentCommands::saveChangesQuestion_data()
{
    QTest::addColumn<int>("reply");
    QTest::addColumn<bool>("read");
    // The document was never saved, so Save needs a file dialog. No file answer is queued, the
    // dialog is cancelled, and that must also stop the opening.
    QTest::newRow("save, then cancel the file dialog") << int(QMessageBox::Save) << false;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
}

void TestDocumentCommands::saveChangesQuestion()
{
    QFETCH(int, reply);
    QFETCH(bool, read);
    const QString path = savedDocument(QStringLiteral("other.smx"), 2);
    m_model->setPosition(somewhere());
    // A type other than julia(), which the file holds, so the type alone tells whether the file
    // was read.
    m_model->setZoruvorType(ZoruvorType());
    Answers answers;
    answers.replies = {reply};
    m_commands->readRecentFile(path);
    QCOMPARE(answers.shown.size(), 1);
    QVERIFY(answers.shown.first().text.contains(QStringLiteral("untitled")));
    QCOMPARE(answers.requests.size(), reply == QMessageBox::Save ? 1 : 0);
    QCOMPARE(m_model->zoruvorType() == julia(), read);
    QCOMPARE(m_window->isWindowModified(), !read);
    QCOMPARE(m_window->windowFilePath(), read ? path : DocumentCommands::untitledName());
    // The platform's requests leave the recent-documents list alone.
    QVERIFY(orq::QtSingleApplication::instance()->recentFiles().isEmpty());
    // Without changes nothing is asked.
    m_commands->readRecentFile(path);
    // After a read the document is unchanged and the count stays at 1. Otherwise the changes are
    // still there, the question comes again, and the count is 2; with no reply left it is
    // cancelled.
    QCOMPARE(answers.shown.size(), read ? 1 : 2);
}

void TestDocumentCommands::revert()
{
    const QString path = savedDocument(QStringLiteral("saved.smx"), 2);
    QVERIFY(m_commands->readModel(path));
    m_model->setPosition(Position());
    Answers answers;
    // No keeps the changes.
    answers.replies = {QMessageBox::No};
    m_commands->revertToSaved();
    QCOMPARE(answers.titles(), QStringList {QStringLiteral("Revert to Saved")});
    QVERIFY(answers.shown.first().text.contains(QStringLiteral("\"saved.smx\"")));
    QCOMPARE(m_model->position(), Position());
    QVERIFY(m_window->isWindowModified());
    // Yes reads the file again.
    answers.replies = {QMessageBox::Yes};
    m_commands->revertToSaved();
    QCOMPARE(m_model->position(), somewhere());
    QVERIFY(!m_window->isWindowModified());
    // Without changes: at once, without asking.
    m_model->setZoruvorSize(QSize(300, 200));
    m_commands->revertToSaved();
    QCOMPARE(answers.shown.size(), 2);
    // The size change did not count as a modification, so no question came, yet the file was still
    // read: 300 x 200 gives way to the 640 x 480 of savedDocument(). The two dialogs counted are
    // the No and the Yes above.
    QCOMPARE(m_model->zoruvorSize(), QSize(640, 480));

    // A never-saved document goes back to the defaults of New.
    m_commands->initDocument(false);
    // Taken right after New, as the values that reverting must bring back.
    const ZoruvorType fresh = m_model->zoruvorType();
    const Position framing = m_model->position();
    m_model->setParameters(julia(), somewhere());
    answers.replies = {QMessageBox::Yes};
    m_commands->revertToSaved();
    QCOMPARE(m_model->zoruvorType(), fresh);
    QCOMPARE(m_model->position(), framing);
    QCOMPARE(m_window->windowFilePath(), DocumentCommands::untitledName());
    QVERIFY(!m_window->isWindowModified());
}

void TestDocumentCommands::revertQuestionLooksLikeTheProgramsOwn()
{
    // The program's own look, as the application sets it.
    const QString previousSheet = qApp->styleSheet();
    qApp->setStyleSheet(Application::stylesheetWithPath(":/styles/dark_style_osx.css"));
    m_model->setPosition(somewhere());
    QColor textColor;
    QColor boxColor;
    bool styleable = false;
    Qt::WindowModality modality = Qt::NonModal;
    QMessageBox::StandardButtons buttons;
    QString informative;
    QSize iconSize;
    // The handler only collects values and the checks follow later, because QVERIFY and QCOMPARE
    // return without a value, which a lambda returning int cannot do.
    bool asked = false;
    ulk::ScopedDialogAnswers scope([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return int(QDialog::Rejected);
        asked = true;
        // Qt applies a style sheet when a widget is polished, at the latest on showing it, so the
        // colors are read only after this.
        box->show();
        // Qt gives the text label inside a QMessageBox this object name.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            textColor = label->palette().color(QPalette::WindowText);
        boxColor = box->palette().color(QPalette::WindowText);
        styleable = box->property("styleable").toBool();
        modality = box->windowModality();
        buttons = box->standardButtons();
        informative = box->informativeText();
        iconSize = box->iconPixmap().size();
        box->hide();
        return int(QMessageBox::No);
    });
    m_commands->revertToSaved();
    // Restored before the checks, since a failed check leaves the function at once and later tests
    // would inherit the sheet.
    qApp->setStyleSheet(previousSheet);
    // Checked first: if no message box came, the values below would merely be their initial ones.
    QVERIFY(asked);
    QVERIFY(styleable);
    QCOMPARE(modality, Qt::WindowModal);
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(informative, QStringLiteral("Any changes made after the last save will be lost."));
    QCOMPARE(iconSize, QSize(72, 72));
    // Set after the box built its labels, the property must still reach them.
    QCOMPARE(textColor, QColor("#dedede"));
    QCOMPARE(boxColor, QColor("#dedede"));
    QCOMPARE(m_model->position(), somewhere());
}

void TestDocumentCommands::newKeepsTheHistory()
{
    const QString old = savedDocument(QStringLiteral("old.smz"), 1);
    QVERIFY(m_commands->readModel(old));
    QCOMPARE(m_model->zoruvorType(), julia());
    // An unusual size, so the comparison after New shows that the size came from the settings and
    // not from the old document.
    m_model->setZoruvorSize(QSize(333, 222));
    m_commands->initDocument(false);
    QCOMPARE(m_model->zoruvorType().set, int(ZoruvorType::Mandelbrot));
    QCOMPARE(m_model->zoruvorType().integerExponent, 2);
    QCOMPARE(m_model->zoruvorSize(), m_env->settings->zoruvorSize());
    QCOMPARE(m_window->windowFilePath(), DocumentCommands::untitledName());
    QVERIFY(!m_window->isWindowModified());
    // Its format version is not New's business.
    QCOMPARE(m_model->fileFormatVersion(), 100);

    // One step back for the position, one for the fractal type.
    m_model->navigateBackward();
    // The latest step is undone first. New changed the type and then the position, so one step
    // back gives the old position with the new type, and the second brings back julia().
    QCOMPARE(m_model->position(), somewhere());
    QCOMPARE(m_model->zoruvorType().set, int(ZoruvorType::Mandelbrot));
    m_model->navigateBackward();
    QCOMPARE(m_model->zoruvorType(), julia());
    QCOMPARE(m_model->position(), somewhere());
}

void TestDocumentCommands::unreadableAndUnwritableDocuments()
{
    const QString path = savedDocument(QStringLiteral("good.smx"), 2);
    QVERIFY(m_commands->readModel(path));
    m_model->setPosition(Position());
    // Reading the good file may have added it to the list; emptied here, the list shows whether a
    // failed command adds anything.
    orq::QtSingleApplication::instance()->clearRecentFiles();

    const QString junk = m_dir->filePath(QStringLiteral("junk.smx"));
    {
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Starts with "this" instead of "frac", so it is not a document of either version.
        file.write("this is not a fractal document at all");
    }
    Answers answers;
    answers.replies = {QMessageBox::Discard};
    answers.files.append({junk, QString()});
    m_commands->open();
    QCOMPARE(answers.shown.last().text, QStringLiteral("The document could not be read."));
    // The user agreed to discard the changes, but a failed read must still leave the document, its
    // path and its modified flag as they were.
    QCOMPARE(m_model->position(), Position());
    QCOMPARE(m_model->zoruvorType(), julia());
    QCOMPARE(m_window->windowFilePath(), path);
    QVERIFY(m_window->isWindowModified());
    QVERIFY(orq::QtSingleApplication::instance()->recentFiles().isEmpty());

    // A folder that does not exist: nothing changes, not even the format.
    answers.files.append({m_dir->filePath(QStringLiteral("missing/doc.smz")), Obsolete});
    answers.replies = {QMessageBox::Yes};
    m_commands->saveAs();
    QCOMPARE(answers.shown.last().text, QStringLiteral("The document could not be saved."));
    QCOMPARE(m_window->windowFilePath(), path);
    QVERIFY(m_window->isWindowModified());
    QVERIFY(!m_model->isOldFileType(-1));
    QVERIFY(orq::QtSingleApplication::instance()->recentFiles().isEmpty());
}

void TestDocumentCommands::fullDiskKeepsTheSavedDocument_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("Save") << false;
    QTest::newRow("Save As over the same file") << true;
}

// A write that fails halfway must not cost the user the copy already on disk. So the old bytes
// have to survive whether the document is saved directly or over itself through Save As.
void TestDocumentCommands::fullDiskKeepsTheSavedDocument()
{
    QFETCH(bool, saveAs);
    const QString path = savedDocument(QStringLiteral("kept.smx"), 2);
    QVERIFY(m_commands->readModel(path));
    const QByteArray before = fileBytes(path);
    Gradient longer;
    // Twenty points from 0 to 0.95 in steps of 0.05, used for all three channels, so the document
    // to write differs from the one on disk.
    for (int i = 0; i < 20; ++i)
        longer.red << QPointF(i / 20.0, 1.0);
    longer.green = longer.blue = longer.red;
    m_model->setGradient(longer);
    // Set by hand, so the test does not depend on whether a gradient change marks the document by
    // itself.
    m_window->setWindowModified(true);

    QStringList texts;
    QStringList reasons;
    ulk::ScopedDialogAnswers scope(
        [&](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                texts << box->text();
                reasons << box->informativeText();
            }
            return int(QMessageBox::Ok);
        },
        [&path](const ulk::Dialogs::FileRequest &request) {
            if (request.selectedFilter)
                *request.selectedFilter = Current;
            return path;
        });
    {
        // The limit holds for this block alone, so that what follows can write normally again. The
        // check after it makes the test fail where the limit cannot be set, instead of testing an
        // ordinary save.
        FileSizeLimit limit(64);
        QVERIFY(limit.isActive());
        if (saveAs)
            m_commands->saveAs();
        else
            m_commands->save();
    }
    QVERIFY(texts.contains(QStringLiteral("The document could not be saved.")));
    // The system's own text for this error is "File too large". Each box adds to both lists, so
    // the check above guarantees that reasons has a last entry.
    QVERIFY2(reasons.last().contains(QStringLiteral("large"), Qt::CaseInsensitive),
        qPrintable(reasons.last()));
    QCOMPARE(fileBytes(path), before);
    QVERIFY(m_window->isWindowModified());
}

void TestDocumentCommands::shareWritesAnObsoleteCopyOnly()
{
    QByteArray shared;
    QString type;
    QString category;
    QImage picture;
    DocumentCommands::ShareHandler previous
        = DocumentCommands::setShareHandler([&](QWidget *, const QString &c, const QImage &image,
                                                const QByteArray &document, const QString &t) {
              category = c;
              picture = image;
              shared = document;
              type = t;
          });
    modify();
    m_commands->shareImage();
    // The handler refers to local variables and is set for the whole class. It is put back before
    // the checks, because a failed check returns at once and would leave it pointing at dead
    // variables.
    DocumentCommands::setShareHandler(previous);

    QCOMPARE(category, QStringLiteral("2"));
    QCOMPARE(type, QStringLiteral("smx"));
    QCOMPARE(picture.size(), QSize(40, 30));
    QCOMPARE(versionOf(shared), 100);
    // The same bytes as a write in version 100 of the same document.
    ZoruvorModel copy;
    QBuffer buffer(&shared);
    QVERIFY(copy.readModel(&buffer));
    QCOMPARE(copy.zoruvorType(), julia());
    QCOMPARE(copy.position(), somewhere());
    // modify() set 1024 x 768, but version 100 drops the size, so the copy has 800 x 600.
    QCOMPARE(copy.zoruvorSize(), QSize(800, 600));
    QByteArray expected;
    QBuffer out(&expected);
    QVERIFY(copy.writeModel(&out, 1));
    // Writing the copy again gives identical bytes, so the shared data holds exactly what a
    // version 100 file of this document would.
    QCOMPARE(shared, expected);

    // The document keeps its own version, path and modified flag.
    QCOMPARE(m_model->fileFormatVersion(), 200);
    QVERIFY(!m_model->isOldFileType(-1));
    QCOMPARE(m_window->windowFilePath(), DocumentCommands::untitledName());
    QVERIFY(m_window->isWindowModified());

    // Without the gallery Share does nothing.
    shared.clear();
    m_commands->shareImage();
    QVERIFY(shared.isEmpty());
}

void TestDocumentCommands::newThroughTheGallery_data()
{
    QTest::addColumn<int>("choice"); // 0 cancelled, 1 download, 2 damaged download, 3 local
    QTest::newRow("cancelled") << 0;
    QTest::newRow("downloaded") << 1;
    QTest::newRow("damaged download") << 2;
    QTest::newRow("local file") << 3;
}

void TestDocumentCommands::newThroughTheGallery()
{
    QFETCH(int, choice);
    const QString path = savedDocument(QStringLiteral("gallery.smx"), 2);
    const QByteArray bytes = fileBytes(path);
    const QString before = m_window->windowFilePath();
    QString askedCategory;
    DocumentCommands::GalleryChooser previous
        = DocumentCommands::setGalleryChooser([&](QWidget *, const QString &category) {
              askedCategory = category;
              DocumentCommands::GalleryChoice c;
              c.accepted = choice != 0;
              c.isOpenFile = choice == 3;
              c.fileName = path;
              // The first 20 bytes still hold the complete magic and version, 8 bytes together, so
              // the damage shows only further into the document.
              c.downloadedBytes = choice == 2 ? bytes.left(20) : bytes;
              return c;
          });
    m_model->setPosition(somewhere());
    Answers answers;
    m_commands->initDocument(true);
    // As with the share handler, the chooser refers to locals and is put back before a check can
    // return early.
    DocumentCommands::setGalleryChooser(previous);

    QCOMPARE(askedCategory, QStringLiteral("2"));
    const bool read = choice == 1 || choice == 3;
    QCOMPARE(m_model->zoruvorType() == julia(), read);
    // Only a local file gives the document a path and a recent entry; a download is read but stays
    // untitled.
    QCOMPARE(m_window->windowFilePath(), choice == 3 ? path : before);
    // The modified flag goes only when a document was really read, so cancelling or a damaged
    // download keeps the changes marked.
    QCOMPARE(m_window->isWindowModified(), !read);
    QCOMPARE(answers.shown.size(), choice == 2 ? 1 : 0);
    QCOMPARE(orq::QtSingleApplication::instance()->recentFiles().size(), choice == 3 ? 1 : 0);

    // Without the gallery, New through it is a plain New.
    m_commands->initDocument(true);
    QCOMPARE(m_model->zoruvorType().set, int(ZoruvorType::Mandelbrot));
    QVERIFY(!m_window->isWindowModified());
}

// Written out because the tests need an orq::QtSingleApplication, which QtTest's own main macros
// would not create. The names are set before the tests run, so that settings and folders which Qt
// derives from them belong to this test. The exit code is nonzero when a test fails.
int main(int argc, char **argv)
{
    orq::QtSingleApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("ZoruvorTests"));
    app.setApplicationName(QStringLiteral("tst_documentcommands"));
    TestDocumentCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documentcommands.moc"
