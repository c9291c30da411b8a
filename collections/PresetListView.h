#ifndef PRESETLISTVIEW_H
#define PRESETLISTVIEW_H

#include "collections/CollectionListView.h"
#include "engine/ZoruvorTypes.h"

#include <QMap>
#include <QString>

class ZoruvorPresetModel;

// The icon view of a colour-preset collection. When editable it offers
// Rename and Delete of the selected preset on its context menu; both change
// the collection in place, asking first.
class PresetListView : public CollectionListView
{
    Q_OBJECT

public:
    explicit PresetListView(QWidget *parent = nullptr);
    ~PresetListView() override;

    void setMap(QMap<QString, Preset> *map);
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    ZoruvorPresetModel *presetModel() const { return m_model; }

protected:
    Texts texts() const override;
    RenameDialog::Mode renameMode() const override { return RenameDialog::PresetMode; }
    bool offersEditing() const override { return m_editable; }
    bool hasCollection() const override;
    QStringList collectionNames() const override;
    void removeFromCollection(const QString &name) override;
    void renameInCollection(const QString &oldName, const QString &newName) override;

private:
    ZoruvorPresetModel *m_model = nullptr;
    bool m_editable = false;
};

#endif // PRESETLISTVIEW_H
