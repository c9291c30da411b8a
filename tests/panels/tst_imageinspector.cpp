/*
 * Drives the image inspector panel through its child widgets, found by object name, and compares
 * what the user would see with what the model holds. Most tests build a document that pairs the
 * panel with a model. They act on one side, then check the other, counting change signals to prove
 * that loading a value causes no second write. Stored defaults are shared by all tests through one
 * settings object, so they are reset before each run. Background colour is the one value that
 * reaches the model late, so tests of it have to wait on the event loop.
 */
#include "engine/TaskManager.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "panels/ColorWheel.h"
#include "panels/DoubleSlider.h"
#include "panels/ImageInspector.h"
#include "panels/PhotoFormatComboBox.h"
#include "panels/PhotoFormats.h"
#include "platform/Dialogs.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "support/InspectorDocument.h"
#include "support/ModelTestEnvironment.h"
#include "support/QuestionRecorder.h"

#include <memory>

namespace {

// The tests write defaults under these two keys and read them back after a store, so they must
// match the keys the panel itself uses. Background colour and size go through dedicated setters
// instead.
const QString CalculationSettingsKey = QStringLiteral("CalculationSettings");
const QString RenderSettingsKey = QStringLiteral("RenderSettings");

CalculationSettings calculation(double depth, double detail)
{
    CalculationSettings settings;
    settings.depth = depth;
    settings.detail = detail;
    return settings;
}

// The default arguments let a test name just the level it cares about. Tests that check whether
// the other fields survive pass different values for them, since a field left at its default would
// look the same whether kept or reset.
RenderSettings render(int level, int mode = 1, double factor = 0.14, double cameraZoom = 24.0)
{
    RenderSettings settings;
    settings.antiAliasing = level;
    settings.renderMode = mode;
    settings.renderFactor = factor;
    settings.cameraZoom = cameraZoom;
    return settings;
}

// Flattens the recorded emissions to their first argument, so that one comparison checks the
// number, order and values of the size changes together.
QList<QSize> sizes(const QSignalSpy &spy)
{
    QList<QSize> list;
    for (const QList<QVariant> &arguments : spy)
        list.append(arguments.at(0).toSize());
    return list;
}

// Types into a spin box as a person would, replacing its text.
void retype(QSpinBox *box, const QString &text)
{
    box->setFocus();
    // Selecting everything lets a single Backspace empty the field. The digits then arrive one at
    // a time, so typing 1024 passes through 1, 10 and 102.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

class TestImageInspector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void form();
    void sliderScales_data();
    void sliderScales();

    void setModelShowsSize_data();
    void setModelShowsSize();
    void documentSizeShowsCustom();
    void chooseFormat();
    void chooseCustomReappliesFields();
    void typingWritesEveryKeystroke();
    void zeroSide();

    void slidersWriteAndLoad();
    void antiAliasingChangesOnlyTheLevel();
    void antiAliasingLoadsWithoutWriteBack();
    void viewModeEnablesRadios();
    void backgroundDebounced();
    void backgroundEchoChangesNothing();
    void backgroundOfAnotherModelStays_data();
    void backgroundOfAnotherModelStays();

    void restore();
    void store_data();
    void store();

private:
    // Each test makes its own instance, so model and panel state never carries over. The stored
    // settings do outlive it, and a test that wants other starting values must write them before
    // constructing this.
    struct Document : InspectorDocument<ImageInspector>
    {
        Document()
            : InspectorDocument(QSize(300, 555))
        { }
        // The child lookups go by object name, so renaming a widget in the panel breaks these
        // tests even if its behaviour is unchanged.
        PhotoFormatComboBox *box() { return child<PhotoFormatComboBox>("imageFormat"); }
        QSpinBox *width() { return child<QSpinBox>("width"); }
        QSpinBox *height() { return child<QSpinBox>("height"); }
        // The text of the row the box shows for a size; "800 x 600" is the
        // "Screen" row where the screen has that size.
        QString rowFor(const QSize &size) { return box()->itemText(formats.indexForSize(size)); }
        // Reads both buttons and insists that they agree, so a test can treat them as one state:
        // enabled when the model differs from the stored defaults. QVERIFY can't be used here
        // because it expands to a plain return, which a function returning bool doesn't allow. A
        // mismatch therefore aborts the whole run.
        bool buttonsEnabled()
        {
            const bool restore = child<QPushButton>("buttonRestore")->isEnabled();
            const bool store = child<QPushButton>("buttonStore")->isEnabled();
            if (restore != store)
                qFatal("Restore and Store disagree");
            return restore;
        }

        // Separate from the combo box's own list. Looking up a row by its index here works because
        // both list the sizes in the same order.
        PhotoFormats formats;
    };

    std::unique_ptr<ModelTestEnvironment> m_environment;
    // Points into the environment and owns nothing. It is valid from initTestCase() until
    // cleanupTestCase().
    ZoruvorSettings *m_settings = nullptr;
};

void TestImageInspector::initTestCase()
{
    m_environment = std::make_unique<ModelTestEnvironment>();
    m_settings = &m_environment->settings;
}

// QtTest calls this before each test function and again before each data row, so the defaults one
// row stores can't leak into the next.
void TestImageInspector::init()
{
    // Every test starts with the built-in settings stored as defaults.
    m_settings->setValue(
        CalculationSettingsKey, QVariant::fromValue(ZoruvorUtils::defaultGeneratorSettings()));
    m_settings->setValue(
        RenderSettingsKey, QVariant::fromValue(ZoruvorUtils::defaultViewSettings()));
    m_settings->setBackgroundColor(Qt::black);
    // This is the starting size several tests count on, such as the 800 that stays in place when
    // only the height is typed.
    m_settings->setZoruvorSize(QSize(800, 600));
}

void TestImageInspector::cleanupTestCase()
{
    // Cleared before the environment goes, since the pointer refers to a member of it.
    m_settings = nullptr;
    m_environment.reset();
}

// Checks the panel as constructed, before it has a model. Object names matter as much as texts
// here, because the other tests find their widgets by them.
void TestImageInspector::form()
{
    ImageInspector panel;
    QCOMPARE(panel.objectName(), QStringLiteral("ImageInspector"));
    QCOMPARE(panel.windowTitle(), QStringLiteral("Image"));
    QVERIFY(!panel.model());

    const QList<QPair<const char *, QString>> labels
        = {{"formatlabel", "Image Format"}, {"widthlabel_2", "Width:"},
            {"heightlabel_2", "Height:"}, {"labelDepth", "Calculation Depth"},
            {"labelDetail", "Detail Level"}, {"labelAntiAliasing", "Antialiasing"},
            {"label", "Background Color"}, {"labelDefault", "Default Settings"}};
    // Each entry is reported by its object name on failure, as the check sits in a loop and the
    // line number alone would not tell which widget is absent.
    for (const auto &label : labels) {
        auto *widget = panel.findChild<QLabel *>(QLatin1String(label.first));
        QVERIFY2(widget, label.first);
        QCOMPARE(widget->text(), label.second);
    }
    const QList<QPair<const char *, QString>> buttons
        = {{"radioAANone", "None"}, {"radioAALow", "Low"}, {"radioAAMedium", "Medium"},
            {"radioAAHigh", "High"}, {"buttonRestore", "Restore"}, {"buttonStore", "Store"}};
    for (const auto &button : buttons) {
        auto *widget = panel.findChild<QAbstractButton *>(QLatin1String(button.first));
        QVERIFY2(widget, button.first);
        QCOMPARE(widget->text(), button.second);
    }
    // With no model to load from, the panel starts at no antialiasing.
    QVERIFY(panel.findChild<QRadioButton *>("radioAANone")->isChecked());
    auto *frame = panel.findChild<QFrame *>("frameAntiAliasing");
    QVERIFY(frame);
    QCOMPARE(frame->frameShape(), QFrame::NoFrame);
    // Radio buttons are exclusive among siblings, so the parent decides which buttons form a
    // group.
    QVERIFY(panel.findChild<QRadioButton *>("radioAAHigh")->parentWidget() == frame);

    for (const char *name : {"width", "height"}) {
        auto *field = panel.findChild<QSpinBox *>(QLatin1String(name));
        QVERIFY2(field, name);
        // Zero has to be allowed for zeroSide(), and the maximum leaves room for four typed
        // digits.
        QCOMPARE(field->minimum(), 0);
        QCOMPARE(field->maximum(), 9999);
        QVERIFY(!field->testAttribute(Qt::WA_MacShowFocusRect));
    }
    for (const char *name : {"sliderDepth", "sliderDetail"}) {
        auto *slider = panel.findChild<DoubleSlider *>(QLatin1String(name));
        QVERIFY2(slider, name);
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 100);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->tickPosition(), QSlider::TicksBelow);
        QCOMPARE(slider->tickInterval(), 10);
    }
    auto *wheel = panel.findChild<ColorWheel *>("backgroundColor");
    QVERIFY(wheel);
    QCOMPARE(wheel->minimumSize(), QSize(150, 150));
    auto *box = panel.findChild<PhotoFormatComboBox *>("imageFormat");
    QVERIFY(box);
    // The combo box carries a style of its own instead of sharing the panel's.
    QVERIFY(box->style() != panel.style());
}

