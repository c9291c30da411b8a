/*
 * Builds the program's commands from one table and arranges them into menus by id, so
 * registerActions has to run before populateMenus. Full screen is a request followed by an
 * announcement: the triggered action asks the windows through a signal, and setFullScreen then
 * records the new state and tells everyone. Quitting goes through closing the windows, which gives
 * each of them the chance to object.
 */
#include "app/ZoruvorMenuBar.h"

#include "platform/QtSingleApplication.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

using namespace CommandIds;

ZoruvorMenuBar::ZoruvorMenuBar(QWidget *parent)
    : ulk::MenuBar(parent)
{ }

ZoruvorMenuBar::~ZoruvorMenuBar() = default;

void ZoruvorMenuBar::registerActions()
{
    ulk::MenuBar::registerActions();

    // One command of the table. With a standard key, shortcut is only the fallback for a platform
    // that binds nothing to it; without one, shortcut is the command's sole key. When both are
    // unset the command has no key.
    struct Entry
    {
        int id;
        const char *text;
        QKeySequence::StandardKey standard;
        QKeySequence shortcut;
        bool checkable;
    };
    const QKeySequence none;
    // Returns its key unchanged; it only makes the standard keys stand out in the table.
    const auto std = [](QKeySequence::StandardKey key) { return key; };
    const QKeySequence::StandardKey noStd = QKeySequence::UnknownKey;
    // QT_TR_NOOP only marks the texts for the translation tools; the loop below translates them
    // with tr. The order of the rows has no effect on the menus, which populateMenus lays out
    // itself.
    const Entry entries[] = {
        {New, QT_TR_NOOP("New..."), std(QKeySequence::New), none, false},
        {NewFromWebGallery, QT_TR_NOOP("New from Web Gallery..."), noStd,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), false},
        {Open, QT_TR_NOOP("Open..."), std(QKeySequence::Open), none, false},
        {Save, QT_TR_NOOP("Save..."), std(QKeySequence::Save), none, false},
        // Some Linux desktops give no Save As sequence.
        {SaveAs, QT_TR_NOOP("Save As..."), std(QKeySequence::SaveAs),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), false},
        {RevertToSaved, QT_TR_NOOP("Revert to Saved"), noStd, none, false},
        {PageSetup, QT_TR_NOOP("Page Setup..."), noStd,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), false},
        {Print, QT_TR_NOOP("Print..."), std(QKeySequence::Print), none, false},
        // Qualified: the framework has its own CloseWindow entry.
        {CommandIds::CloseWindow, QT_TR_NOOP("Close Window"), std(QKeySequence::Close), none,
            false},
        {SaveAsImage, QT_TR_NOOP("Save as Image..."), noStd,
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), false},
        {ExportAsImage, QT_TR_NOOP("Export as Image..."), noStd, QKeySequence(Qt::CTRL | Qt::Key_E),
            false},
        {ShareImage, QT_TR_NOOP("Share Image..."), noStd,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), false},
        {Undo, QT_TR_NOOP("Undo"), std(QKeySequence::Undo), none, false},
        {Redo, QT_TR_NOOP("Redo"), std(QKeySequence::Redo), none, false},
        {ResetPosition, QT_TR_NOOP("Reset Position"), noStd, QKeySequence(Qt::CTRL | Qt::Key_Home),
            false},
        {CopyImageToClipboard, QT_TR_NOOP("Copy Image to Clipboard"), std(QKeySequence::Copy), none,
            false},
        {ZoruvorType, QT_TR_NOOP("Zoruvor Type..."), noStd, none, false},
        {ColorGradient, QT_TR_NOOP("Color Gradient..."), noStd, none, false},
        {LoadBookmark, QT_TR_NOOP("Load Bookmark..."), noStd, none, false},
        {CreateBookmark, QT_TR_NOOP("Create Bookmark..."), noStd, none, false},
        {LoadColorPreset, QT_TR_NOOP("Load Color Preset..."), noStd, none, false},
        {SaveColorPreset, QT_TR_NOOP("Save Color Preset..."), noStd, none, false},
        {ShowProperties, QT_TR_NOOP("Properties"), noStd, QKeySequence(Qt::CTRL | Qt::Key_0), true},
        {ShowJuliaPreview, QT_TR_NOOP("Julia Preview"), noStd, QKeySequence(Qt::CTRL | Qt::Key_1),
            true},
        // F11 as on every Linux desktop; Escape also leaves (the windows').
        {ToggleFullScreen, QT_TR_NOOP("Enter Full Screen"), noStd, QKeySequence(Qt::Key_F11),
            false},
        {QuickStartTutorial, QT_TR_NOOP("Quick Start Tutorial..."), noStd, none, false},
        {Examples, QT_TR_NOOP("Examples..."), noStd, none, false},
        {VisitWebGallery, QT_TR_NOOP("Visit Web Gallery..."), noStd, none, false},
    };

    for (const Entry &entry : entries) {
        auto *created = new QAction(tr(entry.text), this);
        if (entry.standard != QKeySequence::UnknownKey) {
            // A standard key can have several bindings on a platform, and all of them are set.
            // Where Save As has none, the list is empty and becomes just Ctrl+Shift+S.
            QList<QKeySequence> keys = QKeySequence::keyBindings(entry.standard);
            if (keys.isEmpty() && !entry.shortcut.isEmpty())
                keys.append(entry.shortcut);
            created->setShortcuts(keys);
        } else if (!entry.shortcut.isEmpty()) {
            created->setShortcut(entry.shortcut);
        }
        created->setCheckable(entry.checkable);
        // Qt would otherwise guess a role from the text and could move an entry such as a settings
        // or quit command into the application menu on macOS.
        created->setMenuRole(QAction::NoRole);
        addAction(entry.id, created);
    }
    // Has to follow the loop, since the action exists only once its row has been processed.
    connect(
        action(ToggleFullScreen), &QAction::triggered, this, &ZoruvorMenuBar::onToggleFullScreen);
}

