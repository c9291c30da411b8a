#ifndef STREAMREADERS_H
#define STREAMREADERS_H

#include "engine/ZoruvorTypes.h"

#include <QByteArray>
#include <QString>

class QDataStream;
class QIODevice;

// Careful readers for files that may be damaged or hostile: every count and
// length is checked against the bytes the stream still holds before anything
// is allocated. They expect the stream to run over a random-access device
// (a QBuffer over data read whole). Each returns false, with the stream's
// status set, when the data do not hold what they claim. The document format
// (engine/ZoruvorDocument.h) and the data files are read with them.
namespace ZoruvorDocument {

// Bytes left to read on the stream's device.
qint64 bytesLeft(const QDataStream &stream);

// Reads the whole device, but no more than limit bytes: memory grows with
// what the device holds, never with the limit. *tooLarge tells whether
// there was more.
QByteArray readAtMost(QIODevice *device, qint64 limit, bool *tooLarge);

// Writes until all of data is written or the device reports an error: a
// short write (a disk that fills up) is tried again, so that the error and
// its reason are known.
bool writeAll(QIODevice *device, const QByteArray &data);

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

#endif // STREAMREADERS_H
