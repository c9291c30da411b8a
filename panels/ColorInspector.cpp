/*
 * Carries colour settings both ways between the controls and a ZoruvorModel. The model's change
 * signals load the controls; the sliders and check boxes write back at once, the gradient editor
 * through a single-shot timer that joins a burst of edits. m_loading stops the write-back while
 * the mapping controls are being filled, and flushGradient() hands over a waiting edit before
 * anything is stored or a preset dialog opens.
 */
#include "panels/ColorInspector.h"

#include "engine/ZoruvorModel.h"
#include "platform/Dialogs.h"
#include "ui_ColorInspector.h"

namespace {
// A burst of gradient edits reaches the model once, this long after the last.
constexpr int GradientDelayMs = 50;
} // namespace

// Shared by all panels and empty until set; calling an empty std::function throws, so the slots
// test them first.
ColorInspector::PresetDialogHook ColorInspector::openPresetDialog;
ColorInspector::PresetDialogHook ColorInspector::savePresetDialog;

ColorInspector::ColorInspector(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui_ColorInspector)
{
    // Also connects the on_<widget>_<signal> slots by name: renaming a widget or slot on one side
    // alone loses the connection without a compile error.
    m_ui->setupUi(this);
    // No model is set yet, so value changes caused by the new ranges are written nowhere.
    m_ui->sliderScale->setScaledRange(0.02, 0.2);
    m_ui->sliderOffset->setScaledRange(0, 1);
    m_gradientTimer.setSingleShot(true);
    connect(&m_gradientTimer, &QTimer::timeout, this, &ColorInspector::updateGradient);
}

// Defined here, where Ui_ColorInspector is a complete type, as its unique_ptr needs for deleting
// it.
ColorInspector::~ColorInspector() = default;

ZoruvorModel *ColorInspector::model() const
{
    return m_model;
}

void ColorInspector::setModel(ZoruvorModel *model)
{
    // Also keeps a model that is set twice from being connected twice.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (!model)
        return;
    connect(model, &ZoruvorModel::gradientChanged, this, &ColorInspector::gradientChanged);
    connect(model, &ZoruvorModel::colorMappingChanged, this, &ColorInspector::colorMappingChanged);
}

void ColorInspector::gradientChanged()
{
    if (!m_model)
        return;
    // The editor announces the new curves, which restarts the timer; its
    // write-back then equals the model's gradient and changes nothing.
    m_ui->gradientWidget->setGradient(m_model->gradient());
    updateButtons();
}

void ColorInspector::colorMappingChanged()
{
    if (!m_model)
        return;
    const ColorSettings mapping = m_model->colorMapping();
    // The sliders round to their positions; the model keeps the exact
    // values until the user moves a control.
    m_loading = true;
    // Without m_loading, the first control to change would write a mapping mixed from new and old
    // values into the model.
    m_ui->sliderScale->setScaledValue(mapping.scale);
    m_ui->sliderOffset->setScaledValue(mapping.offset);
    m_ui->checkMirrored->setChecked(mapping.mirrored);
    m_ui->checkReversed->setChecked(mapping.reversed);
    m_loading = false;
    updateButtons();
}

void ColorInspector::updateGradient()
{
    if (!m_model)
        return;
    m_model->setGradient(m_ui->gradientWidget->gradient());
    updateButtons();
}

void ColorInspector::flushGradient()
{
    // No running timer means that no edit is waiting.
    if (!m_gradientTimer.isActive())
        return;
    m_gradientTimer.stop();
    updateGradient();
}

void ColorInspector::on_gradientWidget_gradientChanged()
{
    // Starting again resets the wait: edits at 0, 30 and 60 ms lead to one write at 110 ms.
    m_gradientTimer.start(GradientDelayMs);
}

void ColorInspector::writeColorMapping()
{
    if (m_loading || !m_model)
        return;
    // Built from all four controls, so moving one of them also replaces the model's exact scale
    // and offset with the sliders' rounded values.
    ColorSettings mapping;
    mapping.mirrored = m_ui->checkMirrored->isChecked();
    mapping.reversed = m_ui->checkReversed->isChecked();
    mapping.scale = m_ui->sliderScale->scaledValue();
    mapping.offset = m_ui->sliderOffset->scaledValue();
    m_model->setColorMapping(mapping);
}

void ColorInspector::on_checkMirrored_toggled()
{
    writeColorMapping();
}

void ColorInspector::on_checkReversed_toggled()
{
    writeColorMapping();
}

void ColorInspector::on_sliderScale_valueChanged()
{
    writeColorMapping();
}

void ColorInspector::on_sliderOffset_valueChanged()
{
    writeColorMapping();
}

void ColorInspector::updateButtons()
{
    // With the settings equal to the stored defaults, or without a model, there is nothing to
    // restore or store.
    const bool differs = m_model && !m_model->hasDefaultColorSettings();
    m_ui->buttonRestore->setEnabled(differs);
    m_ui->buttonStore->setEnabled(differs);
}

void ColorInspector::on_buttonRestore_clicked()
{
    if (!m_model)
        return;
    // The model's change signals reload the controls and the buttons.
    m_model->loadDefaultColorSettings();
}

void ColorInspector::on_buttonStore_clicked()
{
    if (!m_model)
        return;
    const QMessageBox::StandardButton answer
        = ulk::Dialogs::warning(this, tr("Preset Color Schemes"),
            tr("Are you sure you want to save the current color settings as default scheme?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // The model is tested again because it may have gone away while the question was open.
    if (answer != QMessageBox::Yes || !m_model)
        return;
    // What is stored is what the editor shows, even within the delay.
    flushGradient();
    m_model->saveDefaultColorSettings();
    // The stored defaults have changed, so the comparison behind the buttons is made anew.
    updateButtons();
}

void ColorInspector::on_buttonLoad_clicked()
{
    if (!m_model || !openPresetDialog)
        return;
    // This also stops the timer, which could otherwise write the older edit while the dialog runs.
    flushGradient();
    openPresetDialog(this, m_model);
}

void ColorInspector::on_buttonSave_clicked()
{
    if (!m_model || !savePresetDialog)
        return;
    flushGradient();
    savePresetDialog(this, m_model);
}
