#ifndef ZORUVORBOOKMARKMODEL_H
#define ZORUVORBOOKMARKMODEL_H

#include "engine/Task.h"
#include "engine/TaskGroup.h"
#include "engine/ZoruvorTypes.h"

#include <QAbstractListModel>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace ZoruvorMath {
struct Input;
using StopFlag = std::atomic<bool>;
} // namespace ZoruvorMath

// The rows of a bookmark collection: one per bookmark, by name in
// locale-aware order, each decorated with a 128 x 128 thumbnail of the
// bookmark's fractal type and position in the colours given with
// setColorSettings(). The collection is read in place and not owned.
//
// The thumbnails are drawn on the work queue (ZoruvorServices::taskManager()),
// one unit of priority 1 per bookmark; a row shows a neutral placeholder
// until its thumbnail is ready and is then announced with dataChanged(),
// emitted on the worker thread and so delivered queued to the views.
//
// Units read the collection while the generation is on. Whoever changes the
// collection while the model shows it calls abortGeneration() first, then
// invalidateBookmark() for the names concerned, update() and
// continueGeneration(). Destroying the model cancels its queued units and
// waits for the running ones.
class ZoruvorBookmarkModel : public QAbstractListModel, public Task
{
    Q_OBJECT

public:
    static constexpr int ThumbnailSize = 128;
    static constexpr int ColorTableSize = 16384;

    explicit ZoruvorBookmarkModel(QObject *parent = nullptr);
    ~ZoruvorBookmarkModel() override;

    // Shows the collection: rebuilds the rows and marks every name pending
    // with the generation on; nothing is queued yet.
    void setMap(QMap<QString, Bookmark> *map);
    QMap<QString, Bookmark> *bookmarkMap() const { return m_map; }
    // Cancels the queued units and rebuilds the rows from the collection's
    // names. Thumbnails and pending names are kept.
    void update();
    // The colours of the thumbnails to come; those already made stay.
    void setColorSettings(
        const Gradient &gradient, const QColor &background, const ColorSettings &mapping);

    // Turns the generation on and queues one unit per pending name.
    void continueGeneration();
    // Turns the generation off and cancels the queued units; a unit already
    // running finishes. Until continueGeneration() no unit reads the
    // collection.
    void abortGeneration();
    // Drops the name's thumbnail and, unless it is pending already, marks it
    // pending and queues a unit for it.
    void invalidateBookmark(const QString &name);

    // The rows' names, in their order.
    QStringList bookmarkNames() const { return m_names; }
    // The finished thumbnail of a name; null while it is still to come.
    QImage thumbnail(const QString &name) const;
    // Units queued or running.
    int outstandingUnits() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int priority() const override;
    void executeTask() override;
    void entriesDropped(int count) override;

    // QString::localeAwareCompare(a, b) < 0.
    static bool localeAwareLessThan(const QString &a, const QString &b);

    // Where the thumbnail of a position samples the plane: the first sample
    // of a buffer two samples larger than the image each way and the rotated
    // steps, so that the picture is centred exactly on the position's centre
    // and 10^-zoom plane units span the image's height.
    static ZoruvorMath::Input thumbnailInput(const Position &position, const QSize &imageSize);
    // Fills a bufferSize buffer (stride bufferSize.width()) with the samples of
    // the bookmark at the built-in calculation settings; leaves it as it is
    // when the fractal type has no calculation method. Ends early (false,
    // with meaningless samples) once *stop is set.
    static bool calculate(const Bookmark &bookmark, double *buffer, const QSize &bufferSize,
        const QSize &imageSize, const ZoruvorMath::StopFlag *stop = nullptr);
    // The thumbnail of a bookmark, coloured through a table of ColorTableSize
    // entries (or the inside colour alone without one) at the built-in
    // anti-aliasing. Null when memory is short or *stop was set.
    static QImage renderThumbnail(const Bookmark &bookmark, const uint *colorTable,
        QRgb insideColor, const ColorSettings &mapping,
        const ZoruvorMath::StopFlag *stop = nullptr);

private:
    using ColorTable = std::vector<uint>;

    // Queues `count` units (every pending name if negative); mutex held.
    void addTasks(int count);

    QMap<QString, Bookmark> *m_map = nullptr;
    // Shared with the running units, so that new colours never free a table
    // that a unit is still reading.
    std::shared_ptr<const ColorTable> m_colorTable;
    QColor m_backgroundColor;
    ColorSettings m_colorMapping;
    // Standard-library locks rather than QMutex: the same behaviour, and
    // visible to the thread sanitizer. Guards every member here.
    mutable std::mutex m_mutex;
    QStringList m_names;
    QMap<QString, QImage> m_thumbnails;
    bool m_generating = false;
    QStringList m_pending;
    // Set by the destructor: units still running drop their thumbnails.
    bool m_closing = false;
    // The units queued or running; stopped by the destructor, which the
    // calculation sees without the lock: it ends at once.
    TaskGroup m_units {this};
};

#endif // ZORUVORBOOKMARKMODEL_H
