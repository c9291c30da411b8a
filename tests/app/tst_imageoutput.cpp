/*
 * Drives ImageOutput's save, export, clipboard and print commands from end to end, with code
 * answering the file, message and option dialogs. Before each run init() builds a fresh
 * environment, a temporary folder and a window with its model and ImageOutput; cleanup() takes
 * them down in reverse. A test queues file names in Answers, runs a command on the stack and then
 * compares what Answers recorded, what lies in the folder and what reached the settings.
 * ProgressWatcher listens on the window for progress dialogs, through which tests cancel a job or
 * close the window while the command is still running.
 */
#include "app/ImageExportDialog.h"
#include "app/ImageOutput.h"
#include "engine/ZoruvorModel.h"
#include "platform/Dialogs.h"
#include "support/OutputTestEnvironment.h"
#include "tests/support/NewDocument.h"

#include "ui_ImageExportDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QImageReader>
#include <QImageWriter>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// Each pixel encodes its own place, so a flipped, shifted or scaled copy does not compare equal.
// Red is 2 * x, at most 244, and green is 5 * y, at most 220, so neither channel leaves its range:
// pixel (10, 3) is qRgb(20, 15, 128).
QImage testPicture()
{
    QImage image(123, 45, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(2 * x, 5 * y, 128));
    return image;
}

// Answers every dialog of the commands and records what was asked.
class Answers
{
public:
    struct Shown
    {
        // Taken from the meta object, so it is the most derived class with Q_OBJECT, which the
        // tests compare by name.
        QString className;
        // The message of a QMessageBox, but the window title of other dialogs.
        QString text;
    };
    struct FileAnswer
    {
        QString path;
        // An empty filter leaves the one the command preselected in place.
        QString filter;
    };

    // Both handlers capture this, so the object has to stay at its address for as long as they are
    // installed.
    Answers()
        : m_scope([this](QDialog *dialog) { return answer(dialog); },
            [this](const ulk::Dialogs::FileRequest &request) { return file(request); })
    { }

    QList<Shown> shown;
    QList<ulk::Dialogs::FileRequest> fileRequests;
    QStringList selectedFilters; // as the dialog was given them
    // Used up front to back, one entry per file dialog; once the list is empty a file dialog
    // counts as cancelled.
    QList<FileAnswer> fileAnswers;
    QSize exportSize = QSize(320, 240);
    int exportAntiAliasing = int(AntiAliasing::None);
    // Returned just for boxes that offer Yes; plain messages are answered with Ok.
    int questionAnswer = QMessageBox::No;

    // Holds replace questions as well as error messages, in order of appearance, and keeps growing
    // over the commands of one test. Tests that run two commands therefore compare running totals.
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const Shown &s : shown)
            if (s.className == QLatin1String("QMessageBox"))
                texts.append(s.text);
        return texts;
    }

private:
    // Stands in for running the dialog: the return value is what the command sees as the dialog's
    // result.
    int answer(QDialog *dialog)
    {
        Shown s {QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle()};
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            s.text = box->text();
            shown.append(s);
            // The offered buttons tell a question from a message, so a test that expects a message
            // does not need to set questionAnswer.
            if (box->standardButtons() & QMessageBox::Yes)
                return questionAnswer;
            return QMessageBox::Ok;
        }
        shown.append(s);
        if (auto *exportDialog = qobject_cast<ImageExportDialog *>(dialog)) {
            // The form is filled in as a user would do it, and accept() then runs before the
            // result is returned, because the dialog itself is not executed here. With the
            // defaults this asks for 320 x 240 without anti-aliasing.
            exportDialog->form()->spinWidth->setValue(exportSize.width());
            exportDialog->form()->spinHeight->setValue(exportSize.height());
            exportDialog->form()->radioAANone->setChecked(
                exportAntiAliasing == int(AntiAliasing::None));
            exportDialog->form()->radioAAHigh->setChecked(
                exportAntiAliasing == int(AntiAliasing::High));
            exportDialog->accept();
            return QDialog::Accepted;
        }
        return QDialog::Accepted;
    }

    QString file(const ulk::Dialogs::FileRequest &request)
    {
        fileRequests.append(request);
        // The stored request keeps just the pointer to the filter text, so the text is copied
        // here, before the answer below overwrites it.
        selectedFilters.append(request.selectedFilter ? *request.selectedFilter : QString());
        // An empty path is how a cancelled file dialog looks to the command. Tests rely on this to
        // end a loop that would ask for a name again.
        if (fileAnswers.isEmpty())
            return QString();
        const FileAnswer a = fileAnswers.takeFirst();
        // Writing through the pointer mimics the user picking another filter in the dialog.
        if (request.selectedFilter && !a.filter.isEmpty())
            *request.selectedFilter = a.filter;
        return a.path;
    }

    // Declared last, so the lists the handlers write to are built before it and destroyed after
    // it.
    ulk::ScopedDialogAnswers m_scope;
};

