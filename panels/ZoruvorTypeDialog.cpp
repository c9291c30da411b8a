/*
 * Edits a type held in m_type and mirrors it in the form. loadData() carries the type into the
 * widgets and saveData() reads the widgets back; dataChanged() then rewrites the formula labels
 * and hands the type to the preview renderer. User input reaches saveData() through the slots, and
 * m_loading holds it back while loadData() fills the form. run() wraps the whole exchange and
 * passes the result to the model only after acceptance.
 */
#include "panels/ZoruvorTypeDialog.h"

#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorRenderer.h"
#include "engine/ZoruvorView.h"
#include "panels/ClickLabel.h"
#include "platform/Dialogs.h"

#include "ui_ZoruvorTypeDialog.h"

#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// The preview when the application registered no view class: a blank
// widget that takes the renderer's calls and shows nothing.
class PlainPreviewView : public QWidget, public ZoruvorView
{
public:
    explicit PlainPreviewView(QWidget *parent)
        : QWidget(parent)
    { }

    void clearView() override { }
    void transformView(const QTransform &) override { }
    void initialUpdate(const ZoruvorData *) override { }
    void partialUpdate(const ZoruvorData *) override { }
    void fullUpdate(const ZoruvorData *) override { }
    void setColorSettings(const Gradient &, const QColor &, const ColorSettings &) override { }
    void setGradient(const Gradient &) override { }
    void setBackgroundColor(const QColor &) override { }
    void setColorMapping(const ColorSettings &) override { }
    void setViewSettings(const RenderSettings &) override { }
    void setAnimationState(const AnimationState &) override { }
};

// A local static is constructed on the first call, so a factory can be registered even during
// static initialisation. Until then it is empty and tests as false.
ZoruvorTypeDialog::PreviewViewFactory &previewViewFactory()
{
    static ZoruvorTypeDialog::PreviewViewFactory factory;
    return factory;
}

} // namespace

// Read in the constructor, so it affects dialogs created afterwards. An empty factory brings back
// the plain preview.
void ZoruvorTypeDialog::setPreviewViewFactory(PreviewViewFactory factory)
{
    previewViewFactory() = std::move(factory);
}

int ZoruvorTypeDialog::run(QWidget *parent, ZoruvorModel *model)
{
    // Becomes null if the model is deleted while the dialog runs, and the result is then dropped.
    const QPointer<ZoruvorModel> target(model);
    ZoruvorType type;
    Position position;
    const int result
        = ulk::Dialogs::run(new ZoruvorTypeDialog(parent, model), [&](ZoruvorTypeDialog &dialog) {
              // The choice is copied out inside the callback, so nothing here reads the dialog
              // after ulk::Dialogs::run() has returned.
              type = dialog.zoruvorType();
              position = dialog.position();
          });
    if (result == QDialog::Accepted && target)
        target->setParameters(type, position);
    return result;
}

ZoruvorTypeDialog::ZoruvorTypeDialog(QWidget *parent, const ZoruvorModel *model)
    : ulk::CustomStyledDialog(parent, false)
    , m_ui(new Ui::ZoruvorTypeDialog)
{
    setProperty("styleable", true);
    // setupUi() also connects the slots named on_object_signal by their names, so renaming one of
    // them cuts its connection without a compile error. The label slots do not follow that pattern
    // and are connected by hand below.
    m_ui->setupUi(this);

    connect(
        m_ui->normalLabel, &ClickLabel::clicked, this, &ZoruvorTypeDialog::onNormalLabelClicked);
    connect(m_ui->conjugateLabel, &ClickLabel::clicked, this,
        &ZoruvorTypeDialog::onConjugatLabelClicked);
    connect(m_ui->absoluteLabel, &ClickLabel::clicked, this,
        &ZoruvorTypeDialog::onAbsoluteLabelClicked);
    connect(m_ui->absoluteImaginaryLabel, &ClickLabel::clicked, this,
        &ZoruvorTypeDialog::onAbsoluteImaginaryLabelClicked);

    for (QWidget *widget :
        std::initializer_list<QWidget *> {m_ui->normalRadio, m_ui->conjugateRadio,
            m_ui->absoluteRadio, m_ui->absoluteImaginaryRadio, m_ui->exponentSpinBox,
            m_ui->radioMandelbrot, m_ui->radioJulia, m_ui->editJuliaX, m_ui->editJuliaY})
        widget->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Numbers read and shown the same way as in the Julia fields and the
    // formula texts, whatever the user's locale.
    m_ui->exponentSpinBox->setLocale(QLocale::c());

    // The preview, on a renderer of its own that the work queue runs before
    // the interactive views.
    m_renderer = new ZoruvorRenderer(this);
    auto *viewLayout = new QVBoxLayout(m_ui->viewContainer);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    QWidget *viewWidget = nullptr;
    if (const PreviewViewFactory &factory = previewViewFactory())
        viewWidget = factory(m_ui->viewContainer, m_renderer);
    // A cast across from the widget to its other base class. It gives null for a widget that is no
    // ZoruvorView as well as for a null widget, and both cases end in the plain view.
    ZoruvorView *view = dynamic_cast<ZoruvorView *>(viewWidget);
    if (!view) {
        // Otherwise the rejected widget would stay behind as a child of the container.
        delete viewWidget;
        auto *plain = new PlainPreviewView(m_ui->viewContainer);
        viewWidget = plain;
        view = plain;
    }
    viewLayout->addWidget(viewWidget);
    m_renderer->setView(view);
    m_renderer->setPriority(1);

    // Coloured and calculated like the document; colour cycling stays out.
    if (model) {
        m_renderer->setColorSettings(
            model->gradient(), model->backgroundColor(), model->colorMapping());
        m_renderer->setGeneratorSettings(model->generatorSettings());
        m_renderer->setViewSettings(model->viewSettings());
        if (model->zoruvorType() != m_type) {
            m_type = model->zoruvorType();
            // loadData() keeps saveData() from running, so the labels and the preview need the
            // separate dataChanged() call.
            loadData();
            dataChanged();
        }
    }

    // Enabled last, after the view, the colours and the type have been handed over.
    m_renderer->setEnabled(true);
}

