#ifndef ULK_DIALOGS_H
#define ULK_DIALOGS_H

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace ulk {

// The one road of every modal question and file dialog of the program. The
// program shows the real dialogs; a test installs an answering function, so
// that nothing waits for a person. On a platform without a visible screen
// (offscreen, minimal) a dialog that no function answers is cancelled at
// once instead of waiting for ever.
class Dialogs
{
public:
    // Runs dialog modally and returns its result. A message box answers
    // with the standard button chosen.
    using ExecFunction = std::function<int(QDialog *dialog)>;

    struct FileRequest
    {
        enum Mode { Open, Save, Directory };
        Mode mode = Open;
        QWidget *parent = nullptr;
        QString caption;
        QString directory;
        QString filter;
        QString *selectedFilter = nullptr;
        QFileDialog::Options options;
    };
    // Answers a file dialog with a path, empty for cancelled; it may write
    // the chosen filter to request.selectedFilter.
    using FileFunction = std::function<QString(const FileRequest &request)>;

    // Installs an answering function and returns the one it replaces; an
    // empty function restores the real dialogs.
    static ExecFunction setExecFunction(ExecFunction function);
    static FileFunction setFileFunction(FileFunction function);

    static int exec(QDialog *dialog);

    // Runs a dialog made with new through exec() behind a QPointer, then
    // deletes it. Its parent (a window) may be closed and deleted while it
    // is open, which deletes the dialog too: a dialog on the stack would then
    // be deleted twice. `read(dialog)` takes what the dialog holds before it
    // goes, unless it went meanwhile; the result is exec()'s, or goneAnswer
    // when the dialog went.
    template<typename DialogType, typename Read>
    static int run(DialogType *dialog, Read read, int goneAnswer = QDialog::Rejected)
    {
        const QPointer<DialogType> guard(dialog);
        const int result = exec(dialog);
        if (!guard)
            return goneAnswer;
        read(*guard);
        delete guard.data();
        return result;
    }
    template<typename DialogType>
    static int run(DialogType *dialog)
    {
        return run(dialog, [](DialogType &) {});
    }

    static QString getOpenFileName(QWidget *parent, const QString &caption,
        const QString &directory, const QString &filter, QString *selectedFilter = nullptr,
        QFileDialog::Options options = {});
    static QString getSaveFileName(QWidget *parent, const QString &caption,
        const QString &directory, const QString &filter, QString *selectedFilter = nullptr,
        QFileDialog::Options options = {});
    static QString getExistingDirectory(QWidget *parent, const QString &caption,
        const QString &directory, QFileDialog::Options options = QFileDialog::ShowDirsOnly);

    // Counterparts of QMessageBox's static functions, through exec().
    static QMessageBox::StandardButton critical(QWidget *parent, const QString &title,
        const QString &text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget *parent, const QString &title,
        const QString &text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton information(QWidget *parent, const QString &title,
        const QString &text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton question(QWidget *parent, const QString &title,
        const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // True when the platform shows nothing a person could answer.
    static bool isHeadless();

    // The answer a dialog gives when it is cancelled: Rejected, or for a
    // message box its cancelling button (Cancel, No, Close, ...) or, with
    // one button only, that one.
    static int cancelAnswer(QDialog *dialog);
};

// Installs answering functions for the lifetime of a scope (tests).
class ScopedDialogAnswers
{
public:
    explicit ScopedDialogAnswers(
        Dialogs::ExecFunction exec, Dialogs::FileFunction file = Dialogs::FileFunction());
    ~ScopedDialogAnswers();
    ScopedDialogAnswers(const ScopedDialogAnswers &) = delete;
    ScopedDialogAnswers &operator=(const ScopedDialogAnswers &) = delete;

private:
    Dialogs::ExecFunction m_previousExec;
    Dialogs::FileFunction m_previousFile;
};

} // namespace ulk

#endif // ULK_DIALOGS_H