// Records the progress dialogs a window shows and can act on them.
class ProgressWatcher : public QObject
{
public:
    // The filter sits on the window because a progress dialog announces itself to its parent; the
    // window is not owned here.
    explicit ProgressWatcher(QWidget *window) { window->installEventFilter(this); }

    // Values are copied when the dialog turns up, since it is already deleted by the time the
    // command returns and the test looks.
    struct Seen
    {
        int maximum = 0;
        QString title;
        QString label;
        Qt::WindowModality modality = Qt::NonModal;
    };
    QList<Seen> seen;
    // Runs inside event delivery, with the dialog not yet fully shown. Handlers therefore post
    // their click or close through a zero timer instead of acting directly.
    std::function<void(QProgressDialog *)> onShown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ChildPolished comes once the child is completely constructed. At ChildAdded it may still
        // be a bare QObject, and the cast to QProgressDialog would fail.
        if (event->type() == QEvent::ChildPolished) {
            auto *progress
                = qobject_cast<QProgressDialog *>(static_cast<QChildEvent *>(event)->child());
            if (progress) {
                seen.append({progress->maximum(), progress->windowTitle(), progress->labelText(),
                    progress->windowModality()});
                if (onShown)
                    onShown(progress);
            }
        }
        // The base class returns false, so the window still receives the event.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Qt Test calls the private slots in order of declaration. A slot ending in _data fills the table
// for the slot of the same name, and init() and cleanup() run around every row, so rows share
// neither files nor settings.
class TestImageOutput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveDialogDefaults();
    void imageFilesReadBack_data();
    void imageFilesReadBack();
    void typedSuffixPicksTheFormat_data();
    void typedSuffixPicksTheFormat();
    void fullDiskKeepsTheOldImageAndSaysWhy();
    void slowSaveShowsProgressAndKeepsTheLoopRunning();
    void appendedSuffixAsksBeforeReplacing();
    void windowGoneDuringTheReplaceQuestion();
    void cancelledOrFailingSaves();
    void emptyFormatListShowsAMessage();
    void clipboardHoldsThePicture();
    void exportRendersTheChosenSize();
    void cancelledExportWritesNothing();
    void windowClosedWhileRendering_data();
    void windowClosedWhileRendering();
    void printerAndPageSetup();
    void printToPdf();
    void printFailures();

private:
    void makeWindow();

    std::unique_ptr<OutputTestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Guarded pointers, because some tests destroy the window themselves. The model and the output
    // go with it, and all three then read as null.
    QPointer<QWidget> m_window;
    QPointer<ZoruvorModel> m_model;
    QPointer<ImageOutput> m_output;
};

void TestImageOutput::init()
{
    m_env = std::make_unique<OutputTestEnvironment>();
    m_dir = std::make_unique<QTemporaryDir>();
    makeWindow();
}

void TestImageOutput::makeWindow()
{
    m_window = new QWidget;
    // Turns close() into a deferred delete, which windowClosedWhileRendering() depends on.
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    m_window->resize(400, 300);
    m_model = new ZoruvorModel(m_window);
    loadNewDocument(*m_model);
    // Saving and copying take their picture from this function, so their results can be compared
    // pixel by pixel. Exporting renders the model instead.
    m_output = new ImageOutput(m_window, m_model, [] { return testPicture(); });
    m_window->show();
}

void TestImageOutput::cleanup()
{
    // If a test has already destroyed the window the pointer is null, and deleting null does
    // nothing.
    delete m_window.data();
    m_dir.reset();
    m_env.reset();
}

