/*
 * Runs the picker for gallery documents. Loading hands the stored login to both models and
 * requests the albums; once they arrive, the first album is selected and its pictures are
 * requested. A chosen picture's document is fetched in a blocking wait, checked and kept in
 * m_downloaded before the dialog is accepted, while a local file leaves only its path. The dialog
 * may be destroyed during such a wait, so the download, the file chooser and the connectivity
 * check test a QPointer before going on.
 */
#include "gallery/GalleryDialog.h"

#include "ui_GalleryDialog.h"

#include "collections/GalleryLogin.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "gallery/GalleryAlbumModel.h"
#include "gallery/GalleryApi.h"
#include "gallery/GalleryHooks.h"
#include "gallery/GalleryItemModel.h"
#include "gallery/ObjectLoader.h"
#include "platform/Dialogs.h"
#include "platform/FileUtils.h"
#include "platform/FormRequest.h"
#include "platform/NetworkConnectivity.h"
#include "platform/NetworkTimeouts.h"

#include <QApplication>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QPointer>
#include <QSettings>
#include <QTimer>

namespace {
const char *const OpenFilter = "vornik Zoruvor (*.smx *.smz)";
const char *const SplitterKey = "splitterSizes";
// The first four bytes of every fractal document.
const char DocumentMagic[] = {'f', 'r', 'a', 'c'};
constexpr int TreeMinimumWidth = 160;
constexpr int TreeStartWidth = 120;
constexpr int ConnectivityDelayMs = 100;

// Builds the key from the object name: a dialog named "Gallery" gives
// "dialogs/Gallery/splitterSizes". Renaming the object orphans the saved state.
QString splitterKey(const QObject *dialog)
{
    return QStringLiteral("dialogs/") + dialog->objectName() + QLatin1Char('/')
        + QLatin1String(SplitterKey);
}

// A message box on the heap: its parent may go while it is open.
void showMessage(QWidget *parent, const QString &text, const QString &informativeText)
{
    auto *box = new QMessageBox(parent);
    box->setWindowModality(Qt::WindowModal);
    box->setIconPixmap(QPixmap(QStringLiteral(":icons/spiralum-72.png")));
    box->setWindowTitle(GalleryDialog::tr("Web Gallery"));
    box->setText(text);
    box->setInformativeText(informativeText);
    box->setStandardButtons(QMessageBox::Ok);
    ulk::Dialogs::run(box);
}
} // namespace

GalleryDialog::GalleryDialog(QWidget *parent)
    : ulk::CustomStyledDialog(parent, false)
    , m_ui(std::make_unique<Ui_GalleryDialog>())
{
    setProperty("styleable", true);
    m_ui->setupUi(this);
    m_ui->albums->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ui->albums->setMinimumWidth(TreeMinimumWidth);
    setMinimumSize(730, 440);
    resize(900, 580);
    m_ui->splitter->setSizes({TreeStartWidth, width() - TreeStartWidth});

    // The box is the inverse of the setting: checked means the chooser is not shown on new.
    if (const ZoruvorSettings *settings = ZoruvorServices::settings())
        m_ui->showDialogCheckBox->setChecked(!settings->showTemplateChooserOnNew());

    // Both models share this endpoint; downloads resolve their paths against the item model's
    // address, and the connectivity check uses the album model's.
    const QUrl endpoint = GalleryLogin::apiUrl();
    m_albumModel = new GalleryAlbumModel(this);
    m_albumModel->setServiceUrl(endpoint);
    m_ui->albums->setModel(m_albumModel);
    m_itemModel = new GalleryItemModel(this);
    m_itemModel->setServiceUrl(endpoint);
    m_ui->previews->setModel(m_itemModel);

    connect(m_albumModel, &GalleryAlbumModel::loadFinished, this, &GalleryDialog::updatePreview);
    connect(GalleryHooks::notifier(), &GalleryNotifier::preferencesChanged, this,
        &GalleryDialog::onPrefernecesChanged);
    // Delayed so that the check, which waits and may open a message box, runs from the event loop
    // and not inside the constructor. With this as context, the call is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(ConnectivityDelayMs, this, &GalleryDialog::onCheckNetworkConnectivity);
}

GalleryDialog::~GalleryDialog()
{
    // The splitter still exists here, since child widgets are deleted later by the base
    // destructor.
    if (QSettings *settings = GalleryLogin::settings())
        settings->setValue(splitterKey(this), m_ui->splitter->saveState());
}

