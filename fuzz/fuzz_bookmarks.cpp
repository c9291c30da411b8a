// The bookmarks data file: what the reader accepts is written, read again
// and written again unchanged.

#include "FuzzSupport.h"

#include "engine/ZoruvorSettings.h"

FUZZ_INITIALIZE(registerDataStructures())

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::dataFileRoundTrip<Bookmark>(
        Fuzz::bytes(data, size), &ZoruvorSettings::readBookmarkFile,
        &ZoruvorSettings::bookmarkFileData, [](const QMap<QString, Bookmark> &) {},
        [](const Bookmark &again, const Bookmark &read) {
            FUZZ_CHECK(again.zoruvorType == read.zoruvorType);
            FUZZ_CHECK(again.position == read.position);
        });
    return 0;
}
