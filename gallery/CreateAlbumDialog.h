#ifndef CREATEALBUMDIALOG_H
#define CREATEALBUMDIALOG_H

#include "platform/CustomStyledDialog.h"

#include <QString>

#include <memory>

class QNetworkAccessManager;
class QUrl;
class Ui_CreateAlbumDialog;

// The small dialog of the location page's "..." button: one album-creation
// page with Ok and Cancel. Ok creates the album and accepts the dialog only
// when the gallery reported it; Cancel sends nothing.
class CreateAlbumDialog : public ulk::CustomStyledDialog
{
    Q_OBJECT

public:
    explicit CreateAlbumDialog(QWidget *parent);
    ~CreateAlbumDialog() override;

    void setAccessManager(QNetworkAccessManager *manager);
    void setServiceUrl(const QUrl &url);
    void setReplyTimeout(int ms);
    // The new album's id; empty unless the creation succeeded.
    QString albumId() const;

public slots:
    void createAlbum();

private:
    std::unique_ptr<Ui_CreateAlbumDialog> m_ui;
};

#endif // CREATEALBUMDIALOG_H
