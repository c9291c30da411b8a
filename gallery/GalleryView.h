#ifndef GALLERYVIEW_H
#define GALLERYVIEW_H

#include <QListView>

class GalleryDelegate;

// The thumbnail grid: a list view in icon mode with wrapping, drawn by its
// own GalleryDelegate. The browser's form gives it the rest of its settings.
class GalleryView : public QListView
{
    Q_OBJECT

public:
    explicit GalleryView(QWidget *parent = nullptr);
    ~GalleryView() override;

    GalleryDelegate *galleryDelegate() const { return m_delegate; }

private:
    GalleryDelegate *m_delegate;
};

#endif // GALLERYVIEW_H
