#include "app/MainWindow.h"

#include "app/Application.h"
#include "app/CommandIds.h"
#include "app/DocumentCommands.h"
#include "app/FrameProgressIndicator.h"
#include "app/ImageOutput.h"
#include "app/ImageView.h"
#include "app/ScrollRulerView.h"
#include "app/StatusBar.h"
#include "app/StatusBarWidget.h"
#include "app/TutorialDialog.h"
#include "app/ZoruvorMenuBar.h"
#include "app/ZoruvorViewContainer.h"
#include "collections/BookmarkOpenDialog.h"
#include "collections/BookmarkSaveDialog.h"
#include "collections/ColorPresetOpenDialog.h"
#include "collections/ColorPresetSaveDialog.h"
#include "engine/ZoruvorDefaults.h"
#include "engine/ZoruvorModel.h"
#include "engine/ZoruvorRenderer.h"
#include "engine/ZoruvorServices.h"
#include "engine/ZoruvorSettings.h"
#include "panels/InspectorsContainer.h"
#include "panels/ZoruvorTypeDialog.h"
#include "platform/CocoaFullScreen.h"
#include "platform/Dialogs.h"
#include "platform/FileUtils.h"
#include "platform/MenuBar.h"
#include "platform/QtSingleApplication.h"

#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

namespace {
const char *const GeometryKey = "Window/Geometry";
const char *const StateKey = "Window/State";
const char *const ShowTutorialKey = "ShowTutorial";
const char *const WebGalleryPath = "en/vornik/gallery.html";
// The version of the dock layout written to "Window/State".
constexpr int StateVersion = 1;
// Room left above a window for the title bar of the window manager.
constexpr int TitleBarAllowance = 40;
// A new window opens this far right and down of the last one.
constexpr int CascadeStep = 32;
// The Julia preview keeps at least this height in the lowest window.
constexpr int PreviewMinimumHeight = 160;

QString applicationName()
{
    if (orq::QtSingleApplication *app = orq::QtSingleApplication::instance())
        return app->appName();
    return QCoreApplication::applicationName();
}

// A scroll area that asks for the whole height of its content, so that
// the dock area gives the panels their full size wherever it can.
class PanelScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        QSize size = QScrollArea::sizeHint();
        if (const QWidget *content = widget()) {
            const QSize wanted = content->sizeHint();
            size.setHeight(qMax(size.height(), wanted.height() + 2 * frameWidth()));
            size.setWidth(
                qMax(size.width(), wanted.width() + verticalScrollBar()->sizeHint().width()));
        }
        return size;
    }
};
} // namespace

