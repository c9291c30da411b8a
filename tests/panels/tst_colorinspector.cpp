/*
 * Checks a colour panel against a live model: its widgets' names and texts, the conversion of
 * slider positions to mapping values, and the traffic in both directions between controls and
 * model. Check box and slider changes must reach the model at once, while gradient edits arrive
 * after a short delay, so several tests wait 80 ms for that delayed write to pass before counting
 * signals. A temporary settings store, set up once for the whole run and refilled with the
 * built-in colours before each test function or data row, supplies the defaults that a new
 * document loads. Mouse events and dialog answers are synthetic, which lets a drag or a click on
 * Store run without returning to the event loop.
 */
#include "engine/Colouring.h"
#include "engine/TaskManager.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "panels/ColorInspector.h"
#include "panels/DoubleSlider.h"
#include "panels/GradientWidget.h"
#include "panels/ShadeWidget.h"
#include "platform/Dialogs.h"
#include "support/InspectorDocument.h"
#include "support/ModelTestEnvironment.h"
#include "support/MouseEvents.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "support/QuestionRecorder.h"

#include <memory>

namespace {

// The store tests read these keys back after a click on Store, so they have to match the keys
// under which the engine keeps its default colours.
const QString GradientKey = QStringLiteral("Gradient");
const QString ColorSettingsKey = QStringLiteral("ColorSettings");

// A gradient that differs from the built-in one in a known way. The drag tests grab its inner red
// point at (0.5, 0.25), so moving that point means changing their start positions too.
Gradient otherGradient()
{
    Gradient gradient;
    gradient.red << QPointF(0, 0) << QPointF(0.5, 0.25) << QPointF(1, 1);
    gradient.green << QPointF(0, 1) << QPointF(1, 0);
    gradient.blue << QPointF(0, 0.5) << QPointF(1, 0.5);
    return gradient;
}

// The two flags come first and are easily swapped: mapping(true, false, 0.0758, 0.0) is mirrored
// but not reversed.
ColorSettings mapping(bool mirrored, bool reversed, double scale, double offset)
{
    ColorSettings settings;
    settings.mirrored = mirrored;
    settings.reversed = reversed;
    settings.scale = scale;
    settings.offset = offset;
    return settings;
}

} // namespace

class TestColorInspector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void form();
    void sliderScales_data();
    void sliderScales();
    void controlsWriteAtOnce();
    void restoreAndButtons();
    void presetLoadsWithoutWriteBack();
    void gradientDragWritesOnce();
    void gradientBurstRestartsTimer();
    void store_data();
    void store();
    void storeTakesPendingGradient();
    void presetHooks();

private:
    // Built inside a test function, after init() has filled the store, because its constructor
    // loads the stored defaults into the model. As a local it is also gone before
    // cleanupTestCase() takes the services away.
    struct Document : InspectorDocument<ColorInspector>
    {
        Document()
            : InspectorDocument(QSize(300, 657))
        { }
    };

    // Owns the settings store and the task queue installed as engine services, shared by all tests
    // of the run.
    std::unique_ptr<ModelTestEnvironment> m_environment;
    // Borrowed from m_environment and valid only while that exists.
    ZoruvorSettings *m_settings = nullptr;
};

void TestColorInspector::initTestCase()
{
    m_environment = std::make_unique<ModelTestEnvironment>();
    m_settings = &m_environment->settings;
}

// Qt Test calls this before each data row as well as before each plain test. The "yes" row of
// store() and storeTakesPendingGradient() overwrite both keys, and without the refill their
// colours would become the defaults of whatever runs next.
void TestColorInspector::init()
{
    // Every test starts with the built-in colour settings stored as defaults.
    m_settings->setValue(GradientKey, QVariant::fromValue(ZoruvorUtils::defaultGradient()));
    m_settings->setValue(
        ColorSettingsKey, QVariant::fromValue(ZoruvorUtils::defaultColorMapping()));
}

void TestColorInspector::cleanupTestCase()
{
    m_settings = nullptr;
    m_environment.reset();
}

