/*
 * Tests the document format by writing a ZoruvorModel to bytes or files and reading them back, and
 * by feeding it handmade bytes that are whole, damaged or of another version. A document holds a
 * magic number, a version, animation settings and state, colour mapping, gradient, position and
 * type; version 200 adds the image size. A read either takes over the whole document or is refused
 * with an error text and the model left as it was. A write that fails leaves the old file and the
 * model's version alone. initTestCase has to run first, as it prepares the data types and the
 * temporary folder.
 */
#include "engine/ZoruvorDocument.h"
#include "engine/ZoruvorModel.h"
#include "support/FileSizeLimit.h"
#include "support/TemporarySettings.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A successful write also changes the model: kind 1 leaves it at version 100 and kind 2 at 200,
// while -1 keeps the version it has. On failure the returned text matches no document, so the
// caller's comparison fails.
QByteArray written(ZoruvorModel &model, int kind)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!model.writeModel(&buffer, kind))
        return QByteArray("write failed");
    return bytes;
}

// QBuffer wants a byte array it may alter, hence the copy, which is declared first so that it
// outlives the buffer.
bool read(ZoruvorModel &model, const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    return model.readModel(&buffer);
}

// A document with something in every field.
void fill(ZoruvorModel &model)
{
    // Channel 1 is on and channel 2 stays off. The curves below get two, three and one point, and
    // the offsets in damagedDocumentIsRefused_data count on these six points.
    AnimationSettings animation;
    animation.enabled1 = true;
    animation.speed1 = 0.5;
    animation.speed2 = -0.25;
    model.setAnimationSettings(animation);
    ColorSettings mapping;
    mapping.mirrored = true;
    mapping.scale = 0.076;
    mapping.offset = 0.5;
    model.setColorMapping(mapping);
    Gradient g;
    g.red << QPointF(0, 0) << QPointF(1, 1);
    g.green << QPointF(0, 1) << QPointF(0.5, 0) << QPointF(1, 1);
    g.blue << QPointF(0, 0.25);
    model.setGradient(g);
    ZoruvorType type;
    type.set = ZoruvorType::Julia;
    type.juliaPoint = QPointF(0.5, -0.5);
    type.exponentMode = ZoruvorType::Real;
    type.realExponent = 2.5;
    type.formula = ZoruvorMath::Conjugate;
    Position position;
    position.center = QPointF(-0.25, 0.125);
    position.zoom = 1.5;
    position.angle = 120;
    model.setParameters(type, position);
    // Differs from 800 x 600, so a test can tell a stored size from the default one.
    model.setZoruvorSize(QSize(1024, 512));
}

// The document header and fields 3 to 8 of a new model: all zero.
QByteArray defaultBody()
{
    // 100 bytes in all: 18 for two flags and two doubles, 16 for two phases, 18 again, 12 for
    // three counts, 32 for four doubles and 4 for the type. The 8-byte header makes it 108, the
    // size fields 116.
    return QByteArray(18 + 16 + 18, '\0') // animation settings, state, colour mapping
        + QByteArray(12, '\0') // three empty curves
        + QByteArray(32, '\0') // position
        + QByteArray::fromHex("00000000"); // Mandelbrot, integer mode, exponent 0, formula 0
}

// Delivers its bytes a few at a time and cannot tell its size, like a pipe.
class TrickleDevice : public QIODevice
{
public:
    explicit TrickleDevice(const QByteArray &data)
        : m_data(data)
    {
        open(QIODevice::ReadOnly);
    }
    // A sequential device has no total size to ask for, so a reader must go on until nothing more
    // comes.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *to, qint64 max) override
    {
        // At most seven bytes per call, so 100 bytes take at least fifteen calls. At the end n is
        // 0 and m_at stays put.
        const qint64 n = qMin<qint64>(qMin<qint64>(max, 7), m_data.size() - m_at);
        memcpy(to, m_data.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_at = 0;
};

// Stops writing after a few bytes, like a full disk.
class FailingDevice : public QIODevice
{
protected:
    qint64 readData(char *, qint64) override { return -1; }
    // The limit holds per call: a 4-byte integer goes through, a longer block is refused.
    qint64 writeData(const char *, qint64 len) override { return len > 4 ? -1 : len; }
};

} // namespace

class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void defaultDocumentBytes_data();
    void defaultDocumentBytes();
    void roundTrip_data();
    void roundTrip();
    void oldDocumentGetsDefaultSize();
    void otherVersionsReadAsTheyCome();
    void unknownVersionsAreRefused_data();
    void unknownVersionsAreRefused();
    void damagedDocumentIsRefused_data();
    void damagedDocumentIsRefused();
    void readingTheShownDocumentChangesNothing();
    void readingIsOneHistoryStep();
    void switchedOffChannelPhaseBecomesZero();
    void failedWriteKeepsFileAndVersion();
    void readsInProportionToTheData_data();
    void readsInProportionToTheData();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();

private:
    // Lives from initTestCase to cleanupTestCase. The file tests share its folder and keep apart
    // by using different names, doc.smx and full.smx.
    std::unique_ptr<TemporarySettings> m_temporary;
};

