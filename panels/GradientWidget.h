#ifndef GRADIENTWIDGET_H
#define GRADIENTWIDGET_H

#include "engine/ZoruvorTypes.h"

#include <QWidget>

#include <memory>

namespace Ui {
class GradientWidget;
}

// The gradient editor: a preview strip over one curve editor per colour
// channel. Every edit of a curve updates the preview and is announced.
class GradientWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GradientWidget(QWidget *parent = nullptr);
    ~GradientWidget() override;

    Gradient gradient() const;
    // Sets the three curves in turn; each channel that really changes
    // announces itself, so this emits gradientChanged() zero to three times.
    void setGradient(const Gradient &gradient);

    void updateGradient();

signals:
    void gradientChanged();

private slots:
    void on_shadeRed_pointsChanged();
    void on_shadeGreen_pointsChanged();
    void on_shadeBlue_pointsChanged();

private:
    std::unique_ptr<Ui::GradientWidget> m_ui;
};

#endif // GRADIENTWIDGET_H
