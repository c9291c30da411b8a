/*
 * Wraps one album-creation page and turns the result of its leave() into accept or reject. The
 * manager must be set before createAlbum(), as the page posts nothing without one.
 */
#include "gallery/CreateAlbumDialog.h"

#include "gallery/CreateAlbumPage.h"
#include "ui_CreateAlbumDialog.h"

#include <QPointer>

CreateAlbumDialog::CreateAlbumDialog(QWidget *parent)
    : ulk::CustomStyledDialog(parent, false)
    , m_ui(std::make_unique<Ui_CreateAlbumDialog>())
{
    setProperty("styleable", true);
    m_ui->setupUi(this);
}

CreateAlbumDialog::~CreateAlbumDialog() = default;

void CreateAlbumDialog::setAccessManager(QNetworkAccessManager *manager)
{
    m_ui->creationPage->setAccessManager(manager);
}

void CreateAlbumDialog::setServiceUrl(const QUrl &url)
{
    m_ui->creationPage->setServiceUrl(url);
}

void CreateAlbumDialog::setReplyTimeout(int ms)
{
    m_ui->creationPage->setReplyTimeout(ms);
}

QString CreateAlbumDialog::albumId() const
{
    return m_ui->creationPage->albumId();
}

void CreateAlbumDialog::createAlbum()
{
    // leave() may run a nested event loop in which the dialog can be destroyed.
    QPointer<CreateAlbumDialog> self(this);
    const bool created = m_ui->creationPage->leave();
    if (!self)
        return;
    if (created)
        accept();
    else
        reject();
    // The loan ends with the attempt; another attempt needs setAccessManager() again.
    m_ui->creationPage->removeAccessManager();
}
