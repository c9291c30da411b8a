/*
 * Tests a checkable colour button: its defaults, when it signals a change, what its swatch shows
 * and how a colour dialog drives it. The wells are not shown; swatchOf() forces a paint with
 * grab() and reads the icon back as an image. The dialog tests install an answering callback
 * before they click, so the callback runs inside the click and can look at the well while the
 * dialog is open. colours() turns the recorded signals into a list, so that values and order are
 * compared together.
 */
#include "panels/ColorWell.h"
#include "platform/Dialogs.h"

#include <QColorDialog>
#include <QPalette>
#include <QSignalSpy>
#include <QtTest>

namespace {
QImage swatchOf(ColorWell &well)
{
    well.grab(); // paints, and so draws a dirty swatch
    return well.icon().pixmap(well.iconSize()).toImage();
}

QList<QColor> colours(const QSignalSpy &spy)
{
    QList<QColor> list;
    // A spy is a list of emissions, each of them a list of arguments; the colour is the first
    // argument.
    for (const QList<QVariant> &arguments : spy)
        list.append(arguments.at(0).value<QColor>());
    return list;
}
} // namespace

class TestColorWell : public QObject
{
    Q_OBJECT

private slots:
    void initialState();
    void setColor();
    void swatch_data();
    void swatch();
    void dialog_data();
    void dialog();
    void dialogShowsHighlight();
};

void TestColorWell::initialState()
{
    ColorWell well(nullptr);
    QCOMPARE(well.color(), QColor(Qt::transparent));
    QCOMPARE(well.focusPolicy(), Qt::NoFocus);
    QCOMPARE(well.toolButtonStyle(), Qt::ToolButtonIconOnly);
    QVERIFY(well.isCheckable());
    QVERIFY(!well.isChecked());
    // The 34 x 24 icon is the 40 x 30 button less 6 pixels each way. grab() comes before the check
    // because a widget that is not shown has not yet handled its new size or painted.
    well.resize(40, 30);
    well.grab();
    QCOMPARE(well.iconSize(), QSize(34, 24));
}

void TestColorWell::setColor()
{
    ColorWell well(nullptr);
    QSignalSpy spy(&well, &ColorWell::notifyColorChanged);
    // Equal to the colour of a new well, so no signal. The second red below is likewise no change,
    // which leaves one entry in the list.
    well.setColor(Qt::transparent);
    QCOMPARE(spy.count(), 0);
    well.setColor(Qt::red);
    well.setColor(Qt::red);
    QCOMPARE(colours(spy), QList<QColor> {QColor(Qt::red)});
    QCOMPARE(well.color(), QColor(Qt::red));
}

void TestColorWell::swatch_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("transparent") << QColor(Qt::transparent);
    QTest::newRow("invalid") << QColor();
    QTest::newRow("green") << QColor(0, 200, 0);
}

void TestColorWell::swatch()
{
    QFETCH(QColor, colour);
    ColorWell well(nullptr);
    well.resize(40, 30);
    well.setColor(colour);
    const QImage image = swatchOf(well);
    QCOMPARE(image.size(), QSize(34, 24));
    const QColor button = well.palette().color(QPalette::Button);
    // Background outside the outline; the outline of the rectangle (2, 2) to
    // (30, 20) is stroked from 2 to 31 and 2 to 21, two pixels from each edge.
    QCOMPARE(image.pixelColor(0, 0), button);
    QCOMPARE(image.pixelColor(1, 1), button);
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::gray));
    QCOMPARE(image.pixelColor(31, 21), QColor(Qt::gray));
    QCOMPARE(image.pixelColor(32, 22), button);
    QCOMPARE(image.pixelColor(2, 12), QColor(Qt::gray));
    // This test has to come before the alpha test: an invalid QColor reports alpha 255 and would
    // end up in the last branch, compared with a colour that no pixel can have.
    if (!colour.isValid()) {
        // The diagonal-cross hatch: both black and background inside.
        int black = 0;
        int background = 0;
        // Covers 25 x 15 = 375 pixels, all inside the outline. Each comparison adds 0 or 1, and
        // both counts must pass 20, so neither a solid fill nor an empty swatch is taken for a
        // hatch.
        for (int y = 4; y < 19; ++y) {
            for (int x = 4; x < 29; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                black += pixel == QColor(Qt::black);
                background += pixel == button;
            }
        }
        QVERIFY(black > 20);
        QVERIFY(background > 20);
    } else if (colour.alpha() == 0) {
        QCOMPARE(image.pixelColor(15, 12), button);
    } else {
        QCOMPARE(image.pixelColor(15, 12), colour);
    }
}

