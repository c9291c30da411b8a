#ifndef COMPOSITION_H
#define COMPOSITION_H

class Application;

// The composition root: where one subsystem opens another's dialog (a panel
// a collection's dialog, the type dialog its preview view, the gallery the
// preferences, the document commands the gallery browser and upload wizard),
// the application registers the hook here, once, at start-up. Windows built
// without the application run without them: their commands then do nothing
// or a plain New.
namespace Composition {

// Registers every hook; app is the application the gallery's hooks reach.
void registerHooks(Application *app);
// Takes back the hooks that reach the application, before it goes.
void unregisterHooks();

} // namespace Composition

#endif // COMPOSITION_H
