#ifndef PREFACCOUNT_H
#define PREFACCOUNT_H

#include "platform/PreferencesPage.h"

#include <QByteArray>
#include <QWidget>

#include <memory>

class Ui_PrefAccount;

// The Accounts page: the stored gallery login. OK and Apply store what was
// typed and verify it with the gallery; Verify only verifies; Delete
// removes the stored login; New Account... opens the gallery's registration
// page in the browser.
class PrefAccount : public QWidget, public ulk::PreferencesPage
{
    Q_OBJECT

public:
    // The gallery's registration page.
    static const char *const RegistrationUrl;

    explicit PrefAccount(QWidget *parent);
    ~PrefAccount() override;

    QString name() const override;
    QString tooltip() const override;
    QIcon icon() const override;
    // Shows the stored login.
    void init() override;
    // Untouched: true, nothing stored or sent. Otherwise stores the trimmed
    // login when both fields hold text, then verifies the fields as typed;
    // false when the gallery did not confirm them.
    bool apply() override;

    // Whether a field changed since init() or the last deletion.
    bool isChanged() const { return m_changed; }

private slots:
    void on_username_textChanged(const QString &text);
    void on_password_textChanged(const QString &text);
    bool on_verifyAccountButton_clicked();
    void on_deleteAccountButton_clicked();
    void on_createAccountButton_clicked();

private:
    void updateButtons();
    void showStatus(bool verified);
    // The gallery's whole answer to the login check of the fields as they
    // stand; empty when it cannot be reached or gives up.
    QByteArray loginCheckAnswer();

    std::unique_ptr<Ui_PrefAccount> m_ui;
    bool m_changed = false;
};

#endif // PREFACCOUNT_H