void TestDocument::initTestCase()
{
    // A default QSettings derives its storage place from these two names, so they are set before
    // TemporarySettings is created.
    QCoreApplication::setOrganizationName("ZoruvorTests");
    QCoreApplication::setApplicationName("tst_document");
    registerDataStructures();
    m_temporary.reset(new TemporarySettings);
    // If this fails, Qt Test runs none of the test slots.
    QVERIFY(m_temporary->dir.isValid());
}

void TestDocument::cleanupTestCase()
{
    m_temporary.reset();
}

void TestDocument::defaultDocumentBytes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("old");
    const QByteArray size = QByteArray::fromHex("00000320 00000258"); // 800 x 600
    // -1 asks for the version the model already has, which is 200 (0xc8) in a new one. Kind 1
    // stands for 100 (0x64), without a size, and kind 2 for 200.
    QTest::newRow("own version") << -1
                                 << QByteArray::fromHex("66726163 000000c8") + defaultBody() + size
                                 << false;
    QTest::newRow("obsolete") << 1 << QByteArray::fromHex("66726163 00000064") + defaultBody()
                              << true;
    QTest::newRow("current") << 2 << QByteArray::fromHex("66726163 000000c8") + defaultBody() + size
                             << false;
}

void TestDocument::defaultDocumentBytes()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, old);
    ZoruvorModel model;
    QCOMPARE(model.isOldFileType(kind), old);
    const QByteArray out = written(model, kind);
    // As hex, a mismatch can be read in the log.
    QCOMPARE(out.toHex(), bytes.toHex());
    QCOMPARE(out.size(), old ? 108 : 116);
    // The version written becomes the document's.
    QCOMPARE(model.isOldFileType(-1), old);
    QCOMPARE(written(model, -1), bytes);
}

void TestDocument::roundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("size");
    QTest::newRow("200") << 2 << QSize(1024, 512) << QSize(1024, 512);
    // Version 100 has no place for the size, so 1024 x 512 is lost and the reader falls back to
    // 800 x 600.
    QTest::newRow("100") << 1 << QSize(1024, 512) << QSize(800, 600);
    // The image size fields accept 0, so such a document must open again.
    QTest::newRow("200, zero width") << 2 << QSize(0, 600) << QSize(0, 600);
}

void TestDocument::roundTrip()
{
    QFETCH(int, kind);
    QFETCH(QSize, shown);
    QFETCH(QSize, size);
    ZoruvorModel source;
    fill(source);
    source.setZoruvorSize(shown);
    const QByteArray bytes = written(source, kind);

    ZoruvorModel target;
    // No row expects 5 x 5, so the size has to come from the read.
    target.setZoruvorSize(QSize(5, 5));
    QSignalSpy sizeSpy(&target, &ZoruvorModel::zoruvorSizeChanged);
    QSignalSpy animationSpy(&target, &ZoruvorModel::animationSettingsChanged);
    QVERIFY(read(target, bytes));
    QVERIFY(target.errorString().isEmpty());
    QVERIFY(target.animationSettings() == source.animationSettings());
    QVERIFY(target.colorMapping() == source.colorMapping());
    QVERIFY(target.gradient() == source.gradient());
    QVERIFY(target.zoruvorType() == source.zoruvorType());
    QVERIFY(target.position() == source.position());
    QCOMPARE(target.zoruvorSize(), size);
    // A read that set the fields through several signalling steps would show up as a count above
    // 1.
    QCOMPARE(sizeSpy.count(), 1);
    QCOMPARE(animationSpy.count(), 1);
    QCOMPARE(target.fileFormatVersion(), kind == 1 ? 100 : 200);
    // What was read writes back to the same bytes.
    QCOMPARE(written(target, -1), bytes);
}

