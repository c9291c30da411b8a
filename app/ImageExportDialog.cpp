/*
 * Moves the export settings between the store, the form's controls and the members. init fills the
 * members key by key from the store or the caller's values and sets the controls; accept reads the
 * controls back, writes the store and closes. In between, the size list and the spin boxes follow
 * each other, and each direction blocks the other's signals so that a change does not echo back.
 */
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
    // Null without a settings service: reads then give an invalid variant and writes are dropped.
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
    , m_ui(std::make_unique<Ui::ImageExportDialog>())
{
    // setupUi connects the on_ slots by name, so a renamed slot still compiles but loses its
    // signal.
    m_ui->setupUi(this);
    setProperty("styleable", true);
    m_ui->spinWidth->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ui->spinHeight->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ui->sliderDepth->setScaledRange(1.5, 3.5);
    m_ui->sliderDetail->setScaledRange(3.0, 0.0);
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
    // Stored values pass through the document's bounds; the caller's are taken as they are.
    m_generatorSettings = storedGenerator.isValid()
        ? ZoruvorDocument::boundedCalculationSettings(storedGenerator.value<CalculationSettings>())
        : calculation;
    const QVariant storedView = storedValue(ViewKey);
    m_viewSettings = storedView.isValid() ? storedView.value<RenderSettings>() : view;

    // Called directly, so that the spin boxes hold the size even if selecting the row emits
    // nothing.
    on_sizeComboBox_photoFormatChanged(m_imageSize);
    m_ui->sizeComboBox->setCurrentPhotoFormat(m_imageSize);

    m_ui->sliderDepth->setScaledValue(m_generatorSettings.depth);
    m_ui->sliderDetail->setScaledValue(m_generatorSettings.detail);
    // The buttons in the order of the levels, None to High.
    QRadioButton *const buttons[]
        = {m_ui->radioAANone, m_ui->radioAALow, m_ui->radioAAMedium, m_ui->radioAAHigh};
    // The level serves as an index, so one outside None to High must not reach the array; the
    // form's own choice then stays checked.
    const int level = m_viewSettings.antiAliasing;
    if (level >= int(AntiAliasing::None) && level <= int(AntiAliasing::High))
        buttons[level]->setChecked(true);
}

void ImageExportDialog::accept()
{
    m_imageSize = QSize(m_ui->spinWidth->value(), m_ui->spinHeight->value());
    storeValue(SizeKey, m_imageSize);

    // Whatever else the two settings structures hold keeps its value from init and is stored with
    // them.
    m_generatorSettings.depth = m_ui->sliderDepth->scaledValue();
    m_generatorSettings.detail = m_ui->sliderDetail->scaledValue();
    storeValue(GeneratorKey, QVariant::fromValue(m_generatorSettings));

    // With no button checked, the level from init stays.
    if (m_ui->radioAANone->isChecked())
        m_viewSettings.antiAliasing = int(AntiAliasing::None);
    else if (m_ui->radioAALow->isChecked())
        m_viewSettings.antiAliasing = int(AntiAliasing::Low);
    else if (m_ui->radioAAMedium->isChecked())
        m_viewSettings.antiAliasing = int(AntiAliasing::Medium);
    else if (m_ui->radioAAHigh->isChecked())
        m_viewSettings.antiAliasing = int(AntiAliasing::High);
    storeValue(ViewKey, QVariant::fromValue(m_viewSettings));

    StyledDialog::accept();
}

void ImageExportDialog::on_sizeComboBox_photoFormatChanged(QSize size)
{
    // 1920 x 1080 is a real format and fills the boxes; 0 x 0 and the invalid -1 x -1 take the
    // other branch.
    if (size.width() >= 0 && size.height() >= 0 && !(size.width() == 0 && size.height() == 0)) {
        m_ui->spinWidth->setEnabled(true);
        m_ui->spinHeight->setEnabled(true);
        // Unblocked, the first setValue would report the new width with the old height and select
        // another row.
        const QSignalBlocker blockWidth(m_ui->spinWidth);
        const QSignalBlocker blockHeight(m_ui->spinHeight);
        m_ui->spinWidth->setValue(size.width());
        m_ui->spinHeight->setValue(size.height());
    } else {
        // "Custom": the typed values stay and can be edited.
        const bool custom = m_ui->sizeComboBox->currentIndex() == 0;
        m_ui->spinWidth->setEnabled(custom);
        m_ui->spinHeight->setEnabled(custom);
    }
}

void ImageExportDialog::on_spinWidth_valueChanged(int width)
{
    // The new width comes from the argument, the other side from its box.
    selectMatchingFormat(QSize(width, m_ui->spinHeight->value()));
}

void ImageExportDialog::on_spinHeight_valueChanged(int height)
{
    selectMatchingFormat(QSize(m_ui->spinWidth->value(), height));
}

void ImageExportDialog::selectMatchingFormat(const QSize &size)
{
    // Blocked, so that the chosen row does not write the spin boxes back.
    const QSignalBlocker block(m_ui->sizeComboBox);
    m_ui->sizeComboBox->setCurrentPhotoFormat(size);
}
