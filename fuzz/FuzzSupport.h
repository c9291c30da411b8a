#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QMap>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

// Shared by the fuzz targets: the bytes of one input and the reader its
// first byte picks, an application object for the Qt classes that want one,
// the check that ends a run when a round trip does not hold, and the round
// trip of a keyed data file.
namespace Fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

using Reader = void (*)(const QByteArray &);

// An input whose first byte picks which reader gets the rest; an empty one
// reaches none.
inline void dispatch(const uint8_t *data, size_t size, std::initializer_list<Reader> readers)
{
    if (size < 1 || readers.size() == 0)
        return;
    const Reader reader = *(readers.begin() + data[0] % readers.size());
    reader(bytes(data + 1, size - 1));
}

[[noreturn]] inline void fail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: round trip broken: %s\n", file, line, what);
    std::abort();
}

} // namespace Fuzz

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            Fuzz::fail(#condition, __FILE__, __LINE__);                                            \
    } while (false)

// The target's start-up: the application object, then setUp (a statement,
// or nothing).
#define FUZZ_INITIALIZE(setUp)                                                                     \
    extern "C" int LLVMFuzzerInitialize(int *, char ***)                                           \
    {                                                                                              \
        Fuzz::ensureApplication();                                                                 \
        setUp;                                                                                     \
        return 0;                                                                                  \
    }

namespace Fuzz {

// A keyed data file: what read(device, map, error) accepts is written with
// write(map), read again and written again unchanged. inspect sees the first
// reading; same(again, first) compares one entry read twice.
template<typename T, typename Read, typename Write, typename Inspect, typename Same>
void dataFileRoundTrip(const QByteArray &bytes, Read read, Write write, Inspect inspect, Same same)
{
    QBuffer input;
    input.setData(bytes);
    QMap<QString, T> first;
    QString error;
    if (!read(&input, &first, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(first.isEmpty());
        return;
    }
    inspect(first);
    const QByteArray written = write(first);
    QBuffer output;
    output.setData(written);
    QMap<QString, T> again;
    FUZZ_CHECK(read(&output, &again, &error));
    FUZZ_CHECK(again.keys() == first.keys());
    for (auto it = first.constBegin(); it != first.constEnd(); ++it)
        same(again.value(it.key()), it.value());
    FUZZ_CHECK(write(again) == written);
}

} // namespace Fuzz

#endif // FUZZSUPPORT_H