MainWindow::MainWindow()
    : orq::QtMainWindow(nullptr, Qt::WindowFlags())
    , m_form(new Ui::SpiralumMainWindow)
{
    initMainWindowResources();
    // The form; every command comes from the shared menus or the panel,
    // so the window keeps no tool bar of its own.
    m_form->setupUi(this);
    m_form->mainContainer->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_form->mainContainer->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Title and native full screen. The placeholder lets the platform
    // mark unsaved changes beside the name; the document's name joins it
    // with the window file path.
    setWindowTitle(applicationName() + QStringLiteral("[*]"));
    CocoaFullScreen::setupWindow(this);
    ZoruvorMenuBar *menuBar = sharedMenuBar();
    if (menuBar)
        connect(menuBar, &ZoruvorMenuBar::notifyToggleFullScreen, this,
            &MainWindow::onToggleFullScreen);

    // The action panel. Each window's panel follows its own window's
    // full-screen state, so a notice about another window restyles nothing
    // here.
    m_statusBar = new StatusBar(this);
    if (menuBar)
        connect(menuBar, &ZoruvorMenuBar::notifyFullScreenHasChanged, this,
            &MainWindow::onFullScreenHasChanged);
    connect(m_statusBar, &StatusBar::notifyActionTriggered, this, &MainWindow::onDispatchAction);
    setStatusBar(m_statusBar);

    // Size and place.
    setMinimumSize(1000, 700);
    ZoruvorSettings *settings = ZoruvorServices::settings();
    const QByteArray geometry
        = settings ? settings->value(QLatin1String(GeometryKey)).toByteArray() : QByteArray();
    if (!geometry.isEmpty()) {
        restoreGeometry(geometry);
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize available = area.size();
        QRect frame(80, 80, int(0.85 * available.width()), int(0.85 * available.height()));
        // At the minimum size a low screen (1366 x 768) would cut off the
        // action panel: the window moves up as far as needed to fit.
        const int height = qMax(frame.height(), minimumHeight()) + TitleBarAllowance;
        if (frame.top() + height > area.bottom() && height <= area.height())
            frame.moveTop(qMax(area.top(), area.bottom() + 1 - height));
        setGeometry(frame);
    }
    placeBesideOtherWindows();

    // The Properties pages scroll when the window is too low for them, so
    // that the Julia preview below keeps a usable height.
    auto *propertiesScroll = new PanelScrollArea(m_form->dockPropertiesContents);
    propertiesScroll->setObjectName(QStringLiteral("propertiesScrollArea"));
    propertiesScroll->setFrameShape(QFrame::NoFrame);
    propertiesScroll->setWidgetResizable(true);
    propertiesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The layout hands back the item it held the pages in.
    delete m_form->vboxLayout->replaceWidget(m_form->propertyToolBox, propertiesScroll);
    propertiesScroll->setWidget(m_form->propertyToolBox);
    // The scroll area fills its content with the palette; the dock's own
    // background is to show through.
    m_form->propertyToolBox->setAutoFillBackground(false);
    m_form->previewContainer->setMinimumHeight(PreviewMinimumHeight);

    // The document.
    m_model = new ZoruvorModel(this);
    connect(m_model, &ZoruvorModel::navigationChanged, this, &MainWindow::navigationChanged);

    // The main view at the document's image size.
    ScrollRulerView *container = m_form->mainContainer;
    m_mainView = new ImageView(container, m_model->renderer());
    m_mainView->setInteractive(true);
    m_model->renderer()->setView(m_mainView);
    container->setContentView(m_mainView);
    container->setContentSize(m_model->zoruvorSize());
    connect(m_model, &ZoruvorModel::zoruvorSizeChanged, container,
        QOverload<QSize>::of(&ScrollRulerView::setContentSize));

    // A frame that takes long shows that it is being calculated.
    m_frameProgress = new FrameProgressIndicator(m_mainView, m_form->centralWidget, this);

    // The document and image commands of this window.
    m_documents = new DocumentCommands(this, m_model);
    m_documents->setImageSource([this] { return currentImage(); });
    m_images = new ImageOutput(this, m_model, [this] { return currentImage(); });

    // The panels follow the model from its first values on.
    m_form->propertyToolBox->setModel(m_model);

    // The Julia preview of the point under the mouse.
    m_previewRenderer = new ZoruvorRenderer(this);
    m_previewView = new ImageView(m_form->previewContainer, m_previewRenderer);
    m_previewRenderer->setView(m_previewView);
    m_previewRenderer->setPreviewMode(true);
    m_previewRenderer->setPriority(-1);
    m_form->previewContainer->setView(m_previewView);
    m_model->setPreviewRenderer(m_previewRenderer);

    // The first document.
    m_model->setZoruvorType(ZoruvorUtils::defaultZoruvorType());
    m_model->setDefaultPosition();
    m_model->loadDefaultColorSettings();
    m_model->loadDefaultGeneratorSettings();
    m_model->loadDefaultViewSettings();
    m_model->loadDefaultImageBackground();

    // History from here on.
    m_model->setNavigationEnabled(true);
    m_model->setEnabled(true);
    m_model->setViewMode(ZoruvorModel::StandardViewMode);
    // A window nobody has touched holds nothing to save: like New, it
    // starts unmodified and never saved.
    setWindowFilePath(DocumentCommands::untitledName());
    setWindowModified(false);

    // Preferences and documents announced by the framework.
    if (Application *app = Application::instance()) {
        connect(
            app, &Application::notifyPreferencesChanged, this, &MainWindow::onPrefernecesChanged);
        connect(app, &orq::QtSingleApplication::fileOpenRequest, this, &MainWindow::readRecentFile);
    }

    m_mainView->setFocus();

    // A window opened while the tutorial is wanted shows it when first shown.
    if (settings && settings->value(QLatin1String(ShowTutorialKey), true).toBool())
        ZoruvorSettings::s_isFirst = true;
}

MainWindow::~MainWindow()
{
    // The renderers still hold their views and the model its preview
    // renderer: the calculations go first, while everything they report to
    // is whole.
    delete m_model;
    m_model = nullptr;
    delete m_previewRenderer;
    m_previewRenderer = nullptr;
}

