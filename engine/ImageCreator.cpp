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
    std::unique_lock<std::mutex> locker(mutex);
    cancelled = true;
    if (taskManager)
        outstanding -= taskManager->cancelTasks(this);
    emit progressChanged(stripCount - outstanding);
    if (outstanding == 0)
        waitCondition.notify_all();
    while (outstanding > 0)
        waitCondition.wait(locker);
}

bool ImageCreator::setResolution(const QSize &size)
{
    std::unique_lock<std::mutex> locker(mutex);
    if (outstanding > 0)
        return false;
    picture = QImage();
    regions.clear();
    stripCount = 0;
    if (size.width() < 1 || size.height() < 1 || size.width() > MaxImageSide
        || size.height() > MaxImageSide || qint64(size.width()) * size.height() > MaxImagePixels)
        return false;
    // QImage returns a null image when the memory cannot be had.
    QImage allocated(size, QImage::Format_RGB32);
    if (allocated.isNull())
        return false;
    picture = allocated;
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
        regions.append(QRect(0, StripStep * i, columns, StripRows));
    const int rest = rows - StripStep * full;
    if (rest > 0)
        regions.append(QRect(0, StripStep * full, columns, rest + 2 - ((rest + 1) % 3)));
    stripCount = regions.size();
}

void ImageCreator::setParameters(const ZoruvorType &type, const Position &newPosition)
{
    std::unique_lock<std::mutex> locker(mutex);
    if (outstanding > 0)
        return;
    zoruvorType = type;
    position = newPosition;
}

void ImageCreator::setColorSettings(
    const Gradient &gradient, const QColor &background, const ColorSettings &mapping)
{
    std::unique_lock<std::mutex> locker(mutex);
    if (outstanding > 0)
        return;
    if (!colorTable)
        colorTable.reset(new uint[ColorTableSize]);
    ZoruvorUtils::fillGradientCache(gradient, colorTable.get(), ColorTableSize);
    backgroundColor = background;
    colorMapping = mapping;
}

void ImageCreator::setGeneratorSettings(const CalculationSettings &settings)
{
    std::unique_lock<std::mutex> locker(mutex);
    if (outstanding > 0)
        return;
    generatorSettings = settings;
}

void ImageCreator::setViewSettings(const RenderSettings &settings)
{
    std::unique_lock<std::mutex> locker(mutex);
    if (outstanding > 0)
        return;
    viewSettings = settings;
}

int ImageCreator::totalTasks() const
{
    std::unique_lock<std::mutex> locker(mutex);
    return stripCount;
}

void ImageCreator::start()
{
    std::unique_lock<std::mutex> locker(mutex);
    if (outstanding > 0)
        return;
    const int count = regions.size();
    if (count == 0) {
        // Nothing to render (no size, or already rendered): report it, so that
        // a caller waiting for completion does not wait for ever.
        locker.unlock();
        emit completed();
        return;
    }
    if (!colorTable) {
        // Colouring without settings gives a defined, black picture.
        colorTable.reset(new uint[ColorTableSize]);
        std::fill_n(colorTable.get(), ColorTableSize, OpaqueBlack);
    }
    outstanding += count;
    taskManager = ZoruvorServices::taskManager();
    if (taskManager) {
        taskManager->addTasks(this, count);
        return;
    }
    // No work queue (it is gone or was never set up): render here.
    locker.unlock();
    for (int i = 0; i < count; ++i)
        executeTask();
}

QImage ImageCreator::image() const
{
    std::unique_lock<std::mutex> locker(mutex);
    return picture;
}

int ImageCreator::priority() const
{
    return 1;
}

void ImageCreator::executeTask()
{
    std::unique_lock<std::mutex> locker(mutex);
    if (!regions.isEmpty() && !cancelled)
        calculateStrip(regions.takeFirst(), locker);
    finishUnit();
}

void ImageCreator::entriesDropped(int count)
{
    std::unique_lock<std::mutex> locker(mutex);
    outstanding -= count;
    taskManager.clear();
    if (outstanding > 0)
        return;
    waitCondition.notify_all();
    locker.unlock();
    emit aborted();
}

