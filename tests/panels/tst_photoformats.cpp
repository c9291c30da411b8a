/*
 * Checks a fixed table of 39 picture sizes and the combo box that offers it. A row number ties the
 * two together: it indexes labels, sizes and headings in PhotoFormats and is also the box's item
 * index. Rows without a size of their own, "Custom" and the four group headings, give (-1, -1),
 * and an unknown size leads back to row 0. The box tests move by size, index or key and then
 * compare the current row with the sizes announced by photoFormatChanged.
 */
#include "panels/PhotoFormatComboBox.h"
#include "panels/PhotoFormats.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

Q_DECLARE_METATYPE(QSize)

class TestPhotoFormats : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void headings();
    void headingsWithScreenOfGroupSize_data();
    void headingsWithScreenOfGroupSize();
    void indexForSize_data();
    void indexForSize();

    void newBoxEmitsNothing();
    void setCurrentPhotoFormat_data();
    void setCurrentPhotoFormat();
    void headingsCannotBeChosen();
    void keysSkipHeadings();
    void blockedBoxIsSilent();
};

namespace {
// Needs the running QGuiApplication, so it is called from the test functions and not stored in a
// constant.
QSize screenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// Built from code points, so these characters do not depend on the encoding of the source.
const QString Times = QString(QChar(0x00d7));
const QString Half = QString(QChar(0x00bd));
const QString Quarter = QString(QChar(0x00bc));
} // namespace

void TestPhotoFormats::table_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QSize>("size");

    // Stands for "no size"; "Custom" and the headings share it, so a row's size alone cannot
    // identify a heading.
    const QSize none(-1, -1);
    const struct
    {
        QString label;
        QSize size;
    } rows[] = {
        {"Custom", none},
        {"Screen", screenSize()},
        {"Web", none},
        {"320 x 240", {320, 240}},
        {"640 x 480", {640, 480}},
        {"800 x 600", {800, 600}},
        {"1024 x 768", {1024, 768}},
        {"1152 x 864", {1152, 864}},
        {"1280 x 1024", {1280, 1024}},
        {"1600 x 1200", {1600, 1200}},
        {"Film and Video", none},
        {"720 x 480 (NTSC DV)", {720, 480}},
        {"720 x 486 (NTSC D1)", {720, 486}},
        {"720 x 576 (PAL D1/DV)", {720, 576}},
        {"1280 x 720 (HDV/HDTV 720p)", {1280, 720}},
        {"1440 x 1080 (HDV 1080p)", {1440, 1080}},
        {"1828 x 1332 (Cineon Half)", {1828, 1332}},
        {"1920 x 1080 (HDTV 1080p)", {1920, 1080}},
        {"2048 x 1556 (Film 2K)", {2048, 1556}},
        {"3656 x 2664 (Cineon Full)", {3656, 2664}},
        {"4096 x 3112 (Film 4K)", {4096, 3112}},
        {"Photography", none},
        {"3" + Half + "\"" + Times + "4" + Half + "\" (9" + Times + "12cm)", {1417, 974}},
        {"3" + Half + "\"" + Times + "5" + Quarter + "\" (9" + Times + "13cm)", {1500, 1050}},
        {"4\"" + Times + "5,33\" (10" + Times + "13cm)", {1500, 1200}},
        {"4\"" + Times + "6\" (10" + Times + "15cm)", {1800, 1200}},
        {"5\"" + Times + "7\" (13" + Times + "18cm)", {2100, 1500}},
        {"5\"" + Times + "7" + Half + "\" (13" + Times + "19cm)", {2250, 1500}},
        {"6\"" + Times + "8\" (15" + Times + "20cm)", {2400, 1800}},
        {"8\"" + Times + "10\" (20" + Times + "25cm)", {3000, 2400}},
        {"8\"" + Times + "12\" (20" + Times + "30cm)", {3600, 2400}},
        {"10\"" + Times + "12\" (25" + Times + "30cm)", {3600, 3000}},
        {"12\"" + Times + "18\" (30" + Times + "45cm)", {5400, 3600}},
        {"Facebook", none},
        {"403 x 403 (Timeline Preview)", {403, 403}},
        {"843 x 403 (Highlighted Post)", {843, 403}},
        {"851 x 315 (Cover Photo)", {851, 315}},
        {"960 x 720 (Photo - Lightbox)", {960, 720}},
        {"2048 x 2048 (Photo - Maximum Size)", {2048, 2048}},
    };
    int row = 0;
    // The position in the list is the expected row number, so inserting an entry shifts the ones
    // after it, and with them the heading numbers 2, 10, 21 and 33 used below.
    for (const auto &entry : rows) {
        QTest::addRow("%d", row) << row << entry.label << entry.size;
        ++row;
    }
    QCOMPARE(row, 39);
}

