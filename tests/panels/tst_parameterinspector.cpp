// The Parameters panel and the inspector tab widget: the panel's controls
// loaded from the model's signals, every edit written straight back, the
// drag and hover states, Restore, the type dialog and the bookmark hooks,
// and the page look the container gives.
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "panels/ColorInspector.h"
#include "panels/DoubleLineEdit.h"
#include "panels/ImageInspector.h"
#include "panels/InspectorsContainer.h"
#include "panels/ParameterInspector.h"
#include "panels/ZoruvorTypeDialog.h"
#include "platform/Dialogs.h"
#include "support/FormInput.h"
#include "support/ModelTestEnvironment.h"
#include "tests/support/ChildWidgets.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Replaces just the Julia point of the default type; with no argument the point is (0, 0).
ZoruvorType mandelbrot(QPointF juliaPoint = QPointF())
{
    ZoruvorType type = ZoruvorUtils::defaultZoruvorType();
    type.juliaPoint = juliaPoint;
    return type;
}

// Shares its exponent and formula with mandelbrot(), so the two differ in the set and the point
// alone.
ZoruvorType julia(double x, double y)
{
    ZoruvorType type = mandelbrot(QPointF(x, y));
    type.set = ZoruvorType::Julia;
    return type;
}

Position position(double x, double y, double zoom, double angle)
{
    Position p;
    p.center = QPointF(x, y);
    p.zoom = zoom;
    p.angle = angle;
    return p;
}

void leave(QWidget *widget)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Tests start from the visible panel and model that init() builds, then change the model and read
// the controls, or work a control and read the model. Counting navigationChanged shows how many
// steps an action made, and so whether filling the controls wrote anything back.
class TestParameterInspector : public QObject
{
    Q_OBJECT

private:
    // Searches m_panel alone. The leading :: picks the free helper, which this member's name would
    // otherwise hide.
    template<typename T>
    T *child(const char *name) const
    {
        return ::child<T>(m_panel.get(), name);
    }
    DoubleLineEdit *edit(const char *name) const { return child<DoubleLineEdit>(name); }
    QDoubleSpinBox *spin(const char *name) const { return child<QDoubleSpinBox>(name); }

    // Declared in the order they are built; the panel points to the model and must go first, which
    // reverse member destruction and cleanup() both respect.
    std::unique_ptr<ModelTestEnvironment> m_environment;
    std::unique_ptr<ZoruvorModel> m_model;
    std::unique_ptr<ParameterInspector> m_panel;

private slots:
    // Qt Test calls this before each test function and again for each data row, so rows do not
    // inherit model state.
    void init()
    {
        m_environment = std::make_unique<ModelTestEnvironment>();
        m_model = std::make_unique<ZoruvorModel>();
        m_panel = std::make_unique<ParameterInspector>();
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
        // As a window does it: the panel first, then the first values.
        m_panel->setModel(m_model.get());
        m_model->setZoruvorType(mandelbrot());
        // Depends on the line above: the default position is worked out from the current type.
        m_model->setDefaultPosition();
        m_model->setNavigationEnabled(true);
    }

    // Runs even after a failed check. The hooks are static and outlive the panel, and those set by
    // a test capture its locals by reference, so they must be emptied here. Then the objects go in
    // reverse order of building.
    void cleanup()
    {
        ParameterInspector::setBookmarkOpenDialogHook({});
        ParameterInspector::setBookmarkSaveDialogHook({});
        QLocale::setDefault(QLocale::c());
        m_panel.reset();
        m_model.reset();
        m_environment.reset();
    }