void TestImageInspector::sliderScales_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("value");
    // Depth rises by 0.02 a step from 1.5, so position 50 gives 1.5 + 50 * 0.02 = 2.5.
    QTest::newRow("depth 0") << "sliderDepth" << 0 << 1.5;
    QTest::newRow("depth 50") << "sliderDepth" << 50 << 2.5;
    QTest::newRow("depth 100") << "sliderDepth" << 100 << 3.5;
    // Detail runs the other way: it falls by 0.03 a step from 3.0, so position 70 gives 3.0 - 70 *
    // 0.03 = 0.9, and the far right end is zero.
    QTest::newRow("detail 0") << "sliderDetail" << 0 << 3.0;
    QTest::newRow("detail 70") << "sliderDetail" << 70 << 0.9;
    QTest::newRow("detail 100") << "sliderDetail" << 100 << 0.0;
}

void TestImageInspector::sliderScales()
{
    QFETCH(QString, slider);
    QFETCH(int, position);
    QFETCH(double, value);
    ImageInspector panel;
    auto *widget = panel.findChild<DoubleSlider *>(slider);
    QVERIFY(widget);
    widget->setValue(position);
    // An absolute tolerance is used because one row expects 0.0, where a relative comparison of
    // doubles fails on the slightest rounding error.
    QVERIFY(qAbs(widget->scaledValue() - value) < 1e-12);
}

