/*
 * Keeps grid cells uniform by letting the base delegate fill in the option and size first and then
 * overriding parts of the result.
 */
#include "gallery/GalleryDelegate.h"

#include <QApplication>
#include <QFontMetrics>

GalleryDelegate::GalleryDelegate()
    : QStyledItemDelegate(nullptr)
{ }

GalleryDelegate::~GalleryDelegate() = default;

void GalleryDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call may replace this size with the decoration's own, so the view's value is saved,
    // put back and then used as the caption's width limit.
    const QSize decorationSize = option->decorationSize;
    QStyledItemDelegate::initStyleOption(option, index);
    option->decorationSize = decorationSize;
    if (option->version >= 4) {
        option->text = QFontMetrics(option->font)
                           .elidedText(option->text, option->textElideMode, decorationSize.width());
    }
}

QSize GalleryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(size.height() + QFontMetrics(QApplication::font()).lineSpacing() - 2);
    return size;
}
