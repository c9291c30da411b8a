/*
 * Tests the parts beneath the gallery dialog one at a time: the row models, the thumbnail loader,
 * the decoder and scaler, and the grid's delegate. The model tests use plain row objects and emit
 * their change signals by hand, so they need no network. The decoder tests build their input in
 * memory, from sound images to ones that are cut short or lie about their size. The download tests
 * run ObjectLoader against a local server whose answer is scripted for one path. Objects are often
 * disposed of with a delay, so cleanup() runs the pending deletions before the next test starts.
 */
#include "support/BrowserTestEnvironment.h"

#include "gallery/GalleryDelegate.h"
#include "gallery/GalleryView.h"
#include "gallery/ImageProcessor.h"
#include "gallery/ListDataModel.h"
#include "gallery/ObjectLoader.h"
#include "gallery/SimpleDataModel.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtEndian>
#include <QtTest>

namespace {

// A row object with just the properties the model reads.
class Row : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString label MEMBER label NOTIFY labelChanged)
    Q_PROPERTY(QVariant image MEMBER image NOTIFY imageChanged)
    Q_PROPERTY(bool loading MEMBER loading NOTIFY loadingChanged)

public:
    // The tests write these fields directly, which emits nothing; a test that wants the model to
    // notice has to emit the matching signal itself.
    QString label;
    QVariant image;
    bool loading = false;

signals:
    void labelChanged();
    void imageChanged();
    void loadingChanged();
};

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    // The buffer writes into bytes itself, so the array holds the encoded file once save() is
    // done.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(int width, int height)
{
    // RGB32 has no transparency, so the same picture can be written as PNG, JPEG or BMP. A new
    // QImage is uninitialised, which is why it is filled at once.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// A picture that hardly compresses: 64 x 64 pixels carry about 12,000 bytes of colour, so the
// first 400 bytes of its PNG are sure to be incomplete. A filled() picture could shrink to less
// than that.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed start value gives the same picture on every run.
    quint32 state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. Its lowest
            // bits repeat after short periods, so the shift below drops eight of them and leaves
            // 24 bits of colour.
            state = state * 1103515245u + 12345u;
            image.setPixel(x, y, state >> 8);
        }
    }
    return image;
}

// The CRC-32 that PNG chunks use, worked out bit by bit without a table.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (char c : data) {
        // The cast stops sign extension: where char is signed, the byte 0x89 would otherwise enter
        // as 0xffffff89 and spoil the upper bits.
        crc ^= quint8(c);
        // 0 - (crc & 1) is a mask without a branch: a low bit of 1 gives 0xffffffff and applies
        // the polynomial, a low bit of 0 gives 0 and leaves just the shift.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header claims width x height, with a valid header
// checksum, so only the size check can refuse it.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // Starts from a real 2 x 2 PNG, so everything but the claimed size stays well formed.
    QByteArray png = encoded(filled(2, 2), "PNG");
    // Signature (8), chunk length (4), "IHDR" (4), then width and height.
    const int typeAt = 12;
    uchar be[4];
    // PNG stores its numbers with the high byte first: 60000 is 0xea60 and becomes 00 00 ea 60.
    qToBigEndian(width, be);
    png.replace(16, 4, reinterpret_cast<const char *>(be), 4);
    qToBigEndian(height, be);
    png.replace(20, 4, reinterpret_cast<const char *>(be), 4);
    // The checksum covers the chunk's type and its 13 bytes of data, 17 bytes from offset 12, and
    // is stored at offset 29. It must be computed after both sizes are in place.
    qToBigEndian(crc32(png.mid(typeAt, 4 + 13)), be);
    png.replace(typeAt + 4 + 13, 4, reinterpret_cast<const char *>(be), 4);
    return png;
}

} // namespace

class TestObjectLoader : public QObject
{
    Q_OBJECT

private slots:
    // Objects a model disposed of are deleted before the next test.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void modelReadsTheRowProperties();
    void modelEdges();
    void clearDisposesOfTheObjectsAndAlwaysResets();
    void listModelDisposesOfItsObjectsWhenItGoes();
    void changeSignalsUpdateOneRow();

    void firstLabel_data();
    void firstLabel();
    void loaderProperties();

    void thumbnailScaling_data();
    void thumbnailScaling();
    void decoderRefuses_data();
    void decoderRefuses();
    void processorKeepsItsOwnBytes();

