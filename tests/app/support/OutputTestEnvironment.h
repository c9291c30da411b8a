/*
 * Gives a test private settings and a task manager, and publishes both through ZoruvorServices for
 * as long as the object lives. The services get plain pointers while this object keeps the
 * ownership, so code that uses them must finish before it goes. As the services are shared by the
 * whole process, two of these must not overlap: the first one destroyed would clear the pointers
 * for the other.
 */
#ifndef OUTPUTTESTENVIRONMENT_H
#define OUTPUTTESTENVIRONMENT_H

#include "engine/TaskManager.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "engine/ZoruvorTypes.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// A settings store in a folder of its own and a small work queue, filled in
// for the engine's services; pre-seeded so that no window asks at start.
class OutputTestEnvironment
{
public:
    OutputTestEnvironment()
        : settingsFile(folder.filePath(QStringLiteral("settings.ini")))
        , store(std::make_unique<QSettings>(settingsFile, QSettings::IniFormat))
        , settings(std::make_unique<ZoruvorSettings>(store.get()))
        , taskManager(std::make_unique<TaskManager>(4))
    {
        registerDataStructures();
        store->setValue(QStringLiteral("/general/showTemplateChooser"), false);
        store->setValue(QStringLiteral("/general/confirmUnsavedChanges"), false);
        store->setValue(QStringLiteral("MainSettings/ShowTutorial"), false);
        ZoruvorServices::setSettings(settings.get());
        ZoruvorServices::setTaskManager(taskManager.get());
    }
    // Runs before the members are destroyed, so the services never point at a deleted object.
    ~OutputTestEnvironment()
    {
        ZoruvorServices::setTaskManager(nullptr);
        ZoruvorServices::setSettings(nullptr);
    }
    OutputTestEnvironment(const OutputTestEnvironment &) = delete;
    OutputTestEnvironment &operator=(const OutputTestEnvironment &) = delete;

    // The order of the members matters. Each is built from those above it, and destruction runs
    // backwards, so the store writes its last changes while the folder still exists.
    QTemporaryDir folder;
    QString settingsFile;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<ZoruvorSettings> settings;
    std::unique_ptr<TaskManager> taskManager;
};

#endif // OUTPUTTESTENVIRONMENT_H
