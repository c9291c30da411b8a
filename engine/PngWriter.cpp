#include "engine/PngWriter.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PngWriter", text);
}

// The window of deflate: a band is primed with this much of what precedes it.
constexpr int DictionaryBytes = 32768;
// A band is at least this large, so that restarting the compressor costs
// little of the ratio, and there are a few bands per core to share out.
constexpr qint64 MinBandBytes = 128 * 1024;
constexpr int BandsPerThread = 4;
// Room before a band's deflate stream for the zlib header.
constexpr size_t CompressedFront = 2;

bool cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Rows in PNG byte order, filtered the way the common encoders do it: for
// every row the filter whose output has the smallest sum of absolute values.
class RowFilter
{
public:
    RowFilter(const QImage &image, bool alpha)
        : m_image(image)
        , m_channels(alpha ? 4 : 3)
        , m_rowBytes(size_t(image.width()) * size_t(m_channels))
        , m_current(m_rowBytes)
        , m_previous(m_rowBytes)
    { }

    size_t filteredRowBytes() const { return m_rowBytes + 1; }

    // Writes row y, filtered against row y - 1, to out (filteredRowBytes()).
    void writeRow(int y, unsigned char *out)
    {
        if (y == m_lastRow + 1 && m_lastRow >= 0) {
            m_current.swap(m_previous);
        } else if (y > 0) {
            unpack(y - 1, m_previous.data());
        } else {
            std::fill(m_previous.begin(), m_previous.end(), 0);
        }
        unpack(y, m_current.data());
        m_lastRow = y;
        const unsigned char *row = m_current.data();
        const unsigned char *up = m_previous.data();

        // The five candidates' sums in one pass.
        std::uint64_t sums[5] = {0, 0, 0, 0, 0};
        const size_t bpp = size_t(m_channels);
        for (size_t i = 0; i < bpp; ++i) {
            const int x = row[i];
            const int b = up[i];
            sums[0] += magnitude(x);
            sums[1] += magnitude(x);
            sums[2] += magnitude(x - b);
            sums[3] += magnitude(x - b / 2);
            sums[4] += magnitude(x - b);
        }
        for (size_t i = bpp; i < m_rowBytes; ++i) {
            const int x = row[i];
            const int a = row[i - bpp];
            const int b = up[i];
            const int c = up[i - bpp];
            sums[0] += magnitude(x);
            sums[1] += magnitude(x - a);
            sums[2] += magnitude(x - b);
            sums[3] += magnitude(x - ((a + b) >> 1));
            sums[4] += magnitude(x - paeth(a, b, c));
        }
        unsigned bestType = 0;
        for (unsigned type = 1; type <= 4; ++type) {
            if (sums[type] < sums[bestType])
                bestType = type;
        }
        out[0] = static_cast<unsigned char>(bestType);
        if (bestType == 0)
            std::memcpy(out + 1, row, m_rowBytes);
        else
            filter(bestType, row, up, out + 1);
    }

private:
    void unpack(int y, unsigned char *out) const
    {
        const QRgb *line = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
        const int width = m_image.width();
        if (m_channels == 3) {
            for (int x = 0; x < width; ++x) {
                const QRgb p = line[x];
                out[0] = static_cast<unsigned char>(qRed(p));
                out[1] = static_cast<unsigned char>(qGreen(p));
                out[2] = static_cast<unsigned char>(qBlue(p));
                out += 3;
            }
        } else {
            for (int x = 0; x < width; ++x) {
                const QRgb p = line[x];
                out[0] = static_cast<unsigned char>(qRed(p));
                out[1] = static_cast<unsigned char>(qGreen(p));
                out[2] = static_cast<unsigned char>(qBlue(p));
                out[3] = static_cast<unsigned char>(qAlpha(p));
                out += 4;
            }
        }
    }

    // |v| of a filtered byte read as a signed one.
    static unsigned magnitude(int difference)
    {
        const unsigned v = unsigned(difference) & 0xffu;
        return v < 128 ? v : 256 - v;
    }

    static int paeth(int a, int b, int c)
    {
        // |p - a|, |p - b| and |p - c| for p = a + b - c.
        const int pa = std::abs(b - c);
        const int pb = std::abs(a - c);
        const int pc = std::abs(a + b - 2 * c);
        return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
    }

    // Sub, Up, Average and Paeth of the PNG format.
    void filter(
        unsigned type, const unsigned char *row, const unsigned char *up, unsigned char *out) const
    {
        const size_t bpp = size_t(m_channels);
        const size_t n = m_rowBytes;
        switch (type) {
        case 1:
            for (size_t i = 0; i < bpp; ++i)
                out[i] = row[i];
            for (size_t i = bpp; i < n; ++i)
                out[i] = static_cast<unsigned char>(row[i] - row[i - bpp]);
            break;
        case 2:
            for (size_t i = 0; i < n; ++i)
                out[i] = static_cast<unsigned char>(row[i] - up[i]);
            break;
        case 3:
            for (size_t i = 0; i < bpp; ++i)
                out[i] = static_cast<unsigned char>(row[i] - up[i] / 2);
            for (size_t i = bpp; i < n; ++i)
                out[i] = static_cast<unsigned char>(row[i] - (row[i - bpp] + up[i]) / 2);
            break;
        default:
            for (size_t i = 0; i < bpp; ++i)
                out[i] = static_cast<unsigned char>(row[i] - up[i]);
            for (size_t i = bpp; i < n; ++i)
                out[i]
                    = static_cast<unsigned char>(row[i] - paeth(row[i - bpp], up[i], up[i - bpp]));
            break;
        }
    }

