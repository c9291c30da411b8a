/*
 * Lays out a named collection as an icon grid and lets the user rename or delete the one selected
 * item. A choice in the context menu leads to one of two slots, which tests canEditSelection(),
 * asks the user in a modal dialog and then passes the change to the derived view's virtual
 * methods. Each slot copies the selected name before its dialog opens, because the selection and
 * the collection may change while the dialog is up.
 */
#include "collections/CollectionListView.h"

#include "platform/Dialogs.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>

CollectionListView::CollectionListView(int iconSide, QWidget *parent)
    : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    // Icon mode by default lets the user drag items about; Static pins them, and Adjust lays them
    // out again when the view is resized.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setIconSize(QSize(iconSide, iconSide));
    setSpacing(6);
    setWordWrap(true);
}

QString CollectionListView::selectedName() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.size() != 1)
        return QString();
    return selected.first().data(Qt::DisplayRole).toString();
}

void CollectionListView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!offersEditing() || selectionModel()->selectedIndexes().size() != 1)
        return;
    const Texts text = texts();
    QMenu menu(this);
    QAction *rename = menu.addAction(
        QIcon(QStringLiteral(":/icons/rename-16.png")), text.rename, this, SLOT(renameItem()));
    rename->setShortcut(QKeySequence());
    QAction *remove = menu.addAction(
        QIcon(QStringLiteral(":/icons/delete-16.png")), text.remove, this, SLOT(deleteItem()));
    remove->setShortcut(QKeySequence());
    menu.exec(event->globalPos());
}

bool CollectionListView::canEditSelection() const
{
    // The context menu tests only the offer and the selection; whether a collection is shown is
    // tested here, when an action fires.
    return offersEditing() && hasCollection() && selectionModel()->selectedIndexes().size() == 1;
}

void CollectionListView::deleteItem()
{
    if (!canEditSelection())
        return;
    const QString name = selectedName();
    const Texts text = texts();
    const QMessageBox::StandardButton answer = ulk::Dialogs::warning(this, text.deleteTitle,
        text.deleteQuestion.arg(name), QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // A view deleted while the question was open answers Cancel.
    if (answer != QMessageBox::Yes)
        return;
    removeFromCollection(name);
}

void CollectionListView::renameItem()
{
    if (!canEditSelection())
        return;
    const QString oldName = selectedName();
    auto *dialog = new RenameDialog(this);
    dialog->setMode(renameMode());
    dialog->setName(oldName);
    dialog->setExistingNames(collectionNames());
    // Filled by the callback, so that nothing below has to touch the dialog once run() has
    // returned.
    QString newName;
    // A dialog that went with the view answers Rejected.
    const int result
        = ulk::Dialogs::run(dialog, [&newName](RenameDialog &chosen) { newName = chosen.name(); });
    // The field cannot be accepted empty, but an item must never vanish
    // under a name nobody can select.
    if (result != QDialog::Accepted || newName.isEmpty() || !hasCollection()
        || !collectionNames().contains(oldName))
        return;
    renameInCollection(oldName, newName);
}