void TestImageInspector::setModelShowsSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("row");
    // One size has a row of its own and the other has none, which covers both ways the box can
    // settle.
    QTest::newRow("preset") << QSize(1024, 768) << "1024 x 768";
    QTest::newRow("typed") << QSize(1000, 700) << "Custom";
}

void TestImageInspector::setModelShowsSize()
{
    QFETCH(QSize, size);
    QFETCH(QString, row);
    // The main window loads no default size after handing its model over:
    // the panel shows the size the model already holds.
    ZoruvorModel model;
    // Set before the panel knows the model, so no change signal can deliver it. The panel has to
    // read the current size when it is given the model.
    model.setZoruvorSize(size);
    ImageInspector panel;
    panel.setModel(&model);
    auto *box = panel.findChild<PhotoFormatComboBox *>("imageFormat");
    auto *width = panel.findChild<QSpinBox *>("width");
    auto *height = panel.findChild<QSpinBox *>("height");
    QCOMPARE(box->currentText(), row);
    QCOMPARE(width->value(), size.width());
    QCOMPARE(height->value(), size.height());
    QVERIFY(width->isEnabled());
    QVERIFY(height->isEnabled());
    // Filling in the fields one after the other must not write a half-updated size back to the
    // model.
    QCOMPARE(model.zoruvorSize(), size);
}

void TestImageInspector::documentSizeShowsCustom()
{
    Document document;
    QCOMPARE(document.box()->currentText(), document.rowFor(QSize(800, 600)));
    QSignalSpy spy(&document.model, &ZoruvorModel::zoruvorSizeChanged);
    // As a document read sets it.
    document.model.setZoruvorSize(QSize(1000, 700));
    QCOMPARE(document.box()->currentText(), QStringLiteral("Custom"));
    QCOMPARE(document.width()->value(), 1000);
    QCOMPARE(document.height()->value(), 700);
    // A single entry proves that updating the two fields and the box sent nothing back. A
    // write-back after just the width had changed would show up as an extra 1000 x 600.
    QCOMPARE(sizes(spy), QList<QSize> {QSize(1000, 700)});
    QCOMPARE(document.model.zoruvorSize(), QSize(1000, 700));
    QVERIFY(document.width()->isEnabled());
    QVERIFY(document.height()->isEnabled());
    QVERIFY(document.buttonsEnabled());
}

