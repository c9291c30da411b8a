#ifndef COLLECTIONDIALOG_H
#define COLLECTIONDIALOG_H

#include "platform/Dialogs.h"

class QWidget;
class ZoruvorModel;

// What the bookmark and preset dialogs' run() does: builds the dialog
// parented to parent, gives it the document and runs it modally on the heap;
// returns its result. Survives the deletion of parent meanwhile.
template<typename DialogType>
int runCollectionDialog(QWidget *parent, ZoruvorModel *model)
{
    auto *dialog = new DialogType(parent);
    dialog->setModel(model);
    return ulk::Dialogs::run(dialog);
}

#endif // COLLECTIONDIALOG_H
