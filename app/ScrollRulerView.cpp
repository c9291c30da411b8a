#include "app/ScrollRulerView.h"

#include "app/RulerWidget.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QScrollBar>

namespace {
constexpr int RulerSize = 20;
}

ScrollRulerView::ScrollRulerView(QWidget *parent)
    : QScrollArea(parent)
    , m_horzRuler(new RulerWidget(RulerWidget::Horizontal, this))
    , m_vertRuler(new RulerWidget(RulerWidget::Vertical, this))
    , m_corner(new QWidget(this))
{
    setViewportMargins(RulerSize, RulerSize, 0, 0);

    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_corner, 0, 0);
    grid->addWidget(m_horzRuler, 0, 1);
    grid->addWidget(m_vertRuler, 1, 0);
    grid->addWidget(viewport(), 1, 1);
    setLayout(grid);

    m_corner->setObjectName(QStringLiteral("ScrollRulerViewCornerWidget"));
    m_corner->setFixedSize(RulerSize, RulerSize);
    m_corner->setAutoFillBackground(true);
    setCornerColor(m_cornerColor);

    connect(
        horizontalScrollBar(), &QScrollBar::sliderMoved, this, &ScrollRulerView::horzSliderMoved);
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, &ScrollRulerView::vertSliderMoved);
    // The handle is not the only way to scroll: keys, the wheel, page clicks
    // and a changed content size move the content too. These run after the
    // scroll area has moved its widget.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
        &ScrollRulerView::updateRulerOrigins);
    connect(
        verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollRulerView::updateRulerOrigins);

    setAlignment(Qt::AlignCenter);
}

void ScrollRulerView::setCornerColor(const QColor &color)
{
    m_cornerColor = color;
    QPalette pal = m_corner->palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(color));
    m_corner->setPalette(pal);
}

void ScrollRulerView::setContentView(QWidget *view)
{
    m_contentView = view;
    setWidget(view);
    updateRulerOrigins();
}

void ScrollRulerView::setContentSize(QSize size)
{
    if (!m_contentView)
        return;
    // The scroll area follows its widget's resize by itself (bars, centring).
    // Fitting the viewport to its contents as well would stretch it to the
    // content's size, past the scroll area, and leave no scroll bars.
    m_contentView->resize(size);
    updateRulerOrigins();
}

void ScrollRulerView::setContentSize(int width, int height)
{
    setContentSize(QSize(width, height));
}

void ScrollRulerView::horzSliderMoved(int value)
{
    m_horzRuler->setOrigin(-value);
}

void ScrollRulerView::vertSliderMoved(int value)
{
    m_vertRuler->setOrigin(-value);
}

void ScrollRulerView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    updateRulerOrigins();
}

void ScrollRulerView::updateRulerOrigins()
{
    if (QWidget *content = widget()) {
        m_horzRuler->setOrigin(content->x());
        m_vertRuler->setOrigin(content->y());
    }
}