    const QImage &m_image;
    const int m_channels;
    const size_t m_rowBytes;
    std::vector<unsigned char> m_current;
    std::vector<unsigned char> m_previous;
    int m_lastRow = -1;
};

struct Band
{
    int firstRow = 0;
    int rows = 0;
    // The band's deflate stream at offset CompressedFront, with room for
    // the zlib header before it and the checksum after it (not zeroed:
    // every byte sent is written first).
    std::unique_ptr<unsigned char[]> compressed;
    size_t compressedSize = 0;
    uLong adler = 1;
    uLong length = 0; // filtered bytes
    // The last DictionaryBytes of the filtered band, which prime the next
    // band's compressor; set (maybe empty) once the band is filtered.
    std::vector<unsigned char> tail;
    bool filtered = false;
    bool done = false;
    bool failed = false;
};

// Hands a band's filtered tail to the next band.
struct BandLink
{
    std::mutex &mutex;
    std::condition_variable &changed;
};

// Filters and deflates one band into band.compressed: a raw deflate stream
// ending on a byte boundary (sync flush), or with the final block for the
// last band.
bool compressBand(const QImage &image, bool alpha, Band &band, Band *previous, bool last,
    const std::atomic<bool> *cancel, const BandLink &link)
{
    RowFilter filter(image, alpha);
    const size_t size = size_t(band.rows) * filter.filteredRowBytes();
    const std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[size]);
    bool complete = bool(data);
    for (int k = 0; complete && k < band.rows; ++k) {
        complete = !cancelled(cancel);
        if (complete)
            filter.writeRow(band.firstRow + k, data.get() + size_t(k) * filter.filteredRowBytes());
    }
    {
        // Published even when cut short, so that the next band never waits
        // for ever.
        std::lock_guard<std::mutex> lock(link.mutex);
        if (complete) {
            const size_t n = std::min<size_t>(size, DictionaryBytes);
            band.tail.assign(data.get() + size - n, data.get() + size);
        }
        band.filtered = true;
        link.changed.notify_all();
    }
    if (!complete)
        return false;
    band.length = uLong(size);
    band.adler = adler32(1L, data.get(), uInt(size));

    // What precedes the band primes the window; the previous band is taken
    // before this one and filtered without waiting, so it comes soon.
    std::vector<unsigned char> dictionary;
    if (previous) {
        std::unique_lock<std::mutex> lock(link.mutex);
        link.changed.wait(lock, [previous] { return previous->filtered; });
        dictionary = previous->tail;
    }

    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // Level and strategy of the common PNG encoders.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK)
        return false;
    if (!dictionary.empty())
        deflateSetDictionary(&stream, dictionary.data(), uInt(dictionary.size()));
    const size_t bound = deflateBound(&stream, uLong(size)) + 16;
    band.compressed.reset(new (std::nothrow) unsigned char[CompressedFront + bound + 4]);
    if (!band.compressed) {
        deflateEnd(&stream);
        return false;
    }
    stream.next_in = data.get();
    stream.avail_in = uInt(size);
    stream.next_out = band.compressed.get() + CompressedFront;
    stream.avail_out = uInt(bound);
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok = last ? result == Z_STREAM_END : (result == Z_OK && stream.avail_in == 0);
    band.compressedSize = bound - stream.avail_out;
    deflateEnd(&stream);
    return ok;
}

class ChunkWriter
{
public:
    explicit ChunkWriter(QIODevice *device)
        : m_device(device)
    { }

    bool write(const char type[4], const unsigned char *data, size_t size)
    {
        unsigned char head[8];
        qToBigEndian<quint32>(quint32(size), head);
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(0L, head + 4, 4);
        if (size > 0)
            crc = crc32(crc, data, uInt(size));
        unsigned char tail[4];
        qToBigEndian<quint32>(quint32(crc), tail);
        return put(head, 8) && (size == 0 || put(data, size)) && put(tail, 4);
    }

    bool put(const unsigned char *data, size_t size)
    {
        return m_device->write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
    }

private:
    QIODevice *m_device;
};

} // namespace

