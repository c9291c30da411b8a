/*
 * Drives a GalleryDialog against a scripted local server and checks what it shows, what it
 * requests and how it closes. init() gives each test a fresh environment with known albums and an
 * empty request log, so a count in a test covers just that browser's traffic. Most tests open the
 * dialog with openBrowser(), let waitForPictures() spin the event loop until the thumbnails have
 * ended, act through the widgets, and then compare the dialog's state with the server's log. A
 * script replaces the server's normal answer and has to be set before the request it is meant for
 * goes out. Questions answers the modal dialogs that would otherwise wait for a user.
 */
#include "support/BrowserTestEnvironment.h"

#include "collections/GalleryLogin.h"
#include "gallery/GalleryAlbumModel.h"
#include "gallery/GalleryDialog.h"
#include "gallery/GalleryHooks.h"
#include "gallery/GalleryItemModel.h"
#include "gallery/GalleryView.h"
#include "gallery/ObjectLoader.h"
#include "platform/Dialogs.h"
#include "platform/NetworkConnectivity.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSplitter>
#include <QTcpServer>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// Upper limit in milliseconds for waits that are expected to succeed; they return as soon as their
// condition holds. The checks that nothing happens use a shorter time, because they run to its end
// on every pass.
constexpr int WaitMs = 20000;

// A document as far as the browser can tell: it begins with the magic.
QByteArray documentBytes(const QByteArray &tag)
{
    // The tag makes bodies distinguishable, so a test can tell which picture was downloaded.
    // fromHex() yields a counted array, so its zero bytes do not cut the data short.
    return QByteArray("frac") + QByteArray::fromHex("000000c8") + tag;
}

// Records every question the browser asks and answers it with its
// cancelling button; file dialogs are answered with fileAnswer.
struct Questions
{
    // Both handlers capture this and write into the members, so a Questions object must stay where
    // it was built for as long as its answers are installed.
    explicit Questions(const QString &fileAnswer = QString())
        : answers(
            [this](QDialog *dialog) {
                // A message box is recorded as title|text|informative text, which lets one
                // comparison cover all three; another kind of dialog leaves just its class name.
                if (auto *box = qobject_cast<QMessageBox *>(dialog))
                    texts << box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|')
                            + box->informativeText();
                else
                    texts << QLatin1String(dialog->metaObject()->className());
                return ulk::Dialogs::cancelAnswer(dialog);
            },
            [this, fileAnswer](const ulk::Dialogs::FileRequest &request) {
                // Recorded as caption|filter. fileAnswer is captured by value because the
                // constructor's parameter is gone by the time a file dialog is asked for.
                files << request.caption + QLatin1Char('|') + request.filter;
                return fileAnswer;
            })
    { }
    QStringList texts;
    QStringList files;
    // Declared last so that it is built after the two lists and destroyed before them: the
    // handlers never see a list that does not exist.
    ulk::ScopedDialogAnswers answers;
};

} // namespace

// QtTest runs init() and cleanup() around each test function, and again around each row that a
// _data() function supplies. Nothing is therefore carried from one test to the next through m_env
// or the ids.
class TestGalleryBrowser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void albumTreeAndPictureGrid();
    void categoryWithoutAlbumsLoadsNothing();
    void clickOnACategoryRequestsNothing();
    void thumbnailsThroughOneManager();
    void loginSentOnlyWhileSaveLoginIsOn_data();
    void loginSentOnlyWhileSaveLoginIsOn();
    void documentDownloadAccepts();
    void failedDownloadRejects_data();
    void failedDownloadRejects();
    void okWithoutAPictureRejectsWithoutRequest();
    void onlyWebAddressesAreFetched();
    void replyForADeselectedAlbumIsDropped();
    void lateCategoryListIsDropped();
    void offlineNotice();
    void splitterStateRestored();
    void openDocumentAcceptsWithTheFile();
    void checkBoxWritesTheTemplateChooserPreference();
    void createAccountShowsTheAccountsPageAndReloads();

