/*
 * Lists bookmarks by name and draws their thumbnails on worker threads. setMap() fills the sorted
 * names and the pending list, and continueGeneration() adds one unit of work for each pending
 * name. Each executeTask() call takes at most one name, copies what it needs under m_mutex, draws
 * without the lock, then stores the image and announces the row. data() frames the stored image,
 * or a plain placeholder until there is one. Colours should be set before generation starts, since
 * a unit draws with the table it finds.
 */
#include "collections/ZoruvorBookmarkModel.h"

#include "engine/AdaptiveSampling.h"
#include "engine/CalculationMethod.h"
#include "engine/ColorMapper.h"
#include "engine/Colouring.h"
#include "engine/ZoruvorDefaults.h"

#include <QApplication>
#include <QIcon>
#include <QMetaType>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <new>

namespace {
// The sample grid is one sample larger than the image on every side: the
// colouring filters each pixel from the 3 x 3 samples around it.
constexpr int GridSize = ZoruvorBookmarkModel::ThumbnailSize + 2;
} // namespace

ZoruvorBookmarkModel::ZoruvorBookmarkModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // dataChanged() is emitted on worker threads and delivered queued: all
    // its argument types must be known, the roles' vector included.
    qRegisterMetaType<QModelIndex>("QModelIndex");
    qRegisterMetaType<QVector<int>>("QVector<int>");
}

ZoruvorBookmarkModel::~ZoruvorBookmarkModel()
{
    std::unique_lock<std::mutex> locker(m_mutex);
    // Units still to run see m_generating false and end at once; one that is already drawing sees
    // m_closing and neither stores nor announces its image. The wait comes before any member is
    // destroyed, because the units use them up to finish().
    m_closing = true;
    m_generating = false;
    m_units.stopAndWait(locker);
    m_colorTable.reset();
}

void ZoruvorBookmarkModel::setMap(QMap<QString, Bookmark> *newMap)
{
    {
        // Held for this block only: update() locks the same mutex, and std::mutex is not
        // recursive.
        std::unique_lock<std::mutex> locker(m_mutex);
        // Units must not read the old collection while the pointer changes.
        m_units.cancel();
        m_map = newMap;
    }
    update();
    std::unique_lock<std::mutex> locker(m_mutex);
    // This only lists the names; no unit is added before continueGeneration() or
    // invalidateBookmark().
    m_generating = true;
    m_pending = m_names;
}

void ZoruvorBookmarkModel::update()
{
    beginResetModel();
    {
        std::unique_lock<std::mutex> locker(m_mutex);
        m_units.cancel();
        QStringList keys = m_map ? m_map->keys() : QStringList();
        // The map's own key order goes by character code and puts "Zebra" before "apple".
        std::sort(keys.begin(), keys.end(), localeAwareLessThan);
        m_names = keys;
    }
    // The mutex is free again by now: views react to the reset by calling data(), which locks it.
    endResetModel();
}

void ZoruvorBookmarkModel::setColorSettings(
    const Gradient &gradient, const QColor &background, const ColorSettings &mapping)
{
    // A fresh table each time: a running unit keeps the one it started with.
    auto table = std::make_shared<ColorTable>(ColorTableSize);
    ZoruvorUtils::fillGradientCache(gradient, table->data(), ColorTableSize);
    std::unique_lock<std::mutex> locker(m_mutex);
    // Neither m_pending nor m_thumbnails changes here, so the new colours appear only in
    // thumbnails drawn from now on.
    m_units.cancel();
    m_colorTable = std::move(table);
    m_backgroundColor = background;
    m_colorMapping = mapping;
}

void ZoruvorBookmarkModel::continueGeneration()
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_generating = true;
    // With 12 names pending this adds 12 units, even if some are still queued; a surplus unit
    // finds the list empty and just finishes.
    addTasks(-1);
}

void ZoruvorBookmarkModel::abortGeneration()
{
    std::unique_lock<std::mutex> locker(m_mutex);
    // Names not yet taken stay in m_pending, so continueGeneration() can pick up from there.
    m_generating = false;
    m_units.cancel();
}

void ZoruvorBookmarkModel::invalidateBookmark(const QString &name)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_thumbnails.remove(name);
    // A name already waiting will be drawn from the current bookmark anyway, so it needs no second
    // entry or unit.
    if (m_pending.contains(name, Qt::CaseSensitive))
        return;
    m_pending.append(name);
    addTasks(1);
}

