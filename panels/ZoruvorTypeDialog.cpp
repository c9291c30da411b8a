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

ZoruvorTypeDialog::PreviewViewFactory &previewViewFactory()
{
    static ZoruvorTypeDialog::PreviewViewFactory factory;
    return factory;
}

} // namespace

void ZoruvorTypeDialog::setPreviewViewFactory(PreviewViewFactory factory)
{
    previewViewFactory() = std::move(factory);
}

int ZoruvorTypeDialog::run(QWidget *parent, ZoruvorModel *model)
{
    const QPointer<ZoruvorModel> target(model);
    ZoruvorType type;
    Position position;
    const int result
        = ulk::Dialogs::run(new ZoruvorTypeDialog(parent, model), [&](ZoruvorTypeDialog &dialog) {
              type = dialog.zoruvorType();
              position = dialog.position();
          });
    if (result == QDialog::Accepted && target)
        target->setParameters(type, position);
    return result;
}

ZoruvorTypeDialog::ZoruvorTypeDialog(QWidget *parent, const ZoruvorModel *model)
    : ulk::CustomStyledDialog(parent, false)
    , ui(new Ui::ZoruvorTypeDialog)
{
    setProperty("styleable", true);
    ui->setupUi(this);

    connect(ui->normalLabel, &ClickLabel::clicked, this, &ZoruvorTypeDialog::onNormalLabelClicked);
    connect(
        ui->conjugateLabel, &ClickLabel::clicked, this, &ZoruvorTypeDialog::onConjugatLabelClicked);
    connect(
        ui->absoluteLabel, &ClickLabel::clicked, this, &ZoruvorTypeDialog::onAbsoluteLabelClicked);
    connect(ui->absoluteImaginaryLabel, &ClickLabel::clicked, this,
        &ZoruvorTypeDialog::onAbsoluteImaginaryLabelClicked);

    for (QWidget *widget : std::initializer_list<QWidget *> {ui->normalRadio, ui->conjugateRadio,
             ui->absoluteRadio, ui->absoluteImaginaryRadio, ui->exponentSpinBox,
             ui->radioMandelbrot, ui->radioJulia, ui->editJuliaX, ui->editJuliaY})
        widget->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Numbers read and shown the same way as in the Julia fields and the
    // formula texts, whatever the user's locale.
    ui->exponentSpinBox->setLocale(QLocale::c());

    // The preview, on a renderer of its own that the work queue runs before
    // the interactive views.
    renderer = new ZoruvorRenderer(this);
    auto *viewLayout = new QVBoxLayout(ui->viewContainer);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    QWidget *viewWidget = nullptr;
    if (const PreviewViewFactory &factory = previewViewFactory())
        viewWidget = factory(ui->viewContainer, renderer);
    ZoruvorView *view = dynamic_cast<ZoruvorView *>(viewWidget);
    if (!view) {
        delete viewWidget;
        auto *plain = new PlainPreviewView(ui->viewContainer);
        viewWidget = plain;
        view = plain;
    }
    viewLayout->addWidget(viewWidget);
    renderer->setView(view);
    renderer->setPriority(1);

    // Coloured and calculated like the document; colour cycling stays out.
    if (model) {
        renderer->setColorSettings(
            model->gradient(), model->backgroundColor(), model->colorMapping());
        renderer->setGeneratorSettings(model->generatorSettings());
        renderer->setViewSettings(model->viewSettings());
        if (model->zoruvorType() != type) {
            type = model->zoruvorType();
            loadData();
            dataChanged();
        }
    }

    renderer->setEnabled(true);
}

ZoruvorTypeDialog::~ZoruvorTypeDialog()
{
    // The preview's calculation ends while the view it draws into is whole.
    delete renderer;
    renderer = nullptr;
}

Position ZoruvorTypeDialog::position() const
{
    return ZoruvorUtils::defaultPosition(type);
}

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

void ZoruvorTypeDialog::on_exponentSpinBox_valueChanged(double)
{
    saveData();
}

