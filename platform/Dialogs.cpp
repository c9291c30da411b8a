/*
 * Sends modal questions and file dialogs through two replaceable, process-wide functions. Message
 * boxes pass from runBox() through run() to exec(), file dialogs through runFile(). Both ways try
 * the installed function first, then cancel on a headless platform, and show a real dialog only if
 * neither applies. An installed function therefore answers on a headless platform too.
 */
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QtDebug>

namespace ulk {

namespace {
// The function-local static is built on first use, so a function can be installed at any time,
// even during static initialization.
Dialogs::ExecFunction &execFunction()
{
    static Dialogs::ExecFunction function;
    return function;
}

Dialogs::FileFunction &fileFunction()
{
    static Dialogs::FileFunction function;
    return function;
}

QMessageBox::StandardButton runBox(QMessageBox::Icon icon, QWidget *parent, const QString &title,
    const QString &text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    // On the heap: the parent may be deleted while the box is open, and it
    // would delete its child twice.
    auto *box = new QMessageBox(icon, title, text, buttons, parent);
    // NoButton leaves the choice of the default button to QMessageBox.
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    // If the box is deleted together with its parent while open, the answer is Cancel, even when
    // buttons holds no Cancel. Callers should treat it as a refusal.
    return static_cast<QMessageBox::StandardButton>(Dialogs::run(
        box, [](QMessageBox &) {}, QMessageBox::Cancel));
}

QString runFile(Dialogs::FileRequest request)
{
    if (fileFunction())
        return fileFunction()(request);
    // The empty path is what a real file dialog returns when cancelled, so callers need no special
    // case.
    if (Dialogs::isHeadless()) {
        qWarning("No screen to show the file dialog \"%s\"; taken as cancelled.",
            qPrintable(request.caption));
        return QString();
    }
    switch (request.mode) {
    case Dialogs::FileRequest::Open:
        return QFileDialog::getOpenFileName(request.parent, request.caption, request.directory,
            request.filter, request.selectedFilter, request.options);
    case Dialogs::FileRequest::Save:
        return QFileDialog::getSaveFileName(request.parent, request.caption, request.directory,
            request.filter, request.selectedFilter, request.options);
    case Dialogs::FileRequest::Directory:
        return QFileDialog::getExistingDirectory(
            request.parent, request.caption, request.directory, request.options);
    }
    // Each mode returns above; this covers only a value outside the enum.
    return QString();
}
} // namespace

Dialogs::ExecFunction Dialogs::setExecFunction(ExecFunction function)
{
    // The old function is copied out before the slot is overwritten, so the caller can put it back
    // later.
    ExecFunction previous = execFunction();
    execFunction() = std::move(function);
    return previous;
}

Dialogs::FileFunction Dialogs::setFileFunction(FileFunction function)
{
    FileFunction previous = fileFunction();
    fileFunction() = std::move(function);
    return previous;
}

bool Dialogs::isHeadless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

int Dialogs::cancelAnswer(QDialog *dialog)
{
    // The cast gives null for a null dialog as well as for one that is no message box; both answer
    // Rejected.
    auto *box = qobject_cast<QMessageBox *>(dialog);
    if (!box)
        return QDialog::Rejected;
    if (QAbstractButton *escape = box->escapeButton())
        return box->standardButton(escape);
    const QList<QAbstractButton *> buttons = box->buttons();
    // Roles are the outer loop, so their order counts more than that of the buttons. With no
    // escape button, Yes and No give No (NoRole); Save, Discard and Cancel give Cancel, because
    // RejectRole is tried before DestructiveRole.
    for (QMessageBox::ButtonRole role :
        {QMessageBox::RejectRole, QMessageBox::NoRole, QMessageBox::DestructiveRole}) {
        for (QAbstractButton *button : buttons) {
            if (box->buttonRole(button) == role)
                return box->standardButton(button);
        }
    }
    // A lone Ok has none of the roles above, yet it is the only way to dismiss the box, so it is
    // the answer.
    if (buttons.size() == 1)
        return box->standardButton(buttons.first());
    // Several buttons and none that declines, such as Yes and YesToAll: there is no cancelling
    // answer to give.
    return QMessageBox::NoButton;
}

int Dialogs::exec(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    // The function gets the dialog unshown and must return what exec() would. Deleting the dialog
    // stays with the caller, usually run().
    if (execFunction())
        return execFunction()(dialog);
    if (isHeadless()) {
        qWarning("No screen to show the dialog \"%s\"; taken as cancelled.",
            qPrintable(dialog->windowTitle()));
        return cancelAnswer(dialog);
    }
    return dialog->exec();
}

QString Dialogs::getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
    const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    // The braces fill FileRequest by position, so the values must follow the order of its fields.
    return runFile(
        {FileRequest::Open, parent, caption, directory, filter, selectedFilter, options});
}

QString Dialogs::getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
    const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    return runFile(
        {FileRequest::Save, parent, caption, directory, filter, selectedFilter, options});
}

QString Dialogs::getExistingDirectory(
    QWidget *parent, const QString &caption, const QString &directory, QFileDialog::Options options)
{
    // A directory has no name filter, hence the empty filter and the null selectedFilter.
    return runFile(
        {FileRequest::Directory, parent, caption, directory, QString(), nullptr, options});
}

QMessageBox::StandardButton Dialogs::critical(QWidget *parent, const QString &title,
    const QString &text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    return runBox(QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Dialogs::warning(QWidget *parent, const QString &title,
    const QString &text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    return runBox(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Dialogs::information(QWidget *parent, const QString &title,
    const QString &text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    return runBox(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Dialogs::question(QWidget *parent, const QString &title,
    const QString &text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    return runBox(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

// Leaving file out installs an empty file function, which also suspends one set outside until the
// scope ends.
ScopedDialogAnswers::ScopedDialogAnswers(Dialogs::ExecFunction exec, Dialogs::FileFunction file)
    : m_previousExec(Dialogs::setExecFunction(std::move(exec)))
    , m_previousFile(Dialogs::setFileFunction(std::move(file)))
{ }

// Puts back what was found at construction, so nested scopes must end in the reverse order of
// their creation.
ScopedDialogAnswers::~ScopedDialogAnswers()
{
    Dialogs::setExecFunction(std::move(m_previousExec));
    Dialogs::setFileFunction(std::move(m_previousFile));
}

} // namespace ulk
