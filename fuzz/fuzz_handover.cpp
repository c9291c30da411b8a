// The message a second start hands to the running instance: what the
// reader accepts is written, read again and gives the same files.

#include "FuzzSupport.h"

#include "platform/HandOverMessage.h"

FUZZ_INITIALIZE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList files;
    if (!orq::HandOverMessage::decode(Fuzz::bytes(data, size), &files))
        return 0;
    FUZZ_CHECK(quint32(files.size()) <= orq::HandOverMessage::MaxFiles);
    const QByteArray first = orq::HandOverMessage::encode(files);
    QStringList again;
    FUZZ_CHECK(orq::HandOverMessage::decode(first, &again));
    FUZZ_CHECK(again == files);
    FUZZ_CHECK(orq::HandOverMessage::encode(again) == first);
    return 0;
}
