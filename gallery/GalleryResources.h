#ifndef GALLERYRESOURCES_H
#define GALLERYRESOURCES_H

// Registers the web gallery's compiled-in pictures (":/ok.png",
// ":/error.png", ":/productinfo/zoruvor.png"). The library is static, so they
// are registered by hand; calling it again does no harm.
void initGalleryResources();

#endif // GALLERYRESOURCES_H
