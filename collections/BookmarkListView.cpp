#include "collections/BookmarkListView.h"

#include "collections/RenameDialog.h"
#include "collections/ZoruvorBookmarkModel.h"
#include "platform/Dialogs.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

BookmarkListView::BookmarkListView(QWidget *parent)
    : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setIconSize(QSize(ZoruvorBookmarkModel::ThumbnailSize, ZoruvorBookmarkModel::ThumbnailSize));
    setSpacing(6);
    setWordWrap(true);
    m_model = new ZoruvorBookmarkModel(this);
    setModel(m_model);
}

BookmarkListView::~BookmarkListView()
{
    // While the view is still whole, so that the model's last signals and its
    // destruction reach a complete view.
    delete m_model;
}

void BookmarkListView::setMap(QMap<QString, Bookmark> *map)
{
    m_model->setMap(map);
}

void BookmarkListView::setColorSettings(
    const Gradient &gradient, const QColor &background, const ColorSettings &mapping)
{
    m_model->setColorSettings(gradient, background, mapping);
    m_model->continueGeneration();
}

QString BookmarkListView::selectedName() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.size() != 1)
        return QString();
    return selected.first().data(Qt::DisplayRole).toString();
}

void BookmarkListView::contextMenuEvent(QContextMenuEvent *event)
{
    if (selectionModel()->selectedIndexes().size() != 1)
        return;
    QMenu menu(this);
    QAction *rename = menu.addAction(
        QIcon(QStringLiteral(":/icons/rename-16.png")), tr("&Rename"), this, SLOT(renameItem()));
    rename->setShortcut(QKeySequence());
    QAction *remove = menu.addAction(
        QIcon(QStringLiteral(":/icons/delete-16.png")), tr("&Delete"), this, SLOT(deleteItem()));
    remove->setShortcut(QKeySequence());
    menu.exec(event->globalPos());
}

void BookmarkListView::deleteItem()
{
    QMap<QString, Bookmark> *map = m_model->bookmarkMap();
    if (!map || selectionModel()->selectedIndexes().size() != 1)
        return;
    const QString name = selectedName();
    const QMessageBox::StandardButton answer = ulk::Dialogs::warning(this, tr("Bookmarks"),
        tr("Are you sure you want to delete the selected bookmark \"%1\"?").arg(name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // A view deleted while the question was open answers Cancel.
    if (answer != QMessageBox::Yes)
        return;
    m_model->abortGeneration();
    map->remove(name);
    m_model->invalidateBookmark(name);
    m_model->update();
    m_model->continueGeneration();
}

void BookmarkListView::renameItem()
{
    QMap<QString, Bookmark> *map = m_model->bookmarkMap();
    if (!map || selectionModel()->selectedIndexes().size() != 1)
        return;
    const QString oldName = selectedName();
    // On the heap: were the view deleted while the dialog runs, its child
    // would otherwise be deleted twice.
    QPointer<RenameDialog> dialog = new RenameDialog(this);
    dialog->setMode(RenameDialog::BookmarkMode);
    dialog->setName(oldName);
    dialog->setExistingNames(map->keys());
    const int result = ulk::Dialogs::exec(dialog);
    if (!dialog)
        return;
    const QString newName = dialog->name();
    delete dialog;
    // The field cannot be accepted empty, but a bookmark must never vanish
    // under a name nobody can select.
    if (result != QDialog::Accepted || newName.isEmpty() || !map->contains(oldName))
        return;
    m_model->abortGeneration();
    const Bookmark bookmark = map->take(oldName);
    map->insert(newName, bookmark);
    m_model->invalidateBookmark(oldName);
    m_model->invalidateBookmark(newName);
    m_model->update();
    m_model->continueGeneration();
}
