/*
 * Moves the keys under "General" to "general/" with their subpaths kept, so "General/a/b" becomes
 * "general/a/b".
 */
#include "platform/GeneralGroup.h"

#include <QList>
#include <QPair>
#include <QSettings>
#include <QStringList>

void orq::restoreGeneralGroup(QSettings *settings)
{
    if (!settings)
        return;
    const QString readBack = QStringLiteral("General");
    settings->beginGroup(readBack);
    QList<QPair<QString, QVariant>> values;
    for (const QString &key : settings->allKeys())
        values.append(qMakePair(key, settings->value(key)));
    settings->endGroup();
    if (values.isEmpty())
        return;
    // Removal comes before the writes: in a store that ignores case, the reverse order would
    // delete the new keys too.
    settings->remove(readBack);
    for (const auto &entry : values)
        settings->setValue(QStringLiteral("general/") + entry.first, entry.second);
}
