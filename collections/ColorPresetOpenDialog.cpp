/*
 * Lets the user pick a colour preset on one of two tabs and writes it into the document. Selection
 * changes, model resets and tab changes all end in enableButtons(), which switches OK and Apply
 * together. apply() works out the list from the current tab, copies the preset out of that list's
 * map and sets the colours in one call. Apply leaves the dialog open, while a double click goes
 * through accept(), which applies and then closes.
 */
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
    , m_ui(new Ui_ColorPresetOpenDialog)
{
    setProperty("styleable", true);
    // setupUi() also connects the on_<object>_<signal> slots by name, so renaming a widget or such
    // a slot breaks the link at run time, not when compiling.
    m_ui->setupUi(this);
    m_ui->listDefault->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ui->listUser->setAttribute(Qt::WA_MacShowFocusRect, false);
    setMinimumSize(650, 490);
    resize(800, 640);

    if (ZoruvorSettings *settings = ZoruvorServices::settings()) {
        m_ui->listDefault->setMap(&settings->defaultPresets);
        m_ui->listUser->setMap(&settings->customPresets);
    }
    m_ui->listUser->setEditable(true);

    connect(m_ui->listDefault->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ColorPresetOpenDialog::defaultSelectionChanged);
    // A model reset empties the selection without a selectionChanged signal; without this
    // connection the buttons could stay enabled with nothing selected.
    connect(m_ui->listDefault->model(), &QAbstractItemModel::modelReset, this,
        &ColorPresetOpenDialog::defaultSelectionChanged);
    connect(m_ui->listUser->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ColorPresetOpenDialog::userSelectionChanged);
    connect(m_ui->listUser->model(), &QAbstractItemModel::modelReset, this,
        &ColorPresetOpenDialog::userSelectionChanged);
    // The maps were set before the connections were made, so the buttons' first state is worked
    // out here.
    defaultSelectionChanged();
}

ColorPresetOpenDialog::~ColorPresetOpenDialog() = default;

int ColorPresetOpenDialog::run(QWidget *parent, ZoruvorModel *model)
{
    return runCollectionDialog<ColorPresetOpenDialog>(parent, model);
}

void ColorPresetOpenDialog::setModel(ZoruvorModel *documentModel)
{
    m_model = documentModel;
}

void ColorPresetOpenDialog::enableButtons(bool enable)
{
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(enable);
    m_ui->buttonBox->button(QDialogButtonBox::Apply)->setEnabled(enable);
}

void ColorPresetOpenDialog::defaultSelectionChanged()
{
    enableButtons(m_ui->listDefault->selectionModel()->selectedIndexes().size() == 1);
}

void ColorPresetOpenDialog::userSelectionChanged()
{
    enableButtons(m_ui->listUser->selectionModel()->selectedIndexes().size() == 1);
}

void ColorPresetOpenDialog::on_tabWidget_currentChanged()
{
    // Each list keeps its own selection, so the buttons must follow the list that has come into
    // view: with a preset selected on tab 0 and none on tab 1, switching disables them and
    // switching back enables them.
    if (m_ui->tabWidget->currentIndex() != 0)
        userSelectionChanged();
    else
        defaultSelectionChanged();
}

void ColorPresetOpenDialog::apply()
{
    const bool builtIn = m_ui->tabWidget->currentIndex() == 0;
    PresetListView *list = builtIn ? m_ui->listDefault : m_ui->listUser;
    QMap<QString, Preset> *map = list->presetModel()->presetMap();
    const QString name = list->selectedName();
    // The document may have been deleted meanwhile, which turns the QPointer null, and the map is
    // null for a list that was given none. Nothing is applied then, but accept() still closes the
    // dialog.
    if (!m_model || !map || name.isEmpty() || !map->contains(name))
        return;
    const Preset preset = map->value(name);
    // A preset whose gradient was lost (a damaged data file) would leave the
    // document with no gradient to edit: the document keeps its own then.
    const Gradient gradient = preset.gradient.isEmpty() ? m_model->gradient() : preset.gradient;
    m_model->setColorSettings(gradient, preset.backgroundColor, preset.colorMapping);
}

void ColorPresetOpenDialog::on_buttonBox_clicked(QAbstractButton *button)
{
    QPushButton *applyButton = m_ui->buttonBox->button(QDialogButtonBox::Apply);
    if (button != applyButton)
        return;
    apply();
    // Stays off until the next selection change, model reset or tab change. OK remains enabled and
    // simply sets the same preset again.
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
