#ifndef CREATEALBUMPAGE_H
#define CREATEALBUMPAGE_H

#include "gallery/AbstractWebPage.h"

#include <QString>

#include <memory>

class Ui_CreateAlbumPage;

// Names a new album and has the gallery create it, through the
// album-creation account of the settings.
class CreateAlbumPage : public AbstractWebPage
{
    Q_OBJECT

public:
    explicit CreateAlbumPage(QWidget *parent = nullptr);
    ~CreateAlbumPage() override;

    bool enter() override;
    // Creates the album; true once the gallery reported it with an id.
    bool leave() override;
    void finished(QNetworkReply *reply) override;

    // Posts the creation request; null when nothing was sent.
    QNetworkReply *createAlbum();
    // The new album's id as the gallery reported it.
    QString albumId() const { return m_albumId; }
    bool isCreated() const { return m_created; }

private:
    std::unique_ptr<Ui_CreateAlbumPage> m_ui;
    bool m_created = false;
    QString m_albumId;
};

#endif // CREATEALBUMPAGE_H
