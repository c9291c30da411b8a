/*
 * Pins down the value types of the engine: their exact serialised bytes, how readers treat damaged
 * or partial input, which fields count in comparisons, their names in the meta-type system, their
 * defaults, and who frees a data buffer. Most checks are table driven: a function ending in _data
 * adds rows, and QtTest runs the slot of the same name once per row, fetching the columns by name.
 * Expected bytes are written out by hand, so a mistake shared by reader and writer still shows.
 * The ownership test relies on the replaced array operators, which count deletes of the addresses
 * it registers in shared atomic slots. The type registration in initTestCase has to run before
 * variants can be read back by type name.
 */
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorTypes.h"

#include <QBuffer>
#include <QDataStream>
#include <QVariant>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

// Counts array deletes of watched pointers, to see ZoruvorData free what it
// owns exactly once and nothing it borrows.
namespace {
// The ownership test fills six of these slots. The unused ones stay null and are never matched,
// because null pointers are dropped before the search.
constexpr int WatchSlots = 8;
// Atomic, like the counters, because an array delete on any thread of the process passes through
// here.
std::atomic<const void *> watched[WatchSlots];
std::atomic<int> freed[WatchSlots];

// Adds one to the counter of the slot whose address is being deleted. The operators call it before
// std::free, while the address still belongs to the block being deleted; after the free, another
// thread could already have received the same address.
void noteFree(void *p)
{
    // Deleting null is legal and frees nothing. Without this return it would also match the unused
    // slots, which hold null themselves.
    if (!p)
        return;
    for (int i = 0; i < WatchSlots; ++i) {
        if (watched[i].load() == p)
            ++freed[i];
    }
}
} // namespace

// The array forms are replaced as a matching set over malloc and free, so
// that no allocation of one allocator is freed by the other (the sanitizers
// check the pairing).
void *operator new[](std::size_t size)
{
    // A request for zero bytes asks for one, since malloc(0) may return null, while operator new[]
    // has to return a non-null pointer or throw.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// The nothrow form reports failure by returning null, so malloc's result is passed on unchanged.
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return std::malloc(size ? size : 1);
}

// The language calls this form only when a constructor throws inside a nothrow array new. It is
// replaced as well so that the block goes back to the allocator it came from.
void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    noteFree(p);
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    noteFree(p);
    std::free(p);
}

// The compiler may choose this sized form for an ordinary delete[], so it has to count too. The
// size is not needed, as free knows the block.
void operator delete[](void *p, std::size_t) noexcept
{
    noteFree(p);
    std::free(p);
}

namespace {

// Builds a double from its exact bit pattern, for values whose last bits matter:
// 0x3fe0000000000000 gives 0.5. The copy through memcpy avoids reading an integer through a double
// pointer, which is undefined behaviour.
double fromBits(quint64 bits)
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

template<typename T>
QByteArray bytesOf(const T &value)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    // The stream version is fixed so that the layout of Qt's own types does not follow the default
    // of the Qt in use. The functions that read these bytes back as a round trip set the same
    // version.
    s.setVersion(11);
    s << value;
    return bytes;
}

// Reads a T from the bytes and writes it again: equal to the input when the
// reader and the writer agree on the layout.
template<typename T>
QByteArray rewritten(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QDataStream s(&copy, QIODevice::ReadOnly);
    s.setVersion(11);
    T value {};
    s >> value;
    // Leftover bytes count as failure as well: a reader that takes less than the writer produces
    // would otherwise go unnoticed. The text returned then differs from the expected bytes and
    // fails the row.
    if (s.status() != QDataStream::Ok || !s.atEnd())
        return "unreadable";
    return bytesOf(value);
}

// Adds one row with three byte strings: what the writer makes of the value, what reading and
// rewriting the expected bytes gives, and the expected bytes themselves. The order has to match
// the columns added in streamBytes_data. The hex text may contain spaces, which fromHex skips.
template<typename T>
void streamRow(const char *name, const T &value, const char *hex)
{
    const QByteArray expected = QByteArray::fromHex(hex);
    QTest::newRow(name) << bytesOf(value) << rewritten<T>(expected) << expected;
}

// Takes all the fields, even those that the chosen set or mode does not use, so that tests can put
// conspicuous values there and see whether they leak into the bytes or into a comparison.
ZoruvorType makeType(
    int set, QPointF julia, int mode, int integerExponent, double realExponent, int formula)
{
    ZoruvorType t;
    t.set = set;
    t.juliaPoint = julia;
    t.exponentMode = mode;
    t.integerExponent = integerExponent;
    t.realExponent = realExponent;
    t.formula = formula;
    return t;
}

Position makePosition(double x, double y, double zoom, double angle)
{
    Position p;
    p.center = QPointF(x, y);
    p.zoom = zoom;
    p.angle = angle;
    return p;
}

QPolygonF curve(std::initializer_list<QPointF> points)
{
    return QPolygonF(QVector<QPointF>(points));
}

Gradient makeGradient(const QPolygonF &r, const QPolygonF &g, const QPolygonF &b)
{
    Gradient gradient;
    gradient.red = r;
    gradient.green = g;
    gradient.blue = b;
    return gradient;
}

// Three point counts of zero, 12 bytes in all, which stand for a gradient without points at the
// start of a preset.
const char *const EmptyGradientHex = "00000000 00000000 00000000";
// The default colour mapping with mirrored set: the mirrored flag, the reversed flag, the scale
// 0.076 and the offset 0, together 18 bytes.
const char *const MappingHex = "01 00 3fb374bc6a7ef9db 0000000000000000";

