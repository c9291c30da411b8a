#include "app/GalleryBrowserChooser.h"

#include "gallery/GalleryDialog.h"
#include "platform/Dialogs.h"

DocumentCommands::GalleryChoice chooseFromGalleryBrowser(QWidget *parent, const QString &category)
{
    // On the heap: the window, its parent, may be closed while it is open.
    auto *dialog = new GalleryDialog(parent);
    dialog->setCategory(category);
    DocumentCommands::GalleryChoice chosen;
    const int result = ulk::Dialogs::run(dialog, [&chosen](GalleryDialog &chooser) {
        chosen.isOpenFile = chooser.isOpenFile();
        chosen.fileName = chooser.fileName();
        chosen.downloadedBytes = chooser.downloadedBytes();
    });
    if (result != QDialog::Accepted)
        return DocumentCommands::GalleryChoice();
    chosen.accepted = true;
    return chosen;
}
