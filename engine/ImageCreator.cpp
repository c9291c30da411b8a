#include "engine/ImageCreator.h"

#include "engine/AdaptiveSampling.h"
#include "engine/CalculationMethod.h"
#include "engine/ColorMapper.h"
#include "engine/Colouring.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorServices.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>
#include <thread>

namespace {

// Strips are 61 sample rows high and start every 59 rows, so that neighbouring
// strips share the two rows that the 3 x 3 colouring window needs.
constexpr int StripStep = 59;
constexpr int StripRows = 61;

constexpr uint OpaqueBlack = 0xff000000u;

// Part k of `parts` starts at this column of a strip's `columns` (3n + 1);
// part `parts` starts at the last column.
int partLeft(int columns, int parts, int k)
{
    const int cells = (columns - 1) / 3;
    return 3 * int(qint64(k) * cells / parts);
}

// The samples around each seam between two parts of a strip: per row, the
// two columns left of the shared column, the shared column and the one right
// of it, for the seam's pixel column.
constexpr int SeamColumns = 3;

size_t seamOffset(int seam, int row, int rows)
{
    return (size_t(seam) * size_t(rows) + size_t(row)) * SeamColumns;
}

} // namespace

ImageCreator::ImageCreator(QObject *parent)
    : QObject(parent)
{ }

ImageCreator::~ImageCreator()
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_cancelled = true;
    m_units.stop(); // running parts end within moments
    m_units.cancel();
    // The strips with a part taken and not yet done are running. A unit that
    // takes a part after this sees the stop and leaves it.
    const int taken = std::min(m_nextPart.load(), int(m_parts.size()));
    std::vector<int> takenParts(m_stripWork.size(), 0);
    for (int i = 0; i < taken; ++i)
        ++takenParts[size_t(m_parts[size_t(i)].strip)];
    int running = 0;
    for (size_t i = 0; i < m_stripWork.size(); ++i)
        running += takenParts[i] > m_stripWork[i].parts - m_stripWork[i].partsLeft;
    emit progressChanged(m_stripCount - running);
    m_units.waitUntilIdle(locker);
}

bool ImageCreator::setResolution(const QSize &size)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    if (!m_units.isIdle())
        return false;
    m_picture = QImage();
    m_regions.clear();
    m_parts.clear();
    m_nextPart = 0;
    m_stripWork.clear();
    m_finishedStrips = 0;
    m_stripCount = 0;
    if (size.width() < 1 || size.height() < 1 || size.width() > MaxImageSide
        || size.height() > MaxImageSide || qint64(size.width()) * size.height() > MaxImagePixels)
        return false;
    // QImage returns a null image when the memory cannot be had.
    QImage allocated(size, QImage::Format_RGB32);
    if (allocated.isNull())
        return false;
    m_picture = allocated;
    allocated = QImage();
    cutStrips(size.width(), size.height());
    return true;
}

void ImageCreator::cutStrips(int width, int height)
{
    // The smallest 3k + 1 columns that cover the image plus a border sample
    // on each side.
    const int columns = 3 * (width / 3) + 4;
    const int rows = height + 2;
    const int full = rows / StripStep;
    for (int i = 0; i < full; ++i)
        m_regions.append(QRect(0, StripStep * i, columns, StripRows));
    const int rest = rows - StripStep * full;
    if (rest > 0)
        m_regions.append(QRect(0, StripStep * full, columns, rest + 2 - ((rest + 1) % 3)));
    m_stripCount = m_regions.size();
}