    void delegateKeepsTheIconSizeAndElides();

    void thumbnailDownload_data();
    void thumbnailDownload();
    void emptyThumbnailLeavesTheRowLoading();
    void loadersMayGoWhileTheyWork();
};

void TestObjectLoader::modelReadsTheRowProperties()
{
    SimpleDataModel model;
    auto *row = new Row;
    row->label = QStringLiteral("sunset");
    row->image = QVariant::fromValue(filled(4, 3));
    model.appendObject(row);
    model.appendObject(new QObject); // no properties at all

    const QModelIndex index = model.index(0, 0);
    // The index carries the row object's address, which ties it to the object and not just to a
    // row number.
    QCOMPARE(index.internalPointer(), static_cast<void *>(row));
    QCOMPARE(model.data(index, Qt::DisplayRole).toString(), QStringLiteral("sunset"));
    QCOMPARE(model.data(index, Qt::DecorationRole).value<QImage>().size(), QSize(4, 3));
    QVERIFY(!model.data(index, Qt::ToolTipRole).isValid());

    // While loading, the decoration is the label text: no picture.
    row->loading = true;
    // The type is checked as well as the text, since a view handles a string in the decoration
    // role differently from an image.
    QCOMPARE(model.data(index, Qt::DecorationRole).userType(), int(QMetaType::QString));
    QCOMPARE(model.data(index, Qt::DecorationRole).toString(), QStringLiteral("sunset"));

    // "loading" absent counts as false.
    const QModelIndex bare = model.index(1, 0);
    // A missing property reads as an invalid variant, so a plain QObject is a legal row that
    // simply has nothing to show.
    QVERIFY(!model.data(bare, Qt::DecorationRole).isValid());
    QCOMPARE(model.data(bare, Qt::DisplayRole).toString(), QString());

    QCOMPARE(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QString());
    QCOMPARE(model.objectForRow(0), row);
    // Row 2 is one past the end and -1 is before the start; both give a null pointer instead of
    // reading outside the list.
    QCOMPARE(model.objectForRow(2), nullptr);
    QCOMPARE(model.objectForRow(-1), nullptr);
    // The model leaves its objects to whoever empties it.
    model.clear();
}

void TestObjectLoader::modelEdges()
{
    SimpleDataModel model;
    model.appendObject(new Row);
    QCOMPARE(model.rowCount(), 1);
    // A list has no children: asked about one of its own rows, the model must answer 0, or a view
    // could take it for a tree.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(model.columnCount(), 3);
    QVERIFY(!model.index(1, 0).isValid());
    QVERIFY(!model.parent(model.index(0, 0)).isValid());
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);

    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Type"));
    // There are three columns, so section 3 is the first one out of range.
    QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QCOMPARE(
        model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    QCOMPARE(
        model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft));
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // The model leaves its objects to whoever empties it.
    model.clear();
}

void TestObjectLoader::clearDisposesOfTheObjectsAndAlwaysResets()
{
    SimpleDataModel model;
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Clearing an empty model still sends both reset signals, so whoever waits for a reset gets
    // one in any case.
    model.clear();
    QCOMPARE(aboutToReset.count(), 1);
    QCOMPARE(reset.count(), 1);

    // QPointer turns null when the object is deleted, which makes the delayed deletion visible to
    // the test.
    QPointer<Row> row = new Row;
    model.appendObject(row);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(reset.count(), 2);
    // Taken out and disconnected at once, deleted later.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Emitting is still valid here: the row has left the model, but its deletion waits for the
    // event loop, which has not run since clear().
    emit row->labelChanged();
    QCOMPARE(changed.count(), 0);
    QTRY_VERIFY(row.isNull());
}

void TestObjectLoader::listModelDisposesOfItsObjectsWhenItGoes()
{
    QPointer<Row> row = new Row;
    {
        // ListDataModel disposes of its objects when it is destroyed, so this test needs no
        // clear() before the end of the block, unlike those with SimpleDataModel.
        ListDataModel<QObject> model;
        model.appendObject(row);
        QCOMPARE(model.itemForRow(0), row.data());
    }
    QTRY_VERIFY(row.isNull());
}

