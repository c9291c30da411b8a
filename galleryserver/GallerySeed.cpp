/*
 * Fills a gallery with a user, an album and two rendered fractals, so that there is something to
 * browse at once. addDemoContent goes through the server's own add methods, first the users, then
 * the album, whose id each picture needs. renderMandelbrot supplies both files of a picture, and
 * builds the document and the image from the same type, position and colours so that they match.
 */
#include "galleryserver/GallerySeed.h"

#include "engine/Colouring.h"
#include "engine/ImageCreator.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "galleryserver/GalleryServer.h"

#include <QBuffer>
#include <QImage>

namespace GallerySeed {

DemoPicture renderMandelbrot(bool julia, const QSize &size)
{
    ZoruvorType type = ZoruvorUtils::defaultZoruvorType();
    // The Julia variant changes the type before the default position is asked for, because that
    // position is derived from the type.
    if (julia) {
        type.set = ZoruvorType::Julia;
        type.juliaPoint = QPointF(-0.8, 0.156);
    }
    const Position position = ZoruvorUtils::defaultPosition(type);
    const Gradient gradient = ZoruvorUtils::defaultGradient();
    const ColorSettings mapping = ZoruvorUtils::defaultColorMapping();

    DemoPicture result;
    {
        ZoruvorModel model;
        model.setParameters(type, position);
        model.setColorSettings(gradient, Qt::black, mapping);
        model.setZoruvorSize(size);
        QBuffer buffer(&result.document);
        model.writeModel(&buffer);
    }

    // Without a work queue the picture is rendered on this thread.
    ImageCreator creator;
    // A refused size skips the rendering altogether, and the fallback below takes over. All
    // settings are made before start, which uses them.
    if (creator.setResolution(size)) {
        creator.setParameters(type, position);
        creator.setColorSettings(gradient, Qt::black, mapping);
        creator.setGeneratorSettings(ZoruvorUtils::defaultGeneratorSettings());
        creator.setViewSettings(ZoruvorUtils::defaultViewSettings());
        creator.start();
    }
    QImage image = creator.image();
    // A plain dark blue picture of the requested size stands in when nothing was rendered, so the
    // JPEG step still has an image to encode.
    if (image.isNull()) {
        image = QImage(size, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
    }
    QBuffer jpeg(&result.jpeg);
    jpeg.open(QIODevice::WriteOnly);
    image.save(&jpeg, "JPEG");
    return result;
}

void addDemoContent(GalleryServer &server, const QString &adminName, const QString &adminPassword)
{
    const QString demo = QStringLiteral("demo");
    server.addUser(demo, demo);
    // The administrator is added only when both name and password are given; with either one empty
    // the gallery starts without this account.
    if (!adminName.isEmpty() && !adminPassword.isEmpty())
        server.addUser(adminName, adminPassword, true);
    // Category 0 lets the server put the album into the demo user's own category.
    const int album = server.addAlbum(0, QStringLiteral("Demo album"), demo);

    const struct
    {
        bool julia;
        const char *title;
        const char *caption;
        const char *keywords;
    } pictures[] = {
        {false, "Mandelbrot", "The whole Mandelbrot set", "zoruvor;mandelbrot"},
        {true, "Julia", "A Julia set near the main cardioid", "zoruvor;julia"},
    };
    for (const auto &p : pictures) {
        const DemoPicture rendered = renderMandelbrot(p.julia, QSize(400, 300));
        GalleryPicture picture;
        picture.album = album;
        picture.owner = demo;
        picture.title = QString::fromLatin1(p.title);
        picture.caption = QString::fromLatin1(p.caption);
        picture.keywords = QString::fromLatin1(p.keywords);
        // The type of the attached document, not of the JPEG; albumList reports it as
        // original_type.
        picture.originalType = QStringLiteral("smx");
        picture.picture = rendered.jpeg;
        picture.document = rendered.document;
        server.addPicture(picture);
    }
}

} // namespace GallerySeed
