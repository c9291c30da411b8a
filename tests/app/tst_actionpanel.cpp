// The action panel: its buttons send the command ids of their menu commands,
// and the full-screen mode switches the panel's images and text colour and
// the bar's own look.
#include "app/Application.h"
#include "app/CommandIds.h"
#include "app/StatusBar.h"
#include "app/StatusBarWidget.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {
// The b and w at the start of the file names also begin the names of the button pictures;
// buttonsSendTheirIds() relies on this to pair each picture with its sheet.
const char *const NormalSheet = ":/toolbar/b_toolbar.css";
const char *const FullScreenSheet = ":/toolbar/w_toolbar.css";

// Stands in for the application style sheet's two looks of the bar.
const char *const BarLooks
    = "QStatusBar[fullScreenMode=\"false\"] { background: rgb(200, 200, 200); }"
      "QStatusBar[fullScreenMode=\"true\"] { background: rgb(20, 20, 20); }";

// Finds the button by its object name; null when the bar has none of that name, so callers check
// the result before using it.
QToolButton *button(StatusBar &bar, const QString &name)
{
    return bar.findChild<QToolButton *>(name);
}

// The bar's colour beside the panel, where only the bar's background shows.
QColor barBackground(StatusBar &bar)
{
    const QImage image = bar.grab().toImage();
    return image.pixelColor(2, image.height() / 2);
}
} // namespace

