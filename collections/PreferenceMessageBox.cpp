#include "collections/PreferenceMessageBox.h"

#include "platform/Dialogs.h"

#include <QPixmap>
#include <QPointer>

QMessageBox::StandardButton runPreferenceMessageBox(QWidget *parent, const QString &title,
    const QString &text, const QString &informativeText, QMessageBox::StandardButtons buttons)
{
    // On the heap: the page may be deleted with its dialog while the box is
    // open, and would then delete a stack object twice.
    auto *box = new QMessageBox(parent);
    box->setIconPixmap(QPixmap(QStringLiteral(":icons/spiralum-72.png")));
    box->setWindowTitle(title);
    box->setText(text);
    box->setInformativeText(informativeText);
    box->setStandardButtons(buttons);
    return static_cast<QMessageBox::StandardButton>(ulk::Dialogs::run(
        box, [](QMessageBox &) {}, QMessageBox::Cancel));
}
