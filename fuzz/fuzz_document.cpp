// The document reader, both formats (.smx, version 200, and .smz, 100):
// what it accepts is written, read again and written again unchanged.

#include "FuzzSupport.h"

#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorTypes.h"

#include <QBuffer>

namespace {

// Takes the model non-const and returns the bytes one writing produces. The buffer is passed on
// unopened, here and in read, so opening it is left to the model.
QByteArray written(ZoruvorModel &model)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    FUZZ_CHECK(model.writeModel(&buffer, -1));
    return bytes;
}

bool read(ZoruvorModel &model, const QByteArray &bytes)
{
    // QBuffer needs a non-const array, and the copy must outlive the buffer that points at it.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    return model.readModel(&buffer);
}

} // namespace

FUZZ_INITIALIZE(registerDataStructures())

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZoruvorModel model;
    // A refused input must leave an error text behind; there is then nothing to write back.
    if (!read(model, Fuzz::bytes(data, size))) {
        FUZZ_CHECK(!model.errorString().isEmpty());
        return 0;
    }
    // This first writing, not the input, is the reference for the final byte comparison, so an
    // accepted input may differ from what the writer makes of it.
    const QByteArray first = written(model);
    ZoruvorModel again;
    FUZZ_CHECK(read(again, first));
    FUZZ_CHECK(again.fileFormatVersion() == model.fileFormatVersion());
    FUZZ_CHECK(again.zoruvorType() == model.zoruvorType());
    FUZZ_CHECK(again.position() == model.position());
    FUZZ_CHECK(again.gradient() == model.gradient());
    FUZZ_CHECK(again.zoruvorSize() == model.zoruvorSize());
    FUZZ_CHECK(written(again) == first);
    return 0;
}
