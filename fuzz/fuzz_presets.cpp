// The colour presets data file: what the reader accepts is written, read
// again and written again unchanged. Colours of another model than RGB are
// written as RGB, so the values are compared after the first write.

#include "FuzzSupport.h"

#include "engine/ZoruvorSettings.h"

FUZZ_INITIALIZE(registerDataStructures())

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::dataFileRoundTrip<Preset>(
        Fuzz::bytes(data, size), &ZoruvorSettings::readPresetFile, &ZoruvorSettings::presetFileData,
        [](const QMap<QString, Preset> &read) {
            for (const Preset &preset : read) {
                const QColor &c = preset.backgroundColor;
                FUZZ_CHECK(!c.isValid() || c.spec() == QColor::Rgb || c.spec() == QColor::Hsv
                    || c.spec() == QColor::Cmyk || c.spec() == QColor::Hsl);
            }
        },
        [](const Preset &again, const Preset &read) {
            FUZZ_CHECK(again.gradient == read.gradient);
            FUZZ_CHECK(again.colorMapping == read.colorMapping);
        });
    return 0;
}
