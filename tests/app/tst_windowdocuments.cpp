// The document and image commands as a window runs them: through the
// dispatcher, on the window's own model, picture and printer.
#include "app/Application.h"
#include "app/CommandIds.h"
#include "app/DocumentCommands.h"
#include "app/ImageExportDialog.h"
#include "app/ImageOutput.h"
#include "app/ImageView.h"
#include "app/MainWindow.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorSettings.h"
#include "platform/Dialogs.h"
#include "platform/EulaDialog.h"

#include "ui_ImageExportDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QtTest>

#include "support/WindowTestApplication.h"

#include <memory>

namespace {
using WindowTest::app;
using WindowTest::closeAllWindows;
using WindowTest::openWindow;
using WindowTest::quietNewWindows;
using WindowTest::store;

// Answers questions in turn (then cancels), file dialogs from a list, and
// the export and print dialogs with OK.
class Answers
{
public:
    // Both hooks capture this and work on the public lists, so a test can add answers after
    // construction, right before the command that needs them. The object must stay where it is: a
    // copy's hooks would still use the original's lists.
    Answers()
        : m_scope(
            [this](QDialog *dialog) {
                auto *box = qobject_cast<QMessageBox *>(dialog);
                // Message boxes are recorded by their text, other dialogs by their class name.
                // File dialogs go to the second hook and don't appear here.
                shown.append(
                    box ? box->text() : QString::fromLatin1(dialog->metaObject()->className()));
                if (auto *exportDialog = qobject_cast<ImageExportDialog *>(dialog)) {
                    exportDialog->form()->spinWidth->setValue(exportSize.width());
                    exportDialog->form()->spinHeight->setValue(exportSize.height());
                    exportDialog->accept();
                    return int(QDialog::Accepted);
                }
                // Reached by dialogs such as the print dialog, which are accepted with the values
                // they came up with.
                if (!box)
                    return int(QDialog::Accepted);
                if (!replies.isEmpty())
                    return replies.takeFirst();
                return ulk::Dialogs::cancelAnswer(dialog);
            },
            [this](const ulk::Dialogs::FileRequest &request) {
                ++fileDialogs;
                // With no answer left the path is empty, as when a user cancels, but the request
                // has been counted.
                if (files.isEmpty())
                    return QString();
                const QPair<QString, QString> a = files.takeFirst();
                // An empty second string leaves the filter the command had preselected.
                if (request.selectedFilter && !a.second.isEmpty())
                    *request.selectedFilter = a.second;
                return a.first;
            })
    { }

    // Button values for message boxes, used from the front.
    QList<int> replies;
    // Path and name filter for each file dialog, used from the front.
    QList<QPair<QString, QString>> files;
    QStringList shown;
    QSize exportSize = QSize(320, 240);
    int fileDialogs = 0;

private:
    // Declared last, so it is constructed after the lists and destroyed before them; no hook can
    // run on a list that is gone.
    ulk::ScopedDialogAnswers m_scope;
};

// The picture once the view has stopped changing it.
QImage settledPicture(MainWindow *window)
{
    // Looks every 60 ms and wants five rounds in a row equal to the one before. The first round
    // only sets the reference, so the quickest result takes six rounds, about 360 ms. After 15
    // seconds the latest picture is returned even if it is still changing, or null if there was
    // none.
    QImage last;
    QElapsedTimer timer;
    timer.start();
    int stableRounds = 0;
    while (timer.elapsed() < 15000 && stableRounds < 5) {
        QTest::qWait(60);
        const QImage now = window->mainView()->image();
        // A null picture never counts as stable, or a view that has yet to draw would look
        // finished.
        if (!now.isNull() && now == last)
            ++stableRounds;
        else
            stableRounds = 0;
        last = now;
    }
    return last;
}

} // namespace

// The commands run synchronously from dispatchAction, and their dialogs are answered by an Answers
// object created beforehand. Each test has its own directory for the files it writes, and pictures
// are compared only after settledPicture has let the view come to rest.
class TestWindowDocuments : public QObject
{
    Q_OBJECT

private:
    // Moves and zooms the view so that the document counts as modified. A failed check returns
    // from this helper only; the calling test runs on, though it is marked as failed.
    static void step(MainWindow *window)
    {
        Position p = window->model()->position();
        p.center += QPointF(0.125, 0.0625);
        p.zoom += 0.5;
        window->model()->setPosition(p);
        QVERIFY(window->isWindowModified());
    }

private slots:
    void init()
    {
        quietNewWindows();
        m_dir = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        // The windows go first, as their documents may lie in the directory removed next.
        closeAllWindows();
        m_dir.reset();
    }

    void savedDocumentReopensWithTheSamePicture()
    {
        MainWindow *window = openWindow();
        QVERIFY(window);
        step(window);
        const QImage before = settledPicture(window);
        const Position position = window->model()->position();
        Answers answers;
        const QString path = m_dir->filePath(QStringLiteral("round.smx"));
        answers.files.append({path, QString::fromLatin1(DocumentCommands::CurrentFormatFilter)});
        window->dispatchAction(CommandIds::Save, nullptr);
        QCOMPARE(window->windowFilePath(), path);
        QVERIFY(!window->isWindowModified());
        QCOMPARE(app()->recentFiles().value(0), path);

        // Puts another position into the same window, so that opening the file below has something
        // to restore.
        window->dispatchAction(CommandIds::New, nullptr);
        QVERIFY(window->model()->position() != position);
        QVERIFY(app()->isNewFile(window->windowFilePath()));

        answers.files.append({path, QString()});
        window->dispatchAction(CommandIds::Open, nullptr);
        QCOMPARE(window->model()->position(), position);
        QCOMPARE(window->windowFilePath(), path);
        QVERIFY(!window->isWindowModified());
        QCOMPARE(settledPicture(window), before);
        // No question at all: the document was saved before New, and untouched before Open.
        QVERIFY(answers.shown.isEmpty());
    }

