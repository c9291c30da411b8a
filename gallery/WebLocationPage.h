#ifndef WEBLOCATIONPAGE_H
#define WEBLOCATIONPAGE_H

#include "gallery/AbstractWebPage.h"

#include <QString>

#include <memory>

class Ui_WebLocationPage;

// The wizard's second page: the picture's name, keywords and description
// and the album it goes to. Entering it loads the user's albums; "..."
// asks the wizard to create a new one.
class WebLocationPage : public AbstractWebPage
{
    Q_OBJECT

public:
    explicit WebLocationPage(QWidget *parent = nullptr);
    ~WebLocationPage() override;

    // Loads the album list.
    bool enter() override;
    // Hands the page's values to the wizard; nothing is validated.
    bool leave() override;
    void finished(QNetworkReply *reply) override;

    // Posts the album-list request for the wizard's user and category.
    QNetworkReply *getfolderInformation();
    // The album to select after the next reload.
    void setAlbumId(const QString &id);

    // The keywords as typed, with "," or blanks turned into ";" unless the
    // text already holds a ";".
    QString keywords() const;
    // The current album's id; empty without a current album.
    QString albumId() const;

    static QString normalizedKeywords(const QString &text);

signals:
    void createAlbum();

private slots:
    void on_createAlbumButton_clicked();

private:
    std::unique_ptr<Ui_WebLocationPage> m_ui;
    QString m_albumIdToSelect;
    // Counts the album-list requests, so that only the latest one's reply
    // fills the list.
    quint64 m_generation = 0;
};

#endif // WEBLOCATIONPAGE_H