// Renderer and view both belong to the dialog's object tree, and leaving them to the base class
// destructors would not guarantee this order. The destructor also has to be defined where
// Ui::ZoruvorTypeDialog is a complete type, for m_ui to delete it.
ZoruvorTypeDialog::~ZoruvorTypeDialog()
{
    // The preview's calculation ends while the view it draws into is whole.
    delete m_renderer;
    m_renderer = nullptr;
}

Position ZoruvorTypeDialog::position() const
{
    // The same call as in dataChanged(), so an accepted position is the one the preview was framed
    // with.
    return ZoruvorUtils::defaultPosition(m_type);
}

// clicked comes from the user and not from setChecked(), so loading the form does not trigger the
// radio button slots.
void ZoruvorTypeDialog::on_normalRadio_clicked()
{
    saveData();
}

void ZoruvorTypeDialog::on_conjugateRadio_clicked()
{
    saveData();
}

void ZoruvorTypeDialog::on_absoluteRadio_clicked()
{
    saveData();
}

void ZoruvorTypeDialog::on_absoluteImaginaryRadio_clicked()
{
    saveData();
}

// Unlike clicked, this signal also follows setValue() and changes of the range or decimals, which
// is why saveData() needs the m_loading guard.
void ZoruvorTypeDialog::on_exponentSpinBox_valueChanged(double)
{
    saveData();
}

void ZoruvorTypeDialog::on_fastMathCheckBox_clicked(bool on)
{
    // Each step may round or clamp the value, which reaches saveData()
    // through valueChanged; the order keeps a real 7.3 a whole 6.
    QDoubleSpinBox *spin = m_ui->exponentSpinBox;
    if (on) {
        // The clicked signal arrives with the box already checked, so a real 7.3 is saved as a
        // whole 7 here and as 6 once the maximum is set.
        spin->setDecimals(0);
        spin->setSingleStep(1.0);
        spin->setMinimum(2.0);
        spin->setMaximum(6.0);
    } else {
        spin->setDecimals(2);
        spin->setSingleStep(0.1);
        spin->setMinimum(1.5);
        spin->setMaximum(20.0);
    }
    // Needed even if the number did not change: going from 3.00 to 3 may emit no valueChanged, yet
    // the exponent mode has to switch.
    saveData();
}

void ZoruvorTypeDialog::on_radioMandelbrot_clicked()
{
    setJuliaFieldsEnabled(false);
    saveData();
}

void ZoruvorTypeDialog::on_radioJulia_clicked()
{
    setJuliaFieldsEnabled(true);
    saveData();
}

void ZoruvorTypeDialog::on_editJuliaX_textChanged(const QString &)
{
    saveData();
}

void ZoruvorTypeDialog::on_editJuliaY_textChanged(const QString &)
{
    saveData();
}

// setChecked() emits no clicked signal, so the label slots call saveData() themselves.
void ZoruvorTypeDialog::onNormalLabelClicked()
{
    m_ui->normalRadio->setChecked(true);
    saveData();
}

void ZoruvorTypeDialog::onConjugatLabelClicked()
{
    m_ui->conjugateRadio->setChecked(true);
    saveData();
}

void ZoruvorTypeDialog::onAbsoluteLabelClicked()
{
    m_ui->absoluteRadio->setChecked(true);
    saveData();
}

void ZoruvorTypeDialog::onAbsoluteImaginaryLabelClicked()
{
    m_ui->absoluteImaginaryRadio->setChecked(true);
    saveData();
}

