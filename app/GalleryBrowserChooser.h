#ifndef GALLERYBROWSERCHOOSER_H
#define GALLERYBROWSERCHOOSER_H

#include "app/DocumentCommands.h"

// New through the web gallery: runs the gallery browser modally for the
// category, parented to the window, and reports what the user chose. The
// application registers it with DocumentCommands::setGalleryChooser at start-up.
DocumentCommands::GalleryChoice chooseFromGalleryBrowser(QWidget *parent, const QString &category);

#endif // GALLERYBROWSERCHOOSER_H
