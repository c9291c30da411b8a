#include "app/GalleryBrowserChooser.h"

#include "gallery/GalleryDialog.h"
#include "platform/Dialogs.h"

#include <QPointer>

DocumentCommands::GalleryChoice chooseFromGalleryBrowser(QWidget *parent, const QString &category)
{
    DocumentCommands::GalleryChoice choice;
    // On the heap: the window, its parent, may be closed while it is open.
    QPointer<GalleryDialog> dialog = new GalleryDialog(parent);
    dialog->setCategory(category);
    const int result = ulk::Dialogs::exec(dialog);
    if (!dialog)
        return choice;
    choice.accepted = result == QDialog::Accepted;
    if (choice.accepted) {
        choice.isOpenFile = dialog->isOpenFile();
        choice.fileName = dialog->fileName();
        choice.downloadedBytes = dialog->downloadedBytes();
    }
    delete dialog.data();
    return choice;
}