void TestImageInspector::chooseFormat()
{
    Document document;
    QSignalSpy spy(&document.model, &ZoruvorModel::zoruvorSizeChanged);
    document.box()->setFocus();
    const int row = document.box()->findText(QStringLiteral("1280 x 1024"));
    // Rules out both -1, for a text not found, and row 0, which is the custom entry.
    QVERIFY(row > 0);
    document.box()->setCurrentIndex(row);
    // Width and height must arrive in one change, with no intermediate size such as 1280 x 600.
    QCOMPARE(sizes(spy), QList<QSize> {QSize(1280, 1024)});
    QCOMPARE(document.width()->value(), 1280);
    QCOMPARE(document.height()->value(), 1024);
    QCOMPARE(document.box()->currentText(), QStringLiteral("1280 x 1024"));
    QVERIFY(document.buttonsEnabled());

    // A step with the keys moves to the next size.
    QTest::keyClick(document.box(), Qt::Key_Down);
    QCOMPARE(document.model.zoruvorSize(), QSize(1600, 1200));
    QCOMPARE(document.width()->value(), 1600);
}

void TestImageInspector::chooseCustomReappliesFields()
{
    Document document;
    QCOMPARE(document.width()->value(), 800);
    QCOMPARE(document.height()->value(), 600);
    QSignalSpy spy(&document.model, &ZoruvorModel::zoruvorSizeChanged);
    // Row 0 is the custom entry. Choosing it sends the size in the fields to the model again, and
    // the model announces it even though it equals the current one. Were that signal suppressed
    // for equal sizes, the box would stay on the custom row.
    document.box()->setCurrentIndex(0);
    QCOMPARE(sizes(spy), QList<QSize> {QSize(800, 600)});
    // The model's announcement brings the box back to the size's row.
    QCOMPARE(document.box()->currentText(), document.rowFor(QSize(800, 600)));
    QVERIFY(document.width()->isEnabled());
    QVERIFY(document.height()->isEnabled());
}

void TestImageInspector::typingWritesEveryKeystroke()
{
    Document document;
    // The height is chosen so that the finished width completes a preset, 1024 x 768, while the
    // starting size and the partial widths don't.
    document.model.setZoruvorSize(QSize(640, 768));
    QSignalSpy spy(&document.model, &ZoruvorModel::zoruvorSizeChanged);
    retype(document.width(), QStringLiteral("1024"));
    // Emptying the field writes nothing, so the first entry is already the first digit. Each later
    // one pairs the partial width with the unchanged height.
    QCOMPARE(sizes(spy),
        QList<QSize>({QSize(1, 768), QSize(10, 768), QSize(102, 768), QSize(1024, 768)}));
    QCOMPARE(document.width()->text(), QStringLiteral("1024"));
    QCOMPARE(document.box()->currentText(), QStringLiteral("1024 x 768"));
    // Gives the event loop time to deliver any late signal, which would raise the count above
    // four.
    QTest::qWait(20);
    QCOMPARE(spy.count(), 4);
    QCOMPARE(document.model.zoruvorSize(), QSize(1024, 768));
}

void TestImageInspector::zeroSide()
{
    Document document;
    retype(document.height(), QStringLiteral("0"));
    // A zero side is passed on as typed and the other side is kept. The fields must stay enabled,
    // or the user couldn't type a usable size again.
    QCOMPARE(document.model.zoruvorSize(), QSize(800, 0));
    QCOMPARE(document.box()->currentText(), QStringLiteral("Custom"));
    QVERIFY(document.width()->isEnabled());
    QVERIFY(document.height()->isEnabled());
}