// Sequential device over fixed bytes, for readers that cannot know how much
// data is still to come.
class SequentialBuffer : public QIODevice
{
public:
    // Opens itself, so a stream can read from it at once. The bytes are kept as a member, so a
    // temporary may be passed in.
    explicit SequentialBuffer(const QByteArray &data)
        : m_bytes(data)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        // QIODevice may already have pulled bytes into its own buffer through readData, which
        // moves m_pos on. Those bytes are still unread for the caller, so the base class's count
        // has to be added.
        return m_bytes.size() - m_pos + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, qint64(m_bytes.size()) - m_pos);
        // For a sequential device 0 would mean that nothing is there at the moment, while -1 says
        // that no more will come.
        if (n <= 0)
            return -1;
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_pos = 0;
};

} // namespace

class TypesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void streamBytes_data();
    void streamBytes();
    void readerAssignsOnlyPresentFields();
    void readerSignExtendsAndZeroesMissingFields();
    void colorRecordMatchesQt_data();
    void colorRecordMatchesQt();
    void colorRecordRead_data();
    void colorRecordRead();

    void gradientDamagedStream_data();
    void gradientDamagedStream();
    void gradientHugeCountOnSequentialDevice();

    void fuzzyEqual_data();
    void fuzzyEqual();
    void zoruvorTypeComparison_data();
    void zoruvorTypeComparison();
    void positionComparison_data();
    void positionComparison();
    void gradientComparison_data();
    void gradientComparison();
    void settingsComparison();
    void gradientIsEmpty();

    void registeredByName_data();
    void registeredByName();

    void defaults();
    void defaultPosition_data();
    void defaultPosition();

    void dataBufferOwnership();
};

void TypesTest::initTestCase()
{
    // QtTest runs this before the first test function. Reading a variant back in registeredByName
    // depends on the names and stream operators registered here.
    registerDataStructures();
}

void TypesTest::streamBytes_data()
{
    // The names and types have to match the QFETCH lines in streamBytes, and the order has to
    // match the values streamRow adds.
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("reread");
    QTest::addColumn<QByteArray>("expected");

    // ZoruvorType: 4, 11, 20 and 27 bytes; fields of the unused set or mode
    // are not written.
    streamRow("type mandelbrot integer",
        makeType(0, QPointF(9, 9), ZoruvorType::Integer, 2, 7.5, ZoruvorMath::Normal),
        "00 00 02 00");
    streamRow("type mandelbrot real",
        makeType(0, QPointF(9, 9), ZoruvorType::Real, 5, 2.5, ZoruvorMath::Absolute),
        "00 01 4004000000000000 02");
    streamRow("type julia integer",
        makeType(1, QPointF(0.5, -2), ZoruvorType::Integer, 3, 7.5, ZoruvorMath::Conjugate),
        "01 3fe0000000000000 c000000000000000 00 03 01");
    streamRow("type julia real",
        makeType(1, QPointF(0.5, 0.5), ZoruvorType::Real, 3, 1.5, ZoruvorMath::AbsoluteImaginary),
        "01 3fe0000000000000 3fe0000000000000 01 3ff8000000000000 03");
    // Mode 2 is neither Integer nor Real, so just set, mode and formula are written, three bytes.
    // The exponents 4 and 1.5 must not appear.
    streamRow(
        "type unknown mode has no exponent", makeType(0, QPointF(), 2, 4, 1.5, 0), "00 02 00");
    // Numbers outside the known range are written as they are. Set 5 is not the Julia set, so no
    // point follows it.
    streamRow("type out-of-range values", makeType(5, QPointF(), 0, 9, 0, 4), "05 00 09 04");

    ZoruvorType tunnelType
        = makeType(1, QPointF(0.5, 0.5), ZoruvorType::Real, 0, 2.5, ZoruvorMath::Conjugate);
    Bookmark tunnel;
    tunnel.zoruvorType = tunnelType;
    // Given as bit patterns because decimal literals would hide what matters: the angle, for
    // instance, lies just below 120, and the stream has to keep that difference.
    tunnel.position = makePosition(fromBits(0xbfd20cd930f7a1c2ull), fromBits(0x3fce52e73980813bull),
        fromBits(0x3fea9fd96be4932aull), fromBits(0x405dfffffffffffeull));
    streamRow("bookmark Tunnel", tunnel,
        "01 3fe0000000000000 3fe0000000000000 01 4004000000000000 01"
        " bfd20cd930f7a1c2 3fce52e73980813b 3fea9fd96be4932a 405dfffffffffffe");
    Bookmark mandelbrot;
    mandelbrot.zoruvorType = makeType(0, QPointF(), ZoruvorType::Integer, 2, 0, 0);
    mandelbrot.position = makePosition(-0.75, 0, 0, 0);
    streamRow("bookmark mandelbrot", mandelbrot,
        "00 00 02 00 bfe8000000000000 0000000000000000 0000000000000000 0000000000000000");

    streamRow("position", makePosition(0.1, -2, 3, 0.25),
        "3fb999999999999a c000000000000000 4008000000000000 3fd0000000000000");
    CalculationSettings calculation;
    calculation.depth = 2.5;
    calculation.detail = 0.9;
    streamRow("calculation settings", calculation, "4004000000000000 3feccccccccccccd");
    streamRow("render settings", ZoruvorUtils::defaultViewSettings(),
        "02 01 3fc1eb851eb851ec 4038000000000000");
    // The two integers take one byte each, in two's complement: -1 becomes ff and 127 becomes 7f.
    RenderSettings negative;
    negative.antiAliasing = -1;
    negative.renderMode = 127;
    streamRow("render settings low bytes", negative, "ff 7f 0000000000000000 0000000000000000");
    ColorSettings mapping = ZoruvorUtils::defaultColorMapping();
    // Just one of the two flags is set, so a writer that swapped them would give 00 01 instead of
    // 01 00. The animation settings below use enabled2 in the same way.
    mapping.mirrored = true;
    streamRow("color settings", mapping, MappingHex);
    AnimationSettings animation;
    animation.enabled2 = true;
    animation.speed1 = 1.5;
    animation.speed2 = -2;
    streamRow("animation settings", animation, "00 01 3ff8000000000000 c000000000000000");
    AnimationState state;
    state.phase1 = 0.25;
    state.phase2 = 1;
    streamRow("animation state", state, "3fd0000000000000 3ff0000000000000");

    // The curves have two, one and no points, so a change in the order of red, green and blue
    // shows in the counts. A curve is a 4 byte count followed by 16 bytes per point, here 36 + 20
    // + 4 = 60 bytes.
    const Gradient gradient = makeGradient(
        curve({QPointF(0, 0.5), QPointF(1, 1)}), curve({QPointF(0.25, 0)}), QPolygonF());
    const char *gradientHex = "00000002 0000000000000000 3fe0000000000000"
                              " 3ff0000000000000 3ff0000000000000"
                              " 00000001 3fd0000000000000 0000000000000000"
                              " 00000000";
    streamRow("gradient", gradient, gradientHex);

    Preset preset;
    preset.gradient = gradient;
    // Qt stores colour channels in 16 bits, an 8 bit value times 257: 64 becomes 4040, 128 becomes
    // 8080. The record holds the colour model, alpha, red, green, blue and two bytes of padding,
    // so alpha comes first although it is the last argument here.
    preset.backgroundColor = QColor(255, 128, 1, 64);
    preset.colorMapping = mapping;
    // The pointer from constData() belongs to a temporary that lives until the end of this
    // statement. That is long enough, as streamRow converts the text before it returns.
    streamRow("preset", preset,
        QByteArray(gradientHex + QByteArray(" 01 4040 ffff 8080 0101 0000 ") + MappingHex)
            .constData());
    preset = Preset();
    preset.backgroundColor = Qt::black;
    preset.colorMapping = mapping;
    streamRow("preset black", preset,
        (QByteArray(EmptyGradientHex) + " 01 ffff 0000 0000 0000 0000 " + MappingHex).constData());
    // An invalid colour is written with model 0 but an opaque alpha, ffff, which is also what Qt
    // writes for it.
    streamRow("preset default", Preset(),
        (QByteArray(EmptyGradientHex) + " 00 ffff 0000 0000 0000 0000"
            + " 00 00 0000000000000000 0000000000000000")
            .constData());
}

