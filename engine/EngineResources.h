#ifndef ENGINERESOURCES_H
#define ENGINERESOURCES_H

// Registers the engine's compiled-in data (the built-in bookmarks and
// presets under ":/data/"). Part of initZoruvorResources(); the settings also
// call it before they read the data, so that the engine works on its own.
// Calling it again does no harm.
void initEngineResources();

#endif // ENGINERESOURCES_H
