#ifndef PREFERENCEMESSAGEBOX_H
#define PREFERENCEMESSAGEBOX_H

#include <QMessageBox>
#include <QString>

class QWidget;

// The preference pages' notices and questions: a message box parented to
// the page, with the application icon, run through the dialog seam. Returns
// the button chosen; Cancel when the page went while the box was open.
QMessageBox::StandardButton runPreferenceMessageBox(QWidget *parent, const QString &title,
    const QString &text, const QString &informativeText, QMessageBox::StandardButtons buttons);

#endif // PREFERENCEMESSAGEBOX_H
