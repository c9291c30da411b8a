#ifndef GALLERYSTORE_H
#define GALLERYSTORE_H

#include <QByteArray>
#include <QList>
#include <QString>

struct GalleryUser
{
    int id = 0;
    QString name;
    bool admin = false;
    QString group;
    // Only a salted hash of the password is kept, in memory and on disk.
    QByteArray salt;
    QByteArray passwordHash;

    bool checkPassword(const QString &password) const;
    void setPassword(const QString &password);
};

struct GalleryCategory
{
    int id = 0;
    QString name;
    int parent = 0; // 0: a top-level category
    // The user whose own gallery this is; empty for a category everyone sees.
    QString owner;
};

struct GalleryAlbum
{
    int id = 0;
    QString name;
    int category = 0;
    QString owner;
};

struct GalleryPicture
{
    int id = 0;
    int album = 0;
    QString owner;
    QString title;
    QString caption;
    QString keywords;
    QString filepath; // relative to the gallery's base address, e.g. "albums/userpics/3/"
    QString image; // the picture's file name; its thumbnail is "thumb_" + image
    QString original; // the document's file name
    QString originalType;
    int position = 0;
    QByteArray thumbnail; // JPEG
    QByteArray picture; // JPEG
    QByteArray document;
};

// The gallery's users, categories, albums and pictures. Optionally kept in a
// folder: "gallery.json" plus the picture files under their file paths, so
// that a server started again finds what it held.
class GalleryStore
{
public:
    // The category that holds one category per user, named after the user.
    static constexpr int UserGalleriesCategory = 2;
    // A user's own category has this id plus the user's id.
    static constexpr int UserCategoryBase = 10000;
    static constexpr qint64 MaxStateFileBytes = 16 * 1024 * 1024;
    static constexpr qint64 MaxStoredFileBytes = 64 * 1024 * 1024;

    GalleryStore();

    // Users. addUser replaces the password and rights of an existing user of
    // that name; the user's own category is made with the user.
    int addUser(const QString &name, const QString &password, bool admin = false,
        const QString &group = QString());
    const GalleryUser *user(const QString &name) const;
    // The user when the password is theirs, else null.
    const GalleryUser *authenticate(const QString &name, const QString &password) const;
    QList<GalleryUser> users() const { return m_users; }

    // id 0 gives the next free id; an existing id is replaced.
    int addCategory(
        const QString &name, int parent = 0, int id = 0, const QString &owner = QString());
    const GalleryCategory *category(int id) const;
    QList<GalleryCategory> categories() const { return m_categories; }
    // The category of the user's own albums, made when missing.
    int userCategory(const QString &userName);

    int addAlbum(int category, const QString &name, const QString &owner = QString(), int id = 0);
    const GalleryAlbum *album(int id) const;
    QList<GalleryAlbum> albums() const { return m_albums; }

    // Stores a picture in its album. Its id, file path, file names and
    // thumbnail are filled when empty; file names are made safe and unique
    // within the album. Returns the id, or 0 when the album does not exist.
    int addPicture(GalleryPicture picture);
    const GalleryPicture *picture(int id) const;
    QList<GalleryPicture> pictures() const { return m_pictures; }
    QList<GalleryPicture> picturesOfAlbum(int album) const;

    // Whether a category or album is shown to a user (null: not logged in):
    // a user's own category only to that user and to administrators.
    bool isVisible(const GalleryCategory &category, const GalleryUser *user) const;
    bool isVisible(const GalleryAlbum &album, const GalleryUser *user) const;
    // Whether the user may add pictures to the album.
    bool mayUpload(const GalleryAlbum &album, const GalleryUser &user) const;

    // The bytes served for a relative path such as
    // "albums/userpics/3/thumb_a.jpg"; found tells whether there is such a file.
    QByteArray file(const QString &relativePath, QByteArray *contentType, bool *found) const;

    // Keeps the state in a folder from now on. Loads what it holds, or, when
    // it holds no state yet, writes the current one there.
    bool setDirectory(const QString &directory, QString *error = nullptr);
    QString directory() const { return m_directory; }
    bool save(QString *error = nullptr) const;
    // Why the last write to the folder failed; empty after one that worked.
    QString lastSaveError() const { return m_saveError; }

    static QByteArray makeThumbnail(const QByteArray &jpeg);
    static QString safeFileBase(const QString &text);

private:
    bool load(QString *error);
    bool writeFile(const QString &relativePath, const QByteArray &bytes, QString *error) const;
    bool fileNameTaken(int album, const QString &name) const;

    QList<GalleryUser> m_users;
    QList<GalleryCategory> m_categories;
    QList<GalleryAlbum> m_albums;
    QList<GalleryPicture> m_pictures;
    int m_nextUser = 1;
    int m_nextCategory = 3;
    int m_nextAlbum = 1;
    int m_nextPicture = 1;
    QString m_directory;
    mutable QString m_saveError;
};

#endif // GALLERYSTORE_H