void TestPhotoFormats::table()
{
    QFETCH(int, row);
    QFETCH(QString, label);
    QFETCH(QSize, size);

    PhotoFormats formats(nullptr);
    QCOMPARE(formats.photoFormats().size(), 39);
    QCOMPARE(formats.photoFormats().at(row), label);
    QCOMPARE(formats.sizeForFormat(row), size);

    PhotoFormatComboBox box(nullptr);
    QCOMPARE(box.count(), 39);
    // The table keeps the plain label and the box decorates headings, so row 2 is "Web" in one and
    // "----- Web -----" in the other.
    const bool heading = formats.descriptionIndices().contains(row);
    QCOMPARE(box.itemText(row), heading ? QStringLiteral("----- %1 -----").arg(label) : label);
}

void TestPhotoFormats::headings()
{
    PhotoFormats formats(nullptr);
    QCOMPARE(formats.descriptionIndices(), (QList<int> {2, 10, 21, 33}));
    // 39 is one past the last row; both it and -1 give the no-size value instead of reading
    // outside the list.
    QCOMPARE(formats.sizeForFormat(39), QSize(-1, -1));
    QCOMPARE(formats.sizeForFormat(-1), QSize(-1, -1));
}

// Each screen equals the first size of a group, the case in which finding that group by its size
// would hit row 1 instead.
void TestPhotoFormats::headingsWithScreenOfGroupSize_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("web") << QSize(320, 240);
    QTest::newRow("film and video") << QSize(720, 480);
    QTest::newRow("photography") << QSize(1417, 974);
    QTest::newRow("facebook") << QSize(403, 403);
}

void TestPhotoFormats::headingsWithScreenOfGroupSize()
{
    // A screen as large as a group's first size still leaves "Custom"
    // selectable and makes the group's own row the heading.
    QFETCH(QSize, screen);
    PhotoFormats formats(screen);
    QCOMPARE(formats.sizeForFormat(1), screen);
    // For 320 x 240, rows 1 and 3 both match; the lower row wins.
    QCOMPARE(formats.indexForSize(screen), 1);
    QCOMPARE(formats.descriptionIndices(), (QList<int> {2, 10, 21, 33}));
}

void TestPhotoFormats::indexForSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("row");

    // Headings carry (-1, -1) too, but the answer must be row 0.
    QTest::newRow("custom size") << QSize(-1, -1) << 0;
    QTest::newRow("unknown") << QSize(801, 600) << 0;
    // Width and height are compared in order, so 600 x 800 is not 800 x 600.
    QTest::newRow("transposed") << QSize(600, 800) << 0;
    QTest::newRow("screen") << screenSize() << 1;
    QTest::newRow("320 x 240") << QSize(320, 240) << 3;
    QTest::newRow("1024 x 768") << QSize(1024, 768) << 6;
    QTest::newRow("film 4K") << QSize(4096, 3112) << 20;
    QTest::newRow("photo") << QSize(1417, 974) << 22;
    QTest::newRow("last") << QSize(2048, 2048) << 38;
}

void TestPhotoFormats::indexForSize()
{
    QFETCH(QSize, size);
    QFETCH(int, row);
    PhotoFormats formats(nullptr);
    QCOMPARE(formats.indexForSize(size), row);
}

void TestPhotoFormats::newBoxEmitsNothing()
{
    PhotoFormatComboBox box(nullptr);
    QCOMPARE(box.objectName(), QStringLiteral("PhotoFormatComboBox"));
    QCOMPARE(box.currentIndex(), 5);
    QCOMPARE(box.currentText(), QStringLiteral("800 x 600"));
    QSignalSpy spy(&box, &PhotoFormatComboBox::photoFormatChanged);
    box.setCurrentPhotoFormat(QSize(1024, 768));
    // Repeats the current choice, which must not be announced again; the count stays 1.
    box.setCurrentPhotoFormat(QSize(1024, 768));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toSize(), QSize(1024, 768));
}

