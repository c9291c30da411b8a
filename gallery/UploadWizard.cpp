/*
 * Leads the user through login, location and upload, holding the values that one page collects and
 * a later one sends. next() asks the current page to leave(), shows the following page and enters
 * it after a short delay; previous() steps back without entering. The network manager is lent to a
 * page before it is entered or left and taken back once it is done. Pages and dialogs can wait for
 * replies while the wizard is deleted, so code that follows such a wait checks a QPointer first.
 */
#include "gallery/UploadWizard.h"

#include "collections/GalleryLogin.h"
#include "gallery/CreateAlbumDialog.h"
#include "gallery/GalleryApi.h"
#include "gallery/GalleryResources.h"
#include "gallery/UploadFinishedPage.h"
#include "gallery/UserObject.h"
#include "gallery/WebLocationPage.h"
#include "gallery/WebLoginPage.h"
#include "platform/Dialogs.h"
#include "ui_UploadWizard.h"

#include <QNetworkAccessManager>
#include <QTimer>

UploadWizard::UploadWizard(QWidget *parent)
    : ulk::CustomStyledDialog(parent, false)
    , m_ui(std::make_unique<Ui_UploadWizard>())
{
    initGalleryResources();
    setProperty("styleable", true);
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("UploadWizard"));
    // Taken from the form before a page can change them through setNextLabel();
    // restoreButtonTexts() goes back to these.
    m_previousText = m_ui->previousButton->text();
    m_nextText = m_ui->nextButton->text();

    m_accessManager = new QNetworkAccessManager(this);

    m_loginPage = new WebLoginPage();
    m_locationPage = new WebLocationPage();
    m_uploadPage = new UploadFinishedPage();
    addWebPage(m_loginPage);
    addWebPage(m_locationPage);
    addWebPage(m_uploadPage);
    connect(m_loginPage, &WebLoginPage::notifyNetworkAvailable, this,
        &UploadWizard::onNetworkAvailable);
    connect(m_locationPage, &WebLocationPage::createAlbum, this, &UploadWizard::createAlbum);

    m_endpoint = GalleryLogin::apiUrl();
    m_loginUrl = GalleryApi::loginUrl(m_endpoint);

    // Last, because showing the login page calls its hasNextPage(), which schedules the
    // connectivity check; the answer comes back through the connection made above.
    setCurrentWebPage(0);
}

UploadWizard::~UploadWizard() = default;

void UploadWizard::share(QWidget *parent, const QString &category, const QImage &image,
    const QByteArray &document, const QString &documentType)
{
    // On the heap: the window may be closed and deleted while the wizard
    // runs, and would delete it a second time.
    auto *wizard = new UploadWizard(parent);
    wizard->setCategory(category);
    wizard->setImage(image);
    wizard->setOriginal(document, documentType);
    ulk::Dialogs::run(wizard);
}

void UploadWizard::addWebPage(AbstractWebPage *page)
{
    m_ui->website->addWidget(page);
    page->setUploadWizard(this);
}

AbstractWebPage *UploadWizard::currentWebPage() const
{
    return qobject_cast<AbstractWebPage *>(m_ui->website->currentWidget());
}

void UploadWizard::setImage(const QImage &image)
{
    m_image = image;
    m_uploadPage->setPreviewImage(image);
}

void UploadWizard::setOriginal(const QByteArray &bytes, const QString &type)
{
    m_original = bytes;
    m_originalType = type;
}

void UploadWizard::setReplyTimeout(int ms)
{
    // Remembered as well as passed on, because createAlbum() builds its dialog later and gives it
    // the same length. The initial -1 leaves the dialog its own.
    m_replyTimeoutMs = ms;
    for (AbstractWebPage *page : {static_cast<AbstractWebPage *>(m_loginPage),
             static_cast<AbstractWebPage *>(m_locationPage),
             static_cast<AbstractWebPage *>(m_uploadPage)})
        page->setReplyTimeout(ms);
}

void UploadWizard::setUserObject(UserObject *user)
{
    m_userObject = user;
}

void UploadWizard::setNextLabel(const QString &text, bool keep)
{
    m_ui->nextButton->setText(text);
    m_keepLabel = keep;
}

