/*
 * Runs ZoruvorSettings against real files: a temporary ini file for the preferences, and
 * bookmarks.dat and presets.dat in the test application's own data folder. A typical test puts
 * prepared bytes in the data folder, makes a store, calls readSettings(), perhaps changes a
 * collection, calls writeSettings() and then compares bytes, collections and errors(). The stores
 * borrow the QSettings object in m_store, so they must be gone before cleanup() frees it. The
 * folder path is worked out once, before the first test, and the folder is removed before and
 * after each one.
 */
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorSettings.h"
#include "engine/ZoruvorTypes.h"
#include "support/FileSizeLimit.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A file that can't be opened gives the same empty result as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A failed check in here leaves only this helper: the test is marked as failed, but its next
// statement still runs.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    // init() removes the data folder, and tests call this before a store has had the chance to
    // create it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// A data-file header and entries built with the stream operators.
template<typename T>
QByteArray dataFile(qint32 version, const QList<QPair<QString, T>> &entries)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    // The stream version is fixed so that the bytes don't change with the Qt version the tests are
    // built with.
    s.setVersion(QDataStream::Qt_4_5);
    // Numbers are big-endian, so version 2 with one entry starts 00000002 00000001. The name and
    // value of each entry follow in list order, which lets a test write the same name twice.
    s << version << quint32(entries.size());
    for (const auto &e : entries)
        s << e.first << e.second;
    return bytes;
}

// Bookmarks made here differ only in the x of their centre, so a test can tell from that one
// number which entry it got back.
Bookmark mandelbrot(double x)
{
    Bookmark b;
    b.zoruvorType = ZoruvorUtils::defaultZoruvorType();
    b.position.center = QPointF(x, 0);
    b.position.zoom = -0.45;
    return b;
}

} // namespace

// QtTest calls init() and cleanup() around every data row as well as every plain test, so no row
// sees files or preferences left by another.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartIsSeenOnce();
    void typedPreferences();
    void mainSettingsGroup();
    void builtInDataOnFirstStart();
    void tunnelBookmarkBytes();
    void oneEntryFileBytes();
    void fileVersions_data();
    void fileVersions();
    void repeatedNamesKeepOneEntry();
    void damagedFilesAreKept_data();
    void damagedFilesAreKept();
    void changedCollectionReplacesDamagedFile();
    void missingDataFolderIsCreated();
    void smallestEntriesReadBack();
    void badColourRecordsGiveInvalidColours_data();
    void badColourRecordsGiveInvalidColours();
    void fullDiskKeepsTheDataFiles();
    void unreadFilesAreReported_data();
    void unreadFilesAreReported();

private:
    QString bookmarkPath() const { return m_dataFolder + "/bookmarks.dat"; }
    QString presetPath() const { return m_dataFolder + "/presets.dat"; }
    std::unique_ptr<ZoruvorSettings> makeStore();

    std::unique_ptr<QTemporaryDir> m_tempDir;
    std::unique_ptr<QSettings> m_store;
    QString m_dataFolder;
};

void TestSettings::initTestCase()
{
    // Both names become part of AppDataLocation, so they are set before the path is asked for.
    // They also give the tests a folder of their own, which matters because init() and cleanup()
    // delete it with all its contents.
    QCoreApplication::setOrganizationName("ZoruvorTests");
    QCoreApplication::setApplicationName("tst_settings");
    registerDataStructures();
    m_dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // QDir takes an empty path as the working directory, so removeRecursively() would then delete
    // that. A failure here makes QtTest skip the tests, and init() is not reached.
    QVERIFY(!m_dataFolder.isEmpty());
}

void TestSettings::init()
{
    m_tempDir.reset(new QTemporaryDir);
    QVERIFY(m_tempDir->isValid());
    m_store.reset(new QSettings(m_tempDir->filePath("settings.ini"), QSettings::IniFormat));
    QDir(m_dataFolder).removeRecursively();
}

void TestSettings::cleanup()
{
    // QSettings writes pending changes when it is destroyed, so it goes while the folder holding
    // its ini file still exists.
    m_store.reset();
    m_tempDir.reset();
    QDir(m_dataFolder).removeRecursively();
}

std::unique_ptr<ZoruvorSettings> TestSettings::makeStore()
{
    return std::unique_ptr<ZoruvorSettings>(new ZoruvorSettings(m_store.get()));
}

