#include "gallery/GifScan.h"

#include <algorithm>

namespace {

int le16(const QByteArray &bytes, int at)
{
    return int(quint8(bytes[at])) | (int(quint8(bytes[at + 1])) << 8);
}

// The size of a colour table announced by flags, 0 when there is none.
int colourTableBytes(int flags)
{
    return (flags & 0x80) ? 3 * (1 << ((flags & 7) + 1)) : 0;
}

// Skips a chain of data sub-blocks (each a length byte and that many bytes,
// ended by a zero length).
int skipSubBlocks(const QByteArray &bytes, int at)
{
    while (at < bytes.size()) {
        const int length = quint8(bytes[at++]);
        if (length == 0)
            break;
        at += length;
    }
    return at;
}

} // namespace

bool GifScan::largestSide(const QByteArray &bytes, int *side)
{
    if (bytes.size() < 13 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")))
        return false;
    int largest = std::max(le16(bytes, 6), le16(bytes, 8));
    int at = 13 + colourTableBytes(quint8(bytes[10]));
    // Walk the blocks; data that ends early ends the walk, as it ends the
    // decoding.
    while (at < bytes.size()) {
        const int block = quint8(bytes[at++]);
        if (block == 0x3b) // trailer
            break;
        if (block == 0x21) { // extension: a label, then sub-blocks
            at = skipSubBlocks(bytes, at + 1);
        } else if (block == 0x2c) { // image descriptor
            if (at + 9 > bytes.size())
                break;
            const int left = le16(bytes, at);
            const int top = le16(bytes, at + 2);
            const int width = le16(bytes, at + 4);
            const int height = le16(bytes, at + 6);
            largest = std::max({largest, left + width, top + height});
            at += 9 + colourTableBytes(quint8(bytes[at + 8]));
            at = skipSubBlocks(bytes, at + 1); // past the code size, the data
        } else {
            break;
        }
    }
    *side = largest;
    return true;
}
