#ifndef BOOKMARKLISTVIEW_H
#define BOOKMARKLISTVIEW_H

#include "engine/ZoruvorTypes.h"

#include <QListView>
#include <QMap>
#include <QString>

class ZoruvorBookmarkModel;

// The icon view of the bookmark collection, with the thumbnails of its own
// ZoruvorBookmarkModel. Its context menu offers Rename and Delete of the one
// selected bookmark; both change the collection in place, asking first, and
// stop the thumbnail generation meanwhile.
class BookmarkListView : public QListView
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
    // The name of the one selected item; empty unless exactly one is.
    QString selectedName() const;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void deleteItem();
    void renameItem();

private:
    ZoruvorBookmarkModel *m_model = nullptr;
};

#endif // BOOKMARKLISTVIEW_H