void TestObjectLoader::changeSignalsUpdateOneRow()
{
    SimpleDataModel model;
    auto *first = new Row;
    auto *second = new Row;
    model.appendObject(first);
    model.appendObject(second);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    emit second->imageChanged();
    emit second->labelChanged();
    emit first->loadingChanged();
    QCOMPARE(changed.count(), 3);
    // Arguments 0 and 1 are the top left and bottom right of the changed area. Both being the same
    // index means that one cell is repainted, in the row that sent the signal.
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), model.index(1, 0));
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), model.index(1, 0));
    // The third signal came from the first object, so it must name row 0: the sender decides the
    // row, not the order of the signals.
    QCOMPARE(changed.at(2).at(0).value<QModelIndex>(), model.index(0, 0));
    // A reset would make a view drop its selection and scroll position each time a thumbnail
    // arrived.
    QCOMPARE(reset.count(), 0);
    // The model leaves its objects to whoever empties it.
    model.clear();
}

void TestObjectLoader::firstLabel_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("label");
    // The label is what follows the last slash, up to the last dot.
    QTest::newRow("thumbnail") << "http://host/albums/x/thumb_sunset.jpg"
                               << "thumb_sunset";
    // Only the last dot counts as the start of the suffix: "thumb_a.b.jpg" loses ".jpg" and keeps
    // ".b".
    QTest::newRow("two dots") << "albums/p/thumb_a.b.jpg"
                              << "thumb_a.b";
    QTest::newRow("bare name") << "name"
                               << "name";
    QTest::newRow("trailing slash") << "albums/"
                                    << "";
}

void TestObjectLoader::firstLabel()
{
    QFETCH(QString, url);
    QFETCH(QString, label);
    ObjectLoader loader(url);
    QCOMPARE(loader.label(), label);
    QCOMPARE(loader.url(), url);
    // Constructing a loader starts nothing and needs no manager; the loading state begins with
    // load().
    QVERIFY(!loader.isLoading());
    QVERIFY(loader.image().value<QImage>().isNull());
}

void TestObjectLoader::loaderProperties()
{
    ObjectLoader loader(QStringLiteral("p/thumb_x.png"));
    // The reply's texts go in through setProperty; ints are converted.
    QVERIFY(loader.setProperty("rating", QStringLiteral("4")));
    // setProperty() returns false for a name that is not declared or a text that cannot be
    // converted, so these checks also notice a property that was renamed or lost.
    QVERIFY(loader.setProperty("totalSize", QStringLiteral("12345")));
    QVERIFY(loader.setProperty("position", QStringLiteral("7")));
    QVERIFY(loader.setProperty("originalType", QStringLiteral("smx")));
    QCOMPARE(loader.rating(), 4);
    QCOMPARE(loader.totalSize(), 12345);
    QCOMPARE(loader.position(), 7);
    QCOMPARE(loader.originalType(), QStringLiteral("smx"));
    QCOMPARE(loader.property("image").userType(), qMetaTypeId<QImage>());

    const QMetaObject *meta = loader.metaObject();
    QStringList names;
    // propertyOffset() skips what is inherited, such as objectName. Both the names and their order
    // are compared, so a new property has to be added to this list at its place in the
    // declaration.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        names << QLatin1String(meta->property(i).name());
    QCOMPARE(names,
        QStringList({"image", "label", "imageId", "imageName", "owner", "title", "caption",
            "keywords", "rating", "filepath", "imagesize", "totalSize", "original", "originalType",
            "urlPrefix", "position", "loading"}));
}

void TestObjectLoader::thumbnailScaling_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("offset");
    // The factor is the smaller of 128/256 and 96/96, so 0.5 gives 128 x 48. The offset centres
    // that in the 128 x 96 box: (96 - 48) / 2 = 24 from the top.
    QTest::newRow("wide png") << QSize(256, 96) << QByteArray("PNG") << QSize(128, 48)
                              << QPoint(0, 24);
    // The smaller of 128/50 and 96/50 is 1.92, which gives 96 x 96 and (128 - 96) / 2 = 16 from
    // the left. Pictures smaller than the box are enlarged.
    QTest::newRow("small square jpeg enlarged")
        << QSize(50, 50) << QByteArray("JPEG") << QSize(96, 96) << QPoint(16, 0);
    QTest::newRow("exact box") << QSize(128, 96) << QByteArray("PNG") << QSize(128, 96)
                               << QPoint(0, 0);
}