// Uses a bare panel with no model, so it also shows that the form can be built before setModel()
// is called.
void TestColorInspector::form()
{
    ColorInspector panel;
    QCOMPARE(panel.objectName(), QStringLiteral("ColorInspector"));
    QCOMPARE(panel.windowTitle(), QStringLiteral("Color"));
    QVERIFY(!panel.model());

    const QList<QPair<const char *, QString>> labels = {{"labelGradient", "Color Gradient"},
        {"labelOptions", "Gradient Options"}, {"labelScale", "Scale"}, {"labelOffset", "Offset"},
        {"labelDefault", "Default Settings"}, {"labelPresets", "Color Presets"}};
    for (const auto &label : labels) {
        auto *widget = panel.findChild<QLabel *>(QLatin1String(label.first));
        // findChild() gives null for a missing name. The check ends the test there, naming the
        // child, before the pointer is used.
        QVERIFY2(widget, label.first);
        QCOMPARE(widget->text(), label.second);
    }
    const QList<QPair<const char *, QString>> buttons = {{"checkMirrored", "Mirrored"},
        {"checkReversed", "Reversed"}, {"buttonRestore", "Restore"}, {"buttonStore", "Store"},
        {"buttonLoad", "Load..."}, {"buttonSave", "Save..."}};
    for (const auto &button : buttons) {
        // Looks the children up by the common base class, so that one loop covers check boxes and
        // push buttons alike.
        auto *widget = panel.findChild<QAbstractButton *>(QLatin1String(button.first));
        QVERIFY2(widget, button.first);
        QCOMPARE(widget->text(), button.second);
    }
    QVERIFY(panel.findChild<QCheckBox *>("checkMirrored"));
    auto *editor = panel.findChild<GradientWidget *>("gradientWidget");
    QVERIFY(editor);
    QCOMPARE(editor->minimumHeight(), 200);
    for (const char *name : {"sliderScale", "sliderOffset"}) {
        auto *slider = panel.findChild<DoubleSlider *>(QLatin1String(name));
        QVERIFY2(slider, name);
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 100);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->tickPosition(), QSlider::TicksBelow);
        QCOMPARE(slider->tickInterval(), 10);
    }
}

void TestColorInspector::sliderScales_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("value");
    QTest::newRow("scale 0") << "sliderScale" << 0 << 0.02;
    QTest::newRow("scale 100") << "sliderScale" << 100 << 0.2;
    // The scale runs linearly from 0.02 to 0.2 over 100 steps of 0.0018, so position 31 gives 0.02
    // + 31 * 0.0018 = 0.0758. This is the position nearest to the default scale 0.076, and later
    // tests rely on the difference.
    QTest::newRow("scale 31") << "sliderScale" << 31 << 0.0758;
    QTest::newRow("offset 0") << "sliderOffset" << 0 << 0.0;
    QTest::newRow("offset 100") << "sliderOffset" << 100 << 1.0;
}

void TestColorInspector::sliderScales()
{
    QFETCH(QString, slider);
    QFETCH(int, position);
    QFETCH(double, value);
    ColorInspector panel;
    auto *widget = panel.findChild<DoubleSlider *>(slider);
    QVERIFY(widget);
    widget->setValue(position);
    // An absolute tolerance also works for the row that expects 0, where a relative comparison
    // would leave no room for rounding.
    QVERIFY(qAbs(widget->scaledValue() - value) < 1e-12);
}

