#ifndef ZORUVORDOCUMENT_H
#define ZORUVORDOCUMENT_H

#include "engine/ZoruvorTypes.h"

#include <QString>

class QDataStream;
class QIODevice;

// Careful readers for files that may be damaged or hostile: every count and
// length is checked against the bytes the stream still holds before anything
// is allocated. They expect the stream to run over a random-access device
// (a QBuffer over data read whole). Each returns false, with the stream's
// status set, when the data do not hold what they claim.
// ZoruvorModel::writeModel / readModel (the document format) live in
// ZoruvorDocument.cpp on top of these.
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

// Bytes left to read on the stream's device.
qint64 bytesLeft(const QDataStream &stream);

// Reads the whole device, but no more than limit bytes: memory grows with
// what the device holds, never with the limit. *tooLarge tells whether
// there was more.
QByteArray readAtMost(QIODevice *device, qint64 limit, bool *tooLarge);

// Writes data whole to the file at path through a QSaveFile opened
// unbuffered, so that a failed write is seen and leaves the old file as it
// was. On failure *errorString gets the reason.
bool writeFileWhole(const QString &path, const QByteArray &data, QString *errorString);

bool readString(QDataStream &stream, QString &string);
bool readCurve(QDataStream &stream, QPolygonF &curve);
bool readGradient(QDataStream &stream, Gradient &gradient);
bool readZoruvorType(QDataStream &stream, ZoruvorType &type);
bool readPosition(QDataStream &stream, Position &position);
bool readBookmark(QDataStream &stream, Bookmark &bookmark);
bool readPreset(QDataStream &stream, Preset &preset);

// Whether every double a value holds is a finite number.
bool isFinite(const ZoruvorType &type);
bool isFinite(const Position &position);
bool isFinite(const Gradient &gradient);
bool isFinite(const ColorSettings &mapping);
bool isFinite(const AnimationSettings &settings);
bool isFinite(const AnimationState &state);

} // namespace ZoruvorDocument

#endif // ZORUVORDOCUMENT_H