private:
    // The caller owns the dialog. As a local of the test it is destroyed before cleanup() takes
    // the server away.
    std::unique_ptr<GalleryDialog> openBrowser();
    QTreeView *tree(GalleryDialog *dialog) const
    {
        // Found by object name, so these names are part of what the dialog has to keep for the
        // tests.
        return dialog->findChild<QTreeView *>(QStringLiteral("albums"));
    }
    GalleryView *grid(GalleryDialog *dialog) const
    {
        return dialog->findChild<GalleryView *>(QStringLiteral("previews"));
    }
    // Waits until the grid shows count rows whose thumbnails all ended.
    bool waitForPictures(GalleryDialog *dialog, int count);

    std::unique_ptr<BrowserTestEnvironment> m_env;
    // Ids handed out by the server in init(); they are compared as strings, since that is how the
    // models and the request fields carry them.
    int m_userCategory = 0;
    int m_spirals = 0;
    int m_julias = 0;
};

void TestGalleryBrowser::init()
{
    m_env = std::make_unique<BrowserTestEnvironment>();
    // A failed check here keeps QtTest from running the test function, so no test waits for a
    // server that could not listen.
    QVERIFY(m_env->listening);
    // Two public categories below the main window's category "2".
    m_userCategory = m_env->server.addCategory(QStringLiteral("Fractals"), 2);
    // Spirals is added first and so comes first in the tree; the tests rely on it being the album
    // that the browser picks by itself.
    m_spirals
        = m_env->server.addAlbum(m_userCategory, QStringLiteral("Spirals"), QStringLiteral("anna"));
    m_julias
        = m_env->server.addAlbum(m_userCategory, QStringLiteral("Julias"), QStringLiteral("anna"));
    // The inner call runs first, since the album needs the new category's id. Neither id is kept:
    // the tests reach this category as row 1 of the tree.
    m_env->server.addAlbum(m_env->server.addCategory(QStringLiteral("Flames"), 2),
        QStringLiteral("Embers"), QStringLiteral("anna"));
    // Spirals ends up with two rows and Julias with one, so the row count alone tells which album
    // the grid is showing.
    m_env->addPicture(m_spirals, QStringLiteral("Golden spiral"), documentBytes("golden"));
    m_env->addPicture(m_spirals, QStringLiteral("Seahorse"), documentBytes("seahorse"));
    // A picture without a document gets neither a row nor a thumbnail.
    QVERIFY(m_env->addPicture(m_spirals, QStringLiteral("Picture only"), QByteArray())
                .original.isEmpty());
    m_env->addPicture(m_julias, QStringLiteral("Dendrite"), documentBytes("dendrite"));
    // Her own category, which only she sees, comes after the public ones.
    m_env->server.addUser(QStringLiteral("anna"), QStringLiteral("secret"));
    // Only the browser's own requests count from here.
    m_env->server.clearRequests();
}

void TestGalleryBrowser::cleanup()
{
    // Deferred deletions of the models' loaders run before the server goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_env.reset();
}

std::unique_ptr<GalleryDialog> TestGalleryBrowser::openBrowser()
{
    // The category goes in before load(), which sends it as the "cat" field. The answers arrive
    // through the event loop, so a test that needs the models filled has to wait after this
    // returns.
    auto dialog = std::make_unique<GalleryDialog>();
    dialog->setCategory(QStringLiteral("2"));
    dialog->load();
    dialog->show();
    return dialog;
}

bool TestGalleryBrowser::waitForPictures(GalleryDialog *dialog, int count)
{
    GalleryItemModel *model = dialog->itemModel();
    return QTest::qWaitFor(
        [&] {
            // Comes first so that each row asked for below exists. While one album replaces
            // another, it also keeps the wait going until the new number of rows is there.
            if (model->rowCount() != count)
                return false;
            for (int row = 0; row < count; ++row) {
                // A thumbnail that failed or was refused has ended too, so this wait also serves
                // tests in which no picture can be shown.
                if (model->loaderForRow(row)->isLoading())
                    return false;
            }
            return true;
        },
        WaitMs);
}

