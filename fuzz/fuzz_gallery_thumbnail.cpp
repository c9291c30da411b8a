// The gallery's thumbnail decoder: what it decodes stays within its bounds,
// and written as PNG it decodes again to the same pixels.

#include "FuzzSupport.h"

#include "gallery/ImageProcessor.h"

#include <QBuffer>
#include <QImage>

FUZZ_INITIALIZE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const QImage image = ImageProcessor::decode(Fuzz::bytes(data, size), &error);
    // A null image is how decode refuses its input, and a refusal must come with an error text.
    if (image.isNull()) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(
        image.width() <= ImageProcessor::MaxSide && image.height() <= ImageProcessor::MaxSide);
    // The product is widened first, because two large sides can overflow an int: 65536 by 65536 is
    // 2 to the power 32.
    FUZZ_CHECK(qint64(image.width()) * image.height() <= ImageProcessor::MaxPixels);
    // Image comparison also depends on the pixel format, so both sides are brought to the same one
    // before they are compared.
    const QImage first = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray png;
    QBuffer buffer(&png);
    FUZZ_CHECK(buffer.open(QIODevice::WriteOnly) && first.save(&buffer, "PNG"));
    const QImage again = ImageProcessor::decode(png, &error);
    // The PNG passes through the same decoder, so an accepted picture must be accepted again.
    FUZZ_CHECK(!again.isNull());
    FUZZ_CHECK(again.convertToFormat(QImage::Format_ARGB32) == first);
    const QImage thumbnail = ImageProcessor::scaleToThumbnail(again);
    FUZZ_CHECK(thumbnail.width() <= ImageProcessor::ThumbnailSize.width()
        && thumbnail.height() <= ImageProcessor::ThumbnailSize.height());
    return 0;
}
