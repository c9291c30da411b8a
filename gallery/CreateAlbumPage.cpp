/*
 * Posts the creation request when the page is left and keeps the reported id. While leave() waits,
 * the base class calls finished(), which sets m_albumId and m_created; leave() then returns that
 * flag.
 */
#include "gallery/CreateAlbumPage.h"

#include "collections/GalleryLogin.h"
#include "gallery/GalleryApi.h"
#include "platform/Dialogs.h"
#include "platform/NetworkTimeouts.h"
#include "ui_CreateAlbumPage.h"

#include <QNetworkReply>

CreateAlbumPage::CreateAlbumPage(QWidget *parent)
    : AbstractWebPage(parent)
    , m_ui(std::make_unique<Ui_CreateAlbumPage>())
{
    m_ui->setupUi(this);
    m_ui->albumName->setAttribute(Qt::WA_MacShowFocusRect, false);
}

CreateAlbumPage::~CreateAlbumPage() = default;

bool CreateAlbumPage::enter()
{
    return true;
}

bool CreateAlbumPage::leave()
{
    // The creation account has no built-in password: until one is set,
    // nothing is sent.
    if (GalleryLogin::albumPassword().isEmpty()) {
        ulk::Dialogs::warning(this, tr("New album"),
            tr("Albums cannot be created because no password is set for the "
               "album-creation account (setting \"gallery/album_password\")."));
        return false;
    }
    // False means the page was destroyed during the wait, so m_created must not be read. When
    // nothing was sent the wait gives true and the flag is unchanged.
    if (!waitForReply(createAlbum()))
        return false;
    return m_created;
}

QNetworkReply *CreateAlbumPage::createAlbum()
{
    return postForm(endpointUrl(),
        GalleryApi::createAlbumBody(
            GalleryLogin::albumUser(), GalleryLogin::albumPassword(), m_ui->albumName->text()));
}

void CreateAlbumPage::finished(QNetworkReply *reply)
{
    if (m_created)
        return;
    const std::optional<QString> id = GalleryApi::readCreatedAlbumId(replyBody(reply));
    // An empty, oversized or unreadable reply also ends here, leaving the page not created.
    if (!id)
        return;
    m_albumId = *id;
    m_created = true;
}