void TestGalleryBrowser::albumTreeAndPictureGrid()
{
    Questions questions;
    auto dialog = openBrowser();
    GalleryAlbumModel *albums = dialog->albumModel();
    // Two rows, Fractals and Flames: albums are children of their category and do not count at the
    // top level.
    QTRY_COMPARE_WITH_TIMEOUT(albums->rowCount(), 2, WaitMs);

    // Both users' categories, each with its albums, expanded.
    const QModelIndex anna = albums->index(0, 0);
    QCOMPARE(anna.data().toString(), QStringLiteral("Fractals"));
    // Enabled but not selectable: a category can be opened and closed, yet never becomes the
    // chosen item.
    QCOMPARE(albums->itemFromIndex(anna)->flags(), Qt::ItemIsEnabled);
    QCOMPARE(
        anna.data(GalleryAlbumModel::CategoryIdRole).toString(), QString::number(m_userCategory));
    QCOMPARE(albums->rowCount(anna), 2);
    QCOMPARE(albums->index(0, 0, anna).data().toString(), QStringLiteral("Spirals"));
    QCOMPARE(albums->index(1, 0, anna).data(GalleryAlbumModel::AlbumIdRole).toString(),
        QString::number(m_julias));
    QVERIFY(tree(dialog.get())->isExpanded(anna));
    QVERIFY(tree(dialog.get())->isExpanded(albums->index(1, 0)));

    // The first album is current and its pictures are listed.
    QCOMPARE(tree(dialog.get())->currentIndex(), albums->index(0, 0, anna));
    QVERIFY(waitForPictures(dialog.get(), 2));
    const QList<GalleryRequest> lists = m_env->server.requests(QStringLiteral("cpgAPI.albumList"));
    // One request for two categories with three albums: the pictures of an album are asked for
    // when it becomes current, not in advance.
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.first().field(QStringLiteral("aid")), QString::number(m_spirals));
    QCOMPARE(m_env->server.requests(QStringLiteral("cpgAPI.catList")).first().field("cat"),
        QStringLiteral("2"));

    GalleryItemModel *items = dialog->itemModel();
    ObjectLoader *first = items->loaderForRow(0);
    QCOMPARE(first->title(), QStringLiteral("Golden spiral"));
    QCOMPARE(first->label(), QStringLiteral("Golden spiral"));
    QCOMPARE(first->originalType(), QStringLiteral("smx"));
    QVERIFY(first->totalSize() > 0);
    const QImage thumbnail = items->data(items->index(0, 0), Qt::DecorationRole).value<QImage>();
    QVERIFY(!thumbnail.isNull());
    // The picture fits the 128 x 96 box, and the next check wants it to fill at least one side. A
    // 256 x 96 source, for example, would become 128 x 48 and fill the width.
    QVERIFY(thumbnail.width() <= 128 && thumbnail.height() <= 96);
    QVERIFY(thumbnail.width() == 128 || thumbnail.height() == 96);

    // Choosing the other album shows its pictures instead.
    QTreeView *view = tree(dialog.get());
    const QModelIndex other = albums->index(1, 0, anna);
    // Item views take mouse events on their viewport, and visualRect() uses its coordinates. The
    // album has a rectangle to click only because its category is expanded.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(other).center());
    QVERIFY(waitForPictures(dialog.get(), 1));
    QCOMPARE(items->loaderForRow(0)->title(), QStringLiteral("Dendrite"));
    QVERIFY(questions.texts.isEmpty());
}

