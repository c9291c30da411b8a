#include "app/ImageExportDialog.h"

#include "engine/ZoruvorDocument.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"

#include "ui_ImageExportDialog.h"

#include <QRadioButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QVariant>

namespace {
const char *const SizeKey = "export/size";
const char *const GeneratorKey = "export/generator";
const char *const ViewKey = "export/view";

// The export keys live at the top level of the store, not in "MainSettings".
QSettings *store()
{
    ZoruvorSettings *settings = ZoruvorServices::settings();
    return settings ? settings->settings() : nullptr;
}

QVariant storedValue(const char *key)
{
    QSettings *settings = store();
    return settings ? settings->value(QLatin1String(key)) : QVariant();
}

void storeValue(const char *key, const QVariant &value)
{
    if (QSettings *settings = store())
        settings->setValue(QLatin1String(key), value);
}
} // namespace

ImageExportDialog::ImageExportDialog(QWidget *parent)
    : StyledDialog(parent)
    , ui(std::make_unique<Ui::ImageExportDialog>())
{
    ui->setupUi(this);
    setProperty("styleable", true);
    ui->spinWidth->setAttribute(Qt::WA_MacShowFocusRect, false);
    ui->spinHeight->setAttribute(Qt::WA_MacShowFocusRect, false);
    ui->sliderDepth->setScaledRange(1.5, 3.5);
    ui->sliderDetail->setScaledRange(3.0, 0.0);
}

ImageExportDialog::~ImageExportDialog() = default;

void ImageExportDialog::init(
    const QSize &size, const CalculationSettings &calculation, const RenderSettings &view)
{
    // A stored value that is present but of the wrong type reads as an
    // invalid size or as zeros, as the field types' defaults.
    const QVariant storedSize = storedValue(SizeKey);
    m_imageSize = storedSize.isValid() ? storedSize.toSize() : size;
    const QVariant storedGenerator = storedValue(GeneratorKey);
    m_generatorSettings = storedGenerator.isValid()
        ? ZoruvorDocument::boundedCalculationSettings(storedGenerator.value<CalculationSettings>())
        : calculation;
    const QVariant storedView = storedValue(ViewKey);
    m_viewSettings = storedView.isValid() ? storedView.value<RenderSettings>() : view;

    on_sizeComboBox_photoFormatChanged(m_imageSize);
    ui->sizeComboBox->setCurrentPhotoFormat(m_imageSize);

    ui->sliderDepth->setScaledValue(m_generatorSettings.depth);
    ui->sliderDetail->setScaledValue(m_generatorSettings.detail);
    // The buttons in the order of the levels, None to High.
    QRadioButton *const buttons[]
        = {ui->radioAANone, ui->radioAALow, ui->radioAAMedium, ui->radioAAHigh};
    const int level = m_viewSettings.antiAliasing;
    if (level >= int(AntiAliasing::None) && level <= int(AntiAliasing::High))
        buttons[level]->setChecked(true);
}

void ImageExportDialog::accept()
{
    m_imageSize = QSize(ui->spinWidth->value(), ui->spinHeight->value());
    storeValue(SizeKey, m_imageSize);

    m_generatorSettings.depth = ui->sliderDepth->scaledValue();
    m_generatorSettings.detail = ui->sliderDetail->scaledValue();
    storeValue(GeneratorKey, QVariant::fromValue(m_generatorSettings));

    if (ui->radioAANone->isChecked())
        m_viewSettings.antiAliasing = int(AntiAliasing::None);
    else if (ui->radioAALow->isChecked())
        m_viewSettings.antiAliasing = int(AntiAliasing::Low);
    else if (ui->radioAAMedium->isChecked())
        m_viewSettings.antiAliasing = int(AntiAliasing::Medium);
    else if (ui->radioAAHigh->isChecked())
        m_viewSettings.antiAliasing = int(AntiAliasing::High);
    storeValue(ViewKey, QVariant::fromValue(m_viewSettings));

    StyledDialog::accept();
}

void ImageExportDialog::on_sizeComboBox_photoFormatChanged(QSize size)
{
    if (size.width() >= 0 && size.height() >= 0 && !(size.width() == 0 && size.height() == 0)) {
        ui->spinWidth->setEnabled(true);
        ui->spinHeight->setEnabled(true);
        const QSignalBlocker blockWidth(ui->spinWidth);
        const QSignalBlocker blockHeight(ui->spinHeight);
        ui->spinWidth->setValue(size.width());
        ui->spinHeight->setValue(size.height());
    } else {
        // "Custom": the typed values stay and can be edited.
        const bool custom = ui->sizeComboBox->currentIndex() == 0;
        ui->spinWidth->setEnabled(custom);
        ui->spinHeight->setEnabled(custom);
    }
}

void ImageExportDialog::on_spinWidth_valueChanged(int width)
{
    selectMatchingFormat(QSize(width, ui->spinHeight->value()));
}

void ImageExportDialog::on_spinHeight_valueChanged(int height)
{
    selectMatchingFormat(QSize(ui->spinWidth->value(), height));
}

void ImageExportDialog::selectMatchingFormat(const QSize &size)
{
    // Blocked, so that the chosen row does not write the spin boxes back.
    const QSignalBlocker block(ui->sizeComboBox);
    ui->sizeComboBox->setCurrentPhotoFormat(size);
}
