#ifndef BROWSERTESTENVIRONMENT_H
#define BROWSERTESTENVIRONMENT_H

#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "galleryserver/GalleryServer.h"
#include "platform/CredentialStore.h"
#include "support/JpegBytes.h"

#include <QBuffer>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// What a gallery browser test runs against: a settings store of its own, an
// in-memory credential store and the local gallery server, whose address is
// the gallery endpoint.
class BrowserTestEnvironment
{
public:
    BrowserTestEnvironment()
        : store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , settings(&store)
    {
        ZoruvorServices::setSettings(&settings);
        auto memory = std::make_unique<ulk::MemoryCredentialStore>();
        credentials = memory.get();
        previousCredentials = ulk::CredentialStore::setInstance(std::move(memory));
        store.setValue(QStringLiteral("/general/showTemplateChooser"), false);
        listening = server.listen();
        store.setValue(QStringLiteral("gallery/api_url"), server.apiUrl().toString());
    }
    ~BrowserTestEnvironment()
    {
        ulk::CredentialStore::setInstance(std::move(previousCredentials));
        ZoruvorServices::setSettings(nullptr);
    }
    BrowserTestEnvironment(const BrowserTestEnvironment &) = delete;
    BrowserTestEnvironment &operator=(const BrowserTestEnvironment &) = delete;

    static QByteArray jpeg(const QSize &size, const QColor &color = Qt::darkCyan)
    {
        return jpegBytes(size, color);
    }

    // A picture with a 256 x 192 JPEG (whose thumbnail the server makes) and
    // the given document; returns it as stored.
    GalleryPicture addPicture(int album, const QString &title, const QByteArray &document)
    {
        GalleryPicture picture;
        picture.album = album;
        picture.owner = QStringLiteral("anna");
        picture.title = title;
        picture.originalType = QStringLiteral("smx");
        picture.picture = jpeg(QSize(256, 192));
        picture.document = document;
        const int id = server.addPicture(picture);
        const GalleryPicture *stored = server.store().picture(id);
        return stored ? *stored : GalleryPicture();
    }

    // The path a GET for a stored file asks for, to script its answer.
    QString filePath(const QString &relativePath) const
    {
        return server.fileUrl(relativePath).path();
    }
    QString thumbnailPath(const GalleryPicture &picture) const
    {
        return filePath(picture.filepath + QStringLiteral("thumb_") + picture.image);
    }
    QString documentPath(const GalleryPicture &picture) const
    {
        return filePath(picture.filepath + picture.original);
    }

    QTemporaryDir dir;
    QSettings store;
    ZoruvorSettings settings;
    ulk::MemoryCredentialStore *credentials = nullptr;
    std::unique_ptr<ulk::CredentialStore> previousCredentials;
    GalleryServer server;
    bool listening = false;
};

#endif // BROWSERTESTENVIRONMENT_H
