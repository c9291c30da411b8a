#ifndef ULK_SUBSCRIPTIONDIALOG_H
#define ULK_SUBSCRIPTIONDIALOG_H

#include <QDialog>
#include <QUrl>

class QLineEdit;

namespace ulk {

// The newsletter sign-up: the user's e-mail address is handed to the
// maker's sign-up page in the system browser; nothing is sent otherwise.
class SubscriptionDialog : public QDialog
{
    Q_OBJECT
public:
    // Shows the sign-up. Unless userRequested, it is offered once only and
    // not again after the user has answered it. A modeless dialog is shown
    // and left open; otherwise it runs modally.
    static void showDialog(bool userRequested, QWidget *parent, bool modeless);

    explicit SubscriptionDialog(QWidget *parent);
    ~SubscriptionDialog() override;

    QString emailAddress() const;
    void setEmailAddress(const QString &address);
    // The sign-up page for the address typed.
    QUrl signUpUrl() const;

    static QUrl signUpPage();

public slots:
    void accept() override;

private:
    QLineEdit *m_email;
};

} // namespace ulk

#endif // ULK_SUBSCRIPTIONDIALOG_H
