// The gallery's reply readers. The first byte picks the reader, the rest is
// the reply. What a reader yields is written again as a reply of the same
// shape, which must read back to the same records.

#include "FuzzSupport.h"

#include "gallery/GalleryApi.h"

#include <QXmlStreamWriter>

using namespace GalleryApi;

namespace {

// Text as it was read: a carriage return is written as a character
// reference, since a parser turns a raw one into a line feed.
void writeText(QXmlStreamWriter &xml, const QString &name, const QString &value)
{
    xml.writeStartElement(name);
    const QStringList parts = value.split(QLatin1Char('\r'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        xml.writeCharacters(parts.at(i));
    }
    xml.writeEndElement();
}

void writeAlbum(QXmlStreamWriter &xml, const GalleryAlbum &album)
{
    xml.writeStartElement(QStringLiteral("album"));
    writeText(xml, QStringLiteral("name"), album.name);
    writeText(xml, QStringLiteral("id"), album.id);
    xml.writeEndElement();
}

template<typename Body>
QByteArray reply(const QString &root, Body body)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(root);
    body(xml);
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

bool sameAlbums(const QVector<GalleryAlbum> &a, const QVector<GalleryAlbum> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].id != b[i].id)
            return false;
    }
    return true;
}

void login(const QByteArray &body)
{
    const QVector<GalleryUser> users = readLoginRecords(body);
    const std::optional<GalleryUser> user = readLogin(body);
    FUZZ_CHECK(user.has_value() == !users.isEmpty());
    if (users.isEmpty())
        return;
    FUZZ_CHECK(user->properties() == users.last().properties());
    const QByteArray written = reply(QStringLiteral("cpg"), [&](QXmlStreamWriter &xml) {
        for (const GalleryUser &u : users) {
            xml.writeStartElement(QStringLiteral("userdata"));
            writeText(xml, "user_id", u.userId);
            writeText(xml, "user_name", u.userName);
            writeText(xml, "group_name", u.groupName);
            writeText(xml, "user_group_set", u.userGroupSet);
            writeText(xml, "has_admin_access", u.adminAccess);
            writeText(xml, "can_send_ecards", u.sendEcards);
            writeText(xml, "can_rate_pictures", u.ratePictures);
            writeText(xml, "can_post_comments", u.postComments);
            writeText(xml, "can_upload_pictures", u.uploadPictures);
            writeText(xml, "can_create_albums", u.createAlbums);
            xml.writeEndElement();
        }
    });
    const QVector<GalleryUser> again = readLoginRecords(written);
    FUZZ_CHECK(again.size() == users.size());
    for (int i = 0; i < users.size(); ++i)
        FUZZ_CHECK(again[i].properties() == users[i].properties());
}

void categories(const QByteArray &body)
{
    const QVector<GalleryCategory> read = readCategories(body);
    const QByteArray written = reply(QStringLiteral("cpg"), [&](QXmlStreamWriter &xml) {
        for (const GalleryCategory &c : read) {
            xml.writeStartElement(QStringLiteral("cat"));
            writeText(xml, "name", c.name);
            writeText(xml, "id", c.id);
            for (const GalleryAlbum &a : c.albums)
                writeAlbum(xml, a);
            xml.writeEndElement();
        }
    });
    const QVector<GalleryCategory> again = readCategories(written);
    FUZZ_CHECK(again.size() == read.size());
    for (int i = 0; i < read.size(); ++i) {
        FUZZ_CHECK(again[i].name == read[i].name && again[i].id == read[i].id);
        FUZZ_CHECK(sameAlbums(again[i].albums, read[i].albums));
    }
    // The wizard's list of an administrator: every album of every category.
    QVector<GalleryAlbum> all;
    for (const GalleryCategory &c : again)
        all += c.albums;
    FUZZ_CHECK(sameAlbums(readWizardAlbums(written, true, QString()), all));
}

void wizardAlbums(const QByteArray &body, const QString &user)
{
    const QVector<GalleryAlbum> mine = readWizardAlbums(body, false, user);
    const QVector<GalleryAlbum> all = readWizardAlbums(body, true, user);
    FUZZ_CHECK(mine.size() <= all.size());
}

void pictures(const QByteArray &body)
{
    const QVector<GalleryPicture> read = readPictures(body);
    const QByteArray written = reply(QStringLiteral("cpg"), [&](QXmlStreamWriter &xml) {
        for (const GalleryPicture &p : read) {
            FUZZ_CHECK(!p.original.isEmpty());
            xml.writeStartElement(QStringLiteral("picture"));
            writeText(xml, "id", p.id);
            writeText(xml, "owner", p.owner);
            writeText(xml, "title", p.title);
            writeText(xml, "caption", p.caption);
            writeText(xml, "keywords", p.keywords);
            writeText(xml, "rating", p.rating);
            writeText(xml, "filepath", p.filepath);
            writeText(xml, "image", p.image);
            writeText(xml, "imagesize", p.imagesize);
            writeText(xml, "total_imagesize", p.totalImagesize);
            writeText(xml, "original", p.original);
            writeText(xml, "original_type", p.originalType);
            writeText(xml, "url_prefix", p.urlPrefix);
            writeText(xml, "position", p.position);
            xml.writeEndElement();
        }
    });
    const QVector<GalleryPicture> again = readPictures(written);
    FUZZ_CHECK(again.size() == read.size());
    for (int i = 0; i < read.size(); ++i) {
        FUZZ_CHECK(again[i].id == read[i].id && again[i].title == read[i].title);
        FUZZ_CHECK(again[i].thumbnailPath() == read[i].thumbnailPath());
        FUZZ_CHECK(again[i].documentPath() == read[i].documentPath());
        FUZZ_CHECK(again[i].position == read[i].position);
    }
}

void createdAlbum(const QByteArray &body)
{
    const std::optional<QString> id = readCreatedAlbumId(body);
    if (!id)
        return;
    const QByteArray written = reply(QStringLiteral("cpg"), [&](QXmlStreamWriter &xml) {
        writeAlbum(xml, {QStringLiteral("album"), *id});
    });
    // An id of white space only reads as none the second time.
    if (!id->isEmpty())
        FUZZ_CHECK(readCreatedAlbumId(written) == id);
}

void upload(const QByteArray &body)
{
    const bool succeeded = readUploadSucceeded(body);
    const QByteArray written = reply(QStringLiteral("uploader"), [&](QXmlStreamWriter &xml) {
        writeText(xml, "status", succeeded ? QStringLiteral("OK") : QStringLiteral("failed"));
    });
    FUZZ_CHECK(readUploadSucceeded(written) == succeeded);
    readLoginCheck(body);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray body = Fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 6) {
    case 0:
        login(body);
        break;
    case 1:
        categories(body);
        break;
    case 2:
        wizardAlbums(body, QStringLiteral("Fractals"));
        break;
    case 3:
        pictures(body);
        break;
    case 4:
        createdAlbum(body);
        break;
    default:
        upload(body);
        break;
    }
    return 0;
}
