#ifndef STYLEDDIALOG_H
#define STYLEDDIALOG_H

#include "platform/CustomStyledDialog.h"

// The common base of the program's own dialogs. A dialog that sets the
// dynamic property "styleable" to true takes the dark look of the
// application style sheet.
class StyledDialog : public ulk::CustomStyledDialog
{
    Q_OBJECT
public:
    explicit StyledDialog(QWidget *parent);
    ~StyledDialog() override;
};

#endif // STYLEDDIALOG_H