void TestImageInspector::slidersWriteAndLoad()
{
    Document document;
    auto *depth = document.child<DoubleSlider>("sliderDepth");
    auto *detail = document.child<DoubleSlider>("sliderDetail");
    // The positions follow from the defaults: depth 2.5 sits at 50 and detail 0.9 at 70.
    QCOMPARE(depth->value(), 50);
    QCOMPARE(detail->value(), 70);
    QVERIFY(!document.buttonsEnabled());

    QTest::keyClick(depth, Qt::Key_Right);
    // One key press moves one step: depth goes from 2.5 to 2.52 and detail, whose scale is
    // reversed, from 0.9 to 0.87.
    QCOMPARE(document.model.generatorSettings(), calculation(2.52, 0.9));
    QVERIFY(document.buttonsEnabled());
    QTest::keyClick(detail, Qt::Key_Right);
    QCOMPARE(document.model.generatorSettings(), calculation(2.52, 0.87));

    // Loading from the model writes nothing back: the exact values stay.
    QSignalSpy spy(&document.model, &ZoruvorModel::generatorSettingsChanged);
    document.model.setGeneratorSettings(calculation(2.4567, 1.2345));
    QCOMPARE(spy.count(), 1);
    // The sliders round to the nearest step: (2.4567 - 1.5) / 0.02 is about 47.8 and (3.0 -
    // 1.2345) / 0.03 about 58.9. Writing these positions back would turn the depth into 2.46 and
    // the detail into 1.23.
    QCOMPARE(depth->value(), 48);
    QCOMPARE(detail->value(), 59);
    QCOMPARE(document.model.generatorSettings().depth, 2.4567);
    QCOMPARE(document.model.generatorSettings().detail, 1.2345);
}

void TestImageInspector::antiAliasingChangesOnlyTheLevel()
{
    // Stored defaults whose carried fields differ from the built-in ones.
    m_settings->setValue(
        RenderSettingsKey, QVariant::fromValue(render(int(AntiAliasing::Medium), 5, 0.3, 10.0)));
    // Constructed after the defaults are stored, because the document takes its starting values
    // from them.
    Document document;
    QVERIFY(document.child<QRadioButton>("radioAAMedium")->isChecked());
    QVERIFY(!document.buttonsEnabled());

    QTest::mouseClick(document.child<QRadioButton>("radioAAHigh"), Qt::LeftButton);
    QCOMPARE(document.model.viewSettings(), render(int(AntiAliasing::High), 5, 0.3, 10.0));
    QVERIFY(document.buttonsEnabled());
    QTest::mouseClick(document.child<QRadioButton>("radioAAMedium"), Qt::LeftButton);
    QCOMPARE(document.model.viewSettings(), render(int(AntiAliasing::Medium), 5, 0.3, 10.0));
    // Returning to the stored level disables the buttons again, so they reflect a comparison with
    // the defaults and not merely that something was touched.
    QVERIFY(!document.buttonsEnabled());
    QTest::mouseClick(document.child<QRadioButton>("radioAANone"), Qt::LeftButton);
    QCOMPARE(document.model.viewSettings().antiAliasing, int(AntiAliasing::None));
    QTest::mouseClick(document.child<QRadioButton>("radioAALow"), Qt::LeftButton);
    QCOMPARE(document.model.viewSettings().antiAliasing, int(AntiAliasing::Low));
}

void TestImageInspector::antiAliasingLoadsWithoutWriteBack()
{
    Document document;
    QSignalSpy spy(&document.model, &ZoruvorModel::viewSettingsChanged);
    document.model.setViewSettings(render(int(AntiAliasing::Low), 7));
    QVERIFY(document.child<QRadioButton>("radioAALow")->isChecked());
    // A level no button stands for leaves the buttons alone.
    document.model.setViewSettings(render(9, 7));
    QVERIFY(document.child<QRadioButton>("radioAALow")->isChecked());
    // One signal for each of the two calls. The second check matters most: the checked button
    // still says Low, yet the model keeps 9.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(document.model.viewSettings(), render(9, 7));
}

void TestImageInspector::viewModeEnablesRadios()
{
    Document document;
    const char *radios[] = {"radioAANone", "radioAALow", "radioAAMedium", "radioAAHigh"};
    document.model.setViewMode(ZoruvorModel::ExtendedViewMode);
    for (const char *name : radios)
        QVERIFY2(!document.child<QRadioButton>(name)->isEnabled(), name);
    QVERIFY(document.child<QLabel>("labelAntiAliasing")->isEnabled());
    // A disabled button ignores the click, so the model stays at the Medium level it started with.
    QTest::mouseClick(document.child<QRadioButton>("radioAAHigh"), Qt::LeftButton);
    QCOMPARE(document.model.viewSettings().antiAliasing, int(AntiAliasing::Medium));

    document.model.setViewMode(ZoruvorModel::StandardViewMode);
    for (const char *name : radios)
        QVERIFY2(document.child<QRadioButton>(name)->isEnabled(), name);
}

