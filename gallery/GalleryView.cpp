#include "gallery/GalleryView.h"

#include "gallery/GalleryDelegate.h"

GalleryView::GalleryView(QWidget *parent)
    : QListView(parent)
    , m_delegate(new GalleryDelegate)
{
    // The delegate has no parent of its own; the view keeps it.
    m_delegate->setParent(this);
    setItemDelegate(m_delegate);
    setViewMode(QListView::IconMode);
    setWrapping(true);
}

GalleryView::~GalleryView() = default;