void TestGalleryBrowser::categoryWithoutAlbumsLoadsNothing()
{
    // The first category has no album and the second has one. This shows that the browser looks
    // for a first album in the first category alone and does not move on to the next.
    m_env->server.setScript(QStringLiteral("cpgAPI.catList"),
        ReplyScript::withBody("<cpg><cat><name>Empty</name><id>5</id></cat>"
                              "<cat><name>Full</name><id>6</id><album><name>A</name>"
                              "<id>8</id></album></cat></cpg>"));
    auto dialog = openBrowser();
    QTRY_COMPARE_WITH_TIMEOUT(dialog->albumModel()->rowCount(), 2, WaitMs);
    QVERIFY(tree(dialog.get())->isExpanded(dialog->albumModel()->index(1, 0)));
    // With nothing current there is no album to load, hence no loading state and no albumList
    // request below.
    QVERIFY(!tree(dialog.get())->currentIndex().isValid());
    QVERIFY(!dialog->itemModel()->isLoading());
    QVERIFY(m_env->server.requests(QStringLiteral("cpgAPI.albumList")).isEmpty());
}

void TestGalleryBrowser::clickOnACategoryRequestsNothing()
{
    auto dialog = openBrowser();
    QVERIFY(waitForPictures(dialog.get(), 2));
    // Forgets the requests made while opening, so an albumList entry after this point could come
    // only from the click.
    m_env->server.clearRequests();
    QTreeView *view = tree(dialog.get());
    const QModelIndex category = dialog->albumModel()->index(1, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(category).center());
    // mouseClick() delivers its events before it returns, so a load begun by the click would
    // already show here, even if its request had not yet reached the server.
    QVERIFY(!dialog->itemModel()->isLoading());
    QCOMPARE(dialog->itemModel()->rowCount(), 2);
    QVERIFY(m_env->server.requests(QStringLiteral("cpgAPI.albumList")).isEmpty());
}

void TestGalleryBrowser::thumbnailsThroughOneManager()
{
    auto dialog = openBrowser();
    QVERIFY(waitForPictures(dialog.get(), 2));
    GalleryItemModel *items = dialog->itemModel();
    for (int row = 0; row < items->rowCount(); ++row) {
        ObjectLoader *loader = items->loaderForRow(row);
        // The loaders borrow the model's manager, and the search for children makes sure that none
        // has created a second one beneath itself.
        QCOMPARE(loader->networkAccessManager(), items->networkAccessManager());
        QVERIFY(loader->findChildren<QNetworkAccessManager *>().isEmpty());
    }
    // One GET for each of the two thumbnails; the documents themselves are not fetched until one
    // is chosen.
    QCOMPARE(m_env->server.requests(QStringLiteral("GET")).size(), 2);
}

void TestGalleryBrowser::loginSentOnlyWhileSaveLoginIsOn_data()
{
    QTest::addColumn<bool>("saveLogin");
    QTest::newRow("save login on") << true;
    QTest::newRow("save login off") << false;
}

