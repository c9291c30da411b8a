#ifndef IMAGECREATOR_H
#define IMAGECREATOR_H

#include "engine/ColorMapper.h"
#include "engine/Colouring.h"
#include "engine/Task.h"
#include "engine/TaskGroup.h"
#include "engine/ZoruvorTypes.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace ZoruvorMath {
class CalculationMethod;
using StopFlag = std::atomic<bool>;
struct Input;
struct Output;
} // namespace ZoruvorMath

// Renders one complete picture off screen (image export, printing). The picture
// is cut into horizontal strips of sample rows that overlap by two rows; each
// strip is a unit of priority 1 on the work queue, sampled adaptively into a
// buffer of its own and coloured straight into its rows of the shared RGB32
// image, which no other strip writes. When there are few strips for the
// workers, a strip is computed as several units, each a range of its columns
// that colours the pixels whose windows lie within it; the pixel column on
// each seam between two parts is coloured once the strip's last part is in.
// The samples and pixels are those of the whole strip, bit for bit. The
// middle strips are handed out first and the last ones in smaller parts, so
// that the workers run out of work together.
//
// Use on the GUI thread: setResolution() (stop on false), the other setters,
// connect progressChanged() and completed() queued (both are emitted on worker
// threads with the generator's lock held), start(), wait for completed() in an
// event loop, take image(), destroy. The setters take effect only before
// start(). Destroying the generator at any time cancels its queued strips and
// waits for the running ones; completed() is then not emitted.
//
// The generator must be destroyed before the work queue. If the queue goes
// first all the same, its dropped strips are counted off (entriesDropped()),
// aborted() is emitted and the destructor returns without waiting; start()
// without a work queue renders on the calling thread.
class ImageCreator : public QObject, public Task
{
    Q_OBJECT

public:
    // Bounds of an image side; larger requests are refused like an allocation
    // that fails.
    static constexpr int MaxImageSide = 32768;
    // 1 GiB of RGB32 pixels (16384 x 16384).
    static constexpr qint64 MaxImagePixels = qint64(1) << 28;
    static constexpr int ColorTableSize = 16384;
    // No part of a strip is narrower than this many sample columns.
    static constexpr int MinPartColumns = 3 * 32 + 1;

    explicit ImageCreator(QObject *parent = nullptr);
    ~ImageCreator() override;

    // Allocates the image and cuts the strips. False (and nothing to render)
    // when the size is empty, beyond MaxImageSide or MaxImagePixels, or cannot
    // be allocated; false and no change while a run is under way.
    bool setResolution(const QSize &size);
    void setParameters(const ZoruvorType &type, const Position &position);
    // Without it the colour table is opaque black and the inside colour black.
    // The table is filled during the run, in pieces, by the first threads at
    // work on it (start()'s own included).
    void setColorSettings(
        const Gradient &gradient, const QColor &background, const ColorSettings &mapping);
    void setGeneratorSettings(const CalculationSettings &settings);
    // Only the anti-aliasing is used.
    void setViewSettings(const RenderSettings &settings);

    // The number of strips: the range of progressChanged().
    int totalTasks() const;
    // Queues one unit per strip (or part of one) not yet rendered on
    // ZoruvorServices::taskManager(), then fills pieces of the colour table
    // while the workers wake up. With nothing to render, emits completed() at
    // once. Ignored while running.
    void start();
    // The picture; complete once completed() has been emitted. While strips
    // are still being drawn, a copy that holds the finished strips, the other
    // rows black.
    QImage image() const;