void TestSettings::firstStartIsSeenOnce()
{
    // The returned store is destroyed at the end of this statement. What the second store knows
    // about the first start can therefore come only from m_store.
    makeStore();
    QVERIFY(ZoruvorSettings::s_isFirst);
    QCOMPARE(m_store->value("general/firstRun").toBool(), false);
    makeStore();
    QVERIFY(!ZoruvorSettings::s_isFirst);
}

void TestSettings::typedPreferences()
{
    auto s = makeStore();
    QCOMPARE(s->language(), QString());
    QCOMPARE(s->backgroundColor(), QColor(Qt::black));
    QCOMPARE(s->zoruvorSize(), QSize(800, 600));
    QVERIFY(s->isConfirmUnsavedChanges());
    QVERIFY(s->showTemplateChooserOnNew());

    // A key with and without its leading slash is the same key.
    m_store->setValue("/general/confirmUnsavedChanges", false);
    QVERIFY(!s->isConfirmUnsavedChanges());

    s->setLanguage("de");
    s->setZoruvorSize(QSize(1024, 768));
    s->setShowTemplateChooserOnNew(false);
    // Red 255, green 0 and blue 16 become "#ff0010", as 16 is 10 in hexadecimal. The alpha of 40
    // has no place in that name, so the colour read back is opaque.
    s->setBackgroundColor(QColor(255, 0, 16, 40));
    QCOMPARE(m_store->value("general/UILanguage").toString(), QString("de"));
    QCOMPARE(m_store->value("zoruvor/defaultSize").toSize(), QSize(1024, 768));
    QCOMPARE(m_store->value("general/showTemplateChooser").toBool(), false);
    // Stored by name, alpha dropped.
    QCOMPARE(m_store->value("zoruvor/bgColor").toString(), QString("#ff0010"));
    QCOMPARE(s->backgroundColor(), QColor(255, 0, 16));

    // A stored text that names no colour gives an invalid colour, not the black that stands in for
    // a missing key. Callers have to be ready for that.
    m_store->setValue("zoruvor/bgColor", "no colour at all");
    QVERIFY(!s->backgroundColor().isValid());

    // The Image panel can store a side of 0; only a stored value that is no
    // size falls back to 800 x 600.
    s->setZoruvorSize(QSize(0, 600));
    QCOMPARE(s->zoruvorSize(), QSize(0, 600));
    m_store->setValue("zoruvor/defaultSize", "no size at all");
    QCOMPARE(s->zoruvorSize(), QSize(800, 600));
}

void TestSettings::mainSettingsGroup()
{
    auto s = makeStore();
    // contains() is given the group by name, while value() and setValue() use MainSettings when no
    // group is passed. The raw keys checked below show where the value really went.
    QVERIFY(!s->contains("CalculationSettings", "MainSettings"));
    QCOMPARE(s->value("CalculationSettings", 7).toInt(), 7);

    CalculationSettings settings;
    settings.depth = 3.25;
    settings.detail = 0.5;
    s->setValue("CalculationSettings", QVariant::fromValue(settings));
    QVERIFY(s->contains("CalculationSettings", "MainSettings"));
    QVERIFY(m_store->contains("MainSettings/CalculationSettings"));
    QVERIFY(!m_store->contains("CalculationSettings"));

    // Through the registered stream format and back.
    m_store->sync();
    QSettings reread(m_store->fileName(), QSettings::IniFormat);
    ZoruvorSettings other(&reread);
    const QVariant v = other.value("CalculationSettings");
    // The type is checked first because value<CalculationSettings>() would return a
    // default-constructed object for a variant it can't convert, which hides the real cause of a
    // mismatch.
    QCOMPARE(v.userType(), qMetaTypeId<CalculationSettings>());
    QCOMPARE(v.value<CalculationSettings>().depth, 3.25);
    QCOMPARE(v.value<CalculationSettings>().detail, 0.5);
}