bool writePng(const QImage &source, QIODevice *device, const std::atomic<bool> *cancel,
    const std::function<void(int percent)> &progress, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (source.isNull() || source.width() < 1 || source.height() < 1)
        return fail(tr("There is no picture to save."));
    if (!device || !device->isWritable())
        return fail(tr("The file is not open for writing."));

    const bool alpha = source.hasAlphaChannel();
    // 32-bit pixels in memory, straight (not premultiplied) alpha.
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage image = source.format() == format ? source : source.convertToFormat(format);
    if (image.isNull())
        return fail(tr("Not enough memory to perform operation."));

    const int width = image.width();
    const int height = image.height();
    const qint64 rowBytes = qint64(width) * (alpha ? 4 : 3) + 1;
    const int threads = std::max(1, int(std::thread::hardware_concurrency()));
    const int rowsByBytes = int(std::max<qint64>(1, MinBandBytes / rowBytes));
    const int rowsByThreads = std::max(1, height / (threads * BandsPerThread));
    const int bandRows = std::max(rowsByBytes, rowsByThreads);
    std::vector<Band> bands;
    for (int y = 0; y < height; y += bandRows) {
        Band band;
        band.firstRow = y;
        band.rows = std::min(bandRows, height - y);
        bands.push_back(std::move(band));
    }
    const int bandCount = int(bands.size());

    ChunkWriter out(device);
    static const unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    unsigned char header[13];
    qToBigEndian<quint32>(quint32(width), header);
    qToBigEndian<quint32>(quint32(height), header + 4);
    header[8] = 8; // bits per channel
    header[9] = alpha ? 6 : 2; // RGBA or RGB
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering
    header[12] = 0; // no interlace
    if (!out.put(signature, 8) || !out.write("IHDR", header, sizeof header))
        return fail(device->errorString());
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        unsigned char physical[9];
        qToBigEndian<quint32>(quint32(image.dotsPerMeterX()), physical);
        qToBigEndian<quint32>(quint32(image.dotsPerMeterY()), physical + 4);
        physical[8] = 1; // per metre
        if (!out.write("pHYs", physical, sizeof physical))
            return fail(device->errorString());
    }

    // Workers take bands in order, at most a few ahead of the writer, so
    // that a slow device does not make the compressed bands pile up.
    std::mutex mutex;
    std::condition_variable changed;
    int nextBand = 0;
    int written = 0;
    bool stopping = false;
    const int lead = threads * 2;
    const BandLink link {mutex, changed};
    auto work = [&]() {
        for (;;) {
            int index;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock,
                    [&] { return stopping || nextBand >= bandCount || nextBand < written + lead; });
                if (stopping || nextBand >= bandCount)
                    return;
                index = nextBand++;
            }
            Band &band = bands[size_t(index)];
            Band *const previous = index > 0 ? &bands[size_t(index - 1)] : nullptr;
            const bool ok
                = compressBand(image, alpha, band, previous, index == bandCount - 1, cancel, link);
            std::lock_guard<std::mutex> lock(mutex);
            band.failed = !ok;
            band.done = true;
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    const int poolSize = std::min(threads, bandCount);
    for (int i = 0; i < poolSize; ++i) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error &) {
            break; // fewer threads: the ones there are (or this one) do the work
        }
    }

    auto finishPool = [&]() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            changed.notify_all();
        }
        for (std::thread &t : pool)
            t.join();
    };

    static const unsigned char zlibHeader[2] = {0x78, 0x9c};
    uLong adler = 1;
    int reported = -1;
    QString failure;
    for (int i = 0; i < bandCount; ++i) {
        Band &band = bands[size_t(i)];
        if (pool.empty()) {
            Band *const previous = i > 0 ? &bands[size_t(i - 1)] : nullptr;
            band.failed
                = !compressBand(image, alpha, band, previous, i == bandCount - 1, cancel, link);
            band.done = true;
        } else {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&band] { return band.done; });
        }
        if (cancelled(cancel)) {
            failure = tr("Saving was cancelled.");
            break;
        }
        if (band.failed) {
            failure = tr("The picture could not be compressed.");
            break;
        }
        unsigned char *data = band.compressed.get() + CompressedFront;
        size_t size = band.compressedSize;
        if (i == 0) {
            data -= 2;
            size += 2;
            std::memcpy(data, zlibHeader, 2);
        }
        if (i == bandCount - 1) {
            adler = adler32_combine(adler, band.adler, z_off_t(band.length));
            qToBigEndian<quint32>(quint32(adler), data + size);
            size += 4;
        } else {
            adler = adler32_combine(adler, band.adler, z_off_t(band.length));
        }
        const bool ok = out.write("IDAT", data, size);
        band.compressed.reset();
        {
            std::lock_guard<std::mutex> lock(mutex);
            written = i + 1;
            changed.notify_all();
        }
        if (!ok) {
            failure = device->errorString();
            if (failure.isEmpty())
                failure = tr("The file could not be written.");
            break;
        }
        const int percent = int(qint64(i + 1) * 100 / bandCount);
        if (progress && percent != reported) {
            reported = percent;
            progress(percent);
        }
    }
    finishPool();
    if (!failure.isEmpty())
        return fail(failure);
    if (!out.write("IEND", nullptr, 0))
        return fail(device->errorString());
    return true;
}
