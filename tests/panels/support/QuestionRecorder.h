#ifndef QUESTIONRECORDER_H
#define QUESTIONRECORDER_H

#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QList>
#include <QMessageBox>

// What a panel's question looked like, recorded by the answer it was given.
struct Question
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QAbstractButton *defaultButton = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget *parent = nullptr;
};

// Answers every message box with button and records it; other dialogs are
// rejected.
inline ulk::Dialogs::ExecFunction answer(
    QList<Question> *questions, QMessageBox::StandardButton button)
{
    return [questions, button](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return int(QDialog::Rejected);
        questions->append({box->windowTitle(), box->text(), box->standardButtons(),
            box->defaultButton(), box->icon(), box->parentWidget()});
        return int(button);
    };
}

#endif // QUESTIONRECORDER_H