QImage ZoruvorBookmarkModel::thumbnail(const QString &name) const
{
    std::unique_lock<std::mutex> locker(m_mutex);
    return m_thumbnails.value(name);
}

int ZoruvorBookmarkModel::outstandingUnits() const
{
    std::unique_lock<std::mutex> locker(m_mutex);
    return m_units.outstanding();
}

int ZoruvorBookmarkModel::rowCount(const QModelIndex &parent) const
{
    // Only the GUI thread changes names, and this runs there.
    return parent.isValid() ? 0 : m_names.size();
}

QVariant ZoruvorBookmarkModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.column() != 0 || index.row() < 0
        || index.row() >= m_names.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_names.at(index.row());
    if (role != Qt::DecorationRole)
        return QVariant();

    const QPalette palette = QApplication::palette();
    QPixmap framed;
    {
        // Workers insert into m_thumbnails, so the lookup and the use of its iterator both stay
        // under the lock.
        std::unique_lock<std::mutex> locker(m_mutex);
        const auto found = m_thumbnails.constFind(m_names.at(index.row()));
        if (found != m_thumbnails.constEnd()) {
            framed = QPixmap::fromImage(*found);
        } else {
            framed = QPixmap(ThumbnailSize, ThumbnailSize);
            framed.fill(palette.color(QPalette::Disabled, QPalette::Window));
        }
    }
    QPixmap highlighted = framed.copy();
    {
        QPainter painter(&framed);
        painter.setPen(QPen(palette.color(QPalette::Dark), 0));
        // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's size: for
        // a pixmap 10 pixels wide, width 9 covers columns 0 to 9. The second highlight outline
        // then covers columns 1 to 8.
        painter.drawRect(framed.rect().adjusted(0, 0, -1, -1));
    }
    {
        QPainter painter(&highlighted);
        painter.setPen(QPen(palette.color(QPalette::Highlight), 0));
        painter.drawRect(highlighted.rect().adjusted(0, 0, -1, -1));
        painter.drawRect(highlighted.rect().adjusted(1, 1, -2, -2));
    }
    QIcon icon;
    icon.addPixmap(framed, QIcon::Normal, QIcon::Off);
    icon.addPixmap(highlighted, QIcon::Selected, QIcon::Off);
    return icon;
}

int ZoruvorBookmarkModel::priority() const
{
    return 1;
}

// Runs on a worker thread. Every way out calls finish() exactly once with the lock held, which
// keeps the count of outstanding units right.
void ZoruvorBookmarkModel::executeTask()
{
    std::unique_lock<std::mutex> locker(m_mutex);
    if (!m_generating || m_pending.isEmpty()) {
        m_units.finish();
        return;
    }
    const QString name = m_pending.takeFirst();
    const QMap<QString, Bookmark> *collection = m_map;
    const auto found
        = collection ? collection->constFind(name) : QMap<QString, Bookmark>::const_iterator();
    // The bookmark may have been deleted or renamed since its name was listed; the name is then
    // dropped. Without a collection the iterator is not compared at all.
    if (!collection || found == collection->constEnd()) {
        m_units.finish();
        return;
    }
    // Copies, because the collection and the colours may change once the lock is released. The
    // shared pointer keeps this table alive even if setColorSettings() replaces it during the
    // drawing.
    const Bookmark bookmark = *found;
    const std::shared_ptr<const ColorTable> table = m_colorTable;
    const QRgb inside = m_backgroundColor.rgb();
    const ColorSettings mapping = m_colorMapping;
    locker.unlock();

    const QImage image = renderThumbnail(
        bookmark, table ? table->data() : nullptr, inside, mapping, m_units.stopFlag());

    locker.lock();
    // Pending again: invalidated while it was drawn, so a later unit draws
    // it anew.
    if (!m_closing && !image.isNull() && !m_pending.contains(name, Qt::CaseSensitive)) {
        m_thumbnails.insert(name, image);
        // Looked up only now, as the list may have been sorted anew during the drawing. A name no
        // longer listed gives -1 and has no row to announce.
        const int row = m_names.indexOf(name);
        if (row >= 0)
            emit dataChanged(index(row), index(row));
    }
    m_units.finish();
}

void ZoruvorBookmarkModel::entriesDropped(int count)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_units.dropped(count);
}

bool ZoruvorBookmarkModel::localeAwareLessThan(const QString &a, const QString &b)
{
    return QString::localeAwareCompare(a, b) < 0;
}

