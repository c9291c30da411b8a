#ifndef BOOKMARKOPENDIALOG_H
#define BOOKMARKOPENDIALOG_H

#include "platform/CustomStyledDialog.h"

#include <QPointer>

#include <memory>

class Ui_BookmarkOpenDialog;
class ZoruvorModel;

// "Load Bookmark": the bookmark collection of the settings store as
// thumbnails in the document's colours; OK or a double-click applies the
// chosen bookmark's fractal type and position to the document as one
// history step. Bookmarks can be renamed and deleted here.
class BookmarkOpenDialog : public ulk::CustomStyledDialog
{
    Q_OBJECT

public:
    explicit BookmarkOpenDialog(QWidget *parent = nullptr);
    ~BookmarkOpenDialog() override;

    // runCollectionDialog() for this dialog.
    static int run(QWidget *parent, ZoruvorModel *model);

    // The document the bookmark is applied to (not owned); its colours start
    // the thumbnails.
    void setModel(ZoruvorModel *model);

public slots:
    // Applies the one selected bookmark and closes; with none (or several)
    // selected the dialog stays open.
    void accept() override;

private slots:
    void selectionChanged();
    void on_listView_doubleClicked();

private:
    std::unique_ptr<Ui_BookmarkOpenDialog> m_ui;
    QPointer<ZoruvorModel> m_model;
};

#endif // BOOKMARKOPENDIALOG_H
