#ifndef GALLERYLOGIN_H
#define GALLERYLOGIN_H

#include <QString>
#include <QUrl>

class QSettings;

// The stored gallery login and the gallery's settings, in the group
// "gallery" of the application's settings store. The password lives in the
// credential store under serviceName() and the user name; the settings file
// never holds it. An older "password" entry (Base64 of the UTF-8 bytes) is
// still read, and removed by the next write or deletion.
class GalleryLogin
{
public:
    // "username", empty when no login is stored.
    static QString userName();
    // The credential store's entry for userName(), else the older entry
    // decoded, else empty.
    static QString password();
    // Stores user and password; the previous user's password leaves the
    // credential store when the name changes; the older entry is removed.
    static void write(const QString &user, const QString &password);
    // Removes the stored user name, its password and the older entry.
    static void remove();

    // "save_login", default true.
    static bool saveLogin();
    static void setSaveLogin(bool save);

    // "api_url": the endpoint of every gallery request. Only an http or
    // https address counts; anything else gives an invalid address, so that
    // nothing is sent.
    static QUrl apiUrl();
    static QString defaultApiUrl();
    // "album_user", the account that creates albums (default "ofjjpcye").
    static QString albumUser();
    // "album_password", empty unless set: album creation is refused while
    // it is empty.
    static QString albumPassword();

    // The credential store's service name for gallery passwords.
    static QString serviceName();

    // The settings store used: the engine's service store, else the
    // application's; null without either.
    static QSettings *settings();
};

#endif // GALLERYLOGIN_H
