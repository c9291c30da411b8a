#ifndef PRESETLISTVIEW_H
#define PRESETLISTVIEW_H

#include "engine/ZoruvorTypes.h"

#include <QListView>
#include <QMap>
#include <QString>

class ZoruvorPresetModel;

// The icon view of a colour-preset collection. When editable it offers
// Rename and Delete of the selected preset on its context menu; both change
// the collection in place, asking first.
class PresetListView : public QListView
{
    Q_OBJECT

public:
    explicit PresetListView(QWidget *parent = nullptr);
    ~PresetListView() override;

    void setMap(QMap<QString, Preset> *map);
    void setEditable(bool editable);
    bool isEditable() const { return editable; }
    ZoruvorPresetModel *presetModel() const { return m_model; }
    // The name of the one selected item; empty unless exactly one is.
    QString selectedName() const;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void deleteItem();
    void renameItem();

private:
    ZoruvorPresetModel *m_model = nullptr;
    bool editable = false;
};

#endif // PRESETLISTVIEW_H
