/*
 * Passes the parent and a fixed false to the framework's dialog.
 */
#include "app/StyledDialog.h"

StyledDialog::StyledDialog(QWidget *parent)
    : ulk::CustomStyledDialog(parent, false)
{ }

StyledDialog::~StyledDialog() = default;
