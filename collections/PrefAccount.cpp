/*
 * Shows the stored gallery login in two fields and checks what they hold with the gallery. Any
 * change of text sets m_changed, and apply() acts only when it is set: it hands filled fields to
 * GalleryLogin and then runs the same check as the Verify button. That check posts the fields and
 * waits in nested event loops, in which the page may be deleted, so code after a wait either tests
 * a QPointer or keeps off the page.
 */
#include "collections/PrefAccount.h"

#include "collections/GalleryLogin.h"
#include "collections/PreferenceMessageBox.h"
#include "platform/FormRequest.h"
#include "platform/NetworkConnectivity.h"
#include "platform/NetworkReplyTimeout.h"
#include "platform/NetworkTimeouts.h"
#include "platform/QtSingleApplication.h"

#include "ui_PrefAccount.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPalette>
#include <QPointer>

const char *const PrefAccount::RegistrationUrl
    = "https://gallery.vornik.example/en/vornik/gallery_register.html";

namespace {
QString applicationName()
{
    if (const auto *app = orq::QtSingleApplication::instance())
        return app->appName();
    return QCoreApplication::applicationName();
}
} // namespace

PrefAccount::PrefAccount(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui_PrefAccount)
{
    m_ui->setupUi(this);
}

PrefAccount::~PrefAccount() = default;

QString PrefAccount::name() const
{
    return tr("Accounts");
}

QString PrefAccount::tooltip() const
{
    return tr("Account information.");
}

QIcon PrefAccount::icon() const
{
    return QIcon(QStringLiteral(":/preferences/account.png"));
}

void PrefAccount::init()
{
    m_ui->statusLabel->clear();
    // Both buttons start disabled; filling the fields below runs the text slots, which enable them
    // once there is text.
    m_ui->deleteAccountButton->setEnabled(false);
    m_ui->verifyAccountButton->setEnabled(false);
    const QString user = GalleryLogin::userName();
    if (!user.isEmpty())
        m_ui->username->setText(user);
    const QString password = GalleryLogin::password();
    if (!password.isEmpty())
        m_ui->password->setText(password);
    // Has to come last: setText() above ran the text slots, which set the flag. Left set, it would
    // make OK store and send a login nobody touched.
    m_changed = false;
}

bool PrefAccount::apply()
{
    if (!m_changed)
        return true;
    const QString user = m_ui->username->text().trimmed();
    const QString password = m_ui->password->text().trimmed();
    // Without a keyring the password would be gone after OK, and the user
    // would only find out in the upload wizard.
    if (!user.isEmpty() && !password.isEmpty() && !GalleryLogin::write(user, password)) {
        runPreferenceMessageBox(this, tr("Account"),
            tr("The password could not be stored in the keyring."),
            tr("No keyring (Secret Service) is available. Type the password each time you "
               "share an image."),
            QMessageBox::Ok);
    }
    // Storing comes before checking, so a false result does not take back what was stored.
    // m_changed stays set, and a second apply() stores and checks again.
    return on_verifyAccountButton_clicked();
}

void PrefAccount::on_username_textChanged(const QString &)
{
    m_changed = true;
    updateButtons();
}

void PrefAccount::on_password_textChanged(const QString &)
{
    m_changed = true;
    updateButtons();
}

void PrefAccount::updateButtons()
{
    // One filled field is enough, so that a stored user name without a password can still be
    // deleted.
    const bool any = !m_ui->username->text().isEmpty() || !m_ui->password->text().isEmpty();
    m_ui->deleteAccountButton->setEnabled(any);
    m_ui->verifyAccountButton->setEnabled(any);
}

