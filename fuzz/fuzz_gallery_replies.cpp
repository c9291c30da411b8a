// The gallery's reply readers. The first byte picks the reader, the rest is
// the reply. What a reader yields is written again as a reply of the same
// shape, which must read back to the same records.

#include "FuzzSupport.h"

#include "gallery/GalleryApi.h"

#include <QXmlStreamWriter>

#include <initializer_list>
#include <utility>

using namespace GalleryApi;

namespace {

// Text as it was read: a carriage return is written as a character
// reference, since a parser turns a raw one into a line feed.
void writeText(QXmlStreamWriter &xml, const QString &name, const QString &value)
{
    xml.writeStartElement(name);
    // Empty parts are kept, so an empty value gives one empty part and "a\r\rb" gives "a", "" and
    // "b", joined below by two references.
    const QStringList parts = value.split(QLatin1Char('\r'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        xml.writeCharacters(parts.at(i));
    }
    xml.writeEndElement();
}

// One record: an element holding one text element per field, in order.
void writeRecord(QXmlStreamWriter &xml, const QString &element,
    std::initializer_list<std::pair<const char *, QString>> fields)
{
    xml.writeStartElement(element);
    // Fields with an empty value are written too, as empty elements, so each record has the same
    // shape.
    for (const auto &field : fields)
        writeText(xml, QString::fromLatin1(field.first), field.second);
    xml.writeEndElement();
}

// Shared by categories, which nests albums inside a category, and createdAlbum, which puts one
// directly under the root.
void writeAlbum(QXmlStreamWriter &xml, const GalleryAlbum &album)
{
    xml.writeStartElement(QStringLiteral("album"));
    writeText(xml, QStringLiteral("name"), album.name);
    writeText(xml, QStringLiteral("id"), album.id);
    xml.writeEndElement();
}

// Wraps what body writes in a document with one root element and returns its bytes. The body must
// close each element it opens, because the writeEndElement after it closes whichever element is
// innermost.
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
    // The sizes must match first, since the loop indexes both lists by the length of a. Order
    // counts: the same albums in another sequence are not the same.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].id != b[i].id)
            return false;
    }
    return true;
}

// Runs two readers on one reply and holds them to each other: readLogin yields a user exactly when
// readLoginRecords finds a record, and that user is the last one. With three records it must equal
// the third. The records are then written and read again.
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
            writeRecord(xml, QStringLiteral("userdata"),
                {{"user_id", u.userId}, {"user_name", u.userName}, {"group_name", u.groupName},
                    {"user_group_set", u.userGroupSet}, {"has_admin_access", u.adminAccess},
                    {"can_send_ecards", u.sendEcards}, {"can_rate_pictures", u.ratePictures},
                    {"can_post_comments", u.postComments},
                    {"can_upload_pictures", u.uploadPictures},
                    {"can_create_albums", u.createAlbums}});
        }
    });
    const QVector<GalleryUser> again = readLoginRecords(written);
    // A failed check aborts, so equal sizes here keep the indexing of both lists in the loop below
    // within range.
    FUZZ_CHECK(again.size() == users.size());
    for (int i = 0; i < users.size(); ++i)
        FUZZ_CHECK(again[i].properties() == users[i].properties());
}

// Round-trips the categories with their albums, then feeds the same written reply to
// readWizardAlbums, so that two readers of one shape must agree.
void categories(const QByteArray &body)
{
    const QVector<GalleryCategory> read = readCategories(body);
    const QByteArray written = reply(QStringLiteral("cpg"), [&](QXmlStreamWriter &xml) {
        for (const GalleryCategory &c : read) {
            xml.writeStartElement(QStringLiteral("cat"));
            writeText(xml, QStringLiteral("name"), c.name);
            writeText(xml, QStringLiteral("id"), c.id);
            // The albums go inside the category element after its own name and id, which use the
            // same element names one level further out.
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
    // Joins the lists in category order, so categories with 2 and 3 albums must give the wizard
    // reader 5 albums in that sequence.
    for (const GalleryCategory &c : again)
        all += c.albums;
    FUZZ_CHECK(sameAlbums(readWizardAlbums(written, true, QString()), all));
}

// Nothing is written back here. The one rule held is that reading with the flag false never gives
// more albums than reading with it true, for the same body and user.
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
            // The reader must not yield a picture without an original; this is checked for each
            // record before it is written.
            FUZZ_CHECK(!p.original.isEmpty());
            writeRecord(xml, QStringLiteral("picture"),
                {{"id", p.id}, {"owner", p.owner}, {"title", p.title}, {"caption", p.caption},
                    {"keywords", p.keywords}, {"rating", p.rating}, {"filepath", p.filepath},
                    {"image", p.image}, {"imagesize", p.imagesize},
                    {"total_imagesize", p.totalImagesize}, {"original", p.original},
                    {"original_type", p.originalType}, {"url_prefix", p.urlPrefix},
                    {"position", p.position}});
        }
    });
    const QVector<GalleryPicture> again = readPictures(written);
    FUZZ_CHECK(again.size() == read.size());
    for (int i = 0; i < read.size(); ++i) {
        // Only id, title, position and the two derived paths are compared. The paths are taken
        // from the methods, so the fields they are built from are tested through their results.
        FUZZ_CHECK(again[i].id == read[i].id && again[i].title == read[i].title);
        FUZZ_CHECK(again[i].thumbnailPath() == read[i].thumbnailPath());
        FUZZ_CHECK(again[i].documentPath() == read[i].documentPath());
        FUZZ_CHECK(again[i].position == read[i].position);
    }
}

void createdAlbum(const QByteArray &body)
{
    // No id means nothing to write back. Otherwise the id returns inside an album element whose
    // name is only a filler, and the comparison of optionals below also fails if the second
    // reading finds none.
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

// Only the outcome survives the first reading, so the reply is rebuilt from that one flag, and
// both the success and the failure wording must read back as the flag they came from.
void upload(const QByteArray &body)
{
    const bool succeeded = readUploadSucceeded(body);
    const QByteArray written = reply(QStringLiteral("uploader"), [&](QXmlStreamWriter &xml) {
        writeText(xml, "status", succeeded ? QStringLiteral("OK") : QStringLiteral("failed"));
    });
    FUZZ_CHECK(readUploadSucceeded(written) == succeeded);
    // The result is dropped: this call only runs the login check reader over the raw input.
    readLoginCheck(body);
}

} // namespace

FUZZ_INITIALIZE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The position in this list is what the first byte selects, modulo 6: a byte of 8 gives 2, the
    // wizard albums. Reordering or adding entries sends existing inputs to other readers. The
    // lambda supplies the second argument of wizardAlbums and captures nothing, so it still
    // converts to a plain function pointer.
    Fuzz::dispatch(data, size,
        {login, categories,
            [](const QByteArray &body) { wizardAlbums(body, QStringLiteral("Fractals")); },
            pictures, createdAlbum, upload});
    return 0;
}
