/*
 * Checks the behaviour of ZoruvorModel from outside: it calls setters and navigation, then
 * compares the resulting values, signal counts, history lists, renderers and stored settings. Qt
 * Test runs the private slots in the order they are declared, and they share one temporary
 * settings store, so what one slot leaves there is what the next one finds. Slots build their own
 * models, but the write of missing defaults happens with the first model of the process, which
 * fixes the place of the first test. The static functions for formula text and animation steps are
 * tested from data tables without a model.
 */
#include "engine/Colouring.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorRenderer.h"
#include "support/TemporarySettings.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <limits>

#include <cmath>
#include <memory>

namespace {

// The x coordinate serves as a label that the history tests read back to tell steps apart. The
// fixed 0.25 makes even positionAt(0) differ from the all-zero position of a new model.
Position positionAt(double x, double zoom = 0.0)
{
    Position p;
    p.center = QPointF(x, 0.25);
    p.zoom = zoom;
    return p;
}

// Sets just the exponent, so two results with the same argument are equal and two with different
// arguments count as a change of type.
ZoruvorType mandelbrot(int exponent)
{
    ZoruvorType t;
    t.integerExponent = exponent;
    return t;
}

// Counts every change signal of a model.
struct Spies
{
    // Counting starts at construction. Tests therefore bring the model into its starting state
    // first and create the spies afterwards, so the signals of the setup are not counted.
    explicit Spies(ZoruvorModel *m)
        : type(m, &ZoruvorModel::zoruvorTypeChanged)
        , position(m, &ZoruvorModel::positionChanged)
        , navigation(m, &ZoruvorModel::navigationChanged)
        , gradient(m, &ZoruvorModel::gradientChanged)
        , background(m, &ZoruvorModel::backgroundColorChanged)
        , mapping(m, &ZoruvorModel::colorMappingChanged)
        , generator(m, &ZoruvorModel::generatorSettingsChanged)
        , view(m, &ZoruvorModel::viewSettingsChanged)
        , size(m, &ZoruvorModel::zoruvorSizeChanged)
        , hovering(m, &ZoruvorModel::hoveringChanged)
        , tracking(m, &ZoruvorModel::trackingChanged)
    { }
    // A total of 0 proves silence on all these signals at once; tests that expect a particular
    // signal read the single spies instead.
    int total() const
    {
        return type.count() + position.count() + navigation.count() + gradient.count()
            + background.count() + mapping.count() + generator.count() + view.count() + size.count()
            + hovering.count() + tracking.count();
    }
    // Members are initialised in this order, whatever the constructor's list says, so keep both in
    // the same order.
    QSignalSpy type, position, navigation, gradient, background, mapping, generator, view, size,
        hovering, tracking;
};

} // namespace

class TestModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void firstModelWritesMissingDefaults();
    void equalValuesEmitNothing();
    void imageSizeIsAlwaysAnnounced();
    void historyIsCappedAndForwardIsCleared();
    void navigationOffRecordsNothing();
    void setParametersIsOneStep();
    void backAndForward();
    void hoverAndTracking();
    void storedDefaults();
    void invalidStoredBackgroundBecomesBlack();
    void nonFiniteStoredGradientCountsAsMissing_data();
    void nonFiniteStoredGradientCountsAsMissing();
    void storedCalculationSettingsAreBounded_data();
    void storedCalculationSettingsAreBounded();
    void formulaText_data();
    void formulaText();
    void animationPhases_data();
    void animationPhases();
    void colourCyclingTimer();

private:
    // Held by pointer because it must be created after the application names are set, and released
    // in cleanupTestCase() while the application object still exists.
    std::unique_ptr<TemporarySettings> m_temporary;
};

void TestModel::initTestCase()
{
    // The names come before the settings object, since a QSettings built without arguments derives
    // its location from them. registerDataStructures() also has to precede the tests, which put
    // whole structures into QVariants and read them back.
    QCoreApplication::setOrganizationName("ZoruvorTests");
    QCoreApplication::setApplicationName("tst_model");
    registerDataStructures();
    m_temporary.reset(new TemporarySettings);
    QVERIFY(m_temporary->dir.isValid());
}

