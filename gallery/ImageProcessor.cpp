/*
 * Decodes encoded picture bytes under fixed limits and fits the result into the thumbnail box.
 * start() hands the stored bytes to process(), which passes the result of decode() to
 * scaleToThumbnail(). decode() orders its checks by cost: byte count, detected format, declared
 * size, then the pixels. A refusal travels on as a null image, with its reason only in the
 * optional error text.
 */
#include "gallery/ImageProcessor.h"

#include "gallery/GifScan.h"

#include <QBuffer>
#include <QImageReader>

const QSize ImageProcessor::ThumbnailSize(128, 96);

ImageProcessor::ImageProcessor(const QByteArray &data, QObject *parent)
    : QObject(parent)
    , m_data(data)
{ }

ImageProcessor::~ImageProcessor() = default;

QImage ImageProcessor::decode(const QByteArray &bytes, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return QImage();
    };
    if (error)
        error->clear();
    if (bytes.isEmpty())
        return fail(tr("The picture is empty."));
    if (bytes.size() > MaxBytes)
        return fail(tr("The picture is too large."));

    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return fail(tr("The picture cannot be read."));
    // The reader keeps a pointer to the buffer, so the buffer is declared first and outlives it.
    QImageReader reader(&buffer);
    // The content decides, never a name or a header the server sent.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QByteArray format = reader.format().toLower();
    if (format != "jpeg" && format != "png" && format != "gif")
        return fail(tr("The data is not a JPEG, PNG or GIF picture."));

    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return fail(tr("The picture has no valid size."));
    // Both limits are needed: 8192 x 2048 is exactly 16,777,216 pixels and passes, while 8192 x
    // 8192 passes the side test but not the pixel test.
    if (size.width() > MaxSide || size.height() > MaxSide
        || qint64(size.width()) * size.height() > MaxPixels)
        return fail(
            tr("The picture's size %1 x %2 is too large.").arg(size.width()).arg(size.height()));

    // Qt's GIF reader may make its canvas from any size the file declares.
    int gifSide = 0;
    // The largest side is squared because the canvas may be square: a 5000 x 100 GIF passed the
    // test above, but 25,000,000 pixels is refused here.
    if (format == "gif"
        && (!GifScan::largestSide(bytes, &gifSide) || gifSide > MaxSide
            || qint64(gifSide) * gifSide > MaxPixels))
        return fail(tr("The picture declares a size that is too large."));

    QImage image;
    if (!reader.read(&image) || image.isNull())
        return fail(tr("The picture is damaged: %1").arg(reader.errorString()));
    // A header that lied about the size must not let a larger picture by.
    if (image.width() > MaxSide || image.height() > MaxSide
        || qint64(image.width()) * image.height() > MaxPixels)
        return fail(
            tr("The picture's size %1 x %2 is too large.").arg(image.width()).arg(image.height()));
    return image;
}

QImage ImageProcessor::scaleToThumbnail(const QImage &image)
{
    if (image.isNull())
        return QImage();
    QImage scaled = image.scaled(ThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A 400 x 200 picture becomes 128 x 64 and gets the offset (0, 16).
    scaled.setOffset(QPoint((ThumbnailSize.width() - scaled.width()) / 2,
        (ThumbnailSize.height() - scaled.height()) / 2));
    return scaled;
}

QImage ImageProcessor::process(const QByteArray &bytes, QString *error)
{
    return scaleToThumbnail(decode(bytes, error));
}

QImage ImageProcessor::start()
{
    return process(m_data);
}