    void formDefaultsBeforeAModel()
    {
        ParameterInspector fresh;
        QCOMPARE(fresh.windowTitle(), QStringLiteral("Parameters"));
        QCOMPARE(fresh.findChild<QLabel *>("editType")->text(), QStringLiteral("Zoruvor Type"));
        QVERIFY(!fresh.findChild<QRadioButton *>("mandelbrotRadioButton")->isChecked());
        QVERIFY(!fresh.findChild<QRadioButton *>("juliaRadioButton")->isChecked());
        for (const char *name : {"editJuliaX", "editJuliaY", "editPositionX", "editPositionY"})
            QCOMPARE(fresh.findChild<DoubleLineEdit *>(name)->text(), QString());
        // The zoom is an exponent of ten, shown with "10^" and two decimals; the angle has one
        // decimal and a degree sign.
        QCOMPARE(fresh.findChild<QDoubleSpinBox *>("spinZoom")->text(), QStringLiteral("10^0.00"));
        QCOMPARE(fresh.findChild<QDoubleSpinBox *>("spinAngle")->text(), QString::fromUtf8("0.0°"));
        QCOMPARE(
            fresh.findChild<QPushButton *>("buttonRestore")->text(), QStringLiteral("Restore"));
        QCOMPARE(fresh.findChild<QPushButton *>("buttonLoad")->text(), QStringLiteral("Load..."));
        QCOMPARE(fresh.findChild<QPushButton *>("buttonSave")->text(), QStringLiteral("Save..."));
        QVERIFY(fresh.findChild<QToolButton *>("buttonType")->text().isEmpty());
    }

    // Reads the controls twice: for the Mandelbrot start that init() left, then after a Julia type
    // with a real exponent. No reload call is needed, since the model's signals carry the change.
    void loadsTheModel()
    {
        QCOMPARE(child<QLabel>("editType")->text(),
            ZoruvorModel::formula(ZoruvorMath::Normal, QStringLiteral("2")));
        QVERIFY(child<QRadioButton>("mandelbrotRadioButton")->isChecked());
        // For a Mandelbrot type the Julia fields are locked and blank, even though the type still
        // has a point.
        QVERIFY(edit("editJuliaX")->isReadOnly());
        QCOMPARE(edit("editJuliaX")->text(), QString());
        QCOMPARE(edit("editPositionX")->value(), m_model->position().center.x());
        QCOMPARE(spin("spinZoom")->value(), -0.45);
        QVERIFY(!child<QPushButton>("buttonRestore")->isEnabled());

        ZoruvorType real = julia(-0.8, 0.156);
        real.exponentMode = ZoruvorType::Real;
        real.realExponent = 2.5;
        real.formula = ZoruvorMath::AbsoluteImaginary;
        m_model->setParameters(real, position(0.25, -0.5, 3.14159, 123.45));
        QCOMPARE(child<QLabel>("editType")->text(),
            ZoruvorModel::formula(ZoruvorMath::AbsoluteImaginary, QStringLiteral("2.50")));
        QVERIFY(child<QRadioButton>("juliaRadioButton")->isChecked());
        QVERIFY(!edit("editJuliaX")->isReadOnly());
        QCOMPARE(edit("editJuliaX")->value(), -0.8);
        QCOMPARE(edit("editJuliaY")->value(), 0.156);
        QCOMPARE(edit("editPositionY")->value(), -0.5);
        // 3.14159 is shown as 3.14 and 123.45 as 123.5; both are rounded for display, and tests
        // below check that such rounding stays out of the model.
        QCOMPARE(spin("spinZoom")->text(), QStringLiteral("10^3.14"));
        QCOMPARE(spin("spinAngle")->value(), 123.5);
        QVERIFY(child<QPushButton>("buttonRestore")->isEnabled());
    }

    // Loads values that the controls must round or clamp. Each of the three model calls is one
    // step, so a control that echoed its altered value would raise the count above 3 or change the
    // position.
    void loadingWritesNothingBack()
    {
        QSignalSpy steps(m_model.get(), &ZoruvorModel::navigationChanged);
        m_model->setParameters(julia(0.3, 0.1), position(1, 2, 3.14159, 10));
        m_model->setZoruvorType(mandelbrot(QPointF(0.3, 0.1)));
        m_model->setPosition(position(-12, 0.5, 20, 10));
        QCOMPARE(steps.count(), 3);
        QCOMPARE(m_model->position(), position(-12, 0.5, 20, 10));
        QVERIFY(child<QRadioButton>("mandelbrotRadioButton")->isChecked());
        // The controls hold their nearest limits, -10 for -12 and 15 for 20, while the model keeps
        // the originals.
        QCOMPARE(edit("editPositionX")->value(), -10.0);
        QCOMPARE(spin("spinZoom")->value(), 15.0);
    }

