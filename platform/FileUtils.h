#ifndef ULK_FILEUTILS_H
#define ULK_FILEUTILS_H

#include <QPixmap>
#include <QString>

class QWidget;

namespace ulk {

// File dialogs, the save-changes question and the user's data folder. The
// dialogs go through ulk::Dialogs, so tests can answer them.
class FileUtils
{
public:
    // The open-file dialog; an empty result means cancelled. It starts in
    // the folder last opened from (the home folder at first).
    static QString getOpenFileName(
        QWidget *parent, const QString &caption, const QString &filter, QString *selectedFilter);

    // Asks whether the changes to the named document are to be saved;
    // answers QMessageBox::Save, QMessageBox::Discard or QMessageBox::Cancel.
    // An empty pixmap shows the standard warning icon.
    static int displaySaveFileMessage(
        QWidget *parent, const QString &documentName, const QPixmap &pixmap);

    // The per-user application-data folder; made when create is true.
    static QString userApplicationSupportFolder(bool create);
};

} // namespace ulk

#endif // ULK_FILEUTILS_H
