#ifndef MOUSEEVENTS_H
#define MOUSEEVENTS_H

#include <QApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

// Mouse input sent straight to a widget: QTest::mouseMove delivers nothing
// on the offscreen platform, and drags need the held buttons on each move.
inline void send(QWidget *widget, QEvent::Type type, const QPointF &position,
    Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(
        type, position, widget->mapToGlobal(position.toPoint()), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget *widget, const QPointF &position, Qt::MouseButton button = Qt::LeftButton)
{
    send(widget, QEvent::MouseButtonPress, position, button, button);
}

inline void move(
    QWidget *widget, const QPointF &position, Qt::MouseButtons buttons = Qt::LeftButton)
{
    send(widget, QEvent::MouseMove, position, Qt::NoButton, buttons);
}

inline void release(
    QWidget *widget, const QPointF &position, Qt::MouseButton button = Qt::LeftButton)
{
    send(widget, QEvent::MouseButtonRelease, position, button, Qt::NoButton);
}

#endif // MOUSEEVENTS_H
