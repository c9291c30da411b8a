#ifndef BOOKMARKSAVEDIALOG_H
#define BOOKMARKSAVEDIALOG_H

#include "platform/CustomStyledDialog.h"

#include <QPointer>
#include <QString>

#include <memory>

class Ui_BookmarkSaveDialog;
class ZoruvorModel;

// "Create Bookmark": stores the document's fractal type and position under
// a name in the bookmark collection, asking before it overwrites one.
// Clicking a bookmark copies its name into the name field; typing there
// clears the list's selection.
class BookmarkSaveDialog : public ulk::CustomStyledDialog
{
    Q_OBJECT

public:
    explicit BookmarkSaveDialog(QWidget *parent = nullptr);
    ~BookmarkSaveDialog() override;

    // runCollectionDialog() for this dialog.
    static int run(QWidget *parent, ZoruvorModel *model);

    // The document to store (not owned); its colours start the thumbnails.
    void setModel(ZoruvorModel *model);

public slots:
    void accept() override;

private slots:
    void selectionChanged();
    void on_editName_textChanged(const QString &text);
    void on_listView_doubleClicked();

private:
    std::unique_ptr<Ui_BookmarkSaveDialog> m_ui;
    QPointer<ZoruvorModel> m_model;
    // Set while the dialog itself writes a selected name into the field.
    bool m_settingName = false;
};

#endif // BOOKMARKSAVEDIALOG_H
