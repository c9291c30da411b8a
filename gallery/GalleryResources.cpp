#include "gallery/GalleryResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(gallery);
}

void initGalleryResources()
{
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered)
}