void TestImageInspector::backgroundDebounced()
{
    Document document;
    auto *wheel = document.child<ColorWheel>("backgroundColor");
    QCOMPARE(wheel->color(), QColor(Qt::black));
    QSignalSpy spy(&document.model, &ZoruvorModel::backgroundColorChanged);
    // From black, brighter steps of value.
    wheel->setFocus();
    // Five changes in quick succession must end up as one write. The wheel itself shows each at
    // once, while the model stays black until the delay has passed.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(wheel, Qt::Key_Down);
    QVERIFY(wheel->color() != QColor(Qt::black));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(document.model.backgroundColor(), QColor(Qt::black));

    // Spins the event loop until the delayed write arrives. The later wait would catch a second
    // write from a timer that was not restarted or stopped.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(document.model.backgroundColor(), wheel->color());
    QVERIFY(document.buttonsEnabled());
    QTest::qWait(80);
    QCOMPARE(spy.count(), 1);
}

void TestImageInspector::backgroundEchoChangesNothing()
{
    Document document;
    QSignalSpy spy(&document.model, &ZoruvorModel::backgroundColorChanged);
    document.model.setBackgroundColor(QColor(16, 32, 48));
    QCOMPARE(document.child<ColorWheel>("backgroundColor")->color(), QColor(16, 32, 48));
    // Only the triangle's delayed write-back updates the buttons.
    QTRY_VERIFY(document.buttonsEnabled());
    // Still one after the delay: the wheel's write-back finds the colour it was given and causes
    // no further signal.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(document.model.backgroundColor(), QColor(16, 32, 48));
}

void TestImageInspector::backgroundOfAnotherModelStays_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("HSV") << QColor::fromHsv(200, 120, 90);
    // An 8-bit channel widens to a multiple of 257 in 16 bits. None of these three values is one,
    // so a trip through 8-bit RGB could not return them unchanged.
    QTest::newRow("16-bit RGB") << QColor::fromRgba64(1000, 20000, 40000);
    QTest::newRow("HSL") << QColor::fromHsl(30, 200, 100);
}

// A document's background that is not 8-bit RGB reaches the triangle, which
// keeps 8-bit RGB, but is not written back in that form.
void TestImageInspector::backgroundOfAnotherModelStays()
{
    QFETCH(QColor, colour);
    Document document;
    QSignalSpy spy(&document.model, &ZoruvorModel::backgroundColorChanged);
    document.model.setBackgroundColor(colour);
    QCOMPARE(spy.count(), 1);
    // Compared as 8-bit RGB, the most the wheel can hold. The model is checked against the full
    // colour further down.
    QCOMPARE(document.child<ColorWheel>("backgroundColor")->color().rgb(), colour.rgb());
    QTest::qWait(120); // beyond the triangle's 50 ms write-back
    QCOMPARE(spy.count(), 1);
    // QColor's == compares the colour model as well as the components.
    QVERIFY(document.model.backgroundColor() == colour);

    // What the user changes is written.
    auto *wheel = document.child<ColorWheel>("backgroundColor");
    wheel->setFocus();
    QTest::keyClick(wheel, Qt::Key_Left);
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(document.model.backgroundColor(), wheel->color());
}