void TypesTest::streamBytes()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, reread);
    QFETCH(QByteArray, expected);
    // Compared as spaced hex text so that a failure prints readable bytes.
    QCOMPARE(written.toHex(' '), expected.toHex(' '));
    QCOMPARE(reread.toHex(' '), expected.toHex(' '));
}

void TypesTest::readerAssignsOnlyPresentFields()
{
    // The fields hold values that differ from what the streams below bring, so a field that was
    // wrongly assigned, or wrongly left alone, is noticed.
    const ZoruvorType before = makeType(1, QPointF(7, 8), ZoruvorType::Real, 5, 9.5, 3);

    ZoruvorType t = before;
    // Set 0, integer mode, exponent 3, formula 2. There is no Julia point and no real exponent in
    // these bytes, so (7, 8) and 9.5 have to survive.
    QByteArray bytes = QByteArray::fromHex("00 00 03 02");
    QDataStream s(bytes);
    s >> t;
    QCOMPARE(s.status(), QDataStream::Ok);
    QCOMPARE(t.set, 0);
    QCOMPARE(t.juliaPoint, QPointF(7, 8));
    QCOMPARE(t.exponentMode, 0);
    QCOMPARE(t.integerExponent, 3);
    QCOMPARE(t.realExponent, 9.5);
    QCOMPARE(t.formula, 2);

    t = before;
    bytes = QByteArray::fromHex("00 01 4004000000000000 00");
    QDataStream s2(bytes);
    s2 >> t;
    QCOMPARE(t.integerExponent, 5);
    QCOMPARE(t.realExponent, 2.5);

    t = before;
    // Mode 7 has no exponent in the stream, so the third byte is already the formula. Both
    // exponents keep their earlier values.
    bytes = QByteArray::fromHex("00 07 01");
    QDataStream s3(bytes);
    s3 >> t;
    QCOMPARE(s3.status(), QDataStream::Ok);
    QCOMPARE(t.exponentMode, 7);
    QCOMPARE(t.integerExponent, 5);
    QCOMPARE(t.realExponent, 9.5);
    QCOMPARE(t.formula, 1);
}

