#ifndef TEMPORARYSETTINGS_H
#define TEMPORARYSETTINGS_H

#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"

#include <QSettings>
#include <QTemporaryDir>

// A settings store in its own temporary directory, installed as the
// engine's settings for as long as it lives.
struct TemporarySettings
{
    TemporarySettings()
        : store(dir.filePath("settings.ini"), QSettings::IniFormat)
        , settings(&store)
    {
        ZoruvorServices::setSettings(&settings);
    }
    ~TemporarySettings() { ZoruvorServices::setSettings(nullptr); }
    TemporarySettings(const TemporarySettings &) = delete;
    TemporarySettings &operator=(const TemporarySettings &) = delete;

    QTemporaryDir dir;
    QSettings store;
    ZoruvorSettings settings;
};

#endif // TEMPORARYSETTINGS_H
