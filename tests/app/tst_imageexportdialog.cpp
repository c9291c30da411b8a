/*
 * Works the image export dialog through its own form and checks what it shows, returns and stores.
 * Each test gets a fresh environment whose settings store the dialog reads in its init() and
 * writes when it is accepted, under export/size, export/generator and export/view. The document's
 * values passed to init() count only while nothing is stored. The size list and the two spin boxes
 * follow each other in both directions, with row 0 standing for a custom size.
 */
#include "app/ImageExportDialog.h"
#include "panels/PhotoFormatComboBox.h"
#include "panels/PhotoFormats.h"
#include "support/OutputTestEnvironment.h"

#include "ui_ImageExportDialog.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {
// Sets the two values the dialog's sliders edit and leaves the rest at their defaults.
CalculationSettings calculation(double depth, double detail)
{
    CalculationSettings c;
    c.depth = depth;
    c.detail = detail;
    return c;
}

// Only the anti-aliasing differs between calls. The other values are fixed so that a test can
// check that the dialog hands them back unchanged.
RenderSettings view(int antiAliasing)
{
    RenderSettings v;
    v.antiAliasing = antiAliasing;
    v.renderMode = 1;
    v.renderFactor = 0.14;
    v.cameraZoom = 0.5;
    return v;
}

// One slider step of the 0..100 sliders over their scales.
constexpr double DepthStep = 2.0 / 100.0;
// Depth runs from 1.5 to 3.5 and detail backwards from 3.0 to 0.0, so one step is 0.02 or 0.03. A
// value between two steps is rounded to the nearer one, which is why the tests allow half a step.
constexpr double DetailStep = 3.0 / 100.0;

// Types as a user does: the old number is selected so that the digits replace it. The digits
// arrive one at a time, so 1280 passes through 1, 12 and 128, and the dialog has to cope with the
// sizes in between.
void typeInto(QSpinBox *spin, int value)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
}
} // namespace

class TestImageExportDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstUseShowsTheDocumentsValues();
    void acceptedValuesAreStoredAndOfferedNextTime();
    void typingSelectsTheMatchingRow_data();
    void typingSelectsTheMatchingRow();
    void choosingRows();
    void damagedStoredValuesAreSafe();

private:
    std::unique_ptr<OutputTestEnvironment> m_env;
};

void TestImageExportDialog::init()
{
    // The environment must exist before a test builds its dialog, which takes its stored values
    // from there.
    m_env = std::make_unique<OutputTestEnvironment>();
}

void TestImageExportDialog::cleanup()
{
    m_env.reset();
}

void TestImageExportDialog::firstUseShowsTheDocumentsValues()
{
    ImageExportDialog dialog(nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("ImageExportDialog"));
    QCOMPARE(dialog.property("styleable").toBool(), true);
    Ui::ImageExportDialog *ui = dialog.form();
    QVERIFY(!ui->spinWidth->testAttribute(Qt::WA_MacShowFocusRect));
    QCOMPARE(ui->spinWidth->minimum(), 32);
    QCOMPARE(ui->spinHeight->maximum(), 8192);

    dialog.init(QSize(1024, 768), calculation(2.0, 1.5), view(int(AntiAliasing::Medium)));
    QCOMPARE(ui->spinWidth->value(), 1024);
    QCOMPARE(ui->spinHeight->value(), 768);
    QCOMPARE(ui->sizeComboBox->currentIndex(), PhotoFormats().indexForSize(QSize(1024, 768)));
    // The slider holds whole steps, so the depth is compared with a tolerance of 0.01. Here 2.0
    // falls on step 25 of 100.
    QVERIFY(qAbs(ui->sliderDepth->scaledValue() - 2.0) <= DepthStep / 2);
    QVERIFY(qAbs(ui->sliderDetail->scaledValue() - 1.5) <= DetailStep / 2);
    QVERIFY(ui->radioAAMedium->isChecked());
    // The left ends: depth 1.5, detail 3.0.
    ui->sliderDepth->setValue(0);
    ui->sliderDetail->setValue(0);
    QCOMPARE(ui->sliderDepth->scaledValue(), 1.5);
    QCOMPARE(ui->sliderDetail->scaledValue(), 3.0);
}

