// A GIF may declare other sizes than the one Qt reports before decoding;
// the thumbnail decoder bounds them all before any pixel is allocated.

#include "gallery/GifScan.h"
#include "gallery/ImageProcessor.h"

#include <QImage>
#include <QtTest>

namespace {

// A frame of 6400 x 0 at row 58 on a 0 x 25 screen: Qt reports 6400 x 58 and
// decodes 6400 x 6400 pixels.
const QByteArray LyingGif = QByteArray::fromHex("474946383961 0000 1900 000000"
                                                "2c 0000 3a00 0019 0000 02 0a 00");

// Qt writes no GIF: a minimal one by hand, a screen, one frame, the trailer.
QByteArray gifOf(const QSize &size)
{
    QByteArray gif = QByteArray("GIF89a");
    auto le16 = [&gif](int v) {
        gif.append(char(v & 0xff));
        gif.append(char((v >> 8) & 0xff));
    };
    le16(size.width());
    le16(size.height());
    gif.append(char(0x80)).append(char(0)).append(char(0)); // two colours
    gif.append(QByteArray::fromHex("000000 ff0000"));
    gif.append(char(0x2c));
    le16(0);
    le16(0);
    le16(size.width());
    le16(size.height());
    gif.append(char(0));
    gif.append(QByteArray::fromHex("02 02 4c01 00")); // one pixel's worth of data
    gif.append(char(0x3b));
    return gif;
}

} // namespace

class TestGifScan : public QObject
{
    Q_OBJECT

private slots:
    void largestSide_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("gif");
        QTest::addColumn<int>("side");
        QTest::newRow("small") << gifOf(QSize(3, 2)) << true << 3;
        QTest::newRow("frame beyond the screen") << LyingGif << true << 6400;
        QTest::newRow("cut short") << LyingGif.left(16) << true << 25;
        QTest::newRow("not a gif") << QByteArray("\x89PNG\r\n\x1a\n....") << false << 0;
    }

    void largestSide()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, gif);
        QFETCH(int, side);
        int found = 0;
        QCOMPARE(GifScan::largestSide(bytes, &found), gif);
        if (gif)
            QCOMPARE(found, side);
    }

    void decoderRefusesWhatQtWouldEnlarge()
    {
        QString error;
        QVERIFY(ImageProcessor::decode(LyingGif, &error).isNull());
        QVERIFY2(error.contains("too large"), qPrintable(error));
        const QImage small = ImageProcessor::decode(gifOf(QSize(3, 2)), &error);
        QCOMPARE(small.size(), QSize(3, 2));
    }
};

QTEST_MAIN(TestGifScan)
#include "tst_gifscan.moc"
