#include "panels/ClickLabel.h"

#include <QMouseEvent>

ClickLabel::ClickLabel(QWidget *parent)
    : QLabel(parent)
{ }

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that was dragged off the label before its release is no click.
    if (rect().contains(event->pos()))
        emit clicked();
    event->accept();
}
