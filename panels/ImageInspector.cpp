#include "panels/ImageInspector.h"

#include "engine/ZoruvorModel.h"
#include "platform/Dialogs.h"
#include "ui_ImageInspector.h"

#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleFactory>

namespace {
// A burst of colour changes reaches the model once, this long after the last.
constexpr int BackgroundDelayMs = 50;
// The size box's row that stands for a typed size.
constexpr int CustomRow = 0;
} // namespace

ImageInspector::ImageInspector(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui_ImageInspector)
{
    m_ui->setupUi(this);
    m_ui->width->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ui->height->setAttribute(Qt::WA_MacShowFocusRect, false);

    // The size box keeps a plain look of its own whatever the platform style.
    m_formatStyle = QStyleFactory::create(QStringLiteral("Fusion"));
    if (m_formatStyle) {
        m_formatStyle->setParent(this);
        m_ui->imageFormat->setStyle(m_formatStyle);
    }

    m_ui->sliderDepth->setScaledRange(1.5, 3.5);
    m_ui->sliderDetail->setScaledRange(3, 0);
    m_backgroundTimer.setSingleShot(true);
    connect(&m_backgroundTimer, &QTimer::timeout, this, &ImageInspector::updateBackground);
}

ImageInspector::~ImageInspector() = default;

ZoruvorModel *ImageInspector::model() const
{
    return m_model;
}

void ImageInspector::setModel(ZoruvorModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (!model)
        return;
    connect(model, &ZoruvorModel::generatorSettingsChanged, this,
        &ImageInspector::generatorSettingsChanged);
    connect(model, &ZoruvorModel::viewSettingsChanged, this, &ImageInspector::viewSettingsChanged);
    connect(model, &ZoruvorModel::viewModeChanged, this, &ImageInspector::viewModeChanged);
    connect(model, &ZoruvorModel::zoruvorSizeChanged, this, &ImageInspector::zoruvorSizeChanged);
    connect(model, &ZoruvorModel::backgroundColorChanged, this,
        &ImageInspector::backgroundColorChanged);

    const QSize size = model->zoruvorSize();
    on_imageFormat_photoFormatChanged(size);
    m_ui->imageFormat->setCurrentPhotoFormat(size);
}

// Answers from the model.

void ImageInspector::generatorSettingsChanged()
{
    if (!m_model)
        return;
    const CalculationSettings settings = m_model->generatorSettings();
    m_loading = true;
    m_ui->sliderDepth->setScaledValue(settings.depth);
    m_ui->sliderDetail->setScaledValue(settings.detail);
    m_loading = false;
    updateButtons();
}

void ImageInspector::viewSettingsChanged()
{
    if (!m_model)
        return;
    m_loading = true;
    // The buttons in the order of the levels, None to High. A level no button stands for leaves the
    // buttons as they are.
    QRadioButton *const buttons[]
        = {m_ui->radioAANone, m_ui->radioAALow, m_ui->radioAAMedium, m_ui->radioAAHigh};
    const int level = m_model->viewSettings().antiAliasing;
    if (level >= int(AntiAliasing::None) && level <= int(AntiAliasing::High))
        buttons[level]->setChecked(true);
    m_loading = false;
    updateButtons();
}

void ImageInspector::viewModeChanged()
{
    if (!m_model)
        return;
    const bool enable = m_model->viewMode() == ZoruvorModel::StandardViewMode;
    m_ui->radioAANone->setEnabled(enable);
    m_ui->radioAALow->setEnabled(enable);
    m_ui->radioAAMedium->setEnabled(enable);
    m_ui->radioAAHigh->setEnabled(enable);
}

void ImageInspector::zoruvorSizeChanged(QSize size)
{
    {
        const QSignalBlocker blockWidth(m_ui->width);
        const QSignalBlocker blockHeight(m_ui->height);
        m_ui->width->setValue(size.width());
        m_ui->height->setValue(size.height());
    }
    {
        const QSignalBlocker blockFormat(m_ui->imageFormat);
        m_ui->imageFormat->setCurrentPhotoFormat(size);
    }
    updateButtons();
}

void ImageInspector::backgroundColorChanged()
{
    if (!m_model)
        return;
    // The triangle holds 8-bit RGB: what it announces while it takes the
    // model's colour is no change of the user's, and writing it back would
    // turn an HSV or 16-bit colour of the document into another one.
    m_backgroundTimer.stop();
    m_loadingBackground = true;
    m_ui->backgroundColor->setColor(m_model->backgroundColor());
    m_loadingBackground = false;
    updateButtons();
}

void ImageInspector::updateBackground()
{
    if (!m_model)
        return;
    m_model->setBackgroundColor(m_ui->backgroundColor->color());
    updateButtons();
}

