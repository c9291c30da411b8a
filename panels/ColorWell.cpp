/*
 * Shows a colour as the button's icon and lets a click choose another in a colour dialog. Changes
 * pass through setColor(), which emits notifyColorChanged(), so receivers follow the dialog live
 * and get the former colour back when it is cancelled. Changes of colour, size or highlight just
 * set m_swatchDirty; the next paintEvent() redraws the icon.
 */
#include "panels/ColorWell.h"

#include "platform/Dialogs.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>

ColorWell::ColorWell(QWidget *parent)
    : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setCheckable(true);
    connect(this, &QToolButton::clicked, this, &ColorWell::onClicked);
}

void ColorWell::setColor(const QColor &color)
{
    // An equal colour emits nothing, which also ends a loop with a receiver that sets the colour
    // back.
    if (color == m_color)
        return;
    m_color = color;
    m_swatchDirty = true;
    emit notifyColorChanged(m_color);
    update();
}

void ColorWell::onCurrentColorChanged(const QColor &color)
{
    setColor(color);
}

void ColorWell::onClicked()
{
    // Checked while the dialog runs, so the swatch shows the highlight.
    setChecked(true);
    m_swatchDirty = true;
    update();
    // Kept because the live changes overwrite m_color while the dialog is open.
    const QColor previous = m_color;
    auto *dialog = new QColorDialog(this);
    connect(dialog, &QColorDialog::currentColorChanged, this, &ColorWell::onCurrentColorChanged);
    dialog->setCurrentColor(m_color);
    // The well may be deleted, with its dialog, while the dialog is open.
    const QPointer<ColorWell> self(this);
    const int result
        = ulk::Dialogs::run(dialog, [this](QColorDialog &chooser) { chooser.disconnect(this); });
    if (!self)
        return;
    if (result != QDialog::Accepted)
        setColor(previous);
    setChecked(false);
    clearFocus();
    m_swatchDirty = true;
    update();
}

void ColorWell::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    // A 30 x 20 button gets a 24 x 14 icon.
    setIconSize(QSize(event->size().width() - 6, event->size().height() - 6));
    // The swatch is drawn at the icon size; a stale one would be scaled.
    m_swatchDirty = true;
}

void ColorWell::paintEvent(QPaintEvent *event)
{
    if (m_swatchDirty)
        drawSwatch();
    QToolButton::paintEvent(event);
}

void ColorWell::drawSwatch()
{
    // Cleared first: setIcon() asks for another paint, which must not draw the swatch again.
    m_swatchDirty = false;
    const QSize size = iconSize();
    // Happens when the button is 6 pixels or less wide or high; a painter cannot work on an empty
    // pixmap.
    if (size.isEmpty()) {
        setIcon(QIcon());
        return;
    }
    QPixmap swatch(size);
    swatch.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap goes into the icon.
        QPainter painter(&swatch);
        painter.fillRect(
            swatch.rect(), palette().brush(isChecked() ? QPalette::Highlight : QPalette::Button));
        painter.setPen(QPen(Qt::gray, 1));
        if (m_color.isValid())
            painter.setBrush(m_color);
        else
            painter.setBrush(QBrush(Qt::black, Qt::DiagCrossPattern));
        // At 24 x 14 the corners are (2, 2) and (20, 10); the pen adds one pixel right and below,
        // leaving a margin of 2 on every side.
        painter.drawRect(QRect(QPoint(2, 2), QPoint(size.width() - 4, size.height() - 4)));
    }
    setIcon(QIcon(swatch));
}
