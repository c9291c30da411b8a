#ifndef STATUSBARWIDGET_H
#define STATUSBARWIDGET_H

#include "app/ZoruvorResources.h"

#include <QScopedPointer>
#include <QWidget>

// The action panel's pictures and the window icons are among every
// folder's resources; calling it again does no harm.
inline void initMainWindowResources()
{
    initZoruvorResources();
}

namespace Ui {
class StatusBarWidget;
}

// The content of a document window's action panel: large image buttons
// grouped under captions, each sending the command id of its menu command.
// Its two style sheets draw the buttons for the light normal look and for the
// dark full-screen look.
class StatusBarWidget : public QWidget
{
    Q_OBJECT
public:
    explicit StatusBarWidget(QWidget *parent = nullptr);
    ~StatusBarWidget() override;

    // The panel style sheet of the full-screen look, or of the normal one.
    void applyStyles(bool fullScreen);

signals:
    void notifyActionTriggered(int actionId);

private slots:
    void on_fileNewButton_clicked();
    void on_fileOpenButton_clicked();
    void on_fileSaveButton_clicked();
    void on_filePrintButton_clicked();
    void on_backButton_clicked();
    void on_defaultPositionButton_clicked();
    void on_forwardButton_clicked();
    void on_copyToClipboardButton_clicked();
    void on_exportAsImageButton_clicked();
    void on_shareImageButton_clicked();
    void on_bookmarkLoadButton_clicked();
    void on_bookmarkSaveButton_clicked();
    void on_zoruvorTypeButton_clicked();
    void on_loadColorPresetButton_clicked();

private:
    QScopedPointer<Ui::StatusBarWidget> m_form;
};

#endif // STATUSBARWIDGET_H
