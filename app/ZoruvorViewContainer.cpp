#include "app/ZoruvorViewContainer.h"

#include <QVBoxLayout>

ZoruvorViewContainer::ZoruvorViewContainer(QWidget *parent)
    : QWidget(parent)
    , layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ZoruvorViewContainer"));
    layout->setContentsMargins(0, 0, 0, 0);
}

void ZoruvorViewContainer::setView(QWidget *view)
{
    if (view == m_view)
        return;
    delete m_view.data();
    m_view = view;
    if (m_view)
        layout->addWidget(m_view);
}

QSize ZoruvorViewContainer::sizeHint() const
{
    return QSize(200, 200);
}