void ImageCreator::cutParts(int workerCount)
{
    m_parts.clear();
    m_nextPart = 0;
    m_stripWork.clear();
    m_stripWork.resize(size_t(m_regions.size()));
    m_finishedStrips = 0;
    const int strips = m_regions.size();
    // The middle strips first: that is where a picture's subject, and with it
    // the costly samples along the set's boundary, usually lies, and the
    // strips left for the end are the cheap ones.
    std::vector<int> order(static_cast<size_t>(strips));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [strips](int a, int b) {
        return std::abs(2 * a - (strips - 1)) < std::abs(2 * b - (strips - 1));
    });
    // Enough units for every worker to keep busy while the costly strips
    // finish, and smaller ones at the end, so that the workers run out of
    // work together; a part spans whole preview cells.
    int perStrip = 1;
    if (strips > 0 && strips < 4 * workerCount)
        perStrip = (8 * workerCount + strips - 1) / strips;
    const int finerFrom = strips - (strips + 3) / 4;
    for (int n = 0; n < strips; ++n) {
        const int i = order[size_t(n)];
        const int columns = m_regions.at(i).width();
        const int wanted = n >= finerFrom ? 2 * perStrip : perStrip;
        const int parts = std::max(1, std::min(wanted, (columns - 1) / (MinPartColumns - 1)));
        for (int k = 0; k < parts; ++k) {
            const int left = partLeft(columns, parts, k);
            m_parts.push_back({i, k, left, partLeft(columns, parts, k + 1) - left + 1});
        }
        StripWork &work = m_stripWork[size_t(i)];
        work.parts = parts;
        work.partsLeft = parts;
        // Allocated here, so that the units need no lock to begin with.
        if (parts > 1) {
            const size_t rows = size_t(m_regions.at(i).height());
            work.seams.reset(new (std::nothrow) double[size_t(parts - 1) * SeamColumns * rows]);
            work.allocationFailed = !work.seams;
        }
    }
}

void ImageCreator::setParameters(const ZoruvorType &type, const Position &newPosition)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    if (!m_units.isIdle())
        return;
    m_zoruvorType = type;
    m_position = newPosition;
}

void ImageCreator::setColorSettings(
    const Gradient &gradient, const QColor &background, const ColorSettings &mapping)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    if (!m_units.isIdle())
        return;
    m_curves = ZoruvorUtils::smoothGradient(gradient);
    m_hasGradient = true;
    m_tablePiecesTaken = 0;
    m_tablePiecesDone = 0;
    m_backgroundColor = background;
    m_colorMapping = mapping;
}

void ImageCreator::setGeneratorSettings(const CalculationSettings &settings)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    if (!m_units.isIdle())
        return;
    m_generatorSettings = settings;
}

void ImageCreator::setViewSettings(const RenderSettings &settings)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    if (!m_units.isIdle())
        return;
    m_viewSettings = settings;
}

int ImageCreator::totalTasks() const
{
    std::unique_lock<std::mutex> locker(m_mutex);
    return m_stripCount;
}

void ImageCreator::start()
{
    std::unique_lock<std::mutex> locker(m_mutex);
    if (!m_units.isIdle())
        return;
    TaskManager *const queue = ZoruvorServices::taskManager();
    if (m_stripWork.empty() && !m_regions.isEmpty())
        cutParts(queue ? std::max(1, queue->workerCount()) : 1);
    const int count = int(m_parts.size()) - m_nextPart.load();
    if (count == 0) {
        // Nothing to render (no size, or already rendered): report it, so that
        // a caller waiting for completion does not wait for ever.
        locker.unlock();
        emit completed();
        return;
    }
    // The workers colour straight into the picture's rows, so its pixels must
    // be its own and not shared with a copy image() handed out.
    m_pixels = m_picture.bits();
    m_bytesPerLine = m_picture.bytesPerLine();
    if (!m_pixels) {
        // The copy for detaching could not be had: the picture cannot be
        // completed.
        locker.unlock();
        emit aborted();
        return;
    }
    if (!m_colorTable)
        m_colorTable.reset(new uint[ColorTableSize]);
    // While idle, the units go to this queue. Its workers are woken only
    // once the lock is released: otherwise those that finish a first part
    // while this thread is still waking the others would wait for it.
    if (m_units.add(count, false)) {
        locker.unlock();
        queue->wakeWorkers(count);
        // While the workers wake up, this thread has time for the colour table.
        fillColourTable();
        return;
    }
    // No work queue (it is gone or was never set up): render here.
    m_units.addUnqueued(count);
    locker.unlock();
    for (int i = 0; i < count; ++i)
        executeTask();
}

void ImageCreator::fillColourTable()
{
    while (m_tablePiecesTaken.load() < TablePieces) {
        const int piece = m_tablePiecesTaken.fetch_add(1);
        if (piece >= TablePieces)
            break;
        const int first = piece * ColorTableSize / TablePieces;
        const int last = (piece + 1) * ColorTableSize / TablePieces;
        // Colouring without settings gives a defined, black picture.
        if (m_hasGradient)
            ZoruvorUtils::fillGradientCache(
                m_curves, m_colorTable.get(), ColorTableSize, first, last);
        else
            std::fill(m_colorTable.get() + first, m_colorTable.get() + last, OpaqueBlack);
        m_tablePiecesDone.fetch_add(1, std::memory_order_acq_rel);
    }
}

