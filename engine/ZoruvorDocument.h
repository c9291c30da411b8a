#ifndef ZORUVORDOCUMENT_H
#define ZORUVORDOCUMENT_H

#include "engine/StreamReaders.h"
#include "engine/ZoruvorTypes.h"

// The document format: ZoruvorModel::writeModel / readModel
// (engine/DocumentFormat.cpp) write and read it; the careful stream readers
// they rest on are in engine/StreamReaders.h.
namespace ZoruvorDocument {

// The first four bytes of a document, "frac".
constexpr qint32 Magic = 0x66726163;
// Image sizes a document may carry, on either side: what the image size
// fields can hold, 0 included, so every document written can be read back.
constexpr int MinImageSide = 0;
constexpr int MaxImageSide = 9999;

// The document format versions the reader knows: the obsolete format (100),
// the current one (200) and those between, which carry no image size.
constexpr qint32 MinFormatVersion = 1;
constexpr qint32 MaxFormatVersion = 200;

// The calculation depth and detail level the panels and dialogs offer; a
// stored value outside them is brought inside, one that is no number
// becomes the built-in one.
constexpr double MinDepth = 1.5;
constexpr double MaxDepth = 3.5;
constexpr double MinDetail = 0.0;
constexpr double MaxDetail = 3.0;
CalculationSettings boundedCalculationSettings(const CalculationSettings &settings);

} // namespace ZoruvorDocument

#endif // ZORUVORDOCUMENT_H
