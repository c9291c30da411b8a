/*
 * Keeps a form and the model in step in both directions. Model signals lead to the load methods,
 * which fill the controls, while control signals lead to savePosition() and saveParameters(),
 * which copy the model's current value, replace one field and hand it back. Two members keep these
 * paths from feeding each other: m_loading silences the save methods during a load, and m_editing
 * exempts the control being typed in from the reload its own edit causes. The bookmark hooks are
 * shared by all panels, not held by each.
 */
#include "panels/ParameterInspector.h"

#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorTypes.h"
#include "panels/ZoruvorTypeDialog.h"
#include "platform/Dialogs.h"

#include "ui_ParameterInspector.h"

#include <QLocale>

#include <cmath>
#include <initializer_list>

namespace {
// The static is built on the first call, so a hook can be registered at any point of start-up.
// Returning a reference lets the setter and the button handler work on the same object.
ParameterInspector::BookmarkDialogHook &openHook()
{
    static ParameterInspector::BookmarkDialogHook hook;
    return hook;
}

ParameterInspector::BookmarkDialogHook &saveHook()
{
    static ParameterInspector::BookmarkDialogHook hook;
    return hook;
}
} // namespace

// Replaces the hook for every panel from the next click on; an empty function makes the button do
// nothing again.
void ParameterInspector::setBookmarkOpenDialogHook(BookmarkDialogHook hook)
{
    openHook() = std::move(hook);
}

void ParameterInspector::setBookmarkSaveDialogHook(BookmarkDialogHook hook)
{
    saveHook() = std::move(hook);
}

ParameterInspector::ParameterInspector(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ParameterInspector)
{
    m_ui->setupUi(this);
    // The spin boxes read and show numbers like the line edits beside them,
    // whatever the user's locale.
    m_ui->spinZoom->setLocale(QLocale::c());
    m_ui->spinAngle->setLocale(QLocale::c());
}

// Defined here, where the form's class is complete, because unique_ptr needs the full type to
// delete it.
ParameterInspector::~ParameterInspector() = default;

void ParameterInspector::setModel(ZoruvorModel *model)
{
    // Drops every connection from the old model to this panel. Without it, setting the same model
    // twice would run each reload twice.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (!m_model)
        return;
    connect(
        m_model, &ZoruvorModel::zoruvorTypeChanged, this, &ParameterInspector::zoruvorTypeChanged);
    connect(m_model, &ZoruvorModel::positionChanged, this, &ParameterInspector::positionChanged);
    connect(m_model, &ZoruvorModel::trackingChanged, this, &ParameterInspector::trackingChanged);
    connect(m_model, &ZoruvorModel::hoveringChanged, this, &ParameterInspector::hoveringChanged);
}

ZoruvorModel *ParameterInspector::model() const
{
    return m_model;
}

void ParameterInspector::zoruvorTypeChanged()
{
    // The Julia fields depend on the set as well as the point, so a change of type reloads both
    // the type display and the fields.
    loadZoruvorType();
    loadParameters();
    // The default position depends on the type, so Restore may change with
    // a type alone.
    updateRestoreButton();
}

void ParameterInspector::positionChanged()
{
    loadPosition();
}

void ParameterInspector::trackingChanged()
{
    // Serves a drag's start, moves and end alike, as loadPosition() asks the model which position
    // applies.
    loadPosition();
}

void ParameterInspector::hoveringChanged()
{
    // Only the Julia fields follow the hover; the formula and the radio buttons keep showing the
    // document's type.
    loadParameters();
}

void ParameterInspector::on_editPositionX_valueChanged()
{
    savePosition(PositionField::CenterX);
}

void ParameterInspector::on_editPositionY_valueChanged()
{
    savePosition(PositionField::CenterY);
}

void ParameterInspector::on_spinZoom_valueChanged(double)
{
    savePosition(PositionField::Zoom);
}

void ParameterInspector::on_spinAngle_valueChanged(double)
{
    savePosition(PositionField::Angle);
}

void ParameterInspector::on_editJuliaX_valueChanged()
{
    saveParameters(JuliaField::X);
}

void ParameterInspector::on_editJuliaY_valueChanged()
{
    saveParameters(JuliaField::Y);
}

