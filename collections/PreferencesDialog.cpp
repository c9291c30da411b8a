#include "collections/PreferencesDialog.h"

#include "collections/CollectionsResources.h"
#include "collections/PrefAccount.h"
#include "collections/PrefAppearance.h"
#include "collections/PrefGeneral.h"
#include "platform/UpdatePreferencePage.h"

#include "ui_PreferencesDialog.h"

#include <QListWidgetItem>
#include <QPointer>

PreferencesDialog::PreferencesDialog(QWidget *parent)
    : ulk::CustomStyledDialog(parent, false)
    , m_ui(new Ui_PreferencesDialog)
{
    initCollectionsResources();
    // Unlike the program's other dialogs, no "styleable": the preferences
    // keep the platform's look.
    m_ui->setupUi(this);

    auto *general = new PrefGeneral(this);
    addPage(general, general, general->name(), general->tooltip(), general->icon());

    auto *appearance = new PrefAppearance(this);
    addPage(appearance, appearance, appearance->name(), appearance->tooltip(), appearance->icon());
    connect(appearance, &PrefAppearance::notifySettingsApplied, this,
        &PreferencesDialog::notifySettingsApplied);

    auto *account = new PrefAccount(this);
    addPage(account, account, account->name(), account->tooltip(), account->icon());

    auto *updates = new ulk::UpdatePreferencePage(this);
    addPage(updates, updates, tr("Updates"), tr("Software Update"),
        QIcon(QStringLiteral(":/preferences/update.png")));

    // The list is as wide as its names (up to its maximum), so that none is
    // cut off.
    QListWidget *list = m_ui->listView;
    list->setMinimumWidth(qMin(list->maximumWidth(),
        list->sizeHintForColumn(0) + 2 * list->frameWidth() + list->spacing() * 2 + 4));
    m_formSize = size();
    list->setCurrentRow(0);
}

PreferencesDialog::~PreferencesDialog() = default;

void PreferencesDialog::addPage(QWidget *widget, ulk::PreferencesPage *page, const QString &name,
    const QString &tooltip, const QIcon &icon)
{
    page->init();
    auto *item = new QListWidgetItem;
    item->setData(Qt::DisplayRole, name);
    item->setData(Qt::ToolTipRole, tooltip);
    item->setData(Qt::DecorationRole, icon);
    const int row = m_pages.size();
    m_ui->listView->insertItem(row, item);
    m_ui->contentView->addWidget(widget);
    m_pages.append({widget, page});
}

void PreferencesDialog::setPage(int page)
{
    if (page >= 0 && page < m_ui->listView->count())
        m_ui->listView->setCurrentRow(page);
}

int PreferencesDialog::currentPage() const
{
    return m_ui->listView->currentRow();
}

QWidget *PreferencesDialog::pageWidget(int row) const
{
    return row >= 0 && row < m_pages.size() ? m_pages.at(row).widget : nullptr;
}

void PreferencesDialog::on_listView_currentItemChanged(
    QListWidgetItem *current, QListWidgetItem *previous)
{
    QListWidgetItem *item = current ? current : previous;
    if (!item)
        return;
    const int row = m_ui->listView->row(item);
    if (row < 0 || row >= m_pages.size())
        return;
    m_ui->contentView->setCurrentWidget(m_pages.at(row).widget);
    setWindowTitle(item->text());
    // Fitted to the page, but never smaller than the form was laid out.
    adjustSize();
    resize(size().expandedTo(m_formSize));
}

void PreferencesDialog::on_okButton_clicked()
{
    // A page may wait for the network; the dialog may go meanwhile.
    QPointer<PreferencesDialog> self(this);
    for (int row = 0; row < m_pages.size(); ++row) {
        const bool applied = m_pages.at(row).page->apply();
        if (!self)
            return;
        if (!applied) {
            m_ui->listView->setCurrentRow(row);
            return;
        }
    }
    accept();
}

void PreferencesDialog::on_applyButton_clicked()
{
    QPointer<PreferencesDialog> self(this);
    bool lastApplied = true;
    for (int row = 0; row < m_pages.size(); ++row) {
        lastApplied = m_pages.at(row).page->apply();
        if (!self)
            return;
        if (!lastApplied)
            m_ui->listView->setCurrentRow(row);
    }
    // A refusing page is already shown; the notice follows the last page
    // alone, so the others' stored values still reach the windows.
    if (lastApplied)
        emit notifySettingsApplied(false);
}

void PreferencesDialog::on_cancelButton_clicked()
{
    reject();
}
