#ifndef ZORUVORDOCUMENT_H
#define ZORUVORDOCUMENT_H

#include "engine/ZoruvorTypes.h"

#include <QString>

class QDataStream;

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

// Bytes left to read on the stream's device.
qint64 bytesLeft(const QDataStream &stream);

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