void TestGalleryBrowser::loginSentOnlyWhileSaveLoginIsOn()
{
    QFETCH(bool, saveLogin);
    // Stored before the dialog opens, so that its very first request can carry the login. Both
    // rows store the same login and differ just in the switch.
    GalleryLogin::write(QStringLiteral("anna"), QStringLiteral("secret"));
    GalleryLogin::setSaveLogin(saveLogin);
    auto dialog = openBrowser();
    QVERIFY(waitForPictures(dialog.get(), 2));
    for (const QString &call :
        {QStringLiteral("cpgAPI.catList"), QStringLiteral("cpgAPI.albumList")}) {
        // value(0) gives a default request instead of reading out of range when the call never
        // arrived, so the test fails in a comparison rather than crashing.
        const GalleryRequest request = m_env->server.requests(call).value(0);
        // The switch is also the expected result: with it on, both fields must be present, and
        // with it off, neither may be, although a login is stored.
        QCOMPARE(request.hasField(QStringLiteral("username")), saveLogin);
        QCOMPARE(request.hasField(QStringLiteral("password")), saveLogin);
        if (saveLogin)
            QCOMPARE(request.field(QStringLiteral("password")), QStringLiteral("secret"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    }
}

void TestGalleryBrowser::documentDownloadAccepts()
{
    Questions questions;
    auto dialog = openBrowser();
    QVERIFY(waitForPictures(dialog.get(), 2));
    GalleryView *view = grid(dialog.get());
    // Row 1 is Seahorse. Taking the second picture shows that the clicked row counts, not the row
    // the grid starts with.
    const QModelIndex second = dialog->itemModel()->index(1, 0);
    // Once the grid has laid the pictures out, a double-click on one
    // downloads its document.
    QTRY_COMPARE_WITH_TIMEOUT(view->indexAt(view->visualRect(second).center()), second, WaitMs);
    // A widget's double-click event alone follows no press: click first.
    const QPoint at = view->visualRect(second).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    // Read straight after the double-click without a wait: the download has to be complete by the
    // time the event handler returns. On failure the message shows the dialog's own reason.
    QVERIFY2(dialog->result() == QDialog::Accepted, qPrintable(dialog->downloadError()));
    // Tells the caller which result to use: false means downloadedBytes(), true means a local file
    // under fileName().
    QVERIFY(!dialog->isOpenFile());
    QCOMPARE(dialog->downloadedBytes(), documentBytes("seahorse"));
    QVERIFY(dialog->downloadError().isEmpty());
    QVERIFY(questions.texts.isEmpty());
}

void TestGalleryBrowser::failedDownloadRejects_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    // kind selects the server's script in the test below, and reason is a piece of text that
    // downloadError() must contain.
    QTest::newRow("not found") << 0 << "404";
    // This row and the last one mirror each other: here the status is good and the body is not a
    // document, there the body begins like a document and the status is an error. Both must be
    // refused.
    QTest::newRow("error page with status 200") << 1 << "not a fractal document";
    QTest::newRow("connection dropped") << 2 << "";
    QTest::newRow("oversized") << 3 << "larger than";
    QTest::newRow("empty body") << 4 << "empty";
    QTest::newRow("server error with a document body") << 5 << "500";
}

void TestGalleryBrowser::failedDownloadRejects()
{
    QFETCH(int, kind);
    QFETCH(QString, reason);
    Questions questions;
    auto dialog = openBrowser();
    QVERIFY(waitForPictures(dialog.get(), 2));
    ObjectLoader *loader = dialog->itemModel()->loaderForRow(0);
    // The document's address is filepath followed by original. The script is tied to its path, so
    // it cannot answer a GET for anything else.
    const QString path = QUrl(loader->filepath() + loader->original()).path();
    ReplyScript script;
    switch (kind) {
    case 0:
        script = ReplyScript::withStatus(404, "<html>Not Found</html>");
        break;
    case 1:
        script = ReplyScript::withBody("<html>Oops</html>", "text/html");
        break;
    case 2:
        script = ReplyScript::dropped();
        break;
    case 3:
        // 17 MiB, that is 17,825,792 bytes, which has to be above the limit the browser sets for a
        // document.
        script = ReplyScript::oversized(17 * 1024 * 1024);
        break;
    case 4:
        script = ReplyScript::withBody(QByteArray(), "application/octet-stream");
        break;
    // Kind 5: an error status whose body carries the document magic.
    default:
        script = ReplyScript::withStatus(500, documentBytes("error"));
        break;
    }
    // Set after the thumbnails are in, so the browser has opened normally and only the document's
    // download fails.
    m_env->server.setScript(QStringLiteral("GET"), script, path);
    grid(dialog.get())->setCurrentIndex(dialog->itemModel()->index(0, 0));
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();

    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // Whatever part of a body did arrive is not handed to the caller, not even the document-like
    // one that came with status 500.
    QVERIFY(dialog->downloadedBytes().isEmpty());
    QVERIFY2(dialog->downloadError().contains(reason), qPrintable(dialog->downloadError()));
    QCOMPARE(questions.texts.size(), 1);
    // The prefix stops at the second bar, which leaves the informative text open; the reason is
    // checked through downloadError() above.
    QVERIFY(questions.texts.first().startsWith(
        QStringLiteral("Web Gallery|The document could not be downloaded.|")));
}

void TestGalleryBrowser::okWithoutAPictureRejectsWithoutRequest()
{
    Questions questions;
    auto dialog = openBrowser();
    QVERIFY(waitForPictures(dialog.get(), 2));
    // The thumbnails were fetched with GET as well, so they are cleared before the test counts
    // document downloads.
    m_env->server.clearRequests();
    // An invalid index clears the current item, which leaves the dialog with nothing to download.
    grid(dialog.get())->setCurrentIndex(QModelIndex());
    dialog->downloadSelectedItem();
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(m_env->server.requests(QStringLiteral("GET")).isEmpty());
    // Having chosen nothing is not a failed download: the dialog closes without a message box,
    // unlike in failedDownloadRejects().
    QVERIFY(questions.texts.isEmpty());
}

void TestGalleryBrowser::onlyWebAddressesAreFetched()
{
    // A picture list that points at local files instead of the gallery.
    m_env->server.setScript(QStringLiteral("cpgAPI.albumList"),
        ReplyScript::withBody("<cpg><picture><id>1</id><title>Local</title>"
                              "<filepath>file:///etc/</filepath><image>hosts</image>"
                              "<original>passwd</original></picture></cpg>"));
    Questions questions;
    auto dialog = openBrowser();
    QVERIFY(waitForPictures(dialog.get(), 1));
    // The row exists although its thumbnail address was refused; the refusal shows in the label
    // and in the missing image.
    ObjectLoader *loader = dialog->itemModel()->loaderForRow(0);
    QCOMPARE(loader->label(), QStringLiteral("Download failed. Check internet connection"));
    QVERIFY(loader->image().value<QImage>().isNull());

    dialog->downloadItem(dialog->itemModel()->index(0, 0));
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // Reading a local file would leave no trace in the server's log, so the empty result matters
    // here as much as the missing GET below.
    QVERIFY(dialog->downloadedBytes().isEmpty());
    QVERIFY(dialog->downloadError().contains(QStringLiteral("not a web address")));
    QCOMPARE(questions.texts.size(), 1);
    QVERIFY(m_env->server.requests(QStringLiteral("GET")).isEmpty());
}

void TestGalleryBrowser::replyForADeselectedAlbumIsDropped()
{
    // The first album's list comes late; meanwhile the user picks another.
    ReplyScript late = ReplyScript::withBody("<cpg><picture><id>50</id><title>Stale</title>"
                                             "<filepath>albums/</filepath><image>s.jpg</image>"
                                             "<original>s.smx</original></picture></cpg>");
    // Long enough for the click on the other album to overtake it, and well below the 1500 ms that
    // the test later waits for it.
    late.delayMs = 800;
    // Only the first albumList request gets the late answer; the one for the other album is
    // answered normally.
    late.oneShot = true;
    m_env->server.setScript(QStringLiteral("cpgAPI.albumList"), late);
    auto dialog = openBrowser();
    GalleryItemModel *items = dialog->itemModel();
    QSignalSpy filled(items, &GalleryItemModel::loadFinished);
    // Waits until the server has the first request. Clicking earlier could let the second request
    // use up the one-shot script.
    QTRY_COMPARE_WITH_TIMEOUT(
        m_env->server.requests(QStringLiteral("cpgAPI.albumList")).size(), 1, WaitMs);
    QVERIFY(items->isLoading());

    const QModelIndex julia = dialog->albumModel()->index(1, 0, dialog->albumModel()->index(0, 0));
    QTreeView *view = tree(dialog.get());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(julia).center());
    QVERIFY(waitForPictures(dialog.get(), 1));
    QCOMPARE(items->album(), QString::number(m_julias));
    QCOMPARE(items->loaderForRow(0)->title(), QStringLiteral("Dendrite"));
    QVERIFY(!items->isLoading());
    // The late answer for the album no longer chosen changes nothing.
    QVERIFY(!filled.wait(1500));
    // The single signal belongs to Julias: the load that was overtaken never reports that it
    // finished.
    QCOMPARE(filled.count(), 1);
    QCOMPARE(items->rowCount(), 1);
    QCOMPARE(items->loaderForRow(0)->title(), QStringLiteral("Dendrite"));
}