void TestModel::cleanupTestCase()
{
    m_temporary.reset();
}

void TestModel::firstModelWritesMissingDefaults()
{
    // Must run before any other model of this process.
    ColorSettings mine;
    // A recognisable value stored in advance: if it is still 0.5 after the first model was built,
    // the model filled in what was missing and left existing entries alone.
    mine.scale = 0.5;
    m_temporary->settings.setValue("ColorSettings", QVariant::fromValue(mine));
    m_temporary->settings.setZoruvorSize(QSize(640, 480));

    {
        // The block ends the life of the first model before the store is inspected and before the
        // second model is built.
        ZoruvorModel first;
        QCOMPARE(first.zoruvorSize(), QSize(640, 480));
        QVERIFY(first.renderer());
        QCOMPARE(first.renderer()->model(), &first);
        QCOMPARE(first.fileFormatVersion(), 200);
        QVERIFY(!first.isNavigationEnabled());
    }
    // ColorSettings was present and stays; the three entries checked below were absent and now
    // hold the built-in defaults.
    QCOMPARE(m_temporary->settings.value("ColorSettings").value<ColorSettings>().scale, 0.5);
    QVERIFY(m_temporary->settings.value("Gradient").value<Gradient>()
        == ZoruvorUtils::defaultGradient());
    QVERIFY(m_temporary->settings.value("CalculationSettings").value<CalculationSettings>()
        == ZoruvorUtils::defaultGeneratorSettings());
    QVERIFY(m_temporary->settings.value("RenderSettings").value<RenderSettings>()
        == ZoruvorUtils::defaultViewSettings());

    // Later models write nothing.
    m_temporary->store.remove("MainSettings");
    ZoruvorModel second;
    QVERIFY(!m_temporary->settings.contains("Gradient", "MainSettings"));
    QVERIFY(!m_temporary->settings.contains("RenderSettings", "MainSettings"));
    // This size stays in the store for later slots; imageSizeIsAlwaysAnnounced() expects to load
    // exactly 800 x 600.
    m_temporary->settings.setZoruvorSize(QSize(800, 600));
}

void TestModel::equalValuesEmitNothing()
{
    // Every property is given a known value first, with navigation on, so that the second round of
    // calls below can repeat the same values and any signal or extra history step shows up.
    ZoruvorModel model;
    model.setNavigationEnabled(true);
    model.setPosition(positionAt(0.1, 1.0));
    model.setZoruvorType(mandelbrot(3));
    model.setGradient(ZoruvorUtils::defaultGradient());
    model.setBackgroundColor(Qt::red);
    model.setColorMapping(ZoruvorUtils::defaultColorMapping());
    model.setGeneratorSettings(ZoruvorUtils::defaultGeneratorSettings());
    model.setViewSettings(ZoruvorUtils::defaultViewSettings());
    const int steps = model.backwardList().size();

    Spies spies(&model);
    // The zoom differs from the current one by 1e-13, which must count as equal. An exact
    // comparison would record a history step for mere rounding noise.
    model.setPosition(positionAt(0.1, 1.0 + 1e-13)); // within the tolerance
    ZoruvorType sameType = mandelbrot(3);
    sameType.realExponent = 7; // unused in the integer mode
    model.setZoruvorType(sameType);
    model.setParameters(sameType, positionAt(0.1, 1.0));
    model.setGradient(ZoruvorUtils::defaultGradient());
    // The same red written as RGB numbers: the colour's value decides, not the way it was made.
    model.setBackgroundColor(QColor(255, 0, 0));
    model.setColorMapping(ZoruvorUtils::defaultColorMapping());
    // With all three parts equal this call is silent too; the call further down shows the contrast
    // when one part differs.
    model.setColorSettings(
        ZoruvorUtils::defaultGradient(), Qt::red, ZoruvorUtils::defaultColorMapping());
    model.setGeneratorSettings(ZoruvorUtils::defaultGeneratorSettings());
    model.setViewSettings(ZoruvorUtils::defaultViewSettings());
    model.setNavigationEnabled(true);
    QCOMPARE(spies.total(), 0);
    QCOMPARE(model.backwardList().size(), steps);

    // A real change emits once; setColorSettings announces all three.
    ColorSettings mapping = ZoruvorUtils::defaultColorMapping();
    // Only the offset changes. The gradient and background signals are still expected once each,
    // because the combined setter treats the three as one change.
    mapping.offset = 0.25;
    model.setColorSettings(ZoruvorUtils::defaultGradient(), Qt::red, mapping);
    QCOMPARE(spies.gradient.count(), 1);
    QCOMPARE(spies.background.count(), 1);
    QCOMPARE(spies.mapping.count(), 1);
    QCOMPARE(model.colorMapping().offset, 0.25);
}

