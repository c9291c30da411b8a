#include "engine/ZoruvorCreator.h"

#include "engine/AdaptiveSampling.h"
#include "engine/CalculationMethod.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

// Zero-filled, so that a strip never shows what the memory held before; null
// when the size is absurd or the memory is not there.
std::unique_ptr<double[]> allocateBuffer(const QSize &size)
{
    if (size.width() < 1 || size.height() < 1)
        return nullptr;
    const qint64 samples = qint64(size.width()) * qint64(size.height());
    if (samples > ZoruvorCreator::MaxBufferSamples)
        return nullptr;
    return std::unique_ptr<double[]>(new (std::nothrow) double[size_t(samples)]());
}

int clampToInt(qint64 value)
{
    return int(std::min<qint64>(value, std::numeric_limits<int>::max()));
}

} // namespace

ZoruvorCreator::ZoruvorCreator(QObject *parent)
    : QObject(parent)
{ }

ZoruvorCreator::~ZoruvorCreator()
{
    std::unique_lock<std::mutex> lock(mutex);
    enabled = false;
    // A unit a worker took before the cancellation still runs; it must not
    // find this object gone.
    m_units.stopAndWait(lock);
}

void ZoruvorCreator::setReceiver(QObject *object)
{
    receiver = object;
}

void ZoruvorCreator::setPriority(int priority)
{
    taskPriority = priority;
}

void ZoruvorCreator::setPreviewMode(bool preview)
{
    previewMode = preview;
}

int ZoruvorCreator::priority() const
{
    return taskPriority;
}

QSize ZoruvorCreator::bufferSizeFor(const QSize &size)
{
    const qint64 w = size.width();
    const qint64 h = size.height();
    const qint64 bw = w + 2 - ((w + 1) % 3);
    const qint64 r = h % StripHeight;
    const qint64 bh = r == 0 ? h : h + 2 - ((r + 1) % 3);
    return QSize(clampToInt(bw), clampToInt(bh));
}

void ZoruvorCreator::setResolution(const QSize &size)
{
    std::lock_guard<std::mutex> lock(mutex);
    pendingResolution = size;
    pendingBufferSize = bufferSizeFor(size);
    dirty = true;
    // A grid of another size cannot be finished, preview or not.
    status = InvalidUpdate;
    m_units.stop();
    m_units.cancel();
    handleState();
}

void ZoruvorCreator::setGeneratorSettings(const CalculationSettings &settings)
{
    std::lock_guard<std::mutex> lock(mutex);
    pendingGeneratorSettings = settings;
    dirty = true;
    reset();
    handleState();
}

void ZoruvorCreator::setPosition(const Position &p)
{
    std::lock_guard<std::mutex> lock(mutex);
    pendingPosition = p;
    dirty = true;
    reset();
    handleState();
}

void ZoruvorCreator::setZoruvorType(const ZoruvorType &type)
{
    std::lock_guard<std::mutex> lock(mutex);
    pendingZoruvorType = type;
    dirty = true;
    reset();
    handleState();
}

void ZoruvorCreator::setParameters(const ZoruvorType &type, const Position &p)
{
    std::lock_guard<std::mutex> lock(mutex);
    pendingZoruvorType = type;
    pendingPosition = p;
    dirty = true;
    reset();
    handleState();
}

void ZoruvorCreator::setEnabled(bool enable)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (enabled == enable)
        return;
    enabled = enable;
    if (enabled)
        handleState();
    else
        m_units.cancel();
}

// A preview keeps its queued strips: it always finishes the grid it has begun
// before it adopts new parameters.
void ZoruvorCreator::reset()
{
    if (previewMode)
        return;
    status = InvalidUpdate;
    m_units.stop();
    m_units.cancel();
}

ZoruvorCreator::UpdateStatus ZoruvorCreator::updateData(ZoruvorData *data)
{
    std::lock_guard<std::mutex> lock(mutex);
    UpdateStatus news = status;
    status = NoUpdate;
    switch (news) {
    case InitialUpdate:
        if (buffer) {
            data->setBuffer(buffer.get(), bufferSize.width(), resolution);
            data->setValidRegions(validRegions);
        } else {
            data->clear();
            news = InvalidUpdate;
        }
        break;
    case PartialUpdate:
        if (data->buffer)
            data->setValidRegions(validRegions);
        else
            news = NoUpdate;
        break;
    case FullUpdate:
        if (finishedBuffer) {
            data->transferBuffer(finishedBuffer.release(), finishedStride, finishedSize);
            data->setValidRegion(QRect(QPoint(0, 0), finishedSize));
        } else {
            data->clear();
            news = InvalidUpdate;
        }
        break;
    case InvalidUpdate:
        data->clear();
        break;
    case NoUpdate:
        break;
    }
    return news;
}

void ZoruvorCreator::executeTask()
{
    std::unique_lock<std::mutex> lock(mutex);
    if (enabled && !regions.isEmpty())
        calculateRegion(regions.takeFirst(), lock);
    m_units.finish();
    handleState();
}

void ZoruvorCreator::entriesDropped(int count)
{
    std::lock_guard<std::mutex> lock(mutex);
    m_units.dropped(count);
}