    void setRadios_data()
    {
        QTest::addColumn<ZoruvorType>("start");
        QTest::addColumn<bool>("toJulia");
        QTest::addColumn<ZoruvorType>("expected");
        // The origin counts as no chosen point, so switching to Julia fills in (0.5, 0.5).
        QTest::newRow("julia from origin") << mandelbrot() << true << julia(0.5, 0.5);
        // One zero coordinate does not make the origin: (0.3, 0) is kept.
        QTest::newRow("julia carried") << mandelbrot(QPointF(0.3, 0)) << true << julia(0.3, 0);
        ZoruvorType carried = mandelbrot(QPointF(-0.8, 0.156));
        QTest::newRow("mandelbrot") << julia(-0.8, 0.156) << false << carried;
    }

    void setRadios()
    {
        QFETCH(ZoruvorType, start);
        QFETCH(bool, toJulia);
        QFETCH(ZoruvorType, expected);
        const Position where = position(0.1, 0.2, 1.5, 30);
        m_model->setParameters(start, where);
        QSignalSpy steps(m_model.get(), &ZoruvorModel::navigationChanged);
        // Clicking one radio also unchecks the other, yet the pair must yield one step, not two.
        click(child<QRadioButton>(toJulia ? "juliaRadioButton" : "mandelbrotRadioButton"));
        QCOMPARE(steps.count(), 1);
        QCOMPARE(m_model->zoruvorType().set, expected.set);
        QCOMPARE(m_model->zoruvorType().juliaPoint, expected.juliaPoint);
        QCOMPARE(m_model->position(), where);
        QCOMPARE(edit("editJuliaX")->isReadOnly(), !toJulia);
    }

    void typingTheJuliaPoint()
    {
        m_model->setParameters(julia(-0.8, 0.156), m_model->position());
        QSignalSpy changes(m_model.get(), &ZoruvorModel::zoruvorTypeChanged);
        type(edit("editJuliaX"), QStringLiteral("0.28"));
        // "0" changes -0.8, "0." and "0.2"... one change per accepted value.
        QCOMPARE(changes.count(), 3);
        QCOMPARE(m_model->zoruvorType().juliaPoint, QPointF(0.28, 0.156));

        // A Mandelbrot document's fields take no typing.
        m_model->setZoruvorType(mandelbrot(QPointF(0.28, 0.156)));
        // Drops the change made by the line above, leaving the count to show typing alone.
        changes.clear();
        type(edit("editJuliaY"), QStringLiteral("0.7"));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(edit("editJuliaY")->text(), QString());
    }

    void typingTheCentre()
    {
        auto *x = edit("editPositionX");
        QList<double> written;
        connect(m_model.get(), &ZoruvorModel::positionChanged, this,
            [&] { written.append(m_model->position().center.x()); });
        x->setFocus();
        QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(x, Qt::Key_Backspace);
        // An empty field is not a number, so the old centre stays in the model.
        QVERIFY(written.isEmpty());
        // "1" is written at once; "15" lies beyond the limit of 10 and waits for leave(), which
        // clamps it and writes 10.
        QTest::keyClicks(x, QStringLiteral("15"));
        QCOMPARE(written, QList<double>() << 1.0);
        leave(x);
        QCOMPARE(written, QList<double>() << 1.0 << 10.0);
        QCOMPARE(x->text(), QStringLiteral("10"));
    }

