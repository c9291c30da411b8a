/*
 * Checks writePng() by encoding generated images into memory and decoding them with Qt's own PNG
 * reader, which serves as the independent judge of the result. The helpers build a reproducible
 * picture, encode and decode it, and imitate a device that runs full. The tests cover exact
 * pixels, size compared with Qt's writer, the order of progress reports, and the refusal and
 * message when writing is cancelled or impossible.
 */
#include "engine/PngWriter.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorServices.h"
#include "engine/testing/DefaultPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Smooth bands like a fractal's, some noise, and (with alpha) every kind of
// transparency, so that every filter and the alpha channel are exercised.
QImage testImage(QSize size, QImage::Format format)
{
    QImage image(size, format);
    // A fixed seed gives the same picture on each run, so a failing row can be reproduced.
    quint32 noise = 12345;
    for (int y = 0; y < size.height(); ++y) {
        // Pixels are written as 32-bit values, so the format must be one of the 32-bit ones, as
        // all callers pass.
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // A linear congruential generator; unsigned overflow supplies the modulus of 2^32. Its
            // low bits repeat quickly, so the noise below is taken from the top eight.
            noise = noise * 1664525u + 1013904223u;
            const double t = std::sin(x * 0.05) * 40.0 + std::cos(y * 0.07) * 40.0;
            // The two waves add up to between -80 and 80, so red stays between 48 and 208 and
            // changes without jumps, while green and blue wrap at 256.
            const int r = int(128 + t) & 0xff;
            const int g = (x * 3 + y) & 0xff;
            const int b = (x % 17 == 0) ? int(noise >> 24) : (y * 5) & 0xff;
            // RGB32 expects an opaque alpha byte. In other formats alpha climbs by 7 per pixel and
            // wraps: x = 36 in row 0 gives 252, x = 37 gives 259 - 256 = 3.
            const int a = format == QImage::Format_RGB32 ? 255 : int((x + 2 * y) * 7 & 0xff);
            line[x] = qRgba(r, g, b, a);
        }
    }
    return image;
}

// An empty array means that writing failed; the reason is in error if the caller passed one. No
// cancel flag and no progress callback are given.
QByteArray encode(const QImage &image, QString *error = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writePng(image, &buffer, nullptr, {}, error))
        return QByteArray();
    return buffer.data();
}

// Returns a null image if the bytes cannot be read, which callers have to check before comparing
// pixels.
QImage decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

