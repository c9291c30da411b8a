// The bookmarks data file: what the reader accepts is written, read again
// and written again unchanged.

#include "FuzzSupport.h"

#include "engine/ZoruvorSettings.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::ensureApplication();
    registerDataStructures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer input;
    input.setData(Fuzz::bytes(data, size));
    QMap<QString, Bookmark> read;
    QString error;
    if (!ZoruvorSettings::readBookmarkFile(&input, &read, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(read.isEmpty());
        return 0;
    }
    const QByteArray first = ZoruvorSettings::bookmarkFileData(read);
    QBuffer output;
    output.setData(first);
    QMap<QString, Bookmark> again;
    FUZZ_CHECK(ZoruvorSettings::readBookmarkFile(&output, &again));
    FUZZ_CHECK(again.keys() == read.keys());
    for (auto it = read.constBegin(); it != read.constEnd(); ++it) {
        FUZZ_CHECK(again.value(it.key()).zoruvorType == it.value().zoruvorType);
        FUZZ_CHECK(again.value(it.key()).position == it.value().position);
    }
    FUZZ_CHECK(ZoruvorSettings::bookmarkFileData(again) == first);
    return 0;
}