void UploadWizard::restoreButtonTexts()
{
    m_ui->previousButton->setText(m_previousText);
    m_ui->nextButton->setText(m_nextText);
}

// An index without a page changes nothing, not even the generation.
void UploadWizard::setCurrentWebPage(int index)
{
    auto *page = qobject_cast<AbstractWebPage *>(m_ui->website->widget(index));
    if (!page)
        return;
    ++m_shownGeneration;
    m_ui->website->setCurrentIndex(index);
    // The question can have an effect: the login page answers false and starts its check, so Next
    // stays disabled until onNetworkAvailable() reports.
    m_ui->nextButton->setEnabled(page->hasNextPage());
    m_ui->previousButton->setEnabled(page->hasPreviousPage());
    adjustSize();
}

void UploadWizard::scheduleEnterPage()
{
    // The constructor shows page 0 as generation 1. Next shows page 1 as generation 2, and the
    // timer holds 2; Previous within the 200 ms makes it 3, so the timer enters nothing.
    const quint64 generation = m_shownGeneration;
    QTimer::singleShot(200, this, [this, generation] {
        if (generation == m_shownGeneration)
            enterPage();
    });
}

void UploadWizard::enterPage()
{
    AbstractWebPage *page = currentWebPage();
    if (!page)
        return;
    page->setAccessManager(m_accessManager);
    page->setServiceUrl(m_loginUrl);
    page->enter();
}

void UploadWizard::next()
{
    AbstractWebPage *page = currentWebPage();
    if (!page)
        return;
    const int index = m_ui->website->currentIndex();
    // A kept label means that the page is showing a final result, which a reset would wipe out.
    if (!m_keepLabel) {
        restoreButtonTexts();
        page->resetPage();
    }
    page->setAccessManager(m_accessManager);
    page->setServiceUrl(m_loginUrl);
    // leave() can wait for a reply or show a message, and the wizard may be gone when it returns;
    // no member may be touched before this check.
    QPointer<UploadWizard> self(this);
    const bool leaving = page->leave();
    if (!self || !leaving)
        return;
    // Taken back only after the page has agreed to leave. A refused login stays on its page and
    // keeps the manager for the next try.
    page->removeAccessManager();
    // With three pages, index 2 gives 3 >= 3, so Next on the upload page closes the wizard as
    // accepted.
    if (index + 1 >= m_ui->website->count()) {
        accept();
        return;
    }
    setCurrentWebPage(index + 1);
    scheduleEnterPage();
}

void UploadWizard::previous()
{
    AbstractWebPage *page = currentWebPage();
    if (!page)
        return;
    const int index = m_ui->website->currentIndex();
    restoreButtonTexts();
    page->resetPage();
    // Without this, a result label shown by the upload page would keep later pages from being
    // reset by next().
    m_keepLabel = false;
    page->removeAccessManager();
    if (index - 1 >= 0)
        setCurrentWebPage(index - 1);
}

void UploadWizard::onNetworkAvailable(bool available)
{
    // A check that reports after the login page was left decides nothing.
    if (currentWebPage() != m_loginPage)
        return;
    m_ui->nextButton->setEnabled(available);
}

void UploadWizard::createAlbum()
{
    // The manager goes to the dialog while it is open and returns to the page afterwards, provided
    // that the wizard still exists.
    m_locationPage->removeAccessManager();
    // Parented to the wizard, so that it stays in front of it; on the heap,
    // since the wizard may go while it is open.
    auto *dialog = new CreateAlbumDialog(this);
    dialog->setAccessManager(m_accessManager);
    dialog->setServiceUrl(m_loginUrl);
    if (m_replyTimeoutMs >= 0)
        dialog->setReplyTimeout(m_replyTimeoutMs);
    QPointer<UploadWizard> self(this);
    QString albumId;
    const int result
        = ulk::Dialogs::run(dialog, [&](CreateAlbumDialog &d) { albumId = d.albumId(); });
    if (!self)
        return;
    m_locationPage->setAccessManager(m_accessManager);
    if (result == QDialog::Accepted) {
        // Set before enter(), because the reload started there selects this id when its reply
        // arrives.
        m_locationPage->setAlbumId(albumId);
        m_locationPage->enter();
    }
}