void TestDocument::oldDocumentGetsDefaultSize()
{
    // A version 100 document: header and the six value fields, no size.
    const QByteArray bytes = QByteArray::fromHex("66726163 00000064") + defaultBody();
    ZoruvorModel model;
    // Neither the default nor a leftover that may survive: a reader that just skipped the missing
    // size would keep 320 x 240.
    model.setZoruvorSize(QSize(320, 240));
    QSignalSpy spy(&model, &ZoruvorModel::zoruvorSizeChanged);
    QVERIFY(read(model, bytes));
    QCOMPARE(model.zoruvorSize(), QSize(800, 600));
    QCOMPARE(spy.count(), 1);
    QVERIFY(model.isOldFileType(-1));
}

void TestDocument::otherVersionsReadAsTheyCome()
{
    // 150: no size, kept as 150 and written again without one.
    QByteArray v150 = QByteArray::fromHex("66726163 00000096") + defaultBody();
    ZoruvorModel model;
    QVERIFY(read(model, v150));
    QCOMPARE(model.fileFormatVersion(), 150);
    // 150 counts as old just like 100, and writing with -1 does not raise it to 200.
    QVERIFY(model.isOldFileType(-1));
    QCOMPARE(written(model, -1), v150);
}

void TestDocument::unknownVersionsAreRefused_data()
{
    QTest::addColumn<QByteArray>("version");
    // A negative version was once read with a size and written without one,
    // so the document saved could not be read again.
    QTest::newRow("-1") << QByteArray::fromHex("ffffffff");
    QTest::newRow("most negative") << QByteArray::fromHex("80000000");
    QTest::newRow("0") << QByteArray::fromHex("00000000");
    // One past 200, the newest version accepted.
    QTest::newRow("201") << QByteArray::fromHex("000000c9");
    QTest::newRow("300") << QByteArray::fromHex("0000012c");
}

void TestDocument::unknownVersionsAreRefused()
{
    QFETCH(QByteArray, version);
    ZoruvorModel model;
    fill(model);
    const QByteArray before = written(model, -1);
    // Apart from the version the document is whole, with a size of 256 x 128, so nothing else can
    // cause the refusal.
    const QByteArray document = QByteArray::fromHex("66726163") + version + defaultBody()
        + QByteArray::fromHex("00000100 00000080");
    QVERIFY(!read(model, document));
    QVERIFY(model.errorString().contains("version"));
    QCOMPARE(written(model, -1), before);
    QCOMPARE(model.fileFormatVersion(), 200);
}

void TestDocument::damagedDocumentIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");

    ZoruvorModel source;
    fill(source);
    const QByteArray good = written(source, 2);
    // Overwrites bytes in place and keeps the length, so the fields after the patch stay at their
    // offsets.
    auto patched = [&good](int at, const char *hex) {
        QByteArray b = good;
        const QByteArray with = QByteArray::fromHex(hex);
        b.replace(at, with.size(), with);
        return b;
    };
    // Offsets: 8 animation settings (speed1 at 10), 26 state, 42 mapping,
    // 60 gradient (red count), then red 2 points, green 3, blue 1 (96 bytes
    // of points with 12 of counts), so the position starts at 168.
    const int gradient = 60;
    const int position = gradient + 12 + 6 * 16;
    // Found from the end, because the type in front of it takes more bytes here than the four of a
    // new model.
    const int size = good.size() - 8;

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("bad magic") << patched(0, "66726164");
    QTest::newRow("magic only") << QByteArray("frac");
    QTest::newRow("no fields") << good.left(8);
    // Keeps the red count and the first of its two points, 4 + 16 = 20 bytes.
    QTest::newRow("truncated gradient") << good.left(gradient + 20);
    QTest::newRow("truncated type") << good.left(position + 32 + 3);
    // The width is complete, the height has only two of its four bytes.
    QTest::newRow("truncated size") << good.left(size + 6);
    // 256 points of 16 bytes would need 4096 bytes, more than the document holds.
    QTest::newRow("gradient count beyond data") << patched(gradient, "00000100");
    QTest::newRow("gradient count huge") << patched(gradient, "ffffffff");
    QTest::newRow("negative width") << patched(size, "fffffffe");
    QTest::newRow("width 10000") << patched(size, "00002710");
    QTest::newRow("negative height") << patched(size + 4, "ffffffff");
    QTest::newRow("height 10000") << patched(size + 4, "00002710");
    // Zoom is the third double of the position, 16 bytes in. In these IEEE 754 patterns the
    // exponent bits are all ones; a zero fraction then means infinity and any other fraction a
    // NaN.
    QTest::newRow("nan zoom") << patched(position + 16, "7ff8000000000000");
    QTest::newRow("infinite centre") << patched(position, "7ff0000000000000");
    QTest::newRow("infinite speed") << patched(10, "7ff0000000000000");
    // This is phase1. Its channel is on in fill(), so it is not one of the phases that reading
    // resets to zero.
    QTest::newRow("nan phase") << patched(26, "fff8000000000000");
}