void TestImageExportDialog::acceptedValuesAreStoredAndOfferedNextTime()
{
    {
        ImageExportDialog dialog(nullptr);
        // The document's values differ from everything entered below, so the results can only have
        // come from the form.
        dialog.init(QSize(640, 480), calculation(2.5, 0.9), view(int(AntiAliasing::None)));
        Ui::ImageExportDialog *ui = dialog.form();
        typeInto(ui->spinWidth, 1000);
        typeInto(ui->spinHeight, 500);
        // The right ends of both sliders, which are depth 3.5 and detail 0.0.
        ui->sliderDepth->setValue(100);
        ui->sliderDetail->setValue(100);
        QTest::mouseClick(ui->radioAAHigh, Qt::LeftButton);
        QVERIFY(ui->radioAAHigh->isChecked());
        // The button is clicked instead of calling accept(), so its connection to the dialog is
        // tested as well.
        QTest::mouseClick(ui->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        QCOMPARE(dialog.imageSize(), QSize(1000, 500));
        QCOMPARE(dialog.generatorSettings().depth, 3.5);
        // QCOMPARE allows doubles a relative difference, which comes to nothing at zero: the end
        // of the slider has to give exactly 0.0.
        QCOMPARE(dialog.generatorSettings().detail, 0.0);
        // Only the anti-aliasing comes from the dialog.
        RenderSettings expected = view(int(AntiAliasing::None));
        expected.antiAliasing = int(AntiAliasing::High);
        QCOMPARE(dialog.viewSettings(), expected);
    }
    // At the top level of the store, and read back through the store.
    m_env->store->sync();
    // A plain QSettings on the same file knows nothing of the store's own ways, so the keys must
    // be there under exactly these names.
    QSettings reread(m_env->settingsFile, QSettings::IniFormat);
    QCOMPARE(reread.value(QStringLiteral("export/size")).toSize(), QSize(1000, 500));
    QCOMPARE(
        reread.value(QStringLiteral("export/generator")).value<CalculationSettings>().depth, 3.5);
    QCOMPARE(reread.value(QStringLiteral("export/view")).value<RenderSettings>().antiAliasing,
        int(AntiAliasing::High));

    // Next time the stored values win over the document's.
    ImageExportDialog next(nullptr);
    // Size, depth, detail and anti-aliasing all differ from the stored ones, so each check below
    // shows which side has won.
    next.init(QSize(320, 240), calculation(1.5, 3.0), view(int(AntiAliasing::Low)));
    Ui::ImageExportDialog *ui = next.form();
    QCOMPARE(ui->spinWidth->value(), 1000);
    QCOMPARE(ui->spinHeight->value(), 500);
    // No preset is 1000 by 500, so the list falls back to its custom row.
    QCOMPARE(ui->sizeComboBox->currentIndex(), 0);
    QCOMPARE(ui->sliderDepth->value(), 100);
    QCOMPARE(ui->sliderDetail->value(), 100);
    QVERIFY(ui->radioAAHigh->isChecked());

    // Cancel stores nothing.
    ui->sliderDepth->setValue(0);
    // The slider now stands at depth 1.5. The 3.5 read back below shows that the change was
    // dropped along with the dialog.
    QTest::mouseClick(ui->buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QCOMPARE(next.result(), int(QDialog::Rejected));
    QCOMPARE(
        m_env->store->value(QStringLiteral("export/generator")).value<CalculationSettings>().depth,
        3.5);
}

void TestImageExportDialog::typingSelectsTheMatchingRow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("preset") << 1280 << 720;
    QTest::newRow("custom") << 1234 << 567;
    QTest::newRow("screen row before its web row") << 800 << 600;
}

void TestImageExportDialog::typingSelectsTheMatchingRow()
{
    QFETCH(int, width);
    QFETCH(int, height);
    ImageExportDialog dialog(nullptr);
    dialog.init(QSize(640, 480), calculation(2.5, 0.9), view(int(AntiAliasing::None)));
    Ui::ImageExportDialog *ui = dialog.form();
    // While the height is typed the old width of 640 still stands, so the size matches its row
    // only after the last digit of the width. The list must settle on that final size.
    typeInto(ui->spinHeight, height);
    typeInto(ui->spinWidth, width);
    QCOMPARE(ui->spinWidth->value(), width);
    QCOMPARE(ui->spinHeight->value(), height);
    // The expected row is looked up and not written as a number, so the test holds when presets
    // are added or moved. Where a size occurs twice, the dialog has to choose the same row as this
    // lookup.
    QCOMPARE(ui->sizeComboBox->currentIndex(), PhotoFormats().indexForSize(QSize(width, height)));
    QVERIFY(ui->spinWidth->isEnabled() && ui->spinHeight->isEnabled());
}

void TestImageExportDialog::choosingRows()
{
    ImageExportDialog dialog(nullptr);
    dialog.init(QSize(1234, 567), calculation(2.5, 0.9), view(int(AntiAliasing::None)));
    Ui::ImageExportDialog *ui = dialog.form();
    QCOMPARE(ui->sizeComboBox->currentIndex(), 0);

    const PhotoFormats formats;
    const int row = formats.indexForSize(QSize(720, 576));
    ui->sizeComboBox->setCurrentIndex(row);
    QCOMPARE(ui->spinWidth->value(), 720);
    QCOMPARE(ui->spinHeight->value(), 576);
    // The boxes change one after the other, which gives 720 by 567 or 1234 by 576 for a moment.
    // Neither that size nor the final one may move the list away from the chosen row.
    QCOMPARE(ui->sizeComboBox->currentIndex(), row);

    // Custom keeps the values and leaves them editable.
    ui->sizeComboBox->setCurrentIndex(0);
    QCOMPARE(ui->spinWidth->value(), 720);
    QCOMPARE(ui->spinHeight->value(), 576);
    QVERIFY(ui->spinWidth->isEnabled() && ui->spinHeight->isEnabled());
}

void TestImageExportDialog::damagedStoredValuesAreSafe()
{
    // The three keys exist but hold values of the wrong type, which is not the same as a first use
    // with nothing stored.
    m_env->store->setValue(QStringLiteral("export/size"), QStringLiteral("not a size"));
    m_env->store->setValue(QStringLiteral("export/generator"), 17);
    m_env->store->setValue(QStringLiteral("export/view"), QStringLiteral("x"));
    ImageExportDialog dialog(nullptr);
    dialog.init(QSize(640, 480), calculation(2.5, 0.9), view(int(AntiAliasing::High)));
    Ui::ImageExportDialog *ui = dialog.form();
    // The form's own values stay within the spin boxes' range.
    QCOMPARE(ui->spinWidth->value(), 800);
    QCOMPARE(ui->spinHeight->value(), 600);
    QVERIFY(ui->radioAANone->isChecked());
    // Accepting must give back the values on display, not the damaged ones from the store.
    dialog.accept();
    QCOMPARE(dialog.imageSize(), QSize(800, 600));
    QCOMPARE(dialog.viewSettings().antiAliasing, int(AntiAliasing::None));
}

QTEST_MAIN(TestImageExportDialog)
#include "tst_imageexportdialog.moc"
