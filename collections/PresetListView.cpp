#include "collections/PresetListView.h"

#include "collections/RenameDialog.h"
#include "collections/ZoruvorPresetModel.h"
#include "platform/Dialogs.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

PresetListView::PresetListView(QWidget *parent)
    : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setIconSize(QSize(ZoruvorPresetModel::SwatchSize, ZoruvorPresetModel::SwatchSize));
    setSpacing(6);
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    m_model = new ZoruvorPresetModel(this);
    setModel(m_model);
}

PresetListView::~PresetListView() = default;

void PresetListView::setMap(QMap<QString, Preset> *map)
{
    m_model->setMap(map);
}

void PresetListView::setEditable(bool edit)
{
    editable = edit;
}

QString PresetListView::selectedName() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.size() != 1)
        return QString();
    return selected.first().data(Qt::DisplayRole).toString();
}

void PresetListView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!editable || selectionModel()->selectedIndexes().size() != 1)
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

void PresetListView::deleteItem()
{
    QMap<QString, Preset> *map = m_model->presetMap();
    if (!editable || !map || selectionModel()->selectedIndexes().size() != 1)
        return;
    const QString name = selectedName();
    const QMessageBox::StandardButton answer = ulk::Dialogs::warning(this, tr("Preset"),
        tr("Are you sure you want to delete the preset \"%1\"?").arg(name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return;
    map->remove(name);
    m_model->update();
}

void PresetListView::renameItem()
{
    QMap<QString, Preset> *map = m_model->presetMap();
    if (!editable || !map || selectionModel()->selectedIndexes().size() != 1)
        return;
    const QString oldName = selectedName();
    // On the heap: were the view deleted while the dialog runs, its child
    // would otherwise be deleted twice.
    QPointer<RenameDialog> dialog = new RenameDialog(this);
    dialog->setMode(RenameDialog::PresetMode);
    dialog->setName(oldName);
    dialog->setExistingNames(map->keys());
    const int result = ulk::Dialogs::exec(dialog);
    if (!dialog)
        return;
    const QString newName = dialog->name();
    delete dialog;
    if (result != QDialog::Accepted)
        return;
    // The name field cannot be emptied and accepted, but a preset must never
    // vanish under a name nobody can select.
    if (newName.isEmpty() || !map->contains(oldName))
        return;
    const Preset preset = map->take(oldName);
    map->insert(newName, preset);
    m_model->update();
}
