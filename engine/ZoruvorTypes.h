#ifndef ZORUVORTYPES_H
#define ZORUVORTYPES_H

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QSize>

class QDataStream;

namespace ZoruvorMath {
enum Formula : int { Normal = 0, Conjugate = 1, Absolute = 2, AbsoluteImaginary = 3 };
}

// Plain value types of a fractal picture. A default-constructed value is all
// zeros; the field order is the stream order and must not change, because
// documents, data files and stored settings are read with it.

struct ZoruvorType
{
    enum Set { Mandelbrot = 0, Julia = 1 };
    enum ExponentMode { Integer = 0, Real = 1 };

    int set = 0;
    QPointF juliaPoint;
    int exponentMode = 0;
    int integerExponent = 0;
    double realExponent = 0.0;
    int formula = ZoruvorMath::Normal;
};

struct Position
{
    QPointF center;
    double zoom = 0.0;
    double angle = 0.0;
};

struct CalculationSettings
{
    double depth = 0.0;
    double detail = 0.0;
};

// A fixed underlying type, so that any level read from a file can be held (and
// refused by the drawing) without an out-of-range enumeration value.
enum class AntiAliasing : int { None = 0, Low = 1, Medium = 2, High = 3 };

struct RenderSettings
{
    int antiAliasing = int(AntiAliasing::None);
    int renderMode = 0;
    double renderFactor = 0.0;
    double cameraZoom = 0.0;
};

struct ColorSettings
{
    bool mirrored = false;
    bool reversed = false;
    double scale = 0.0;
    double offset = 0.0;
};

struct AnimationSettings
{
    bool enabled1 = false;
    bool enabled2 = false;
    double speed1 = 0.0;
    double speed2 = 0.0;
};

struct AnimationState
{
    double phase1 = 0.0;
    double phase2 = 0.0;
};

struct Gradient
{
    QPolygonF red;
    QPolygonF green;
    QPolygonF blue;

    bool isEmpty() const;
};

struct Bookmark
{
    ZoruvorType zoruvorType;
    Position position;
};

struct Preset
{
    Gradient gradient;
    QColor backgroundColor;
    ColorSettings colorMapping;
};

// Holder of one computed value buffer: either owns it or borrows the view
// calculator's. Not copyable.
class ZoruvorData
{
public:
    ZoruvorData() = default;
    ~ZoruvorData();
    ZoruvorData(const ZoruvorData &) = delete;
    ZoruvorData &operator=(const ZoruvorData &) = delete;

    void setBuffer(double *buffer, int stride, const QSize &size);
    void transferBuffer(double *buffer, int stride, const QSize &size);
    void setValidRegions(const QList<QRect> &regions);
    void setValidRegion(const QRect &region);
    void clear();

    double *buffer = nullptr;
    bool ownsBuffer = false;
    int stride = 0;
    QSize size = QSize(-1, -1);
    QList<QRect> validRegions;
};

// |a - b| <= 1e-12 * min(|a|, |b|); a NaN is never equal.
bool fuzzyEqual(double a, double b);

bool operator!=(const ZoruvorType &a, const ZoruvorType &b);
bool operator==(const ZoruvorType &a, const ZoruvorType &b);
bool operator!=(const Position &a, const Position &b);
bool operator==(const Position &a, const Position &b);
bool operator!=(const RenderSettings &a, const RenderSettings &b);
bool operator==(const RenderSettings &a, const RenderSettings &b);
bool operator!=(const ColorSettings &a, const ColorSettings &b);
bool operator==(const ColorSettings &a, const ColorSettings &b);
bool operator!=(const AnimationSettings &a, const AnimationSettings &b);
bool operator==(const AnimationSettings &a, const AnimationSettings &b);
bool operator!=(const CalculationSettings &a, const CalculationSettings &b);
bool operator==(const CalculationSettings &a, const CalculationSettings &b);
bool operator==(const Gradient &a, const Gradient &b);
bool operator!=(const Gradient &a, const Gradient &b);

// Stream formats (big-endian at version 11, set by the caller). Integer fields
// travel as their low byte; readers assign only the fields present and leave
// errors in the stream's status. A Gradient is read all or nothing.
QDataStream &operator<<(QDataStream &s, const ZoruvorType &v);
QDataStream &operator>>(QDataStream &s, ZoruvorType &v);
QDataStream &operator<<(QDataStream &s, const Position &v);
QDataStream &operator>>(QDataStream &s, Position &v);
QDataStream &operator<<(QDataStream &s, const CalculationSettings &v);
QDataStream &operator>>(QDataStream &s, CalculationSettings &v);
QDataStream &operator<<(QDataStream &s, const RenderSettings &v);
QDataStream &operator>>(QDataStream &s, RenderSettings &v);
QDataStream &operator<<(QDataStream &s, const ColorSettings &v);
QDataStream &operator>>(QDataStream &s, ColorSettings &v);
QDataStream &operator<<(QDataStream &s, const AnimationSettings &v);
QDataStream &operator>>(QDataStream &s, AnimationSettings &v);
QDataStream &operator<<(QDataStream &s, const AnimationState &v);
QDataStream &operator>>(QDataStream &s, AnimationState &v);
QDataStream &operator<<(QDataStream &s, const Gradient &v);
QDataStream &operator>>(QDataStream &s, Gradient &v);
QDataStream &operator<<(QDataStream &s, const Bookmark &v);
QDataStream &operator>>(QDataStream &s, Bookmark &v);
QDataStream &operator<<(QDataStream &s, const Preset &v);
QDataStream &operator>>(QDataStream &s, Preset &v);

// Qt's colour record (stream version 11), read with every field checked: an
// unknown colour model or an out-of-range hue gives an invalid colour, and
// no float conversion can give NaN. Only the RGB and invalid forms are
// written.
QColor readColorRecord(QDataStream &s);
void writeColorRecord(QDataStream &s, const QColor &color);

// Registers the eight streamable types by name with the meta-type system.
void registerDataStructures();

Q_DECLARE_METATYPE(ZoruvorType)
Q_DECLARE_METATYPE(Position)
Q_DECLARE_METATYPE(Gradient)
Q_DECLARE_METATYPE(ColorSettings)
Q_DECLARE_METATYPE(CalculationSettings)
Q_DECLARE_METATYPE(RenderSettings)
Q_DECLARE_METATYPE(Bookmark)
Q_DECLARE_METATYPE(Preset)

#endif // ZORUVORTYPES_H
