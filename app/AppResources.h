#ifndef APPRESOURCES_H
#define APPRESOURCES_H

// Registers the application shell's compiled-in resources (styles,
// tutorial, licence texts, product information, icons). The library is
// static, so they are registered by hand; calling it again does no harm.
void initAppResources();

#endif // APPRESOURCES_H