void TypesTest::readerSignExtendsAndZeroesMissingFields()
{
    ZoruvorType t;
    // The small integers are signed bytes, so ff is read as -1 and 80 as -128, not as 255 and 128.
    QByteArray bytes = QByteArray::fromHex("00 00 ff 80");
    QDataStream s(bytes);
    s >> t;
    QCOMPARE(t.integerExponent, -1);
    QCOMPARE(t.formula, -128);

    RenderSettings r;
    bytes = QByteArray::fromHex("fe 81 0000000000000000 0000000000000000");
    QDataStream s2(bytes);
    s2 >> r;
    QCOMPARE(r.antiAliasing, -2);
    QCOMPARE(r.renderMode, -127);

    // Truncated after the centre's x: the stream says so and the rest is zero.
    Position p = makePosition(1, 2, 3, 4);
    // Ten bytes: the whole of x, which is 1, and two of the eight bytes of y. The old values 2, 3
    // and 4 are replaced by zeros, unlike a gradient, which keeps its old curves when reading
    // fails.
    bytes = QByteArray::fromHex("3ff0000000000000 4000");
    QDataStream s3(bytes);
    s3 >> p;
    QCOMPARE(s3.status(), QDataStream::ReadPastEnd);
    QCOMPARE(p.center, QPointF(1, 0));
    QCOMPARE(p.zoom, 0.0);
    QCOMPARE(p.angle, 0.0);
}

void TypesTest::colorRecordMatchesQt_data()
{
    QTest::addColumn<QColor>("color");
    QTest::newRow("invalid") << QColor();
    QTest::newRow("invalid name") << QColor("no such colour");
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("translucent") << QColor(255, 128, 1, 64);
    // Channels such as 1 or 65534 are not multiples of 257, so a writer that went through 8 bit
    // channels would lose them.
    QTest::newRow("16 bit") << QColor::fromRgba64(1, 2, 65534, 3);
}

void TypesTest::colorRecordMatchesQt()
{
    QFETCH(QColor, color);
    Preset preset;
    preset.backgroundColor = color;
    // Cuts the colour out of the preset: the empty gradient before it takes 12 bytes, and the
    // record has one byte for the model and five 16 bit values, 11 bytes in all.
    const QByteArray ours = bytesOf(preset).mid(12, 11);
    const QByteArray qts = bytesOf(color);
    QCOMPARE(ours.toHex(' '), qts.toHex(' '));
}

void TypesTest::colorRecordRead_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QColor>("expected");
    // The records are hex text here and are decoded in colorRecordRead, between an empty gradient
    // and the colour mapping.
    QTest::newRow("rgb") << QByteArray("01 4040 ffff 8080 0101 0000") << QColor(255, 128, 1, 64);
    QTest::newRow("invalid") << QByteArray("00 ffff 0000 0000 0000 0000") << QColor();
    QTest::newRow("unknown colour model") << QByteArray("09 ffff 1234 0000 0000 0000") << QColor();
    QTest::newRow("negative colour model") << QByteArray("ff ffff 1234 0000 0000 0000") << QColor();
    // HSV hues are stored in hundredths of a degree: 2ee0 is 12000, so 120 degrees, which is pure
    // green.
    QTest::newRow("hsv") << QByteArray("02 ffff 2ee0 ffff ffff 0000") << QColor(0, 255, 0);
    // 9c40 is 40000, which would be 400 degrees. A hue past the full circle makes the colour
    // invalid, but it does not spoil the stream.
    QTest::newRow("hsv hue out of range") << QByteArray("02 ffff 9c40 ffff ffff 0000") << QColor();
    QTest::newRow("truncated") << QByteArray("01 ffff 0000") << QColor();
}

void TypesTest::colorRecordRead()
{
    QFETCH(QByteArray, record);
    QFETCH(QColor, expected);
    QByteArray bytes = QByteArray::fromHex(QByteArray(EmptyGradientHex) + record);
    // This is the length of the text: a whole record has 27 characters, the truncated one 12. Only
    // a whole record is followed by a colour mapping.
    const bool complete = record.size() > 20;
    if (complete)
        bytes += QByteArray::fromHex(MappingHex);
    QDataStream s(bytes);
    Preset preset;
    // A valid colour to start with, so the rows that expect an invalid one prove that the reader
    // replaced it.
    preset.backgroundColor = Qt::red;
    s >> preset;
    QCOMPARE(s.status(), complete ? QDataStream::Ok : QDataStream::ReadPastEnd);
    QCOMPARE(preset.backgroundColor.isValid(), expected.isValid());
    // The colour may still be in the HSV model, so it is converted to RGB before the channels are
    // compared. For invalid colours the channels mean nothing and are skipped.
    if (expected.isValid())
        QCOMPARE(quint64(preset.backgroundColor.toRgb().rgba64()), quint64(expected.rgba64()));
    // The mapping comes right after the colour. Finding its flag set shows that the reader took
    // the whole record, even when it rejected the colour in it.
    if (complete)
        QVERIFY(preset.colorMapping.mirrored);
}

void TypesTest::gradientDamagedStream_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    const QByteArray point = "3fd0000000000000 3ff0000000000000 ";
    // The red curve is sound; the green one claims 2147483647 points with a single point's bytes
    // and a count behind it. As the buffer knows how much is left, this is reported as corrupt
    // data, not as a read past the end.
    QTest::newRow("count larger than data")
        << QByteArray("00000001 " + point + "7fffffff " + point + "00000000")
        << int(QDataStream::ReadCorruptData);
    QTest::newRow("count of all ones")
        << QByteArray("ffffffff " + point) << int(QDataStream::ReadCorruptData);
    // One point needs 16 bytes and just 5 are left, so the count itself is already refused. A cut
    // inside a count, as in the next row, is instead a read past the end.
    QTest::newRow("truncated in a point") << QByteArray("00000001 " + point + "00000001 3fd0000000")
                                          << int(QDataStream::ReadCorruptData);
    QTest::newRow("truncated in a count")
        << QByteArray("00000001 " + point + "0000") << int(QDataStream::ReadPastEnd);
    QTest::newRow("missing last curve")
        << QByteArray("00000001 " + point + "00000001 " + point) << int(QDataStream::ReadPastEnd);
    QTest::newRow("empty") << QByteArray() << int(QDataStream::ReadPastEnd);
}