void TestObjectLoader::thumbnailScaling()
{
    QFETCH(QSize, source);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(QPoint, offset);
    // The source goes in as an encoded file, so decoding and scaling are tested together. start()
    // runs here in the calling thread and returns the result directly.
    ImageProcessor processor(encoded(filled(source.width(), source.height()), format.constData()));
    const QImage image = processor.start();
    QCOMPARE(image.size(), size);
    // The image is not padded to the box; it carries its position there as the QImage offset.
    QCOMPARE(image.offset(), offset);
}

void TestObjectLoader::decoderRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << "empty";
    QTest::newRow("text") << QByteArray("<html><body>Not Found</body></html>") << "not a JPEG";
    // A sound picture that is refused for its format alone, although Qt itself can read and write
    // BMP.
    QTest::newRow("bmp") << encoded(filled(8, 8), "BMP") << "not a JPEG";
    QTest::newRow("truncated png") << encoded(noise(64, 64), "PNG").left(400) << "damaged";
    QTest::newRow("huge claimed png") << pngClaiming(60000, 60000) << "too large";
    // 8000 x 8000 is 64 million pixels, or 256 MB at four bytes each. The file itself stays tiny,
    // so the refusal has to come from the header.
    QTest::newRow("too many pixels") << pngClaiming(8000, 8000) << "too large";
    // A valid PNG followed by MaxBytes zeros exceeds the limit by exactly the length of the PNG,
    // so the picture is fine and only the amount of data can be refused.
    QTest::newRow("oversized input")
        << (encoded(filled(4, 4), "PNG") + QByteArray(ImageProcessor::MaxBytes, '\0'))
        << "too large";
}

void TestObjectLoader::decoderRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString error;
    const QImage image = ImageProcessor::decode(bytes, &error);
    QVERIFY(image.isNull());
    // Checking the reason makes sure that the input failed at the intended check and not at some
    // other one.
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(ImageProcessor::process(bytes).isNull());
}

void TestObjectLoader::processorKeepsItsOwnBytes()
{
    QByteArray bytes = encoded(filled(20, 10), "PNG");
    ImageProcessor processor(bytes);
    // Overwrites the caller's array after the processor was built. If the processor merely
    // referred to that array, the decoding below would find nothing but the letter x.
    bytes.fill('x');
    QString error;
    QCOMPARE(ImageProcessor::decode(processor.data(), &error).size(), QSize(20, 10));
    QVERIFY(error.isEmpty());
}

void TestObjectLoader::delegateKeepsTheIconSizeAndElides()
{
    GalleryView view;
    view.setIconSize(QSize(128, 96));
    view.setTextElideMode(Qt::ElideRight);
    QVERIFY(qobject_cast<GalleryDelegate *>(view.itemDelegate()));
    QCOMPARE(view.viewMode(), QListView::IconMode);
    QVERIFY(view.isWrapping());

    SimpleDataModel model;
    auto *row = new Row;
    // 200 letters are far wider than the 128 pixels of the icon, so the caption has to be cut.
    row->label = QString(200, QLatin1Char('w'));
    row->image = QVariant::fromValue(filled(20, 10));
    model.appendObject(row);
    view.setModel(&model);

    // The view's own option, as it paints the item.
    struct Probe : GalleryDelegate
    {
        // initStyleOption() is protected; deriving from the delegate is what lets the test call it
        // and look at the option that would be painted.
        QStyleOptionViewItem optionFor(const QStyleOptionViewItem &base, const QModelIndex &index)
        {
            QStyleOptionViewItem option = base;
            initStyleOption(&option, index);
            return option;
        }
    } probe;
    QStyleOptionViewItem base;
    base.initFrom(&view);
    // The size comes from the view and not from the 20 x 10 picture, and the checks below want it
    // to stay that way.
    base.decorationSize = view.iconSize();
    base.textElideMode = Qt::ElideRight;
    const QStyleOptionViewItem option = probe.optionFor(base, model.index(0, 0));
    QCOMPARE(option.decorationSize, QSize(128, 96));
    // The option's text is already shortened, so the delegate does the eliding itself instead of
    // leaving it to the style.
    QVERIFY(option.text.size() < row->label.size());
    QVERIFY(QFontMetrics(option.font).horizontalAdvance(option.text) <= 128);

    // The picture area's height, the caption and one more line less 2.
    const QModelIndex index = model.index(0, 0);
    // The qualified call goes past the delegate's own sizeHint() to the base class. With a line
    // spacing of 16, the delegate must be 16 - 2 = 14 pixels higher than that.
    QCOMPARE(probe.sizeHint(base, index).height(),
        probe.QStyledItemDelegate::sizeHint(base, index).height()
            + QFontMetrics(QApplication::font()).lineSpacing() - 2);
    // The model leaves its objects to whoever empties it.
    model.clear();
}

