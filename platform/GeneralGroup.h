#ifndef GENERALGROUP_H
#define GENERALGROUP_H

class QSettings;

namespace orq {

// Qt's INI writer stores a group called "general" under the section
// "[%General]" and reads it back as "General". On Linux keys are
// case-sensitive, so everything under "/general/" would be lost between runs.
// Called right after the settings file is opened, this moves such keys back
// under "general".
void restoreGeneralGroup(QSettings *settings);

} // namespace orq

#endif // GENERALGROUP_H
