/*
 * Holds one replaceable callback and one notifier in function-local statics, built on first use,
 * so callers need not care about static initialisation order.
 */
#include "gallery/GalleryHooks.h"

namespace {

GalleryHooks::ShowPreferences &showPreferencesFunction()
{
    static GalleryHooks::ShowPreferences function;
    return function;
}

} // namespace

void GalleryHooks::setShowPreferences(ShowPreferences function)
{
    showPreferencesFunction() = std::move(function);
}

void GalleryHooks::showPreferences(int page)
{
    if (showPreferencesFunction())
        showPreferencesFunction()(page);
}

GalleryNotifier *GalleryHooks::notifier()
{
    static GalleryNotifier notifier;
    return &notifier;
}
