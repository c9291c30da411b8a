/*
 * Keeps the gallery's users, categories, albums and pictures in memory, decides who may see or
 * upload to what, and mirrors it all into a folder once one is set. The add calls change a list
 * first and then call save(), which rewrites the whole JSON state file; picture bytes go beside it
 * as separate files. setDirectory() either loads a state file it finds, replacing what is in
 * memory, or writes out what is held. Lookups return pointers into the lists, so none should be
 * kept across a call that adds to or replaces them.
 */
#include "galleryserver/GalleryStore.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const char StateFileName[] = "gallery.json";
// Stored hashes depend on this count and on the order of salt and password in hashPassword();
// changing either locks out the users of existing state files.
constexpr int HashRounds = 4096;
constexpr int ThumbnailWidth = 128;
constexpr int ThumbnailHeight = 96;
// Pictures larger than this are not decoded for a thumbnail.
constexpr qint64 MaxPicturePixels = qint64(100) * 1000 * 1000;

// Chains SHA-256: one hash of salt plus password, then 4095 more, each over the previous hash
// followed by the same secret, so every guess costs 4096 hashes.
QByteArray hashPassword(const QByteArray &salt, const QString &password)
{
    const QByteArray secret = salt + password.toUtf8();
    QByteArray hash = QCryptographicHash::hash(secret, QCryptographicHash::Sha256);
    for (int i = 1; i < HashRounds; ++i)
        hash = QCryptographicHash::hash(hash + secret, QCryptographicHash::Sha256);
    return hash;
}

// Compares without an early exit, so the time taken tells nothing.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // A computed hash has 32 bytes, so a user loaded with a missing or shortened hash matches no
    // password.
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of all byte pairs; it stays 0 only when every pair is equal.
    uchar difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= uchar(a.at(i)) ^ uchar(b.at(i));
    return difference == 0;
}

// The trailing slash is part of the contract: file names are appended directly, and file()
// compares the folder with its slash.
QString albumPath(int album)
{
    return QStringLiteral("albums/userpics/%1/").arg(album);
}

// Names built by addPicture() pass this: a base of up to 71 characters, a "_2" style suffix and an
// extension of up to 10 stay below 128. A leading dot, a slash or ".." fails.
bool isSafeFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]{0,127}$"));
    return pattern.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

// Keeps the first ten ASCII letters and digits in lower case: ".PDF" gives "pdf", and a type
// without any gives "bin".
QString safeType(const QString &type)
{
    QString result;
    for (const QChar c : type) {
        if (c.unicode() < 128 && c.isLetterOrNumber())
            result += c.toLower();
        if (result.size() == 10)
            break;
    }
    return result.isEmpty() ? QStringLiteral("bin") : result;
}