void TestDocument::damagedDocumentIsRefused()
{
    QFETCH(QByteArray, bytes);
    ZoruvorModel model;
    model.setNavigationEnabled(true);
    fill(model);
    // Moves the model away from the position in the document, so a read that stopped half-way
    // could not pass unnoticed as equal.
    model.setPosition(Position());
    const QByteArray before = written(model, -1);
    const int steps = model.backwardList().size();

    // Created after the set-up, whose setters signal too. The size signal comes with a successful
    // read even if the size is the same, so it would betray a document taken over too early.
    QSignalSpy size(&model, &ZoruvorModel::zoruvorSizeChanged);
    QSignalSpy position(&model, &ZoruvorModel::positionChanged);
    QSignalSpy gradient(&model, &ZoruvorModel::gradientChanged);
    QSignalSpy animation(&model, &ZoruvorModel::animationSettingsChanged);
    QVERIFY(!read(model, bytes));
    QVERIFY(!model.errorString().isEmpty());
    QCOMPARE(size.count() + position.count() + gradient.count() + animation.count(), 0);
    QCOMPARE(model.backwardList().size(), steps);
    QCOMPARE(written(model, -1), before);
}

void TestDocument::readingTheShownDocumentChangesNothing()
{
    ZoruvorModel model;
    model.setNavigationEnabled(true);
    fill(model);
    const QByteArray bytes = written(model, -1);
    const int steps = model.backwardList().size();

    QSignalSpy size(&model, &ZoruvorModel::zoruvorSizeChanged);
    QSignalSpy navigation(&model, &ZoruvorModel::navigationChanged);
    QSignalSpy type(&model, &ZoruvorModel::zoruvorTypeChanged);
    QSignalSpy mapping(&model, &ZoruvorModel::colorMappingChanged);
    QVERIFY(read(model, bytes));
    // The size is signalled although it has not changed, whereas type, mapping and history stay
    // silent when their values are equal.
    QCOMPARE(size.count(), 1);
    QCOMPARE(navigation.count() + type.count() + mapping.count(), 0);
    QCOMPARE(model.backwardList().size(), steps);
}

void TestDocument::readingIsOneHistoryStep()
{
    ZoruvorModel source;
    fill(source);
    const QByteArray bytes = written(source, -1);

    ZoruvorModel model;
    model.setNavigationEnabled(true);
    Position shown;
    shown.center = QPointF(3, 4);
    model.setPosition(shown);
    // Counted after setPosition, so the difference below is due to the read alone.
    const int steps = model.backwardList().size();
    QVERIFY(read(model, bytes));
    // Type and position both change in the read, yet they add a single entry. The newest entry
    // comes first in the list and holds what was shown before.
    QCOMPARE(model.backwardList().size(), steps + 1);
    QCOMPARE(model.backwardList().first().position.center, QPointF(3, 4));
    model.navigateBackward();
    QCOMPARE(model.position().center, QPointF(3, 4));
}

void TestDocument::switchedOffChannelPhaseBecomesZero()
{
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s << qint32(0x66726163) << qint32(200);
        // The two header integers have the same bytes under any stream version. The value fields
        // are fixed to the Qt 4.5 format, so the default of the Qt in use does not decide them.
        s.setVersion(QDataStream::Qt_4_5);
        AnimationSettings settings; // both channels off
        AnimationState state;
        state.phase1 = 0.25;
        state.phase2 = 0.75;
        s << settings << state << ColorSettings() << Gradient() << Position() << ZoruvorType()
          << qint32(800) << qint32(600);
    }
    ZoruvorModel model;
    QVERIFY(read(model, bytes));
    QCOMPARE(model.animationState().phase1, 0.0);
    QCOMPARE(model.animationState().phase2, 0.0);
}