void TestSettings::builtInDataOnFirstStart()
{
    auto s = makeStore();
    // init() has removed the data folder, so there are no user files and the bookmarks come from
    // the built-in resource.
    s->readSettings();

    // QMap returns its keys sorted, so the list is in that order. The space at the end of "City
    // Map " belongs to the name.
    const QStringList names {"Carpet", "City Map ", "Face", "Flower", "Galaxy", "Julia", "Julia 1",
        "Julia 2", "Lake", "Landmark", "Mandel 1", "Nebula", "Owl", "Sequence", "Tunnel",
        "Universe"};
    QCOMPARE(s->bookmarks.keys(), names);
    QCOMPARE(s->bookmarks.value("Landmark").zoruvorType.set, int(ZoruvorType::Mandelbrot));
    QCOMPARE(s->bookmarks.value("Flower").zoruvorType.realExponent, 9.2);
    QCOMPARE(s->bookmarks.value("Owl").position.angle, 90.0);

    QCOMPARE(s->defaultPresets.size(), 18);
    QVERIFY(s->defaultPresets.contains("Black and White"));
    QVERIFY(s->defaultPresets.contains("Spiralum 3"));
    for (const Preset &p : qAsConst(s->defaultPresets)) {
        // QColor's comparison includes the colour model, so a background kept as HSV, for example,
        // would differ from its RGB conversion even if it looked the same.
        QCOMPARE(p.backgroundColor, p.backgroundColor.toRgb()); // stored as RGB
        QCOMPARE(p.backgroundColor.rgba64(), QRgba64::fromRgba64(0, 0, 0, 65535));
        QVERIFY(!p.colorMapping.reversed);
        QCOMPARE(p.colorMapping.offset, 0.0);
        QVERIFY(!p.gradient.isEmpty());
    }
    const Preset rainbow = s->defaultPresets.value("Rainbow");
    QVERIFY(rainbow.colorMapping.mirrored);
    QCOMPARE(rainbow.colorMapping.scale, 0.092);
    QCOMPARE(rainbow.gradient.red.size(), 7);
    QCOMPARE(rainbow.gradient.blue.size(), 4);
    QVERIFY(s->customPresets.isEmpty());

    // Shutdown writes the bookmarks (the same bytes as the built-in file) and
    // an empty presets file.
    s->writeSettings();
    QVERIFY(s->errors().isEmpty());
    // This holds only while the resource has the version number and the entry order that
    // writeSettings() produces. A built-in bookmark added out of order would break it.
    QCOMPARE(fileBytes(bookmarkPath()), fileBytes(":/data/bookmarks.dat"));
    QCOMPARE(fileBytes(presetPath()), QByteArray::fromHex("00000002 00000000"));

    // The next start reads the user's files; the built-in presets still come
    // from the resource.
    s->bookmarks.remove("Owl");
    s->writeSettings();
    auto next = makeStore();
    next->readSettings();
    // The 16 built-in bookmarks less "Owl" make 15. A count of 16 would mean that the built-in
    // file had been read in place of the user's.
    QCOMPARE(next->bookmarks.size(), 15);
    QCOMPARE(next->defaultPresets.size(), 18);
}

void TestSettings::tunnelBookmarkBytes()
{
    QFile file(":/data/bookmarks.dat");
    QMap<QString, Bookmark> map;
    // The file is handed over unopened; readBookmarkFile() opens the device itself.
    QVERIFY(ZoruvorSettings::readBookmarkFile(&file, &map));
    QVERIFY(map.contains("Tunnel"));
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_4_5);
    s << map.value("Tunnel");
    // Reading and writing again must keep every bit. The last double is a hair below 120, a
    // difference that QCOMPARE's tolerance for doubles would let through, so the bytes are
    // compared. The entry's name is not part of them.
    QCOMPARE(bytes.toHex(),
        QByteArray("01"
                   "3fe0000000000000"
                   "3fe0000000000000"
                   "01"
                   "4004000000000000"
                   "01"
                   "bfd20cd930f7a1c2"
                   "3fce52e73980813b"
                   "3fea9fd96be4932a"
                   "405dfffffffffffe"));
}

void TestSettings::oneEntryFileBytes()
{
    auto s = makeStore();
    s->readSettings();
    // readSettings() has filled the map with the built-in bookmarks; without this the file would
    // hold 17 entries.
    s->bookmarks.clear();
    s->bookmarks.insert("A", mandelbrot(-0.7));
    s->writeSettings();
    // The rows are the version, the entry count, the name's length in bytes, "A" as one UTF-16
    // unit, four bytes for the type, and then four doubles: centre x -0.7, centre y 0, zoom -0.45
    // and angle 0.
    QCOMPARE(fileBytes(bookmarkPath()).toHex(),
        QByteArray("00000002"
                   "00000001"
                   "00000002"
                   "0041"
                   "00000200"
                   "bfe6666666666666"
                   "0000000000000000"
                   "bfdccccccccccccd"
                   "0000000000000000"));
}

