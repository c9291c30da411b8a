/*
 * Gives the program's value types equality, a binary form and a registered name for QVariant, and
 * manages the sample buffer of ZoruvorData. Stream writers and readers come in pairs that handle
 * fields in the same order, with tag bytes telling which optional fields follow, so both sides of
 * a pair must change together. Readers signal failure through the stream's status, not through the
 * values they return. Bookmark and Preset are built from the smaller types' operators, so a change
 * to one of those alters their layout too. ZoruvorData either borrows its buffer or owns it, and
 * ownsBuffer decides who frees it.
 */
#include "engine/ZoruvorTypes.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>

// ---------------------------------------------------------------------------
// Comparison

bool fuzzyEqual(double a, double b)
{
    // Infinities are equal only to themselves: the tolerance test alone would
    // reject inf == inf (NaN difference) and accept inf == -inf.
    if (a == b)
        return true;
    if (std::isinf(a) || std::isinf(b))
        return false;
    // The tolerance follows the smaller magnitude. At 1000 it is 1e-9, so a difference of 5e-10 is
    // equal; at 1 it is 1e-12 and the same difference is not. Zero therefore equals nothing but
    // zero, and a NaN fails the test.
    return std::fabs(a - b) <= 1e-12 * std::fmin(std::fabs(a), std::fabs(b));
}

namespace {

// QPointF's own operator== is fuzzy; centres and Julia points are compared
// bit for bit (a NaN is unequal to everything).
bool exactlyEqual(const QPointF &a, const QPointF &b)
{
    return a.x() == b.x() && a.y() == b.y();
}

// The tolerance is absolute here, unlike in fuzzyEqual, so coordinates 0 and 1e-13 match. The
// order of the points counts.
bool curvesEqual(const QPolygonF &a, const QPolygonF &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        // Written as "within" so that a NaN never compares equal.
        if (!(std::fabs(a[i].x() - b[i].x()) <= 1e-12)
            || !(std::fabs(a[i].y() - b[i].y()) <= 1e-12))
            return false;
    }
    return true;
}

} // namespace

// Ignores fields that the current set or exponent mode does not use: two types that are not Julia
// sets are equal whatever their juliaPoint holds. The stream operators leave out the same fields,
// so a value read back still compares equal.
bool operator!=(const ZoruvorType &a, const ZoruvorType &b)
{
    if (a.set != b.set)
        return true;
    // The sets are known to be equal by now, so testing a alone is enough; the exponent checks
    // below rely on their mode in the same way.
    if (a.set == ZoruvorType::Julia && !exactlyEqual(a.juliaPoint, b.juliaPoint))
        return true;
    if (a.exponentMode != b.exponentMode)
        return true;
    if (a.exponentMode == ZoruvorType::Integer && a.integerExponent != b.integerExponent)
        return true;
    if (a.exponentMode == ZoruvorType::Real && !fuzzyEqual(a.realExponent, b.realExponent))
        return true;
    return a.formula != b.formula;
}

bool operator==(const ZoruvorType &a, const ZoruvorType &b)
{
    return !(a != b);
}

bool operator!=(const Position &a, const Position &b)
{
    // An exact centre means that even the smallest move counts as a change. Angles are not
    // wrapped, so 0 and 360 differ.
    return !exactlyEqual(a.center, b.center) || !fuzzyEqual(a.zoom, b.zoom)
        || !fuzzyEqual(a.angle, b.angle);
}

bool operator==(const Position &a, const Position &b)
{
    return !(a != b);
}

bool operator!=(const RenderSettings &a, const RenderSettings &b)
{
    return a.antiAliasing != b.antiAliasing || a.renderMode != b.renderMode
        || !fuzzyEqual(a.renderFactor, b.renderFactor) || !fuzzyEqual(a.cameraZoom, b.cameraZoom);
}

bool operator==(const RenderSettings &a, const RenderSettings &b)
{
    return !(a != b);
}

bool operator!=(const ColorSettings &a, const ColorSettings &b)
{
    return a.mirrored != b.mirrored || a.reversed != b.reversed || !fuzzyEqual(a.scale, b.scale)
        || !fuzzyEqual(a.offset, b.offset);
}

bool operator==(const ColorSettings &a, const ColorSettings &b)
{
    return !(a != b);
}

bool operator!=(const AnimationSettings &a, const AnimationSettings &b)
{
    // The speeds count even while their switch is off, unlike the unused fields of ZoruvorType.
    return a.enabled1 != b.enabled1 || a.enabled2 != b.enabled2 || !fuzzyEqual(a.speed1, b.speed1)
        || !fuzzyEqual(a.speed2, b.speed2);
}

