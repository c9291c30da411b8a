/*
 * Connects the generic collection view to a bookmark map that it edits in place through its
 * thumbnail model. Edits follow a fixed order: stop generation, change the map, invalidate the
 * affected names, update the model, resume generation.
 */
#include "collections/BookmarkListView.h"

#include "collections/ZoruvorBookmarkModel.h"

BookmarkListView::BookmarkListView(QWidget *parent)
    : CollectionListView(ZoruvorBookmarkModel::ThumbnailSize, parent)
{
    m_model = new ZoruvorBookmarkModel(this);
    setModel(m_model);
}

BookmarkListView::~BookmarkListView()
{
    // While the view is still whole, so that the model's last signals and its
    // destruction reach a complete view.
    delete m_model;
}

void BookmarkListView::setMap(QMap<QString, Bookmark> *map)
{
    m_model->setMap(map);
}

void BookmarkListView::setColorSettings(
    const Gradient &gradient, const QColor &background, const ColorSettings &mapping)
{
    m_model->setColorSettings(gradient, background, mapping);
    m_model->continueGeneration();
}

CollectionListView::Texts BookmarkListView::texts() const
{
    return {tr("&Rename"), tr("&Delete"), tr("Bookmarks"),
        tr("Are you sure you want to delete the selected bookmark \"%1\"?")};
}

bool BookmarkListView::hasCollection() const
{
    return m_model->bookmarkMap() != nullptr;
}

QStringList BookmarkListView::collectionNames() const
{
    // Needs a map: it is dereferenced unchecked here and in the two editing methods, so
    // hasCollection() has to hold first.
    return m_model->bookmarkMap()->keys();
}

void BookmarkListView::removeFromCollection(const QString &name)
{
    m_model->abortGeneration();
    m_model->bookmarkMap()->remove(name);
    m_model->invalidateBookmark(name);
    m_model->update();
    m_model->continueGeneration();
}

void BookmarkListView::renameInCollection(const QString &oldName, const QString &newName)
{
    QMap<QString, Bookmark> *map = m_model->bookmarkMap();
    m_model->abortGeneration();
    // The name is the map's key, so renaming means taking the entry out and inserting it again. An
    // entry already under the new name is replaced, which is why both names are invalidated below.
    const Bookmark bookmark = map->take(oldName);
    map->insert(newName, bookmark);
    m_model->invalidateBookmark(oldName);
    m_model->invalidateBookmark(newName);
    m_model->update();
    m_model->continueGeneration();
}
