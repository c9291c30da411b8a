#ifndef JPEGBYTES_H
#define JPEGBYTES_H

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// A plain picture of one colour as JPEG file bytes, for uploads and gallery
// replies.
inline QByteArray jpegBytes(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

#endif // JPEGBYTES_H
