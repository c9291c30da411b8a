#include "panels/PhotoFormatComboBox.h"

#include "panels/PhotoFormats.h"

#include <QPainter>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {
const int InitialRow = 5; // "800 x 600"

// Draws the disabled heading rows as plain headings: the platform etches
// disabled text, which on the dark popup looks embossed and blurred.
class HeadingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        if (index.flags() & Qt::ItemIsEnabled) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        QFont font = option.font;
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
        painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};
} // namespace

PhotoFormatComboBox::PhotoFormatComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_formats(new PhotoFormats)
{
    setObjectName(QStringLiteral("PhotoFormatComboBox"));
    setItemDelegate(new HeadingDelegate(this));
    addItems(m_formats->photoFormats());

    auto *standardModel = qobject_cast<QStandardItemModel *>(model());
    for (int row : m_formats->descriptionIndices()) {
        setItemText(row, QStringLiteral("----- %1 -----").arg(m_formats->photoFormats().at(row)));
        setItemData(row, QSize(10, 24), Qt::SizeHintRole);
        // Disabled rows are greyed in the popup and skipped by the keys and
        // the wheel, so a heading never becomes current.
        if (standardModel) {
            if (QStandardItem *item = standardModel->item(row))
                item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        }
    }
    setCurrentIndex(InitialRow);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &PhotoFormatComboBox::formatIndexChanged);
}

PhotoFormatComboBox::~PhotoFormatComboBox() = default;

void PhotoFormatComboBox::setCurrentPhotoFormat(const QSize &size)
{
    setCurrentIndex(m_formats->indexForSize(size));
}

void PhotoFormatComboBox::formatIndexChanged(int row)
{
    emit photoFormatChanged(m_formats->sizeForFormat(row));
}
