#ifndef GIFSCAN_H
#define GIFSCAN_H

#include <QByteArray>

// Reads the sizes a GIF declares (its logical screen and every frame's
// extent) without decoding it. Qt's GIF reader reports one size but may
// allocate its canvas from the others (a 6400 x 58 picture decoded as
// 6400 x 6400), so a bound on the picture must hold for all of them.
namespace GifScan {

// The largest side of the logical screen and of any frame's extent (its
// offset plus its size); false when the bytes are not a GIF.
bool largestSide(const QByteArray &bytes, int *side);

} // namespace GifScan

#endif // GIFSCAN_H
