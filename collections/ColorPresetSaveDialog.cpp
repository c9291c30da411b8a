/*
 * Saves the document's colours under a name that is typed or taken from the list. The list and the
 * name field drive each other: selecting a preset writes its name into the field, and typing
 * clears the selection. accept() reads only the field, asks before it replaces a preset, puts the
 * new one into the settings' map and has the list's model update.
 */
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
    , m_ui(new Ui_ColorPresetSaveDialog)
{
    setProperty("styleable", true);
    m_ui->setupUi(this);
    m_ui->listView->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ui->editName->setAttribute(Qt::WA_MacShowFocusRect, false);
    setMinimumSize(650, 400);
    resize(650, 400);

    connect(m_ui->listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ColorPresetSaveDialog::selectionChanged);
    if (ZoruvorSettings *settings = ZoruvorServices::settings())
        m_ui->listView->setMap(&settings->customPresets);
    m_ui->listView->setEditable(true);
    // Runs on_editName_textChanged() as typing would, so OK is enabled and the suggested name can
    // be saved at once.
    m_ui->editName->setText(tr("untitled"));
    m_ui->editName->setFocus(Qt::OtherFocusReason);
}

ColorPresetSaveDialog::~ColorPresetSaveDialog() = default;

int ColorPresetSaveDialog::run(QWidget *parent, ZoruvorModel *model)
{
    return runCollectionDialog<ColorPresetSaveDialog>(parent, model);
}

void ColorPresetSaveDialog::setModel(ZoruvorModel *documentModel)
{
    m_model = documentModel;
}

void ColorPresetSaveDialog::selectionChanged()
{
    const QString name = m_ui->listView->selectedName();
    // Typing clears the selection and so leads back here; returning on the empty name leaves the
    // typed text alone.
    if (name.isEmpty())
        return;
    // setText() emits textChanged before it returns. Without the flag, the slot would take the
    // name for typing and clear the selection just made.
    m_settingName = true;
    m_ui->editName->setText(name);
    m_settingName = false;
}

void ColorPresetSaveDialog::on_editName_textChanged(const QString &text)
{
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!text.isEmpty());
    if (!m_settingName)
        m_ui->listView->clearSelection();
}

void ColorPresetSaveDialog::on_listView_doubleClicked()
{
    // Selecting the preset has put its name into the field, so accept() normally asks here whether
    // to overwrite it.
    accept();
}

void ColorPresetSaveDialog::accept()
{
    ZoruvorSettings *settings = ZoruvorServices::settings();
    // Taken exactly as typed: "Fire" and "Fire " are two different presets.
    const QString name = m_ui->editName->text();
    // A preset under an empty name could never be chosen again.
    if (!m_model || !settings || name.isEmpty())
        return;
    QMap<QString, Preset> &presets = settings->customPresets;
    if (presets.contains(name)) {
        const QMessageBox::StandardButton answer = ulk::Dialogs::warning(this, tr("Save Preset"),
            tr("A preset named \"%1\" already exists. Are you sure you want to overwrite it?")
                .arg(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        // The answer is tested first: when the dialog went with the question it is not Yes, and
        // m_model is then not read. The document too may have gone while the question was open.
        if (answer != QMessageBox::Yes || !m_model)
            return;
    }
    Preset preset;
    preset.gradient = m_model->gradient();
    preset.backgroundColor = m_model->backgroundColor();
    preset.colorMapping = m_model->colorMapping();
    presets.insert(name, preset);
    // The map was changed directly, not through the model, so the model has to be told.
    m_ui->listView->presetModel()->update();
    ulk::CustomStyledDialog::accept();
}
