/*
 * Edits the default image size and background colour and can put the built-in colour settings
 * back. The size is held twice, as a preset in the combo box and as numbers in two spin boxes;
 * each side updates the other with the target's signals blocked, so a change makes one trip and
 * stops. init() has to run before apply(), which stores whatever the spin boxes and the colour
 * well hold. The reset does not wait for apply(): it writes to the settings at once.
 */
#include "collections/PrefAppearance.h"

#include "collections/PreferenceMessageBox.h"
#include "engine/Colouring.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "engine/ZoruvorTypes.h"

#include "ui_PrefAppearance.h"

#include <QSignalBlocker>

namespace {
const QString GradientKey = QStringLiteral("Gradient");
const QString ColorSettingsKey = QStringLiteral("ColorSettings");
} // namespace

PrefAppearance::PrefAppearance(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui_PrefAppearance)
{
    m_ui->setupUi(this);
}

PrefAppearance::~PrefAppearance() = default;

QString PrefAppearance::name() const
{
    return tr("Appearance");
}

QString PrefAppearance::tooltip() const
{
    return tr("Appearance settings.");
}

QIcon PrefAppearance::icon() const
{
    return QIcon(QStringLiteral(":/preferences/appearance.png"));
}

void PrefAppearance::init()
{
    const ZoruvorSettings *settings = ZoruvorServices::settings();
    const QSize size = settings ? settings->zoruvorSize() : QSize(800, 600);
    // Called directly, so the spin boxes hold the size even if selecting it in the combo box sends
    // no signal.
    on_sizeComboBox_photoFormatChanged(size);
    m_ui->sizeComboBox->setCurrentPhotoFormat(size);
    m_ui->backgroundColorWell->setColor(settings ? settings->backgroundColor() : QColor(Qt::black));
}

bool PrefAppearance::apply()
{
    if (ZoruvorSettings *settings = ZoruvorServices::settings()) {
        settings->setZoruvorSize(QSize(m_ui->widthSpinBox->value(), m_ui->heightSpinBox->value()));
        settings->setBackgroundColor(m_ui->backgroundColorWell->color());
    }
    return true;
}

void PrefAppearance::on_resetColorPresetsButton_clicked()
{
    const QMessageBox::StandardButton answer = runPreferenceMessageBox(this, tr("Factory Preset"),
        tr("Are you sure you want to restore the default color settings?"),
        tr("This cannot be undone."), QMessageBox::Yes | QMessageBox::No);
    // This also catches the Cancel returned when the page went while the box was open; no member
    // may be touched after that.
    if (answer != QMessageBox::Yes)
        return;
    if (ZoruvorSettings *settings = ZoruvorServices::settings()) {
        settings->setValue(GradientKey, QVariant::fromValue(ZoruvorUtils::defaultGradient()));
        settings->setValue(
            ColorSettingsKey, QVariant::fromValue(ZoruvorUtils::defaultColorMapping()));
    }
    emit notifySettingsApplied(true);
}

void PrefAppearance::on_sizeComboBox_photoFormatChanged(QSize size)
{
    // 800 x 600 passes, and so does 0 x 600; 0 x 0 or a negative side, as in an invalid QSize,
    // counts as no size.
    if (size.width() >= 0 && size.height() >= 0 && !(size.width() == 0 && size.height() == 0)) {
        m_ui->widthSpinBox->setEnabled(true);
        m_ui->heightSpinBox->setEnabled(true);
        // Going from 800 x 600 to 1024 x 768, the first setValue() would otherwise report 1024 x
        // 600 and select a preset for that half-changed pair.
        const QSignalBlocker blockWidth(m_ui->widthSpinBox);
        const QSignalBlocker blockHeight(m_ui->heightSpinBox);
        m_ui->widthSpinBox->setValue(size.width());
        m_ui->heightSpinBox->setValue(size.height());
        return;
    }
    // "Custom" announces no size: the spin boxes are the user's to set.
    const bool custom = m_ui->sizeComboBox->currentIndex() == 0;
    m_ui->widthSpinBox->setEnabled(custom);
    m_ui->heightSpinBox->setEnabled(custom);
}

void PrefAppearance::on_widthSpinBox_valueChanged(int width)
{
    selectPreset(QSize(width, m_ui->heightSpinBox->value()));
}

void PrefAppearance::on_heightSpinBox_valueChanged(int height)
{
    selectPreset(QSize(m_ui->widthSpinBox->value(), height));
}

void PrefAppearance::selectPreset(const QSize &size)
{
    // Unblocked, the combo box could call back and change or disable the spin box the user is
    // typing in.
    const QSignalBlocker block(m_ui->sizeComboBox);
    m_ui->sizeComboBox->setCurrentPhotoFormat(size);
}
