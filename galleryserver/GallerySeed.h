#ifndef GALLERYSEED_H
#define GALLERYSEED_H

#include <QByteArray>
#include <QSize>
#include <QString>

class GalleryServer;

// Demo content for a fresh gallery, for trying the program by hand: the user
// "demo" (password "demo") with an album of two pictures, each with a real
// thumbnail and a real ".smx" document, and an administrator.
namespace GallerySeed {

void addDemoContent(GalleryServer &server, const QString &adminName, const QString &adminPassword);

// The document and the picture of one fractal, as a client would upload them.
struct DemoPicture
{
    QByteArray document;
    QByteArray jpeg;
};
DemoPicture renderMandelbrot(bool julia, const QSize &size);

} // namespace GallerySeed

#endif // GALLERYSEED_H
