/*
 * Copies the colour settings and borrows the table, which must outlive the mapper; the lookups
 * themselves are inline in the class.
 */
#include "engine/ColorMapper.h"

namespace ZoruvorUtils {

ColorMapper::ColorMapper(
    const uint *table, int size, uint insideColor, const ColorSettings &settings)
    : table(table)
    , tableSize(size)
    , insideColor(insideColor)
    , mirrored(settings.mirrored)
    , reversed(settings.reversed)
    , scale(settings.scale)
    , offset(settings.offset)
{ }

} // namespace ZoruvorUtils