void TestModel::imageSizeIsAlwaysAnnounced()
{
    // Unlike the other setters, this one has no check for equal values: setting the current size
    // again is the first of the two signals counted here.
    ZoruvorModel model;
    QSignalSpy spy(&model, &ZoruvorModel::zoruvorSizeChanged);
    model.setZoruvorSize(model.zoruvorSize());
    model.setZoruvorSize(QSize(300, 200));
    QCOMPARE(spy.count(), 2);
    // Index 1 is the second emission and index 0 its first argument, so the signal carries the new
    // size.
    QCOMPARE(spy.at(1).at(0).toSize(), QSize(300, 200));
    model.loadDefaultZoruvorSize();
    QCOMPARE(spy.count(), 3);
    // Comes from the store, where firstModelWritesMissingDefaults() put it, and not from a
    // constant in the model.
    QCOMPARE(model.zoruvorSize(), QSize(800, 600));
}

void TestModel::historyIsCappedAndForwardIsCleared()
{
    ZoruvorModel model;
    QSignalSpy navigation(&model, &ZoruvorModel::navigationChanged);
    model.setNavigationEnabled(true);
    QCOMPARE(navigation.count(), 1);
    // Each call records the position being left, newest first. The call with i = 1 stores the
    // initial position, the one with i = 101 stores x = 100. That makes 101 entries for 100
    // places, so the list runs from 100 down to 1.
    for (int i = 1; i <= 101; ++i)
        model.setPosition(positionAt(i));
    QCOMPARE(model.backwardList().size(), ZoruvorModel::MaxNavigationSteps);
    QCOMPARE(model.backwardList().first().position.center.x(), 100.0);
    // The oldest step, the initial all-zero position, is gone.
    QCOMPARE(model.backwardList().last().position.center.x(), 1.0);

    // Going back moves the current step to the forward list: from 101 to 100, then to 99. Forward
    // then holds two entries, and backward drops from 100 to 98.
    model.navigateBackward();
    model.navigateBackward();
    QCOMPARE(model.position().center.x(), 99.0);
    QCOMPARE(model.forwardList().size(), 2);
    QCOMPARE(model.backwardList().size(), 98);
    QVERIFY(model.canNavigateForward());

    // A new position starts a new branch, so the forward steps no longer follow from it and are
    // dropped. The position left behind, 99, becomes the newest backward step.
    model.setPosition(positionAt(500));
    QVERIFY(model.forwardList().isEmpty());
    QVERIFY(!model.canNavigateForward());
    QCOMPARE(model.backwardList().first().position.center.x(), 99.0);

    // Switching navigation off and on empties both lists.
    model.setNavigationEnabled(false);
    QVERIFY(!model.canNavigateBackward());
    model.setNavigationEnabled(true);
    QVERIFY(model.backwardList().isEmpty());
}

