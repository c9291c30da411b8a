#ifndef ZORUVORRESOURCES_H
#define ZORUVORRESOURCES_H

// Registers every folder's compiled-in resources: the engine's built-in
// data, the preferences' page icons, the gallery's pictures and the
// application shell's styles, tutorial, licence texts, product information
// and icons. The libraries are static, so nothing registers itself before
// main(): the application calls this first thing, and so do test fixtures
// that build its windows without it. Calling it again does no harm.
void initZoruvorResources();

#endif // ZORUVORRESOURCES_H
