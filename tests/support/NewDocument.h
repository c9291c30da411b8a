#ifndef NEWDOCUMENT_H
#define NEWDOCUMENT_H

#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"

// Gives model the document a new window begins with: the default fractal
// type at its default position, with the stored default colours,
// calculation and view settings and image background.
inline void loadNewDocument(ZoruvorModel &model)
{
    model.setZoruvorType(ZoruvorUtils::defaultZoruvorType());
    model.setDefaultPosition();
    model.loadDefaultColorSettings();
    model.loadDefaultGeneratorSettings();
    model.loadDefaultViewSettings();
    model.loadDefaultImageBackground();
}

#endif // NEWDOCUMENT_H