void ZoruvorTypeDialog::on_fastMathCheckBox_clicked(bool on)
{
    // Each step may round or clamp the value, which reaches saveData()
    // through valueChanged; the order keeps a real 7.3 a whole 6.
    QDoubleSpinBox *spin = ui->exponentSpinBox;
    if (on) {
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

void ZoruvorTypeDialog::onNormalLabelClicked()
{
    ui->normalRadio->setChecked(true);
    saveData();
}

void ZoruvorTypeDialog::onConjugatLabelClicked()
{
    ui->conjugateRadio->setChecked(true);
    saveData();
}

void ZoruvorTypeDialog::onAbsoluteLabelClicked()
{
    ui->absoluteRadio->setChecked(true);
    saveData();
}

void ZoruvorTypeDialog::onAbsoluteImaginaryLabelClicked()
{
    ui->absoluteImaginaryRadio->setChecked(true);
    saveData();
}

void ZoruvorTypeDialog::setJuliaFieldsEnabled(bool enabled)
{
    ui->editJuliaX->setEnabled(enabled);
    ui->editJuliaY->setEnabled(enabled);
}

void ZoruvorTypeDialog::loadData()
{
    loading = true;

    if (type.set == ZoruvorType::Julia) {
        ui->radioJulia->setChecked(true);
        setJuliaFieldsEnabled(true);
        ui->editJuliaX->setValue(type.juliaPoint.x());
        ui->editJuliaY->setValue(type.juliaPoint.y());
    } else if (type.set == ZoruvorType::Mandelbrot) {
        ui->radioMandelbrot->setChecked(true);
        setJuliaFieldsEnabled(false);
    }

    switch (type.formula) {
    case ZoruvorMath::Normal:
        ui->normalRadio->setChecked(true);
        break;
    case ZoruvorMath::Conjugate:
        ui->conjugateRadio->setChecked(true);
        break;
    case ZoruvorMath::Absolute:
        ui->absoluteRadio->setChecked(true);
        break;
    case ZoruvorMath::AbsoluteImaginary:
        ui->absoluteImaginaryRadio->setChecked(true);
        break;
    default:
        break;
    }

    // The value goes in under the range the spin box has now, the mode's
    // range after it; type keeps the loaded exponent until the next change.
    if (type.exponentMode == ZoruvorType::Real) {
        ui->fastMathCheckBox->setChecked(false);
        ui->exponentSpinBox->setValue(type.realExponent);
        on_fastMathCheckBox_clicked(false);
    } else if (type.exponentMode == ZoruvorType::Integer) {
        ui->fastMathCheckBox->setChecked(true);
        ui->exponentSpinBox->setValue(type.integerExponent);
        on_fastMathCheckBox_clicked(true);
    }

    loading = false;
}

void ZoruvorTypeDialog::saveData()
{
    if (loading)
        return;

    if (ui->radioMandelbrot->isChecked()) {
        type.set = ZoruvorType::Mandelbrot;
    } else if (ui->radioJulia->isChecked()) {
        type.set = ZoruvorType::Julia;
        type.juliaPoint = QPointF(ui->editJuliaX->value(), ui->editJuliaY->value());
    }

    if (ui->normalRadio->isChecked())
        type.formula = ZoruvorMath::Normal;
    else if (ui->conjugateRadio->isChecked())
        type.formula = ZoruvorMath::Conjugate;
    else if (ui->absoluteRadio->isChecked())
        type.formula = ZoruvorMath::Absolute;
    else if (ui->absoluteImaginaryRadio->isChecked())
        type.formula = ZoruvorMath::AbsoluteImaginary;

    const double value = ui->exponentSpinBox->value();
    if (ui->fastMathCheckBox->isChecked()) {
        type.exponentMode = ZoruvorType::Integer;
        type.integerExponent = int(value);
    } else {
        type.exponentMode = ZoruvorType::Real;
        type.realExponent = value;
    }

    dataChanged();
}

void ZoruvorTypeDialog::dataChanged()
{
    QString exponent;
    if (type.exponentMode == ZoruvorType::Real)
        exponent = QString::number(type.realExponent, 'g', 4);
    else if (type.exponentMode == ZoruvorType::Integer)
        exponent = QString::number(type.integerExponent);

    ui->normalLabel->setText(ZoruvorModel::formula(ZoruvorMath::Normal, exponent));
    ui->conjugateLabel->setText(ZoruvorModel::formula(ZoruvorMath::Conjugate, exponent));
    ui->absoluteLabel->setText(ZoruvorModel::formula(ZoruvorMath::Absolute, exponent));
    ui->absoluteImaginaryLabel->setText(
        ZoruvorModel::formula(ZoruvorMath::AbsoluteImaginary, exponent));

    renderer->setParameters(type, ZoruvorUtils::defaultPosition(type));
}
