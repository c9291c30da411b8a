// The colour presets data file: what the reader accepts is written, read
// again and written again unchanged. Colours of another model than RGB are
// written as RGB, so the values are compared after the first write.

#include "FuzzSupport.h"

#include "engine/ZoruvorSettings.h"

#include <QDataStream>

namespace {

// The colour's model (QColor::Rgb, Hsv, ...), the first byte of Qt's own
// record of a colour.
int colourModel(const QColor &colour)
{
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out << colour;
    return record.isEmpty() ? -1 : int(qint8(record.at(0)));
}

} // namespace

FUZZ_INITIALIZE(registerDataStructures())

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::dataFileRoundTrip<Preset>(
        Fuzz::bytes(data, size), &ZoruvorSettings::readPresetFile, &ZoruvorSettings::presetFileData,
        [](const QMap<QString, Preset> &read) {
            for (const Preset &preset : read) {
                const QColor &c = preset.backgroundColor;
                const int model = colourModel(c);
                FUZZ_CHECK(!c.isValid() || model == QColor::Rgb || model == QColor::Hsv
                    || model == QColor::Cmyk || model == QColor::Hsl);
            }
        },
        [](const Preset &again, const Preset &read) {
            FUZZ_CHECK(again.gradient == read.gradient);
            FUZZ_CHECK(again.colorMapping == read.colorMapping);
        });
    return 0;
}
