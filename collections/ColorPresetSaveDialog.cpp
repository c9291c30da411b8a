#include "collections/ColorPresetSaveDialog.h"

#include "collections/CollectionDialog.h"
#include "collections/PresetListView.h"
#include "collections/ZoruvorPresetModel.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "platform/Dialogs.h"

#include "ui_ColorPresetSaveDialog.h"

#include <QItemSelectionModel>
#include <QPushButton>

ColorPresetSaveDialog::ColorPresetSaveDialog(QWidget *parent)
    : ulk::CustomStyledDialog(parent, false)
    , ui(new Ui_ColorPresetSaveDialog)
{
    setProperty("styleable", true);
    ui->setupUi(this);
    ui->listView->setAttribute(Qt::WA_MacShowFocusRect, false);
    ui->editName->setAttribute(Qt::WA_MacShowFocusRect, false);
    setMinimumSize(650, 400);
    resize(650, 400);

    connect(ui->listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ColorPresetSaveDialog::selectionChanged);
    if (ZoruvorSettings *settings = ZoruvorServices::settings())
        ui->listView->setMap(&settings->customPresets);
    ui->listView->setEditable(true);
    ui->editName->setText(tr("untitled"));
    ui->editName->setFocus(Qt::OtherFocusReason);
}

ColorPresetSaveDialog::~ColorPresetSaveDialog() = default;

int ColorPresetSaveDialog::run(QWidget *parent, ZoruvorModel *model)
{
    return runCollectionDialog<ColorPresetSaveDialog>(parent, model);
}

void ColorPresetSaveDialog::setModel(ZoruvorModel *documentModel)
{
    model = documentModel;
}

void ColorPresetSaveDialog::selectionChanged()
{
    const QString name = ui->listView->selectedName();
    if (name.isEmpty())
        return;
    settingName = true;
    ui->editName->setText(name);
    settingName = false;
}

void ColorPresetSaveDialog::on_editName_textChanged(const QString &text)
{
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!text.isEmpty());
    if (!settingName)
        ui->listView->clearSelection();
}

void ColorPresetSaveDialog::on_listView_doubleClicked()
{
    accept();
}

void ColorPresetSaveDialog::accept()
{
    ZoruvorSettings *settings = ZoruvorServices::settings();
    const QString name = ui->editName->text();
    // A preset under an empty name could never be chosen again.
    if (!model || !settings || name.isEmpty())
        return;
    QMap<QString, Preset> &presets = settings->customPresets;
    if (presets.contains(name)) {
        const QMessageBox::StandardButton answer = ulk::Dialogs::warning(this, tr("Save Preset"),
            tr("A preset named \"%1\" already exists. Are you sure you want to overwrite it?")
                .arg(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        if (answer != QMessageBox::Yes || !model)
            return;
    }
    Preset preset;
    preset.gradient = model->gradient();
    preset.backgroundColor = model->backgroundColor();
    preset.colorMapping = model->colorMapping();
    presets.insert(name, preset);
    ui->listView->presetModel()->update();
    ulk::CustomStyledDialog::accept();
}
