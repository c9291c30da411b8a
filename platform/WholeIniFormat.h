#ifndef ORQ_WHOLEINIFORMAT_H
#define ORQ_WHOLEINIFORMAT_H

#include <QSettings>

namespace orq {

// Qt's INI settings format, file for file, with a writer that notices a
// failed write. Qt's own INI writer replaces the file through a buffered
// QSaveFile and misses a final write that fails (a full disk), which leaves
// a short or empty settings file. Here the text is made by Qt's INI writer
// in a scratch file next to the settings, checked by reading it back, and
// then written and flushed into the settings file; any failure keeps the
// old file. Registered once, on first use.
QSettings::Format wholeIniFormat();

} // namespace orq

#endif // ORQ_WHOLEINIFORMAT_H
