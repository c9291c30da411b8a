/*
 * Stores the document's fractal type and position in the settings' bookmark map under a typed or
 * picked name. List and name field follow each other: picking a bookmark fills the field, and
 * typing drops the selection. Accepting asks before it overwrites an existing name.
 */
#include "collections/BookmarkSaveDialog.h"

#include "collections/CollectionDialog.h"
#include "collections/ZoruvorBookmarkModel.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "platform/Dialogs.h"

#include "ui_BookmarkSaveDialog.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>

namespace {
// The longest name the field takes.
constexpr int MaxNameLength = 60;
} // namespace

BookmarkSaveDialog::BookmarkSaveDialog(QWidget *parent)
    : ulk::CustomStyledDialog(parent, false)
    , m_ui(new Ui_BookmarkSaveDialog)
{
    setProperty("styleable", true);
    m_ui->setupUi(this);
    m_ui->listView->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ui->editName->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ui->editName->setMaxLength(MaxNameLength);
    setMinimumSize(600, 440);
    resize(770, 530);
    connect(m_ui->listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &BookmarkSaveDialog::selectionChanged);
    ZoruvorSettings *settings = ZoruvorServices::settings();
    // Without a settings store there is no map, and accept() then does nothing.
    m_ui->listView->setMap(settings ? &settings->bookmarks : nullptr);
    m_ui->editName->setText(tr("untitled"));
    // setText() leaves an equal text alone and so may not announce it.
    on_editName_textChanged(m_ui->editName->text());
    m_ui->editName->setFocus(Qt::OtherFocusReason);
}

BookmarkSaveDialog::~BookmarkSaveDialog() = default;

int BookmarkSaveDialog::run(QWidget *parent, ZoruvorModel *model)
{
    return runCollectionDialog<BookmarkSaveDialog>(parent, model);
}

void BookmarkSaveDialog::setModel(ZoruvorModel *model)
{
    m_model = model;
    if (model)
        m_ui->listView->setColorSettings(
            model->gradient(), model->backgroundColor(), model->colorMapping());
}

void BookmarkSaveDialog::selectionChanged()
{
    const QString name = m_ui->listView->selectedName();
    // No single name to show, for instance after typing cleared the selection; the typed text must
    // stay.
    if (name.isNull())
        return;
    // Without the flag, setText() would reach on_editName_textChanged(), which would clear the
    // selection just made. Picking "Spiral" fills the field and keeps it selected; typing on to
    // "Spiral2" finds the flag false and deselects it.
    m_settingName = true;
    m_ui->editName->setText(name);
    m_settingName = false;
}

void BookmarkSaveDialog::on_editName_textChanged(const QString &text)
{
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!text.isEmpty());
    if (!m_settingName)
        m_ui->listView->clearSelection();
}

void BookmarkSaveDialog::on_listView_doubleClicked()
{
    // The double-clicked bookmark's name is already in the field through the selection, so this
    // normally leads to the overwrite question.
    accept();
}

void BookmarkSaveDialog::accept()
{
    // As typed: not trimmed, compared case-sensitively.
    const QString name = m_ui->editName->text();
    ZoruvorBookmarkModel *list = m_ui->listView->bookmarkModel();
    QMap<QString, Bookmark> *map = list->bookmarkMap();
    // OK is disabled for an empty name, but Return must not slip one through.
    if (name.isEmpty() || !map || !m_model)
        return;
    if (map->contains(name)) {
        const QMessageBox::StandardButton answer
            = ulk::Dialogs::warning(this, tr("Create Bookmark"),
                tr("A bookmark named \"%1\" already exists. Are you sure you want to overwrite it?")
                    .arg(name),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        // A dialog deleted while the question was open answers Cancel.
        if (answer != QMessageBox::Yes)
            return;
    }
    // Checked a second time because the question runs an event loop, in which the document may
    // have gone away.
    if (!m_model)
        return;
    // No thumbnail unit may read the collection while it changes.
    list->abortGeneration();
    Bookmark bookmark;
    bookmark.zoruvorType = m_model->zoruvorType();
    bookmark.position = m_model->position();
    // Replaces the value if the name exists. Generation is not resumed afterwards, since the
    // dialog closes next.
    map->insert(name, bookmark);
    ulk::CustomStyledDialog::accept();
}
