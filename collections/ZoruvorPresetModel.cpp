#include "collections/ZoruvorPresetModel.h"

#include "engine/Colouring.h"

#include <QApplication>
#include <QConicalGradient>
#include <QIcon>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

bool localeAwareLessThan(const QString &a, const QString &b)
{
    return QString::localeAwareCompare(a, b) < 0;
}

// The icon of a swatch: a thin dark frame normally, a double highlight
// frame when selected.
QIcon framedIcon(const QPixmap &swatch)
{
    QPixmap normal = swatch;
    QPixmap selected = swatch;
    const QPalette palette = QApplication::palette();
    {
        QPainter painter(&normal);
        painter.setPen(palette.color(QPalette::Dark));
        painter.drawRect(normal.rect().adjusted(0, 0, -1, -1));
    }
    {
        QPainter painter(&selected);
        painter.setPen(palette.color(QPalette::Highlight));
        painter.drawRect(selected.rect().adjusted(0, 0, -1, -1));
        painter.drawRect(selected.rect().adjusted(1, 1, -2, -2));
    }
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
    icon.addPixmap(selected, QIcon::Selected, QIcon::Off);
    return icon;
}

} // namespace

ZoruvorPresetModel::ZoruvorPresetModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

ZoruvorPresetModel::~ZoruvorPresetModel() = default;

void ZoruvorPresetModel::setMap(QMap<QString, Preset> *presets)
{
    m_map = presets;
    update();
}

void ZoruvorPresetModel::update()
{
    beginResetModel();
    m_names = m_map ? m_map->keys() : QStringList();
    // Stable, so that names the locale calls equal keep one order.
    std::stable_sort(m_names.begin(), m_names.end(), localeAwareLessThan);
    endResetModel();
}

int ZoruvorPresetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_names.size();
}

QVariant ZoruvorPresetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_names.size())
        return QVariant();
    const QString &name = m_names.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return name;
    case Qt::DecorationRole:
        if (!m_map || !m_map->contains(name))
            return QVariant();
        return framedIcon(paintSwatch(m_map->value(name)));
    default:
        return QVariant();
    }
}

QGradientStops ZoruvorPresetModel::swatchStops(const Preset &preset)
{
    QGradientStops stops = ZoruvorUtils::calculateGradientStops(preset.gradient);
    // A damaged gradient may put points outside the colour table; they
    // would only be dropped with a warning by the painter.
    for (auto it = stops.begin(); it != stops.end();) {
        if (!std::isfinite(it->first)) {
            it = stops.erase(it);
            continue;
        }
        it->first = qBound(0.0, it->first, 1.0);
        ++it;
    }
    const ColorSettings &mapping = preset.colorMapping;
    const int n = stops.size();
    if (mapping.mirrored == mapping.reversed) {
        QGradientStops reversed;
        reversed.reserve(n);
        for (int k = 0; k < n; ++k) {
            const QGradientStop &from = stops.at(n - 1 - k);
            reversed << QGradientStop(1.0 - from.first, from.second);
        }
        stops = reversed;
    }
    if (mapping.mirrored) {
        for (QGradientStop &stop : stops)
            stop.first = stop.first / 2.0;
        for (int k = n - 1; k >= 0; --k)
            stops << QGradientStop(1.0 - stops.at(k).first, stops.at(k).second);
    }
    return stops;
}

QPixmap ZoruvorPresetModel::paintSwatch(const Preset &preset, int size)
{
    QPixmap pixmap(size, size);
    const QGradientStops stops = swatchStops(preset);
    if (stops.isEmpty()) {
        // An empty gradient colours everything opaque black, as the colour
        // table made from it does; the painter's own default would show a
        // black-to-white ramp that the document never shows.
        pixmap.fill(Qt::black);
        return pixmap;
    }
    double offset = preset.colorMapping.offset;
    if (!std::isfinite(offset))
        offset = 0.0;
    QConicalGradient gradient(QPointF(size / 2, size / 2), offset * 360.0 + 90.0);
    gradient.setStops(stops);
    QPainter painter(&pixmap);
    painter.fillRect(pixmap.rect(), gradient);
    return pixmap;
}