ZoruvorMenuBar *MainWindow::sharedMenuBar()
{
    return qobject_cast<ZoruvorMenuBar *>(ulk::MenuBar::sharedMenuBar());
}

void MainWindow::dispatchAction(int actionId, QAction *action)
{
    switch (actionId) {
    case CommandIds::New:
        if (showSaveChangesMessage()) {
            const ZoruvorSettings *settings = ZoruvorServices::settings();
            initDocument(hasGalleryChooser() && settings && settings->showTemplateChooserOnNew());
        }
        break;
    case CommandIds::NewFromWebGallery:
        if (hasGalleryChooser() && showSaveChangesMessage())
            initDocument(true);
        break;
    case CommandIds::Open:
        on_actionOpen_activated();
        break;
    case CommandIds::Save:
        on_actionSave_activated();
        break;
    case CommandIds::SaveAs:
        on_actionSaveAs_activated();
        break;
    case CommandIds::PageSetup:
        on_actionPageSetup_activated();
        break;
    case CommandIds::Print:
        on_actionPrint_activated();
        break;
    case CommandIds::RevertToSaved:
        on_actionRevert_to_Saved_triggered();
        break;
    case CommandIds::SaveAsImage:
        on_actionSaveAsImage_triggered();
        break;
    case CommandIds::ExportAsImage:
        on_actionGenerateImage_activated();
        break;
    case CommandIds::ShareImage:
        on_actionUpload_Image_triggered();
        break;
    case CommandIds::Undo:
        m_model->navigateBackward();
        break;
    case CommandIds::Redo:
        m_model->navigateForward();
        break;
    case CommandIds::ResetPosition:
        m_model->setDefaultPosition();
        break;
    case CommandIds::CopyImageToClipboard:
        on_actionCopyImage_activated();
        break;
    case CommandIds::ZoruvorType:
        runZoruvorTypeDialog();
        break;
    case CommandIds::ColorGradient:
    case CommandIds::LoadColorPreset:
        runColorPresetOpenDialog();
        break;
    case CommandIds::SaveColorPreset:
        runColorPresetSaveDialog();
        break;
    case CommandIds::CreateBookmark:
        runBookmarkSaveDialog();
        break;
    case CommandIds::LoadBookmark:
    case CommandIds::Examples:
        runBookmarkOpenDialog();
        break;
    case CommandIds::ShowProperties:
        toggleDock(m_form->dockProperties, action);
        break;
    case CommandIds::ShowJuliaPreview:
        toggleDock(m_form->dockPreview, action);
        break;
    case CommandIds::QuickStartTutorial:
        on_actionQuickTutorial_activated();
        break;
    case CommandIds::VisitWebGallery:
        openWebGallery();
        break;
    default:
        // Close Window and full screen are the framework's; other ids are
        // no commands of this window.
        break;
    }
}

void MainWindow::onDispatchAction(int actionId)
{
    ulk::MenuBar *menuBar = ulk::MenuBar::sharedMenuBar();
    if (!menuBar)
        return;
    if (QAction *action = menuBar->action(actionId))
        dispatchAction(actionId, action);
}

void MainWindow::toggleDock(QWidget *dock, QAction *action)
{
    const bool visible = !dock->isVisible();
    dock->setVisible(visible);
    if (action)
        action->setChecked(visible);
}

// The View entries are shared by all windows: they tell the active
// window's docks, whatever another window's docks do meanwhile.

void MainWindow::on_dockProperties_visibilityChanged(bool visible)
{
    ZoruvorMenuBar *menuBar = sharedMenuBar();
    if (menuBar && marksFollowThisWindow())
        menuBar->setChecked(CommandIds::ShowProperties, visible);
}

void MainWindow::on_dockPreview_visibilityChanged(bool visible)
{
    ZoruvorMenuBar *menuBar = sharedMenuBar();
    if (menuBar && marksFollowThisWindow())
        menuBar->setChecked(CommandIds::ShowJuliaPreview, visible);
}

bool MainWindow::marksFollowThisWindow() const
{
    const QWidget *active = activeMainWindow();
    return active == this || !active;
}

void MainWindow::syncDockMarks()
{
    if (ZoruvorMenuBar *menuBar = sharedMenuBar()) {
        menuBar->setChecked(CommandIds::ShowProperties, m_form->dockProperties->isVisibleTo(this));
        menuBar->setChecked(CommandIds::ShowJuliaPreview, m_form->dockPreview->isVisibleTo(this));
    }
}

