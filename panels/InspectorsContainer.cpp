/*
 * Assembles the three panels into tabs and restyles each page's layout on the way in. The
 * constructor creates the panels as children, then addPage() walks a page's top-level layout
 * items, styles labels, indents the rest by 10 pixels and adds the tab. Each page should pass
 * through addPage() once, since a second pass would indent its rows again. setModel() only
 * forwards the pointer.
 */
#include "panels/InspectorsContainer.h"

#include "panels/ColorInspector.h"
#include "panels/ImageInspector.h"
#include "panels/ParameterInspector.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLayoutItem>

InspectorsContainer::InspectorsContainer(QWidget *parent)
    : QTabWidget(parent)
    , m_parameterInspector(new ParameterInspector(this))
    , m_colorInspector(new ColorInspector(this))
    , m_imageInspector(new ImageInspector(this))
{
    addPage(m_parameterInspector);
    addPage(m_colorInspector);
    addPage(m_imageInspector);
}

InspectorsContainer::~InspectorsContainer() = default;

void InspectorsContainer::addPage(QWidget *page)
{
    // A page with no layout, or one that is not a top-to-bottom box, skips the rearranging and
    // becomes a tab as it is.
    auto *box = qobject_cast<QBoxLayout *>(page->layout());
    if (box && box->direction() == QBoxLayout::TopToBottom) {
        box->setContentsMargins(5, 5, 5, 5);
        box->setSpacing(3);
        // Wrapping replaces an item in place, so the count read anew each
        // step stays the same.
        for (int i = 0; i < box->count(); ++i) {
            QLayoutItem *item = box->itemAt(i);
            if (item->spacerItem())
                continue;
            if (auto *label = qobject_cast<QLabel *>(item->widget())) {
                // A section heading: underlined, with a little air above all
                // but the first.
                QString sheet = QStringLiteral("border-bottom: 1px solid palette(dark);");
                if (i > 0)
                    sheet += QStringLiteral("margin-top: 2px;");
                label->setStyleSheet(sheet);
                continue;
            }
            auto *row = qobject_cast<QBoxLayout *>(item->layout());
            if (row && row->direction() == QBoxLayout::LeftToRight) {
                // The row is already horizontal, so a spacer at its front indents it without a
                // wrapper.
                row->insertSpacing(0, 10);
                continue;
            }
            // Anything else is indented by wrapping it in a row of its own.
            const int stretch = box->stretch(i);
            // takeAt() hands over the item, which must then find a new owner or be deleted.
            // addWidget() makes a fresh item for a widget, so the old one is deleted; a layout or
            // other item moves over itself and must stay alive.
            box->takeAt(i);
            auto *wrapper = new QHBoxLayout;
            wrapper->addSpacing(10);
            if (QWidget *widget = item->widget()) {
                wrapper->addWidget(widget, 0, item->alignment());
                delete item;
            } else if (QLayout *layout = item->layout()) {
                wrapper->addLayout(layout);
            } else {
                wrapper->addItem(item);
            }
            box->insertLayout(i, wrapper, stretch);
        }
    }
    addTab(page, page->windowTitle());
}

void InspectorsContainer::setModel(ZoruvorModel *model)
{
    m_parameterInspector->setModel(model);
    m_colorInspector->setModel(model);
    m_imageInspector->setModel(model);
}

QSize InspectorsContainer::sizeHint() const
{
    return QSize(300, 400);
}
