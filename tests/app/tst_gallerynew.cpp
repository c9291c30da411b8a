/*
 * Runs the main window's New and New From Web Gallery commands against a gallery server that is
 * started afresh for each test. init() gives the server one picture with a Julia document and
 * keeps the path of that document, so that a test can replace its download with a scripted reply.
 * While a command is dispatched, BrowserAnswers takes the user's place, recording the dialogs in
 * order and either downloading the picture or cancelling. Afterwards the tests compare the
 * recorded dialogs and the window's model, file path and modified flag with what the command
 * should have left.
 */
#include "support/JpegBytes.h"
#include "support/JuliaType.h"
#include "support/WindowTestApplication.h"

#include "app/CommandIds.h"
#include "app/DocumentCommands.h"
#include "engine/ZoruvorModel.h"
#include "gallery/GalleryDialog.h"
#include "gallery/GalleryItemModel.h"
#include "galleryserver/GalleryServer.h"
#include "platform/CredentialStore.h"
#include "platform/QtMainWindow.h"

#include <QBuffer>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace WindowTest;

namespace {

// The longest wait for the album's list, in milliseconds. A list that arrives earlier ends the
// wait at once.
constexpr int WaitMs = 20000;

// Writes a model of the julia() type into memory. The server hands out these bytes, so a window
// that has read them must report julia() again; their first 30 bytes alone serve as the damaged
// document.
QByteArray juliaDocument()
{
    ZoruvorModel source;
    source.setZoruvorType(julia());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    source.writeModel(&buffer, 2);
    return bytes;
}

QByteArray jpeg()
{
    return jpegBytes(QSize(64, 48), Qt::darkMagenta);
}

// Answers the gallery browser as a user would: waits for the album's one
// picture and chooses it (or cancels); every other dialog is recorded and
// cancelled, except that unsaved changes are discarded.
class BrowserAnswers
{
public:
    // The answering function keeps a pointer to this object, so the object must stay where it was
    // built and live until the dispatched command has returned.
    explicit BrowserAnswers(bool choose)
        : scope([this, choose](QDialog *dialog) {
            auto *browser = qobject_cast<GalleryDialog *>(dialog);
            if (!browser) {
                auto *box = qobject_cast<QMessageBox *>(dialog);
                // Message boxes are recorded by their text and other dialogs by their class name,
                // so a test can compare the exact messages and their order.
                shown << (box ? box->text()
                              : QString::fromLatin1(dialog->metaObject()->className()));
                // The Discard button is what marks the question about unsaved changes; a plain
                // error message does not have it and is cancelled below.
                if (box && box->button(QMessageBox::Discard))
                    return int(QMessageBox::Discard);
                return ulk::Dialogs::cancelAnswer(dialog);
            }
            shown << QStringLiteral("GalleryDialog");
            if (!choose)
                return int(QDialog::Rejected);
            // What exec() does before it runs the dialog.
            browser->load();
            GalleryItemModel *items = browser->itemModel();
            // The wait keeps the event loop running, which the reply needs in order to arrive. If
            // the single row does not appear in time, the browser counts as cancelled and the test
            // fails in its comparisons instead of hanging.
            if (!QTest::qWaitFor([items] { return items->rowCount() == 1; }, WaitMs))
                return int(QDialog::Rejected);
            // The result is read right after this call, so the download has to be finished, for
            // better or worse, by the time it returns.
            browser->downloadItem(items->index(0, 0));
            return browser->result();
        })
    { }
    QStringList shown;
    // Declared after the list it fills: members are built in order and destroyed in reverse, so
    // the list exists for as long as answers can be given.
    ulk::ScopedDialogAnswers scope;
};

} // namespace

