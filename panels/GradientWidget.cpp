#include "panels/GradientWidget.h"

#include "engine/Colouring.h"
#include "ui_GradientWidget.h"

GradientWidget::GradientWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::GradientWidget)
{
    ui->setupUi(this);
    ui->shadeRed->setShadeColor(QColor(255, 0, 0));
    ui->shadeGreen->setShadeColor(QColor(0, 255, 0));
    ui->shadeBlue->setShadeColor(QColor(0, 0, 255));
}

GradientWidget::~GradientWidget() = default;

Gradient GradientWidget::gradient() const
{
    Gradient result;
    result.red = ui->shadeRed->points();
    result.green = ui->shadeGreen->points();
    result.blue = ui->shadeBlue->points();
    return result;
}

void GradientWidget::setGradient(const Gradient &gradient)
{
    ui->shadeRed->setPoints(gradient.red);
    ui->shadeGreen->setPoints(gradient.green);
    ui->shadeBlue->setPoints(gradient.blue);
}

void GradientWidget::updateGradient()
{
    ui->gradient->setGradientStops(ZoruvorUtils::calculateGradientStops(gradient()));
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
