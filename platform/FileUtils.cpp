/*
 * Helpers around files: an open dialog that starts in the folder last used, the question about
 * unsaved changes, and the application's data folder. Both dialogs go through Dialogs, so its
 * answering functions and headless handling apply.
 */
#include "platform/FileUtils.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>

namespace ulk {

namespace {
// Shared by all windows and kept in memory only; a new process starts with none.
QString &lastOpenFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString FileUtils::getOpenFileName(
    QWidget *parent, const QString &caption, const QString &filter, QString *selectedFilter)
{
    QString folder = lastOpenFolder();
    // A remembered folder may have been removed since, so the home directory stands in.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString path = Dialogs::getOpenFileName(parent, caption, folder, filter, selectedFilter);
    // Cancelling keeps the old folder; choosing /a/b/c.txt remembers /a/b.
    if (!path.isEmpty())
        lastOpenFolder() = QFileInfo(path).absolutePath();
    return path;
}

int FileUtils::displaySaveFileMessage(
    QWidget *parent, const QString &documentName, const QPixmap &pixmap)
{
    // On the heap: the window may be deleted while the question is open
    // (Quit from another window), and it would delete its child twice.
    auto *box = new QMessageBox(parent);
    box->setWindowTitle(QCoreApplication::applicationName());
    if (pixmap.isNull())
        box->setIcon(QMessageBox::Warning);
    else
        box->setIconPixmap(pixmap);
    box->setText(QCoreApplication::translate(
        "ulk::FileUtils", "Do you want to save the changes you made in the document \"%1\"?")
                     .arg(documentName));
    box->setInformativeText(QCoreApplication::translate(
        "ulk::FileUtils", "Your changes will be lost if you don't save them."));
    box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    // Blocks only the parent's window, so other documents stay usable meanwhile.
    if (parent)
        box->setWindowModality(Qt::WindowModal);
    const int answer = Dialogs::run(
        box, [](QMessageBox &) {}, QMessageBox::Cancel);
    // Anything but a clear Save or Discard, such as NoButton from an answering function, becomes
    // Cancel, so that no changes are lost by accident.
    if (answer == QMessageBox::Save || answer == QMessageBox::Discard)
        return answer;
    return QMessageBox::Cancel;
}

QString FileUtils::userApplicationSupportFolder(bool create)
{
    // The path depends on the application and organization names, which must be set before the
    // call.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // mkpath() also makes missing parents and accepts an existing folder, so repeated calls do no
    // harm.
    if (create && !folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

} // namespace ulk
