#ifndef COLORPRESETOPENDIALOG_H
#define COLORPRESETOPENDIALOG_H

#include "platform/CustomStyledDialog.h"

#include <QPointer>

#include <memory>

class QAbstractButton;
class Ui_ColorPresetOpenDialog;
class ZoruvorModel;

// "Load Preset": the built-in and the user's colour presets on two tabs;
// Apply and OK give the chosen preset's gradient, background colour and
// colour mapping to the document. The user's presets can be renamed and
// deleted here; the built-in ones cannot.
class ColorPresetOpenDialog : public ulk::CustomStyledDialog
{
    Q_OBJECT

public:
    // runCollectionDialog() for this dialog.
    static int run(QWidget *parent, ZoruvorModel *model);

    explicit ColorPresetOpenDialog(QWidget *parent = nullptr);
    ~ColorPresetOpenDialog() override;

    // The document the presets are applied to; not owned.
    void setModel(ZoruvorModel *model);
    // Applies the preset selected in the visible list, if exactly one is.
    void apply();

public slots:
    void accept() override;

private slots:
    void defaultSelectionChanged();
    void userSelectionChanged();
    void on_tabWidget_currentChanged();
    void on_buttonBox_clicked(QAbstractButton *button);
    void on_listDefault_doubleClicked();
    void on_listUser_doubleClicked();

private:
    void enableButtons(bool enable);

    std::unique_ptr<Ui_ColorPresetOpenDialog> m_ui;
    QPointer<ZoruvorModel> m_model;
};

#endif // COLORPRESETOPENDIALOG_H
