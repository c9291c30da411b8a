#ifndef GALLERYRESOURCES_H
#define GALLERYRESOURCES_H

// Registers the web gallery's compiled-in pictures (":/ok.png",
// ":/error.png", ":/productinfo/zoruvor.png"). Part of
// initZoruvorResources(); the upload pages also call it, so that they work on
// their own. Calling it again does no harm.
void initGalleryResources();

#endif // GALLERYRESOURCES_H