void MainWindow::placeBesideOtherWindows()
{
    // Windows that open exactly on top of each other look like one: each
    // new one steps right and down of the newest other; past the screen's
    // edge it starts again at the screen's top left.
    orq::QtSingleApplication *app = orq::QtSingleApplication::instance();
    if (!app)
        return;
    const QList<orq::QtMainWindow *> windows = app->mainWindows();
    const orq::QtMainWindow *newest = nullptr;
    for (int i = windows.size() - 1; i >= 0 && !newest; --i) {
        if (windows.at(i) != this && windows.at(i)->isVisible())
            newest = windows.at(i);
    }
    if (!newest)
        return;
    QRect frame = geometry();
    frame.moveTopLeft(newest->geometry().topLeft() + QPoint(CascadeStep, CascadeStep));
    QScreen *screen = newest->screen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        if (!available.contains(frame.topLeft() + QPoint(CascadeStep, CascadeStep))
            || (frame.width() <= available.width() && frame.right() > available.right())
            || (frame.height() <= available.height() && frame.bottom() > available.bottom()))
            frame.moveTopLeft(available.topLeft() + QPoint(CascadeStep, CascadeStep));
    }
    setGeometry(frame);
}

void MainWindow::navigationChanged()
{
    setWindowModified(true);
}

void MainWindow::onPrefernecesChanged(bool updateColorSettings)
{
    if (updateColorSettings) {
        m_model->loadDefaultColorSettings();
    } else {
        m_model->loadDefaultImageBackground();
        m_model->loadDefaultZoruvorSize();
    }
}

void MainWindow::setVisible(bool visible)
{
    orq::QtMainWindow::setVisible(visible);
    if (ZoruvorSettings::s_isFirst) {
        ZoruvorSettings::s_isFirst = false;
        on_actionQuickTutorial_activated();
    }
}

void MainWindow::on_actionQuickTutorial_activated()
{
    if (!m_tutorial)
        m_tutorial = new TutorialDialog(this);
    m_tutorial->setVisible(true);
    m_tutorial->activateWindow();
    // The tutorial is modal: should the framework raise the window above it
    // after this returns (it does so for a new window), the window would
    // take no input with its tutorial hidden behind it.
    QPointer<TutorialDialog> shown(m_tutorial);
    QTimer::singleShot(0, m_tutorial, [shown] {
        if (shown && shown->isVisible()) {
            shown->raise();
            shown->activateWindow();
        }
    });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    ZoruvorSettings *settings = ZoruvorServices::settings();
    const bool confirm = settings ? settings->isConfirmUnsavedChanges() : true;
    if (confirm && !showSaveChangesMessage()) {
        event->ignore();
        return;
    }
    event->accept();
    if (settings) {
        settings->setValue(QLatin1String(GeometryKey), saveGeometry());
        settings->setValue(QLatin1String(StateKey), saveState(StateVersion));
    }
    if (m_tutorial)
        m_tutorial->close();
}

// Full screen. The menu bar keeps one state for the application; with
// several windows open each window has its own, so every window's panel
// follows its own window, and the menu entry follows the active window.

QWidget *MainWindow::activeMainWindow()
{
    if (orq::QtSingleApplication *app = orq::QtSingleApplication::instance())
        return app->activeMainWindow();
    QWidget *active = QApplication::activeWindow();
    return active ? active->window() : nullptr;
}

bool MainWindow::isActiveMainWindow() const
{
    return activeMainWindow() == this;
}

void MainWindow::onToggleFullScreen(bool &isToggled)
{
    if (isActiveMainWindow()) {
        CocoaFullScreen::toggleFullScreen(this);
        isToggled = true;
        return;
    }
    // Every window answers in turn. The active one answers for itself,
    // before or after this one, and its answer must stand; only when no
    // document window is active does the request go unanswered.
    if (!qobject_cast<MainWindow *>(activeMainWindow()))
        isToggled = false;
}

void MainWindow::onFullScreenHasChanged(bool fullScreen)
{
    m_statusBar->setFullScreenMode(isFullScreen());
    // The report may concern another window; the menu's entry must tell the
    // active window's state.
    if (fullScreen != isFullScreen() && isActiveMainWindow())
        syncFullScreenMenu();
}

