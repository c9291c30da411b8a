#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "platform/QtMainWindow.h"

#include <QImage>
#include <QScopedPointer>

#include <memory>

class DocumentCommands;
class FrameProgressIndicator;
class ImageOutput;
class ImageView;
class QAction;
class QCloseEvent;
class QImageWriter;
class QPrinter;
class StatusBar;
class TutorialDialog;
class ZoruvorMenuBar;
class ZoruvorModel;
class ZoruvorRenderer;

namespace Ui {
class SpiralumMainWindow;
}

// One document window: a ZoruvorModel shown in the interactive main view
// inside the ruler scroll view, the "Properties" dock with the inspector
// panels, the "Julia Preview" dock and the action panel as its status bar.
// Every command of the shared menu bar and of the action panel arrives at
// dispatchAction() by its command id (app/CommandIds.h) and runs here.
//
// The document state is the window file path ("untitled" until the document
// is saved) and the modified flag, which every navigation history step sets.
class MainWindow : public orq::QtMainWindow
{
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // Runs the command actionId; action is the shared menu bar's action of
    // that id. Ids without a command do nothing.
    void dispatchAction(int actionId, QAction *action) override;

    // Opens the tutorial the first time a window's visibility is set after
    // ZoruvorSettings::s_isFirst was raised.
    void setVisible(bool visible) override;

    ZoruvorModel *model() const { return m_model; }
    ImageView *mainView() const { return m_mainView; }
    ImageView *previewView() const { return m_previewView; }
    ZoruvorRenderer *previewRenderer() const { return m_previewRenderer; }
    StatusBar *actionPanel() const { return m_statusBar; }
    // The tutorial once it has been shown; none before.
    TutorialDialog *tutorialDialog() const { return m_tutorial; }
    // The document and image commands, which the command slots below run.
    DocumentCommands *documentCommands() const { return m_documents; }
    ImageOutput *imageOutput() const { return m_images; }
    FrameProgressIndicator *frameProgress() const { return m_frameProgress; }

    // Shows the quick-start tutorial, made on first use and kept.
    void on_actionQuickTutorial_activated();

    // Document commands.
    // The save-changes question for a modified document: true when the
    // command that asks may go on.
    bool showSaveChangesMessage();
    // New: the default document in this window; with fromGallery through
    // the gallery chooser.
    void initDocument(bool fromGallery);
    void on_actionOpen_activated();
    void on_actionSave_activated();
    void on_actionSaveAs_activated();
    void on_actionRevert_to_Saved_triggered();
    void on_actionUpload_Image_triggered();
    // Reads the document at path into this window; true on success.
    bool readModel(const QString &path);
    // Writes the document to path (version as ZoruvorModel::writeModel);
    // true on success.
    bool writeModel(const QString &path, int version);

    // Image output.
    QPrinter *sharedPrinter();
    QImageWriter *createImageWriter();
    QImage currentImage() const;
    void on_actionSaveAsImage_triggered();
    void on_actionCopyImage_activated();
    void on_actionGenerateImage_activated();
    void on_actionPrint_activated();
    void on_actionPageSetup_activated();

public slots:
    // A command of the action panel, run when the shared menu bar has an
    // action of that id.
    void onDispatchAction(int actionId);
    // The preferences were applied: true loads the stored default colour
    // settings, false the default background colour and image size.
    void onPrefernecesChanged(bool updateColorSettings);
    // The menu bar's full-screen request: the active window toggles and
    // answers true, every other one answers false.
    void onToggleFullScreen(bool &isToggled);
    // A navigation history step: the document is modified.
    void navigationChanged();
    // A document the framework announces: read here after the question.
    void readRecentFile(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_dockProperties_visibilityChanged(bool visible);
    void on_dockPreview_visibilityChanged(bool visible);
    // The application's full-screen state changed: this window's panel and
    // the menu entry follow this window's own state.
    void onFullScreenHasChanged(bool fullScreen);

private:
    // The document window that menu commands reach, if any.
    static QWidget *activeMainWindow();
    bool isActiveMainWindow() const;
    void syncFullScreenMenu();
    void toggleDock(QWidget *dock, QAction *action);
    bool marksFollowThisWindow() const;
    // The View entries' marks from this window's docks.
    void syncDockMarks();
    void placeBesideOtherWindows();
    void openWebGallery();

    // Dialogs of the inspector and collection subsystems.
    void runZoruvorTypeDialog();
    void runColorPresetOpenDialog();
    void runColorPresetSaveDialog();
    void runBookmarkOpenDialog();
    void runBookmarkSaveDialog();
    // Whether New may offer the gallery chooser and New from Web Gallery
    // has something to show.
    static bool hasGalleryChooser();

    static ZoruvorMenuBar *sharedMenuBar();

    QScopedPointer<Ui::SpiralumMainWindow> m_form;
    ZoruvorModel *m_model = nullptr;
    // Children of the window; the image commands keep the window's printer.
    DocumentCommands *m_documents = nullptr;
    ImageOutput *m_images = nullptr;
    TutorialDialog *m_tutorial = nullptr;

    ImageView *m_mainView = nullptr;
    ImageView *m_previewView = nullptr;
    ZoruvorRenderer *m_previewRenderer = nullptr;
    StatusBar *m_statusBar = nullptr;
    FrameProgressIndicator *m_frameProgress = nullptr;
};

#endif // MAINWINDOW_H
