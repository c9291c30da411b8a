/*
 * Encodes an image through a guarding device into a save file, which is committed only if the
 * encoder and the device both succeeded. The guard forwards each write, checks the cancel flag
 * before it, keeps the first write error and turns byte counts into percentages. PNG goes to the
 * engine's encoder, which is handed the flag and the callback itself; QImageWriter gets neither
 * and learns of a cancel only through a refused write. Cancelling is tested before failure,
 * because a cancelled write makes the encoder fail as well.
 */
#include "app/ImageFileWriter.h"

#include "engine/PngWriter.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImageWriter>
#include <QSaveFile>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ImageFileWriter", text);
}

// Hands the encoder's bytes on to the file and stops the encoder at the
// first write the file refuses (the reason is kept) or once cancelled.
// Encoders that seek (TIFF) seek the file with it.
class GuardedDevice : public QIODevice
{
public:
    GuardedDevice(QIODevice *target, const std::atomic<bool> *cancel, qint64 expected,
        const ImageFileWriter::Progress &progress)
        : m_target(target)
        , m_cancel(cancel)
        , m_expected(expected)
        , m_progress(progress)
    { }

    bool failed() const { return !m_failure.isEmpty(); }
    QString failure() const { return m_failure; }
    bool cancelled() const { return m_cancelled; }

    // QIODevice keeps a position of its own, so both must move; the file goes first, and if it
    // refuses, the device stays put.
    bool seek(qint64 pos) override { return m_target->seek(pos) && QIODevice::seek(pos); }
    qint64 size() const override { return m_target->size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override { return m_target->read(data, maxSize); }

    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_cancel && m_cancel->load()) {
            m_cancelled = true;
            setErrorString(tr("Cancelled."));
            return -1;
        }
        // Once refused, later writes are refused too, so an encoder that ignores the error cannot
        // write on past the gap.
        if (failed())
            return -1;
        qint64 done = 0;
        // The file may take only part of a block. Zero bytes counts as a refusal, or the loop
        // could spin forever.
        while (done < size) {
            const qint64 written = m_target->write(data + done, size - done);
            if (written <= 0) {
                m_failure = m_target->errorString();
                // failed() looks for a non-empty text, so a refusal without a reason is given one.
                if (m_failure.isEmpty())
                    m_failure = tr("The file refused the data.");
                setErrorString(m_failure);
                return -1;
            }
            done += written;
        }
        m_written += size;
        report();
        return size;
    }

private:
    void report()
    {
        if (!m_progress || m_expected <= 0)
            return;
        // For a 1000 x 1000 bitmap 3,000,000 bytes are expected, so 1,500,000 written give 50.
        // Headers can carry the count past the expected size; the cap leaves 100 to write(), after
        // the commit.
        const int percent = int(qMin<qint64>(99, m_written * 100 / m_expected));
        if (percent != m_reported) {
            m_reported = percent;
            m_progress(percent);
        }
    }

    QIODevice *m_target;
    const std::atomic<bool> *m_cancel;
    qint64 m_expected;
    ImageFileWriter::Progress m_progress;
    qint64 m_written = 0;
    int m_reported = -1;
    QString m_failure;
    bool m_cancelled = false;
};

// What the file will hold for the formats that store the pixels as they
// are; 0 where compression makes it unknown.
qint64 expectedBytes(const QImage &image, const QByteArray &format)
{
    // Widened before multiplying: 50000 x 50000 is 2,500,000,000, more than a 32-bit int holds.
    const qint64 pixels = qint64(image.width()) * qint64(image.height());
    if (format == "bmp" || format == "ppm")
        return pixels * 3;
    return 0;
}

bool isCancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load();
}

} // namespace

ImageFileWriter::Result ImageFileWriter::write(const QImage &image, const Target &target,
    const std::atomic<bool> *cancel, const Progress &progress, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return Result::Failed;
    };
    // These checks come before the file is opened, so an existing file stays untouched.
    if (image.isNull())
        return fail(tr("There is no picture to save."));
    if (target.fileName.isEmpty())
        return fail(tr("No file name was given."));
    if (isCancelled(cancel))
        return Result::Cancelled;

    // Unbuffered: Qt 5.15's save file misses a failed last write of its
    // buffer and would replace the old file with a cut one.
    QSaveFile file(target.fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    const qint64 expected = expectedBytes(image, target.format);
    if (progress && expected <= 0)
        progress(-1);
    GuardedDevice device(&file, cancel, expected, progress);
    device.open(QIODevice::WriteOnly);

    bool encoded = false;
    QString encoderError;
    if (target.format == "png") {
        // The engine's encoder compresses on all cores.
        encoded = writePng(image, &device, cancel, progress, &encoderError);
    } else {
        QImageWriter writer(&device, target.format);
        if (target.quality >= 0)
            writer.setQuality(target.quality);
        if (target.compression >= 0)
            writer.setCompression(target.compression);
        encoded = writer.write(image);
        if (!encoded)
            encoderError = writer.errorString();
    }
    device.close();

    // The flag is read again because it may have been raised after the last write that passed
    // through the device.
    if (device.cancelled() || isCancelled(cancel)) {
        file.cancelWriting();
        return Result::Cancelled;
    }
    if (!encoded || device.failed()) {
        file.cancelWriting();
        return fail(device.failed() ? device.failure() : encoderError);
    }
    // The old file is replaced here; a flag raised from now on has no effect.
    if (!file.commit())
        return fail(file.errorString());
    if (progress)
        progress(100);
    return Result::Written;
}