void TestModel::navigationOffRecordsNothing()
{
    // A new model has navigation off. Positions still change and are announced, but no step is
    // recorded and navigationChanged stays silent.
    ZoruvorModel model;
    QSignalSpy navigation(&model, &ZoruvorModel::navigationChanged);
    QSignalSpy position(&model, &ZoruvorModel::positionChanged);
    model.setPosition(positionAt(1));
    model.setPosition(positionAt(2));
    QCOMPARE(position.count(), 2);
    QCOMPARE(navigation.count(), 0);
    QVERIFY(model.backwardList().isEmpty());
    // With nothing recorded, going back must leave the position at 2 instead of returning to 1.
    model.navigateBackward();
    QCOMPARE(model.position().center.x(), 2.0);

    // Back on an empty list does nothing either.
    model.setNavigationEnabled(true);
    // Enabling navigation and the two earlier moves have already emitted, so both spies restart
    // from 0 before the calls that must be silent.
    navigation.clear();
    position.clear();
    model.navigateBackward();
    model.navigateForward();
    QCOMPARE(navigation.count() + position.count(), 0);
}

void TestModel::setParametersIsOneStep()
{
    ZoruvorModel model;
    model.setNavigationEnabled(true);
    // Sets the same type that setParameters() passes below, so in that call the position is the
    // only real difference.
    model.setZoruvorType(mandelbrot(2));
    model.setPosition(positionAt(1));
    const int steps = model.backwardList().size();

    Spies spies(&model);
    // Type and position travel as one history step with one navigation signal. Both typeChanged
    // and positionChanged are expected although the type is equal: the call announces the pair,
    // not the part that differs.
    model.setParameters(mandelbrot(2), positionAt(2));
    QCOMPARE(model.backwardList().size(), steps + 1);
    QCOMPARE(spies.navigation.count(), 1);
    QCOMPARE(spies.type.count(), 1);
    QCOMPARE(spies.position.count(), 1);
    QCOMPARE(model.backwardList().first().position.center.x(), 1.0);

    // setZoruvorType keeps the position.
    model.setZoruvorType(mandelbrot(4));
    // The position count stays at 1 from setParameters(), so a change of type alone neither moves
    // nor announces the position. The model's renderer must have received the new exponent as
    // well.
    QCOMPARE(model.position().center.x(), 2.0);
    QCOMPARE(spies.position.count(), 1);
    QCOMPARE(model.renderer()->zoruvorType().integerExponent, 4);

    // The default position of the type, as a step, and recognised as such.
    QVERIFY(!model.hasDefaultPosition());
    // Model and renderer must agree on the new centre; the renderer is checked separately because
    // it holds its own position.
    model.setDefaultPosition();
    QVERIFY(model.hasDefaultPosition());
    QCOMPARE(model.position().center, QPointF(-0.2, 0));
    QCOMPARE(model.renderer()->position().center, QPointF(-0.2, 0));
}

void TestModel::backAndForward()
{
    ZoruvorModel model;
    model.setNavigationEnabled(true);
    // Two steps are recorded: the initial state, and exponent 2 at x = 1. The current state is
    // exponent 3 at x = 2.
    model.setParameters(mandelbrot(2), positionAt(1));
    model.setParameters(mandelbrot(3), positionAt(2));

    Spies spies(&model);
    // One step back restores type and position together and hands them to the renderer, with one
    // signal of each kind instead of one per property set.
    model.navigateBackward();
    QCOMPARE(model.zoruvorType().integerExponent, 2);
    QCOMPARE(model.position().center.x(), 1.0);
    QCOMPARE(model.renderer()->position().center.x(), 1.0);
    QCOMPARE(spies.navigation.count(), 1);
    QCOMPARE(spies.type.count(), 1);
    QCOMPARE(spies.position.count(), 1);

    // Forward is the exact inverse: the state left returns to the backward list, which holds two
    // entries again, and the forward list is empty.
    model.navigateForward();
    QCOMPARE(model.zoruvorType().integerExponent, 3);
    QCOMPARE(model.position().center.x(), 2.0);
    QVERIFY(!model.canNavigateForward());
    QCOMPARE(model.backwardList().size(), 2);
}

