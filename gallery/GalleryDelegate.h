#ifndef GALLERYDELEGATE_H
#define GALLERYDELEGATE_H

#include <QStyledItemDelegate>

// The thumbnail grid's item delegate: every item's picture area keeps the
// view's icon size, whatever the picture's own size, and each caption is
// elided to that width.
class GalleryDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    GalleryDelegate();
    ~GalleryDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

#endif // GALLERYDELEGATE_H
