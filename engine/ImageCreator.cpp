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
    if (!m_colorTable)
        m_colorTable.reset(new uint[ColorTableSize]);
    ZoruvorUtils::fillGradientCache(gradient, m_colorTable.get(), ColorTableSize);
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
    if (!m_colorTable) {
        // Colouring without settings gives a defined, black picture.
        m_colorTable.reset(new uint[ColorTableSize]);
        std::fill_n(m_colorTable.get(), ColorTableSize, OpaqueBlack);
    }
    if (m_units.add(count))
        return;
    // No work queue (it is gone or was never set up): render here.
    m_units.addUnqueued(count);
    locker.unlock();
    for (int i = 0; i < count; ++i)
        executeTask();
}

QImage ImageCreator::image() const
{
    std::unique_lock<std::mutex> locker(m_mutex);
    return m_picture;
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
        // All 0.0 until sampled, which draws the background where there is
        // no calculation method.
        work.buffer.reset(new (std::nothrow) double[size_t(rows) * size_t(columns)]());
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
    if (method) {
        if (part.width == columns) {
            ZoruvorMath::Output output;
            output.data = stripBuffer;
            output.stride = columns;
            output.width = columns;
            output.height = rows;
            sampleStrip(input, output, method.get(), maxIterations, detail);
        } else {
            // A buffer of the part's own: neighbouring parts share their edge
            // column, which each computes with the same bits; only one of
            // them copies it into the strip.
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
                const bool last = part.left + part.width == columns;
                const size_t copied = size_t(last ? part.width : part.width - 1);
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
    const QRect strip = m_regions.at(index);
    const int width = m_picture.width();
    const int height = m_picture.height();
    const int y1 = strip.top();
    const int columns = strip.width();
    const int rows = strip.height();
    // The colour settings do not change while units are outstanding.
    const ZoruvorUtils::ColorMapper mapper(
        m_colorTable.get(), ColorTableSize, m_backgroundColor.rgb(), m_colorMapping);
    const AntiAliasing level = AntiAliasing(
        qBound(int(AntiAliasing::None), m_viewSettings.antiAliasing, int(AntiAliasing::High)));
    const int sourceHeight = std::min(rows - 2, height - y1);
    const QRect source(0, 0, width, sourceHeight);
    StripWork &work = m_stripWork[size_t(index)];

    auto announce = [&]() {
        ++m_finishedStrips;
        if (m_cancelled)
            return;
        emit progressChanged(m_finishedStrips);
        if (m_finishedStrips == m_stripCount)
            emit completed();
    };

    if (work.allocationFailed) {
        // Out of memory: the strip counts as done, and its rows show the
        // background rather than whatever the picture's memory held before.
        work.buffer.reset();
        for (int k = 0; k < sourceHeight; ++k) {
            uint *line = reinterpret_cast<uint *>(m_picture.scanLine(y1 + k));
            std::fill_n(line, width, mapper.insideColor | OpaqueBlack);
        }
        announce();
        return;
    }

    ZoruvorData data;
    data.transferBuffer(work.buffer.release(), columns, QSize(columns, rows));
    locker.unlock();
    // Colour into rows of the strip's own; the pixels are those that colouring
    // straight into the picture would give. Only the copy is serialised.
    QImage stripImage;
    if (sourceHeight > 0) {
        stripImage = QImage(width, sourceHeight, QImage::Format_RGB32);
        if (!stripImage.isNull())
            ZoruvorUtils::drawImage(stripImage, QPoint(0, 0), &data, source, mapper, level);
    }
    locker.lock();

    if (!m_cancelled && sourceHeight > 0) {
        if (stripImage.isNull()) {
            ZoruvorUtils::drawImage(m_picture, QPoint(0, y1), &data, source, mapper, level);
        } else {
            const size_t rowBytes = size_t(width) * sizeof(QRgb);
            for (int k = 0; k < sourceHeight; ++k)
                std::memcpy(m_picture.scanLine(y1 + k), stripImage.constScanLine(k), rowBytes);
        }
    }
    announce();
}

void ImageCreator::sampleStrip(const ZoruvorMath::Input &input, const ZoruvorMath::Output &output,
    const ZoruvorMath::CalculationMethod *method, int maxIterations, double detail) const
{
    ZoruvorMath::sampleWindow(input, output, method, maxIterations, detail, m_units.stopFlag());
}