void TestModel::hoverAndTracking()
{
    ZoruvorModel model;
    ZoruvorRenderer preview;
    // The hovering parameters go to this second renderer, so the main picture keeps its own
    // parameters while the mouse moves.
    model.setPreviewRenderer(&preview);
    Spies spies(&model);

    ZoruvorType julia;
    julia.set = ZoruvorType::Julia;
    julia.juliaPoint = QPointF(0.3, 0.5);
    julia.integerExponent = 2;
    // Repeating equal parameters adds no signal, and neither does clearing twice. The expected
    // counts are therefore 1 after the two sets and 2 after the two clears, with the preview
    // enabled only in between.
    model.setHoveringParameters(julia, positionAt(0));
    model.setHoveringParameters(julia, positionAt(0));
    QCOMPARE(spies.hovering.count(), 1);
    QVERIFY(model.isHovering());
    QVERIFY(preview.isEnabled());
    QCOMPARE(preview.zoruvorType().juliaPoint, QPointF(0.3, 0.5));
    model.clearHovering();
    model.clearHovering();
    QCOMPARE(spies.hovering.count(), 2);
    QVERIFY(!preview.isEnabled());

    // The tracking position follows the same rule: one signal for the new value, none for its
    // repetition, one for clearing.
    model.setTrackingPosition(positionAt(3));
    model.setTrackingPosition(positionAt(3));
    QCOMPARE(spies.tracking.count(), 1);
    QCOMPARE(model.trackingPosition().center.x(), 3.0);
    // A drag is not a history step and leaves the document's position.
    QCOMPARE(model.position().center.x(), 0.0);
    model.clearTracking();
    QVERIFY(!model.isTracking());
    QCOMPARE(spies.tracking.count(), 2);
    QCOMPARE(spies.position.count() + spies.navigation.count(), 0);
    // The preview is declared after the model and thus destroyed before it, so it is detached
    // while it still exists.
    model.setPreviewRenderer(nullptr);
}

void TestModel::storedDefaults()
{
    // Removes what earlier slots stored, so the loads below start from absent entries.
    m_temporary->store.remove("MainSettings");
    ZoruvorModel model;
    // Absent counts as all zero, which a new model holds.
    QVERIFY(model.hasDefaultViewSettings());

    // Absent values load the built-in ones and write them back.
    model.loadDefaultViewSettings();
    model.loadDefaultGeneratorSettings();
    model.loadDefaultColorSettings();
    QVERIFY(model.viewSettings() == ZoruvorUtils::defaultViewSettings());
    QVERIFY(model.generatorSettings() == ZoruvorUtils::defaultGeneratorSettings());
    QVERIFY(model.gradient() == ZoruvorUtils::defaultGradient());
    QVERIFY(model.colorMapping() == ZoruvorUtils::defaultColorMapping());
    QVERIFY(m_temporary->settings.contains("RenderSettings", "MainSettings"));
    QVERIFY(m_temporary->settings.contains("Gradient", "MainSettings"));
    QVERIFY(model.hasDefaultViewSettings());
    QVERIFY(model.hasDefaultGeneratorSettings());
    QVERIFY(model.hasDefaultColorSettings());

    // Save and compare.
    CalculationSettings deeper = model.generatorSettings();
    // 3.0 lies inside the range that loading allows, 1.5 to 3.5 by the rows of
    // storedCalculationSettingsAreBounded_data(), so it can be stored and compared unchanged.
    deeper.depth = 3.0;
    model.setGeneratorSettings(deeper);
    // The comparison is with the stored default, not the built-in one: saving the changed value
    // makes it the default, and the same call then returns true.
    QVERIFY(!model.hasDefaultGeneratorSettings());
    model.saveDefaultGeneratorSettings();
    QVERIFY(model.hasDefaultGeneratorSettings());
    QCOMPARE(
        m_temporary->settings.value("CalculationSettings").value<CalculationSettings>().depth, 3.0);

    model.setColorMapping(ColorSettings());
    QVERIFY(!model.hasDefaultColorSettings());
    model.saveDefaultColorSettings();
    QVERIFY(model.hasDefaultColorSettings());

    model.setBackgroundColor(QColor(10, 20, 30));
    QVERIFY(!model.hasDefaultImageBackground());
    model.saveDefaultImageBackground();
    QVERIFY(model.hasDefaultImageBackground());
    // The colour is stored as hexadecimal text: 10, 20 and 30 become 0a, 14 and 1e.
    QCOMPARE(m_temporary->store.value("zoruvor/bgColor").toString(), QString("#0a141e"));

    model.setZoruvorSize(QSize(10, 20));
    QVERIFY(!model.hasDefaultZoruvorSize());
    model.saveDefaultZoruvorSize();
    QVERIFY(model.hasDefaultZoruvorSize());
    // Puts back the size the store held before this test, because later slots use the same store.
    m_temporary->settings.setZoruvorSize(QSize(800, 600));

    // A stored value of the wrong type counts as absent.
    m_temporary->settings.setValue("RenderSettings", QStringLiteral("garbage"));
    // Resetting the model first makes sure that the values compared below were brought in by the
    // load and are not left over from the earlier one.
    model.setViewSettings(RenderSettings());
    model.loadDefaultViewSettings();
    QVERIFY(model.viewSettings() == ZoruvorUtils::defaultViewSettings());
    // The next test writes its own text under this key; removing it keeps the custom colour from
    // outliving this test.
    m_temporary->store.remove("zoruvor/bgColor");
}

