/*
 * Takes a new name from the user and decides whether it may be accepted. The caller sets the mode,
 * the existing names and the current name before running the dialog. Each text change switches OK
 * on or off, and accept() checks the name once more and asks before an overwrite.
 */
#include "collections/RenameDialog.h"

#include "platform/Dialogs.h"

#include "ui_RenameDialog.h"

#include <QMessageBox>
#include <QPushButton>

RenameDialog::RenameDialog(QWidget *parent)
    : ulk::CustomStyledDialog(parent, false)
    , m_ui(new Ui_RenameDialog)
{
    setProperty("styleable", true);
    m_ui->setupUi(this);
    m_ui->lineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ui->lineEdit->setMaxLength(MaxNameLength);
    // The text the form starts with sends no change signal to this slot, so the state of OK is set
    // once by hand.
    on_lineEdit_textChanged(m_ui->lineEdit->text());
    // Only wider, never taller.
    setMaximumHeight(sizeHint().height());
}

RenameDialog::~RenameDialog() = default;

void RenameDialog::setMode(Mode mode)
{
    m_mode = mode;
    setWindowTitle(mode == BookmarkMode ? tr("Rename Bookmark") : tr("Rename Preset"));
}

void RenameDialog::setName(const QString &name)
{
    m_ui->lineEdit->setText(name);
}

void RenameDialog::setExistingNames(const QStringList &names)
{
    m_existingNames = names;
}

QString RenameDialog::name() const
{
    return m_ui->lineEdit->text();
}

void RenameDialog::on_lineEdit_textChanged(const QString &text)
{
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!text.isEmpty());
}

void RenameDialog::accept()
{
    const QString newName = name();
    // OK is disabled then, but Return must not slip an empty name through.
    if (newName.isEmpty())
        return;
    // Case counts: with "Spiral" in the list, "spiral" is accepted without a question.
    if (m_existingNames.contains(newName, Qt::CaseSensitive)) {
        const QString text = m_mode == BookmarkMode
            ? tr("A bookmark named \"%1\" already exists. Are you sure you want to overwrite it?")
            : tr("A preset named \"%1\" already exists. Are you sure you want to overwrite it?");
        // An answer other than Yes leaves the dialog open with the typed name still in the field.
        if (ulk::Dialogs::warning(this, tr("Rename"), text.arg(newName),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
            != QMessageBox::Yes)
            return;
    }
    ulk::CustomStyledDialog::accept();
}