void TestImageInspector::restore()
{
    Document document;
    // The defaults change after the document was built, so the model still holds the old ones and
    // Restore has something to do in every setting.
    m_settings->setValue(CalculationSettingsKey, QVariant::fromValue(calculation(3.0, 0.3)));
    m_settings->setValue(RenderSettingsKey, QVariant::fromValue(render(int(AntiAliasing::High))));
    m_settings->setBackgroundColor(QColor(16, 32, 48));
    m_settings->setZoruvorSize(QSize(1024, 768));
    document.model.setZoruvorSize(QSize(640, 480));
    QVERIFY(document.buttonsEnabled());

    QTest::mouseClick(document.child<QPushButton>("buttonRestore"), Qt::LeftButton);
    QCOMPARE(document.model.generatorSettings(), calculation(3.0, 0.3));
    QCOMPARE(document.model.viewSettings(), render(int(AntiAliasing::High)));
    QCOMPARE(document.model.backgroundColor(), QColor(16, 32, 48));
    QCOMPARE(document.model.zoruvorSize(), QSize(1024, 768));
    QCOMPARE(document.box()->currentText(), QStringLiteral("1024 x 768"));
    QCOMPARE(document.width()->value(), 1024);
    QCOMPARE(document.height()->value(), 768);
    // Depth 3.0 lands on (3.0 - 1.5) / 0.02 = 75 and detail 0.3 on (3.0 - 0.3) / 0.03 = 90.
    QCOMPARE(document.child<DoubleSlider>("sliderDepth")->value(), 75);
    QCOMPARE(document.child<DoubleSlider>("sliderDetail")->value(), 90);
    QVERIFY(document.child<QRadioButton>("radioAAHigh")->isChecked());
    QCOMPARE(document.child<ColorWheel>("backgroundColor")->color(), QColor(16, 32, 48));
    QVERIFY(!document.buttonsEnabled());
    // Outlasts the wheel's delayed write, which must not make the model differ from the defaults
    // again.
    QTest::qWait(80);
    QVERIFY(!document.buttonsEnabled());
}

void TestImageInspector::store_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestImageInspector::store()
{
    QFETCH(bool, yes);
    Document document;
    document.model.setGeneratorSettings(calculation(2.0, 1.5));
    document.model.setViewSettings(render(int(AntiAliasing::Low)));
    document.model.setZoruvorSize(QSize(640, 480));
    // A colour change still inside its delay is stored with the rest.
    auto *wheel = document.child<ColorWheel>("backgroundColor");
    wheel->setFocus();
    QTest::keyClick(wheel, Qt::Key_Down);
    // Copied now because the model doesn't have this colour yet. It is what both the store and the
    // later timer have to deliver.
    const QColor picked = wheel->color();
    QVERIFY(picked != QColor(Qt::black));
    QVERIFY(document.buttonsEnabled());

    // Declared outside the block so that the recorded question can be examined after the scoped
    // answers are gone.
    QList<Question> questions;
    {
        // Stands in for the user, as a real message box would block the test. The block keeps the
        // prepared answer to this single click.
        ulk::ScopedDialogAnswers answers(
            answer(&questions, yes ? QMessageBox::Yes : QMessageBox::No));
        QTest::mouseClick(document.child<QPushButton>("buttonStore"), Qt::LeftButton);
    }
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].title, QStringLiteral("Default Settings"));
    QCOMPARE(questions[0].text,
        QStringLiteral(
            "Are you sure you want to store the current settings as the default settings?"));
    QCOMPARE(questions[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // With no default button, neither answer is singled out in advance.
    QVERIFY(!questions[0].defaultButton);
    QCOMPARE(questions[0].icon, QMessageBox::Warning);
    QVERIFY(questions[0].parent == &document.panel);

    const auto storedCalculation
        = m_settings->value(CalculationSettingsKey).value<CalculationSettings>();
    const auto storedRender = m_settings->value(RenderSettingsKey).value<RenderSettings>();
    // Yes must replace all four settings, and No must leave all four as init() stored them.
    if (yes) {
        QCOMPARE(storedCalculation, calculation(2.0, 1.5));
        QCOMPARE(storedRender, render(int(AntiAliasing::Low)));
        QCOMPARE(m_settings->backgroundColor(), picked);
        QCOMPARE(m_settings->zoruvorSize(), QSize(640, 480));
    } else {
        QCOMPARE(storedCalculation, ZoruvorUtils::defaultGeneratorSettings());
        QCOMPARE(storedRender, ZoruvorUtils::defaultViewSettings());
        QCOMPARE(m_settings->backgroundColor(), QColor(Qt::black));
        QCOMPARE(m_settings->zoruvorSize(), QSize(800, 600));
    }
    // After Yes the defaults equal the current settings, so nothing is left to restore or store.
    // After No they still differ.
    QCOMPARE(document.buttonsEnabled(), !yes);
    // After No the pending colour still arrives with its timer.
    QTRY_COMPARE(document.model.backgroundColor(), picked);
    QCOMPARE(document.buttonsEnabled(), !yes);
}

// Supplies main() with an application object, which widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestImageInspector)
#include "tst_imageinspector.moc"