// With no answer queued the command ends at its file dialog, so the test can study the request and
// then show that cancelling leaves the settings alone.
void TestImageOutput::saveDialogDefaults()
{
    Answers answers;
    m_output->saveAsImage();
    QCOMPARE(answers.fileRequests.size(), 1);
    const ulk::Dialogs::FileRequest &request = answers.fileRequests.first();
    QCOMPARE(request.mode, ulk::Dialogs::FileRequest::Save);
    QCOMPARE(request.parent, m_window.data());
    QCOMPARE(request.caption, QStringLiteral("Save Image"));
    // With nothing remembered the proposal is the home folder plus a base name without suffix, as
    // the suffix depends on the filter chosen.
    QCOMPARE(request.directory, QDir(QDir::homePath()).absoluteFilePath(QStringLiteral("zoruvor")));
    // The five rows in order, each only where the platform can write it.
    const QList<QPair<QByteArray, QString>> table = {
        {"png", QStringLiteral("PNG Image (*.png)")},
        // Blank-separated patterns: Qt's dialogs list no files for ";".
        {"jpeg", QStringLiteral("JPEG Image (*.jpeg *.jpg)")},
        {"tiff", QStringLiteral("TIFF Image (*.tiff *.tif)")},
        {"bmp", QStringLiteral("Windows Bitmap Image (*.bmp)")},
        {"ppm", QStringLiteral("PPM - Portable Pixelmap (*.ppm)")},
    };
    // Built from what QImageWriter reports, so the test also holds where, for example, the TIFF
    // plugin is not installed.
    QStringList filters;
    for (const auto &row : table)
        if (QImageWriter::supportedImageFormats().contains(row.first))
            filters.append(row.second);
    // These two are demanded on every platform, so the comparison below cannot pass with two empty
    // lists.
    QVERIFY(filters.contains(QStringLiteral("PNG Image (*.png)")));
    QVERIFY(filters.contains(QStringLiteral("JPEG Image (*.jpeg *.jpg)")));
    QCOMPARE(request.filter, filters.join(QStringLiteral(";;")));
    QCOMPARE(answers.selectedFilters.first(), QStringLiteral("PNG Image (*.png)"));
    // Cancelled: nothing remembered.
    QVERIFY(
        !m_env->settings->contains(QStringLiteral("SaveFormat"), QStringLiteral("MainSettings")));
    QVERIFY(!m_env->settings->contains(QStringLiteral("SavePath"), QStringLiteral("MainSettings")));
}

void TestImageOutput::imageFilesReadBack_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("suffix");
    // Rows come from the full table, not from supportedFormats(), so a format the platform cannot
    // write shows up as skipped instead of vanishing.
    for (const ImageOutput::ImageFormat &row : ImageOutput::formatTable())
        QTest::newRow(row.format.constData()) << row.format << QString::fromLatin1(row.format);
}

void TestImageOutput::imageFilesReadBack()
{
    QFETCH(QByteArray, format);
    QFETCH(QString, suffix);
    ImageOutput::ImageFormat row;
    for (const ImageOutput::ImageFormat &r : ImageOutput::supportedFormats())
        if (r.format == format)
            row = r;
    if (row.format.isEmpty())
        QSKIP("The platform's image writer lacks this format.");

    Answers answers;
    const QString typed = m_dir->filePath(QStringLiteral("picture"));
    // The name is typed without a suffix, so the filter has to supply it: "picture" under the JPEG
    // row becomes "picture.jpeg".
    answers.fileAnswers.append({typed, row.filter()});
    std::unique_ptr<QImageWriter> writer = m_output->createImageWriter();
    QVERIFY(writer);
    QCOMPARE(writer->fileName(), typed + QLatin1Char('.') + suffix);
    QCOMPARE(writer->format(), format);
    if (format == "jpeg")
        QCOMPARE(writer->quality(), 100);
    if (format == "tiff")
        QCOMPARE(writer->compression(), 1);
    // The settings hold the format's short name, not the filter text, and the folder without the
    // file name.
    QCOMPARE(m_env->settings->value(QStringLiteral("SaveFormat")).toByteArray(), format);
    QCOMPARE(m_env->settings->value(QStringLiteral("SavePath")).toString(), m_dir->path());

    // Save as Image with the remembered format preselected the next time.
    answers.fileAnswers.append({typed, QString()});
    m_output->saveAsImage();
    QCOMPARE(answers.selectedFilters.last(), row.filter());
    // 7 is the length of "picture". Cutting it off leaves the folder with its slash, so the second
    // dialog opens in the remembered folder but proposes the default name again.
    QCOMPARE(answers.fileRequests.last().directory, typed.left(typed.size() - 7) + "zoruvor");
    QImageReader reader(typed + QLatin1Char('.') + suffix);
    QCOMPARE(reader.format(), format == "jpeg" ? QByteArray("jpeg") : format);
    const QImage back = reader.read();
    QCOMPARE(back.size(), testPicture().size());
    // JPEG is lossy, so for it the size has to do. The others are converted first because a reader
    // may hand back another pixel format for the same colours.
    if (format == "png" || format == "bmp" || format == "ppm" || format == "tiff")
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), testPicture());
    // Also shows that createImageWriter() left no file behind: an existing one would have raised
    // the replace question when the same suffix was appended again.
    QVERIFY(answers.messageTexts().isEmpty());
}

