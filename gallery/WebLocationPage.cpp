/*
 * Collects the picture's title, keywords, description and target album, and fills the album list
 * from the gallery. enter() posts a request marked with a generation and a category; finished()
 * compares both marks with the present state before it replaces the list. leave() copies the
 * fields into the wizard, from where the upload page takes them.
 */
#include "gallery/WebLocationPage.h"

#include "gallery/GalleryApi.h"
#include "gallery/UploadWizard.h"
#include "gallery/UserObject.h"
#include "platform/NetworkTimeouts.h"
#include "ui_WebLocationPage.h"

#include <QNetworkReply>
#include <QStyle>
#include <QStyleFactory>

namespace {
// Names of the dynamic properties that carry a request's marks on its reply, from
// getfolderInformation() to finished().
const char *const GenerationProperty = "zoruvorAlbumListGeneration";
const char *const CategoryProperty = "zoruvorAlbumListCategory";
} // namespace

WebLocationPage::WebLocationPage(QWidget *parent)
    : AbstractWebPage(parent)
    , m_ui(std::make_unique<Ui_WebLocationPage>())
{
    m_ui->setupUi(this);
    // A plain style of its own for the album list; a child of the page, so
    // it outlives the combo box made before it.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion"))) {
        // QWidget::setStyle() does not take ownership, so this parent is what frees the style.
        style->setParent(this);
        m_ui->albumlist->setStyle(style);
    }
    m_ui->filename->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ui->keywords->setAttribute(Qt::WA_MacShowFocusRect, false);
}

WebLocationPage::~WebLocationPage() = default;

bool WebLocationPage::enter()
{
    waitForReply(getfolderInformation());
    return true;
}

bool WebLocationPage::leave()
{
    UploadWizard *wizard = uploadWizard();
    if (!wizard)
        return true;
    wizard->setAlbumId(albumId());
    wizard->setFileName(m_ui->filename->text());
    wizard->setKeywords(keywords());
    wizard->setDescription(m_ui->description->toPlainText());
    return true;
}

QNetworkReply *WebLocationPage::getfolderInformation()
{
    UploadWizard *wizard = uploadWizard();
    if (!wizard)
        return nullptr;
    // Raised before the post, so replies to earlier requests are out of date from here on, even if
    // this post yields no reply.
    ++m_generation;
    QNetworkReply *reply = postForm(endpointUrl(),
        GalleryApi::wizardAlbumListBody(
            wizard->userName(), wizard->password(), wizard->category()));
    if (reply) {
        reply->setProperty(GenerationProperty, m_generation);
        reply->setProperty(CategoryProperty, wizard->category());
    }
    return reply;
}

void WebLocationPage::finished(QNetworkReply *reply)
{
    UploadWizard *wizard = uploadWizard();
    if (!wizard)
        return;
    // A list asked for before the latest request, or for a category that
    // is no longer the wizard's, is out of date.
    if (reply->property(GenerationProperty).toULongLong() != m_generation
        || reply->property(CategoryProperty).toString() != wizard->category())
        return;
    // Cleared only after the checks above, so a late reply leaves the present list as it is.
    m_ui->albumlist->clear();
    // May be null, since the wizard holds the user through a QPointer; the list is then read
    // without admin rights.
    const UserObject *user = wizard->userObject();
    const bool admin = user && user->hasAdminAccess();
    const QVector<GalleryApi::GalleryAlbum> albums
        = GalleryApi::readWizardAlbums(replyBody(reply), admin, wizard->userName());
    // The id is stored as the item's Qt::UserRole data, where albumId() and the search below look
    // for it.
    for (const GalleryApi::GalleryAlbum &album : albums)
        m_ui->albumlist->addItem(album.name, album.id);
    // An id that is not in the list makes findData() return -1; no album is then current and
    // albumId() is empty.
    if (!m_albumIdToSelect.isEmpty())
        m_ui->albumlist->setCurrentIndex(m_ui->albumlist->findData(
            m_albumIdToSelect, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void WebLocationPage::setAlbumId(const QString &id)
{
    m_albumIdToSelect = id;
}

QString WebLocationPage::keywords() const
{
    return normalizedKeywords(m_ui->keywords->text());
}

// The first separator that splits the text wins, comma before blank: "red car,sea" becomes "red
// car;sea" with its blank kept, and "sea sun" becomes "sea;sun". Empty parts are kept, so two
// blanks in a row give ";;". A single word and an empty text come back unchanged.
QString WebLocationPage::normalizedKeywords(const QString &text)
{
    // Two parts or more mean that the text holds at least one ";".
    if (text.split(QLatin1Char(';')).size() >= 2)
        return text;
    for (const QLatin1Char separator : {QLatin1Char(','), QLatin1Char(' ')}) {
        const QStringList parts = text.split(separator);
        if (parts.size() >= 2)
            return parts.join(QLatin1Char(';'));
    }
    return text;
}

QString WebLocationPage::albumId() const
{
    const int index = m_ui->albumlist->currentIndex();
    if (index < 0)
        return QString();
    return m_ui->albumlist->itemData(index, Qt::UserRole).toString();
}

void WebLocationPage::on_createAlbumButton_clicked()
{
    emit createAlbum();
}
