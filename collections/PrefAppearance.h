#ifndef PREFAPPEARANCE_H
#define PREFAPPEARANCE_H

#include "platform/PreferencesPage.h"

#include <QSize>
#include <QWidget>

#include <memory>

class Ui_PrefAppearance;

// The Appearance page: the default image size and background colour of new
// documents, and a reset of the stored default colour settings to the
// built-in ones.
class PrefAppearance : public QWidget, public ulk::PreferencesPage
{
    Q_OBJECT

public:
    explicit PrefAppearance(QWidget *parent);
    ~PrefAppearance() override;

    QString name() const override;
    QString tooltip() const override;
    QIcon icon() const override;
    void init() override;
    // Stores the size and the colour. Always true.
    bool apply() override;

signals:
    // Sent with true as soon as Factory Reset has stored the built-in
    // colour settings.
    void notifySettingsApplied(bool updateColorSettings);

private slots:
    void on_resetColorPresetsButton_clicked();
    void on_sizeComboBox_photoFormatChanged(QSize size);
    void on_widthSpinBox_valueChanged(int width);
    void on_heightSpinBox_valueChanged(int height);

private:
    void selectPreset(const QSize &size);

    std::unique_ptr<Ui_PrefAppearance> m_ui;
};

#endif // PREFAPPEARANCE_H