void TestGalleryBrowser::lateCategoryListIsDropped()
{
    // The first list comes late and tells of another gallery; the tree is
    // asked for again meanwhile (preferences applied).
    ReplyScript late = ReplyScript::withBody(
        "<cpg><cat><name>Old</name><id>3</id><album><name>X</name><id>99</id></album></cat></cpg>");
    late.delayMs = 800;
    late.oneShot = true;
    m_env->server.setScript(QStringLiteral("cpgAPI.catList"), late);
    // The model is used without a dialog, so nothing else asks for categories and the two requests
    // are exactly the two loadAlbums() calls.
    GalleryAlbumModel model;
    model.setServiceUrl(m_env->server.apiUrl());
    model.setCategory(QStringLiteral("2"));
    QSignalSpy finished(&model, &GalleryAlbumModel::loadFinished);
    model.loadAlbums();
    // The first request must have taken the one-shot script before the second goes out; otherwise
    // the second could get the late list.
    QTRY_COMPARE_WITH_TIMEOUT(
        m_env->server.requests(QStringLiteral("cpgAPI.catList")).size(), 1, WaitMs);
    model.loadAlbums();
    QVERIFY(finished.wait(WaitMs));
    // Had the late list been taken, row 0 would read "Old".
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Fractals"));
    // Nothing more arrives once the late answer would have been due.
    QVERIFY(!finished.wait(1500));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Fractals"));
}

