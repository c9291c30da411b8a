#ifndef PNGWRITER_H
#define PNGWRITER_H

#include <QString>

#include <atomic>
#include <functional>

class QImage;
class QIODevice;

// Writes the image as a standard PNG (8-bit RGB, or RGBA when the image has
// an alpha channel) to the open device, compressing bands of rows on all
// cores: each band is filtered and deflated on its own (primed with the 32 KiB
// before it) and the bands are joined into one zlib stream, the way parallel
// gzip tools join theirs. Any decoder reads it back to the same pixels; the
// file is about the size of a single-threaded encoder's.
//
// The bands are written in order as they are done, with progress (0 to 100)
// reported on the calling thread. Returns false, with the reason in *error,
// when the image is empty, a write fails or *cancel is set; the device may
// then hold part of a file, which the caller discards.
bool writePng(const QImage &image, QIODevice *device, const std::atomic<bool> *cancel = nullptr,
    const std::function<void(int percent)> &progress = {}, QString *error = nullptr);

#endif // PNGWRITER_H