void ImageCreator::finishUnit()
{
    outstanding -= 1;
    if (!cancelled)
        emit progressChanged(stripCount - outstanding);
    if (outstanding == 0) {
        waitCondition.notify_all();
        if (!cancelled)
            emit completed();
    }
}

void ImageCreator::calculateStrip(const QRect &strip, std::unique_lock<std::mutex> &locker)
{
    const int width = picture.width();
    const int height = picture.height();
    const int y1 = strip.top();
    const int columns = strip.width();
    const int rows = strip.height();

    // Sample (r, c) of the strip is the centre of image pixel (c - 1, y1 + r - 1).
    const double s = std::pow(10.0, -position.zoom) / height;
    const double a = position.angle * M_PI / 180.0;
    ZoruvorMath::Input input;
    input.sinStep = std::sin(a) * s;
    input.cosStep = std::cos(a) * s;
    const double colOff = 0.0 - width / 2.0 - 0.5;
    const double rowOff = y1 - height / 2.0 - 0.5;
    input.originX = (input.cosStep * colOff + position.center.x()) + input.sinStep * rowOff;
    input.originY = (position.center.y() - colOff * input.sinStep) + rowOff * input.cosStep;

    const ZoruvorType type = zoruvorType;
    const double depth = generatorSettings.depth;
    const double detail = generatorSettings.detail;
    const double zoom = position.zoom;
    // The colour settings do not change while strips are outstanding.
    const ZoruvorUtils::ColorMapper mapper(
        colorTable.get(), ColorTableSize, backgroundColor.rgb(), colorMapping);
    const AntiAliasing level
        = AntiAliasing(qBound(int(None), viewSettings.antiAliasing, int(High)));
    const int sourceHeight = std::min(rows - 2, height - y1);
    const QRect source(0, 0, width, sourceHeight);

    locker.unlock();
    // All 0.0 until sampled, which draws the background where there is no
    // calculation method. Allocated and freed outside the lock: only the
    // copy into the picture is serialised.
    double *buffer = new (std::nothrow) double[size_t(rows) * size_t(columns)]();
    ZoruvorData data;
    if (!buffer) {
        // Out of memory: the strip counts as done, and its rows show the
        // background rather than whatever the picture's memory held before.
        locker.lock();
        for (int k = 0; !cancelled && k < sourceHeight; ++k) {
            uint *line = reinterpret_cast<uint *>(picture.scanLine(y1 + k));
            std::fill_n(line, width, mapper.insideColor | OpaqueBlack);
        }
        return;
    }
    data.transferBuffer(buffer, columns, QSize(columns, rows));
    const std::unique_ptr<ZoruvorMath::CalculationMethod> method
        = ZoruvorUtils::createCalculationMethod(type);
    if (method) {
        ZoruvorMath::Output output;
        output.data = buffer;
        output.stride = columns;
        output.width = columns;
        output.height = rows;
        sampleStrip(input, output, method.get(), ZoruvorMath::iterationLimit(depth, zoom), detail);
    }
    // Colour into rows of the strip's own; the pixels are those that colouring
    // straight into the picture would give.
    QImage stripImage;
    if (sourceHeight > 0) {
        stripImage = QImage(width, sourceHeight, QImage::Format_RGB32);
        if (!stripImage.isNull())
            ZoruvorUtils::drawImage(stripImage, QPoint(0, 0), &data, source, mapper, level);
    }
    locker.lock();

    if (cancelled || sourceHeight <= 0)
        return; // a discarded picture, or a strip below the last row
    if (stripImage.isNull()) {
        ZoruvorUtils::drawImage(picture, QPoint(0, y1), &data, source, mapper, level);
        return;
    }
    const size_t rowBytes = size_t(width) * sizeof(QRgb);
    for (int k = 0; k < sourceHeight; ++k)
        std::memcpy(picture.scanLine(y1 + k), stripImage.constScanLine(k), rowBytes);
}

void ImageCreator::sampleStrip(const ZoruvorMath::Input &input, const ZoruvorMath::Output &output,
    const ZoruvorMath::CalculationMethod *method, int maxIterations, double detail) const
{
    ZoruvorMath::calculatePreview(input, output, method, maxIterations);
    ZoruvorMath::interpolate(output);
    ZoruvorMath::calculateDetails(input, output, method, maxIterations, detail);
}
