/*
 * Keeps the gallery login in two places: the user name in the settings store, the password in the
 * credential store under that name. No state is held between calls; each one looks the store up
 * again through settings(). Without a store, readers give their defaults and writers do nothing.
 * Since the stored name is the key to the password, write() and remove() read the old name before
 * they change it.
 */
#include "collections/GalleryLogin.h"

#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "platform/CredentialStore.h"
#include "platform/FormRequest.h"
#include "platform/QtSingleApplication.h"

#include <QSettings>

namespace {

const char UserNameKey[] = "gallery/username";
const char OlderPasswordKey[] = "gallery/password";
const char SaveLoginKey[] = "gallery/save_login";
const char ApiUrlKey[] = "gallery/api_url";
const char AlbumUserKey[] = "gallery/album_user";
const char AlbumPasswordKey[] = "gallery/album_password";

QString stringValue(const char *key, const QString &defaultValue = QString())
{
    QSettings *store = GalleryLogin::settings();
    return store ? store->value(QLatin1String(key), defaultValue).toString() : defaultValue;
}

} // namespace

QSettings *GalleryLogin::settings()
{
    // Services that exist but have no store of their own still fall through to the application's
    // store.
    if (ZoruvorSettings *services = ZoruvorServices::settings()) {
        if (QSettings *store = services->settings())
            return store;
    }
    if (auto *application = orq::QtSingleApplication::instance())
        return application->settings();
    return nullptr;
}

QString GalleryLogin::serviceName()
{
    return QStringLiteral("zoruvor-gallery");
}

QString GalleryLogin::userName()
{
    return stringValue(UserNameKey);
}

QString GalleryLogin::password()
{
    const QString user = userName();
    if (!user.isEmpty()) {
        const QString stored = ulk::CredentialStore::instance().readPassword(serviceName(), user);
        // Only a null answer leads on to the older entry; an empty but non-null password is
        // returned as it is.
        if (!stored.isNull())
            return stored;
    }
    QSettings *store = settings();
    if (store && store->contains(QLatin1String(OlderPasswordKey))) {
        const QByteArray encoded = store->value(QLatin1String(OlderPasswordKey)).toByteArray();
        // The decoded bytes are UTF-8: "w6k=" gives the bytes C3 A9, which are the single
        // character "é".
        return QString::fromUtf8(QByteArray::fromBase64(encoded));
    }
    return QString();
}

void GalleryLogin::write(const QString &user, const QString &password)
{
    QSettings *store = settings();
    if (!store)
        return;
    ulk::CredentialStore &credentials = ulk::CredentialStore::instance();
    // Must be read before the new name is stored, or the old password could no longer be found. An
    // empty new name counts as a change too: the old password is removed and none is written.
    const QString previous = userName();
    if (!previous.isEmpty() && previous != user)
        credentials.removePassword(serviceName(), previous);
    store->setValue(QLatin1String(UserNameKey), user);
    // Without a user name there is nothing to file the password under.
    if (!user.isEmpty())
        credentials.writePassword(serviceName(), user, password);
    store->remove(QLatin1String(OlderPasswordKey));
    store->sync();
}

void GalleryLogin::remove()
{
    QSettings *store = settings();
    if (!store)
        return;
    // The name is needed to find the password, so it is read before its entry is removed. The
    // save_login choice and the gallery's address are left as they are.
    const QString user = userName();
    if (!user.isEmpty())
        ulk::CredentialStore::instance().removePassword(serviceName(), user);
    store->remove(QLatin1String(UserNameKey));
    store->remove(QLatin1String(OlderPasswordKey));
    store->sync();
}

bool GalleryLogin::saveLogin()
{
    QSettings *store = settings();
    // A missing store reads as true as well, though setSaveLogin() then has nowhere to keep a
    // choice.
    return store ? store->value(QLatin1String(SaveLoginKey), true).toBool() : true;
}

void GalleryLogin::setSaveLogin(bool save)
{
    if (QSettings *store = settings())
        store->setValue(QLatin1String(SaveLoginKey), save);
}

QString GalleryLogin::defaultApiUrl()
{
    return QStringLiteral("https://gallery.vornik.example/coppermine/api/index.php");
}

QUrl GalleryLogin::apiUrl()
{
    // Blanks around the stored address are cut before the test. The default stands in only for a
    // missing entry, not for an unusable one.
    const QUrl url(stringValue(ApiUrlKey, defaultApiUrl()).trimmed());
    return ulk::isWebUrl(url) ? url : QUrl();
}

QString GalleryLogin::albumUser()
{
    return stringValue(AlbumUserKey, QStringLiteral("ofjjpcye"));
}

QString GalleryLogin::albumPassword()
{
    return stringValue(AlbumPasswordKey);
}