void ParameterInspector::on_mandelbrotRadioButton_clicked()
{
    if (!m_model)
        return;
    // Works on a copy, so the formula, exponent and Julia point go back unchanged with the new
    // set. The current position is passed along to keep the view where it is.
    ZoruvorType type = m_model->zoruvorType();
    type.set = ZoruvorType::Mandelbrot;
    m_model->setParameters(type, m_model->position());
}

void ParameterInspector::on_juliaRadioButton_clicked()
{
    if (!m_model)
        return;
    ZoruvorType type = m_model->zoruvorType();
    type.set = ZoruvorType::Julia;
    // A Julia set of the origin is a plain disc; start somewhere worth seeing.
    if (type.juliaPoint.x() == 0.0 && type.juliaPoint.y() == 0.0)
        type.juliaPoint = QPointF(0.5, 0.5);
    m_model->setParameters(type, m_model->position());
}

void ParameterInspector::on_buttonType_clicked()
{
    if (!m_model)
        return;
    ZoruvorTypeDialog::run(this, m_model);
}

void ParameterInspector::on_buttonRestore_clicked()
{
    if (m_model)
        m_model->setDefaultPosition();
}

void ParameterInspector::on_buttonLoad_clicked()
{
    // An unset hook must be tested for, since calling an empty std::function throws.
    if (m_model && openHook())
        openHook()(this, m_model);
}

void ParameterInspector::on_buttonSave_clicked()
{
    if (m_model && saveHook())
        saveHook()(this, m_model);
}

void ParameterInspector::loadZoruvorType()
{
    if (!m_model)
        return;
    const ZoruvorType &type = m_model->zoruvorType();
    // Stays empty for any other exponent mode. A real exponent of 2.5 reads "2.50", an integer one
    // of 3 reads "3".
    QString exponent;
    if (type.exponentMode == ZoruvorType::Real)
        exponent = QString::number(type.realExponent, 'f', 2);
    else if (type.exponentMode == ZoruvorType::Integer)
        exponent = QString::number(type.integerExponent);
    m_ui->editType->setText(
        ZoruvorModel::formula(static_cast<ZoruvorMath::Formula>(type.formula), exponent));

    // Checked from code, which clicked() does not report: nothing is written.
    if (type.set == ZoruvorType::Julia) {
        m_ui->juliaRadioButton->setChecked(true);
    } else if (type.set == ZoruvorType::Mandelbrot) {
        m_ui->mandelbrotRadioButton->setChecked(true);
    } else {
        // An exclusive pair keeps one checked; lift that to clear both.
        m_ui->mandelbrotRadioButton->setAutoExclusive(false);
        m_ui->juliaRadioButton->setAutoExclusive(false);
        m_ui->mandelbrotRadioButton->setChecked(false);
        m_ui->juliaRadioButton->setChecked(false);
        // Exclusivity returns only once both are clear, so the next click again selects one and
        // releases the other.
        m_ui->mandelbrotRadioButton->setAutoExclusive(true);
        m_ui->juliaRadioButton->setAutoExclusive(true);
    }
}

void ParameterInspector::loadParameters()
{
    if (!m_model)
        return;
    // Setting the fields may make them report a change; while this flag is up, saveParameters()
    // returns at once and nothing goes back to the model.
    m_loading = true;
    if (m_model->isHovering()) {
        const ZoruvorType &hovered = m_model->hoveringType();
        // Hovering takes precedence over the document's own type. A hovered type that is not a
        // Julia set shows as 0, 0, and the fields are read-only because the point is not the
        // document's.
        const QPointF point
            = hovered.set == ZoruvorType::Julia ? hovered.juliaPoint : QPointF(0.0, 0.0);
        m_ui->editJuliaX->setReadOnly(true);
        m_ui->editJuliaY->setReadOnly(true);
        m_ui->editJuliaX->setValue(point.x());
        m_ui->editJuliaY->setValue(point.y());
    } else if (m_model->zoruvorType().set == ZoruvorType::Julia) {
        const QPointF point = m_model->zoruvorType().juliaPoint;
        m_ui->editJuliaX->setReadOnly(false);
        m_ui->editJuliaY->setReadOnly(false);
        // Each field is tested separately: while X is being written, Y is still refreshed from the
        // model.
        if (m_editing != m_ui->editJuliaX)
            m_ui->editJuliaX->setValue(point.x());
        if (m_editing != m_ui->editJuliaY)
            m_ui->editJuliaY->setValue(point.y());
    } else {
        m_ui->editJuliaX->setReadOnly(true);
        m_ui->editJuliaY->setReadOnly(true);
        m_ui->editJuliaX->clear();
        m_ui->editJuliaY->clear();
    }
    // The element type is spelled out because the controls are of different classes, from which no
    // common pointer type could be deduced.
    for (QWidget *widget : std::initializer_list<QWidget *> {m_ui->editJuliaX, m_ui->editJuliaY,
             m_ui->editPositionX, m_ui->editPositionY, m_ui->spinZoom, m_ui->spinAngle})
        widget->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_loading = false;
}