// Every test builds its own StatusBar, so a mode switched in one test can't reach the next. Only
// the application's style sheet is shared.
class TestActionPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test calls this slot once before the others, so the two looks are in force before any
        // bar is made.
        initMainWindowResources();
        qApp->setStyleSheet(QLatin1String(BarLooks));
    }

    // One row per button: its object name, tool tip, command id and the picture's name without
    // prefix and ending. The ids are written out as numbers, so a constant changed in the program
    // shows up here. Picture names need not resemble the button's: "share" uses "gallery".
    void buttonsSendTheirIds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("image");
        QTest::newRow("New") << "fileNewButton"
                             << "New" << 2000 << "fileNew";
        QTest::newRow("Open") << "fileOpenButton"
                              << "Open" << 2002 << "fileOpen";
        QTest::newRow("Save") << "fileSaveButton"
                              << "Save" << 2003 << "fileSave";
        QTest::newRow("Print") << "filePrintButton"
                               << "Print" << 2006 << "filePrint";
        QTest::newRow("back") << "backButton"
                              << "Step Backward" << 2012 << "backwards";
        QTest::newRow("default") << "defaultPositionButton"
                                 << "Reset Position" << 2014 << "default_position";
        QTest::newRow("forward") << "forwardButton"
                                 << "Step Forward" << 2013 << "forwards";
        QTest::newRow("copy") << "copyToClipboardButton"
                              << "Copy Image to Clipboard" << 2015 << "copyToClipboard";
        QTest::newRow("export") << "exportAsImageButton"
                                << "Export As Image" << 2010 << "exportAsImage";
        QTest::newRow("share") << "shareImageButton"
                               << "Share Image" << 2011 << "gallery";
        QTest::newRow("load bookmark") << "bookmarkLoadButton"
                                       << "Load Bookmark" << 2021 << "bookmarkLoad";
        QTest::newRow("create bookmark") << "bookmarkSaveButton"
                                         << "Create Bookmark" << 2020 << "bookmarkSave";
        QTest::newRow("type") << "zoruvorTypeButton"
                              << "Change Zoruvor Type" << 2016 << "zoruvorType";
        QTest::newRow("preset") << "loadColorPresetButton"
                                << "Load Color Preset..." << 2019 << "gradientEditor";
    }

    // Runs once for each row above. A click has to travel from the button through the panel to the
    // bar, which passes on the same id.
    void buttonsSendTheirIds()
    {
        QFETCH(QString, name);
        QFETCH(QString, toolTip);
        QFETCH(int, id);
        QFETCH(QString, image);

        StatusBar bar;
        bar.resize(1100, 60);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QToolButton *b = button(bar, name);
        QVERIFY(b);
        QCOMPARE(b->toolTip(), toolTip);
        // With neither text nor icon, the button gets its picture from the style sheet alone,
        // which is why the sheet's rules are checked below.
        QVERIFY(b->text().isEmpty());
        QVERIFY(b->icon().isNull());

        // Both spies must exist before the click. A count of two would mean a signal connected
        // twice, which would run the command twice.
        QSignalSpy panelSpy(bar.panel(), &StatusBarWidget::notifyActionTriggered);
        QSignalSpy barSpy(&bar, &StatusBar::notifyActionTriggered);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(panelSpy.count(), 1);
        QCOMPARE(barSpy.count(), 1);
        QCOMPARE(barSpy.at(0).at(0).toInt(), id);

        // Both looks draw the button from a picture that exists.
        for (const QString &prefix : {QStringLiteral("b"), QStringLiteral("w")}) {
            // For the row "New" this gives :/toolbar/b_fileNew.png and then
            // :/toolbar/w_fileNew.png. A picture that is missing or can't be decoded loads as a
            // null image, and the failure names its path.
            const QString path = QStringLiteral(":/toolbar/%1_%2.png").arg(prefix, image);
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
            const QString sheet = Application::stylesheetWithPath(
                QLatin1String(prefix == QLatin1String("b") ? NormalSheet : FullScreenSheet));
            // The rule is compared as text, spaces included, so reformatting a sheet fails the
            // test even when the look stays the same.
            QVERIFY(sheet.contains(
                QStringLiteral("QToolButton#%1 { border-image: url(%2) 0 0 0 0 stretch stretch; }")
                    .arg(name, path)));
        }
    }

    void captions()
    {
        StatusBar bar;
        // Pairs of object name and expected text. The numbers in the label names follow no order,
        // so a caption can't be told from its label's name.
        const QList<QPair<const char *, const char *>> captions
            = {{"label_4", "File"}, {"label", "History"}, {"label_3", "Image"},
                {"label_5", "Bookmarks"}, {"label_6", "Formula"}, {"label_2", "Colors"}};
        for (const auto &caption : captions) {
            auto *label = bar.findChild<QLabel *>(QLatin1String(caption.first));
            QVERIFY(label);
            QCOMPARE(label->text(), QLatin1String(caption.second));
        }
        // QStatusBar has its size grip on by default, so the bar must have turned it off.
        QVERIFY(!bar.isSizeGripEnabled());
    }

    void fullScreenModeSwitchesTheLook()
    {
        StatusBar bar;
        bar.resize(1100, 60);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QString normal = Application::stylesheetWithPath(QLatin1String(NormalSheet));
        const QString fullScreen = Application::stylesheetWithPath(QLatin1String(FullScreenSheet));
        // Guards the comparisons below: with empty or equal sheets they could pass although
        // nothing had switched.
        QVERIFY(!normal.isEmpty());
        QVERIFY(normal != fullScreen);

        auto *caption = bar.findChild<QLabel *>(QStringLiteral("label_4"));
        QToolButton *newButton = button(bar, QStringLiteral("fileNewButton"));
        QVERIFY(caption && newButton);
        // A new bar starts in normal mode, and the getter and the Qt property must agree on it.
        QCOMPARE(bar.isFullScreenMode(), false);
        QCOMPARE(bar.property("fullScreenMode").toBool(), false);
        QCOMPARE(bar.panel()->styleSheet(), normal);
        QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(0x16, 0x16, 0x16));
        // Read from drawn pixels, not from the property. Qt doesn't apply a property selector
        // again by itself when the property changes, so a bar that only stored the new value would
        // keep its old colour.
        const QColor normalBar = barBackground(bar);
        QCOMPARE(normalBar, QColor(200, 200, 200));
        // Kept as the reference: the button must look different in full-screen mode and be the
        // same, pixel for pixel, after the return.
        const QImage normalButton = newButton->grab().toImage();

        // The mode it is in already changes nothing.
        bar.setFullScreenMode(false);
        QCOMPARE(bar.panel()->styleSheet(), normal);
        QCOMPARE(barBackground(bar), normalBar);

        bar.setFullScreenMode(true);
        QCOMPARE(bar.isFullScreenMode(), true);
        QCOMPARE(bar.panel()->styleSheet(), fullScreen);
        // The caption goes from dark, 0x16 (22) in each channel, to light, 0xde (222), to stay
        // readable on the dark bar.
        QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(0xde, 0xde, 0xde));
        QCOMPARE(barBackground(bar), QColor(20, 20, 20));
        QVERIFY(newButton->grab().toImage() != normalButton);

        // The property written as a property switches the same way back.
        QVERIFY(bar.setProperty("fullScreenMode", false));
        QCOMPARE(bar.panel()->styleSheet(), normal);
        QCOMPARE(barBackground(bar), normalBar);
        QCOMPARE(newButton->grab().toImage(), normalButton);
    }
};

// Makes a plain application object, not the program's own Application, so stylesheetWithPath() is
// used here without an instance of that class.
QTEST_MAIN(TestActionPanel)
#include "tst_actionpanel.moc"
