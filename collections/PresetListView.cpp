/*
 * Shows the presets of a map passed in by pointer and carries out renames and deletions on that
 * same map. The overrides give the base class its wording, names and edits; after an edit the
 * model is updated so that its rows follow the map.
 */
#include "collections/PresetListView.h"

#include "collections/ZoruvorPresetModel.h"

PresetListView::PresetListView(QWidget *parent)
    : CollectionListView(ZoruvorPresetModel::SwatchSize, parent)
{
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
    m_editable = edit;
}

CollectionListView::Texts PresetListView::texts() const
{
    return {tr("&Rename"), tr("&Delete"), tr("Preset"),
        tr("Are you sure you want to delete the preset \"%1\"?")};
}

bool PresetListView::hasCollection() const
{
    return m_model->presetMap() != nullptr;
}

// Valid only while hasCollection() is true, as the pointer is not checked here.
QStringList PresetListView::collectionNames() const
{
    return m_model->presetMap()->keys();
}

void PresetListView::removeFromCollection(const QString &name)
{
    m_model->presetMap()->remove(name);
    m_model->update();
}

void PresetListView::renameInCollection(const QString &oldName, const QString &newName)
{
    QMap<QString, Preset> *map = m_model->presetMap();
    // Taken out before the insert, so renaming to the same name keeps the preset. A name already
    // in use is overwritten: five presets become four.
    const Preset preset = map->take(oldName);
    map->insert(newName, preset);
    m_model->update();
}