class TestGalleryNew : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ulk::CredentialStore::setInstance(std::make_unique<ulk::MemoryCredentialStore>());
    }

    void init()
    {
        quietNewWindows();

        // A new server for each test keeps a reply scripted by one test from answering the next.
        m_server = std::make_unique<GalleryServer>();
        QVERIFY(m_server->listen());
        const int category = m_server->addCategory(QStringLiteral("Fractals"), 2);
        const int album = m_server->addAlbum(category, QStringLiteral("Julias"));
        GalleryPicture picture;
        picture.album = album;
        picture.title = QStringLiteral("Dendrite");
        picture.originalType = QStringLiteral("smx");
        picture.picture = jpeg();
        picture.document = juliaDocument();
        const int id = m_server->addPicture(picture);
        // The server decides where the document is stored when the picture is added, so the
        // picture is looked up again to learn its path.
        const GalleryPicture *stored = m_server->store().picture(id);
        QVERIFY(stored);
        // Only the path part of the address is kept, because that is what setScript() is given to
        // pick out a request.
        m_documentPath = m_server->fileUrl(stored->filepath + stored->original).path();
        app()->settings()->setValue(
            QStringLiteral("gallery/api_url"), m_server->apiUrl().toString());
    }

    void cleanup()
    {
        // The windows go first, so that none of them outlives the server it talks to.
        closeAllWindows();
        m_server.reset();
    }

    void newFromWebGalleryReadsTheDownloadedDocument()
    {
        MainWindow *window = openWindow(false);
        QVERIFY(window);
        // An earlier path makes the change to the untitled name visible, and the cleared modified
        // flag avoids the unsaved-changes question, which would add an entry to the list of
        // dialogs.
        window->setWindowFilePath(QStringLiteral("/somewhere/earlier.smx"));
        window->setWindowModified(false);
        BrowserAnswers answers(true);
        window->dispatchAction(CommandIds::NewFromWebGallery, nullptr);
        // The list must match exactly, so an error message after the browser would fail here too.
        QCOMPARE(answers.shown, QStringList(QStringLiteral("GalleryDialog")));
        QCOMPARE(window->model()->zoruvorType(), julia());
        QCOMPARE(window->windowFilePath(), DocumentCommands::untitledName());
        QVERIFY(!window->isWindowModified());
    }

    void failedDownloadKeepsTheDocument_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // Kind 0 is a 404 reply, kind 1 a web page in place of the document and kind 2 the
        // document cut off after 30 bytes. The first two count as failed downloads, while the
        // third arrives but cannot be read.
        QTest::newRow("not found") << 0 << "The document could not be downloaded.";
        QTest::newRow("error page") << 1 << "The document could not be downloaded.";
        QTest::newRow("damaged document") << 2 << "The document could not be read.";
    }

    void failedDownloadKeepsTheDocument()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        ReplyScript script = kind == 0 ? ReplyScript::withStatus(404, "<html>Not Found</html>")
            : kind == 1
            ? ReplyScript::withBody("<html>Oops</html>", "text/html")
            : ReplyScript::withBody(juliaDocument().left(30), "application/octet-stream");
        // The script covers GET requests for the document's path alone, so the browser can still
        // list the album and offer the picture.
        m_server->setScript(QStringLiteral("GET"), script, m_documentPath);

        MainWindow *window = openWindow(false);
        QVERIFY(window);
        // Type and position are noted before the command, since a document that fails halfway
        // through reading must not leave either of them changed.
        const ZoruvorType before = window->model()->zoruvorType();
        const Position position = window->model()->position();
        window->setWindowFilePath(QStringLiteral("/somewhere/earlier.smx"));
        window->setWindowModified(false);
        BrowserAnswers answers(true);
        window->dispatchAction(CommandIds::NewFromWebGallery, nullptr);
        QCOMPARE(answers.shown, QStringList({QStringLiteral("GalleryDialog"), message}));
        QCOMPARE(window->model()->zoruvorType(), before);
        QCOMPARE(window->model()->position(), position);
        QCOMPARE(window->windowFilePath(), QStringLiteral("/somewhere/earlier.smx"));
        QVERIFY(!window->isWindowModified());
    }

    void newOffersTheBrowserWhileTheTemplateChooserIsOn_data()
    {
        QTest::addColumn<bool>("chooser");
        QTest::newRow("chooser on") << true;
        QTest::newRow("chooser off") << false;
    }

    void newOffersTheBrowserWhileTheTemplateChooserIsOn()
    {
        QFETCH(bool, chooser);
        // The setting is written before the window is opened and applies to the New command
        // dispatched below.
        store()->setShowTemplateChooserOnNew(chooser);
        MainWindow *window = openWindow(false);
        QVERIFY(window);
        // A Julia document differs from the Mandelbrot set that New starts with, so a kept
        // document and a replaced one can be told apart.
        window->model()->setZoruvorType(julia());
        window->setWindowFilePath(QStringLiteral("/somewhere/earlier.smx"));
        window->setWindowModified(true);
        // Discard in the unsaved-changes question, then Cancel in the browser.
        BrowserAnswers answers(false);
        window->dispatchAction(CommandIds::New, nullptr);
        // With the chooser on, the unsaved-changes question and the browser make two dialogs. With
        // it off, the question is the only one.
        QCOMPARE(answers.shown.size(), chooser ? 2 : 1);
        if (chooser) {
            // Nothing changes: document, path and modified flag.
            QCOMPARE(answers.shown.last(), QStringLiteral("GalleryDialog"));
            QCOMPARE(window->model()->zoruvorType(), julia());
            QCOMPARE(window->windowFilePath(), QStringLiteral("/somewhere/earlier.smx"));
            // The question was answered with Discard, yet the flag must still be set: the changes
            // are given up only once a new document really takes their place.
            QVERIFY(window->isWindowModified());
        } else {
            QCOMPARE(window->model()->zoruvorType().set, ZoruvorType::Mandelbrot);
            QCOMPARE(window->windowFilePath(), DocumentCommands::untitledName());
            QVERIFY(!window->isWindowModified());
        }
    }

private:
    std::unique_ptr<GalleryServer> m_server;
    // Where the server keeps the picture's document. Set anew in init() and used to aim the
    // scripted replies.
    QString m_documentPath;
};

int main(int argc, char **argv)
{
    return WindowTest::run<TestGalleryNew>(argc, argv);
}

#include "tst_gallerynew.moc"
