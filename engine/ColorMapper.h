#ifndef COLORMAPPER_H
#define COLORMAPPER_H

#include "engine/ZoruvorTypes.h"

#include <QtGlobal>

#include <limits>

namespace ZoruvorUtils {

// Maps a sample value to an entry of a colour table, or to the inside colour,
// following a ColorSettings. Built for one drawing call; the table is borrowed.
class ColorMapper
{
public:
    ColorMapper(const uint *table, int size, uint insideColor, const ColorSettings &settings);

    uint map(double value) const
    {
        // Without a usable table every value takes the inside colour rather than
        // reading out of bounds.
        if (value == 0.0 || !hasTable())
            return insideColor;
        return table[index(value)];
    }

    // Whether the table can be read at all; the mirrored period must fit an int.
    bool hasTable() const { return table && tableSize >= 1 && tableSize <= (1 << 29); }

    const uint *table;
    int tableSize;
    uint insideColor;
    bool mirrored;
    bool reversed;
    double scale;
    double offset;

private:
    // The table index of a value other than 0.0; always inside 0..tableSize - 1.
    int index(double value) const
    {
        const int period = mirrored ? 2 * tableSize : tableSize;
        const double t = mirrored ? value * scale + 2.0 * offset : value * scale + offset;
        const double product = double(tableSize) * t;
        // A NaN or a product outside the int range counts as INT_MIN; converting
        // such a double to int directly would be undefined.
        const int i = (product >= -2147483648.0 && product < 2147483648.0)
            ? int(product)
            : std::numeric_limits<int>::min();
        int r;
        if ((period & (period - 1)) == 0) {
            r = i & (period - 1); // the non-negative remainder by a power of two
        } else {
            r = i % period;
            if (r < 0)
                r += period;
        }
        if (r >= tableSize)
            r = period - 1 - r; // only when mirrored
        if (reversed)
            r = tableSize - 1 - r;
        return r;
    }
};

} // namespace ZoruvorUtils

#endif // COLORMAPPER_H
