#ifndef COLLECTIONLISTVIEW_H
#define COLLECTIONLISTVIEW_H

#include "collections/RenameDialog.h"

#include <QListView>
#include <QString>
#include <QStringList>

// The icon view of a named collection (bookmarks, colour presets). Its
// context menu offers Rename and Delete of the one selected item; both ask
// first and then change the collection through the derived view.
class CollectionListView : public QListView
{
    Q_OBJECT

public:
    // The name of the one selected item; empty unless exactly one is.
    QString selectedName() const;

protected:
    // Icons of iconSide x iconSide pixels, left to right, wrapped.
    CollectionListView(int iconSide, QWidget *parent);

    void contextMenuEvent(QContextMenuEvent *event) override;

    // The view's texts, translated in the derived view's own context; the
    // question holds %1 for the name.
    struct Texts
    {
        QString rename;
        QString remove;
        QString deleteTitle;
        QString deleteQuestion;
    };
    virtual Texts texts() const = 0;
    virtual RenameDialog::Mode renameMode() const = 0;
    // Whether Rename and Delete are offered at all.
    virtual bool offersEditing() const { return true; }
    // False while no collection is shown.
    virtual bool hasCollection() const = 0;
    virtual QStringList collectionNames() const = 0;
    // Called only for a name in the collection, after the user agreed.
    virtual void removeFromCollection(const QString &name) = 0;
    virtual void renameInCollection(const QString &oldName, const QString &newName) = 0;

private slots:
    void deleteItem();
    void renameItem();

private:
    // Editing is offered, a collection is shown and one item is selected.
    bool canEditSelection() const;
};

#endif // COLLECTIONLISTVIEW_H
