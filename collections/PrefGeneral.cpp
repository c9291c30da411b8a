/*
 * Lets the user choose the interface language and whether unsaved changes are asked about. init()
 * fills the controls from the settings and the translation support, and apply() writes them back.
 * Both look at the language the program is running in, which a stored choice does not change
 * before a restart.
 */
#include "collections/PrefGeneral.h"

#include "collections/PreferenceMessageBox.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "platform/I18NSupport.h"

#include "ui_PrefGeneral.h"

namespace {
QString runningLanguage()
{
    const ulk::I18NSupport *support = ulk::I18NSupport::instance();
    return support ? support->systemLanguage() : QString();
}
} // namespace

PrefGeneral::PrefGeneral(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui_PrefGeneral)
{
    m_ui->setupUi(this);
}

PrefGeneral::~PrefGeneral() = default;

QString PrefGeneral::name() const
{
    return tr("General");
}

QString PrefGeneral::tooltip() const
{
    return tr("General settings.");
}

QIcon PrefGeneral::icon() const
{
    return QIcon(QStringLiteral(":/preferences/general.png"));
}

void PrefGeneral::init()
{
    if (const ZoruvorSettings *settings = ZoruvorServices::settings())
        m_ui->confirmUnsavedChangesCheckBox->setChecked(settings->isConfirmUnsavedChanges());
    QComboBox *box = m_ui->guiLanguageComboBox;
    if (const ulk::I18NSupport *support = ulk::I18NSupport::instance())
        support->populateSupportedLanguageComboBox(box);
    // The language the program runs in, not the stored one: a choice not yet
    // in effect (before a restart) is offered again.
    int row
        = box->findData(runningLanguage(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The match is exact, so a running language without a row of its own falls back to English. If
    // that is missing too, row stays -1, nothing is selected and apply() leaves the stored
    // language alone.
    if (row < 0)
        row = box->findData(
            QStringLiteral("en"), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(row);
}

bool PrefGeneral::apply()
{
    ZoruvorSettings *settings = ZoruvorServices::settings();
    const QComboBox *box = m_ui->guiLanguageComboBox;
    // Without a current item there is no choice to store.
    if (box->currentIndex() >= 0) {
        const QString language = box->currentData().toString();
        if (settings)
            settings->setLanguage(language);
        // Compared with the running language, not the stored one: applying the same pending choice
        // twice shows the notice twice, and going back to the running language shows none.
        if (language != runningLanguage())
            showRestartNotice();
    }
    if (settings)
        settings->setConfirmUnsavedChanges(m_ui->confirmUnsavedChangesCheckBox->isChecked());
    return true;
}

void PrefGeneral::showRestartNotice()
{
    runPreferenceMessageBox(this, tr("User Interface"), tr("Application Language Changed."),
        tr("Restart required for settings to take effect."), QMessageBox::Ok);
}