QImage ImageCreator::image() const
{
    std::unique_lock<std::mutex> locker(m_mutex);
    if (m_units.isIdle() || m_finishedStrips == m_stripCount)
        return m_picture;
    // Workers are writing the rows of the strips not yet finished.
    QImage copy(m_picture.size(), m_picture.format());
    if (copy.isNull())
        return copy;
    copy.fill(OpaqueBlack);
    const size_t rowBytes = size_t(m_picture.width()) * sizeof(QRgb);
    for (int i = 0; i < m_regions.size(); ++i) {
        if (!m_stripWork[size_t(i)].finished)
            continue;
        const QRect strip = m_regions.at(i);
        const int rows = pixelRows(strip);
        for (int k = 0; k < rows; ++k) {
            std::memcpy(
                copy.scanLine(strip.top() + k), m_picture.constScanLine(strip.top() + k), rowBytes);
        }
    }
    return copy;
}

int ImageCreator::pixelRows(const QRect &strip) const
{
    return std::min(strip.height() - 2, m_picture.height() - strip.top());
}

int ImageCreator::priority() const
{
    return 1;
}

void ImageCreator::executeTask()
{
    // Taken without the lock: the workers that start() wakes all at once do
    // not queue up for it. The parts do not change while units are
    // outstanding.
    const int index = m_nextPart.fetch_add(1);
    std::unique_lock<std::mutex> locker(m_mutex, std::defer_lock);
    if (index < int(m_parts.size()) && !m_units.isStopped())
        calculatePart(m_parts[size_t(index)], locker);
    if (!locker.owns_lock())
        locker.lock();
    m_units.finish();
}

void ImageCreator::entriesDropped(int count)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    if (!m_units.dropped(count))
        return;
    locker.unlock();
    emit aborted();
}

ZoruvorMath::Input ImageCreator::stripInput(const QRect &strip) const
{
    const int width = m_picture.width();
    const int height = m_picture.height();
    // Sample (r, c) of the strip is the centre of image pixel (c - 1, y1 + r - 1).
    const double s = std::pow(10.0, -m_position.zoom) / height;
    const double a = m_position.angle * M_PI / 180.0;
    ZoruvorMath::Input input;
    input.sinStep = std::sin(a) * s;
    input.cosStep = std::cos(a) * s;
    const double colOff = 0.0 - width / 2.0 - 0.5;
    const double rowOff = strip.top() - height / 2.0 - 0.5;
    input.originX = (input.cosStep * colOff + m_position.center.x()) + input.sinStep * rowOff;
    input.originY = (m_position.center.y() - colOff * input.sinStep) + rowOff * input.cosStep;
    return input;
}

void ImageCreator::calculatePart(const Part &part, std::unique_lock<std::mutex> &locker)
{
    // What is read here does not change while units are outstanding; the
    // strip's seams are released only after its last part.
    const QRect strip = m_regions.at(part.strip);
    const int rows = strip.height();
    StripWork &work = m_stripWork[size_t(part.strip)];
    const int seams = work.parts - 1;
    double *const seamBuffer = work.seams.get();
    ZoruvorMath::Input input = stripInput(strip);
    input.columnOffset = part.left;
    const int maxIterations
        = ZoruvorMath::iterationLimit(m_generatorSettings.depth, m_position.zoom);
    const double detail = m_generatorSettings.detail;
    const StripPixels target = stripPixels(strip);
    const Colours colours = colourSettings();

    bool complete = seams == 0 || seamBuffer;
    if (complete) {
        // Whoever comes first fills the colour table, a piece each.
        fillColourTable();
        const std::unique_ptr<ZoruvorMath::CalculationMethod> method
            = ZoruvorUtils::createCalculationMethod(m_zoruvorType);
        const size_t count = size_t(rows) * size_t(part.width);
        // All 0.0 without a method, which draws the background.
        const std::unique_ptr<double[]> samples(
            method ? new (std::nothrow) double[count] : new (std::nothrow) double[count]());
        complete = bool(samples);
        if (samples) {
            const int stride = part.width;
            if (method) {
                ZoruvorMath::Output output;
                output.data = samples.get();
                output.stride = stride;
                output.width = part.width;
                output.height = rows;
                sampleStrip(input, output, method.get(), maxIterations, detail);
            }
            // The pixel column on a seam between two parts is coloured once
            // both are in, from the two columns left of the seam's shared
            // column and the one right of it. The parts compute the shared
            // column with the same bits; the left one keeps it.
            for (int r = 0; r < rows; ++r) {
                const double *const row = samples.get() + size_t(r) * size_t(stride);
                if (part.index > 0)
                    seamBuffer[seamOffset(part.index - 1, r, rows) + 2] = row[1];
                if (part.index < seams) {
                    double *const seam = seamBuffer + seamOffset(part.index, r, rows);
                    seam[0] = row[stride - 2];
                    seam[1] = row[stride - 1];
                }
            }
            if (!m_units.isStopped()) {
                waitForColourTable();
                drawColumns(
                    target, part.left, part.width - 2, samples.get(), stride, rows, colours);
            }
        }
    }
    locker.lock();

    if (!complete)
        work.allocationFailed = true;
    if (--work.partsLeft == 0 && !m_cancelled)
        finishStrip(part.strip, locker);
}