void TypesTest::gradientDamagedStream()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    const Gradient before = makeGradient(
        curve({QPointF(0, 1), QPointF(1, 0)}), curve({QPointF(0.5, 0.5)}), QPolygonF());
    Gradient g = before;
    QByteArray data = QByteArray::fromHex(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QDataStream s(&buffer);
    s >> g;
    QCOMPARE(int(s.status()), status);
    // A gradient is taken whole or not at all. In most rows the red curve can be read without
    // trouble, and still it must not replace the old one.
    QVERIFY(g == before);
    QCOMPARE(g.blue.size(), 0);

    // A preset with such a gradient keeps its gradient too.
    Preset preset;
    preset.gradient = before;
    // The first stream has moved the device on, so it goes back to the start. A new stream is
    // needed because a stream keeps its error status.
    buffer.seek(0);
    QDataStream s2(&buffer);
    s2 >> preset;
    QVERIFY(s2.status() != QDataStream::Ok);
    QVERIFY(preset.gradient == before);
}

void TypesTest::gradientHugeCountOnSequentialDevice()
{
    // The device cannot tell how much is left: the reader must go point by
    // point and stop at the end instead of reserving two billion points.
    QByteArray data = QByteArray::fromHex("7fffffff 3fd0000000000000 3ff0000000000000");
    SequentialBuffer device(data);
    QDataStream s(&device);
    Gradient g = makeGradient(curve({QPointF(0, 1)}), QPolygonF(), QPolygonF());
    s >> g;
    QCOMPARE(s.status(), QDataStream::ReadPastEnd);
    QCOMPARE(g.red.size(), 1);
    QCOMPARE(g.red[0], QPointF(0, 1));

    // And a sound gradient still reads from such a device.
    const Gradient sound = makeGradient(
        curve({QPointF(0, 1), QPointF(1, 0.5)}), curve({QPointF(0, 0)}), curve({QPointF(1, 1)}));
    SequentialBuffer soundDevice(bytesOf(sound));
    QDataStream s2(&soundDevice);
    s2 >> g;
    QCOMPARE(s2.status(), QDataStream::Ok);
    QVERIFY(g == sound);
}

void TypesTest::fuzzyEqual_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("within 1e-12 relative") << 1.0 << 1.0 + 1e-13 << true;
    QTest::newRow("beyond 1e-12 relative") << 1.0 << 1.0 + 1e-11 << false;
    // The tolerance grows with the numbers: 1e7 is a 1e-13 part of 1e20. Neighbouring doubles are
    // 16384 apart there, so the sum really is a different number.
    QTest::newRow("large within") << 1e20 << 1e20 + 1e7 << true;
    QTest::newRow("zero and minus zero") << 0.0 << -0.0 << true;
    // The tolerance is purely relative, with no absolute floor, so zero equals nothing but zero.
    QTest::newRow("zero and tiny") << 0.0 << 1e-300 << false;
    QTest::newRow("opposite signs") << 1.0 << -1.0 << false;
    QTest::newRow("nan") << nan << nan << false;
    QTest::newRow("nan and number") << nan << 1.0 << false;
    // The difference of two infinities is NaN, so a test on the difference alone would call them
    // unequal.
    QTest::newRow("infinity") << inf << inf << true;
    QTest::newRow("infinities of both signs") << inf << -inf << false;
}

void TypesTest::fuzzyEqual()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(bool, equal);
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class.
    QCOMPARE(::fuzzyEqual(a, b), equal);
    QCOMPARE(::fuzzyEqual(b, a), equal);
}

void TypesTest::zoruvorTypeComparison_data()
{
    QTest::addColumn<ZoruvorType>("a");
    QTest::addColumn<ZoruvorType>("b");
    QTest::addColumn<bool>("equal");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ZoruvorType julia = makeType(1, QPointF(0.5, 0.25), 0, 2, 0, 0);
    QTest::newRow("julia same point") << julia << julia << true;
    // Doubles near 0.25 are about 5.6e-17 apart, so adding 1e-16 gives a different number. It
    // counts as different, although a relative tolerance of 1e-12 would accept it: the Julia point
    // is compared exactly, the real exponent is not.
    QTest::newRow("julia point differs")
        << julia << makeType(1, QPointF(0.5, 0.25 + 1e-16), 0, 2, 0, 0) << false;
    QTest::newRow("julia nan point") << makeType(1, QPointF(nan, 0), 0, 2, 0, 0)
                                     << makeType(1, QPointF(nan, 0), 0, 2, 0, 0) << false;
    QTest::newRow("mandelbrot ignores julia point")
        << makeType(0, QPointF(1, 2), 0, 2, 0, 0) << makeType(0, QPointF(3, 4), 0, 2, 0, 0) << true;
    QTest::newRow("integer mode ignores real exponent")
        << makeType(0, QPointF(), 0, 2, 1.5, 0) << makeType(0, QPointF(), 0, 2, 7, 0) << true;
    QTest::newRow("integer exponent differs")
        << makeType(0, QPointF(), 0, 2, 0, 0) << makeType(0, QPointF(), 0, 3, 0, 0) << false;
    QTest::newRow("real mode ignores integer exponent")
        << makeType(0, QPointF(), 1, 2, 2.5, 0) << makeType(0, QPointF(), 1, 6, 2.5, 0) << true;
    QTest::newRow("real exponent within tolerance")
        << makeType(0, QPointF(), 1, 0, 2.5, 0) << makeType(0, QPointF(), 1, 0, 2.5 + 1e-13, 0)
        << true;
    QTest::newRow("real exponent differs")
        << makeType(0, QPointF(), 1, 0, 2.5, 0) << makeType(0, QPointF(), 1, 0, 2.6, 0) << false;
    QTest::newRow("unknown mode ignores both exponents")
        << makeType(0, QPointF(), 2, 2, 2.5, 0) << makeType(0, QPointF(), 2, 5, 9, 0) << true;
    // Both exponents are 2 on both sides, yet integer power 2 and real power 2 are different
    // types.
    QTest::newRow("mode differs") << makeType(0, QPointF(), 0, 2, 2, 0)
                                  << makeType(0, QPointF(), 1, 2, 2, 0) << false;
    QTest::newRow("set differs") << makeType(0, QPointF(), 0, 2, 0, 0)
                                 << makeType(1, QPointF(), 0, 2, 0, 0) << false;
    QTest::newRow("formula differs")
        << makeType(0, QPointF(), 0, 2, 0, 0) << makeType(0, QPointF(), 0, 2, 0, 1) << false;
}