void ImageInspector::flushBackground()
{
    if (!m_backgroundTimer.isActive())
        return;
    m_backgroundTimer.stop();
    updateBackground();
}

// Answers to the form.

void ImageInspector::on_imageFormat_photoFormatChanged(QSize size)
{
    const bool isPreset
        = size.width() >= 0 && size.height() >= 0 && (size.width() != 0 || size.height() != 0);
    if (isPreset) {
        m_ui->width->setEnabled(true);
        m_ui->height->setEnabled(true);
        // The model's announcement of the size finds the fields set already;
        // they must not write the size back as a typed one meanwhile.
        const QSignalBlocker blockWidth(m_ui->width);
        const QSignalBlocker blockHeight(m_ui->height);
        m_ui->width->setValue(size.width());
        m_ui->height->setValue(size.height());
        if (m_model)
            m_model->setZoruvorSize(size);
        return;
    }
    const bool custom = m_ui->imageFormat->currentIndex() == CustomRow;
    m_ui->width->setEnabled(custom);
    m_ui->height->setEnabled(custom);
    if (custom && m_model)
        m_model->setZoruvorSize(QSize(m_ui->width->value(), m_ui->height->value()));
}

void ImageInspector::applyTypedSize(const QSize &size)
{
    {
        // Showing the matching row is not choosing it.
        const QSignalBlocker blockFormat(m_ui->imageFormat);
        m_ui->imageFormat->setCurrentPhotoFormat(size);
    }
    if (m_model)
        m_model->setZoruvorSize(size);
}

void ImageInspector::on_width_valueChanged(int width)
{
    applyTypedSize(QSize(width, m_ui->height->value()));
}

void ImageInspector::on_height_valueChanged(int height)
{
    applyTypedSize(QSize(m_ui->width->value(), height));
}

void ImageInspector::writeGeneratorSettings()
{
    if (m_loading || !m_model)
        return;
    CalculationSettings settings;
    settings.depth = m_ui->sliderDepth->scaledValue();
    settings.detail = m_ui->sliderDetail->scaledValue();
    m_model->setGeneratorSettings(settings);
}

void ImageInspector::on_sliderDepth_valueChanged()
{
    writeGeneratorSettings();
}

void ImageInspector::on_sliderDetail_valueChanged()
{
    writeGeneratorSettings();
}

void ImageInspector::writeAntiAliasing(int level)
{
    if (m_loading || !m_model)
        return;
    // Only the level changes; the fields that drawing does not read are
    // carried as they are.
    RenderSettings settings = m_model->viewSettings();
    settings.antiAliasing = level;
    m_model->setViewSettings(settings);
}

void ImageInspector::on_radioAANone_clicked()
{
    writeAntiAliasing(int(AntiAliasing::None));
}

void ImageInspector::on_radioAALow_clicked()
{
    writeAntiAliasing(int(AntiAliasing::Low));
}

void ImageInspector::on_radioAAMedium_clicked()
{
    writeAntiAliasing(int(AntiAliasing::Medium));
}

void ImageInspector::on_radioAAHigh_clicked()
{
    writeAntiAliasing(int(AntiAliasing::High));
}

void ImageInspector::on_backgroundColor_colorChanged(QColor)
{
    if (!m_loadingBackground)
        m_backgroundTimer.start(BackgroundDelayMs);
}

// Default settings.

void ImageInspector::updateButtons()
{
    // Asked in this order, stopping at the first that differs.
    const bool differs = m_model
        && !(m_model->hasDefaultGeneratorSettings() && m_model->hasDefaultViewSettings()
            && m_model->hasDefaultZoruvorSize() && m_model->hasDefaultImageBackground());
    m_ui->buttonRestore->setEnabled(differs);
    m_ui->buttonStore->setEnabled(differs);
}

void ImageInspector::on_buttonRestore_clicked()
{
    if (!m_model)
        return;
    // The model's change signals reload the controls; the size, always
    // announced, comes last and updates the buttons.
    m_model->loadDefaultGeneratorSettings();
    m_model->loadDefaultViewSettings();
    m_model->loadDefaultImageBackground();
    m_model->loadDefaultZoruvorSize();
}

void ImageInspector::on_buttonStore_clicked()
{
    if (!m_model)
        return;
    const QMessageBox::StandardButton answer = ulk::Dialogs::warning(this, tr("Default Settings"),
        tr("Are you sure you want to store the current settings as the default settings?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes || !m_model)
        return;
    // What is stored is what the triangle shows, even within the delay.
    flushBackground();
    m_model->saveDefaultGeneratorSettings();
    m_model->saveDefaultViewSettings();
    m_model->saveDefaultImageBackground();
    m_model->saveDefaultZoruvorSize();
    updateButtons();
}