void TestImageOutput::typedSuffixPicksTheFormat_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("format");
    const QString png = QStringLiteral("PNG Image (*.png)");
    const QString jpeg = QStringLiteral("JPEG Image (*.jpeg *.jpg)");
    QTest::newRow("png under the JPEG filter") << "picture.png" << jpeg << QByteArray("png");
    QTest::newRow("jpg under the PNG filter") << "picture.jpg" << png << QByteArray("jpeg");
    QTest::newRow("upper case") << "picture.JPEG" << png << QByteArray("jpeg");
    // ".v2" names no format, so the filter decides, yet the file keeps the typed name and gets no
    // second suffix.
    QTest::newRow("unknown suffix: the filter") << "picture.v2" << jpeg << QByteArray("jpeg");
}

void TestImageOutput::typedSuffixPicksTheFormat()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QByteArray, format);
    Answers answers;
    const QString name = m_dir->filePath(typed);
    answers.fileAnswers.append({name, filter});
    m_output->saveAsImage();
    QImageReader reader(name);
    // Makes the reader judge by the bytes. Going by the suffix it could report the expected format
    // for a file written in another one.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), testPicture().size());
    // Exactly the typed name is in the folder: nothing was appended and no temporary file stayed
    // behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList {typed});
    QCOMPARE(m_env->settings->value(QStringLiteral("SaveFormat")).toByteArray(), format);
}

// A limit on the file size plays the full disk: the write breaks off part way, and the earlier
// file must survive with a message that gives the reason.
void TestImageOutput::fullDiskKeepsTheOldImageAndSaysWhy()
{
    const QString existing = m_dir->filePath(QStringLiteral("picture.bmp"));
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    Answers answers;
    answers.fileAnswers.append({existing, QStringLiteral("Windows Bitmap Image (*.bmp)")});
    QStringList reasons;
    // Answers does not record the informative text, where the reason stands, so this scope handles
    // the dialogs of the save itself.
    ulk::ScopedDialogAnswers scope(
        [&](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                reasons.append(box->text() + QLatin1Char('|') + box->informativeText());
                return int(QMessageBox::Ok);
            }
            return int(QDialog::Rejected);
        },
        [&](const ulk::Dialogs::FileRequest &request) {
            *request.selectedFilter = QStringLiteral("Windows Bitmap Image (*.bmp)");
            return existing;
        });
    {
        // The 123 x 45 picture is about 16 KB as a bitmap.
        rlimit previous {};
        getrlimit(RLIMIT_FSIZE, &previous);
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write fail with an error the command can report.
        auto *handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = previous;
        // The soft limit alone is lowered, since an unprivileged process could not raise a lowered
        // hard limit again.
        lowered.rlim_cur = 2048;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &lowered), 0);
        m_output->saveAsImage();
        // The limit holds for the whole process, so it is lifted before anything else writes a
        // file.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, handler);
    }
    QCOMPARE(reasons.size(), 1);
    QVERIFY(reasons.first().startsWith(QStringLiteral("The file could not be saved.|")));
    // Longer than the fixed part means that the reason after the bar is not empty.
    QVERIFY2(reasons.first().size() > int(qstrlen("The file could not be saved.|")),
        qPrintable(reasons.first()));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList {"picture.bmp"});
}