void TestModel::invalidStoredBackgroundBecomesBlack()
{
    m_temporary->store.setValue("zoruvor/bgColor", "not a colour");
    ZoruvorModel model;
    QSignalSpy spy(&model, &ZoruvorModel::backgroundColorChanged);
    // Text that is no colour ends as black in the model and is replaced in the store as well, so
    // the next load finds a readable value. The change is announced once.
    model.loadDefaultImageBackground();
    QCOMPARE(model.backgroundColor(), QColor(Qt::black));
    QCOMPARE(m_temporary->store.value("zoruvor/bgColor").toString(), QString("#000000"));
    QCOMPARE(spy.count(), 1);
}

void TestModel::nonFiniteStoredGradientCountsAsMissing_data()
{
    QTest::addColumn<double>("bad");
    // NaN is unequal even to itself. A gradient containing it would differ from its own copy under
    // a plain comparison, so every write-back would look like a change.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
}

void TestModel::nonFiniteStoredGradientCountsAsMissing()
{
    QFETCH(double, bad);
    Gradient damaged = ZoruvorUtils::defaultGradient();
    // One bad coordinate in one channel is enough to discard the whole gradient; the remaining
    // points are not salvaged.
    damaged.green[1].setY(bad);
    m_temporary->settings.setValue("Gradient", QVariant::fromValue(damaged));
    ZoruvorModel model;
    model.loadDefaultColorSettings();
    QVERIFY(model.gradient() == ZoruvorUtils::defaultGradient());
    // The built-in one replaces it, and a write-back of the same gradient,
    // as the Color panel makes, changes nothing.
    QVERIFY(m_temporary->settings.value("Gradient").value<Gradient>()
        == ZoruvorUtils::defaultGradient());
    QSignalSpy changed(&model, &ZoruvorModel::gradientChanged);
    model.setGradient(model.gradient());
    QCOMPARE(changed.count(), 0);
    QVERIFY(model.hasDefaultColorSettings());
}

void TestModel::storedCalculationSettingsAreBounded_data()
{
    QTest::addColumn<double>("depth");
    QTest::addColumn<double>("detail");
    QTest::addColumn<double>("boundedDepth");
    QTest::addColumn<double>("boundedDetail");
    // Finite values are clamped, depth to 1.5 to 3.5 and detail to 0 to 3: 50 becomes 3.5, -7
    // becomes 1.5, and a detail of 9 becomes 3.
    QTest::newRow("within") << 3.25 << 0.5 << 3.25 << 0.5;
    QTest::newRow("too deep") << 50.0 << 0.5 << 3.5 << 0.5;
    QTest::newRow("too shallow, negative detail") << -7.0 << -1.0 << 1.5 << 0.0;
    QTest::newRow("detail too coarse") << 2.0 << 9.0 << 2.0 << 3.0;
    // Values that are not finite are replaced, not clamped: an infinite detail gives 0.9 and not
    // the upper limit 3.
    QTest::newRow("not numbers") << qQNaN() << qInf() << 2.5 << 0.9;
}