void TestSettings::fileVersions_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("1") << 1 << true;
    QTest::newRow("2") << 2 << true;
    QTest::newRow("3") << 3 << false;
    QTest::newRow("0") << 0 << false;
}

void TestSettings::fileVersions()
{
    QFETCH(int, version);
    QFETCH(bool, accepted);
    // Only the leading number differs between the rows. The entries are laid out the same way for
    // all four versions, so the version alone decides whether they are accepted.
    writeBytes(bookmarkPath(), dataFile<Bookmark>(version, {{"Mine", mandelbrot(0.25)}}));
    Preset preset;
    preset.gradient.red << QPointF(0, 0) << QPointF(1, 1);
    preset.backgroundColor = QColor(Qt::red);
    writeBytes(presetPath(), dataFile<Preset>(version, {{"Red", preset}}));

    auto s = makeStore();
    s->readSettings();
    if (accepted) {
        QCOMPARE(s->bookmarks.keys(), QStringList {"Mine"});
        QCOMPARE(s->bookmarks.value("Mine").position.center, QPointF(0.25, 0));
        QCOMPARE(s->customPresets.keys(), QStringList {"Red"});
        QCOMPARE(s->customPresets.value("Red").backgroundColor, QColor(Qt::red));
    } else {
        // Counts as missing: the built-in bookmarks, no custom presets.
        QCOMPARE(s->bookmarks.size(), 16);
        QVERIFY(s->customPresets.isEmpty());
        QVERIFY(!s->errors().isEmpty());
    }
    QCOMPARE(s->defaultPresets.size(), 18);
}

void TestSettings::repeatedNamesKeepOneEntry()
{
    writeBytes(bookmarkPath(),
        dataFile<Bookmark>(2, {{"Twice", mandelbrot(0.1)}, {"Twice", mandelbrot(0.2)}}));
    auto s = makeStore();
    s->readSettings();
    // The file's count says 2 but the map ends with one entry: the second "Twice" replaces the
    // first, so x is 0.2. A repeated name doesn't make the file damaged.
    QCOMPARE(s->bookmarks.size(), 1);
    QCOMPARE(s->bookmarks.value("Twice").position.center, QPointF(0.2, 0));
}

void TestSettings::damagedFilesAreKept_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("bookmarksRead");

    // The edits below rely on these offsets: version at 0, entry count at 4, name length at 8,
    // name at 12. "One" takes 6 bytes, so the whole file is 8 + 4 + 6 + 4 + 32 = 54 bytes.
    const QByteArray good = dataFile<Bookmark>(2, {{"One", mandelbrot(0.1)}});
    QByteArray truncated = good;
    // Leaves 3 of the 8 bytes of the last double, so the data ends inside the only entry.
    truncated.chop(5);
    QByteArray countBeyond = good;
    // Changes the low byte of the count from 1 to 3 while the data still holds one entry.
    countBeyond[7] = char(3);
    QByteArray hugeCount = good;
    hugeCount.replace(4, 4, QByteArray::fromHex("ffffffff"));
    QByteArray oddName = good;
    // The name length drops from 6 to 5, which can't be a whole number of two-byte characters.
    oddName[11] = char(5);
    QByteArray hugeName = good;
    // This length is even, so only a comparison with the bytes left in the file can refuse it.
    hugeName.replace(8, 4, QByteArray::fromHex("7ffffff0"));
    Bookmark nan = mandelbrot(0.1);
    nan.position.zoom = qQNaN();
    Bookmark inf = mandelbrot(0.1);
    inf.position.center.setY(qInf());

    // A damaged bookmarks file leaves no bookmarks; a refused version gives
    // the built-in ones. Either way the file itself is kept.
    QTest::newRow("truncated") << "bookmarks.dat" << truncated << 0;
    QTest::newRow("count beyond data") << "bookmarks.dat" << countBeyond << 0;
    QTest::newRow("huge count") << "bookmarks.dat" << hugeCount << 0;
    QTest::newRow("odd name length") << "bookmarks.dat" << oddName << 0;
    QTest::newRow("huge name length") << "bookmarks.dat" << hugeName << 0;
    QTest::newRow("nan zoom") << "bookmarks.dat" << dataFile<Bookmark>(2, {{"N", nan}}) << 0;
    QTest::newRow("infinite centre") << "bookmarks.dat" << dataFile<Bookmark>(2, {{"I", inf}}) << 0;
    QTest::newRow("newer version") << "bookmarks.dat" << dataFile<Bookmark>(3, {}) << 16;
    QTest::newRow("empty") << "bookmarks.dat" << QByteArray() << 16;

    // One preset named "A" whose first curve claims 7fffffff points with no data after it. The
    // presets rows expect 16 bookmarks because no bookmarks file exists there and the built-in
    // ones are used.
    QByteArray curveBeyond = QByteArray::fromHex("00000002 00000001 00000002 0041 7fffffff");
    QTest::newRow("presets: curve count beyond data") << "presets.dat" << curveBeyond << 16;
    Preset nanPreset;
    nanPreset.gradient.green << QPointF(qQNaN(), 0);
    QTest::newRow("presets: nan point")
        << "presets.dat" << dataFile<Preset>(2, {{"P", nanPreset}}) << 16;
}

