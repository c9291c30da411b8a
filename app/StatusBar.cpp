#include "app/StatusBar.h"

#include "app/StatusBarWidget.h"

#include <QStyle>

StatusBar::StatusBar(QWidget *parent)
    : QStatusBar(parent)
    , m_widget(new StatusBarWidget(this))
{
    setSizeGripEnabled(false);
    addWidget(m_widget, 1);
    connect(
        m_widget, &StatusBarWidget::notifyActionTriggered, this, &StatusBar::notifyActionTriggered);
}

StatusBar::~StatusBar() = default;

void StatusBar::setFullScreenMode(bool on)
{
    if (on == m_fullScreenMode)
        return;
    m_fullScreenMode = on;
    m_widget->applyStyles(on);
    // Rules of the application style sheet select on the property; they are
    // re-evaluated only when the bar is polished again.
    style()->unpolish(this);
    style()->polish(this);
    update();
}
