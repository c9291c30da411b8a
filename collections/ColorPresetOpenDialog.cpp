#include "collections/ColorPresetOpenDialog.h"

#include "collections/CollectionDialog.h"
#include "collections/PresetListView.h"
#include "collections/ZoruvorPresetModel.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "platform/Dialogs.h"

#include "ui_ColorPresetOpenDialog.h"

#include <QItemSelectionModel>
#include <QPushButton>

ColorPresetOpenDialog::ColorPresetOpenDialog(QWidget *parent)
    : ulk::CustomStyledDialog(parent, false)
    , ui(new Ui_ColorPresetOpenDialog)
{
    setProperty("styleable", true);
    ui->setupUi(this);
    ui->listDefault->setAttribute(Qt::WA_MacShowFocusRect, false);
    ui->listUser->setAttribute(Qt::WA_MacShowFocusRect, false);
    setMinimumSize(650, 490);
    resize(800, 640);

    if (ZoruvorSettings *settings = ZoruvorServices::settings()) {
        ui->listDefault->setMap(&settings->defaultPresets);
        ui->listUser->setMap(&settings->customPresets);
    }
    ui->listUser->setEditable(true);

    connect(ui->listDefault->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ColorPresetOpenDialog::defaultSelectionChanged);
    connect(ui->listDefault->model(), &QAbstractItemModel::modelReset, this,
        &ColorPresetOpenDialog::defaultSelectionChanged);
    connect(ui->listUser->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ColorPresetOpenDialog::userSelectionChanged);
    connect(ui->listUser->model(), &QAbstractItemModel::modelReset, this,
        &ColorPresetOpenDialog::userSelectionChanged);
    defaultSelectionChanged();
}

ColorPresetOpenDialog::~ColorPresetOpenDialog() = default;

int ColorPresetOpenDialog::run(QWidget *parent, ZoruvorModel *model)
{
    return runCollectionDialog<ColorPresetOpenDialog>(parent, model);
}

void ColorPresetOpenDialog::setModel(ZoruvorModel *documentModel)
{
    model = documentModel;
}

void ColorPresetOpenDialog::enableButtons(bool enable)
{
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(enable);
    ui->buttonBox->button(QDialogButtonBox::Apply)->setEnabled(enable);
}

void ColorPresetOpenDialog::defaultSelectionChanged()
{
    enableButtons(ui->listDefault->selectionModel()->selectedIndexes().size() == 1);
}

void ColorPresetOpenDialog::userSelectionChanged()
{
    enableButtons(ui->listUser->selectionModel()->selectedIndexes().size() == 1);
}

void ColorPresetOpenDialog::on_tabWidget_currentChanged()
{
    if (ui->tabWidget->currentIndex() != 0)
        userSelectionChanged();
    else
        defaultSelectionChanged();
}

void ColorPresetOpenDialog::apply()
{
    const bool builtIn = ui->tabWidget->currentIndex() == 0;
    PresetListView *list = builtIn ? ui->listDefault : ui->listUser;
    QMap<QString, Preset> *map = list->presetModel()->presetMap();
    const QString name = list->selectedName();
    if (!model || !map || name.isEmpty() || !map->contains(name))
        return;
    const Preset preset = map->value(name);
    // A preset whose gradient was lost (a damaged data file) would leave the
    // document with no gradient to edit: the document keeps its own then.
    const Gradient gradient = preset.gradient.isEmpty() ? model->gradient() : preset.gradient;
    model->setColorSettings(gradient, preset.backgroundColor, preset.colorMapping);
}

void ColorPresetOpenDialog::on_buttonBox_clicked(QAbstractButton *button)
{
    QPushButton *applyButton = ui->buttonBox->button(QDialogButtonBox::Apply);
    if (button != applyButton)
        return;
    apply();
    applyButton->setEnabled(false);
}

void ColorPresetOpenDialog::accept()
{
    apply();
    ulk::CustomStyledDialog::accept();
}

void ColorPresetOpenDialog::on_listDefault_doubleClicked()
{
    accept();
}

void ColorPresetOpenDialog::on_listUser_doubleClicked()
{
    accept();
}
