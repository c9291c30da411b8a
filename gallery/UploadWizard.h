#ifndef UPLOADWIZARD_H
#define UPLOADWIZARD_H

#include "gallery/UserObject.h"
#include "platform/CustomStyledDialog.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class AbstractWebPage;
class QNetworkAccessManager;
class UploadFinishedPage;
class Ui_UploadWizard;
class WebLocationPage;
class WebLoginPage;

// Shares a picture with its document in one of the user's gallery albums:
// a modal dialog of three pages shown one at a time (login, location,
// upload). The wizard owns the one network access manager and lends it to
// the page that is sending.
class UploadWizard : public ulk::CustomStyledDialog
{
    Q_OBJECT

public:
    explicit UploadWizard(QWidget *parent);
    ~UploadWizard() override;

    // Runs a wizard for the picture and the document over parent; the
    // main window's Share Image.
    static void share(QWidget *parent, const QString &category, const QImage &image,
        const QByteArray &document, const QString &documentType);

    void setCategory(const QString &category) { m_category = category; }
    QString category() const { return m_category; }
    // Also shown at once as the upload page's preview.
    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    void setOriginal(const QByteArray &bytes, const QString &type);
    QByteArray original() const { return m_original; }
    QString originalType() const { return m_originalType; }

    void setUserName(const QString &name) { m_userName = name; }
    QString userName() const { return m_userName; }
    void setPassword(const QString &password) { m_password = password; }
    QString password() const { return m_password; }
    void setFileName(const QString &name) { m_fileName = name; }
    QString fileName() const { return m_fileName; }
    void setKeywords(const QString &keywords) { m_keywords = keywords; }
    QString keywords() const { return m_keywords; }
    void setDescription(const QString &description) { m_description = description; }
    QString description() const { return m_description; }
    void setAlbumId(const QString &id) { m_albumId = id; }
    QString albumId() const { return m_albumId; }

    void setUserObject(UserObject *user);
    UserObject *userObject() const { return m_userObject; }

    // Shows text on Next; while keep is set, Next keeps it and does not
    // reset the page.
    void setNextLabel(const QString &text, bool keep);

    // The gallery endpoint ("api_url" when the wizard was built) and the
    // login address made from it.
    QUrl endpointUrl() const { return m_endpoint; }
    QUrl loginUrl() const { return m_loginUrl; }
    QNetworkAccessManager *accessManager() const { return m_accessManager; }
    // How long every page waits for a reply (the upload included); the
    // pages' own lengths by default.
    void setReplyTimeout(int ms);

    WebLoginPage *loginPage() const { return m_loginPage; }
    WebLocationPage *locationPage() const { return m_locationPage; }
    UploadFinishedPage *uploadPage() const { return m_uploadPage; }
    AbstractWebPage *currentWebPage() const;

public slots:
    void setCurrentWebPage(int index);
    void enterPage();
    void createAlbum();
    void next();
    void previous();
    void onNetworkAvailable(bool available);

private:
    void addWebPage(AbstractWebPage *page);
    void restoreButtonTexts();
    // Enters the page shown 200 ms from now, unless another page has been
    // shown by then.
    void scheduleEnterPage();

    std::unique_ptr<Ui_UploadWizard> m_ui;
    QString m_previousText;
    QString m_nextText;
    bool m_keepLabel = false;
    QNetworkAccessManager *m_accessManager = nullptr;
    QUrl m_endpoint;
    QUrl m_loginUrl;

    QString m_category;
    QString m_userName;
    QString m_password;
    QString m_fileName;
    QString m_keywords;
    QString m_description;
    QString m_albumId;
    QImage m_image;
    QByteArray m_original;
    QString m_originalType;
    QPointer<UserObject> m_userObject;

    WebLoginPage *m_loginPage = nullptr;
    WebLocationPage *m_locationPage = nullptr;
    UploadFinishedPage *m_uploadPage = nullptr;
    // Counts the pages shown, so that a late timer enters no page twice.
    quint64 m_shownGeneration = 0;
    int m_replyTimeoutMs = -1;
};

#endif // UPLOADWIZARD_H
