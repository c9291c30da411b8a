// Image files land whole or not at all: a full disk, a refused folder or a
// cancel leave the old file as it was and say why.
#include "app/ImageFileWriter.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

namespace {

// Pixels that compress badly, so that every format writes many bytes.
QImage noisyPicture(int width, int height)
{
    // This format keeps each pixel in four bytes, which is what allows a scan line to be treated
    // as an array of QRgb.
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed start value gives the same picture on every run, so file sizes and comparisons can
    // be repeated.
    quint32 state = 12345;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The unsigned multiplication wraps around at 32 bits, which is what scatters the
            // values.
            state = state * 1664525u + 1013904223u;
            // The shift drops the lowest eight bits, which repeat soonest in such a sequence, and
            // leaves 24 bits for red, green and blue. The top byte is set to opaque.
            line[x] = 0xff000000u | (state >> 8);
        }
    }
    return image;
}

} // namespace

// Each test works in a new folder that holds one file with known text. Whether that text is still
// there and whether the folder still has a single entry tells if a write was completed or left no
// trace.
class TestImageFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // The ending names no image format, so the writer has to go by the format it is given.
        m_old = m_dir->filePath(QStringLiteral("picture.img"));
        QFile file(m_old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the old picture");
    }

    // Destroying the temporary folder object deletes the folder with everything a test has left in
    // it.
    void cleanup() { m_dir.reset(); }

    void writesEveryFormat_data()
    {
        QTest::addColumn<QByteArray>("format");
        // TIFF and others may come from plugins that are not installed; such a format gets no row
        // instead of a failure.
        for (const char *format : {"png", "jpeg", "tiff", "bmp", "ppm"}) {
            if (QImageWriter::supportedImageFormats().contains(format))
                QTest::newRow(format) << QByteArray(format);
        }
    }

    void writesEveryFormat()
    {
        QFETCH(QByteArray, format);
        const QImage picture = noisyPicture(97, 61);
        QList<int> reports;
        QString error;
        const ImageFileWriter::Target target {
            m_old, format, format == "jpeg" ? 100 : -1, format == "tiff" ? 1 : -1};
        QCOMPARE(
            ImageFileWriter::write(
                picture, target, nullptr, [&](int percent) { reports.append(percent); }, &error),
            ImageFileWriter::Result::Written);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.last(), 100);
        QImageReader reader(m_old);
        // The file's ending says nothing, so the reader has to look at the content. The format it
        // reports is then the one really written.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), format);
        const QImage back = reader.read();
        QCOMPARE(back.size(), picture.size());
        // JPEG loses detail even at its best quality, so only its size is compared. The others
        // must return every pixel.
        if (format != "jpeg")
            QCOMPARE(back.convertToFormat(QImage::Format_RGB32), picture);
        // Still one file: the picture has replaced the old one and no temporary file is left
        // beside it.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 1);
    }

    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << QByteArray("png");
        QTest::newRow("bmp") << QByteArray("bmp");
        if (QImageWriter::supportedImageFormats().contains("tiff"))
            QTest::newRow("tiff") << QByteArray("tiff");
    }

    // The encoder's whole output would fit a write buffer: the last write
    // is the one that fails, and it must not go unnoticed.
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QByteArray, format);
        const QImage picture = noisyPicture(60, 60); // about 11 KB in every format
        QString error;
        ImageFileWriter::Result result;
        {
            // The picture needs about 60 * 60 * 3 = 10800 bytes, well over this limit of 4096. The
            // limit ends with the block, before the checks that follow.
            FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            result = ImageFileWriter::write(picture, {m_old, format}, nullptr, {}, &error);
        }
        QCOMPARE(result, ImageFileWriter::Result::Failed);
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileBytes(m_old), QByteArray("the old picture"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList {"picture.img"});
    }

    void refusedFolderSaysWhy()
    {
        QString error;
        // The folder "missing" is never created, so there is no place where the file could be
        // opened.
        const QString path = m_dir->filePath(QStringLiteral("missing/picture.png"));
        QCOMPARE(ImageFileWriter::write(noisyPicture(8, 8), {path, "png"}, nullptr, {}, &error),
            ImageFileWriter::Result::Failed);
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(path));
    }

    void cancelLeavesNoPartialFile_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("beforeStart");
        QTest::newRow("before the start") << QByteArray("bmp") << true;
        QTest::newRow("while writing a bitmap") << QByteArray("bmp") << false;
        QTest::newRow("while writing a PNG") << QByteArray("png") << false;
    }

    void cancelLeavesNoPartialFile()
    {
        QFETCH(QByteArray, format);
        QFETCH(bool, beforeStart);
        // The writer gets a pointer to this flag, and the progress function sets it while the
        // write is still running.
        std::atomic<bool> cancel {beforeStart};
        int reports = 0;
        // Cancelled from the first report of progress on, as the progress
        // dialog's button does.
        const auto progress = [&](int percent) {
            ++reports;
            // A report of 100 does not cancel, so the test passes only if the writer reports
            // earlier progress and then looks at the flag again.
            if (percent >= 0 && percent < 100)
                cancel = true;
        };
        // With 240000 pixels the picture is large enough to be reported on before it is finished.
        const QImage picture = noisyPicture(600, 400);
        QCOMPARE(ImageFileWriter::write(picture, {m_old, format}, &cancel, progress),
            ImageFileWriter::Result::Cancelled);
        // A write cancelled beforehand must not report at all; one cancelled on the way has
        // reported at least once.
        QCOMPARE(reports > 0, !beforeStart);
        QCOMPARE(fileBytes(m_old), QByteArray("the old picture"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList {"picture.img"});
    }

    void emptyPictureIsRefused()
    {
        QString error;
        // A default QImage has no pixels. It must be refused before the existing file is replaced,
        // as the check of the old text shows.
        QCOMPARE(ImageFileWriter::write(QImage(), {m_old, "png"}, nullptr, {}, &error),
            ImageFileWriter::Result::Failed);
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileBytes(m_old), QByteArray("the old picture"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The path of the existing file, written anew in init() and used as the target of most writes.
    QString m_old;
};

QTEST_MAIN(TestImageFileWriter)

#include "tst_imagefilewriter.moc"