// Follows the signal count through six single changes, one signal each, and compares the whole
// mapping, since changing one control sends the values of all four.
void TestColorInspector::controlsWriteAtOnce()
{
    Document document;
    QSignalSpy spy(&document.model, &ZoruvorModel::colorMappingChanged);
    auto *mirrored = document.child<QCheckBox>("checkMirrored");
    auto *reversed = document.child<QCheckBox>("checkReversed");
    auto *scale = document.child<DoubleSlider>("sliderScale");
    auto *offset = document.child<DoubleSlider>("sliderOffset");

    QTest::mouseClick(mirrored, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // The untouched slider's rounded position goes with it.
    QCOMPARE(document.model.colorMapping(), mapping(true, false, 0.0758, 0.0));

    QTest::mouseClick(reversed, Qt::LeftButton);
    QCOMPARE(document.model.colorMapping(), mapping(true, true, 0.0758, 0.0));

    // Each key press moves the slider by one position, worth 0.01 of offset. Two presses give 0.02
    // and two more signals, from 2 to 4.
    QTest::keyClick(offset, Qt::Key_Right);
    QTest::keyClick(offset, Qt::Key_Right);
    QCOMPARE(spy.count(), 4);
    QCOMPARE(document.model.colorMapping(), mapping(true, true, 0.0758, 0.02));

    // Setting the value in code writes to the model just as a key press does, here at the top of
    // the range.
    scale->setValue(100);
    QCOMPARE(document.model.colorMapping(), mapping(true, true, 0.2, 0.02));

    QTest::mouseClick(mirrored, Qt::LeftButton);
    QCOMPARE(document.model.colorMapping(), mapping(false, true, 0.2, 0.02));
    QCOMPARE(spy.count(), 6);
}

void TestColorInspector::restoreAndButtons()
{
    Document document;
    auto *restore = document.child<QPushButton>("buttonRestore");
    auto *storeButton = document.child<QPushButton>("buttonStore");
    auto *scale = document.child<DoubleSlider>("sliderScale");
    auto *mirrored = document.child<QCheckBox>("checkMirrored");

    // Changed behind the panel's back, through the model. The panel has to follow by enabling both
    // buttons and updating its controls.
    document.model.setColorSettings(otherGradient(), Qt::black, mapping(true, false, 0.15, 0.5));
    QVERIFY(restore->isEnabled());
    QVERIFY(storeButton->isEnabled());
    QVERIFY(mirrored->isChecked());

    QTest::mouseClick(restore, Qt::LeftButton);
    QCOMPARE(document.model.gradient(), ZoruvorUtils::defaultGradient());
    QCOMPARE(document.model.colorMapping(), ZoruvorUtils::defaultColorMapping());
    QVERIFY(!mirrored->isChecked());
    // The default 0.076 lies at (0.076 - 0.02) / 0.0018, about 31.1, which rounds to position 31.
    QCOMPARE(scale->value(), 31);
    QVERIFY(!restore->isEnabled());
    QVERIFY(!storeButton->isEnabled());
    // The editor's echo of the restored gradient changes nothing.
    QSignalSpy gradientSpy(&document.model, &ZoruvorModel::gradientChanged);
    QTest::qWait(80);
    QCOMPARE(gradientSpy.count(), 0);
    QVERIFY(!restore->isEnabled());

    scale->setValue(40);
    QVERIFY(restore->isEnabled());
    QVERIFY(storeButton->isEnabled());
    // Position 31 stands for 0.0758, not the exact default 0.076.
    scale->setValue(31);
    QCOMPARE(document.model.colorMapping().scale, 0.0758);
    QVERIFY(restore->isEnabled());
    QVERIFY(storeButton->isEnabled());

    QTest::mouseClick(restore, Qt::LeftButton);
    // The slider stood at 31 before the click as well, so the exact 0.076 can only come from the
    // stored mapping and not from the slider's position.
    QCOMPARE(document.model.colorMapping().scale, 0.076);
    QVERIFY(!restore->isEnabled());
}

void TestColorInspector::presetLoadsWithoutWriteBack()
{
    Document document;
    // Every mapping the model ever holds.
    QList<ColorSettings> seen;
    connect(&document.model, &ZoruvorModel::colorMappingChanged, this,
        [&] { seen.append(document.model.colorMapping()); });

    // Both numbers fall between slider positions on purpose. If the panel wrote its rounded
    // sliders back, position 57 would turn the scale 0.1234 into 0.1226 and add a second entry to
    // the list.
    const ColorSettings preset = mapping(true, true, 0.1234, 0.5678);
    document.model.setColorSettings(otherGradient(), QColor(10, 20, 30), preset);

    QCOMPARE(seen, QList<ColorSettings> {preset});
    QCOMPARE(document.model.colorMapping().scale, 0.1234);
    QCOMPARE(document.model.colorMapping().offset, 0.5678);
    // The scale lies at (0.1234 - 0.02) / 0.0018, about 57.4, and the offset at 56.78. Both round
    // to 57, one down and one up.
    QCOMPARE(document.child<DoubleSlider>("sliderScale")->value(), 57);
    QCOMPARE(document.child<DoubleSlider>("sliderOffset")->value(), 57);
    QVERIFY(document.child<QCheckBox>("checkMirrored")->isChecked());
    QVERIFY(document.child<QCheckBox>("checkReversed")->isChecked());
    QCOMPARE(document.child<GradientWidget>("gradientWidget")->gradient(), otherGradient());

    // The editor's delayed echo writes the same gradient: no change.
    QSignalSpy gradientSpy(&document.model, &ZoruvorModel::gradientChanged);
    QTest::qWait(80);
    QCOMPARE(gradientSpy.count(), 0);
    QCOMPARE(document.model.gradient(), otherGradient());
    QCOMPARE(seen.size(), 1);
}

void TestColorInspector::gradientDragWritesOnce()
{
    Document document;
    auto *red = document.child<ShadeWidget>("shadeRed");
    document.model.setGradient(otherGradient());
    // Lets the editor's echo of the new gradient run out before the spy is attached, so that only
    // the drag is counted.
    QTest::qWait(80);

    QSignalSpy spy(&document.model, &ZoruvorModel::gradientChanged);
    // Gradient coordinates become widget pixels here, so that the press lands on the inner red
    // point whatever size the layout gave the widget.
    const QPointF start = red->mapToWidget(QPointF(0.5, 0.25));
    press(red, start);
    // Synchronous events: the timer gets no chance to fire in between.
    for (int step = 1; step <= 20; ++step)
        move(red, start + QPointF(0, -step));
    release(red, start + QPointF(0, -20));
    QCOMPARE(spy.count(), 0);
    // The editor already shows the dragged curve while the model has not been told. This copy is
    // what the delayed write must deliver.
    const Gradient dragged = document.child<GradientWidget>("gradientWidget")->gradient();
    QVERIFY(!(dragged == otherGradient()));

    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(document.model.gradient(), dragged);
    // Waits once more after the first write, since a second one from the same drag would otherwise
    // go unnoticed.
    QTest::qWait(80);
    QCOMPARE(spy.count(), 1);
    QVERIFY(document.child<QPushButton>("buttonStore")->isEnabled());
}

void TestColorInspector::gradientBurstRestartsTimer()
{
    Document document;
    auto *red = document.child<ShadeWidget>("shadeRed");
    document.model.setGradient(otherGradient());
    QTest::qWait(80);

    QSignalSpy spy(&document.model, &ZoruvorModel::gradientChanged);
    const QPointF start = red->mapToWidget(QPointF(0.5, 0.25));
    // The clock starts before the press, so that no measured gap is shorter
    // than the time the timer really had.
    QElapsedTimer clock;
    clock.start();
    press(red, start);
    // Tracks the longest pause between two events in milliseconds. Readings of 31, 62 and 110 give
    // gaps of 31, 31 and 48, so 48 is kept and the strict count at the end is skipped.
    qint64 longestGap = 0;
    qint64 last = 0;
    // Moves 30 ms apart span more than one delay; each restarts the timer.
    for (int step = 1; step <= 4; ++step) {
        QTest::qWait(30);
        const qint64 now = clock.elapsed();
        longestGap = qMax(longestGap, now - last);
        last = now;
        move(red, start + QPointF(0, -2 * step));
    }
    // Releases where the fourth move ended, at -2 * 4 = -8, so the release brings no new position.
    release(red, start + QPointF(0, -8));
    const Gradient dragged = document.child<GradientWidget>("gradientWidget")->gradient();
    // Accepts more than one write at this point, because a slow machine may have caused an early
    // one. The final gradient has to be right in either case.
    QTRY_VERIFY(spy.count() >= 1);
    QTest::qWait(80);
    QCOMPARE(document.model.gradient(), dragged);
    // A stalled machine may have let the timer run out between two moves.
    if (longestGap < 45)
        QCOMPARE(spy.count(), 1);
}

void TestColorInspector::store_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Runs once for each answer. Both rows check the same question; they differ in whether the store
// and the buttons change afterwards.
void TestColorInspector::store()
{
    QFETCH(bool, yes);
    Document document;
    auto *restore = document.child<QPushButton>("buttonRestore");
    auto *storeButton = document.child<QPushButton>("buttonStore");
    const ColorSettings changed = mapping(false, true, 0.2, 0.3);
    document.model.setColorSettings(otherGradient(), Qt::black, changed);
    QVERIFY(storeButton->isEnabled());

    QList<Question> questions;
    {
        // The answers are installed only around the click. The function given to them keeps a
        // pointer to the question list, so the list is declared outside this block and outlives
        // them.
        ulk::ScopedDialogAnswers answers(
            answer(&questions, yes ? QMessageBox::Yes : QMessageBox::No));
        QTest::mouseClick(storeButton, Qt::LeftButton);
    }
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].title, QStringLiteral("Preset Color Schemes"));
    QCOMPARE(questions[0].text,
        QStringLiteral(
            "Are you sure you want to save the current color settings as default scheme?"));
    QCOMPARE(questions[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(!questions[0].defaultButton);
    QCOMPARE(questions[0].icon, QMessageBox::Warning);
    QVERIFY(questions[0].parent == &document.panel);

    // Read from the settings store and not from the model, which holds the changed colours
    // whichever answer was given.
    const Gradient storedGradient = m_settings->value(GradientKey).value<Gradient>();
    const ColorSettings storedMapping = m_settings->value(ColorSettingsKey).value<ColorSettings>();
    if (yes) {
        QCOMPARE(storedGradient, otherGradient());
        QCOMPARE(storedMapping, changed);
        QVERIFY(document.model.hasDefaultColorSettings());
    } else {
        QCOMPARE(storedGradient, ZoruvorUtils::defaultGradient());
        QCOMPARE(storedMapping, ZoruvorUtils::defaultColorMapping());
    }
    // After Yes the current colours are the defaults, leaving nothing to restore or store. After
    // No they still differ, and both buttons stay enabled.
    QCOMPARE(restore->isEnabled(), !yes);
    QCOMPARE(storeButton->isEnabled(), !yes);
    // The settled state holds once the editor's echo has come and gone.
    QTest::qWait(80);
    QCOMPARE(storeButton->isEnabled(), !yes);
}

void TestColorInspector::storeTakesPendingGradient()
{
    Document document;
    auto *red = document.child<ShadeWidget>("shadeRed");
    document.model.setGradient(otherGradient());

    // An edit still inside its delay when Store is pressed is what is stored.
    // No event is processed from the drag to the click, so the delay cannot
    // have run out however slow the machine.
    const QPointF point = red->mapToWidget(QPointF(0.5, 0.25));
    press(red, point);
    move(red, point + QPointF(0, -10));
    release(red, point + QPointF(0, -10));
    const Gradient edited = document.child<GradientWidget>("gradientWidget")->gradient();
    QVERIFY(!(edited == otherGradient()));
    // Proves that the edit is still pending: the editor has it, the model does not.
    QCOMPARE(document.model.gradient(), otherGradient());
    QList<Question> questions;
    {
        ulk::ScopedDialogAnswers answers(answer(&questions, QMessageBox::Yes));
        QTest::mouseClick(document.child<QPushButton>("buttonStore"), Qt::LeftButton);
    }
    QCOMPARE(questions.size(), 1);
    // Store has to hand the pending edit to the model before saving. Otherwise the old gradient
    // would be stored and the edit would arrive later, making the fresh defaults differ again.
    QCOMPARE(document.model.gradient(), edited);
    QCOMPARE(m_settings->value(GradientKey).value<Gradient>(), edited);
    QVERIFY(!document.child<QPushButton>("buttonStore")->isEnabled());
}

void TestColorInspector::presetHooks()
{
    Document document;
    auto *load = document.child<QPushButton>("buttonLoad");
    auto *save = document.child<QPushButton>("buttonSave");
    // Without registered dialogs the buttons do nothing.
    QTest::mouseClick(load, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);

    QStringList calls;
    // A failed QVERIFY in here leaves only the lambda, so the call goes unrecorded and the
    // comparison of calls at the end fails too.
    ColorInspector::openPresetDialog = [&](QWidget *parent, ZoruvorModel *model) {
        QVERIFY(parent == &document.panel);
        QVERIFY(model == &document.model);
        calls << "open";
    };
    ColorInspector::savePresetDialog = [&](QWidget *parent, ZoruvorModel *model) {
        QVERIFY(parent == &document.panel);
        QVERIFY(model == &document.model);
        calls << "save";
    };
    QTest::mouseClick(load, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    // The hooks are static and outlive this test, while the lambdas refer to its local variables.
    // They are cleared before the last check, which may return early.
    ColorInspector::openPresetDialog = nullptr;
    ColorInspector::savePresetDialog = nullptr;
    QCOMPARE(calls, QStringList({"open", "save"}));
}

// Creates the QApplication that the widgets need, then runs the private slots as tests.
QTEST_MAIN(TestColorInspector)
#include "tst_colorinspector.moc"
