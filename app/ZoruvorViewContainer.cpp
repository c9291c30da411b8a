/*
 * Keeps at most one view in a layout without margins.
 */
#include "app/ZoruvorViewContainer.h"

#include <QVBoxLayout>

ZoruvorViewContainer::ZoruvorViewContainer(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ZoruvorViewContainer"));
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void ZoruvorViewContainer::setView(QWidget *view)
{
    // Setting the held view again must stop here, or the delete below would destroy it.
    if (view == m_view)
        return;
    delete m_view.data();
    m_view = view;
    if (m_view)
        m_layout->addWidget(m_view);
}

QSize ZoruvorViewContainer::sizeHint() const
{
    return QSize(200, 200);
}
