#ifndef FORMINPUT_H
#define FORMINPUT_H

#include <QCheckBox>
#include <QRadioButton>
#include <QString>
#include <QWidget>
#include <QtTest>

// A click on the indicator of a radio button or check box, whose text may
// end well before the widget's middle; in the middle of anything else.
inline void click(QWidget *widget)
{
    const bool indicator
        = qobject_cast<QRadioButton *>(widget) || qobject_cast<QCheckBox *>(widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
        indicator ? QPoint(6, widget->height() / 2) : widget->rect().center());
}

// Replaces the whole text of a field by typing, one key at a time.
inline void type(QWidget *field, const QString &text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

#endif // FORMINPUT_H
