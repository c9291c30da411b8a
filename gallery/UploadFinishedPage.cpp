/*
 * Posts the picture and the document that the wizard has gathered and turns the gallery's answer
 * into a visible verdict. enter() starts the post through uploadFile() and waits; meanwhile upload
 * signals move the bar, and finished() passes what it reads from the reply body to showResult().
 * The verdict goes to the label, the icon and the wizard's Next button, and resetPage() puts the
 * page's own widgets back for another run.
 */
#include "gallery/UploadFinishedPage.h"

#include "gallery/GalleryApi.h"
#include "gallery/GalleryResources.h"
#include "gallery/UploadWizard.h"
#include "platform/NetworkTimeouts.h"
#include "ui_UploadFinishedPage.h"

#include <QHttpMultiPart>
#include <QImage>
#include <QNetworkReply>
#include <QPixmap>

#include <limits>

UploadFinishedPage::UploadFinishedPage(QWidget *parent)
    : AbstractWebPage(parent)
    , m_ui(std::make_unique<Ui_UploadFinishedPage>())
{
    initGalleryResources();
    setReplyTimeout(NetworkTimeouts::UploadReplyMs);
    m_ui->setupUi(this);
    // Kept because showResult() overwrites the label and resetPage() needs the form's text again.
    m_savedStatus = m_ui->label->text();
    m_ui->finishedIcon->hide();
}

UploadFinishedPage::~UploadFinishedPage() = default;

// Returns true on failure as well: a failed upload is told by the page itself and not by the
// return value.
bool UploadFinishedPage::enter()
{
    QNetworkReply *reply = uploadFile();
    if (!reply) {
        showResult(false);
        return true;
    }
    connect(reply, &QNetworkReply::uploadProgress, this,
        &UploadFinishedPage::updateDataTransferProgress);
    waitForReply(reply);
    return true;
}

bool UploadFinishedPage::leave()
{
    return true;
}

void UploadFinishedPage::resetPage()
{
    m_ui->progressBar->setRange(0, 100);
    m_ui->progressBar->setValue(0);
    m_ui->progressBar->show();
    m_ui->finishedIcon->hide();
    m_ui->label->setText(m_savedStatus);
}

QNetworkReply *UploadFinishedPage::uploadFile()
{
    // Also ends a busy bar (range 0 to 0) that an earlier transfer may have left.
    m_ui->progressBar->setRange(0, 100);
    m_ui->progressBar->setValue(0);
    UploadWizard *wizard = uploadWizard();
    if (!wizard)
        return nullptr;
    GalleryApi::Upload upload;
    upload.albumId = wizard->albumId();
    upload.userName = wizard->userName();
    upload.password = wizard->password();
    upload.title = wizard->fileName();
    upload.description = wizard->description();
    upload.keywords = wizard->keywords();
    upload.documentType = wizard->originalType();
    upload.document = wizard->original();
    const QImage image = wizard->image();
    setPreviewImage(image);
    upload.jpeg = GalleryApi::encodeJpeg(image);
    return postUpload(endpointUrl(), GalleryApi::uploadBody(upload));
}

void UploadFinishedPage::updateDataTransferProgress(qint64 readBytes, qint64 totalBytes)
{
    QProgressBar *bar = m_ui->progressBar;
    if (totalBytes <= 0) {
        // Length unknown: a busy bar instead of a fraction.
        bar->setRange(0, 0);
        return;
    }
    // Clamped before the scaling below, so that the fraction stays between 0 and 1 and the result
    // fits the bar's range.
    readBytes = qBound<qint64>(0, readBytes, totalBytes);
    // The bar counts in int: large transfers are shown in proportion.
    constexpr qint64 limit = std::numeric_limits<int>::max();
    if (totalBytes > limit) {
        // With 2147483647 of 4294967294 bytes sent the fraction is 0.5, and the bar shows
        // 1073741823 of 2147483647.
        readBytes = qint64(double(readBytes) / double(totalBytes) * double(limit));
        totalBytes = limit;
    }
    bar->setRange(0, int(totalBytes));
    bar->setValue(int(readBytes));
}

void UploadFinishedPage::finished(QNetworkReply *reply)
{
    showResult(GalleryApi::readUploadSucceeded(replyBody(reply)));
}

void UploadFinishedPage::showResult(bool success)
{
    m_ui->progressBar->hide();
    m_ui->finishedIcon->show();
    UploadWizard *wizard = uploadWizard();
    if (success) {
        m_ui->label->setText(tr("Upload successful."));
        m_ui->finishedIcon->setPixmap(QPixmap(QStringLiteral(":/ok.png")));
        // With keep set, the wizard's next() neither restores the label nor resets this page, so
        // the verdict stays visible until the wizard closes.
        if (wizard)
            wizard->setNextLabel(tr("Finish"), true);
    } else {
        m_ui->label->setText(tr("Upload Failed."));
        m_ui->finishedIcon->setPixmap(QPixmap(QStringLiteral(":/error.png")));
        if (wizard)
            wizard->setNextLabel(tr("Close"), true);
    }
}

void UploadFinishedPage::setPreviewImage(const QImage &image)
{
    m_ui->previewImage->setPixmap(QPixmap::fromImage(image));
}
