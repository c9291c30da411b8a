#ifndef WEBLOGINPAGE_H
#define WEBLOGINPAGE_H

#include "gallery/AbstractWebPage.h"

#include <QString>

#include <memory>

class Ui_WebLoginPage;

// The wizard's first page: the gallery login. It fills its fields from the
// stored login (while "Save login information" is on), stores what is typed
// before it logs in, and tells the wizard whether the gallery can be reached
// at all, which decides whether Next is enabled.
class WebLoginPage : public AbstractWebPage
{
    Q_OBJECT

public:
    explicit WebLoginPage(QWidget *parent = nullptr);
    ~WebLoginPage() override;

    bool enter() override;
    // Logs in; true once the gallery has accepted the login.
    bool leave() override;
    // Starts the connectivity check and answers false: Next waits for it.
    bool hasNextPage() override;
    bool hasPreviousPage() override;
    void finished(QNetworkReply *reply) override;

    // Posts the login typed; null when nothing was sent (no user name).
    QNetworkReply *login();
    // Shows why the login failed.
    void loginFailure();
    void readSettings();
    void saveSettings() const;

    bool isLoggedIn() const { return m_loggedIn; }
    // The failure text, broken in two lines near its middle.
    static QString failureMessage();

signals:
    void notifyNetworkAvailable(bool available);

private slots:
    void on_createAccountButton_clicked();
    void onPrefernecesChanged(bool updateColorSettings);
    void onCheckNetworkConnectivity();

private:
    std::unique_ptr<Ui_WebLoginPage> m_ui;
    QString m_userName;
    QString m_password;
    bool m_loggedIn = false;
};

#endif // WEBLOGINPAGE_H