void TestModel::storedCalculationSettingsAreBounded()
{
    QFETCH(double, depth);
    QFETCH(double, detail);
    QFETCH(double, boundedDepth);
    QFETCH(double, boundedDetail);
    CalculationSettings stored;
    stored.depth = depth;
    stored.detail = detail;
    // The raw values go into the store unchecked, so the bounds seen afterwards must have been
    // applied while loading.
    m_temporary->settings.setValue("CalculationSettings", QVariant::fromValue(stored));
    ZoruvorModel model;
    model.loadDefaultGeneratorSettings();
    QCOMPARE(model.generatorSettings().depth, boundedDepth);
    QCOMPARE(model.generatorSettings().detail, boundedDetail);
}

void TestModel::formulaText_data()
{
    QTest::addColumn<int>("formula");
    QTest::addColumn<QString>("text");
    QTest::newRow("normal") << 0 << "Z<sub>n+1</sub> = Z<sub>n</sub><sup>2</sup> + C";
    QTest::newRow("conjugate")
        << 1
        << "Z<sub>n+1</sub> = <span style=\"text-decoration:overline\">Z</span><sub>n</sub>"
           "<sup>2</sup> + C";
    QTest::newRow("absolute")
        << 2 << "Z<sub>n+1</sub> = (|Re(Z<sub>n</sub>)|+i|Im(Z<sub>n</sub>)|)<sup>2</sup> + C";
    QTest::newRow("absolute imaginary")
        << 3 << "Z<sub>n+1</sub> = (Re(Z<sub>n</sub>)+i|Im(Z<sub>n</sub>)|)<sup>2</sup> + C";
    // A number outside the known formulas leaves out the Z term but keeps the exponent and the
    // constant, so the function still returns a well-formed line.
    QTest::newRow("other") << 9 << "Z<sub>n+1</sub> = <sup>2</sup> + C";
}

void TestModel::formulaText()
{
    QFETCH(int, formula);
    QFETCH(QString, text);
    // The formula travels as a plain int, which QFETCH handles without registering the enum. The
    // exponent is passed as text and appears unchanged between the sup tags.
    QCOMPARE(ZoruvorModel::formula(ZoruvorMath::Formula(formula), "2"), text);
}

void TestModel::animationPhases_data()
{
    QTest::addColumn<double>("phase");
    QTest::addColumn<double>("speed");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<bool>("second");
    QTest::addColumn<double>("expected1");
    QTest::addColumn<double>("expected2");

    const double inf = qInf();
    // A step is speed times seconds: 0.5 * 50 / 1000 = 0.025.
    QTest::newRow("one tick at 0.5/s") << 0.0 << 0.5 << qint64(50) << true << 0.025 << 0.025;
    QTest::newRow("second channel off in mode 1")
        << 0.0 << 0.5 << qint64(50) << false << 0.025 << 0.0;
    QTest::newRow("wraps above 1")
        << 0.9 << 2.0 << qint64(100) << true << 0.9 + 0.2 - 1.0 << 0.9 + 0.2 - 1.0;
    // 0.5 + 1.0 * 0.5 is exactly 1. Only values above 1 wrap, so both ends of the range from 0 to
    // 1 are valid phases.
    QTest::newRow("exactly 1 stays 1") << 0.5 << 1.0 << qint64(500) << true << 1.0 << 1.0;
    QTest::newRow("negative speed wraps below 0")
        << 0.1 << -1.0 << qint64(200) << true << 0.1 - 0.2 + 1.0 << 0.1 - 0.2 + 1.0;
    // At this size subtracting 1 no longer changes a double, so wrapping by repeated subtraction
    // would not finish. The expected result is the end of the range.
    QTest::newRow("huge speed ends") << 0.25 << 1e300 << qint64(4999) << true << 1.0 << 1.0;
    QTest::newRow("infinite speed gives 0") << 0.25 << inf << qint64(50) << true << 0.0 << 0.0;
    QTest::newRow("nan speed gives 0") << 0.25 << qQNaN() << qint64(50) << true << 0.0 << 0.0;
}

