#ifndef IMAGEFILEWRITER_H
#define IMAGEFILEWRITER_H

#include <QByteArray>
#include <QImage>
#include <QString>

#include <atomic>
#include <functional>

// Encodes one image into a file so that the file either lands whole or
// stays as it was: the bytes go to a save file that replaces the old one
// only after the last of them was written, and every failed write, a full
// disk's included, ends the encoding with the reason. It runs on any
// thread; a raised cancel flag stops it at the next write, leaving no
// partial file.
class ImageFileWriter
{
public:
    struct Target
    {
        QString fileName;
        QByteArray format; // an image writer's format name, "png", "jpeg", ...
        int quality = -1; // as QImageWriter, -1 for the format's default
        int compression = -1;
    };
    // Percent done, 0 to 100; -1 while the amount is not known.
    using Progress = std::function<void(int percent)>;

    enum class Result { Written, Failed, Cancelled };

    // Writes image to target; on Failed *error tells why (when error is
    // given). Progress may be called on the calling thread at any write.
    static Result write(const QImage &image, const Target &target,
        const std::atomic<bool> *cancel = nullptr, const Progress &progress = Progress(),
        QString *error = nullptr);
};

#endif // IMAGEFILEWRITER_H