void ZoruvorTypeDialog::setJuliaFieldsEnabled(bool enabled)
{
    m_ui->editJuliaX->setEnabled(enabled);
    m_ui->editJuliaY->setEnabled(enabled);
}

void ZoruvorTypeDialog::loadData()
{
    // Without the flag, filling editJuliaX could run saveData(), which would overwrite juliaPoint
    // with the old content of editJuliaY before the loaded y is shown.
    m_loading = true;

    if (m_type.set == ZoruvorType::Julia) {
        m_ui->radioJulia->setChecked(true);
        setJuliaFieldsEnabled(true);
        m_ui->editJuliaX->setValue(m_type.juliaPoint.x());
        m_ui->editJuliaY->setValue(m_type.juliaPoint.y());
    } else if (m_type.set == ZoruvorType::Mandelbrot) {
        m_ui->radioMandelbrot->setChecked(true);
        setJuliaFieldsEnabled(false);
    }

    switch (m_type.formula) {
    case ZoruvorMath::Normal:
        m_ui->normalRadio->setChecked(true);
        break;
    case ZoruvorMath::Conjugate:
        m_ui->conjugateRadio->setChecked(true);
        break;
    case ZoruvorMath::Absolute:
        m_ui->absoluteRadio->setChecked(true);
        break;
    case ZoruvorMath::AbsoluteImaginary:
        m_ui->absoluteImaginaryRadio->setChecked(true);
        break;
    default:
        break;
    }

    // The value goes in under the range the spin box has now, the mode's
    // range after it; type keeps the loaded exponent until the next change.
    if (m_type.exponentMode == ZoruvorType::Real) {
        m_ui->fastMathCheckBox->setChecked(false);
        m_ui->exponentSpinBox->setValue(m_type.realExponent);
        // setChecked() does not run this slot, so it is called directly to set decimals, step and
        // range. Its calls of saveData() return at once while loading.
        on_fastMathCheckBox_clicked(false);
    } else if (m_type.exponentMode == ZoruvorType::Integer) {
        m_ui->fastMathCheckBox->setChecked(true);
        m_ui->exponentSpinBox->setValue(m_type.integerExponent);
        on_fastMathCheckBox_clicked(true);
    }

    m_loading = false;
}

// Reads the whole form on each change, whichever widget caused it. Values that do not apply stay
// as they were: juliaPoint under Mandelbrot, and the exponent field of the mode not in use.
void ZoruvorTypeDialog::saveData()
{
    if (m_loading)
        return;

    if (m_ui->radioMandelbrot->isChecked()) {
        m_type.set = ZoruvorType::Mandelbrot;
    } else if (m_ui->radioJulia->isChecked()) {
        m_type.set = ZoruvorType::Julia;
        m_type.juliaPoint = QPointF(m_ui->editJuliaX->value(), m_ui->editJuliaY->value());
    }

    if (m_ui->normalRadio->isChecked())
        m_type.formula = ZoruvorMath::Normal;
    else if (m_ui->conjugateRadio->isChecked())
        m_type.formula = ZoruvorMath::Conjugate;
    else if (m_ui->absoluteRadio->isChecked())
        m_type.formula = ZoruvorMath::Absolute;
    else if (m_ui->absoluteImaginaryRadio->isChecked())
        m_type.formula = ZoruvorMath::AbsoluteImaginary;

    const double value = m_ui->exponentSpinBox->value();
    if (m_ui->fastMathCheckBox->isChecked()) {
        m_type.exponentMode = ZoruvorType::Integer;
        // The checked box leaves the spin box without decimals, so the cast cuts nothing off.
        m_type.integerExponent = int(value);
    } else {
        m_type.exponentMode = ZoruvorType::Real;
        m_type.realExponent = value;
    }

    dataChanged();
}

void ZoruvorTypeDialog::dataChanged()
{
    QString exponent;
    if (m_type.exponentMode == ZoruvorType::Real)
        exponent = QString::number(m_type.realExponent, 'g', 4);
    else if (m_type.exponentMode == ZoruvorType::Integer)
        exponent = QString::number(m_type.integerExponent);

    m_ui->normalLabel->setText(ZoruvorModel::formula(ZoruvorMath::Normal, exponent));
    m_ui->conjugateLabel->setText(ZoruvorModel::formula(ZoruvorMath::Conjugate, exponent));
    m_ui->absoluteLabel->setText(ZoruvorModel::formula(ZoruvorMath::Absolute, exponent));
    m_ui->absoluteImaginaryLabel->setText(
        ZoruvorModel::formula(ZoruvorMath::AbsoluteImaginary, exponent));

    // Each change of type frames the preview anew, since a position chosen for one type need not
    // suit another.
    m_renderer->setParameters(m_type, ZoruvorUtils::defaultPosition(m_type));
}