void ParameterInspector::loadPosition()
{
    if (!m_model)
        return;
    // Covers every control set below, so that savePosition() ignores the changes they report.
    m_loading = true;
    // A drag under way shows its position live; the document keeps its own.
    const Position &position
        = m_model->isTracking() ? m_model->trackingPosition() : m_model->position();
    if (m_editing != m_ui->editPositionX)
        m_ui->editPositionX->setValue(position.center.x());
    if (m_editing != m_ui->editPositionY)
        m_ui->editPositionY->setValue(position.center.y());
    // A spin box has no way to show a value that is no number; it keeps its
    // last one rather than jump to a bound.
    if (m_editing != m_ui->spinZoom && std::isfinite(position.zoom))
        m_ui->spinZoom->setValue(position.zoom);
    if (m_editing != m_ui->spinAngle && std::isfinite(position.angle))
        m_ui->spinAngle->setValue(position.angle);
    updateRestoreButton();
    m_loading = false;
}

// Asks the model, not the controls, so rounding in a field cannot affect the answer. With no model
// the button keeps its state.
void ParameterInspector::updateRestoreButton()
{
    if (m_model)
        m_ui->buttonRestore->setEnabled(!m_model->hasDefaultPosition());
}

void ParameterInspector::savePosition(PositionField field)
{
    // During a drag the controls show the tracking position, so their changes are not edits of the
    // document and are dropped.
    if (m_loading || !m_model || m_model->isTracking())
        return;
    // Only the edited value is taken from its control: the others may show
    // the document's values clamped or rounded, and writing those back would
    // move the view without the user asking.
    Position position = m_model->position();
    // If the zoom box showed 3.14 for a stored 3.14159, an edit of the angle would still send
    // 3.14159.
    const QWidget *control = nullptr;
    switch (field) {
    case PositionField::CenterX:
        position.center.setX(m_ui->editPositionX->value());
        control = m_ui->editPositionX;
        break;
    case PositionField::CenterY:
        position.center.setY(m_ui->editPositionY->value());
        control = m_ui->editPositionY;
        break;
    case PositionField::Zoom:
        position.zoom = m_ui->spinZoom->value();
        control = m_ui->spinZoom;
        break;
    case PositionField::Angle:
        position.angle = m_ui->spinAngle->value();
        control = m_ui->spinAngle;
        break;
    }
    // Marked only for the length of the setter call, as a signal sent from within it runs
    // loadPosition() straight away. Left set, the mark would keep this control out of later
    // reloads.
    m_editing = control;
    m_model->setPosition(position);
    m_editing = nullptr;
}

void ParameterInspector::saveParameters(JuliaField field)
{
    if (m_loading || !m_model)
        return;
    // The document's type decides here, not a hovered one. Outside a Julia set the fields are
    // empty or show a passing point, so there is nothing to save.
    ZoruvorType type = m_model->zoruvorType();
    if (type.set != ZoruvorType::Julia)
        return;
    // As with the position: the other coordinate keeps the document's exact
    // value, not the field's clamped one.
    if (field == JuliaField::X) {
        type.juliaPoint.setX(m_ui->editJuliaX->value());
        m_editing = m_ui->editJuliaX;
    } else {
        type.juliaPoint.setY(m_ui->editJuliaY->value());
        m_editing = m_ui->editJuliaY;
    }
    // The resulting type signal reloads through loadParameters(), which skips the marked field;
    // the mark is lifted right after.
    m_model->setZoruvorType(type);
    m_editing = nullptr;
}
