/*
 * Dialog base that adjusts the window flags once and restyles its whole widget tree whenever a
 * dynamic property is set on it.
 */
#include "platform/CustomStyledDialog.h"

#include <QDynamicPropertyChangeEvent>
#include <QStyle>

namespace ulk {

CustomStyledDialog::CustomStyledDialog(QWidget *parent, bool frameless)
    : QDialog(parent)
    , m_frameless(frameless)
{
    Qt::WindowFlags flags = windowFlags() & ~Qt::WindowContextHelpButtonHint;
    if (frameless)
        flags |= Qt::FramelessWindowHint;
    setWindowFlags(flags);
}

CustomStyledDialog::~CustomStyledDialog() = default;

void CustomStyledDialog::repolish(QWidget *root)
{
    if (!root)
        return;
    QStyle *style = root->style();
    style->unpolish(root);
    style->polish(root);
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    // findChildren() searches recursively, so deeper descendants are covered too. Each is
    // repolished with its own style(), which may differ from root's.
    for (QWidget *child : children) {
        child->style()->unpolish(child);
        child->style()->polish(child);
    }
    root->update();
}

bool CustomStyledDialog::event(QEvent *event)
{
    const bool result = QDialog::event(event);
    // The whole tree is redone, since a style rule can select a child by a property of the dialog.
    if (event->type() == QEvent::DynamicPropertyChange)
        repolish(this);
    return result;
}

} // namespace ulk
