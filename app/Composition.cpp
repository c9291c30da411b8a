#include "app/Composition.h"

#include "app/Application.h"
#include "app/DocumentCommands.h"
#include "app/GalleryBrowserChooser.h"
#include "app/ImageView.h"
#include "collections/BookmarkOpenDialog.h"
#include "collections/BookmarkSaveDialog.h"
#include "collections/ColorPresetOpenDialog.h"
#include "collections/ColorPresetSaveDialog.h"
#include "gallery/GalleryHooks.h"
#include "gallery/UploadWizard.h"
#include "panels/ColorInspector.h"
#include "panels/ParameterInspector.h"
#include "panels/ZoruvorTypeDialog.h"

void Composition::registerHooks(Application *app)
{
    // The type dialog's preview is an image view like the window's own.
    ZoruvorTypeDialog::setPreviewViewFactory(
        [](QWidget *parent, ZoruvorRenderer *renderer) { return new ImageView(parent, renderer); });
    // The Color panel's Load... and Save... open the preset dialogs.
    ColorInspector::openPresetDialog = &ColorPresetOpenDialog::run;
    ColorInspector::savePresetDialog = &ColorPresetSaveDialog::run;
    // The Parameters panel's Load... and Save... open the bookmark dialogs.
    ParameterInspector::setBookmarkOpenDialogHook(&BookmarkOpenDialog::run);
    ParameterInspector::setBookmarkSaveDialogHook(&BookmarkSaveDialog::run);

    // New from Web Gallery (and New while the template chooser is on) runs
    // the gallery browser; Share Image runs the upload wizard.
    DocumentCommands::setGalleryChooser(&chooseFromGalleryBrowser);
    DocumentCommands::setShareHandler(&UploadWizard::share);

    // The gallery lies below the application: it reaches the preferences and
    // hears of their changes through its hooks.
    GalleryHooks::setShowPreferences([app](int page) { app->onShowPreferences(page); });
    QObject::connect(app, &Application::notifyPreferencesChanged, GalleryHooks::notifier(),
        &GalleryNotifier::preferencesChanged, Qt::UniqueConnection);
}

void Composition::unregisterHooks()
{
    GalleryHooks::setShowPreferences(GalleryHooks::ShowPreferences());
}
