#ifndef COLLECTIONSRESOURCES_H
#define COLLECTIONSRESOURCES_H

// Registers the preferences' page icons (":/preferences/"). Part of
// initZoruvorResources(); the preferences dialog also calls it, so that it
// works on its own. Calling it again does no harm.
void initCollectionsResources();

#endif // COLLECTIONSRESOURCES_H
