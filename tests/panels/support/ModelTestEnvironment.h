#ifndef MODELTESTENVIRONMENT_H
#define MODELTESTENVIRONMENT_H

#include "engine/TaskManager.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "engine/ZoruvorTypes.h"
#include "tests/support/NewDocument.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// A settings store in a temporary folder and a small work queue, installed
// as the engine's services for as long as the environment lives.
class ModelTestEnvironment
{
public:
    ModelTestEnvironment()
        : store(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , settings(&store)
        , taskManager(2)
    {
        registerDataStructures();
        ZoruvorServices::setSettings(&settings);
        ZoruvorServices::setTaskManager(&taskManager);
    }
    ~ModelTestEnvironment()
    {
        ZoruvorServices::setTaskManager(nullptr);
        ZoruvorServices::setSettings(nullptr);
    }
    ModelTestEnvironment(const ModelTestEnvironment &) = delete;
    ModelTestEnvironment &operator=(const ModelTestEnvironment &) = delete;

    // A document as a new window begins it: the Mandelbrot set of z^2 + C at
    // its default position with the stored defaults, history on.
    static std::unique_ptr<ZoruvorModel> newDocument()
    {
        auto model = std::make_unique<ZoruvorModel>();
        loadNewDocument(*model);
        model->setNavigationEnabled(true);
        return model;
    }

    QTemporaryDir folder;
    QSettings store;
    ZoruvorSettings settings;
    TaskManager taskManager;
};

#endif // MODELTESTENVIRONMENT_H
