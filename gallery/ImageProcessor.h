#ifndef IMAGEPROCESSOR_H
#define IMAGEPROCESSOR_H

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

// Turns the downloaded bytes of a gallery thumbnail into the picture the
// grid shows: decoded, then scaled to fit 128 x 96 pixels. The bytes come
// from the network, so they are checked before anything is decoded: only
// JPEG, PNG and GIF (recognised by their content), no more than MaxBytes,
// and dimensions read from the header and bounded before the pixels are
// allocated. Everything runs on the processor's own copy of the bytes, so
// it is safe on a worker thread.
class ImageProcessor : public QObject
{
    Q_OBJECT

public:
    // The box a thumbnail is scaled to fit.
    static const QSize ThumbnailSize;
    // The largest input taken, in bytes.
    static constexpr int MaxBytes = 4 * 1024 * 1024;
    // The largest picture decoded, on either side and in pixels.
    static constexpr int MaxSide = 8192;
    static constexpr qint64 MaxPixels = 4096LL * 4096LL;

    explicit ImageProcessor(const QByteArray &data, QObject *parent = nullptr);
    ~ImageProcessor() override;

    // The pure decoder: bytes in, picture out, nothing else touched. A null
    // image when the bytes are refused or hold no picture; error then says
    // why.
    static QImage decode(const QByteArray &bytes, QString *error = nullptr);
    // Scales to the largest size that fits ThumbnailSize, keeping the aspect
    // ratio (smaller pictures are enlarged), with the offset that would
    // centre it in that box. A null image stays null.
    static QImage scaleToThumbnail(const QImage &image);
    // decode() then scaleToThumbnail().
    static QImage process(const QByteArray &bytes, QString *error = nullptr);

    QByteArray data() const { return m_data; }

public slots:
    QImage start();

private:
    const QByteArray m_data;
};

#endif // IMAGEPROCESSOR_H