void TypesTest::zoruvorTypeComparison()
{
    QFETCH(ZoruvorType, a);
    QFETCH(ZoruvorType, b);
    QFETCH(bool, equal);
    // Both operators are checked, so that they cannot drift apart.
    QCOMPARE(a != b, !equal);
    QCOMPARE(a == b, equal);
}

void TypesTest::positionComparison_data()
{
    QTest::addColumn<Position>("a");
    QTest::addColumn<Position>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("zoom within tolerance")
        << makePosition(0.1, 0, 1.0, 0) << makePosition(0.1, 0, 1.0 + 1e-13, 0) << true;
    QTest::newRow("zero zoom and tiny zoom")
        << makePosition(0.1, 0, 0, 0) << makePosition(0.1, 0, 1e-300, 0) << false;
    QTest::newRow("angle differs")
        << makePosition(0.1, 0, 1, 90) << makePosition(0.1, 0, 1, 90.001) << false;
    // The nearest larger double is already another centre, while zoom has a tolerance. The next
    // row shows that this is a comparison of numbers and not of bits, since 0 and -0 are equal.
    QTest::newRow("centre differs in last bit")
        << makePosition(0.1, 0, 1, 0) << makePosition(std::nextafter(0.1, 1.0), 0, 1, 0) << false;
    QTest::newRow("centre zero and minus zero")
        << makePosition(0, 0, 1, 0) << makePosition(-0.0, 0, 1, 0) << true;
    QTest::newRow("tiny centres differ")
        << makePosition(0, 1e-300, 1, 0) << makePosition(0, 2e-300, 1, 0) << false;
}

void TypesTest::positionComparison()
{
    QFETCH(Position, a);
    QFETCH(Position, b);
    QFETCH(bool, equal);
    QCOMPARE(a != b, !equal);
    QCOMPARE(a == b, equal);
}

void TypesTest::gradientComparison_data()
{
    QTest::addColumn<Gradient>("a");
    QTest::addColumn<Gradient>("b");
    QTest::addColumn<bool>("equal");
    const QPolygonF one({QPointF(1, 1)});
    auto withRed = [&](const QPolygonF &red) { return makeGradient(red, one, one); };
    // Points are compared by absolute distance: 1e-12 still passes and 2e-12 does not. That
    // differs from fuzzyEqual, for which 0 and 1e-300 are already unequal.
    QTest::newRow("x 1e-12 apart")
        << withRed(curve({QPointF(0, 0.5)})) << withRed(curve({QPointF(1e-12, 0.5)})) << true;
    QTest::newRow("x 2e-12 apart")
        << withRed(curve({QPointF(0, 0.5)})) << withRed(curve({QPointF(2e-12, 0.5)})) << false;
    QTest::newRow("y 2e-12 apart in blue")
        << makeGradient(one, one, curve({QPointF(1, 0)}))
        << makeGradient(one, one, curve({QPointF(1, 2e-12)})) << false;
    QTest::newRow("point counts differ") << withRed(curve({QPointF(0, 0)}))
                                         << withRed(curve({QPointF(0, 0), QPointF(0, 0)})) << false;
    QTest::newRow("nan point") << withRed(curve({QPointF(std::nan(""), 0)}))
                               << withRed(curve({QPointF(std::nan(""), 0)})) << false;
    QTest::newRow("both empty") << Gradient() << Gradient() << true;
}