    void spinBoxesWriteEveryChange()
    {
        // Two steps of 5 short of 360, so the first two presses count and the third meets the
        // upper limit and changes nothing.
        m_model->setPosition(position(0.5, 0.25, 1, 350));
        auto *angle = spin("spinAngle");
        angle->setFocus();
        QTest::keyClick(angle, Qt::Key_Up);
        QCOMPARE(m_model->position().angle, 355.0);
        QTest::keyClick(angle, Qt::Key_Up);
        QCOMPARE(m_model->position().angle, 360.0);
        QSignalSpy changes(m_model.get(), &ZoruvorModel::positionChanged);
        QTest::keyClick(angle, Qt::Key_Up);
        QCOMPARE(changes.count(), 0);

        type(spin("spinZoom"), QStringLiteral("2.5"));
        QCOMPARE(m_model->position().zoom, 2.5);
        QCOMPARE(m_model->position().center, QPointF(0.5, 0.25));
    }

    void numbersReadInTheCLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // A new panel is needed because m_panel was built in init(), before the locale changed.
        ParameterInspector german;
        german.show();
        QVERIFY(QTest::qWaitForWindowExposed(&german));
        german.setModel(m_model.get());
        m_model->setPosition(position(0, 0, 1, 0));
        type(german.findChild<QDoubleSpinBox *>("spinZoom"), QStringLiteral("2.75"));
        QCOMPARE(m_model->position().zoom, 2.75);
    }

    void editsKeepValuesTheFieldsCannotShow()
    {
        // A centre beyond the fields' range and a zoom finer than two
        // decimals survive an edit of another field.
        m_model->setParameters(julia(12, 0.1), position(12, -0.3, 3.14159, 20));
        QCOMPARE(edit("editPositionX")->text(), QStringLiteral("10"));
        auto *angle = spin("spinAngle");
        angle->setFocus();
        QTest::keyClick(angle, Qt::Key_Up);
        // The angle alone has moved, by one step of 5. Building the position from the controls
        // instead would give 10 and 3.14.
        QCOMPARE(m_model->position(), position(12, -0.3, 3.14159, 25));
        type(edit("editJuliaY"), QStringLiteral("0.2"));
        // Typing the second coordinate must leave the first at 12, not at the 10 its field can
        // show.
        QCOMPARE(m_model->zoruvorType().juliaPoint, QPointF(12, 0.2));
    }

    void dragShowsItsPositionAndWritesNothing()
    {
        const Position document = m_model->position();
        // A tracking position is a temporary one: the panel shows it, but position() still returns
        // the document's.
        m_model->setTrackingPosition(position(0.75, 0.5, 2, 90));
        QCOMPARE(edit("editPositionX")->value(), 0.75);
        QCOMPARE(spin("spinAngle")->value(), 90.0);
        // Restore follows the document's position, not the drag's.
        QVERIFY(!child<QPushButton>("buttonRestore")->isEnabled());
        // While tracking lasts, typing changes the field but not the model.
        type(edit("editPositionY"), QStringLiteral("0.1"));
        QCOMPARE(m_model->position(), document);

        // Puts the document's values back into the fields, which also discards the 0.1 typed
        // above.
        m_model->clearTracking();
        QCOMPARE(edit("editPositionX")->value(), document.center.x());
        QCOMPARE(edit("editPositionY")->value(), document.center.y());
        QCOMPARE(m_model->position(), document);
    }

    void hoverShowsThePreviewPoint()
    {
        // The document stays Mandelbrot: the preview's point is shown, but the fields remain
        // locked because the document has no Julia set for them to edit.
        m_model->setHoveringParameters(julia(0.3, -0.4), m_model->position());
        QVERIFY(edit("editJuliaX")->isReadOnly());
        QCOMPARE(edit("editJuliaX")->value(), 0.3);
        QCOMPARE(edit("editJuliaY")->value(), -0.4);
        m_model->clearHovering();
        QVERIFY(edit("editJuliaX")->isReadOnly());
        QCOMPARE(edit("editJuliaX")->text(), QString());

        // The reverse case: over a Julia document a Mandelbrot preview shows no point, so the
        // field reads 0 and not the preview's 1.
        m_model->setParameters(julia(-0.1, 0.65), m_model->position());
        m_model->setHoveringParameters(mandelbrot(QPointF(1, 1)), m_model->position());
        QCOMPARE(edit("editJuliaX")->value(), 0.0);
        m_model->clearHovering();
        QVERIFY(!edit("editJuliaX")->isReadOnly());
        QCOMPARE(edit("editJuliaX")->value(), -0.1);
    }

    void restoreAppliesTheDefaultPosition()
    {
        auto *restore = child<QPushButton>("buttonRestore");
        m_model->setParameters(julia(0.3, 0.1), position(0.5, 0.5, 2, 45));
        QVERIFY(restore->isEnabled());
        // The default depends on the type, so Restore applies the Julia one; reaching it disables
        // the button again.
        click(restore);
        QCOMPARE(m_model->position(), ZoruvorUtils::defaultPosition(julia(0.3, 0.1)));
        QVERIFY(!restore->isEnabled());

        // The default belongs to the type: a new type alone can make the
        // same position a non-default one.
        m_model->setZoruvorType(mandelbrot());
        // Guards the check below, which would prove nothing if both types shared a default
        // position.
        QVERIFY(m_model->position() != ZoruvorUtils::defaultPosition(mandelbrot()));
        QVERIFY(restore->isEnabled());
    }

    void typeButtonRunsTheDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }

    void typeButtonRunsTheDialog()
    {
        QFETCH(bool, accept);
        m_model->setPosition(position(0.5, 0.5, 2, 45));
        const ZoruvorType before = m_model->zoruvorType();
        const Position where = m_model->position();
        QSignalSpy steps(m_model.get(), &ZoruvorModel::navigationChanged);
        bool asked = false;
        // Must be in place before the click: it answers the dialog in the user's stead, choosing
        // Julia and then returning OK or Cancel.
        ulk::ScopedDialogAnswers answers([&](QDialog *dialog) {
            // Notes whether the dialog has the right class and the panel as its parent; the result
            // is checked after the click, once the dialog has been answered.
            asked = qobject_cast<ZoruvorTypeDialog *>(dialog)
                && dialog->parentWidget() == m_panel.get();
            dialog->findChild<QRadioButton *>("radioJulia")->click();
            return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        click(child<QToolButton>("buttonType"));
        QVERIFY(asked);
        if (accept) {
            // The new type and its default position arrive as one step, and the earlier centre
            // (0.5, 0.5) at zoom 2 is given up.
            QCOMPARE(steps.count(), 1);
            QCOMPARE(m_model->zoruvorType(), julia(0.5, 0.5));
            QCOMPARE(m_model->position(), ZoruvorUtils::defaultPosition(julia(0.5, 0.5)));
            QVERIFY(child<QRadioButton>("juliaRadioButton")->isChecked());
        } else {
            QCOMPARE(steps.count(), 0);
            QCOMPARE(m_model->zoruvorType(), before);
            QCOMPARE(m_model->position(), where);
        }
    }

    void bookmarkButtonsReachTheHooks()
    {
        // Nothing registered: nothing happens.
        click(child<QPushButton>("buttonLoad"));
        click(child<QPushButton>("buttonSave"));

        QStringList calls;
        // The hooks belong to the class, so they receive the calling panel as an argument. The
        // text ends in 1 when both the parent and the model are this test's own, and in 0
        // otherwise.
        ParameterInspector::setBookmarkOpenDialogHook([&](QWidget *parent, ZoruvorModel *m) {
            calls << QStringLiteral("open %1").arg(parent == m_panel.get() && m == m_model.get());
        });
        ParameterInspector::setBookmarkSaveDialogHook([&](QWidget *parent, ZoruvorModel *m) {
            calls << QStringLiteral("save %1").arg(parent == m_panel.get() && m == m_model.get());
        });
        click(child<QPushButton>("buttonLoad"));
        click(child<QPushButton>("buttonSave"));
        QCOMPARE(calls,
            QStringList() << "open 1"
                          << "save 1");
    }

    void containerBuildsThePages()
    {
        InspectorsContainer tabs(nullptr);
        QCOMPARE(tabs.sizeHint(), QSize(300, 400));
        QCOMPARE(tabs.count(), 3);
        QCOMPARE(tabs.tabText(0), QStringLiteral("Parameters"));
        QCOMPARE(tabs.tabText(1), QStringLiteral("Color"));
        QCOMPARE(tabs.tabText(2), QStringLiteral("Image"));
        QVERIFY(qobject_cast<ParameterInspector *>(tabs.widget(0)));
        QVERIFY(qobject_cast<ColorInspector *>(tabs.widget(1)));
        QVERIFY(qobject_cast<ImageInspector *>(tabs.widget(2)));

        // One call gives the three pages the same model; the change made afterwards shows that the
        // Parameters page follows it.
        tabs.setModel(m_model.get());
        QCOMPARE(tabs.parameterPage()->model(), m_model.get());
        QCOMPARE(tabs.colorPage()->model(), m_model.get());
        QCOMPARE(tabs.imagePage()->model(), m_model.get());
        m_model->setParameters(julia(0.3, 0.1), position(0.5, 0.5, 2, 45));
        QCOMPARE(tabs.parameterPage()->findChild<DoubleLineEdit *>("editJuliaX")->value(), 0.3);
    }

    void containerLooksOfTheParametersPage()
    {
        InspectorsContainer tabs(nullptr);
        auto *page = tabs.widget(0);
        auto *box = qobject_cast<QBoxLayout *>(page->layout());
        QVERIFY(box);
        QCOMPARE(box->spacing(), 3);
        QCOMPARE(box->contentsMargins(), QMargins(5, 5, 5, 5));

        const QString underline = QStringLiteral("border-bottom: 1px solid palette(dark);");
        QCOMPARE(page->findChild<QLabel *>("label")->styleSheet(), underline);
        for (const char *heading : {"labelJulia", "labelPosition", "labelZoom", "labelAngle",
                 "labelDefault", "labelBookmarks"})
            QCOMPARE(page->findChild<QLabel *>(heading)->styleSheet(),
                underline + QStringLiteral("margin-top: 2px;"));
        QCOMPARE(page->findChild<QLabel *>("editType")->styleSheet(), QString());

        // The grid sits in a new row after a 10-pixel indent; every row
        // starts with one.
        auto *wrapper = box->itemAt(1)->layout();
        QVERIFY(qobject_cast<QHBoxLayout *>(wrapper));
        QCOMPARE(wrapper->itemAt(0)->spacerItem()->sizeHint().width(), 10);
        QCOMPARE(wrapper->itemAt(1)->layout(), page->findChild<QGridLayout *>("gridLayout"));
        auto *row = page->findChild<QHBoxLayout *>("hboxLayout");
        // Item 0 is the indent, which pushes the row's own items along by one, so editJuliaX is
        // found at index 2.
        QCOMPARE(row->itemAt(0)->spacerItem()->sizeHint().width(), 10);
        QCOMPARE(row->itemAt(2)->widget()->objectName(), QStringLiteral("editJuliaX"));

        // A page laid out otherwise is added as it is.
        QWidget sideways;
        sideways.setWindowTitle(QStringLiteral("Sideways"));
        auto *across = new QHBoxLayout(&sideways);
        across->setContentsMargins(1, 2, 3, 4);
        auto *label = new QLabel(QStringLiteral("heading"));
        across->addWidget(label);
        tabs.addPage(&sideways);
        QCOMPARE(tabs.tabText(3), QStringLiteral("Sideways"));
        QCOMPARE(label->styleSheet(), QString());
        QCOMPARE(across->contentsMargins(), QMargins(1, 2, 3, 4));
        // Still 1: no indent was inserted before the label.
        QCOMPARE(across->count(), 1);
        tabs.removeTab(3);
        // removeTab() does not delete the page; clearing the parent leaves this local object owned
        // by its scope alone.
        sideways.setParent(nullptr);
    }
};

QTEST_MAIN(TestParameterInspector)
#include "tst_parameterinspector.moc"