    int priority() const override;
    void executeTask() override;
    void entriesDropped(int count) override;

signals:
    // The number of strips finished so far.
    void progressChanged(int value);
    // Once, after the last strip.
    void completed();
    // The work queue was destroyed with strips still queued, or start() could
    // not get the memory to detach the picture from a copy image() handed
    // out: the picture will not be completed.
    void aborted();

protected:
    // Fills every sample of a strip's buffer, or of a range of its columns
    // (input.columnOffset is then the range's first column in the strip),
    // with the adaptive scheme. Runs on a worker thread without the
    // generator's lock, only when the fractal type has a method (otherwise
    // the strip stays all 0.0); it ends early when the generator is
    // destroyed. A subclass may compute differently (benchmarks compare with
    // computing every sample); its own destructor ends before this one
    // cancels the strips, so it must not be destroyed while a worker may
    // still call this.
    virtual void sampleStrip(const ZoruvorMath::Input &input, const ZoruvorMath::Output &output,
        const ZoruvorMath::CalculationMethod *method, int maxIterations, double detail) const;

private:
    // A range of a strip's columns computed as one unit.
    struct Part
    {
        int strip = 0;
        int index = 0; // in the strip
        int left = 0;
        int width = 0;
    };
    struct StripWork
    {
        // The samples around the seams between its parts.
        std::unique_ptr<double[]> seams;
        bool allocationFailed = false;
        int parts = 0;
        int partsLeft = 0; // not yet done
        bool finished = false; // its rows are drawn
    };
    // A strip's rows of the picture.
    struct StripPixels
    {
        uchar *firstRow = nullptr;
        int bytesPerLine = 0;
        int width = 0;
        int height = 0;
    };
    struct Colours
    {
        ZoruvorUtils::ColorMapper mapper;
        AntiAliasing level;
    };

    void cutStrips(int width, int height);
    void cutParts(int workerCount);
    // Samples a part and colours the pixels whose windows lie in it without
    // the lock; returns with `locker` locked.
    void calculatePart(const Part &part, std::unique_lock<std::mutex> &locker);
    // Colours the seams of a strip whose parts are all in and counts it
    // finished; lock held, released meanwhile.
    void finishStrip(int index, std::unique_lock<std::mutex> &locker);
    ZoruvorMath::Input stripInput(const QRect &strip) const;
    // The picture rows a strip colours.
    int pixelRows(const QRect &strip) const;
    StripPixels stripPixels(const QRect &strip) const;
    Colours colourSettings() const;
    // Without the lock: fills the pieces of the colour table that no thread
    // has taken yet; waits until the table is complete.
    void fillColourTable();
    void waitForColourTable();
    // Colours `count` pixel columns from x on of a strip's rows; `samples`
    // (`stride` per row) holds the windows' samples from column x on.
    static void drawColumns(const StripPixels &target, int x, int count, double *samples,
        int stride, int rows, const Colours &colours);

    ZoruvorType m_zoruvorType;
    Position m_position;
    ZoruvorUtils::SmoothedGradient m_curves;
    bool m_hasGradient = false;
    // Filled in pieces by the first threads at work on a run; both counts are
    // reset when the settings change.
    std::unique_ptr<uint[]> m_colorTable;
    static constexpr int TablePieces = 16;
    std::atomic<int> m_tablePiecesTaken {0};
    std::atomic<int> m_tablePiecesDone {0};
    QColor m_backgroundColor;
    ColorSettings m_colorMapping;
    CalculationSettings m_generatorSettings;
    RenderSettings m_viewSettings;
    int m_stripCount = 0; // totalTasks()

    // Standard-library locks rather than QMutex: same behaviour, and visible to
    // the thread sanitizer. mutex guards what follows. The units read the
    // settings above, the strips and the parts without it: they do not change
    // while units are outstanding. The rows of a strip not yet finished belong
    // to the units at work on it.
    mutable std::mutex m_mutex;
    QImage m_picture; // image()
    // Its pixels while a run is under way (detached at start()), written by
    // the workers without the lock.
    uchar *m_pixels = nullptr;
    int m_bytesPerLine = 0;
    QList<QRect> m_regions; // every strip of the picture
    // Every part of the run in the order they are handed out; the first
    // m_nextPart are taken (a unit takes its part without the lock).
    std::vector<Part> m_parts;
    std::atomic<int> m_nextPart {0};
    std::vector<StripWork> m_stripWork;
    int m_finishedStrips = 0;
    // Set by the destructor: running strips do not complete the run, and
    // stop drawing once the units are stopped.
    bool m_cancelled = false;
    // The units queued or running; stopped by the destructor, which the
    // sampling sees without the lock.
    TaskGroup m_units {this};
};

#endif // IMAGECREATOR_H
