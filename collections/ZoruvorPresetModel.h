#ifndef ZORUVORPRESETMODEL_H
#define ZORUVORPRESETMODEL_H

#include "engine/ZoruvorTypes.h"

#include <QAbstractListModel>
#include <QGradientStops>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The list of a colour-preset collection: one row per preset, by name in
// locale-aware order, decorated with a conical swatch of the preset's
// gradient and colour mapping. The collection is read in place and not
// owned; after changing it, call update(). Swatches are cheap and painted
// anew for every request, so nothing is cached.
class ZoruvorPresetModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int SwatchSize = 96;

    explicit ZoruvorPresetModel(QObject *parent = nullptr);
    ~ZoruvorPresetModel() override;

    void setMap(QMap<QString, Preset> *map);
    QMap<QString, Preset> *presetMap() const { return m_map; }
    // Rebuilds the rows from the collection's names.
    void update();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The stops around the swatch, from 0 at the start angle on: the
    // gradient's own stops as the colour mapping lays them out.
    static QGradientStops swatchStops(const Preset &preset);
    // The unframed swatch of a preset.
    static QPixmap paintSwatch(const Preset &preset, int size = SwatchSize);

private:
    QMap<QString, Preset> *m_map = nullptr;
    QStringList m_names;
};

#endif // ZORUVORPRESETMODEL_H
