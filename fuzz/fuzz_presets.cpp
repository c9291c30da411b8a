// The colour presets data file: what the reader accepts is written, read
// again and written again unchanged. Colours of another model than RGB are
// written as RGB, so the values are compared after the first write.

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
    QMap<QString, Preset> read;
    QString error;
    if (!ZoruvorSettings::readPresetFile(&input, &read, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(read.isEmpty());
        return 0;
    }
    for (const Preset &preset : read) {
        const QColor &c = preset.backgroundColor;
        FUZZ_CHECK(!c.isValid() || c.spec() == QColor::Rgb || c.spec() == QColor::Hsv
            || c.spec() == QColor::Cmyk || c.spec() == QColor::Hsl);
    }
    const QByteArray first = ZoruvorSettings::presetFileData(read);
    QBuffer output;
    output.setData(first);
    QMap<QString, Preset> again;
    FUZZ_CHECK(ZoruvorSettings::readPresetFile(&output, &again));
    FUZZ_CHECK(again.keys() == read.keys());
    for (auto it = read.constBegin(); it != read.constEnd(); ++it) {
        FUZZ_CHECK(again.value(it.key()).gradient == it.value().gradient);
        FUZZ_CHECK(again.value(it.key()).colorMapping == it.value().colorMapping);
    }
    FUZZ_CHECK(ZoruvorSettings::presetFileData(again) == first);
    return 0;
}
