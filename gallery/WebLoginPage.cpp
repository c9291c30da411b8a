/*
 * Logs the user in to the gallery and lets the wizard go on only if that worked. leave() is where
 * the login happens: login() stores and posts what was typed, finished() judges the reply and
 * fills the wizard while leave() waits, and m_loggedIn carries the verdict back. Separately,
 * showing the page triggers a delayed connectivity check whose signal enables or disables Next.
 */
#include "gallery/WebLoginPage.h"

#include "collections/GalleryLogin.h"
#include "gallery/GalleryApi.h"
#include "gallery/GalleryHooks.h"
#include "gallery/UploadWizard.h"
#include "gallery/UserObject.h"
#include "platform/Dialogs.h"
#include "platform/NetworkConnectivity.h"
#include "platform/NetworkTimeouts.h"
#include "ui_WebLoginPage.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

WebLoginPage::WebLoginPage(QWidget *parent)
    : AbstractWebPage(parent)
    , m_ui(std::make_unique<Ui_WebLoginPage>())
{
    m_ui->setupUi(this);
    m_ui->statusLabel->clear();
    m_ui->username->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ui->password->setAttribute(Qt::WA_MacShowFocusRect, false);
    // A change in the preferences may alter the stored login, so the fields are read again; this
    // replaces anything typed but not yet submitted.
    connect(GalleryHooks::notifier(), &GalleryNotifier::preferencesChanged, this,
        &WebLoginPage::onPrefernecesChanged);
    readSettings();
}

WebLoginPage::~WebLoginPage() = default;

bool WebLoginPage::enter()
{
    return true;
}

bool WebLoginPage::leave()
{
    QNetworkReply *reply = login();
    // False here, because login() clears the flag before it can return null; it has shown the
    // failure already.
    if (!reply)
        return m_loggedIn;
    // A wait that fails keeps the wizard on this page without the message for a wrong login.
    if (!waitForReply(reply))
        return false;
    // Shown once the reply is done with, not from inside its signal.
    if (!m_loggedIn)
        loginFailure();
    return m_loggedIn;
}

bool WebLoginPage::hasNextPage()
{
    // Runs each time the wizard shows this page; the real answer follows through
    // notifyNetworkAvailable().
    QTimer::singleShot(100, this, &WebLoginPage::onCheckNetworkConnectivity);
    return false;
}

bool WebLoginPage::hasPreviousPage()
{
    return false;
}

QNetworkReply *WebLoginPage::login()
{
    // Copied now, so that finished() gives the wizard the login that was posted even if the fields
    // have changed meanwhile.
    m_userName = m_ui->username->text();
    m_password = m_ui->password->text();
    m_loggedIn = false;
    // An empty name fails before saveSettings(), so the stored login is left untouched.
    if (m_userName.isEmpty()) {
        loginFailure();
        return nullptr;
    }
    // The login typed is stored (or, with the box clear, the stored one
    // deleted) before the gallery answers.
    saveSettings();
    QNetworkReply *reply = postForm(serviceUrl(), GalleryApi::loginBody(m_userName, m_password));
    // An address that is not the web's sends nothing: failed as well.
    if (!reply)
        loginFailure();
    return reply;
}

void WebLoginPage::finished(QNetworkReply *reply)
{
    const QVector<GalleryApi::GalleryUser> records = GalleryApi::readLoginRecords(replyBody(reply));
    // The login counts as accepted when the reply yields at least one record.
    m_loggedIn = !records.isEmpty();
    UploadWizard *wizard = uploadWizard();
    if (!m_loggedIn || !wizard)
        return;
    wizard->setUserName(m_userName);
    wizard->setPassword(m_password);
    // Each record replaces the one before as the wizard's user: of two, the second remains. The
    // wizard is the parent of them all, so they live as long as it does.
    for (const GalleryApi::GalleryUser &record : records) {
        auto *user = new UserObject(wizard);
        for (const auto &property : record.properties())
            user->setProperty(property.first.constData(), property.second);
        wizard->setUserObject(user);
    }
}

void WebLoginPage::loginFailure()
{
    m_loggedIn = false;
    ulk::Dialogs::critical(this, tr("Authentication failed"), failureMessage(), QMessageBox::Ok);
}

QString WebLoginPage::failureMessage()
{
    QString message
        = tr("Authentication failed because either your username or password was incorrect.");
    // The search starts at the middle: the English text has 77 characters, so it begins at 38 and
    // finds the blank at 41, after "your". A translation with no blank from its middle on stays on
    // one line.
    const int space = message.indexOf(QLatin1Char(' '), message.length() / 2);
    if (space >= 0)
        message.insert(space, QLatin1Char('\n'));
    return message;
}

void WebLoginPage::readSettings()
{
    const bool save = GalleryLogin::saveLogin();
    m_ui->saveLogin->setChecked(save);
    // With saving off both fields are emptied, not left as they were.
    if (save) {
        m_userName = GalleryLogin::userName();
        m_password = GalleryLogin::password();
    } else {
        m_userName.clear();
        m_password.clear();
    }
    m_ui->username->setText(m_userName);
    m_ui->password->setText(m_password);
}

void WebLoginPage::saveSettings() const
{
    const bool save = m_ui->saveLogin->isChecked();
    GalleryLogin::setSaveLogin(save);
    if (save)
        GalleryLogin::write(m_userName, m_password);
    else
        GalleryLogin::remove();
}

void WebLoginPage::on_createAccountButton_clicked()
{
    GalleryHooks::showPreferences(2);
}

void WebLoginPage::onPrefernecesChanged(bool updateColorSettings)
{
    Q_UNUSED(updateColorSettings)
    readSettings();
}

void WebLoginPage::onCheckNetworkConnectivity()
{
    // Without parent: the check may wait, and the page may go meanwhile.
    auto *connectivity = new ulk::NetworkConnectivity();
    // The wizard sets the service address in next() and enterPage(); a check that runs before that
    // can fall back to the endpoint.
    connectivity->setTarget(serviceUrl().isValid() ? serviceUrl() : endpointUrl());
    QPointer<WebLoginPage> self(this);
    const bool available = connectivity->check(NetworkTimeouts::GalleryConnectivityMs);
    // Ahead of the check on self, so that the object is released even when the page has gone.
    connectivity->deleteLater();
    if (!self)
        return;
    if (!available)
        m_ui->statusLabel->setText(tr("Internet Sharing is not available, because you do not "
                                      "currently have an active Internet connection."));
    emit notifyNetworkAvailable(available);
}