void ZoruvorCreator::handleState()
{
    if (!m_units.isIdle() || !enabled || pendingResolution.width() < 1
        || pendingResolution.height() < 1)
        return;

    if (regions.isEmpty() || dirty) {
        if (previewMode && regions.isEmpty() && buffer && pendingResolution == resolution) {
            finishedBuffer = std::move(buffer);
            finishedStride = bufferSize.width();
            finishedSize = resolution;
            postUpdate(FullUpdate);
        }
        if (!dirty)
            return;

        if (buffer && pendingBufferSize != bufferSize)
            buffer.reset();
        zoruvorType = pendingZoruvorType;
        position = pendingPosition;
        generatorSettings = pendingGeneratorSettings;
        resolution = pendingResolution;
        bufferSize = pendingBufferSize;
        dirty = false;
        m_units.resume();
        if (!buffer)
            buffer = allocateBuffer(bufferSize);
        createCalculationMethod();
        validRegions.clear();
        if (!buffer) {
            // Nothing to compute into: the view is told its data is void.
            regions.clear();
            postUpdate(InvalidUpdate);
            return;
        }
        if (!previewMode)
            postUpdate(InitialUpdate);
        splitRegions();
    }

    if (!regions.isEmpty())
        m_units.add(regions.size());
}

void ZoruvorCreator::postUpdate(UpdateStatus news)
{
    status = news;
    if (receiver)
        QCoreApplication::postEvent(receiver, new QEvent(QEvent::Type(UpdateEventType)));
}

void ZoruvorCreator::createCalculationMethod()
{
    method.reset();
    method = ZoruvorUtils::createCalculationMethod(zoruvorType);
}

void ZoruvorCreator::splitRegions()
{
    regions.clear();
    const int width = bufferSize.width();
    const int height = bufferSize.height();
    const int strips = height / StripHeight;
    for (int i = 0; i < strips; ++i)
        regions.append(QRect(0, i * StripHeight, width, StripHeight));
    const int rest = height % StripHeight;
    if (rest > 0)
        regions.append(QRect(0, strips * StripHeight, width, rest));
}

void ZoruvorCreator::calculateRegion(const QRect &strip, std::unique_lock<std::mutex> &lock)
{
    const double w = resolution.width();
    const double h = resolution.height();
    const double s = std::pow(10.0, -position.zoom) / h;
    const double a = position.angle * M_PI / 180.0;
    const double colOff = double(strip.left()) - w / 2.0 - 0.5;
    const double rowOff = double(strip.top()) - h / 2.0 - 0.5;
    const double sinA = std::sin(a);
    const double cosA = std::cos(a);

    ZoruvorMath::Input input;
    input.originX = position.center.x() + s * (cosA * colOff + sinA * rowOff);
    input.originY = position.center.y() + s * (-sinA * colOff + cosA * rowOff);
    input.sinStep = sinA * s;
    input.cosStep = cosA * s;

    const int stride = bufferSize.width();
    ZoruvorMath::Output output;
    output.data = buffer.get() + qint64(strip.top()) * stride + strip.left();
    output.stride = stride;
    output.width = strip.width();
    output.height = strip.height();

    const int maxIterations = ZoruvorMath::iterationLimit(generatorSettings, position);
    const double detail = generatorSettings.detail;
    const ZoruvorMath::CalculationMethod *m = method.get();

    // Buffer, method and sizes stay as they are while a unit is outstanding,
    // so the sampling may use them unlocked.
    lock.unlock();
    if (m_units.isStopped()) {
        lock.lock();
        return;
    }
    if (m) {
        sampleRegion(input, output, m, maxIterations, detail);
    } else {
        // No method for this type: the strip reads as inside, which the view
        // draws in the background colour.
        for (int r = 0; r < output.height; ++r)
            std::fill_n(output.data + qint64(r) * output.stride, output.width, 0.0);
    }
    lock.lock();

    // A stopped strip holds meaningless values; the new parameter set
    // computes it anew.
    if (m_units.isStopped())
        return;
    appendValidRegion(strip);
    if (!previewMode && status == NoUpdate)
        postUpdate(PartialUpdate);
}

void ZoruvorCreator::sampleRegion(const ZoruvorMath::Input &input,
    const ZoruvorMath::Output &output, const ZoruvorMath::CalculationMethod *m, int maxIterations,
    double detail)
{
    ZoruvorMath::sampleWindow(input, output, m, maxIterations, detail, m_units.stopFlag());
}

void ZoruvorCreator::appendValidRegion(const QRect &rect)
{
    const QRect clipped = rect & QRect(QPoint(0, 0), resolution);
    if (clipped.isEmpty())
        return;
    const int t = clipped.top();
    const int b = clipped.bottom();
    for (int i = 0; i < validRegions.size(); ++i) {
        QRect &band = validRegions[i];
        if (band.bottom() == t - 1) {
            band.setBottom(b);
            if (i + 1 < validRegions.size() && validRegions.at(i + 1).top() == b + 1) {
                band.setBottom(validRegions.at(i + 1).bottom());
                validRegions.removeAt(i + 1);
            }
            return;
        }
        if (band.top() == b + 1) {
            band.setTop(t);
            return;
        }
        if (band.top() > t) {
            validRegions.insert(i, clipped);
            return;
        }
    }
    validRegions.append(clipped);
}