// Accepts the first `room` bytes, then refuses every write.
class FullDevice : public QIODevice
{
public:
    explicit FullDevice(qint64 room)
        : m_room(room)
    {
        // Opened at once, so that a failing write is due to the missing room and not to a closed
        // device.
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        // A block that does not fit is refused whole, with nothing taken from the room. The error
        // string is what writePng() is expected to pass on to its caller.
        if (size > m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

} // namespace

class TestPngWriter : public QObject
{
    Q_OBJECT

private slots:
    void decodesToSamePixels_data();
    void decodesToSamePixels();
    void premultipliedIsWrittenStraight();
    void noLargerThanQtsOwn();
    void progressRunsToHundred();
    void cancelledOrFailedWritesAreReported();
};

void TestPngWriter::decodesToSamePixels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    // Covers a single pixel, very narrow and very flat pictures, odd sizes, and one of more than a
    // million pixels.
    const QSize sizes[] = {QSize(1, 1), QSize(3, 7), QSize(257, 129), QSize(1000, 3),
        QSize(1, 1000), QSize(641, 2053)};
    for (const QSize &size : sizes) {
        QTest::addRow("RGB32 %dx%d", size.width(), size.height())
            << size << int(QImage::Format_RGB32);
        QTest::addRow("ARGB32 %dx%d", size.width(), size.height())
            << size << int(QImage::Format_ARGB32);
    }
}

void TestPngWriter::decodesToSamePixels()
{
    QFETCH(QSize, size);
    QFETCH(int, format);
    const QImage image = testImage(size, QImage::Format(format));
    QString error;
    const QByteArray bytes = encode(image, &error);
    QVERIFY2(!bytes.isEmpty(), qPrintable(error));
    const QImage read = decode(bytes);
    QVERIFY(!read.isNull());
    QCOMPARE(read.size(), size);
    // An opaque source must come back without an alpha channel, not merely with every alpha at
    // 255.
    QCOMPARE(read.hasAlphaChannel(), image.hasAlphaChannel());
    // The reader chooses its own format, so the result is converted back before the bytes are
    // compared. Going row by row lets the failure name the first row that differs.
    const QImage same = read.convertToFormat(QImage::Format(format));
    for (int y = 0; y < size.height(); ++y) {
        if (std::memcmp(same.constScanLine(y), image.constScanLine(y), size_t(size.width()) * 4))
            QFAIL(qPrintable(QString("row %1 differs").arg(y)));
    }
}

void TestPngWriter::premultipliedIsWrittenStraight()
{
    const QImage image = testImage(QSize(77, 55), QImage::Format_ARGB32_Premultiplied);
    // PNG stores colours not multiplied by alpha. Both sides are converted to ARGB32, so the
    // written values must equal Qt's own conversion of the source.
    const QImage read = decode(encode(image));
    QCOMPARE(
        read.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
}

// A rendered picture, as exports make them: within 10 % of Qt's own PNG.
void TestPngWriter::noLargerThanQtsOwn()
{
    TaskManager manager(4);
    ZoruvorServices::setTaskManager(&manager);
    const QImage image = renderDefaultPicture(QSize(960, 540), 60000);
    // Cleared before the first check, because a failing QVERIFY leaves the function at once and
    // the manager is a local object.
    ZoruvorServices::setTaskManager(nullptr);
    QVERIFY(!image.isNull());

    QBuffer qt;
    qt.open(QIODevice::WriteOnly);
    QVERIFY(QImageWriter(&qt, "png").write(image));
    const QByteArray ours = encode(image);
    QVERIFY(!ours.isEmpty());
    qInfo("ours %d bytes, Qt's %d bytes", int(ours.size()), int(qt.data().size()));
    QVERIFY(ours.size() <= qt.data().size() * 1.10);
    QCOMPARE(decode(ours), image);
}

void TestPngWriter::progressRunsToHundred()
{
    const QImage image = testImage(QSize(300, 3000), QImage::Format_RGB32);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QList<int> values;
    QVERIFY(writePng(image, &buffer, nullptr, [&values](int p) { values.append(p); }));
    QVERIFY(!values.isEmpty());
    QCOMPARE(values.last(), 100);
    // Strictly rising: a repeated percentage counts as an error, just like a falling one.
    for (int i = 1; i < values.size(); ++i)
        QVERIFY(values.at(i) > values.at(i - 1));
}

void TestPngWriter::cancelledOrFailedWritesAreReported()
{
    const QImage image = testImage(QSize(400, 1200), QImage::Format_RGB32);
    QString error;

    // Set before the call, so the write must stop without a progress report having triggered it.
    std::atomic<bool> cancel {true};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(!writePng(image, &buffer, &cancel, {}, &error));
    QVERIFY(!error.isEmpty());

    // Cancelled halfway, from the progress report.
    cancel = false;
    error.clear();
    QBuffer half;
    half.open(QIODevice::WriteOnly);
    // The callback raises the flag from 50 on, so the flag has to be read again during the work
    // and not only at the start.
    QVERIFY(!writePng(
        image, &half, &cancel, [&cancel](int p) { cancel = p >= 50; }, &error));
    QVERIFY(!error.isEmpty());

    // The signature and header chunk of a PNG take 33 bytes: with 0 not even these fit, with 40
    // they do, and 20000 runs out later. The device's own message must arrive in each case.
    for (const qint64 room : {qint64(0), qint64(40), qint64(20000)}) {
        error.clear();
        FullDevice full(room);
        QVERIFY(!writePng(image, &full, nullptr, {}, &error));
        QCOMPARE(error, QStringLiteral("No space left on device"));
    }

    error.clear();
    // The buffer is still open for writing, so the null image alone is the reason for the refusal.
    // The last case reverses this: a valid image and a device opened only for reading.
    QVERIFY(!writePng(QImage(), &buffer, nullptr, {}, &error));
    QVERIFY(!error.isEmpty());
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    QVERIFY(!writePng(image, &readOnly, nullptr, {}, &error));
}

// QImage and the image reader and writer work without a GUI application, so this test needs no
// display.
QTEST_GUILESS_MAIN(TestPngWriter)
#include "tst_pngwriter.moc"