void TypesTest::gradientComparison()
{
    QFETCH(Gradient, a);
    QFETCH(Gradient, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    QCOMPARE(a != b, !equal);
}

void TypesTest::settingsComparison()
{
    // Integers and booleans exactly, doubles within the tolerance.
    RenderSettings r1 = ZoruvorUtils::defaultViewSettings(), r2 = r1;
    // These steps are tiny but not lost in rounding: near 24 doubles lie about 3.6e-15 apart, so
    // adding 1e-14 changes the value while staying far inside the tolerance.
    r2.renderFactor += 1e-15;
    r2.cameraZoom += 1e-14;
    QVERIFY(r1 == r2);
    r2.renderMode = 2;
    QVERIFY(r1 != r2);
    // Back to equal values, so that the next check depends on antiAliasing alone.
    r2 = r1;
    r2.antiAliasing = int(AntiAliasing::High);
    QVERIFY(r1 != r2);

    ColorSettings c1 = ZoruvorUtils::defaultColorMapping(), c2 = c1;
    c2.scale += 1e-16;
    QVERIFY(c1 == c2);
    c2.offset = 1e-300; // against an offset of zero
    QVERIFY(c1 != c2);
    c2 = c1;
    c2.reversed = true;
    QVERIFY(c1 != c2);

    AnimationSettings a1, a2;
    a1.speed1 = a2.speed1 = 1.5;
    a2.speed2 = 1e-300;
    QVERIFY(a1 != a2);
    a2.speed2 = 0;
    QVERIFY(a1 == a2);
    a2.enabled1 = true;
    QVERIFY(a1 != a2);

    CalculationSettings k1 = ZoruvorUtils::defaultGeneratorSettings(), k2 = k1;
    k2.depth += 1e-13;
    QVERIFY(k1 == k2);
    k2.detail = 0.91;
    QVERIFY(k1 != k2);
}

void TypesTest::gradientIsEmpty()
{
    const QPolygonF one({QPointF(0, 1)});
    QVERIFY(Gradient().isEmpty());
    // One curve without points is enough to make the gradient count as empty, shown here for blue
    // and then for red.
    QVERIFY(makeGradient(one, one, QPolygonF()).isEmpty());
    QVERIFY(makeGradient(QPolygonF(), one, one).isEmpty());
    QVERIFY(!makeGradient(one, one, one).isEmpty());
}

void TypesTest::registeredByName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("value");
    Bookmark bookmark;
    bookmark.zoruvorType = makeType(1, QPointF(0.5, 0.5), 1, 0, 2.5, 1);
    bookmark.position = makePosition(-0.25, 0.125, 3, 45);
    Preset preset;
    preset.gradient
        = makeGradient(curve({QPointF(0, 1)}), curve({QPointF(1, 0)}), curve({QPointF(0.5, 0.5)}));
    preset.backgroundColor = Qt::black;
    preset.colorMapping = ZoruvorUtils::defaultColorMapping();
    QTest::newRow("ZoruvorType") << QByteArray("ZoruvorType")
                                 << QVariant::fromValue(bookmark.zoruvorType);
    QTest::newRow("Position") << QByteArray("Position") << QVariant::fromValue(bookmark.position);
    QTest::newRow("Gradient") << QByteArray("Gradient") << QVariant::fromValue(preset.gradient);
    QTest::newRow("ColorSettings")
        << QByteArray("ColorSettings") << QVariant::fromValue(preset.colorMapping);
    QTest::newRow("CalculationSettings") << QByteArray(
        "CalculationSettings") << QVariant::fromValue(ZoruvorUtils::defaultGeneratorSettings());
    QTest::newRow("RenderSettings")
        << QByteArray("RenderSettings") << QVariant::fromValue(ZoruvorUtils::defaultViewSettings());
    QTest::newRow("Bookmark") << QByteArray("Bookmark") << QVariant::fromValue(bookmark);
    QTest::newRow("Preset") << QByteArray("Preset") << QVariant::fromValue(preset);
}

void TypesTest::registeredByName()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, value);
    QCOMPARE(QByteArray(value.typeName()), name);

    // A variant goes through a stream by type name; reading it back needs
    // the name and the stream operators registered.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(11);
        out << value;
        QCOMPARE(out.status(), QDataStream::Ok);
    }
    // The stream stores the name with its terminating null. Searching for both keeps a longer name
    // with the same beginning from matching.
    QVERIFY(bytes.contains(name + '\0'));
    QDataStream in(bytes);
    in.setVersion(11);
    QVariant back;
    in >> back;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(QByteArray(back.typeName()), name);
    QCOMPARE(back.userType(), QMetaType::type(name.constData()));

    QByteArray again;
    {
        QDataStream out(&again, QIODevice::WriteOnly);
        out.setVersion(11);
        out << back;
    }
    // The values are compared through their bytes, so the test does not depend on how QVariant
    // compares custom types.
    QCOMPARE(again.toHex(), bytes.toHex());
}

void TypesTest::defaults()
{
    const ColorSettings mapping = ZoruvorUtils::defaultColorMapping();
    QCOMPARE(mapping.mirrored, false);
    QCOMPARE(mapping.reversed, false);
    QCOMPARE(mapping.scale, 0.076);
    QCOMPARE(mapping.offset, 0.0);

    const CalculationSettings calculation = ZoruvorUtils::defaultGeneratorSettings();
    QCOMPARE(calculation.depth, 2.5);
    QCOMPARE(calculation.detail, 0.9);

    const RenderSettings view = ZoruvorUtils::defaultViewSettings();
    QCOMPARE(view.antiAliasing, int(AntiAliasing::Medium));
    QCOMPARE(view.renderMode, 1);
    QCOMPARE(view.renderFactor, 0.14);
    QCOMPARE(view.cameraZoom, 24.0);

    // Default-constructed values are all zeros.
    const ZoruvorType type;
    QCOMPARE(type.integerExponent, 0);
    QCOMPARE(type.juliaPoint, QPointF());
    QVERIFY(!Preset().backgroundColor.isValid());
    QVERIFY(Preset().gradient.isEmpty());
}

