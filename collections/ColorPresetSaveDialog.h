#ifndef COLORPRESETSAVEDIALOG_H
#define COLORPRESETSAVEDIALOG_H

#include "platform/CustomStyledDialog.h"

#include <QPointer>

#include <memory>

class QString;
class Ui_ColorPresetSaveDialog;
class ZoruvorModel;

// "Save Preset": stores the document's gradient, background colour and
// colour mapping as one of the user's presets under a name, asking before it
// overwrites one. The user's presets can also be renamed and deleted here.
class ColorPresetSaveDialog : public ulk::CustomStyledDialog
{
    Q_OBJECT

public:
    // runCollectionDialog() for this dialog.
    static int run(QWidget *parent, ZoruvorModel *model);

    explicit ColorPresetSaveDialog(QWidget *parent = nullptr);
    ~ColorPresetSaveDialog() override;

    // The document whose colours are saved; not owned.
    void setModel(ZoruvorModel *model);

public slots:
    void accept() override;

private slots:
    void selectionChanged();
    void on_editName_textChanged(const QString &text);
    void on_listView_doubleClicked();

private:
    std::unique_ptr<Ui_ColorPresetSaveDialog> m_ui;
    QPointer<ZoruvorModel> m_model;
    // Set while the dialog itself writes a selected name into the field.
    bool m_settingName = false;
};

#endif // COLORPRESETSAVEDIALOG_H