void TestObjectLoader::thumbnailDownload_data()
{
    // kind selects the server's answer, picture says whether an image is expected, and label is a
    // regular expression that the final label has to match.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("label");
    QTest::newRow("good") << 0 << true << "^Sunset$";
    QTest::newRow("not found") << 1 << false << "^Error: .+ status: 404$";
    // The transfer itself succeeded, so the label becomes the title although there is no picture;
    // the error text is kept for downloads that failed.
    QTest::newRow("not an image") << 2 << false << "^Sunset$";
    QTest::newRow("oversized") << 3 << false
                               << "^Error: The thumbnail is larger than \\d+ bytes\\. status: ";
    // The pattern ends right after "status: " because a dropped connection never delivered an HTTP
    // status to print.
    QTest::newRow("connection dropped") << 4 << false << "^Error: .+ status: $";
    QTest::newRow("not a web address")
        << 5 << false << "^Download failed\\. Check internet connection$";
}

void TestObjectLoader::thumbnailDownload()
{
    QFETCH(int, kind);
    QFETCH(bool, picture);
    QFETCH(QString, label);
    BrowserTestEnvironment env;
    QVERIFY(env.listening);
    const int album = env.server.addAlbum(env.server.addCategory(QStringLiteral("F"), 2), "A");
    const GalleryPicture stored = env.addPicture(album, QStringLiteral("Sunset"), "frac");
    // A thumbnail lies beside its picture with "thumb_" in front of the name; the script below has
    // to use this very path to take effect.
    const QString thumbnail = stored.filepath + QStringLiteral("thumb_") + stored.image;
    const QString path = env.filePath(thumbnail);
    switch (kind) {
    case 1:
        env.server.setScript(QStringLiteral("GET"), ReplyScript::withStatus(404, "nope"), path);
        break;
    case 2:
        // The header claims a JPEG and the body is HTML, so the outcome depends on the content and
        // not on the declared type.
        env.server.setScript(QStringLiteral("GET"),
            ReplyScript::withBody("<html>Not an image</html>", "image/jpeg"), path);
        break;
    case 3:
        env.server.setScript(QStringLiteral("GET"), ReplyScript::oversized(3 * 1024 * 1024), path);
        break;
    case 4:
        env.server.setScript(QStringLiteral("GET"), ReplyScript::dropped(), path);
        break;
    // Kinds 0 and 5 need no script: the first wants the server's normal answer, and the second
    // uses an address that never reaches the server.
    default:
        break;
    }
    const QString url = kind == 5 ? QStringLiteral("file:///etc/passwd")
                                  : env.server.fileUrl(thumbnail).toString();

    // Declared before the loader, so it is destroyed after it and outlives any reply that the
    // loader still holds.
    QNetworkAccessManager manager;
    ObjectLoader loader(url);
    loader.setNetworkAccessManager(&manager);
    loader.setTitle(QStringLiteral("Sunset"));
    loader.setImageName(stored.image);
    QSignalSpy labels(&loader, &ObjectLoader::labelChanged);
    loader.load();
    // Loading from the start, with the first label (an address refused at
    // once fails at once).
    if (kind != 5)
        QCOMPARE(loader.label(), ObjectLoader::firstLabel(url));
    // The end of loading is the common finish for success and for each kind of failure here, so
    // one wait serves all rows.
    QTRY_VERIFY_WITH_TIMEOUT(!loader.isLoading(), 20000);
    QVERIFY2(
        QRegularExpression(label).match(loader.label()).hasMatch(), qPrintable(loader.label()));
    const QImage image = loader.image().value<QImage>();
    QCOMPARE(!image.isNull(), picture);
    if (picture) {
        // 256 x 192 fits 128 x 96 exactly.
        QCOMPARE(image.size(), QSize(128, 96));
        QCOMPARE(image.offset(), QPoint(0, 0));
    }
    // Loaded once only.
    const int gets = env.server.requests(QStringLiteral("GET")).size();
    loader.load();
    QCOMPARE(env.server.requests(QStringLiteral("GET")).size(), gets);
    // The loader works with the manager it was given and has made none of its own.
    QVERIFY(loader.findChildren<QNetworkAccessManager *>().isEmpty());
}

