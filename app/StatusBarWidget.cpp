/*
 * Turns clicks on the panel's buttons into command ids and sends them out through the single
 * signal notifyActionTriggered, so the panel carries out no command itself. The constructor
 * registers the resources, builds the form and then applies the normal look; after that the slots
 * work independently and share no state.
 */
#include "app/StatusBarWidget.h"

#include "app/Application.h"
#include "app/CommandIds.h"

#include "ui_StatusBarWidget.h"

StatusBarWidget::StatusBarWidget(QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui::StatusBarWidget)
{
    // Must come before setupUi, because the pictures the form refers to can be loaded only once
    // their resources are registered.
    initMainWindowResources();
    // setupUi also connects the slots by name, on_NAME_clicked to the object NAME. Renaming a
    // button or a slot on one side only still compiles, but the button then does nothing.
    m_form->setupUi(this);
    applyStyles(false);
}

StatusBarWidget::~StatusBarWidget() = default;

// Replaces the widget's whole style sheet, so no rule of the previous look remains.
void StatusBarWidget::applyStyles(bool fullScreen)
{
    setStyleSheet(
        Application::stylesheetWithPath(fullScreen ? QStringLiteral(":/toolbar/w_toolbar.css")
                                                   : QStringLiteral(":/toolbar/b_toolbar.css")));
}

void StatusBarWidget::on_fileNewButton_clicked()
{
    emit notifyActionTriggered(CommandIds::New);
}

void StatusBarWidget::on_fileOpenButton_clicked()
{
    emit notifyActionTriggered(CommandIds::Open);
}

void StatusBarWidget::on_fileSaveButton_clicked()
{
    emit notifyActionTriggered(CommandIds::Save);
}

void StatusBarWidget::on_filePrintButton_clicked()
{
    emit notifyActionTriggered(CommandIds::Print);
}

void StatusBarWidget::on_backButton_clicked()
{
    emit notifyActionTriggered(CommandIds::Undo);
}

void StatusBarWidget::on_defaultPositionButton_clicked()
{
    emit notifyActionTriggered(CommandIds::ResetPosition);
}

void StatusBarWidget::on_forwardButton_clicked()
{
    emit notifyActionTriggered(CommandIds::Redo);
}

void StatusBarWidget::on_copyToClipboardButton_clicked()
{
    emit notifyActionTriggered(CommandIds::CopyImageToClipboard);
}

void StatusBarWidget::on_exportAsImageButton_clicked()
{
    emit notifyActionTriggered(CommandIds::ExportAsImage);
}

void StatusBarWidget::on_shareImageButton_clicked()
{
    emit notifyActionTriggered(CommandIds::ShareImage);
}

void StatusBarWidget::on_bookmarkLoadButton_clicked()
{
    emit notifyActionTriggered(CommandIds::LoadBookmark);
}

void StatusBarWidget::on_bookmarkSaveButton_clicked()
{
    emit notifyActionTriggered(CommandIds::CreateBookmark);
}

void StatusBarWidget::on_zoruvorTypeButton_clicked()
{
    emit notifyActionTriggered(CommandIds::ZoruvorType);
}

void StatusBarWidget::on_loadColorPresetButton_clicked()
{
    emit notifyActionTriggered(CommandIds::LoadColorPreset);
}
