#ifndef ULK_CUSTOMSTYLEDDIALOG_H
#define ULK_CUSTOMSTYLEDDIALOG_H

#include <QDialog>

namespace ulk {

// The framework's dialog base: a plain dialog without the context-help
// button. A frameless dialog draws no window frame of its own.
class CustomStyledDialog : public QDialog
{
    Q_OBJECT
public:
    CustomStyledDialog(QWidget *parent, bool frameless);
    ~CustomStyledDialog() override;

    bool isFrameless() const { return m_frameless; }

    // Recomputes the style sheet's look of root and everything inside it.
    // Widgets keep the look they had when first styled, so a property that
    // style sheet rules select on ("styleable") must be followed by this
    // when it is set after the widgets were made; dialogs of this class do
    // it themselves.
    static void repolish(QWidget *root);

protected:
    bool event(QEvent *event) override;

private:
    bool m_frameless;
};

} // namespace ulk

#endif // ULK_CUSTOMSTYLEDDIALOG_H