void ImageCreator::finishStrip(int index, std::unique_lock<std::mutex> &locker)
{
    const QRect strip = m_regions.at(index);
    const int rows = strip.height();
    StripWork &work = m_stripWork[size_t(index)];
    const bool failed = work.allocationFailed;
    const std::unique_ptr<double[]> seams = std::move(work.seams);
    const int parts = work.parts;
    const StripPixels target = stripPixels(strip);
    const Colours colours = colourSettings();
    locker.unlock();

    if (!m_units.isStopped()) {
        if (failed) {
            // Out of memory: the strip counts as done, and its rows show the
            // background rather than whatever the picture's memory held.
            for (int k = 0; k < target.height; ++k) {
                uint *line
                    = reinterpret_cast<uint *>(target.firstRow + qptrdiff(k) * target.bytesPerLine);
                std::fill_n(line, target.width, colours.mapper.insideColor | OpaqueBlack);
            }
        } else if (parts > 1) {
            waitForColourTable();
            for (int k = 1; k < parts; ++k) {
                drawColumns(target, partLeft(strip.width(), parts, k) - 1, 1,
                    seams.get() + seamOffset(k - 1, 0, rows), SeamColumns, rows, colours);
            }
        }
    }
    locker.lock();

    work.finished = true;
    ++m_finishedStrips;
    if (m_cancelled)
        return;
    emit progressChanged(m_finishedStrips);
    if (m_finishedStrips == m_stripCount)
        emit completed();
}

ImageCreator::StripPixels ImageCreator::stripPixels(const QRect &strip) const
{
    StripPixels target;
    target.firstRow = m_pixels + qptrdiff(strip.top()) * m_bytesPerLine;
    target.bytesPerLine = m_bytesPerLine;
    target.width = m_picture.width();
    target.height = pixelRows(strip);
    return target;
}

ImageCreator::Colours ImageCreator::colourSettings() const
{
    return {ZoruvorUtils::ColorMapper(
                m_colorTable.get(), ColorTableSize, m_backgroundColor.rgb(), m_colorMapping),
        AntiAliasing(
            qBound(int(AntiAliasing::None), m_viewSettings.antiAliasing, int(AntiAliasing::High)))};
}

void ImageCreator::waitForColourTable()
{
    fillColourTable();
    // The pieces others have taken take moments: not worth going to sleep.
    while (m_tablePiecesDone.load(std::memory_order_acquire) < TablePieces)
        std::this_thread::yield();
}

void ImageCreator::drawColumns(const StripPixels &target, int x, int count, double *samples,
    int stride, int rows, const Colours &colours)
{
    count = std::min(count, target.width - x);
    if (count <= 0 || target.height <= 0)
        return;
    // No other unit writes these pixels, and image() reads them only once
    // the strip is finished.
    QImage pixels(target.firstRow + qptrdiff(x) * qptrdiff(sizeof(QRgb)), count, target.height,
        target.bytesPerLine, QImage::Format_RGB32);
    ZoruvorData data;
    data.setBuffer(samples, stride, QSize(stride, rows));
    ZoruvorUtils::drawImage(pixels, QPoint(0, 0), &data, QRect(0, 0, count, target.height),
        colours.mapper, colours.level);
}

void ImageCreator::sampleStrip(const ZoruvorMath::Input &input, const ZoruvorMath::Output &output,
    const ZoruvorMath::CalculationMethod *method, int maxIterations, double detail) const
{
    ZoruvorMath::sampleWindow(input, output, method, maxIterations, detail, m_units.stopFlag());
}
