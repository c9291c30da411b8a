/*
 * Joins three shade editors, one per channel, into one Gradient: a change in any of them rebuilds
 * the whole gradient from all three, refreshes the displayed stops and then emits gradientChanged.
 */
#include "panels/GradientWidget.h"

#include "engine/Colouring.h"
#include "ui_GradientWidget.h"

GradientWidget::GradientWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::GradientWidget)
{
    // setupUi also connects the on_..._pointsChanged slots by name, so renaming a shade widget or
    // its slot alone would break the link. The shade widgets exist from here on.
    m_ui->setupUi(this);
    m_ui->shadeRed->setShadeColor(QColor(255, 0, 0));
    m_ui->shadeGreen->setShadeColor(QColor(0, 255, 0));
    m_ui->shadeBlue->setShadeColor(QColor(0, 0, 255));
}

GradientWidget::~GradientWidget() = default;

Gradient GradientWidget::gradient() const
{
    Gradient result;
    result.red = m_ui->shadeRed->points();
    result.green = m_ui->shadeGreen->points();
    result.blue = m_ui->shadeBlue->points();
    return result;
}

void GradientWidget::setGradient(const Gradient &gradient)
{
    m_ui->shadeRed->setPoints(gradient.red);
    m_ui->shadeGreen->setPoints(gradient.green);
    m_ui->shadeBlue->setPoints(gradient.blue);
}

void GradientWidget::updateGradient()
{
    m_ui->gradient->setGradientStops(ZoruvorUtils::calculateGradientStops(gradient()));
    emit gradientChanged();
}

void GradientWidget::on_shadeRed_pointsChanged()
{
    updateGradient();
}

void GradientWidget::on_shadeGreen_pointsChanged()
{
    updateGradient();
}

void GradientWidget::on_shadeBlue_pointsChanged()
{
    updateGradient();
}