void GalleryDialog::setCategory(const QString &category)
{
    m_albumModel->setCategory(category);
}

void GalleryDialog::load()
{
    // Credentials are set before loadAlbums() starts the request; the item model uses its own when
    // an album is activated.
    if (GalleryLogin::saveLogin()) {
        m_userName = GalleryLogin::userName();
        m_password = GalleryLogin::password();
        m_albumModel->setUserName(m_userName);
        m_albumModel->setPassword(m_password);
        m_itemModel->setUserName(m_userName);
        m_itemModel->setPassword(m_password);
    }
    m_albumModel->loadAlbums();
    // Means only that a load was started; the albums arrive later through loadFinished.
    m_loaded = true;
}

int GalleryDialog::exec()
{
    if (!m_loaded)
        load();
    return ulk::CustomStyledDialog::exec();
}

void GalleryDialog::setVisible(bool visible)
{
    ulk::CustomStyledDialog::setVisible(visible);
    if (!visible)
        return;
    QSettings *settings = GalleryLogin::settings();
    const QString key = splitterKey(this);
    // Restored after the base call has shown the dialog; without a stored state the sizes from the
    // constructor stay.
    if (settings && settings->contains(key))
        m_ui->splitter->restoreState(settings->value(key).toByteArray());
}

void GalleryDialog::updatePreview()
{
    m_ui->albums->expandAll();
    // Row 0 at the top level is a category and its row 0 an album. With no category, or none of
    // its albums, no pictures are requested.
    const QModelIndex firstCategory = m_albumModel->index(0, 0);
    if (!firstCategory.isValid())
        return;
    const QModelIndex firstAlbum = m_albumModel->index(0, 0, firstCategory);
    if (!firstAlbum.isValid())
        return;
    // Setting the current index does not emit activated, so the handler is called directly to load
    // the pictures.
    m_ui->albums->setCurrentIndex(firstAlbum);
    on_albums_activated(firstAlbum);
}

void GalleryDialog::on_albums_activated(const QModelIndex &index)
{
    const QString album = index.data(GalleryAlbumModel::AlbumIdRole).toString();
    if (album.isEmpty())
        return; // a category
    // The album must be set first, because loadItems() builds its request from the stored id.
    m_itemModel->setAlbum(album);
    m_itemModel->loadItems();
}

// Whether a single click activates an item depends on the platform's style, so clicks are
// forwarded explicitly.
void GalleryDialog::on_albums_clicked(const QModelIndex &index)
{
    on_albums_activated(index);
}

void GalleryDialog::downloadSelectedItem()
{
    m_downloaded.clear();
    downloadItem(m_ui->previews->currentIndex());
}

void GalleryDialog::downloadItem(const QModelIndex &index)
{
    // The wait below runs the event loop, so another choice can arrive during a download; it is
    // ignored.
    if (m_downloading)
        return;
    m_fileName.clear();
    m_openFile = false;
    m_downloaded.clear();
    m_downloadError.clear();

    // An invalid index, or one from another model, gives no loader and ends in a silent reject().
    ObjectLoader *loader = index.isValid() && index.model() == m_itemModel
        ? m_itemModel->loaderForRow(index.row())
        : nullptr;
    if (loader) {
        // The parts are joined without a separator, so "albums/" and "a.smx" give "albums/a.smx";
        // the first must bring its own slash.
        const QString path
            = loader->property("filepath").toString() + loader->property("original").toString();
        // Resolved against the endpoint, and only over http or https.
        const QUrl url = GalleryApi::downloadUrl(m_itemModel->serviceUrl(), path);
        if (!url.isValid()) {
            m_downloadError = tr("The document's address is not a web address.");
        } else {
            // The manager lives on this stack frame, not in the dialog: the
            // wait below runs the event loop, and the reply must outlive it
            // even if the dialog does not.
            QPointer<GalleryDialog> self(this);
            m_downloading = true;
            QNetworkAccessManager manager;
            QNetworkReply *reply = GalleryApi::get(&manager, url);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const QByteArray body = ulk::waitForReplyBody(
                reply, NetworkTimeouts::DownloadReplyMs, NetworkTimeouts::MaxDocumentBytes);
            QApplication::restoreOverrideCursor();
            // The dialog is gone, so no member may be touched; the manager on this frame still
            // cleans up its reply.
            if (!self)
                return;
            m_downloading = false;
            m_downloaded = takeDocument(reply, body);
        }
    }

    // Non-empty bytes are the mark of success, as takeDocument() returns an empty array for every
    // failure.
    if (!m_downloaded.isEmpty()) {
        accept();
        return;
    }
    if (!m_downloadError.isEmpty())
        showDownloadError();
    reject();
}