void TestPhotoFormats::setCurrentPhotoFormat_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<QSize>>("emitted");

    QTest::newRow("preset") << 5 << QSize(1024, 768) << 6 << QList<QSize> {QSize(1024, 768)};
    // The signal carries the size of the row reached, not the one asked for: 801 x 600 selects row
    // 0 and announces (-1, -1).
    QTest::newRow("no such row") << 5 << QSize(801, 600) << 0 << QList<QSize> {QSize(-1, -1)};
    // Row 0 is already current, so nothing changes and nothing is announced.
    QTest::newRow("already custom") << 0 << QSize(801, 600) << 0 << QList<QSize> {};
    QTest::newRow("custom size") << 5 << QSize(-1, -1) << 0 << QList<QSize> {QSize(-1, -1)};
    // The offscreen screen is 800 x 600: "Screen" wins over its later row.
    QTest::newRow("screen") << 0 << screenSize() << 1 << QList<QSize> {screenSize()};
}

void TestPhotoFormats::setCurrentPhotoFormat()
{
    QFETCH(int, startRow);
    QFETCH(QSize, size);
    QFETCH(int, row);
    QFETCH(QList<QSize>, emitted);

    PhotoFormatComboBox box(nullptr);
    box.setCurrentIndex(startRow);
    QSignalSpy spy(&box, &PhotoFormatComboBox::photoFormatChanged);
    box.setCurrentPhotoFormat(size);
    QCOMPARE(box.currentIndex(), row);
    QList<QSize> sizes;
    for (const QList<QVariant> &arguments : spy)
        sizes.append(arguments.at(0).toSize());
    QCOMPARE(sizes, emitted);
}

void TestPhotoFormats::headingsCannotBeChosen()
{
    PhotoFormatComboBox box(nullptr);
    // QComboBox uses a QStandardItemModel by default; per-item flags are read through it, and the
    // check below stops the test if the cast fails.
    auto *model = qobject_cast<QStandardItemModel *>(box.model());
    QVERIFY(model);
    for (int row = 0; row < box.count(); ++row) {
        const Qt::ItemFlags flags = model->item(row)->flags();
        const bool heading = QList<int> {2, 10, 21, 33}.contains(row);
        QCOMPARE(bool(flags & Qt::ItemIsEnabled), !heading);
        QCOMPARE(bool(flags & Qt::ItemIsSelectable), !heading);
        if (heading)
            QCOMPARE(box.itemData(row, Qt::SizeHintRole).toSize(), QSize(10, 24));
    }
}

void TestPhotoFormats::keysSkipHeadings()
{
    PhotoFormatComboBox box(nullptr);
    // Row 9 is the last entry before heading 10, so Down must land on 11 and Up must return to 9.
    box.setCurrentIndex(9);
    QSignalSpy spy(&box, &PhotoFormatComboBox::photoFormatChanged);
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(box.currentIndex(), 11);
    QTest::keyClick(&box, Qt::Key_Up);
    QCOMPARE(box.currentIndex(), 9);
    box.setCurrentIndex(1);
    spy.clear();
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(box.currentIndex(), 3);
    // One signal for the jump from 1 to 3 shows that heading 2 was not selected on the way.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toSize(), QSize(320, 240));
    box.setCurrentIndex(0);
    spy.clear();
    // Row 0 has nothing above it, so Up neither wraps round nor emits.
    QTest::keyClick(&box, Qt::Key_Up);
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(spy.count(), 0);
}

void TestPhotoFormats::blockedBoxIsSilent()
{
    PhotoFormatComboBox box(nullptr);
    QSignalSpy spy(&box, &PhotoFormatComboBox::photoFormatChanged);
    box.blockSignals(true);
    box.setCurrentPhotoFormat(QSize(640, 480));
    box.blockSignals(false);
    // The row moves while signals are blocked; the announcement is lost, and it is not made up for
    // after unblocking.
    QCOMPARE(box.currentIndex(), 4);
    QCOMPARE(spy.count(), 0);
    // A plain index change is announced as well, with the row's (-1, -1).
    box.setCurrentIndex(0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toSize(), QSize(-1, -1));
}

QTEST_MAIN(TestPhotoFormats)
#include "tst_photoformats.moc"