void ZoruvorMenuBar::populateMenus()
{
    QMenu *file = createMenu(FileMenu, tr("File"));
    addToMenu(file, New);
    addToMenu(file, NewFromWebGallery);
    addToMenu(file, Open);
    m_recentMenu = file->addMenu(tr("Recent Documents"));
    m_recentMenu->setObjectName(QStringLiteral("recentDocumentsMenu"));
    // The submenu is created without entries, and the application's handler runs each time just
    // before it is shown. Without an application instance the submenu stays in place but
    // unconnected.
    if (auto *app = orq::QtSingleApplication::instance()) {
        connect(m_recentMenu, &QMenu::aboutToShow, app,
            &orq::QtSingleApplication::aboutToShowRecentFilesMenu);
    }
    file->addSeparator();
    addToMenu(file, Save);
    addToMenu(file, SaveAs);
    addToMenu(file, RevertToSaved);
    file->addSeparator();
    addToMenu(file, SaveAsImage);
    addToMenu(file, ShareImage);
    addToMenu(file, ExportAsImage);
    file->addSeparator();
    addToMenu(file, PageSetup);
    addToMenu(file, Print);
    // Quit ends the File menu, where Linux users look for it.
    file->addSeparator();
    addToMenu(file, ulk::MenuBar::Quit);

    QMenu *edit = createMenu(EditMenu, tr("Edit"));
    addToMenu(edit, Undo);
    addToMenu(edit, Redo);
    edit->addSeparator();
    addToMenu(edit, ResetPosition);
    edit->addSeparator();
    addToMenu(edit, CopyImageToClipboard);
    edit->addSeparator();
    addToMenu(edit, ZoruvorType);
    addToMenu(edit, Preferences);

    QMenu *presets = createMenu(PresetsMenu, tr("Presets"));
    addToMenu(presets, LoadBookmark);
    addToMenu(presets, CreateBookmark);
    presets->addSeparator();
    addToMenu(presets, LoadColorPreset);
    addToMenu(presets, SaveColorPreset);

    QMenu *view = createMenu(ViewMenu, tr("View"));
    addToMenu(view, ShowProperties);
    addToMenu(view, ShowJuliaPreview);
    view->addSeparator();
    addToMenu(view, ToggleFullScreen);

    createWindowMenu();

    // The framework's help entries (ids below 2000) appear where it has
    // them; a group without any entry adds no separator.
    QMenu *help = createMenu(HelpMenu, tr("Help"));
    // Ids in display order; 0 is no command but marks the end of a group.
    const int layout[]
        = {ulk::MenuBar::Help, QuickStartTutorial, 0, Examples, VisitWebGallery, 0, 1007, 1009, 0,
            1014, 1008, 0, 1010, 1013, 0, 1015, 1016, 1012, 1011, 0, ulk::MenuBar::About};
    bool separatorDue = false;
    for (int id : layout) {
        if (id == 0) {
            // A separator is only noted here and is added when a later entry really appears. If
            // 1007 and 1009 are both missing, the two zeros around them set the flag twice and
            // 1014 still gets a single separator. An empty menu sets no flag, so none can come
            // first, and a flag left over at the end adds nothing.
            separatorDue = !help->isEmpty();
            continue;
        }
        if (!action(id))
            continue;
        if (separatorDue)
            help->addSeparator();
        separatorDue = false;
        addToMenu(help, id);
    }
}

void ZoruvorMenuBar::setChecked(int id, bool checked)
{
    // Changing the check mark from code emits toggled but not triggered, so handlers of triggered
    // do not run.
    if (QAction *found = action(id))
        found->setChecked(checked);
}

void ZoruvorMenuBar::onToggleFullScreen()
{
    // Receivers write their answer into this variable by reference, and it is read right after the
    // emit, so they must be connected directly, not queued. It starts as true, so the state also
    // flips when nobody is connected.
    bool isToggled = true;
    emit notifyToggleFullScreen(isToggled);
    if (isToggled)
        setFullScreen(!m_fullScreen);
}

// The state and the action's text change before the signal goes out, so a receiver that calls
// isFullScreen already sees the new value. There is no check for an unchanged value: setting the
// same state again emits again.
void ZoruvorMenuBar::setFullScreen(bool fullScreen)
{
    m_fullScreen = fullScreen;
    if (QAction *toggle = action(ToggleFullScreen))
        toggle->setText(fullScreen ? tr("Leave Full Screen") : tr("Enter Full Screen"));
    emit notifyFullScreenHasChanged(m_fullScreen);
}

void ZoruvorMenuBar::quitApplication()
{
    auto *app = orq::QtSingleApplication::instance();
    // With no main window there is nothing to close, and so no last window whose closing could end
    // the program; it has to be told to quit directly.
    if (!app || app->mainWindows().isEmpty()) {
        QCoreApplication::quit();
        return;
    }
    // Set before the windows close, so that closing the last one ends the event loop. A window
    // that refuses its close event keeps the program running.
    app->setQuitOnLastWindowClosed(true);
    QApplication::closeAllWindows();
}
