#ifndef UPLOADFINISHEDPAGE_H
#define UPLOADFINISHEDPAGE_H

#include "gallery/AbstractWebPage.h"

#include <QString>

#include <memory>

class QImage;
class Ui_UploadFinishedPage;

// The wizard's last page: uploads the picture with its document, follows
// the transfer with a progress bar and shows how it ended.
class UploadFinishedPage : public AbstractWebPage
{
    Q_OBJECT

public:
    explicit UploadFinishedPage(QWidget *parent = nullptr);
    ~UploadFinishedPage() override;

    // Uploads and waits for the gallery's answer.
    bool enter() override;
    bool leave() override;
    // Back to "Upload Media..." with the progress bar at 0.
    void resetPage() override;
    void finished(QNetworkReply *reply) override;

    // Posts the upload; null when nothing was sent.
    QNetworkReply *uploadFile();
    void setPreviewImage(const QImage &image);

public slots:
    // A total that is not known (0 or less) shows a busy bar.
    void updateDataTransferProgress(qint64 readBytes, qint64 totalBytes);

private:
    void showResult(bool success);

    std::unique_ptr<Ui_UploadFinishedPage> m_ui;
    QString m_savedStatus;
};

#endif // UPLOADFINISHEDPAGE_H