void TestSettings::damagedFilesAreKept()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(int, bookmarksRead);
    const QString path = m_dataFolder + "/" + file;
    writeBytes(path, bytes);

    auto s = makeStore();
    s->readSettings();
    QCOMPARE(s->bookmarks.size(), bookmarksRead);
    QVERIFY(s->customPresets.isEmpty());
    QCOMPARE(s->defaultPresets.size(), 18);
    QVERIFY(!s->errors().isEmpty());

    // The collections haven't changed since they were read, so writing must leave the damaged file
    // as it is. Otherwise closing the program would destroy data that might still be rescued.
    s->writeSettings();
    QCOMPARE(fileBytes(path), bytes);
}

void TestSettings::changedCollectionReplacesDamagedFile()
{
    // The header promises nine entries and nothing follows. Adding a bookmark makes the collection
    // differ from what was read, and that is what allows the damaged file to be replaced.
    writeBytes(bookmarkPath(), QByteArray::fromHex("00000002 00000009"));
    auto s = makeStore();
    s->readSettings();
    QVERIFY(s->bookmarks.isEmpty());
    s->bookmarks.insert("New", mandelbrot(0.5));
    s->writeSettings();
    QMap<QString, Bookmark> written;
    QFile f(bookmarkPath());
    QVERIFY(ZoruvorSettings::readBookmarkFile(&f, &written));
    QCOMPARE(written.keys(), QStringList {"New"});
}

void TestSettings::missingDataFolderIsCreated()
{
    QVERIFY(!QFileInfo::exists(m_dataFolder));
    auto s = makeStore();
    s->readSettings();
    QVERIFY(QFileInfo(m_dataFolder).isDir());
    // The returned path lies in a subfolder that didn't exist: locateDataFile() creates the
    // folder, so a caller can open the file for writing straight away.
    QCOMPARE(s->locateDataFile("sub/x.dat"), m_dataFolder + "/sub/x.dat");
    QVERIFY(QFileInfo(m_dataFolder + "/sub").isDir());
}

void TestSettings::smallestEntriesReadBack()
{
    // An empty name and a type whose exponent mode carries no exponent: the
    // smallest entry the program writes, 39 bytes.
    QMap<QString, Bookmark> bookmarks;
    Bookmark smallest;
    smallest.zoruvorType.exponentMode = 2;
    bookmarks.insert(QString(""), smallest);
    const QByteArray bytes = ZoruvorSettings::bookmarkFileData(bookmarks);
    // The 8 is the version and the count. The entry is 4 bytes of name length, 3 for the type and
    // 32 for the four doubles of the position. A reader that checks the count against the
    // remaining data must not assume more than 39 bytes per entry.
    QCOMPARE(bytes.size(), 8 + 39);
    QBuffer buffer;
    buffer.setData(bytes);
    QMap<QString, Bookmark> read;
    QVERIFY(ZoruvorSettings::readBookmarkFile(&buffer, &read));
    QCOMPARE(read.keys(), QStringList {QString("")});
    QCOMPARE(read.first().zoruvorType.exponentMode, 2);
}

void TestSettings::badColourRecordsGiveInvalidColours_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("unknown colour model") << QByteArray::fromHex("09 ffff 0001 0002 0003 0000");
    // Qt streams a hue in hundredths of a degree, and 9c40 is 40000, or 400 degrees.
    QTest::newRow("hue beyond a turn") << QByteArray::fromHex("02 ffff 9c40 8000 8000 0000");
    QTest::newRow("negative model") << QByteArray::fromHex("ff ffff 0000 0000 0000 0000");
    // Qt's extended RGB holds half floats, which can be NaN or infinite.
    QTest::newRow("extended RGB, NaN and infinity")
        << QByteArray::fromHex("05 ffff 7e00 7c00 fc00 0000");
}

