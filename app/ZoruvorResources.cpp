/*
 * Gathers the resource registration of all the folders behind one function that does its work once
 * per process.
 */
#include "app/ZoruvorResources.h"

#include "collections/CollectionsResources.h"
#include "engine/EngineResources.h"
#include "gallery/GalleryResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerAppResources()
{
    Q_INIT_RESOURCE(app_styles);
    Q_INIT_RESOURCE(app_tutorial);
    Q_INIT_RESOURCE(app_productinfo);
    Q_INIT_RESOURCE(mainwindow);
}

void initZoruvorResources()
{
    // The static's initializer runs the calls left to right on first use only; true is merely the
    // value kept.
    static const bool registered = (initEngineResources(), initCollectionsResources(),
        initGalleryResources(), registerAppResources(), true);
    Q_UNUSED(registered)
}
