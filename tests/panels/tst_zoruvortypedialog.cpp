// The fractal type dialog: its controls as a new dialog shows them, the
// set, formula and exponent choices driven with the mouse and keyboard,
// what zoruvorType() and position() give, and the live preview.
#include "engine/ZoruvorCreator.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorRenderer.h"
#include "engine/ZoruvorView.h"
#include "panels/ClickLabel.h"
#include "panels/DoubleLineEdit.h"
#include "panels/ZoruvorTypeDialog.h"
#include "support/FormInput.h"
#include "support/ModelTestEnvironment.h"
#include "support/MouseEvents.h"
#include "tests/support/ChildWidgets.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Only the set, point and exponent fields are assigned; the formula and the real exponent stay as
// ZoruvorType initialises them. Tests use the result both as a document's type and as the expected
// value of whole-type comparisons.
ZoruvorType julia(double x, double y)
{
    ZoruvorType type;
    type.set = ZoruvorType::Julia;
    type.juliaPoint = QPointF(x, y);
    type.exponentMode = ZoruvorType::Integer;
    type.integerExponent = 2;
    return type;
}

// Leaves integerExponent and the set at their defaults, so a test can tell whether switching modes
// wrote the integer field or left it alone.
ZoruvorType realExponent(double exponent)
{
    ZoruvorType type;
    type.exponentMode = ZoruvorType::Real;
    type.realExponent = exponent;
    type.formula = ZoruvorMath::Conjugate;
    return type;
}

// The counterpart of realExponent(): realExponent and formula keep their defaults.
ZoruvorType wholeExponent(int exponent)
{
    ZoruvorType type;
    type.exponentMode = ZoruvorType::Integer;
    type.integerExponent = exponent;
    return type;
}

// Object names of the radio buttons, indexed by the numeric value of ZoruvorMath::Formula. The
// order must follow that enum, because the tests cast the index to a Formula and compare it with
// the type's formula.
const char *const FormulaRadios[]
    = {"normalRadio", "conjugateRadio", "absoluteRadio", "absoluteImaginaryRadio"};
// Parallel to FormulaRadios: the same index must name the label that belongs to the same formula.
const char *const FormulaLabels[]
    = {"normalLabel", "conjugateLabel", "absoluteLabel", "absoluteImaginaryLabel"};

// A preview view that calculates on a small grid and counts the pictures it
// is given.
class RecordingView : public QWidget, public ZoruvorView
{
public:
    explicit RecordingView(QWidget *parent)
        : QWidget(parent)
    { }

    void clearView() override { }
    void transformView(const QTransform &) override { }
    // Counted apart from the later updates, so a test can demand exactly one start and then wait
    // for calculated pictures separately.
    void initialUpdate(const ZoruvorData *) override { ++initial; }
    void partialUpdate(const ZoruvorData *) override { ++updates; }
    void fullUpdate(const ZoruvorData *) override { ++updates; }
    // Keeps only the colour. As setBackgroundColor() below records nothing, a matching background
    // proves that the colour came through this call.
    void setColorSettings(const Gradient &, const QColor &color, const ColorSettings &) override
    {
        background = color;
    }
    void setGradient(const Gradient &) override { }
    void setBackgroundColor(const QColor &) override { }
    void setColorMapping(const ColorSettings &) override { }
    void setViewSettings(const RenderSettings &settings) override { viewSettings = settings; }
    // Counted only so that a test can show it is not called.
    void setAnimationState(const AnimationState &) override { ++animationStates; }

    int initial = 0;
    int updates = 0;
    int animationStates = 0;
    QColor background;
    RenderSettings viewSettings;
};

} // namespace

// Qt Test runs each private slot as a test, feeding it the rows of the slot with the same name
// plus _data where there is one. init() and cleanup() run around every row, so no document or
// factory carries over.
class TestZoruvorTypeDialog : public QObject
{
    Q_OBJECT

private:
    // Searches the whole widget tree below the dialog and gives null when there is no renderer.
    // The dialog's tree owns the result, so it must not be used after the dialog is gone.
    static ZoruvorRenderer *preview(QWidget *dialog)
    {
        return dialog->findChild<ZoruvorRenderer *>();
    }

    // Declared before the model so that the model is also destroyed first if the members go down
    // with the object, the same order that cleanup() uses.
    std::unique_ptr<ModelTestEnvironment> m_environment;
    std::unique_ptr<ZoruvorModel> m_model;

