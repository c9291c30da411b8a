#ifndef ZORUVORCREATOR_H
#define ZORUVORCREATOR_H

#include "engine/Task.h"
#include "engine/TaskGroup.h"
#include "engine/ZoruvorTypes.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

#include <memory>
#include <mutex>

namespace ZoruvorMath {
class CalculationMethod;
struct Input;
struct Output;
} // namespace ZoruvorMath

// Computes the sample grid of one view progressively on the work queue, in
// full-width strips of StripHeight rows. The setters write a pending parameter
// set at once; it becomes current only when no strip is queued or running, so
// the unlocked sampling never sees a buffer or method change under it. News
// reaches the receiver as a posted event of type UpdateEventType, and the
// receiver takes it with updateData() on the GUI thread.
class ZoruvorCreator : public QObject, public Task
{
    Q_OBJECT

public:
    enum UpdateStatus {
        NoUpdate = 0, // nothing new
        InitialUpdate = 1, // a new buffer was started
        PartialUpdate = 2, // more rows became valid
        FullUpdate = 3, // a finished preview grid waits to be taken over
        InvalidUpdate = 4 // the data no longer fits the parameters
    };

    static constexpr int UpdateEventType = 1001;
    static constexpr int StripHeight = 25;
    // No grid larger than this many samples is allocated (512 MiB of
    // doubles); a larger request is met like a failed allocation.
    static constexpr qint64 MaxBufferSamples = qint64(1) << 26;

    explicit ZoruvorCreator(QObject *parent = nullptr);
    ~ZoruvorCreator() override;

    // Plain stores, made before the calculator is enabled.
    void setReceiver(QObject *receiver);
    void setPriority(int priority);
    void setPreviewMode(bool preview);

    int priority() const override;

    void setResolution(const QSize &size);
    void setGeneratorSettings(const CalculationSettings &settings);
    void setPosition(const Position &position);
    void setZoruvorType(const ZoruvorType &type);
    void setParameters(const ZoruvorType &type, const Position &position);
    void setEnabled(bool enable);

    // Takes the news into data and returns the status found.
    UpdateStatus updateData(ZoruvorData *data);

    void executeTask() override;
    void entriesDropped(int count) override;

    // The grid size allocated for a requested size: every computed window
    // must be 3k+1 samples wide and high, and so must the last, partial strip.
    static QSize bufferSizeFor(const QSize &resolution);

protected:
    // Samples one strip with the lock released. Runs only with a method. It
    // ends early (and the strip is dropped) when the strip's parameters are
    // replaced outside preview mode or the calculator is destroyed.
    virtual void sampleRegion(const ZoruvorMath::Input &input, const ZoruvorMath::Output &output,
        const ZoruvorMath::CalculationMethod *method, int maxIterations, double detail);

private:
    void reset();
    void handleState();
    void postUpdate(UpdateStatus news);
    void createCalculationMethod();
    void splitRegions();
    void calculateRegion(const QRect &strip, std::unique_lock<std::mutex> &lock);
    void appendValidRegion(const QRect &rect);

    bool m_previewMode = false;
    int m_taskPriority = 0;
    QObject *m_receiver = nullptr;

    // A standard-library lock rather than QMutex: the same behaviour, and visible to the thread
    // sanitizer, which cannot see into Qt's contended paths.
    std::mutex m_mutex;
    bool m_enabled = false;
    ZoruvorType m_zoruvorType;
    Position m_position;
    CalculationSettings m_generatorSettings;
    QSize m_resolution = QSize(-1, -1);
    QSize m_bufferSize = QSize(-1, -1);
    std::unique_ptr<ZoruvorMath::CalculationMethod> m_method;
    std::unique_ptr<double[]> m_buffer;
    QList<QRect> m_regions;
    bool m_dirty = false;
    ZoruvorType m_pendingZoruvorType;
    Position m_pendingPosition;
    CalculationSettings m_pendingGeneratorSettings;
    QSize m_pendingResolution = QSize(-1, -1);
    QSize m_pendingBufferSize = QSize(-1, -1);
    UpdateStatus m_status = NoUpdate;
    QList<QRect> m_validRegions;
    std::unique_ptr<double[]> m_finishedBuffer;
    // The geometry finishedBuffer was computed with.
    int m_finishedStride = 0;
    QSize m_finishedSize;
    // The strips queued or running. Stopped when the running strips' results
    // are no longer wanted; resumed when a new parameter set is adopted (no
    // strip runs then).
    TaskGroup m_units {this};
};

#endif // ZORUVORCREATOR_H