void TestImageOutput::slowSaveShowsProgressAndKeepsTheLoopRunning()
{
    // Without a delay the progress dialog is due at once instead of after a wait that a fast
    // machine would not reach.
    m_output->setSaveProgressDelay(0);
    ProgressWatcher watcher(m_window);
    bool loopRan = false;
    // Queued before the save and checked right after it, so it can have fired only if the save
    // itself processed events.
    QTimer::singleShot(0, this, [&loopRan] { loopRan = true; });
    const QString name = m_dir->filePath(QStringLiteral("big.png"));
    QImage big(1500, 1500, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    QString error;
    QCOMPARE(
        m_output->saveWithProgress(big, {name, "png"}, &error), ImageFileWriter::Result::Written);
    QVERIFY(loopRan);
    QCOMPARE(QImageReader(name).size(), big.size());
    QVERIFY(m_window->findChildren<QProgressDialog *>().isEmpty());
    // The writing may finish before a dialog gets its turn, so its absence is accepted and its
    // properties are checked just when it appeared.
    if (!watcher.seen.isEmpty()) {
        QCOMPARE(watcher.seen.first().title, QStringLiteral("Save Image"));
        QCOMPARE(watcher.seen.first().modality, Qt::WindowModal);
    }
}

// A file dialog can ask about the name as typed, "picture", but not about "picture.png", which
// arises later when the suffix is added. The command therefore has to ask itself.
void TestImageOutput::appendedSuffixAsksBeforeReplacing()
{
    const QString existing = m_dir->filePath(QStringLiteral("picture.png"));
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    Answers answers;
    const QString typed = m_dir->filePath(QStringLiteral("picture"));
    // No: the dialog comes back, proposing the name with its suffix; cancel.
    answers.fileAnswers.append({typed, QStringLiteral("PNG Image (*.png)")});
    // One answer is queued for two dialogs: the question is answered with No by default, the name
    // is asked for again, and the empty list cancels that.
    m_output->saveAsImage();
    QCOMPARE(answers.messageTexts().size(), 1);
    QVERIFY(answers.messageTexts().first().contains(QStringLiteral("picture.png")));
    QCOMPARE(answers.fileRequests.size(), 2);
    QCOMPARE(answers.fileRequests.at(1).directory, existing);
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
    }
    QVERIFY(
        !m_env->settings->contains(QStringLiteral("SaveFormat"), QStringLiteral("MainSettings")));

    // Yes replaces it.
    answers.questionAnswer = QMessageBox::Yes;
    answers.fileAnswers.append({typed, QStringLiteral("PNG Image (*.png)")});
    m_output->saveAsImage();
    // The old bytes were no image, so a readable size proves that the file was replaced.
    QCOMPARE(QImageReader(existing).size(), testPicture().size());
}

// The window, and ImageOutput with it, is destroyed while saveAsImage() is still on the stack
// waiting for an answer. The command has to notice this after the question returns and touch
// neither its members nor the file.
void TestImageOutput::windowGoneDuringTheReplaceQuestion()
{
    const QString existing = m_dir->filePath(QStringLiteral("picture.png"));
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    int fileDialogs = 0;
    ulk::ScopedDialogAnswers scope(
        [this](QDialog *) {
            delete m_window.data();
            // Yes is the answer that would overwrite the file if the command carried on.
            return int(QMessageBox::Yes);
        },
        [&](const ulk::Dialogs::FileRequest &request) {
            ++fileDialogs;
            *request.selectedFilter = QStringLiteral("PNG Image (*.png)");
            return m_dir->filePath(QStringLiteral("picture"));
        });
    QPointer<ImageOutput> guard = m_output;
    m_output->saveAsImage();
    QVERIFY(!m_window);
    QVERIFY(!guard);
    // A second file dialog would mean that the loop went on after its window was gone.
    QCOMPARE(fileDialogs, 1);
    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
    QVERIFY(
        !m_env->settings->contains(QStringLiteral("SaveFormat"), QStringLiteral("MainSettings")));
}