void TypesTest::defaultPosition_data()
{
    QTest::addColumn<ZoruvorType>("type");
    QTest::addColumn<QPointF>("center");
    QTest::addColumn<double>("zoom");
    // Fixes the set to 0 and the mode to integer, so these rows vary just formula and exponent.
    // The rows from "normal 3" on show the common framing, centre (0, 0) and zoom -0.45.
    auto mandelbrot
        = [](int formula, int exponent) { return makeType(0, QPointF(), 0, exponent, 0, formula); };
    QTest::newRow("normal 2") << mandelbrot(0, 2) << QPointF(-0.7, 0) << -0.45;
    QTest::newRow("normal 4") << mandelbrot(0, 4) << QPointF(-0.2, 0) << -0.45;
    QTest::newRow("conjugate 2") << mandelbrot(1, 2) << QPointF(-0.3, 0) << -0.6;
    QTest::newRow("absolute 2") << mandelbrot(2, 2) << QPointF(-0.5, -0.5) << -0.5;
    QTest::newRow("absolute 3") << mandelbrot(2, 3) << QPointF(-0.15, 0.15) << -0.45;
    QTest::newRow("absolute imaginary 2") << mandelbrot(3, 2) << QPointF(-0.5, 0) << -0.5;
    QTest::newRow("absolute imaginary 3") << mandelbrot(3, 3) << QPointF(0, 0.15) << -0.45;
    QTest::newRow("normal 3") << mandelbrot(0, 3) << QPointF(0, 0) << -0.45;
    QTest::newRow("conjugate 3") << mandelbrot(1, 3) << QPointF(0, 0) << -0.45;
    QTest::newRow("julia normal 2")
        << makeType(1, QPointF(0.5, 0.5), 0, 2, 0, 0) << QPointF(0, 0) << -0.45;
    // The real exponent 2.0 does not get the framing of integer exponent 2: the special centres
    // depend on integer mode as well as on the number.
    QTest::newRow("real normal 2")
        << makeType(0, QPointF(), 1, 2, 2.0, 0) << QPointF(0, 0) << -0.45;
    QTest::newRow("unknown mode normal 2")
        << makeType(0, QPointF(), 3, 2, 2.0, 0) << QPointF(0, 0) << -0.45;
}

void TypesTest::defaultPosition()
{
    QFETCH(ZoruvorType, type);
    QFETCH(QPointF, center);
    QFETCH(double, zoom);
    const Position p = ZoruvorUtils::defaultPosition(type);
    QCOMPARE(p.center.x(), center.x());
    QCOMPARE(p.center.y(), center.y());
    QCOMPARE(p.zoom, zoom);
    QCOMPARE(p.angle, 0.0);
}

void TypesTest::dataBufferOwnership()
{
    double *a = new double[4];
    double *b = new double[4];
    double *c = new double[4];
    double *d = new double[4];
    double *e = new double[4];
    double *f = new double[4];
    double *const all[] = {a, b, c, d, e, f};
    // The addresses have to be registered before the buffers are handed over, or an early delete
    // would go uncounted.
    for (int i = 0; i < 6; ++i) {
        watched[i] = all[i];
        freed[i] = 0;
    }

    {
        ZoruvorData data;
        QVERIFY(!data.buffer);
        QVERIFY(!data.ownsBuffer);
        QCOMPARE(data.stride, 0);
        QCOMPARE(data.size, QSize(-1, -1));
        QVERIFY(data.validRegions.isEmpty());

        data.transferBuffer(a, 2, QSize(2, 2));
        QVERIFY(data.ownsBuffer);
        data.setValidRegions({QRect(0, 0, 1, 1), QRect(1, 1, 1, 1)});
        QCOMPARE(data.validRegions.size(), 2);
        data.transferBuffer(a, 2, QSize(2, 2)); // its own buffer again: kept
        QCOMPARE(freed[0].load(), 0);
        QVERIFY(data.validRegions.isEmpty());

        // Taking over another buffer frees the one owned so far, a, exactly once.
        data.transferBuffer(b, 4, QSize(3, 1));
        QCOMPARE(freed[0].load(), 1);
        QCOMPARE(data.buffer, b);
        QCOMPARE(data.stride, 4);
        QCOMPARE(data.size, QSize(3, 1));

        // setBuffer only borrows. The owned b is freed first, and c stays the property of this
        // test.
        data.setBuffer(c, 2, QSize(2, 2));
        QCOMPARE(freed[1].load(), 1);
        QVERIFY(!data.ownsBuffer);
        data.setValidRegion(QRect(0, 0, 2, 2));
        QCOMPARE(data.validRegions, QList<QRect>({QRect(0, 0, 2, 2)}));

        // Replacing one borrowed buffer by another frees neither, but the valid regions go, as
        // they described the old contents.
        data.setBuffer(d, 2, QSize(2, 2));
        QCOMPARE(freed[2].load(), 0);
        QVERIFY(data.validRegions.isEmpty());

        data.clear();
        QCOMPARE(freed[3].load(), 0);
        QVERIFY(!data.buffer);
        QCOMPARE(data.stride, 0);
        QCOMPARE(data.size, QSize(-1, -1));

        // Here clear() meets an owned buffer and has to free it, in contrast to the borrowed d
        // above. The last buffer, f, is left for the destructor.
        data.transferBuffer(e, 1, QSize(1, 1));
        data.clear();
        QCOMPARE(freed[4].load(), 1);
        data.transferBuffer(f, 1, QSize(1, 1));
    }
    // The destructor frees the owned buffer, and nothing is freed twice.
    const int expected[] = {1, 1, 0, 0, 1, 1};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(freed[i].load(), expected[i]);
    // The slots are emptied before c and d are deleted, so these deletes, and later ones that
    // happen to reuse an address, are not counted.
    for (auto &w : watched)
        w = nullptr;
    delete[] c;
    delete[] d;
}

// No GUI application is needed: the colours and polygons used here are plain values that work
// without a display.
QTEST_GUILESS_MAIN(TypesTest)
#include "tst_types.moc"
