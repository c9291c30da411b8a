#ifndef GALLERYDIALOG_H
#define GALLERYDIALOG_H

#include "platform/CustomStyledDialog.h"

#include <QByteArray>
#include <QModelIndex>
#include <QString>

#include <memory>

class GalleryAlbumModel;
class GalleryItemModel;
class QNetworkReply;
class Ui_GalleryDialog;

// The web gallery browser: the gallery's categories and albums as a tree on
// the left, the chosen album's pictures as thumbnails on the right. Choosing
// a picture downloads the document stored with it and accepts the dialog;
// "Open Document..." accepts it with a file on disk instead. The caller
// reads isOpenFile(), fileName() and downloadedBytes() after an accepted
// exec(). A failed download rejects the dialog after saying why, so the
// caller's document stays as it was.
class GalleryDialog : public ulk::CustomStyledDialog
{
    Q_OBJECT

public:
    explicit GalleryDialog(QWidget *parent = nullptr);
    ~GalleryDialog() override;

    // The gallery category whose albums are listed (the main window gives
    // "2").
    void setCategory(const QString &category);

    bool isOpenFile() const { return m_openFile; }
    QString fileName() const { return m_fileName; }
    QByteArray downloadedBytes() const { return m_downloaded; }
    // Why the last download failed; empty after a good one.
    QString downloadError() const { return m_downloadError; }

    GalleryAlbumModel *albumModel() const { return m_albumModel; }
    GalleryItemModel *itemModel() const { return m_itemModel; }
    bool isLoaded() const { return m_loaded; }

    // Reads the stored login (while "save_login" is on) into both models and
    // requests the album tree. exec() runs it on first use.
    void load();

    void setVisible(bool visible) override;

public slots:
    int exec() override;
    // OK: the current picture's document; without one, the dialog is
    // rejected.
    void downloadSelectedItem();
    void downloadItem(const QModelIndex &index);

private slots:
    void on_albums_activated(const QModelIndex &index);
    void on_albums_clicked(const QModelIndex &index);
    void updatePreview();
    void on_createAccountButton_clicked();
    void onPrefernecesChanged(bool updateColorSettings);
    void onCheckNetworkConnectivity();
    void on_showDialogCheckBox_clicked(bool checked);
    void on_openButton_clicked();

private:
    // The whole document of a finished download, or empty with
    // m_downloadError set.
    QByteArray takeDocument(QNetworkReply *reply, const QByteArray &body);
    void showDownloadError();

    std::unique_ptr<Ui_GalleryDialog> m_ui;
    GalleryAlbumModel *m_albumModel = nullptr;
    GalleryItemModel *m_itemModel = nullptr;
    QString m_userName;
    QString m_password;
    bool m_loaded = false;
    QByteArray m_downloaded;
    bool m_openFile = false;
    QString m_fileName;
    QString m_downloadError;
    bool m_downloading = false;
};

#endif // GALLERYDIALOG_H