void TestGalleryBrowser::offlineNotice()
{
    // A port on which nobody listens any more.
    QTcpServer closed;
    // Listening without a port number lets the system pick a free one; once closed, connections to
    // it are refused at once rather than timing out.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    // Stored before the dialog is opened, so that its first request already goes to the dead port.
    m_env->store.setValue(QStringLiteral("gallery/api_url"),
        QStringLiteral("http://127.0.0.1:%1/coppermine/api/index.php").arg(port));

    Questions questions;
    auto dialog = openBrowser();
    QTRY_COMPARE_WITH_TIMEOUT(questions.texts.size(), 1, WaitMs);
    QCOMPARE(questions.texts.first(),
        QStringLiteral("Web Gallery|Can not connect to Web Gallery - An internet connection is "
                       "required|Check your Internet connection and try again."));
    // The browser stays open, with an empty tree.
    QVERIFY(dialog->isVisible());
    // A failed load has to end the loading state as well, otherwise the model would look busy for
    // good.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->albumModel()->isLoading(), WaitMs);
    QCOMPARE(dialog->albumModel()->rowCount(), 0);
    QCOMPARE(dialog->itemModel()->rowCount(), 0);
}

void TestGalleryBrowser::splitterStateRestored()
{
    const QString key = QStringLiteral("dialogs/GalleryDialog/splitterSizes");
    QList<int> sizes;
    {
        // The inner scope destroys the first dialog, and only then are the sizes in the store: the
        // key is missing at the end of the block and present right after it.
        auto dialog = openBrowser();
        QSplitter *splitter = dialog->findChild<QSplitter *>(QStringLiteral("splitter"));
        // No saved state: 120 and 780 asked for, the tree held to its
        // minimum width.
        QCOMPARE(splitter->sizes().value(0), 160);
        const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
        // The total is kept, so the splitter has no reason to rescale: with 900 in all, the sizes
        // would be 170 and 730.
        splitter->setSizes({170, total - 170});
        // Read back rather than assumed, since a splitter may adjust what it is given; the second
        // dialog is compared with what really applied.
        sizes = splitter->sizes();
        QCOMPARE(sizes.value(0), 170);
        QVERIFY(!m_env->store.contains(key));
    }
    QVERIFY(m_env->store.contains(key));
    auto dialog = openBrowser();
    QCOMPARE(dialog->findChild<QSplitter *>(QStringLiteral("splitter"))->sizes(), sizes);
}