void TestSettings::badColourRecordsGiveInvalidColours()
{
    QFETCH(QByteArray, record);
    // One preset "P" with three empty curves, the colour record and a
    // mapping.
    const QByteArray bytes = QByteArray::fromHex("00000002 00000001 00000002 0050")
        + QByteArray::fromHex("00000000 00000000 00000000") + record + QByteArray(18, '\0');
    QBuffer buffer;
    buffer.setData(bytes);
    QMap<QString, Preset> read;
    // A bad colour doesn't make the file damaged. The preset is kept with an invalid colour, so
    // the user loses the colour and not the whole collection.
    QVERIFY(ZoruvorSettings::readPresetFile(&buffer, &read));
    QCOMPARE(read.keys(), QStringList {"P"});
    QVERIFY(!read.first().backgroundColor.isValid());
}

void TestSettings::fullDiskKeepsTheDataFiles()
{
    const QByteArray oldBookmarks = dataFile<Bookmark>(2, {{"Old", mandelbrot(0.1)}});
    writeBytes(bookmarkPath(), oldBookmarks);
    auto s = makeStore();
    s->readSettings();
    for (int i = 0; i < 20; ++i)
        s->bookmarks.insert(QString("New %1").arg(i), mandelbrot(i));
    Preset preset;
    preset.gradient.red << QPointF(0, 0) << QPointF(1, 1);
    for (int i = 0; i < 20; ++i)
        s->customPresets.insert(QString("Preset %1").arg(i), preset);
    {
        // Twenty bookmarks need at least 50 bytes each, over 1000 in all, so neither new file fits
        // in 256 bytes. The block confines the limit to the first write.
        FileSizeLimit limit(256);
        QVERIFY(limit.isActive());
        s->writeSettings();
    }
    // One error for each file: the failure of the first doesn't keep the second from being tried.
    QCOMPARE(s->errors().size(), 2);
    QVERIFY2(s->errors().first().contains("large", Qt::CaseInsensitive),
        qPrintable(s->errors().first()));
    // The old file survives whole, there is no partial presets file, and the folder listing shows
    // that no temporary file stays behind.
    QCOMPARE(fileBytes(bookmarkPath()), oldBookmarks);
    QVERIFY(!QFileInfo::exists(presetPath()));
    QCOMPARE(QDir(m_dataFolder).entryList(QDir::Files), QStringList {"bookmarks.dat"});

    // With room, the same write lands whole.
    s->writeSettings();
    QVERIFY(s->errors().isEmpty());
    auto again = makeStore();
    again->readSettings();
    // The bookmark "Old" was read before the twenty new ones were added, which makes 21.
    QCOMPARE(again->bookmarks.size(), 21);
    QCOMPARE(again->customPresets.size(), 20);
}

void TestSettings::unreadFilesAreReported_data()
{
    // Both rows leave bookmarks.dat unreadable, but the message has to differ: a folder can't be
    // replaced by a file, so changes are lost, while an empty file is overwritten.
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("a folder") << true << "will not be kept";
    QTest::newRow("empty") << false << "replace it";
}

void TestSettings::unreadFilesAreReported()
{
    QFETCH(bool, folder);
    QFETCH(QString, outcome);
    if (folder)
        QVERIFY(QDir().mkpath(bookmarkPath()));
    else
        writeBytes(bookmarkPath(), QByteArray());
    auto s = makeStore();
    s->readSettings();
    QCOMPARE(s->bookmarks.size(), 16);
    const QString message = s->unreadDataFilesMessage();
    QVERIFY2(message.contains(bookmarkPath()) && message.contains(outcome), qPrintable(message));
    // The presets file is simply absent, which is normal on a first start and not worth a message.
    QVERIFY(!message.contains("presets.dat"));

    // A folder in the file's place is never written over; it stays.
    s->bookmarks.insert("Changed", mandelbrot(0.5));
    s->writeSettings();
    QCOMPARE(QFileInfo(bookmarkPath()).isDir(), folder);

    // All files read: nothing to tell.
    QDir(m_dataFolder).removeRecursively();
    // With the data folder gone the files are missing, not unreadable, so the new store has
    // nothing to report.
    auto clean = makeStore();
    clean->readSettings();
    QVERIFY(clean->unreadDataFilesMessage().isEmpty());
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