bool PrefAccount::on_verifyAccountButton_clicked()
{
    // Removes the previous verdict, which would otherwise stand beside the new login while the
    // answer is awaited.
    m_ui->statusLabel->clear();
    QPointer<PrefAccount> self(this);
    const QByteArray answer = loginCheckAnswer();
    // The page may have gone with its dialog while the answer was awaited.
    if (!self)
        return false;
    // The verdict is reached by exclusion: an answer counts unless it is empty or holds one of the
    // two phrases, compared byte for byte including case. An unreachable gallery or a status such
    // as 404 gives an empty answer and so counts as not verified.
    const bool verified = !answer.isEmpty() && !answer.contains("Authentication failed")
        && !answer.contains("Not Found");
    showStatus(verified);
    return verified;
}

QByteArray PrefAccount::loginCheckAnswer()
{
    const QUrl endpoint = GalleryLogin::apiUrl();
    // Without a usable endpoint nothing is sent.
    if (!ulk::isWebUrl(endpoint))
        return QByteArray();
    // The waits below run nested event loops in which the page may go with
    // its dialog; nothing of it is used after them, and the objects made here
    // are no children of it.
    QPointer<PrefAccount> self(this);
    auto *connectivity = new ulk::NetworkConnectivity;
    connectivity->setTarget(endpoint);
    // Asked first and with its own time limit, so that the login is posted only after the gallery
    // was found reachable.
    const bool reachable = connectivity->check(NetworkTimeouts::AccountsConnectivityMs);
    connectivity->deleteLater();
    // The fields are read next, so a page that went during the check must be caught here. After
    // that only local objects are used.
    if (!reachable || !self)
        return QByteArray();

    // The fields exactly as typed: blanks are part of what is checked.
    const QByteArray body = ulk::encodeFormFields({
        {QStringLiteral("username"), m_ui->username->text()},
        {QStringLiteral("password"), m_ui->password->text()},
        {QStringLiteral("function"), QStringLiteral("cpgAPI.userinfo")},
        {QStringLiteral("cat"), QStringLiteral("0")},
    });
    auto *manager = new QNetworkAccessManager;
    QNetworkReply *reply
        = manager->post(ulk::makeFormRequest(endpoint, body, ulk::FormHeaders::Browser), body);
    new ulk::NetworkReplyTimeout(reply, NetworkTimeouts::LoginCheckReplyMs);
    QByteArray answer = ulk::waitForReplyBody(
        reply, NetworkTimeouts::LoginCheckReplyMs, NetworkTimeouts::MaxXmlReplyBytes);
    // A failed request proves nothing about the login, whatever error page
    // came with it.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP answer the attribute is missing and toInt() gives 0, which fails the range
    // test. 200 and 299 keep the answer; 302 and 404 clear it, even if a body came along.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300)
        answer.clear();
    // Deletion is left to the event loop, as the network objects may still have events pending.
    // The answer holds its own bytes and outlives them.
    reply->deleteLater();
    manager->deleteLater();
    return answer;
}

void PrefAccount::showStatus(bool verified)
{
    QPalette palette = m_ui->statusLabel->palette();
    // Set for all colour groups, so the verdict keeps its colour when the window is inactive or
    // the label disabled.
    palette.setColor(QPalette::All, QPalette::WindowText, verified ? Qt::darkGreen : Qt::red);
    m_ui->statusLabel->setPalette(palette);
    m_ui->statusLabel->setText(
        verified ? tr("Account verified.") : tr("Unable to verify account name and password."));
}

void PrefAccount::on_deleteAccountButton_clicked()
{
    const QMessageBox::StandardButton answer = runPreferenceMessageBox(this, tr("Account"),
        tr("Are you sure you want to delete the account?"),
        tr("Deleting this account will remove its data from %1").arg(applicationName()),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    GalleryLogin::remove();
    m_ui->username->clear();
    m_ui->password->clear();
    // Clearing the fields ran the text slots, which disabled both buttons but also set the flag.
    // Resetting it last keeps a following OK from checking two empty fields.
    m_changed = false;
}

void PrefAccount::on_createAccountButton_clicked()
{
    QDesktopServices::openUrl(QUrl(QLatin1String(RegistrationUrl)));
}