bool operator==(const AnimationSettings &a, const AnimationSettings &b)
{
    return !(a != b);
}

bool operator!=(const CalculationSettings &a, const CalculationSettings &b)
{
    return !fuzzyEqual(a.depth, b.depth) || !fuzzyEqual(a.detail, b.detail);
}

bool operator==(const CalculationSettings &a, const CalculationSettings &b)
{
    return !(a != b);
}

bool operator==(const Gradient &a, const Gradient &b)
{
    return curvesEqual(a.red, b.red) && curvesEqual(a.green, b.green)
        && curvesEqual(a.blue, b.blue);
}

bool operator!=(const Gradient &a, const Gradient &b)
{
    return !(a == b);
}

bool Gradient::isEmpty() const
{
    // One curve without points is enough to make the gradient empty.
    return red.isEmpty() || green.isEmpty() || blue.isEmpty();
}

// ---------------------------------------------------------------------------
// Streams. Integer fields travel as their low byte and come back
// sign-extended; a reader assigns only the fields present in the stream.

namespace {

qint8 lowByte(int value)
{
    // Values from -128 to 127 survive the round trip: -1 travels as 0xff and returns as -1.
    // Outside that range they change, so 200 returns as -56. Going through unsigned keeps the
    // masking well defined for negative values.
    return static_cast<qint8>(static_cast<quint8>(static_cast<unsigned>(value) & 0xffu));
}

int readByte(QDataStream &s)
{
    qint8 value = 0;
    s >> value;
    return value;
}

// A failed read gives 0.0, which looks like any stored zero; the stream's status tells them apart.
double readDouble(QDataStream &s)
{
    double value = 0.0;
    s >> value;
    return value;
}

QPointF readPoint(QDataStream &s)
{
    // Two statements fix the order x, then y. As arguments of one call the reads could run in
    // either order.
    const double x = readDouble(s);
    const double y = readDouble(s);
    return QPointF(x, y);
}

void writePoint(QDataStream &s, const QPointF &p)
{
    // The casts keep a point at 16 bytes even where qreal is float; readCurve counts on that size.
    s << double(p.x()) << double(p.y());
}

void writeCurve(QDataStream &s, const QPolygonF &curve)
{
    // A curve takes 4 + 16n bytes: 4 when it is empty, 52 with three points.
    s << quint32(curve.size());
    for (const QPointF &p : curve)
        writePoint(s, p);
}

// Reads one curve without trusting its point count: nothing is reserved
// beyond what the device can still deliver, and reading stops at the first
// stream error.
bool readCurve(QDataStream &s, QPolygonF &curve)
{
    QIODevice *device = s.device();
    if (!device) {
        s.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    quint32 count = 0;
    s >> count;
    if (s.status() != QDataStream::Ok)
        return false;
    constexpr qint64 pointBytes = 16;
    if (!device->isSequential()) {
        // With 160 bytes left at most 10 points can follow, so a count of 1000 is marked corrupt
        // before reserve() allocates anything. A sequential device cannot tell how much is to
        // come, so there the loop grows the curve point by point.
        if (qint64(count) > device->bytesAvailable() / pointBytes) {
            s.setStatus(QDataStream::ReadCorruptData);
            return false;
        }
        curve.reserve(int(count));
    }
    for (quint32 i = 0; i < count; ++i) {
        const QPointF p = readPoint(s);
        if (s.status() != QDataStream::Ok)
            return false;
        curve.append(p);
    }
    return true;
}

} // namespace

// Qt's colour record, written by hand so that only the RGB and invalid
// forms ever reach a file; they are the bytes Qt writes for those models.
void writeColorRecord(QDataStream &s, const QColor &color)
{
    // Both forms take 11 bytes, one for the model and five values of two, so a reader can pass
    // over the record without knowing the colour.
    if (!color.isValid()) {
        s << qint8(0) << quint16(0xffff) << quint16(0) << quint16(0) << quint16(0) << quint16(0);
        return;
    }
    // Channels are stored with 16 bits: an 8-bit red of 128 becomes 128 * 257 = 32896. Colours of
    // other models are converted to RGB first.
    const QRgba64 c = color.toRgb().rgba64();
    s << qint8(1) << quint16(c.alpha()) << quint16(c.red()) << quint16(c.green())
      << quint16(c.blue()) << quint16(0);
}

QColor readColorRecord(QDataStream &s)
{
    qint8 model = 0;
    quint16 a = 0, c1 = 0, c2 = 0, c3 = 0, c4 = 0;
    // Reads all six fields before looking at the model, so the stream stands at the next item even
    // when the colour is rejected.
    s >> model >> a >> c1 >> c2 >> c3 >> c4;
    if (s.status() != QDataStream::Ok)
        return QColor();
    constexpr double full = 65535.0;
    constexpr quint16 achromatic = 0xffff;
    switch (model) {
    case 1: // RGB
        return QColor::fromRgba64(c1, c2, c3, a);
    case 2: // HSV: hue in hundredths of a degree
        // The achromatic mark 65535 is itself above 36000 and has to be excluded first. A hue of
        // 12000 becomes 12000 / 36000 = 1/3 of the circle, or 120 degrees.
        if (c1 != achromatic && c1 >= 36000)
            return QColor();
        return QColor::fromHsvF(
            c1 == achromatic ? -1.0 : c1 / 36000.0, c2 / full, c3 / full, a / full);
    case 3: // CMYK
        // The last value, which is padding in the other models, holds black here.
        return QColor::fromCmykF(c1 / full, c2 / full, c3 / full, c4 / full, a / full);
    case 4: // HSL
        if (c1 != achromatic && c1 >= 36000)
            return QColor();
        return QColor::fromHslF(
            c1 == achromatic ? -1.0 : c1 / 36000.0, c2 / full, c3 / full, a / full);
    default: // invalid, or a colour model this program does not know
        // The status stays Ok in this case, so the caller sees an invalid colour and not a damaged
        // stream.
        return QColor();
    }
}

QDataStream &operator<<(QDataStream &s, const ZoruvorType &v)
{
    // The tag goes before the field that depends on it. A Julia set with a real exponent takes 1 +
    // 16 + 1 + 8 + 1 = 27 bytes, a non-Julia type with an integer exponent 4.
    s << lowByte(v.set);
    if (v.set == ZoruvorType::Julia)
        writePoint(s, v.juliaPoint);
    s << lowByte(v.exponentMode);
    if (v.exponentMode == ZoruvorType::Real)
        s << v.realExponent;
    else if (v.exponentMode == ZoruvorType::Integer)
        s << lowByte(v.integerExponent);
    s << lowByte(v.formula);
    return s;
}

QDataStream &operator>>(QDataStream &s, ZoruvorType &v)
{
    // Writes straight into v, so a stream that ends early leaves it partly changed. Fields that
    // are not in the stream keep their earlier values.
    v.set = readByte(s);
    if (v.set == ZoruvorType::Julia)
        v.juliaPoint = readPoint(s);
    v.exponentMode = readByte(s);
    if (v.exponentMode == ZoruvorType::Real)
        v.realExponent = readDouble(s);
    else if (v.exponentMode == ZoruvorType::Integer)
        v.integerExponent = readByte(s);
    v.formula = readByte(s);
    return s;
}

QDataStream &operator<<(QDataStream &s, const Position &v)
{
    writePoint(s, v.center);
    s << v.zoom << v.angle;
    return s;
}

QDataStream &operator>>(QDataStream &s, Position &v)
{
    v.center = readPoint(s);
    v.zoom = readDouble(s);
    v.angle = readDouble(s);
    return s;
}

QDataStream &operator<<(QDataStream &s, const CalculationSettings &v)
{
    s << v.depth << v.detail;
    return s;
}

QDataStream &operator>>(QDataStream &s, CalculationSettings &v)
{
    v.depth = readDouble(s);
    v.detail = readDouble(s);
    return s;
}

QDataStream &operator<<(QDataStream &s, const RenderSettings &v)
{
    // The two integers take one byte each and the doubles eight, 18 bytes in all.
    s << lowByte(v.antiAliasing) << lowByte(v.renderMode) << v.renderFactor << v.cameraZoom;
    return s;
}

QDataStream &operator>>(QDataStream &s, RenderSettings &v)
{
    v.antiAliasing = readByte(s);
    v.renderMode = readByte(s);
    v.renderFactor = readDouble(s);
    v.cameraZoom = readDouble(s);
    return s;
}

QDataStream &operator<<(QDataStream &s, const ColorSettings &v)
{
    s << v.mirrored << v.reversed << v.scale << v.offset;
    return s;
}

QDataStream &operator>>(QDataStream &s, ColorSettings &v)
{
    s >> v.mirrored >> v.reversed;
    v.scale = readDouble(s);
    v.offset = readDouble(s);
    return s;
}

QDataStream &operator<<(QDataStream &s, const AnimationSettings &v)
{
    s << v.enabled1 << v.enabled2 << v.speed1 << v.speed2;
    return s;
}

QDataStream &operator>>(QDataStream &s, AnimationSettings &v)
{
    s >> v.enabled1 >> v.enabled2;
    v.speed1 = readDouble(s);
    v.speed2 = readDouble(s);
    return s;
}

QDataStream &operator<<(QDataStream &s, const AnimationState &v)
{
    s << v.phase1 << v.phase2;
    return s;
}

QDataStream &operator>>(QDataStream &s, AnimationState &v)
{
    v.phase1 = readDouble(s);
    v.phase2 = readDouble(s);
    return s;
}

QDataStream &operator<<(QDataStream &s, const Gradient &v)
{
    writeCurve(s, v.red);
    writeCurve(s, v.green);
    writeCurve(s, v.blue);
    return s;
}

QDataStream &operator>>(QDataStream &s, Gradient &v)
{
    // All or nothing: a damaged stream leaves the gradient as it was.
    Gradient read;
    // Stops at the first curve that fails. An error set before the call also ends here, since
    // QDataStream keeps its first error until it is reset.
    if (readCurve(s, read.red) && readCurve(s, read.green) && readCurve(s, read.blue)
        && s.status() == QDataStream::Ok)
        v = read;
    return s;
}

QDataStream &operator<<(QDataStream &s, const Bookmark &v)
{
    // The name is not part of a bookmark; whoever stores the map writes it. The shortest form is 3
    // bytes of type and 32 of position.
    return s << v.zoruvorType << v.position;
}

QDataStream &operator>>(QDataStream &s, Bookmark &v)
{
    return s >> v.zoruvorType >> v.position;
}

QDataStream &operator<<(QDataStream &s, const Preset &v)
{
    s << v.gradient;
    writeColorRecord(s, v.backgroundColor);
    return s << v.colorMapping;
}

QDataStream &operator>>(QDataStream &s, Preset &v)
{
    // If the gradient fails the later fields are still read, but the first error remains in the
    // status, so one check after the whole preset is enough.
    s >> v.gradient;
    v.backgroundColor = readColorRecord(s);
    return s >> v.colorMapping;
}

// ---------------------------------------------------------------------------
// Meta-type registration. Stored variants record their type by name, so the
// names are part of the settings format.

namespace {

// The stream operators are what let QSettings save and load a QVariant holding T.
template<typename T>
void registerStreamable(const char *name)
{
    qRegisterMetaType<T>(name);
    qRegisterMetaTypeStreamOperators<T>(name);
}

} // namespace

// Has to run before variants of these types are saved to or loaded from a settings store.
void registerDataStructures()
{
    registerStreamable<ZoruvorType>("ZoruvorType");
    registerStreamable<Position>("Position");
    registerStreamable<Gradient>("Gradient");
    registerStreamable<ColorSettings>("ColorSettings");
    registerStreamable<CalculationSettings>("CalculationSettings");
    registerStreamable<RenderSettings>("RenderSettings");
    registerStreamable<Bookmark>("Bookmark");
    registerStreamable<Preset>("Preset");
}

// ---------------------------------------------------------------------------
// ZoruvorData

ZoruvorData::~ZoruvorData()
{
    // The buffer is freed with delete[], so one passed to transferBuffer must come from new[].
    if (ownsBuffer)
        delete[] buffer;
}

void ZoruvorData::setBuffer(double *newBuffer, int newStride, const QSize &newSize)
{
    // Handing back the owned buffer must not free it under the caller.
    if (ownsBuffer && buffer != newBuffer)
        delete[] buffer;
    // The buffer is now borrowed, even if it was owned a moment ago: passing the owned pointer
    // back in hands the duty to free it to the caller. The valid regions go too, as they described
    // the earlier contents.
    buffer = newBuffer;
    ownsBuffer = false;
    stride = newStride;
    size = newSize;
    validRegions.clear();
}

void ZoruvorData::transferBuffer(double *newBuffer, int newStride, const QSize &newSize)
{
    setBuffer(newBuffer, newStride, newSize);
    // Must follow setBuffer, which resets the flag. Transferring the buffer already owned keeps it
    // allocated and owned.
    ownsBuffer = true;
}

void ZoruvorData::setValidRegions(const QList<QRect> &regions)
{
    validRegions = regions;
}

void ZoruvorData::setValidRegion(const QRect &region)
{
    // Replaces the whole list, so regions set earlier are forgotten and not joined with the new
    // one.
    validRegions.clear();
    validRegions.append(region);
}

void ZoruvorData::clear()
{
    // A borrowed buffer is just forgotten. Afterwards the size is invalid and not 0 x 0.
    if (ownsBuffer)
        delete[] buffer;
    buffer = nullptr;
    ownsBuffer = false;
    stride = 0;
    size = QSize(-1, -1);
    validRegions.clear();
}
