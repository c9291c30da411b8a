/*
 * Computes a sample grid strip by strip on worker threads while its parameters may change at any
 * moment. Setters write the pending set under m_mutex and, outside preview mode, stop and cancel
 * the current strips; handleState() adopts that set once no strip is outstanding and queues one
 * entry per strip. A worker enters through executeTask(), samples a strip with the lock released
 * and calls handleState() again, so the last strip to end sets off whatever comes next. Results
 * wait in m_status, announced by a posted event, until updateData() collects them.
 */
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

// The workers go on changing the list under the lock while its reader uses
// what it was handed without it: a list of its own, sharing no data.
QList<QRect> detachedCopy(const QList<QRect> &regions)
{
    // An ordinary QList copy would share its data by reference count; building from the iterators
    // copies the elements.
    return QList<QRect>(regions.cbegin(), regions.cend());
}

// Zero-filled, so that a strip never shows what the memory held before; null
// when the size is absurd or the memory is not there.
std::unique_ptr<double[]> allocateBuffer(const QSize &size)
{
    if (size.width() < 1 || size.height() < 1)
        return nullptr;
    // Multiplied in 64 bits: 100000 by 100000 would already overflow an int before the limit could
    // be checked.
    const qint64 samples = qint64(size.width()) * qint64(size.height());
    if (samples > ZoruvorCreator::MaxBufferSamples)
        return nullptr;
    // The trailing parentheses zero the array, and nothrow turns a failed allocation into null,
    // which handleState() answers with InvalidUpdate.
    return std::unique_ptr<double[]>(new (std::nothrow) double[size_t(samples)]());
}

int clampToInt(qint64 value)
{
    // Only the upper end is bounded; a negative value passes through unchanged.
    return int(std::min<qint64>(value, std::numeric_limits<int>::max()));
}

} // namespace

ZoruvorCreator::ZoruvorCreator(QObject *parent)
    : QObject(parent)
{ }

ZoruvorCreator::~ZoruvorCreator()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // With the flag down, a unit still waiting for the lock computes nothing, and handleState()
    // queues no further strips while the wait below runs.
    m_enabled = false;
    // A unit a worker took before the cancellation still runs; it must not
    // find this object gone.
    m_units.stopAndWait(lock);
}

void ZoruvorCreator::setReceiver(QObject *object)
{
    m_receiver = object;
}

void ZoruvorCreator::setPriority(int priority)
{
    m_taskPriority = priority;
}

void ZoruvorCreator::setPreviewMode(bool preview)
{
    m_previewMode = preview;
}

int ZoruvorCreator::priority() const
{
    return m_taskPriority;
}

QSize ZoruvorCreator::bufferSizeFor(const QSize &size)
{
    const qint64 w = size.width();
    const qint64 h = size.height();
    // Rounds up to the next 3k+1: widths 800, 801 and 802 all give 802, and 803 gives 805. The
    // arithmetic is 64-bit because adding 2 could overflow an int.
    const qint64 bw = w + 2 - ((w + 1) % 3);
    const qint64 r = h % StripHeight;
    // A full strip of 25 rows is already 3k+1, so only the remainder is rounded. Height 605 leaves
    // 5 rows and becomes 607, with a last strip of 7; a remainder of 23 or 24 grows into one more
    // full strip.
    const qint64 bh = r == 0 ? h : h + 2 - ((r + 1) % 3);
    return QSize(clampToInt(bw), clampToInt(bh));
}

void ZoruvorCreator::setResolution(const QSize &size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pendingResolution = size;
    m_pendingBufferSize = bufferSizeFor(size);
    m_dirty = true;
    // A grid of another size cannot be finished, preview or not.
    m_status = InvalidUpdate;
    // Running strips see the stop flag and queued ones are removed. If none is running,
    // handleState() adopts the size at once; otherwise the last one to end does it from
    // executeTask().
    m_units.stop();
    m_units.cancel();
    handleState();
}

void ZoruvorCreator::setGeneratorSettings(const CalculationSettings &settings)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pendingGeneratorSettings = settings;
    // Has to be set before handleState(), which adopts the pending set only when it is marked
    // dirty.
    m_dirty = true;
    reset();
    handleState();
}

void ZoruvorCreator::setPosition(const Position &p)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pendingPosition = p;
    m_dirty = true;
    reset();
    handleState();
}

void ZoruvorCreator::setZoruvorType(const ZoruvorType &type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pendingZoruvorType = type;
    m_dirty = true;
    reset();
    handleState();
}