// ok tells an empty file (true) from one that cannot be opened or is over the limit (false); both
// return empty bytes.
QByteArray readBounded(const QString &path, qint64 limit, bool *ok)
{
    QFile file(path);
    *ok = false;
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return QByteArray();
    // Asks for one byte more than allowed, so a file that grew after the size check is noticed and
    // refused instead of being cut off.
    QByteArray bytes = file.read(limit + 1);
    *ok = bytes.size() <= limit;
    return *ok ? bytes : QByteArray();
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool GalleryUser::checkPassword(const QString &password) const
{
    return sameBytes(hashPassword(salt, password), passwordHash);
}

// Draws a new salt on each call, so the same password set twice gives different hashes. The salt
// must be filled before hashing, since checkPassword() repeats the hash with the stored one.
void GalleryUser::setPassword(const QString &password)
{
    salt.resize(16);
    for (int i = 0; i < salt.size(); ++i)
        salt[i] = char(QRandomGenerator::system()->bounded(256));
    passwordHash = hashPassword(salt, password);
}

GalleryStore::GalleryStore()
{
    // No folder is set yet, so the save() inside addCategory() does nothing here.
    addCategory(QStringLiteral("User galleries"), 0, UserGalleriesCategory);
}

// A known name keeps its id, while password, admin flag and group are replaced; an empty group is
// filled in from the admin flag.
int GalleryStore::addUser(
    const QString &name, const QString &password, bool admin, const QString &group)
{
    GalleryUser *existing = nullptr;
    for (GalleryUser &u : m_users) {
        if (u.name == name)
            existing = &u;
    }
    if (!existing) {
        GalleryUser user;
        user.id = m_nextUser++;
        user.name = name;
        m_users << user;
        existing = &m_users.last();
    }
    existing->admin = admin;
    existing->group = group.isEmpty()
        ? (admin ? QStringLiteral("Administrators") : QStringLiteral("Registered"))
        : group;
    existing->setPassword(password);
    const int id = existing->id;
    // Must follow the insertion into m_users, because the category id is derived from the user's
    // id.
    userCategory(name);
    // Needed although userCategory() may save: it writes nothing when the category already exists,
    // and a changed password would be lost.
    save();
    return id;
}

const GalleryUser *GalleryStore::user(const QString &name) const
{
    for (const GalleryUser &u : m_users) {
        if (u.name == name)
            return &u;
    }
    return nullptr;
}

// Null stands for both an unknown name and a wrong password; callers cannot tell them apart.
const GalleryUser *GalleryStore::authenticate(const QString &name, const QString &password) const
{
    const GalleryUser *u = user(name);
    return u && u->checkPassword(password) ? u : nullptr;
}

// An id of 0 or less takes the next free one. An existing id has its name, parent and owner
// replaced but keeps its place in the list.
int GalleryStore::addCategory(const QString &name, int parent, int id, const QString &owner)
{
    if (id <= 0)
        id = m_nextCategory;
    // Ids from UserCategoryBase up belong to users' own categories and must not push the counter
    // into that range. An explicit id 7 makes the next automatic id at least 8.
    if (id < UserCategoryBase)
        m_nextCategory = qMax(m_nextCategory, id + 1);
    GalleryCategory category;
    category.id = id;
    category.name = name;
    category.parent = parent;
    category.owner = owner;
    for (GalleryCategory &c : m_categories) {
        if (c.id == id) {
            c = category;
            save();
            return id;
        }
    }
    m_categories << category;
    save();
    return id;
}

const GalleryCategory *GalleryStore::category(int id) const
{
    for (const GalleryCategory &c : m_categories) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

// Finds the category by owner, not by name, and makes it when there is none. Categories without an
// owner are shared, so an empty user name must not match them.
int GalleryStore::userCategory(const QString &userName)
{
    for (const GalleryCategory &c : qAsConst(m_categories)) {
        if (!c.owner.isEmpty() && c.owner == userName)
            return c.id;
    }
    // A loaded state file may lack the parent category, so it is put back before anything is hung
    // below it.
    if (!category(UserGalleriesCategory))
        addCategory(QStringLiteral("User galleries"), 0, UserGalleriesCategory);
    int id = 0;
    if (const GalleryUser *u = user(userName))
        id = UserCategoryBase + u->id;
    // User 5 gets UserCategoryBase + 5. A name without an account, or one whose id is already
    // taken, gets the first free id from twice the base upwards.
    if (!id || category(id)) {
        id = 2 * UserCategoryBase;
        while (category(id))
            ++id;
    }
    GalleryCategory c;
    c.id = id;
    c.name = userName;
    c.parent = UserGalleriesCategory;
    c.owner = userName;
    m_categories << c;
    save();
    return id;
}

// Stores category and owner as given, without checking that they exist. As with categories, an
// existing id is replaced in place.
int GalleryStore::addAlbum(int category, const QString &name, const QString &owner, int id)
{
    if (id <= 0)
        id = m_nextAlbum;
    // Explicit ids move the counter too, so a later automatic id cannot hit an album added by
    // number.
    m_nextAlbum = qMax(m_nextAlbum, id + 1);
    GalleryAlbum album;
    album.id = id;
    album.name = name;
    album.category = category;
    album.owner = owner;
    for (GalleryAlbum &a : m_albums) {
        if (a.id == id) {
            a = album;
            save();
            return id;
        }
    }
    m_albums << album;
    save();
    return id;
}

const GalleryAlbum *GalleryStore::album(int id) const
{
    for (const GalleryAlbum &a : m_albums) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

// A picture occupies up to three names in its album's folder: the image, its thumbnail and the
// original. Other albums have their own folders and do not matter.
bool GalleryStore::fileNameTaken(int album, const QString &name) const
{
    for (const GalleryPicture &p : m_pictures) {
        if (p.album == album
            && (p.image == name || p.original == name
                || QStringLiteral("thumb_") + p.image == name))
            return true;
    }
    return false;
}

// Returns the picture's id, or 0 when the album does not exist. The names, folder and, where not
// given, thumbnail and position are worked out here, so the stored record can differ from the one
// passed in.
int GalleryStore::addPicture(GalleryPicture picture)
{
    if (!album(picture.album))
        return 0;
    if (picture.id <= 0)
        picture.id = m_nextPicture;
    m_nextPicture = qMax(m_nextPicture, picture.id + 1);
    // A picture with the same id goes first, so that its old file names and position do not count
    // as taken by the new one.
    for (int i = 0; i < m_pictures.size(); ++i) {
        if (m_pictures.at(i).id == picture.id)
            m_pictures.removeAt(i--);
    }

    picture.filepath = albumPath(picture.album);
    picture.originalType = picture.originalType.trimmed();
    // The names come from the title a client sent: only safe, unique names
    // become file names.
    const QString base = safeFileBase(
        picture.image.isEmpty() ? picture.title : QFileInfo(picture.image).completeBaseName());
    const QString type = safeType(picture.originalType);
    // Tries the plain base, then "_2", "_3" and so on until both the .jpg and the typed name are
    // free: with "cat.pdf" taken, a second "cat" of type pdf becomes "cat_2.jpg" and "cat_2.pdf".
    QString unique = base;
    for (int n = 2; fileNameTaken(picture.album, unique + QStringLiteral(".jpg"))
         || fileNameTaken(picture.album, unique + QLatin1Char('.') + type);
         ++n)
        unique = QStringLiteral("%1_%2").arg(base).arg(n);
    picture.image = unique + QStringLiteral(".jpg");
    // A given original name only signals that there is an original; the stored name is always
    // built from the unique base.
    picture.original = picture.document.isEmpty() && picture.original.isEmpty()
        ? QString()
        : unique + QLatin1Char('.') + type;
    // May stay empty when the picture cannot be decoded; the picture is stored all the same.
    if (picture.thumbnail.isEmpty())
        picture.thumbnail = makeThumbnail(picture.picture);
    // New pictures go to the end of their album: after positions 1, 2 and 5 comes 6, and the first
    // picture gets 1.
    if (picture.position <= 0) {
        int position = 0;
        for (const GalleryPicture &p : qAsConst(m_pictures)) {
            if (p.album == picture.album)
                position = qMax(position, p.position);
        }
        picture.position = position + 1;
    }

    m_pictures << picture;
    // A failed write does not undo the upload: the picture stays in memory, and the last failure
    // is kept here to be reported.
    QString fileError;
    if (!m_directory.isEmpty()) {
        writeFile(picture.filepath + picture.image, picture.picture, &fileError);
        writeFile(picture.filepath + QStringLiteral("thumb_") + picture.image, picture.thumbnail,
            &fileError);
        if (!picture.original.isEmpty())
            writeFile(picture.filepath + picture.original, picture.document, &fileError);
    }
    save();
    // Set only after save(), which clears m_saveError and would wipe out the failure of a picture
    // file.
    if (!fileError.isEmpty())
        m_saveError = fileError;
    return picture.id;
}

const GalleryPicture *GalleryStore::picture(int id) const
{
    for (const GalleryPicture &p : m_pictures) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

QList<GalleryPicture> GalleryStore::picturesOfAlbum(int album) const
{
    QList<GalleryPicture> result;
    for (const GalleryPicture &p : m_pictures) {
        if (p.album == album)
            result << p;
    }
    // Stable, so pictures with equal positions stay in the order they were added.
    std::stable_sort(result.begin(), result.end(),
        [](const GalleryPicture &a, const GalleryPicture &b) { return a.position < b.position; });
    return result;
}

// A null user is a guest and sees only categories without an owner.
bool GalleryStore::isVisible(const GalleryCategory &category, const GalleryUser *user) const
{
    if (category.owner.isEmpty())
        return true;
    return user && (user->admin || user->name == category.owner);
}

// An album follows its category; if that category does not exist, nobody sees the album,
// administrators included.
bool GalleryStore::isVisible(const GalleryAlbum &album, const GalleryUser *user) const
{
    const GalleryCategory *c = category(album.category);
    return c && isVisible(*c, user);
}

// Owning either the album or the category it stands in is enough, so an album without an owner in
// a user's own category is open to that user.
bool GalleryStore::mayUpload(const GalleryAlbum &album, const GalleryUser &user) const
{
    if (user.admin || album.owner == user.name)
        return true;
    const GalleryCategory *c = category(album.category);
    return c && c->owner == user.name;
}

// Looks a path up in the picture list and returns bytes from memory, so a path that names no
// stored picture cannot reach the disk. found is needed because a hit can be empty, such as a
// thumbnail that could not be made; contentType is set only on a hit.
QByteArray GalleryStore::file(
    const QString &relativePath, QByteArray *contentType, bool *found) const
{
    *found = false;
    // "albums/userpics/3/thumb_cat.jpg" splits into "albums/userpics/3/" and "thumb_cat.jpg".
    // Without a slash the folder is empty and matches no picture.
    const int slash = relativePath.lastIndexOf(QLatin1Char('/'));
    const QString folder = relativePath.left(slash + 1);
    const QString name = relativePath.mid(slash + 1);
    for (const GalleryPicture &p : m_pictures) {
        if (p.filepath != folder)
            continue;
        if (name == p.image) {
            *found = true;
            *contentType = "image/jpeg";
            return p.picture;
        }
        if (name == QStringLiteral("thumb_") + p.image) {
            *found = true;
            *contentType = "image/jpeg";
            return p.thumbnail;
        }
        if (!p.original.isEmpty() && name == p.original) {
            *found = true;
            *contentType = "application/octet-stream";
            return p.document;
        }
    }
    return QByteArray();
}

// Returns empty bytes when the data is not a readable image or is too large.
QByteArray GalleryStore::makeThumbnail(const QByteArray &jpeg)
{
    QBuffer input;
    input.setData(jpeg);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    // The size is asked for before decoding, so an oversized picture is turned away without its
    // pixels being unpacked. The product is taken in 64 bits because two large int sides could
    // overflow.
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > MaxPicturePixels)
        return QByteArray();
    // Fits the picture into the box with its proportions kept: 1920x1080 becomes 128x72, and
    // 3000x4000 becomes 72x96. A very thin picture would round to a side of 0, hence the minimum
    // of 1.
    const QSize scaled = size.scaled(ThumbnailWidth, ThumbnailHeight, Qt::KeepAspectRatio);
    reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
    const QImage image = reader.read();
    if (image.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer output(&bytes);
    output.open(QIODevice::WriteOnly);
    image.save(&output, "JPEG");
    return bytes;
}

// Each character other than an ASCII letter, digit, "-" or "_" becomes "_", so "My Cat!" gives
// "My_Cat_". Dots go too, which leaves the extension to the caller.
QString GalleryStore::safeFileBase(const QString &text)
{
    QString result;
    for (const QChar c : text) {
        const bool plain = c.unicode() < 128 && (c.isLetterOrNumber() || c == '-' || c == '_');
        result += plain ? c : QChar('_');
        if (result.size() == 64)
            break;
    }
    // "thumb_" marks thumbnails, so "thumb_a" becomes "picturethumb_a" and cannot be mistaken for
    // the thumbnail of "a". An empty text becomes "picture".
    if (result.isEmpty() || result.startsWith(QLatin1String("thumb_")))
        result.prepend(QStringLiteral("picture"));
    return result;
}

bool GalleryStore::writeFile(
    const QString &relativePath, const QByteArray &bytes, QString *error) const
{
    const QString path = QDir(m_directory).filePath(relativePath);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        setError(error, QStringLiteral("cannot create the folder of %1").arg(path));
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // leaves the previous file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

// A state file found in the folder wins over what is in memory. If the folder cannot be created,
// the earlier one stays in use.
bool GalleryStore::setDirectory(const QString &directory, QString *error)
{
    if (!QDir().mkpath(directory)) {
        setError(error, QStringLiteral("cannot create %1").arg(directory));
        return false;
    }
    m_directory = directory;
    if (QFileInfo::exists(QDir(directory).filePath(StateFileName)))
        return load(error);
    // A new folder takes what is held so far, files included.
    for (const GalleryPicture &p : qAsConst(m_pictures)) {
        writeFile(p.filepath + p.image, p.picture, nullptr);
        writeFile(p.filepath + QStringLiteral("thumb_") + p.image, p.thumbnail, nullptr);
        if (!p.original.isEmpty())
            writeFile(p.filepath + p.original, p.document, nullptr);
    }
    return save(error);
}

bool GalleryStore::save(QString *error) const
{
    // Without a folder the store lives in memory only, which counts as success, so the add calls
    // can save unconditionally.
    if (m_directory.isEmpty())
        return true;
    QJsonArray users;
    for (const GalleryUser &u : m_users) {
        users.append(QJsonObject {{"id", u.id}, {"name", u.name}, {"admin", u.admin},
            {"group", u.group}, {"salt", QString::fromLatin1(u.salt.toBase64())},
            {"password_hash", QString::fromLatin1(u.passwordHash.toBase64())}});
    }
    QJsonArray categories;
    for (const GalleryCategory &c : m_categories) {
        categories.append(
            QJsonObject {{"id", c.id}, {"name", c.name}, {"parent", c.parent}, {"owner", c.owner}});
    }
    QJsonArray albums;
    for (const GalleryAlbum &a : m_albums) {
        albums.append(QJsonObject {
            {"id", a.id}, {"name", a.name}, {"category", a.category}, {"owner", a.owner}});
    }
    // Picture bytes are left out because they have their own files, and so is filepath, which
    // load() rebuilds from the album id.
    QJsonArray pictures;
    for (const GalleryPicture &p : m_pictures) {
        pictures.append(QJsonObject {{"id", p.id}, {"album", p.album}, {"owner", p.owner},
            {"title", p.title}, {"caption", p.caption}, {"keywords", p.keywords},
            {"image", p.image}, {"original", p.original}, {"original_type", p.originalType},
            {"position", p.position}});
    }
    m_saveError.clear();
    const QJsonObject root {{"format", 1}, {"users", users}, {"categories", categories},
        {"albums", albums}, {"pictures", pictures}};
    return writeFile(StateFileName, QJsonDocument(root).toJson(), error);
}

// Replaces the whole contents on success. On failure the contents stay, but the store goes on
// without a folder, so later changes are held in memory only.
bool GalleryStore::load(QString *error)
{
    const QString path = QDir(m_directory).filePath(StateFileName);
    bool ok = false;
    const QByteArray bytes = readBounded(path, MaxStateFileBytes, &ok);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (!ok || !document.isObject()) {
        setError(error,
            QStringLiteral("%1 is not a gallery state file: %2")
                .arg(path, ok ? parseError.errorString() : QStringLiteral("cannot read it")));
        m_directory.clear(); // never overwrite a file we could not read
        return false;
    }
    const QJsonObject root = document.object();

    // Everything is read into a second store and taken over at the end, so a bad file never leaves
    // a half-filled one.
    GalleryStore loaded;
    // Drops the category the constructor added; otherwise the file's own entry with that id would
    // be skipped as a duplicate.
    loaded.m_categories.clear();
    for (const QJsonValue &v : root.value("users").toArray()) {
        const QJsonObject o = v.toObject();
        GalleryUser u;
        u.id = o.value("id").toInt();
        u.name = o.value("name").toString();
        u.admin = o.value("admin").toBool();
        u.group = o.value("group").toString();
        u.salt = QByteArray::fromBase64(o.value("salt").toString().toLatin1());
        u.passwordHash = QByteArray::fromBase64(o.value("password_hash").toString().toLatin1());
        // Damaged entries are skipped rather than failing the load; of two users with one name the
        // first is kept.
        if (u.id <= 0 || u.name.isEmpty() || loaded.user(u.name))
            continue;
        loaded.m_users << u;
        // The counters are not in the file but rebuilt from the ids: users 1, 2 and 7 make the
        // next one 8.
        loaded.m_nextUser = qMax(loaded.m_nextUser, u.id + 1);
    }
    for (const QJsonValue &v : root.value("categories").toArray()) {
        const QJsonObject o = v.toObject();
        GalleryCategory c;
        c.id = o.value("id").toInt();
        c.name = o.value("name").toString();
        c.parent = o.value("parent").toInt();
        c.owner = o.value("owner").toString();
        if (c.id <= 0 || loaded.category(c.id))
            continue;
        loaded.m_categories << c;
        // Same rule as in addCategory(): users' own category ids do not move the counter.
        if (c.id < UserCategoryBase)
            loaded.m_nextCategory = qMax(loaded.m_nextCategory, c.id + 1);
    }
    for (const QJsonValue &v : root.value("albums").toArray()) {
        const QJsonObject o = v.toObject();
        GalleryAlbum a;
        a.id = o.value("id").toInt();
        a.name = o.value("name").toString();
        a.category = o.value("category").toInt();
        a.owner = o.value("owner").toString();
        if (a.id <= 0 || loaded.album(a.id))
            continue;
        loaded.m_albums << a;
        loaded.m_nextAlbum = qMax(loaded.m_nextAlbum, a.id + 1);
    }
    // Comes after the albums, because a picture whose album was not loaded is skipped.
    for (const QJsonValue &v : root.value("pictures").toArray()) {
        const QJsonObject o = v.toObject();
        GalleryPicture p;
        p.id = o.value("id").toInt();
        p.album = o.value("album").toInt();
        p.owner = o.value("owner").toString();
        p.title = o.value("title").toString();
        p.caption = o.value("caption").toString();
        p.keywords = o.value("keywords").toString();
        p.image = o.value("image").toString();
        p.original = o.value("original").toString();
        p.originalType = o.value("original_type").toString();
        p.position = o.value("position").toInt();
        p.filepath = albumPath(p.album);
        // Names from the file decide which files are read: only safe ones.
        if (p.id <= 0 || !loaded.album(p.album) || loaded.picture(p.id) || !isSafeFileName(p.image)
            || (!p.original.isEmpty() && !isSafeFileName(p.original)))
            continue;
        // The result is not used to drop the picture: a file that is missing or too large leaves
        // its bytes empty, and the record stays.
        bool read = false;
        const QDir dir(m_directory);
        p.picture = readBounded(dir.filePath(p.filepath + p.image), MaxStoredFileBytes, &read);
        p.thumbnail = readBounded(dir.filePath(p.filepath + QStringLiteral("thumb_") + p.image),
            MaxStoredFileBytes, &read);
        if (!p.original.isEmpty())
            p.document
                = readBounded(dir.filePath(p.filepath + p.original), MaxStoredFileBytes, &read);
        loaded.m_pictures << p;
        loaded.m_nextPicture = qMax(loaded.m_nextPicture, p.id + 1);
    }
    // The assignment below copies every member, so without this line the store would forget its
    // folder and stop saving.
    loaded.m_directory = m_directory;
    *this = loaded;
    return true;
}
