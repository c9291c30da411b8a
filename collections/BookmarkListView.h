#ifndef BOOKMARKLISTVIEW_H
#define BOOKMARKLISTVIEW_H

#include "collections/CollectionListView.h"
#include "engine/ZoruvorTypes.h"

#include <QMap>
#include <QString>

class ZoruvorBookmarkModel;

// The icon view of the bookmark collection, with the thumbnails of its own
// ZoruvorBookmarkModel. Its context menu offers Rename and Delete of the one
// selected bookmark; both change the collection in place, asking first, and
// stop the thumbnail generation meanwhile.
class BookmarkListView : public CollectionListView
{
    Q_OBJECT

public:
    explicit BookmarkListView(QWidget *parent = nullptr);
    // Destroys the model first, which waits for its running thumbnail units.
    ~BookmarkListView() override;

    void setMap(QMap<QString, Bookmark> *map);
    // The thumbnails' colours; starts the generation.
    void setColorSettings(
        const Gradient &gradient, const QColor &background, const ColorSettings &mapping);

    ZoruvorBookmarkModel *bookmarkModel() const { return m_model; }

protected:
    Texts texts() const override;
    RenameDialog::Mode renameMode() const override { return RenameDialog::BookmarkMode; }
    bool hasCollection() const override;
    QStringList collectionNames() const override;
    void removeFromCollection(const QString &name) override;
    void renameInCollection(const QString &oldName, const QString &newName) override;

private:
    ZoruvorBookmarkModel *m_model = nullptr;
};

#endif // BOOKMARKLISTVIEW_H
