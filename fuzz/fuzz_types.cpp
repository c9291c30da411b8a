// The value types' stream formats (version 11), as stored settings carry
// them: the first byte picks the type, the rest is its stream. What reads
// without error is written, read again and written again unchanged.

#include "FuzzSupport.h"

#include "engine/ZoruvorTypes.h"

#include <QBuffer>
#include <QDataStream>

namespace {

template<typename T>
QByteArray streamed(const T &value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_5);
    out << value;
    return bytes;
}

template<typename T>
bool streamRead(const QByteArray &bytes, T &value)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_4_5);
    in >> value;
    return in.status() == QDataStream::Ok;
}

template<typename T>
void roundTrip(const QByteArray &bytes)
{
    T value {};
    if (!streamRead(bytes, value))
        return;
    const QByteArray first = streamed(value);
    T again {};
    FUZZ_CHECK(streamRead(first, again));
    FUZZ_CHECK(streamed(again) == first);
}

// Also through the meta-type system, as QSettings reads them.
template<typename T>
void variantRoundTrip(const QByteArray &bytes, const char *name)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_4_5);
    void *value = QMetaType::create(QMetaType::type(name));
    FUZZ_CHECK(value);
    const bool loaded = QMetaType::load(in, QMetaType::type(name), value);
    if (loaded && in.status() == QDataStream::Ok) {
        const QByteArray first = streamed(*static_cast<T *>(value));
        T again {};
        FUZZ_CHECK(streamRead(first, again));
        FUZZ_CHECK(streamed(again) == first);
    }
    QMetaType::destroy(QMetaType::type(name), value);
}

} // namespace

FUZZ_INITIALIZE(registerDataStructures())

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::dispatch(data, size,
        {roundTrip<ZoruvorType>, roundTrip<Position>, roundTrip<Gradient>, roundTrip<ColorSettings>,
            roundTrip<CalculationSettings>, roundTrip<RenderSettings>, roundTrip<Bookmark>,
            roundTrip<Preset>,
            [](const QByteArray &bytes) { variantRoundTrip<Preset>(bytes, "Preset"); }});
    return 0;
}