void TestDocument::failedWriteKeepsFileAndVersion()
{
    ZoruvorModel model;
    QVERIFY(!model.isOldFileType(-1));

    // A device that fails part-way.
    FailingDevice failing;
    // Kind 1 would make this a version 100 document on success, so isOldFileType(-1) staying false
    // shows that a failed write left the version alone.
    QVERIFY(!model.writeModel(&failing, 1));
    QVERIFY(!model.errorString().isEmpty());
    QVERIFY(!model.isOldFileType(-1));

    // A file that cannot be created.
    QVERIFY(!model.writeModel(m_temporary->dir.filePath("missing/folder/doc.smz"), 1));
    QVERIFY(!model.isOldFileType(-1));

    // An existing file survives a write that does not complete.
    const QString path = m_temporary->dir.filePath("doc.smx");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    QSaveFile save(path);
    QVERIFY(save.open(QIODevice::WriteOnly));
    // QSaveFile writes to a temporary file and puts it in place only on a commit; after a cancel
    // it can no longer complete.
    save.cancelWriting();
    QVERIFY(!model.writeModel(&save, 1));
    QVERIFY(!model.isOldFileType(-1));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old contents"));
    f.close();

    // A good write replaces the file and takes the version.
    QVERIFY(model.writeModel(path, 1));
    QVERIFY(model.isOldFileType(-1));
    // A new model starts at 200, so it can count as old below only if the version came from the
    // file.
    ZoruvorModel other;
    QVERIFY(other.readModel(path));
    QVERIFY(other.isOldFileType(-1));
    QVERIFY(!other.readModel(m_temporary->dir.filePath("nothing.smx")));
    QVERIFY(!other.errorString().isEmpty());
}

void TestDocument::readsInProportionToTheData_data()
{
    QTest::addColumn<bool>("sequential");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("tooLarge");
    QTest::newRow("buffer") << false << 100 << false;
    QTest::newRow("pipe") << true << 100 << false;
    // 5000 bytes against a limit of 4096. The buffer can tell its size beforehand, while the pipe
    // shows it only by being read.
    QTest::newRow("buffer beyond the limit") << false << 5000 << true;
    QTest::newRow("pipe beyond the limit") << true << 5000 << true;
}

void TestDocument::readsInProportionToTheData()
{
    QFETCH(bool, sequential);
    QFETCH(int, size);
    QFETCH(bool, tooLarge);
    const QByteArray data(size, 'd');
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    TrickleDevice trickle(data);
    // The cast gives both branches a common type, since the two pointer types do not convert to
    // each other.
    QIODevice *device = sequential ? static_cast<QIODevice *>(&trickle) : &buffer;
    bool large = false;
    // A limit far above the data: nothing of its size may be set aside.
    const qint64 limit = tooLarge ? 4096 : qint64(1) << 30;
    const QByteArray read = ZoruvorDocument::readAtMost(device, limit, &large);
    QCOMPARE(large, tooLarge);
    // Data beyond the limit yields nothing at all rather than a shortened piece that could pass
    // for a document.
    QCOMPARE(read, tooLarge ? QByteArray() : data);
    // In the first two rows the limit is 1 GiB and the data 100 bytes, so a reader that reserved
    // the limit up front would break this 1 MiB bound.
    QVERIFY(read.capacity() < 1024 * 1024);
}

void TestDocument::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("openedByCaller");
    QTest::newRow("by path") << false;
    // Buffered bytes may reach the disk only on a flush, so the error can come after the writes
    // have seemed to succeed.
    QTest::newRow("save file opened buffered by the caller") << true;
}

void TestDocument::fullDiskKeepsTheOldFile()
{
    QFETCH(bool, openedByCaller);
    const QString path = m_temporary->dir.filePath("full.smx");
    const QByteArray old(40, 'o');
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), qint64(old.size()));
    }
    ZoruvorModel model;
    fill(model);
    // Makes sure the document is longer than the 64 bytes allowed below; otherwise the write could
    // succeed.
    QVERIFY(written(model, 2).size() > 100);
    // Starts as true so that only a write that reports failure passes the check.
    bool saved = true;
    {
        // Room for the start of the document only: the rest of the write
        // fails as on a full disk.
        FileSizeLimit limit(64);
        QVERIFY(limit.isActive());
        if (openedByCaller) {
            // Goes out of scope before the folder is listed; destroying a QSaveFile without a
            // commit discards its temporary file.
            QSaveFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            saved = model.writeModel(&file, 2);
        } else {
            saved = model.writeModel(path, 2);
        }
    }
    QVERIFY(!saved);
    // The error has to carry the system's reason, which on POSIX systems reads "File too large".
    QVERIFY2(model.errorString().contains("large", Qt::CaseInsensitive),
        qPrintable(model.errorString()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    // The pattern also matches a temporary file named after the target, so this shows that none is
    // left beside the old file.
    QCOMPARE(QDir(m_temporary->dir.path()).entryList({"full.smx*"}, QDir::Files),
        QStringList {"full.smx"});
}

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