void TestColorWell::dialog_data()
{
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QList<QColor>>("tried");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QList<QColor>>("emitted");
    QTest::addColumn<QColor>("result");

    const QColor start(10, 20, 30);
    const QColor red(Qt::red);
    const QColor blue(Qt::blue);
    // The dialog shows no alpha: it shows the transparent colour as black,
    // which is taken until Cancel puts the transparent colour back.
    QTest::newRow("new well, cancelled")
        << QColor(Qt::transparent) << QList<QColor> {} << false
        << QList<QColor> {QColor(Qt::black), QColor(Qt::transparent)} << QColor(Qt::transparent);
    // Cancel restores a colour the well still holds, so nothing is emitted.
    QTest::newRow("cancel, nothing tried")
        << start << QList<QColor> {} << false << QList<QColor> {} << start;
    QTest::newRow("cancel after trying")
        << start << QList<QColor> {red, blue} << false << QList<QColor> {red, blue, start} << start;
    // The last colour tried is the start colour itself; Cancel then changes nothing and adds no
    // third signal.
    QTest::newRow("cancel after trying the same")
        << start << QList<QColor> {red, start} << false << QList<QColor> {red, start} << start;
    QTest::newRow("accept") << start << QList<QColor> {red, blue} << true
                            << QList<QColor> {red, blue} << blue;
}

void TestColorWell::dialog()
{
    QFETCH(QColor, start);
    QFETCH(QList<QColor>, tried);
    QFETCH(bool, accept);
    QFETCH(QList<QColor>, emitted);
    QFETCH(QColor, result);

    ColorWell well(nullptr);
    well.resize(40, 30);
    well.setColor(start);
    // Attached after setColor(start), so the list holds just what the dialog causes.
    QSignalSpy spy(&well, &ColorWell::notifyColorChanged);
    bool ran = false;
    ulk::ScopedDialogAnswers answers([&](QDialog *dialog) {
        ran = true;
        auto *colourDialog = qobject_cast<QColorDialog *>(dialog);
        if (!colourDialog)
            return int(QDialog::Rejected);
        // The QtTest macros leave a function with a plain return, which does not compile in a
        // callback that returns int. The inner lambda gives them a void function; after a failure
        // the callback still goes on and answers the dialog.
        [&] {
            QVERIFY(well.isChecked());
            // rgb() drops the alpha, so the transparent start matches the opaque black that the
            // dialog shows.
            QCOMPARE(colourDialog->currentColor().rgb(), start.rgb());
        }();
        for (const QColor &colour : tried) {
            colourDialog->setCurrentColor(colour);
            [&] { QCOMPARE(well.color(), colour); }();
        }
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    QTest::mouseClick(&well, Qt::LeftButton);
    // Without this check the row that expects no signals and an unchanged colour would pass even
    // if no dialog had opened.
    QVERIFY(ran);
    QCOMPARE(colours(spy), emitted);
    QCOMPARE(well.color(), result);
    QVERIFY(!well.isChecked());
}

void TestColorWell::dialogShowsHighlight()
{
    ColorWell well(nullptr);
    well.resize(40, 30);
    well.setColor(Qt::red);
    const QColor highlight = well.palette().color(QPalette::Highlight);
    QColor during;
    ulk::ScopedDialogAnswers answers([&](QDialog *) {
        // Pixel (0, 0) lies outside the outline and so shows the background, which is the
        // highlight colour while the dialog is open and the button colour again afterwards. If the
        // callback did not run, the colour would stay invalid and the comparison would fail.
        during = swatchOf(well).pixelColor(0, 0);
        return int(QDialog::Rejected);
    });
    well.click();
    QCOMPARE(during, highlight);
    QCOMPARE(swatchOf(well).pixelColor(0, 0), well.palette().color(QPalette::Button));
}

QTEST_MAIN(TestColorWell)
#include "tst_colorwell.moc"