void TestGalleryBrowser::openDocumentAcceptsWithTheFile()
{
    // Nothing in this test creates the file: the dialog hands on the chosen name and leaves
    // opening it to its caller.
    const QString path = m_env->dir.filePath(QStringLiteral("local.smx"));
    Questions questions(path);
    auto dialog = openBrowser();
    // Clicked without waiting for any list, because opening a local document does not depend on
    // the gallery.
    dialog->findChild<QPushButton *>(QStringLiteral("openButton"))->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(dialog->isOpenFile());
    QCOMPARE(dialog->fileName(), path);
    QCOMPARE(questions.files,
        QStringList(QStringLiteral("Open Document...|vornik Zoruvor (*.smx *.smz)")));
}

void TestGalleryBrowser::checkBoxWritesTheTemplateChooserPreference()
{
    m_env->settings.setShowTemplateChooserOnNew(true);
    auto dialog = openBrowser();
    QCheckBox *box = dialog->findChild<QCheckBox *>(QStringLiteral("showDialogCheckBox"));
    // The box shows the opposite of the preference: true leaves it unchecked, and checking it
    // stores false.
    QVERIFY(!box->isChecked());
    box->click();
    QVERIFY(!m_env->settings.showTemplateChooserOnNew());
    // Destroys the first dialog before the second is built; assigning alone would build the new
    // one while the old one still lived. box dangles from here until it is looked up again.
    dialog.reset();
    dialog = openBrowser();
    box = dialog->findChild<QCheckBox *>(QStringLiteral("showDialogCheckBox"));
    QVERIFY(box->isChecked());
    box->click();
    QVERIFY(m_env->settings.showTemplateChooserOnNew());
}

void TestGalleryBrowser::createAccountShowsTheAccountsPageAndReloads()
{
    QList<int> pages;
    // The hook is global and holds a reference to the local list, so it is cleared below, before
    // the list goes out of scope.
    GalleryHooks::setShowPreferences([&pages](int page) { pages << page; });
    auto dialog = openBrowser();
    QVERIFY(waitForPictures(dialog.get(), 2));
    dialog->findChild<QPushButton *>(QStringLiteral("createAccountButton"))->click();
    GalleryHooks::setShowPreferences({});
    QCOMPARE(pages, QList<int>({2}));

    // Preferences applied: the login is read again and the albums asked anew.
    GalleryLogin::write(QStringLiteral("anna"), QStringLiteral("secret"));
    m_env->server.clearRequests();
    emit GalleryHooks::notifier()->preferencesChanged(false);
    // Checked with no wait in between: the old pictures go as soon as the signal is handled,
    // before the new category list can have arrived.
    QCOMPARE(dialog->itemModel()->rowCount(), 0);
    QVERIFY(waitForPictures(dialog.get(), 2));
    const QList<GalleryRequest> lists = m_env->server.requests(QStringLiteral("cpgAPI.catList"));
    QCOMPARE(lists.size(), 1);
    // The login was written while the dialog was already open, so its presence shows that the
    // dialog did not keep the one it started with.
    QCOMPARE(lists.first().field(QStringLiteral("username")), QStringLiteral("anna"));
}

QTEST_MAIN(TestGalleryBrowser)
#include "tst_gallerybrowser.moc"