void ZoruvorCreator::setParameters(const ZoruvorType &type, const Position &p)
{
    // Both values change under one lock, so the grid restarts once and no strip is computed with
    // the new type at the old position.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pendingZoruvorType = type;
    m_pendingPosition = p;
    m_dirty = true;
    reset();
    handleState();
}

void ZoruvorCreator::setEnabled(bool enable)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_enabled == enable)
        return;
    m_enabled = enable;
    // Disabling removes only the queue entries. The strips not yet begun stay in m_regions, so
    // enabling again continues the same grid unless the parameters have changed.
    if (m_enabled)
        handleState();
    else
        m_units.cancel();
}

// A preview keeps its queued strips: it always finishes the grid it has begun
// before it adopts new parameters.
void ZoruvorCreator::reset()
{
    if (m_previewMode)
        return;
    m_status = InvalidUpdate;
    m_units.stop();
    m_units.cancel();
}

ZoruvorCreator::UpdateStatus ZoruvorCreator::updateData(ZoruvorData *data)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    UpdateStatus news = m_status;
    // Taking the news re-arms calculateRegion(), which posts a PartialUpdate only while the status
    // is NoUpdate.
    m_status = NoUpdate;
    switch (news) {
    case InitialUpdate:
        if (m_buffer) {
            // The data gets a plain pointer and the creator keeps ownership. The valid rows go
            // along because strips finished since the InitialUpdate was posted have sent no news
            // of their own.
            data->setBuffer(m_buffer.get(), m_bufferSize.width(), m_resolution);
            data->setValidRegions(detachedCopy(m_validRegions));
        } else {
            data->clear();
            news = InvalidUpdate;
        }
        break;
    case PartialUpdate:
        if (data->buffer)
            data->setValidRegions(detachedCopy(m_validRegions));
        else
            news = NoUpdate;
        break;
    case FullUpdate:
        if (m_finishedBuffer) {
            // Ownership leaves with release(). The stride is passed separately from the size,
            // since a view 800 samples wide is stored in rows of 802.
            data->transferBuffer(m_finishedBuffer.release(), m_finishedStride, m_finishedSize);
            data->setValidRegion(QRect(QPoint(0, 0), m_finishedSize));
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
    std::unique_lock<std::mutex> lock(m_mutex);
    // An entry is not tied to a strip: it takes the first one left. If there is none, or the
    // creator is disabled, the unit must still be counted as ended.
    if (m_enabled && !m_regions.isEmpty())
        calculateRegion(m_regions.takeFirst(), lock);
    // Comes before handleState(), which does nothing until the count is down to zero.
    m_units.finish();
    handleState();
}

void ZoruvorCreator::entriesDropped(int count)
{
    // Only the count is lowered, so that no wait hangs on it. The strips stay in m_regions and can
    // be queued again.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_units.dropped(count);
}

// Decides the next step and must be called with m_mutex held. Nothing current is replaced while a
// unit is outstanding, because such a unit uses the buffer and method without the lock.
void ZoruvorCreator::handleState()
{
    if (!m_units.isIdle() || !m_enabled || m_pendingResolution.width() < 1
        || m_pendingResolution.height() < 1)
        return;

    // Strips left over with unchanged parameters, as after a disable and enable, skip this block
    // and are simply queued again.
    if (m_regions.isEmpty() || m_dirty) {
        if (m_previewMode && m_regions.isEmpty() && m_buffer
            && m_pendingResolution == m_resolution) {
            // Moving the buffer out leaves m_buffer null, so the same grid is not announced twice
            // and the next preview gets memory of its own.
            m_finishedBuffer = std::move(m_buffer);
            m_finishedStride = m_bufferSize.width();
            m_finishedSize = m_resolution;
            postUpdate(FullUpdate);
        }
        if (!m_dirty)
            return;

        // A buffer of the right size is reused as it is: resolutions 800 and 801 wide both need
        // 802. Its old values do not count, as m_validRegions is emptied below.
        if (m_buffer && m_pendingBufferSize != m_bufferSize)
            m_buffer.reset();
        m_zoruvorType = m_pendingZoruvorType;
        m_position = m_pendingPosition;
        m_generatorSettings = m_pendingGeneratorSettings;
        m_resolution = m_pendingResolution;
        m_bufferSize = m_pendingBufferSize;
        m_dirty = false;
        // Cleared only now that no unit is running; any earlier, a strip of the old parameters
        // could pass for a valid one.
        m_units.resume();
        if (!m_buffer)
            m_buffer = allocateBuffer(m_bufferSize);
        createCalculationMethod();
        m_validRegions.clear();
        if (!m_buffer) {
            // Nothing to compute into: the view is told its data is void.
            m_regions.clear();
            postUpdate(InvalidUpdate);
            return;
        }
        if (!m_previewMode)
            postUpdate(InitialUpdate);
        splitRegions();
    }

    if (!m_regions.isEmpty())
        m_units.add(m_regions.size());
}

void ZoruvorCreator::postUpdate(UpdateStatus news)
{
    // The event carries no details: the receiver reads the latest status, and an event that comes
    // after the news was taken finds NoUpdate. Posting rather than sending matters because m_mutex
    // is held here and updateData() locks it.
    m_status = news;
    if (m_receiver)
        QCoreApplication::postEvent(m_receiver, new QEvent(QEvent::Type(UpdateEventType)));
}

void ZoruvorCreator::createCalculationMethod()
{
    m_method.reset();
    m_method = ZoruvorUtils::createCalculationMethod(m_zoruvorType);
}

void ZoruvorCreator::splitRegions()
{
    // The strips cover the padded buffer, not just the resolution: 802 by 610 gives 24 strips of
    // 25 rows and one of 10.
    m_regions.clear();
    const int width = m_bufferSize.width();
    const int height = m_bufferSize.height();
    const int strips = height / StripHeight;
    for (int i = 0; i < strips; ++i)
        m_regions.append(QRect(0, i * StripHeight, width, StripHeight));
    const int rest = height % StripHeight;
    if (rest > 0)
        m_regions.append(QRect(0, strips * StripHeight, width, rest));
}

void ZoruvorCreator::calculateRegion(const QRect &strip, std::unique_lock<std::mutex> &lock)
{
    const double w = m_resolution.width();
    const double h = m_resolution.height();
    // The distance between samples. The view is 10^-zoom high, so zoom -0.45 at 600 rows gives
    // about 2.82 / 600 = 0.0047. The resolution is used, not the buffer size, so padding does not
    // alter the scale.
    const double s = std::pow(10.0, -m_position.zoom) / h;
    const double a = m_position.angle * M_PI / 180.0;
    // Offsets of the strip's corner from the middle of the view, in samples: -400.5 for a width of
    // 800, and -275.5 for the strip at row 25 of 600. They are then rotated and scaled about the
    // centre.
    const double colOff = double(strip.left()) - w / 2.0 - 0.5;
    const double rowOff = double(strip.top()) - h / 2.0 - 0.5;
    const double sinA = std::sin(a);
    const double cosA = std::cos(a);

    ZoruvorMath::Input input;
    input.originX = m_position.center.x() + s * (cosA * colOff + sinA * rowOff);
    input.originY = m_position.center.y() + s * (-sinA * colOff + cosA * rowOff);
    input.sinStep = sinA * s;
    input.cosStep = cosA * s;

    const int stride = m_bufferSize.width();
    ZoruvorMath::Output output;
    output.data = m_buffer.get() + qint64(strip.top()) * stride + strip.left();
    output.stride = stride;
    output.width = strip.width();
    output.height = strip.height();

    const int maxIterations = ZoruvorMath::iterationLimit(m_generatorSettings, m_position);
    const double detail = m_generatorSettings.detail;
    const ZoruvorMath::CalculationMethod *m = m_method.get();

    // Buffer, method and sizes stay as they are while a unit is outstanding,
    // so the sampling may use them unlocked.
    lock.unlock();
    if (m_units.isStopped()) {
        // The caller goes on to change the unit count, so every way out must hold the lock again.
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
    // While earlier news is untaken no further event is posted; updateData() will hand over these
    // rows with it.
    if (!m_previewMode && m_status == NoUpdate)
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
    // Padding columns and rows are computed but never reported as valid.
    const QRect clipped = rect & QRect(QPoint(0, 0), m_resolution);
    if (clipped.isEmpty())
        return;
    const int t = clipped.top();
    const int b = clipped.bottom();
    // The bands are kept sorted from top to bottom, with neighbours that touch merged. With 0-24
    // and 50-74 present, rows 25-49 extend the first band to 49, then absorb the second, leaving
    // 0-74.
    for (int i = 0; i < m_validRegions.size(); ++i) {
        QRect &band = m_validRegions[i];
        if (band.bottom() == t - 1) {
            band.setBottom(b);
            if (i + 1 < m_validRegions.size() && m_validRegions.at(i + 1).top() == b + 1) {
                band.setBottom(m_validRegions.at(i + 1).bottom());
                m_validRegions.removeAt(i + 1);
            }
            return;
        }
        // A band ending just above would have matched in an earlier pass, so only the one below
        // needs joining.
        if (band.top() == b + 1) {
            band.setTop(t);
            return;
        }
        if (band.top() > t) {
            m_validRegions.insert(i, clipped);
            return;
        }
    }
    m_validRegions.append(clipped);
}