void TestImageOutput::cancelledOrFailingSaves()
{
    Answers answers;
    // A folder that does not exist cannot take the file.
    answers.fileAnswers.append({m_dir->filePath(QStringLiteral("missing/picture.png")),
        QStringLiteral("PNG Image (*.png)")});
    m_output->saveAsImage();
    QCOMPARE(answers.messageTexts(), QStringList {QStringLiteral("The file could not be saved.")});
    QCOMPARE(answers.shown.last().text, QStringLiteral("The file could not be saved."));

    // An empty picture (no view) is not written as a file either.
    m_output->setImageSource([] { return QImage(); });
    answers.fileAnswers.append(
        {m_dir->filePath(QStringLiteral("empty.png")), QStringLiteral("PNG Image (*.png)")});
    m_output->saveAsImage();
    // The count includes the message of the first save, so the empty picture added exactly one.
    QCOMPARE(answers.messageTexts().size(), 2);
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("empty.png"))));
}

void TestImageOutput::emptyFormatListShowsAMessage()
{
    Answers answers;
    // With no format to offer, the message replaces the file dialog and the caller gets a null
    // writer.
    std::unique_ptr<QImageWriter> writer = m_output->createImageWriter({});
    QVERIFY(!writer);
    QVERIFY(answers.fileRequests.isEmpty());
    QCOMPARE(answers.messageTexts().size(), 1);
}

void TestImageOutput::clipboardHoldsThePicture()
{
    // Emptied first, so a picture left over from elsewhere cannot satisfy the comparison.
    QApplication::clipboard()->clear();
    m_output->copyImage();
    QCOMPARE(QApplication::clipboard()
                 ->image(QClipboard::Clipboard)
                 .convertToFormat(QImage::Format_RGB32),
        testPicture());
}

void TestImageOutput::exportRendersTheChosenSize()
{
    Answers answers;
    ProgressWatcher watcher(m_window);
    const QString name = m_dir->filePath(QStringLiteral("export.png"));
    answers.fileAnswers.append({name, QStringLiteral("PNG Image (*.png)")});
    m_output->exportImage();
    QVERIFY(answers.shown.size() >= 1);
    QCOMPARE(answers.shown.first().className, QStringLiteral("ImageExportDialog"));
    // 320 x 240: four strips of 61 sample rows and one of 7 for the rest.
    QCOMPARE(watcher.seen.size(), 1);
    QCOMPARE(watcher.seen.first().maximum, 5);
    QCOMPARE(watcher.seen.first().title, QStringLiteral("Image Creation"));
    QCOMPARE(watcher.seen.first().label, QStringLiteral("Generating image..."));
    QCOMPARE(watcher.seen.first().modality, Qt::WindowModal);
    QImage back(name);
    QCOMPARE(back.size(), QSize(320, 240));
    // A Mandelbrot set at the default framing: not a blank picture.
    QVERIFY(
        back.pixel(0, 0) != back.pixel(160, 120) || back.pixel(10, 120) != back.pixel(160, 120));
    // The busy state has to end with the command, after the progress dialog and the file are done.
    QVERIFY(!m_output->isBusy());
}

