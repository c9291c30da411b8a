/*
 * Offers a newsletter sign-up and passes the typed address on by opening a web page in the system
 * browser. showDialog() decides whether to ask at all, using a flag kept in the settings, and then
 * builds the dialog as a modal or a free-standing window. Pressing Subscribe runs accept(), which
 * takes the address from signUpUrl() and closes the dialog; Cancel closes it without opening
 * anything.
 */
#include "platform/SubscriptionDialog.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace ulk {

namespace {
const char *const AnsweredKey = "framework/newsletterAnswered";
}

QUrl SubscriptionDialog::signUpPage()
{
    return QUrl(QStringLiteral("https://www.vornik.example/en/newsletter.html"));
}

void SubscriptionDialog::showDialog(bool userRequested, QWidget *parent, bool modeless)
{
    // Built without arguments, the store is found through the application's organisation and
    // application names, so both must be set before this call.
    QSettings settings;
    if (!userRequested && settings.value(QLatin1String(AnsweredKey), false).toBool())
        return;
    if (modeless) {
        auto *dialog = new SubscriptionDialog(parent);
        // This path returns at once and keeps no pointer, so the dialog has to delete itself when
        // it is closed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    } else {
        Dialogs::run(new SubscriptionDialog(parent));
    }
    // Written on both paths and whatever the result, so a cancelled offer is not repeated. A
    // request by the user skips the check above, but sets the flag too.
    settings.setValue(QLatin1String(AnsweredKey), true);
}

SubscriptionDialog::SubscriptionDialog(QWidget *parent)
    : QDialog(parent)
    , m_email(new QLineEdit(this))
{
    setObjectName(QStringLiteral("SubscriptionDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Newsletter"));
    m_email->setObjectName(QStringLiteral("emailEdit"));
    m_email->setPlaceholderText(tr("name@example.com"));

    auto *text = new QLabel(tr("Subscribe to the vornik newsletter to hear about new versions "
                               "of %1 and our other programs. The sign-up page opens in your "
                               "web browser.")
                                .arg(QCoreApplication::applicationName()),
        this);
    text->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // The accept role makes this button emit accepted(), which leads to this class's accept() and
    // so to the browser.
    QPushButton *subscribe = buttons->addButton(tr("Subscribe"), QDialogButtonBox::AcceptRole);
    subscribe->setObjectName(QStringLiteral("subscribeButton"));
    subscribe->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &SubscriptionDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(new QLabel(tr("E-mail address:"), this));
    layout->addWidget(m_email);
    layout->addWidget(buttons);
}

SubscriptionDialog::~SubscriptionDialog() = default;

QString SubscriptionDialog::emailAddress() const
{
    return m_email->text().trimmed();
}

void SubscriptionDialog::setEmailAddress(const QString &address)
{
    m_email->setText(address);
}

// An address is added only when it has exactly one @ with text free of spaces on both sides: "a@b"
// passes, "a@" does not. Otherwise the plain page is returned, and the user can type the address
// there.
QUrl SubscriptionDialog::signUpUrl() const
{
    QUrl url = signUpPage();
    static const QRegularExpression plausible(QStringLiteral("^[^@\\s]+@[^@\\s]+$"));
    const QString address = emailAddress();
    if (plausible.match(address).hasMatch()) {
        QUrlQuery query;
        query.addQueryItem(
            QStringLiteral("email"), QString::fromLatin1(QUrl::toPercentEncoding(address)));
        url.setQuery(query);
    }
    return url;
}

void SubscriptionDialog::accept()
{
    QDesktopServices::openUrl(signUpUrl());
    QDialog::accept();
}

} // namespace ulk