void MainWindow::syncFullScreenMenu()
{
    ZoruvorMenuBar *menuBar = sharedMenuBar();
    if (menuBar && menuBar->isFullScreen() != isFullScreen())
        menuBar->setFullScreen(isFullScreen());
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves full screen, as on every Linux desktop; the view has
    // passed it on when no drag was to be cancelled.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isFullScreen()) {
        ZoruvorMenuBar *menuBar = sharedMenuBar();
        if (QAction *toggle = menuBar ? menuBar->action(CommandIds::ToggleFullScreen) : nullptr)
            toggle->trigger();
        else
            CocoaFullScreen::toggleFullScreen(this);
        event->accept();
        return;
    }
    orq::QtMainWindow::keyPressEvent(event);
}

void MainWindow::changeEvent(QEvent *event)
{
    orq::QtMainWindow::changeEvent(event);
    switch (event->type()) {
    case QEvent::WindowStateChange:
        if (m_statusBar)
            m_statusBar->setFullScreenMode(isFullScreen());
        break;
    case QEvent::ActivationChange:
        if (isActiveWindow()) {
            syncFullScreenMenu();
            syncDockMarks();
        }
        break;
    default:
        break;
    }
}

void MainWindow::openWebGallery()
{
    const QUrl url
        = QUrl(ulk::MenuBar::websiteAddress()).resolved(QUrl(QLatin1String(WebGalleryPath)));
    // Without a browser nothing would happen at all.
    if (!QDesktopServices::openUrl(url)) {
        ulk::Dialogs::information(this, tr("Visit Web Gallery"),
            tr("No web browser could be started. The web gallery is at %1").arg(url.toString()));
    }
}

// Document commands.

bool MainWindow::showSaveChangesMessage()
{
    return m_documents->showSaveChangesMessage();
}

void MainWindow::initDocument(bool fromGallery)
{
    m_documents->initDocument(fromGallery);
}

bool MainWindow::hasGalleryChooser()
{
    // The gallery browser comes with the web gallery, which registers it;
    // until then New begins the default document and New from Web Gallery
    // does nothing.
    return DocumentCommands::hasGalleryChooser();
}

void MainWindow::on_actionOpen_activated()
{
    m_documents->open();
}

void MainWindow::on_actionSave_activated()
{
    m_documents->save();
}

void MainWindow::on_actionSaveAs_activated()
{
    m_documents->saveAs();
}

void MainWindow::on_actionRevert_to_Saved_triggered()
{
    m_documents->revertToSaved();
}

void MainWindow::on_actionUpload_Image_triggered()
{
    m_documents->shareImage();
}

bool MainWindow::readModel(const QString &path)
{
    return m_documents->readModel(path);
}

void MainWindow::readRecentFile(const QString &path)
{
    m_documents->readRecentFile(path);
}

bool MainWindow::writeModel(const QString &path, int version)
{
    return m_documents->writeModel(path, version);
}

// Image output.

QPrinter *MainWindow::sharedPrinter()
{
    return m_images->sharedPrinter();
}

QImage MainWindow::currentImage() const
{
    if (auto *view = qobject_cast<ImageView *>(m_form->mainContainer->contentView()))
        return view->image();
    return QImage();
}

QImageWriter *MainWindow::createImageWriter()
{
    return m_images->createImageWriter().release();
}

void MainWindow::on_actionSaveAsImage_triggered()
{
    m_images->saveAsImage();
}

void MainWindow::on_actionCopyImage_activated()
{
    m_images->copyImage();
}

void MainWindow::on_actionGenerateImage_activated()
{
    m_images->exportImage();
}

void MainWindow::on_actionPrint_activated()
{
    m_images->print();
}

void MainWindow::on_actionPageSetup_activated()
{
    m_images->pageSetup();
}

// Dialogs of the inspectors and the collections; each is built for the
// occasion, parented to this window, and acts on the model itself.

void MainWindow::runZoruvorTypeDialog()
{
    ZoruvorTypeDialog::run(this, m_model);
}

void MainWindow::runColorPresetOpenDialog()
{
    ColorPresetOpenDialog::run(this, m_model);
}

void MainWindow::runColorPresetSaveDialog()
{
    ColorPresetSaveDialog::run(this, m_model);
}

void MainWindow::runBookmarkOpenDialog()
{
    BookmarkOpenDialog::run(this, m_model);
}

void MainWindow::runBookmarkSaveDialog()
{
    BookmarkSaveDialog::run(this, m_model);
}
