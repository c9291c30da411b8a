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
#include <cstring>
#include <new>

namespace {

// Strips are 61 sample rows high and start every 59 rows, so that neighbouring
// strips share the two rows that the 3 x 3 colouring window needs.
constexpr int StripStep = 59;
constexpr int StripRows = 61;

constexpr uint OpaqueBlack = 0xff000000u;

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
    int running = 0;
    for (const StripWork &work : m_stripWork)
        running += work.running > 0;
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
    m_stripWork.clear();
    m_stripWork.resize(size_t(m_regions.size()));
    m_finishedStrips = 0;
    // Enough units for every worker to keep busy while the costly strips
    // (along the set's boundary) finish; a part spans whole preview cells.
    const int strips = m_regions.size();
    int perStrip = 1;
    if (strips > 0 && strips < 4 * workerCount)
        perStrip = (8 * workerCount + strips - 1) / strips;
    for (int i = 0; i < strips; ++i) {
        const int columns = m_regions.at(i).width();
        const int cells = (columns - 1) / 3;
        const int parts = std::max(1, std::min(perStrip, (columns - 1) / (MinPartColumns - 1)));
        for (int k = 0; k < parts; ++k) {
            const int first = int(qint64(k) * cells / parts);
            const int last = int(qint64(k + 1) * cells / parts);
            m_parts.append({i, 3 * first, 3 * (last - first) + 1});
        }
        m_stripWork[size_t(i)].partsLeft = parts;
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
    m_gradient = gradient;
    m_hasGradient = true;
    m_tableReady = false;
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
    const int count = m_parts.size();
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
    if (!m_colorTable)
        m_colorTable.reset(new uint[ColorTableSize]);
    const bool fillTable = !m_tableReady;
    if (m_units.add(count)) {
        if (fillTable) {
            // The first strip is coloured long after the workers have
            // started on the sampling; meanwhile this thread has time.
            locker.unlock();
            fillColorTable();
            locker.lock();
            m_tableReady = true;
            m_tableFilled.notify_all();
        }
        return;
    }
    // No work queue (it is gone or was never set up): render here.
    m_units.addUnqueued(count);
    locker.unlock();
    if (fillTable) {
        fillColorTable();
        locker.lock();
        m_tableReady = true;
        locker.unlock();
    }
    for (int i = 0; i < count; ++i)
        executeTask();
}

void ImageCreator::fillColorTable()
{
    // Colouring without settings gives a defined, black picture.
    if (m_hasGradient)
        ZoruvorUtils::fillGradientCache(m_gradient, m_colorTable.get(), ColorTableSize);
    else
        std::fill_n(m_colorTable.get(), ColorTableSize, OpaqueBlack);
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
    std::unique_lock<std::mutex> locker(m_mutex);
    if (!m_parts.isEmpty() && !m_cancelled)
        calculatePart(m_parts.takeFirst(), locker);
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
    const QRect strip = m_regions.at(part.strip);
    const int columns = strip.width();
    const int rows = strip.height();
    // The vector keeps its size while units are outstanding.
    StripWork &work = m_stripWork[size_t(part.strip)];
    if (!work.buffer && !work.allocationFailed) {
        // Only allocated here: the parts fill their columns without the lock.
        work.buffer.reset(new (std::nothrow) double[size_t(rows) * size_t(columns)]);
        work.allocationFailed = !work.buffer;
    }
    ++work.running;
    ZoruvorMath::Input input = stripInput(strip);
    input.columnOffset = part.left;
    const ZoruvorType type = m_zoruvorType;
    const int maxIterations
        = ZoruvorMath::iterationLimit(m_generatorSettings.depth, m_position.zoom);
    const double detail = m_generatorSettings.detail;
    double *const stripBuffer = work.buffer.get();

    locker.unlock();
    const std::unique_ptr<ZoruvorMath::CalculationMethod> method
        = stripBuffer ? ZoruvorUtils::createCalculationMethod(type) : nullptr;
    bool complete = true;
    // Neighbouring parts share their edge column; only one of them writes it
    // into the strip.
    const bool last = part.left + part.width == columns;
    const size_t copied = size_t(last ? part.width : part.width - 1);
    if (stripBuffer && !method) {
        // All 0.0, which draws the background.
        for (int r = 0; r < rows; ++r)
            std::fill_n(stripBuffer + size_t(r) * columns + part.left, copied, 0.0);
    } else if (method) {
        if (part.width == columns) {
            ZoruvorMath::Output output;
            output.data = stripBuffer;
            output.stride = columns;
            output.width = columns;
            output.height = rows;
            sampleStrip(input, output, method.get(), maxIterations, detail);
        } else {
            // A buffer of the part's own: the shared edge column is computed
            // by both parts with the same bits.
            const std::unique_ptr<double[]> own(
                new (std::nothrow) double[size_t(rows) * size_t(part.width)]);
            complete = bool(own);
            if (own) {
                ZoruvorMath::Output output;
                output.data = own.get();
                output.stride = part.width;
                output.width = part.width;
                output.height = rows;
                sampleStrip(input, output, method.get(), maxIterations, detail);
                for (int r = 0; r < rows; ++r)
                    std::memcpy(stripBuffer + size_t(r) * columns + part.left,
                        own.get() + size_t(r) * part.width, copied * sizeof(double));
            }
        }
    }
    locker.lock();

    --work.running;
    if (!complete)
        work.allocationFailed = true;
    if (--work.partsLeft == 0 && !m_cancelled)
        finishStrip(part.strip, locker);
}

void ImageCreator::finishStrip(int index, std::unique_lock<std::mutex> &locker)
{
    // start() fills the colour table while the first strips are sampled.
    m_tableFilled.wait(locker, [this] { return m_tableReady; });
    const QRect strip = m_regions.at(index);
    const int width = m_picture.width();
    const int columns = strip.width();
    const int rows = strip.height();
    const int sourceHeight = pixelRows(strip);
    // The colour settings do not change while units are outstanding.
    const ZoruvorUtils::ColorMapper mapper(
        m_colorTable.get(), ColorTableSize, m_backgroundColor.rgb(), m_colorMapping);
    const AntiAliasing level = AntiAliasing(
        qBound(int(AntiAliasing::None), m_viewSettings.antiAliasing, int(AntiAliasing::High)));
    StripWork &work = m_stripWork[size_t(index)];
    const bool failed = work.allocationFailed;
    std::unique_ptr<double[]> buffer = std::move(work.buffer);
    uchar *const firstRow = m_pixels + qptrdiff(strip.top()) * m_bytesPerLine;
    const int bytesPerLine = m_bytesPerLine;
    locker.unlock();

    // No other strip writes these rows and image() does not read them before
    // the strip is finished: they are coloured without the lock.
    if (sourceHeight > 0 && !m_units.isStopped()) {
        if (failed) {
            // Out of memory: the strip counts as done, and its rows show the
            // background rather than whatever the picture's memory held.
            for (int k = 0; k < sourceHeight; ++k) {
                uint *line = reinterpret_cast<uint *>(firstRow + qptrdiff(k) * bytesPerLine);
                std::fill_n(line, width, mapper.insideColor | OpaqueBlack);
            }
        } else {
            ZoruvorData data;
            data.setBuffer(buffer.get(), columns, QSize(columns, rows));
            QImage stripRows(firstRow, width, sourceHeight, bytesPerLine, QImage::Format_RGB32);
            ZoruvorUtils::drawImage(
                stripRows, QPoint(0, 0), &data, QRect(0, 0, width, sourceHeight), mapper, level);
        }
    }
    buffer.reset();
    locker.lock();

    work.finished = true;
    ++m_finishedStrips;
    if (m_cancelled)
        return;
    emit progressChanged(m_finishedStrips);
    if (m_finishedStrips == m_stripCount)
        emit completed();
}

void ImageCreator::sampleStrip(const ZoruvorMath::Input &input, const ZoruvorMath::Output &output,
    const ZoruvorMath::CalculationMethod *method, int maxIterations, double detail) const
{
    ZoruvorMath::sampleWindow(input, output, method, maxIterations, detail, m_units.stopFlag());
}