// Checks go from transport to content, and the first to fail sets the message the user sees.
QByteArray GalleryDialog::takeDocument(QNetworkReply *reply, const QByteArray &body)
{
    if (!reply) {
        m_downloadError = tr("Download failed. Check internet connection");
        return QByteArray();
    }
    bool lengthKnown = false;
    const qint64 announced
        = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&lengthKnown);
    // Tested before error(), so a document announced as too large gets its own message and not the
    // combined one for cancelled replies.
    if (lengthKnown && announced > NetworkTimeouts::MaxDocumentBytes) {
        m_downloadError = tr("The document is larger than %1 MB.")
                              .arg(NetworkTimeouts::MaxDocumentBytes / (1024 * 1024));
        return QByteArray();
    }
    // An error page is no document, whatever its body holds.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Also tested before error(), because Qt reports a status such as 404 as an error too and the
    // number says more. Without an HTTP response the status is invalid and error() decides.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() >= 300)) {
        m_downloadError = tr("The gallery answered with the status %1.").arg(status.toInt());
        return QByteArray();
    }
    if (reply->error() != QNetworkReply::NoError) {
        m_downloadError = reply->error() == QNetworkReply::OperationCanceledError
            ? tr("The gallery did not send the document in time, or it was larger than %1 MB.")
                  .arg(NetworkTimeouts::MaxDocumentBytes / (1024 * 1024))
            : reply->errorString();
        return QByteArray();
    }
    if (body.isEmpty()) {
        m_downloadError = tr("The gallery sent an empty document.");
        return QByteArray();
    }
    // The main window reads the document with all its checks; what is
    // plainly no document (an error page, a picture) is refused here.
    if (!body.startsWith(QByteArray(DocumentMagic, sizeof DocumentMagic))) {
        m_downloadError = tr("The downloaded file is not a fractal document.");
        return QByteArray();
    }
    return body;
}

void GalleryDialog::showDownloadError()
{
    showMessage(this, tr("The document could not be downloaded."), m_downloadError);
}

void GalleryDialog::on_openButton_clicked()
{
    QPointer<GalleryDialog> self(this);
    const QString path = ulk::FileUtils::getOpenFileName(
        this, tr("Open Document..."), QLatin1String(OpenFilter), nullptr);
    // Cancelling the file chooser leaves the gallery dialog open and its state unchanged.
    if (!self || path.isEmpty())
        return;
    // Set before accept(), because the caller reads both once exec() returns.
    m_fileName = path;
    m_openFile = true;
    accept();
}

void GalleryDialog::on_showDialogCheckBox_clicked(bool checked)
{
    if (ZoruvorSettings *settings = ZoruvorServices::settings())
        settings->setShowTemplateChooserOnNew(!checked);
}

void GalleryDialog::on_createAccountButton_clicked()
{
    // Preferences applied there come back through onPrefernecesChanged(), which reloads with the
    // new login.
    GalleryHooks::showPreferences(2);
}

void GalleryDialog::onPrefernecesChanged(bool)
{
    // Pictures listed under the old login go at once; the reloaded album tree then selects its
    // first album again.
    m_itemModel->clear();
    load();
}

void GalleryDialog::onCheckNetworkConnectivity()
{
    QPointer<GalleryDialog> self(this);
    // A child of the dialog, so it can vanish during the check together with its parent; hence the
    // second QPointer.
    QPointer<ulk::NetworkConnectivity> connectivity = new ulk::NetworkConnectivity(this);
    connectivity->setTarget(m_albumModel->serviceUrl());
    const bool online = connectivity->check(NetworkTimeouts::GalleryConnectivityMs);
    if (!self)
        return;
    if (connectivity)
        connectivity->deleteLater();
    if (online)
        return;
    // Only informs: the dialog stays open, and a local file can still be chosen.
    showMessage(this, tr("Can not connect to Web Gallery - An internet connection is required"),
        tr("Check your Internet connection and try again."));
}
