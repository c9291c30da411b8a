#ifndef GALLERYHOOKS_H
#define GALLERYHOOKS_H

#include <QObject>

#include <functional>

// What the gallery's pages need of the application above them: showing the
// preferences at a page (2 is Accounts) and hearing when preferences were
// applied. The application registers the function at start-up and relays its
// notifyPreferencesChanged(bool) through notifier(); without a registration
// showPreferences does nothing, so the pages also work in tests.
class GalleryNotifier : public QObject
{
    Q_OBJECT
signals:
    void preferencesChanged(bool updateColorSettings);
};

namespace GalleryHooks {

using ShowPreferences = std::function<void(int page)>;

void setShowPreferences(ShowPreferences function);
void showPreferences(int page);

// One object for the whole process; lives until the program ends.
GalleryNotifier *notifier();

} // namespace GalleryHooks

#endif // GALLERYHOOKS_H