    // Gives null when the window is not exposed in time; QVERIFY cannot be used here because it
    // returns without a value, so each caller checks the result. The dialog holds a plain pointer
    // to m_model and must be destroyed before cleanup() resets it, which a local variable in the
    // test ensures.
    std::unique_ptr<ZoruvorTypeDialog> openDialog()
    {
        auto dialog = std::make_unique<ZoruvorTypeDialog>(nullptr, m_model.get());
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return nullptr;
        return dialog;
    }

private slots:
    void init()
    {
        m_environment = std::make_unique<ModelTestEnvironment>();
        m_model = ModelTestEnvironment::newDocument();
    }

    void cleanup()
    {
        // The factory is static and may hold a reference to a local variable of the test that set
        // it. Clearing it keeps the next dialog from calling into a dead stack frame.
        ZoruvorTypeDialog::setPreviewViewFactory({});
        m_model.reset();
        m_environment.reset();
    }

    void mandelbrotDocument()
    {
        auto dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Zoruvor Type"));
        QCOMPARE(dialog->objectName(), QStringLiteral("ZoruvorTypeDialog"));
        QVERIFY(dialog->property("styleable").toBool());
        QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));

        auto *mandelbrot = child<QRadioButton>(dialog.get(), "radioMandelbrot");
        auto *juliaRadio = child<QRadioButton>(dialog.get(), "radioJulia");
        auto *x = child<DoubleLineEdit>(dialog.get(), "editJuliaX");
        auto *y = child<DoubleLineEdit>(dialog.get(), "editJuliaY");
        QVERIFY(mandelbrot->isChecked());
        QVERIFY(!x->isEnabled() && !y->isEnabled());
        // The text checks how the number is written, the value how it is read back.
        QCOMPARE(x->text(), QStringLiteral("0.5"));
        QCOMPARE(x->value(), 0.5);

        // The document's type in the controls and the labels.
        QVERIFY(child<QRadioButton>(dialog.get(), "normalRadio")->isChecked());
        auto *fastMath = child<QCheckBox>(dialog.get(), "fastMathCheckBox");
        auto *spin = child<QDoubleSpinBox>(dialog.get(), "exponentSpinBox");
        QCOMPARE(fastMath->text(), QStringLiteral("Fast integer math"));
        QVERIFY(fastMath->isChecked());
        QCOMPARE(spin->value(), 2.0);
        QCOMPARE(spin->decimals(), 0);
        QCOMPARE(spin->minimum(), 2.0);
        QCOMPARE(spin->maximum(), 6.0);
        // Each label must show its own formula with the document's exponent 2 filled in, whichever
        // formula is selected.
        for (int formula = 0; formula < 4; ++formula)
            QCOMPARE(child<ClickLabel>(dialog.get(), FormulaLabels[formula])->text(),
                ZoruvorModel::formula(ZoruvorMath::Formula(formula), QStringLiteral("2")));
        // Comparing the whole type shows that merely opening the dialog changes no field,
        // including those without a visible control.
        QCOMPARE(dialog->zoruvorType(), m_model->zoruvorType());

        // The preview runs on the document's type at its default position.
        ZoruvorRenderer *renderer = preview(dialog.get());
        QVERIFY(renderer);
        QVERIFY(renderer->isEnabled());
        QCOMPARE(renderer->zoruvorType(), m_model->zoruvorType());
        QCOMPARE(renderer->position(), ZoruvorUtils::defaultPosition(m_model->zoruvorType()));

        // Julia takes the point from the fields at once.
        click(juliaRadio);
        QVERIFY(x->isEnabled() && y->isEnabled());
        QCOMPARE(dialog->zoruvorType().set, int(ZoruvorType::Julia));
        QCOMPARE(dialog->zoruvorType().juliaPoint, QPointF(0.5, 0.5));
        QCOMPARE(renderer->zoruvorType().set, int(ZoruvorType::Julia));
        QCOMPARE(renderer->zoruvorType().juliaPoint, QPointF(0.5, 0.5));
        // The position follows the chosen set, so it has to be compared with the default for the
        // new type, not with the one the dialog opened with.
        QCOMPARE(dialog->position(), ZoruvorUtils::defaultPosition(dialog->zoruvorType()));
        QCOMPARE(renderer->position(), dialog->position());
    }

    void juliaDocument()
    {
        m_model->setParameters(julia(-0.8, 0.156), ZoruvorUtils::defaultPosition(julia(0, 0)));
        auto dialog = openDialog();
        QVERIFY(dialog);
        auto *x = child<DoubleLineEdit>(dialog.get(), "editJuliaX");
        auto *y = child<DoubleLineEdit>(dialog.get(), "editJuliaY");
        QVERIFY(child<QRadioButton>(dialog.get(), "radioJulia")->isChecked());
        QVERIFY(x->isEnabled());
        QCOMPARE(x->value(), -0.8);
        QCOMPARE(y->value(), 0.156);

        // Mandelbrot keeps the point in the type; Julia reads it back from
        // the fields.
        click(child<QRadioButton>(dialog.get(), "radioMandelbrot"));
        QVERIFY(!x->isEnabled());
        QCOMPARE(dialog->zoruvorType().set, int(ZoruvorType::Mandelbrot));
        QCOMPARE(dialog->zoruvorType().juliaPoint, QPointF(-0.8, 0.156));
        QCOMPARE(dialog->position(), ZoruvorUtils::defaultPosition(wholeExponent(2)));

        type(x, QStringLiteral("0.3")); // disabled: nothing typed
        // Had the disabled field accepted 0.3, the point would now be (0.3, 0.156). Comparing the
        // whole type also shows that the trip through Mandelbrot left formula and exponent as they
        // were.
        click(child<QRadioButton>(dialog.get(), "radioJulia"));
        QCOMPARE(dialog->zoruvorType(), julia(-0.8, 0.156));
    }

    void typingInAJuliaField()
    {
        m_model->setParameters(julia(-0.8, 0.156), m_model->position());
        auto dialog = openDialog();
        QVERIFY(dialog);
        auto *x = child<DoubleLineEdit>(dialog.get(), "editJuliaX");
        auto *label = child<ClickLabel>(dialog.get(), "normalLabel");
        ZoruvorRenderer *renderer = preview(dialog.get());

        // Only x is edited, so y must stay 0.156 in both the dialog's type and the preview's.
        type(x, QStringLiteral("0.28"));
        QCOMPARE(dialog->zoruvorType().juliaPoint, QPointF(0.28, 0.156));
        QCOMPARE(renderer->zoruvorType().juliaPoint, QPointF(0.28, 0.156));

        // Unfinished or out-of-range text keeps the held value, yet rewrites
        // the labels and the preview with it.
        label->setText(QStringLiteral("stale"));
        type(x, QStringLiteral("-"));
        QCOMPARE(dialog->zoruvorType().juliaPoint.x(), 0.28);
        QVERIFY(label->text() != QStringLiteral("stale"));
        // The result is 1.0, not the 0.28 held before: on the way to 12 the field reads 1, which
        // is taken, and the 12 that follows is out of range and leaves 1.0 held.
        type(x, QStringLiteral("12"));
        QCOMPARE(dialog->zoruvorType().juliaPoint.x(), 1.0);
    }

    void formulaChoice_data()
    {
        QTest::addColumn<int>("formula");
        QTest::addColumn<bool>("byLabel");
        // Two rows for each of the four formulas, eight in all: one clicks the radio button, the
        // other its label.
        for (int formula = 0; formula < 4; ++formula) {
            QTest::addRow("radio %d", formula) << formula << false;
            QTest::addRow("label %d", formula) << formula << true;
        }
    }

    void formulaChoice()
    {
        QFETCH(int, formula);
        QFETCH(bool, byLabel);
        ZoruvorType start = wholeExponent(2);
        // The document must start on a different formula, or the click would change nothing and
        // the test would pass without proving anything. Formula 0 starts from Absolute, the others
        // from Normal.
        start.formula = formula == 0 ? ZoruvorMath::Absolute : ZoruvorMath::Normal;
        m_model->setZoruvorType(start);
        auto dialog = openDialog();
        QVERIFY(dialog);
        auto *radio = child<QRadioButton>(dialog.get(), FormulaRadios[formula]);
        QVERIFY(!radio->isChecked());

        // The two branches point to unrelated widget classes, so one is cast to QWidget to give
        // the conditional expression a common type.
        click(byLabel
                ? static_cast<QWidget *>(child<ClickLabel>(dialog.get(), FormulaLabels[formula]))
                : radio);
        QVERIFY(radio->isChecked());
        QCOMPARE(dialog->zoruvorType().formula, formula);
        QCOMPARE(preview(dialog.get())->zoruvorType().formula, formula);
        QCOMPARE(dialog->position(), ZoruvorUtils::defaultPosition(dialog->zoruvorType()));
    }

    void clickLabelReportsReleasesOverIt()
    {
        ClickLabel label(nullptr);
        // The size decides what counts as inside: x = 10 lies within the 80 pixel width, x = 200
        // beyond it.
        label.resize(80, 20);
        QSignalSpy clicked(&label, &ClickLabel::clicked);
        // A release alone is enough, with no press before it and with the right button too.
        release(&label, QPointF(10, 10), Qt::RightButton);
        QCOMPARE(clicked.count(), 1);
        // A press dragged off the label is no click.
        press(&label, QPointF(10, 10));
        release(&label, QPointF(200, 10));
        QCOMPARE(clicked.count(), 1);
    }

    void loadingAnExponent_data()
    {
        // The columns are the loaded type, the expected check box state, the spin box value and
        // the exponent in the labels. The last two differ on purpose: 3.14159 is 3.14 in the box,
        // which has two decimals, but 3.142 in the labels, which show four significant digits.
        QTest::addColumn<ZoruvorType>("type");
        QTest::addColumn<bool>("fastMath");
        QTest::addColumn<double>("shown");
        QTest::addColumn<QString>("exponentText");
        QTest::newRow("real 2.5") << realExponent(2.5) << false << 2.5 << "2.5";
        QTest::newRow("real 3.14159") << realExponent(3.14159) << false << 3.14 << "3.142";
        QTest::newRow("real 12.3456") << realExponent(12.3456) << false << 12.35 << "12.35";
        // Below the box's minimum of 1.5, so the box shows 1.5 while the label still reads 1.2.
        QTest::newRow("real 1.2 below") << realExponent(1.2) << false << 1.5 << "1.2";
        QTest::newRow("whole 3") << wholeExponent(3) << true << 3.0 << "3";
        // Above the whole-number maximum of 6, so the box shows 6 and the label 9.
        QTest::newRow("whole 9 above") << wholeExponent(9) << true << 6.0 << "9";
    }

    void loadingAnExponent()
    {
        QFETCH(ZoruvorType, type);
        QFETCH(bool, fastMath);
        QFETCH(double, shown);
        QFETCH(QString, exponentText);
        m_model->setZoruvorType(type);
        auto dialog = openDialog();
        QVERIFY(dialog);
        auto *spin = child<QDoubleSpinBox>(dialog.get(), "exponentSpinBox");
        QCOMPARE(child<QCheckBox>(dialog.get(), "fastMathCheckBox")->isChecked(), fastMath);
        QCOMPARE(spin->value(), shown);
        QCOMPARE(spin->decimals(), fastMath ? 0 : 2);
        QCOMPARE(spin->minimum(), fastMath ? 2.0 : 1.5);
        QCOMPARE(spin->maximum(), fastMath ? 6.0 : 20.0);
        // The type keeps the loaded exponent until the first change.
        QCOMPARE(dialog->zoruvorType(), type);
        QCOMPARE(child<ClickLabel>(dialog.get(), "conjugateLabel")->text(),
            ZoruvorModel::formula(ZoruvorMath::Conjugate, exponentText));
    }

    void switchingFastMath_data()
    {
        QTest::addColumn<ZoruvorType>("type");
        QTest::addColumn<ZoruvorType>("expected");
        QTest::addColumn<QString>("exponentText");
        // Built from the starting type so that realExponent stays 7.3: switching to whole numbers
        // writes only the integer field. The box's maximum drops to 6, which turns 7.3 into 6.
        ZoruvorType six = realExponent(7.3);
        six.exponentMode = ZoruvorType::Integer;
        six.integerExponent = 6;
        QTest::newRow("real 7.3 on") << realExponent(7.3) << six << "6";
        // The spin box rounds 2.5 to a whole number; saveData truncates that.
        ZoruvorType rounded = realExponent(2.5);
        rounded.exponentMode = ZoruvorType::Integer;
        // Rounds with the same formatting to zero decimals instead of naming a result, because 2.5
        // lies exactly between two whole numbers.
        rounded.integerExponent = QString::number(2.5, 'f', 0).toInt();
        QTest::newRow("real 2.5 on")
            << realExponent(2.5) << rounded << QString::number(rounded.integerExponent);
        ZoruvorType four = wholeExponent(4);
        four.exponentMode = ZoruvorType::Real;
        // Switching off writes the box's 4 to the real exponent, while integerExponent keeps its
        // 4.
        four.realExponent = 4.0;
        QTest::newRow("whole 4 off") << wholeExponent(4) << four << "4";
    }

    void switchingFastMath()
    {
        QFETCH(ZoruvorType, type);
        QFETCH(ZoruvorType, expected);
        QFETCH(QString, exponentText);
        m_model->setZoruvorType(type);
        auto dialog = openDialog();
        QVERIFY(dialog);
        auto *fastMath = child<QCheckBox>(dialog.get(), "fastMathCheckBox");
        // One click toggles the box from whichever state the loaded type gave it, so the same code
        // serves the rows that switch on and those that switch off.
        click(fastMath);
        const ZoruvorType chosen = dialog->zoruvorType();
        QCOMPARE(chosen.exponentMode, expected.exponentMode);
        QCOMPARE(chosen.integerExponent, expected.integerExponent);
        QCOMPARE(chosen.realExponent, expected.realExponent);
        QCOMPARE(child<ClickLabel>(dialog.get(), "normalLabel")->text(),
            ZoruvorModel::formula(ZoruvorMath::Normal, exponentText));
        QCOMPARE(preview(dialog.get())->zoruvorType(), chosen);
    }

    void typingARealExponent()
    {
        // Real mode is needed first: in integer mode the box has no decimals and could not take
        // 2.75.
        m_model->setZoruvorType(realExponent(2.5));
        auto dialog = openDialog();
        QVERIFY(dialog);
        auto *spin = child<QDoubleSpinBox>(dialog.get(), "exponentSpinBox");
        type(spin, QStringLiteral("2.75"));
        QCOMPARE(dialog->zoruvorType().realExponent, 2.75);
        QCOMPARE(child<ClickLabel>(dialog.get(), "absoluteLabel")->text(),
            ZoruvorModel::formula(ZoruvorMath::Absolute, QStringLiteral("2.75")));
        // An arrow step of 0.1.
        QTest::keyClick(spin, Qt::Key_Up);
        // 2.75 plus 0.1. QCOMPARE compares doubles with a small relative tolerance, so the binary
        // rounding of the sum does not matter.
        QCOMPARE(dialog->zoruvorType().realExponent, 2.85);
    }

    void buttonsAnswerTheDialog()
    {
        const ZoruvorType before = m_model->zoruvorType();
        const Position position = m_model->position();
        {
            auto dialog = openDialog();
            QVERIFY(dialog);
            // Makes a real change before cancelling; otherwise an unchanged model would say
            // nothing about Cancel.
            click(child<QRadioButton>(dialog.get(), "radioJulia"));
            click(child<QDialogButtonBox>(dialog.get(), "buttonBox")
                      ->button(QDialogButtonBox::Cancel));
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
        }
        {
            auto dialog = openDialog();
            QVERIFY(dialog);
            click(child<QDialogButtonBox>(dialog.get(), "buttonBox")->button(QDialogButtonBox::Ok));
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            // The second dialog loads from the model again, so equality here also shows that the
            // cancelled Julia choice did not carry over.
            QCOMPARE(dialog->zoruvorType(), before);
        }
        // The dialog never writes to the model.
        QCOMPARE(m_model->zoruvorType(), before);
        QCOMPARE(m_model->position(), position);
    }

    void previewCalculatesThroughTheRegisteredView()
    {
        RecordingView *made = nullptr;
        // Must be set before the dialog opens, since the view is made while the dialog is built.
        // The lambda writes to the local variable made, which is why cleanup() has to remove it.
        ZoruvorTypeDialog::setPreviewViewFactory(
            [&made](QWidget *parent, ZoruvorRenderer *renderer) {
                // A small picture keeps the calculation short.
                renderer->setResolution(QSize(42, 32));
                // The parent widget owns the view, so the test must not delete it.
                made = new RecordingView(parent);
                return made;
            });
        m_model->setBackgroundColor(QColor(10, 20, 30));
        RenderSettings render;
        render.antiAliasing = int(AntiAliasing::High);
        render.renderMode = 2;
        render.renderFactor = 0.3;
        render.cameraZoom = 12.0;
        m_model->setViewSettings(render);
        auto dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY(made);
        QCOMPARE(made->parentWidget()->objectName(), QStringLiteral("viewContainer"));
        QCOMPARE(made->background, QColor(10, 20, 30));
        QCOMPARE(made->viewSettings, render);
        // Colour cycling stays with the document's own views.
        QCOMPARE(made->animationStates, 0);
        // Ahead of the interactive views on the work queue.
        QCOMPARE(dialog->findChild<ZoruvorCreator *>()->priority(), 1);
        QCOMPARE(made->initial, 1);
        // The preview runs on background workers, which a loaded machine serves last.
        QTRY_VERIFY_WITH_TIMEOUT(made->updates > 0, 60000);

        // A new choice restarts it; closing mid-calculation is safe.
        click(child<QRadioButton>(dialog.get(), "radioJulia"));
        // Destroys the view along with the dialog, so made dangles from here on and its counters
        // must not be read again.
        dialog.reset();
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestZoruvorTypeDialog)
#include "tst_zoruvortypedialog.moc"