// Places the sample grid on the plane, with s as the distance between samples. At zoom 0 and a
// height of 100, s is 0.01; for a 100 x 100 image hw and hh are -50.5, so at angle 0 the origin
// lies 0.505 below the centre's coordinate on both axes. One step on, at 0.495, is the centre of
// the first pixel. The height must not be 0.
ZoruvorMath::Input ZoruvorBookmarkModel::thumbnailInput(
    const Position &position, const QSize &imageSize)
{
    // 10^-zoom plane units span the image's height.
    const double s = std::pow(10.0, -position.zoom) / imageSize.height();
    const double t = position.angle * M_PI / 180.0;
    const double p = s * std::cos(t);
    const double q = s * std::sin(t);
    // Sample (1, 1) is the centre of pixel (0, 0).
    const double hw = imageSize.width() * (-0.5) - 0.5;
    const double hh = imageSize.height() * (-0.5) - 0.5;
    const double cx = position.center.x();
    const double cy = position.center.y();
    ZoruvorMath::Input input;
    input.originX = cx + p * hw + q * hh;
    input.originY = cy - q * hw + p * hh;
    input.sinStep = q;
    input.cosStep = p;
    return input;
}

bool ZoruvorBookmarkModel::calculate(const Bookmark &bookmark, double *buffer,
    const QSize &bufferSize, const QSize &imageSize, const ZoruvorMath::StopFlag *stop)
{
    const std::unique_ptr<ZoruvorMath::CalculationMethod> method
        = ZoruvorUtils::createCalculationMethod(bookmark.zoruvorType);
    // Without a method the buffer keeps its zeros and still counts as done, so the thumbnail comes
    // out in the inside colour.
    if (!method || !buffer)
        return !ZoruvorMath::stopRequested(stop);
    // The built-in settings, whatever the document uses.
    const CalculationSettings settings = ZoruvorUtils::defaultGeneratorSettings();
    const int maxIterations = ZoruvorMath::iterationLimit(settings.depth, bookmark.position.zoom);
    // The scale comes from the image size, while the output covers the larger grid; using the grid
    // size here would shrink the picture slightly.
    const ZoruvorMath::Input input = thumbnailInput(bookmark.position, imageSize);
    ZoruvorMath::Output output;
    output.data = buffer;
    output.stride = bufferSize.width();
    output.width = bufferSize.width();
    output.height = bufferSize.height();
    return ZoruvorMath::sampleWindow(
        input, output, method.get(), maxIterations, settings.detail, stop);
}

// Uses no member of the model, which is why executeTask() can call it unlocked. A null image means
// stopped or out of memory, and nothing is stored for it.
QImage ZoruvorBookmarkModel::renderThumbnail(const Bookmark &bookmark, const uint *table,
    QRgb insideColor, const ColorSettings &mapping, const ZoruvorMath::StopFlag *stop)
{
    const QSize imageSize(ThumbnailSize, ThumbnailSize);
    const QSize gridSize(GridSize, GridSize);
    // All 0.0 (the inside colour) where nothing is computed.
    double *buffer = new (std::nothrow) double[size_t(GridSize) * GridSize]();
    if (!buffer)
        return QImage();
    ZoruvorData data;
    // From here on the buffer belongs to data, so the early returns below do not delete it.
    data.transferBuffer(buffer, GridSize, gridSize);
    if (!calculate(bookmark, buffer, gridSize, imageSize, stop))
        return QImage();

    QImage image(imageSize, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    // The table is null until setColorSettings() has been called; its size is then given as 0.
    const ZoruvorUtils::ColorMapper mapper(table, table ? ColorTableSize : 0, insideColor, mapping);
    // The setting is a plain number, so it is clamped to the enum's range before the cast.
    const AntiAliasing level = AntiAliasing(qBound(int(AntiAliasing::None),
        ZoruvorUtils::defaultViewSettings().antiAliasing, int(AntiAliasing::High)));
    ZoruvorUtils::drawImage(image, &data, QRect(QPoint(0, 0), imageSize), mapper, level);
    return image;
}

// The caller holds m_mutex, as m_pending is read here. A negative count stands for one unit per
// pending name.
void ZoruvorBookmarkModel::addTasks(int count)
{
    if (count < 0)
        count = m_pending.size();
    if (count <= 0)
        return;
    // Without a work queue the rows keep their placeholders: thumbnails are
    // never drawn on the GUI thread.
    m_units.add(count);
}