void TestObjectLoader::emptyThumbnailLeavesTheRowLoading()
{
    BrowserTestEnvironment env;
    QVERIFY(env.listening);
    const int album = env.server.addAlbum(env.server.addCategory(QStringLiteral("F"), 2), "A");
    const GalleryPicture stored = env.addPicture(album, QStringLiteral("Sunset"), "frac");
    const QString thumbnail = stored.filepath + QStringLiteral("thumb_") + stored.image;
    env.server.setScript(QStringLiteral("GET"), ReplyScript::withBody(QByteArray(), "image/jpeg"),
        env.filePath(thumbnail));
    // The finished signal carries a QNetworkReply pointer, and QSignalSpy can record an argument
    // only if its type is registered.
    qRegisterMetaType<QNetworkReply *>();
    QNetworkAccessManager manager;
    ObjectLoader loader(env.server.fileUrl(thumbnail).toString());
    loader.setNetworkAccessManager(&manager);
    QSignalSpy finished(&manager, &QNetworkAccessManager::finished);
    loader.load();
    QVERIFY(finished.wait(20000));
    // Gives anything queued by the finished reply a chance to run, so the check below does not
    // merely come too early.
    QCoreApplication::processEvents();
    // An empty body counts neither as a picture nor as an error: the row stays in its loading
    // state and keeps its first label. Compare the HTML body in thumbnailDownload(), which does
    // end the loading.
    QVERIFY(loader.isLoading());
    QCOMPARE(loader.label(), ObjectLoader::firstLabel(loader.url()));
}

void TestObjectLoader::loadersMayGoWhileTheyWork()
{
    BrowserTestEnvironment env;
    QVERIFY(env.listening);
    const int album = env.server.addAlbum(env.server.addCategory(QStringLiteral("F"), 2), "A");
    const GalleryPicture stored = env.addPicture(album, QStringLiteral("Sunset"), "frac");
    const QString url = env.server.fileUrl(stored.filepath + "thumb_" + stored.image).toString();
    const QString hanging = env.server.fileUrl(stored.filepath + "missing.jpg").toString();
    // This path is never answered, so its loaders are certain to be still waiting when they are
    // deleted.
    env.server.setScript(QStringLiteral("GET"), ReplyScript::hanging(),
        env.filePath(stored.filepath + "missing.jpg"));

    // Held by pointer so that the test can destroy it at a chosen moment, after the loaders.
    auto manager = std::make_unique<QNetworkAccessManager>();
    // The guarded pointers turn null if a loader goes by itself, and deleting a null pointer does
    // nothing.
    QList<QPointer<ObjectLoader>> loaders;
    int done = 0;
    for (int i = 0; i < 24; ++i) {
        // Every third loader hangs: of the 24, eight wait for ever and sixteen fetch the real
        // thumbnail.
        auto *loader = new ObjectLoader(i % 3 == 0 ? hanging : url);
        loader->setNetworkAccessManager(manager.get());
        // The signal comes at the start and at the end of loading, so the state is checked before
        // counting. The connection ends with its loader, which keeps the captured pointer valid.
        connect(loader, &ObjectLoader::loadingChanged, [&done, loader] {
            if (!loader->isLoading())
                ++done;
        });
        loader->load();
        loaders << loader;
    }
    // As soon as a first thumbnail is in, the rest go: some still
    // downloading, some decoding.
    QTRY_VERIFY_WITH_TIMEOUT(done > 0, 20000);
    for (const QPointer<ObjectLoader> &loader : loaders)
        delete loader.data();
    // Decoding tasks may still be running for loaders that no longer exist. Waiting for the pool
    // and then processing events lets their results arrive while the test is still there to notice
    // a crash.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
    QCoreApplication::processEvents();
    // The manager, with whatever replies it still has, may go too.
    manager.reset();
    // Carries out the deletions that the loaders, replies and manager have left pending, so that
    // trouble in them shows up in this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestObjectLoader)
#include "tst_objectloader.moc"
