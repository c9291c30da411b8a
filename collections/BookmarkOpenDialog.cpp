/*
 * Lets the user pick a stored bookmark and hands its fractal type and position to the document.
 * The list works directly on the settings' map, selection changes drive the OK button, and both OK
 * and a double-click end in accept(), which closes the dialog only after a bookmark was applied.
 */
#include "collections/BookmarkOpenDialog.h"

#include "collections/CollectionDialog.h"
#include "collections/ZoruvorBookmarkModel.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "platform/Dialogs.h"

#include "ui_BookmarkOpenDialog.h"

#include <QItemSelectionModel>
#include <QPushButton>

BookmarkOpenDialog::BookmarkOpenDialog(QWidget *parent)
    : ulk::CustomStyledDialog(parent, false)
    , m_ui(new Ui_BookmarkOpenDialog)
{
    setProperty("styleable", true);
    m_ui->setupUi(this);
    m_ui->listView->setAttribute(Qt::WA_MacShowFocusRect, false);
    setMinimumSize(600, 440);
    resize(940, 700);
    ZoruvorSettings *settings = ZoruvorServices::settings();
    m_ui->listView->setMap(settings ? &settings->bookmarks : nullptr);
    connect(m_ui->listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &BookmarkOpenDialog::selectionChanged);
    // A model reset clears the selection without a selectionChanged signal, so without this
    // connection OK could stay enabled with nothing selected.
    connect(m_ui->listView->bookmarkModel(), &QAbstractItemModel::modelReset, this,
        &BookmarkOpenDialog::selectionChanged);
    selectionChanged();
}

// Defined here, where the generated form class is complete, because unique_ptr must be able to
// delete it.
BookmarkOpenDialog::~BookmarkOpenDialog() = default;

int BookmarkOpenDialog::run(QWidget *parent, ZoruvorModel *model)
{
    return runCollectionDialog<BookmarkOpenDialog>(parent, model);
}

void BookmarkOpenDialog::setModel(ZoruvorModel *model)
{
    m_model = model;
    if (model)
        m_ui->listView->setColorSettings(
            model->gradient(), model->backgroundColor(), model->colorMapping());
}

void BookmarkOpenDialog::selectionChanged()
{
    m_ui->buttonBox->button(QDialogButtonBox::Ok)
        ->setEnabled(m_ui->listView->selectionModel()->hasSelection());
}

void BookmarkOpenDialog::on_listView_doubleClicked()
{
    accept();
}

void BookmarkOpenDialog::accept()
{
    const QString name = m_ui->listView->selectedName();
    const QMap<QString, Bookmark> *map = m_ui->listView->bookmarkModel()->bookmarkMap();
    // The document is held by a QPointer, which turns null if it is destroyed while the dialog is
    // open.
    if (name.isNull() || !map || !m_model)
        return;
    const auto found = map->constFind(name);
    if (found == map->constEnd())
        return;
    const Bookmark bookmark = *found;
    m_model->setParameters(bookmark.zoruvorType, bookmark.position);
    ulk::CustomStyledDialog::accept();
}