    void announcedDocumentReachesEveryWindow()
    {
        const QString path = m_dir->filePath(QStringLiteral("announced.smx"));
        MainWindow *first = openWindow();
        QVERIFY(first);
        {
            // A separate model writes the file, so neither window has opened or saved it. The zoom
            // of 2.0 is what identifies it later.
            ZoruvorModel document;
            Position p = first->model()->position();
            p.zoom = 2.0;
            document.setParameters(first->model()->zoruvorType(), p);
            QVERIFY(document.writeModel(path, 2));
        }
        step(first);
        MainWindow *second = openWindow();
        QVERIFY(second);
        step(second);
        const Position secondsOwn = second->model()->position();

        // The windows answer in the order they were connected.
        Answers answers;
        // The first window discards its change and loads the document; the second cancels and must
        // keep its own. Both were modified by step, which is why both ask.
        answers.replies = {QMessageBox::Discard, QMessageBox::Cancel};
        emit app()->fileOpenRequest(path);
        QCOMPARE(answers.shown.size(), 2);
        QCOMPARE(first->model()->position().zoom, 2.0);
        QCOMPARE(first->windowFilePath(), path);
        QCOMPARE(second->model()->position(), secondsOwn);
        QVERIFY(second->isWindowModified());
    }

    void imageCommandsUseTheViewsPicture()
    {
        MainWindow *window = openWindow();
        QVERIFY(window);
        const QImage picture = settledPicture(window);
        QCOMPARE(window->currentImage(), picture);

        window->dispatchAction(CommandIds::CopyImageToClipboard, nullptr);
        // The clipboard may hand back another pixel format, and QImage's comparison takes the
        // format into account.
        QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);

        Answers answers;
        // Given without a suffix: the file is expected as view.png, so the command has to add it.
        const QString png = m_dir->filePath(QStringLiteral("view"));
        answers.files.append({png, QStringLiteral("PNG Image (*.png)")});
        window->dispatchAction(CommandIds::SaveAsImage, nullptr);
        QCOMPARE(
            QImage(png + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32), picture);

        const QString exported = m_dir->filePath(QStringLiteral("export.png"));
        answers.files.append({exported, QStringLiteral("PNG Image (*.png)")});
        window->dispatchAction(CommandIds::ExportAsImage, nullptr);
        // The size Answers enters in the export dialog by default, not the size of the view.
        QCOMPARE(QImage(exported).size(), QSize(320, 240));

        // The same printer object the Print command uses, so what is set here holds for the
        // command. Writing to a PDF file needs no real printer.
        QPrinter *printer = window->sharedPrinter();
        QCOMPARE(printer->resolution(), 300);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setOutputFileName(m_dir->filePath(QStringLiteral("page.pdf")));
        window->dispatchAction(CommandIds::Print, nullptr);
        // The whole sheet without margins: A4 at 300 dots per inch is about 2480 by 3508 pixels.
        QCOMPARE(window->imageOutput()->lastPrintedSize(),
            printer->pageLayout().fullRectPixels(300).size());
        QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("page.pdf"))).size() > 0);
        // At least the export dialog and the print dialog.
        QVERIFY(answers.shown.size() >= 2);
        QVERIFY(!answers.shown.contains(QStringLiteral("The file could not be saved.")));
    }

    void shareHandsOverThePictureAndAnObsoleteCopy()
    {
        MainWindow *window = openWindow();
        QVERIFY(window);
        const QImage picture = settledPicture(window);
        QImage sharedImage;
        QByteArray sharedDocument;
        DocumentCommands::ShareHandler previous = DocumentCommands::setShareHandler(
            [&](QWidget *parent, const QString &, const QImage &image, const QByteArray &document,
                const QString &) {
                QCOMPARE(parent, window);
                sharedImage = image;
                sharedDocument = document;
            });
        window->dispatchAction(CommandIds::ShareImage, nullptr);
        // Put back before the comparisons, since a failing one leaves the test at once. The
        // handler refers to locals of this function and must not outlive it.
        DocumentCommands::setShareHandler(previous);
        QCOMPARE(sharedImage, picture);
        // Bytes 4 to 7 hold the version, big-endian: hex 64 is 100.
        QCOMPARE(sharedDocument.mid(4, 4), QByteArray::fromHex("00000064"));
        QVERIFY(!window->model()->isOldFileType(-1));
    }

    void closingTheWindowDuringAnExport()
    {
        MainWindow *window = openWindow();
        QVERIFY(window);
        QPointer<MainWindow> guard(window);
        Answers answers;
        // Large enough to keep the export busy while the timer looks for its progress dialog.
        answers.exportSize = QSize(8192, 4096);
        answers.files.append({m_dir->filePath(QStringLiteral("never.png")), QString()});
        // Closed from the nested loop, as a quit from elsewhere would.
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            if (guard && guard->findChild<QProgressDialog *>())
                guard->close();
        });
        // An interval of 0 fires on each pass of the event loop, including the nested one that
        // runs during the export.
        poll.start(0);
        window->dispatchAction(CommandIds::ExportAsImage, nullptr);
        poll.stop();
        // The window may be deleted only once control is back in the event loop, so this waits for
        // the pointer to clear.
        QTRY_VERIFY(!guard);
        // The export ended before asking for a name, so the queued answer is left unused.
        QCOMPARE(answers.fileDialogs, 0);
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("never.png"))));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

int main(int argc, char **argv)
{
    return WindowTest::run<TestWindowDocuments>(argc, argv);
}

#include "tst_windowdocuments.moc"