void TestModel::animationPhases()
{
    QFETCH(double, phase);
    QFETCH(double, speed);
    QFETCH(qint64, ms);
    QFETCH(bool, second);
    QFETCH(double, expected1);
    QFETCH(double, expected2);

    AnimationSettings settings;
    settings.enabled1 = true;
    settings.enabled2 = true;
    settings.speed1 = speed;
    settings.speed2 = speed;
    AnimationState state;
    state.phase1 = phase;
    // With the second channel off, its phase starts at 0 and must still be 0 afterwards, although
    // settings.enabled2 is true and a speed is set.
    state.phase2 = second ? phase : 0.0;
    ZoruvorModel::advanceAnimation(state, settings, second, ms);
    QCOMPARE(state.phase1, expected1);
    QCOMPARE(state.phase2, expected2);
    QVERIFY(state.phase1 >= 0.0 && state.phase1 <= 1.0);

    // Forty ticks at 0.5 cycles per second make one full cycle.
    if (QTest::currentDataTag() == QByteArray("one tick at 0.5/s")) {
        AnimationState s;
        for (int i = 0; i < 40; ++i)
            ZoruvorModel::advanceAnimation(s, settings, false, 50);
        // Adding 0.025 forty times can end a rounding error below or above 1. A result above wraps
        // to almost 0, so both ends of the cycle are accepted.
        QVERIFY(std::fabs(s.phase1 - 1.0) < 1e-12 || s.phase1 < 1e-12);
    }
}

void TestModel::colourCyclingTimer()
{
    ZoruvorModel model;
    // Finds the model's own timer, which has no accessor used here. The search is limited to
    // direct children, so timers inside nested objects are not picked up.
    QTimer *timer = model.findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 50);
    QVERIFY(!timer->isActive());
    model.setViewMode(ZoruvorModel::StandardViewMode);

    // The second channel runs only in view mode 2.
    AnimationSettings settings;
    settings.enabled2 = true;
    settings.speed2 = 0.5;
    QSignalSpy spy(&model, &ZoruvorModel::animationSettingsChanged);
    // The second, equal call must not signal again. The clock stays stopped because the only
    // enabled channel does not run in this mode.
    model.setAnimationSettings(settings);
    model.setAnimationSettings(settings);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!timer->isActive());
    // The clock is re-evaluated on a change of view mode too, not just on new settings. No event
    // loop runs before the mode is switched back, so no tick can move the second phase meanwhile.
    model.setViewMode(ZoruvorModel::ExtendedViewMode);
    QVERIFY(timer->isActive());
    model.setViewMode(ZoruvorModel::StandardViewMode);
    QVERIFY(!timer->isActive());

    // The first channel needs a speed; then its phase advances with the
    // ticks while the second one, outside mode 2, stays put.
    settings.enabled1 = true;
    model.setAnimationSettings(settings);
    QVERIFY(!timer->isActive());
    settings.speed1 = 0.5;
    model.setAnimationSettings(settings);
    QVERIFY(timer->isActive());
    // Waits with the event loop running, since timer ticks are not delivered otherwise. It returns
    // as soon as the phase has moved and fails after two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(model.animationState().phase1 > 0.0, 2000);
    QCOMPARE(model.animationState().phase2, 0.0);

    // Switching it off stops the clock and puts its phase back to 0.
    settings.enabled1 = false;
    // The second channel is still enabled with a speed, but outside mode 2 it does not keep the
    // clock running on its own.
    model.setAnimationSettings(settings);
    QVERIFY(!timer->isActive());
    QCOMPARE(model.animationState().phase1, 0.0);
}

// The Q_OBJECT class is defined in a source file, so its generated meta-object code has to be
// included after it, below.
QTEST_MAIN(TestModel)
#include "tst_model.moc"