void TestImageOutput::cancelledExportWritesNothing()
{
    Answers answers;
    // Large enough that rendering is still under way when the click arrives.
    answers.exportSize = QSize(8192, 4096);
    ProgressWatcher watcher(m_window);
    // As the user does: the dialog's Cancel button.
    watcher.onShown = [](QProgressDialog *progress) {
        // The dialog is the timer's context object, so the click is dropped if the dialog is
        // deleted first.
        QTimer::singleShot(0, progress, [progress] {
            QPushButton *cancel = progress->findChild<QPushButton *>();
            QVERIFY(cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
    };
    answers.fileAnswers.append(
        {m_dir->filePath(QStringLiteral("never.png")), QStringLiteral("PNG Image (*.png)")});
    m_output->exportImage();
    QCOMPARE(watcher.seen.size(), 1);
    // The name is asked for after rendering, so a cancelled export leaves the queued answer
    // unused.
    QVERIFY(answers.fileRequests.isEmpty());
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(answers.messageTexts().isEmpty());
    QVERIFY(m_window->findChildren<QProgressDialog *>().isEmpty());
}

void TestImageOutput::windowClosedWhileRendering_data()
{
    QTest::addColumn<bool>("printing");
    QTest::newRow("export") << false;
    QTest::newRow("print") << true;
}

void TestImageOutput::windowClosedWhileRendering()
{
    QFETCH(bool, printing);
    Answers answers;
    answers.exportSize = QSize(8192, 4096);
    // The PDF target lies in the temporary folder, where a page written in spite of the closed
    // window would be noticed.
    QPrinter *printer = m_output->sharedPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(m_dir->filePath(QStringLiteral("never.pdf")));
    ProgressWatcher watcher(m_window);
    QPointer<QWidget> target = m_window;
    // The close runs from the event loop that the command keeps turning while it renders, so the
    // window goes away underneath its own command.
    watcher.onShown
        = [target](QProgressDialog *) { QTimer::singleShot(0, target, &QWidget::close); };
    answers.fileAnswers.append(
        {m_dir->filePath(QStringLiteral("never.png")), QStringLiteral("PNG Image (*.png)")});
    QPointer<ImageOutput> guard = m_output;
    if (printing)
        m_output->print();
    else
        m_output->exportImage();
    QCOMPARE(watcher.seen.size(), 1);
    // The deferred delete runs in the nested loop or at latest here.
    QTRY_VERIFY(!target);
    QVERIFY(!guard);
    QVERIFY(answers.fileRequests.isEmpty());
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
}

void TestImageOutput::printerAndPageSetup()
{
    QPrinter *printer = m_output->sharedPrinter();
    // Repeated calls give the same printer, so settings made through one command hold for the
    // next. The tests below use this to redirect print() to a file.
    QCOMPARE(m_output->sharedPrinter(), printer);
    QCOMPARE(printer->resolution(), 300);
    QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Landscape);
    QVERIFY(printer->fullPage());

    Answers answers;
    m_output->pageSetup();
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(answers.shown.first().className, QStringLiteral("QPageSetupDialog"));
}

void TestImageOutput::printToPdf()
{
    QPrinter *printer = m_output->sharedPrinter();
    const QString pdf = m_dir->filePath(QStringLiteral("page.pdf"));
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setPageSize(QPageSize(QPageSize::A4));
    Answers answers;
    ProgressWatcher watcher(m_window);
    m_output->print();
    QCOMPARE(answers.shown.first().className, QStringLiteral("QPrintDialog"));
    QCOMPARE(watcher.seen.size(), 1);
    QCOMPARE(watcher.seen.first().title, QStringLiteral("Print Progress"));
    QCOMPARE(watcher.seen.first().label, QStringLiteral("Preparing to print..."));
    // A4 landscape in printer pixels at 300 dpi.
    const QSize paper = printer->pageLayout().fullRectPixels(300).size();
    QCOMPARE(paper.width(), 3508);
    // The short side of A4 is 2480 pixels when taken from 210 mm and 2479 when taken from 595
    // points, hence the tolerance of one.
    QVERIFY(qAbs(paper.height() - 2479) <= 1);
    // The printer is set to the full page, so the picture covers the whole sheet without margins.
    QCOMPARE(m_output->lastPrintedSize(), paper);
    QVERIFY(QFileInfo(pdf).size() > 1000);
    QVERIFY(answers.messageTexts().isEmpty());
}

void TestImageOutput::printFailures()
{
    QPrinter *printer = m_output->sharedPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    Answers answers;

    // A page far larger than any image that can be allocated.
    printer->setPageSize(QPageSize(QSizeF(5000, 5000), QPageSize::Millimeter));
    printer->setOutputFileName(m_dir->filePath(QStringLiteral("huge.pdf")));
    // 5000 mm at 300 dpi is about 59055 pixels a side, or some 14 GB at four bytes per pixel.
    m_output->print();
    QCOMPARE(answers.messageTexts(),
        QStringList {QStringLiteral("Not enough memory to perform operation.")});

    // A painter that cannot start on the printer is reported.
    printer->setPageSize(QPageSize(QSizeF(20, 20), QPageSize::Millimeter));
    // The folder does not exist, so the PDF cannot be opened. The page of 20 mm is about 236
    // pixels wide, which rules out memory as the cause this time.
    printer->setOutputFileName(m_dir->filePath(QStringLiteral("missing/page.pdf")));
    m_output->print();
    QCOMPARE(answers.messageTexts().size(), 2);
    QCOMPARE(answers.messageTexts().last(), QStringLiteral("The page could not be printed."));
    // Neither attempt may count as a printed page.
    QVERIFY(!m_output->lastPrintedSize().isValid());
}

QTEST_MAIN(TestImageOutput)
#include "tst_imageoutput.moc"
