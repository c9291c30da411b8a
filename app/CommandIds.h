#ifndef COMMANDIDS_H
#define COMMANDIDS_H

// The program's command ids: one list for the shared menu bar, the action
// panel and the main window's dispatcher. The menu framework's own entries
// use ids below 2000 (ulk::MenuBar::FrameworkAction).
namespace CommandIds {

enum CommandId : int {
    New = 2000,
    NewFromWebGallery = 2001,
    Open = 2002,
    Save = 2003,
    SaveAs = 2004,
    PageSetup = 2005,
    Print = 2006,
    CloseWindow = 2007,
    RevertToSaved = 2008,
    SaveAsImage = 2009,
    ExportAsImage = 2010,
    ShareImage = 2011,
    Undo = 2012,
    Redo = 2013,
    ResetPosition = 2014,
    CopyImageToClipboard = 2015,
    ZoruvorType = 2016,
    ColorGradient = 2017,
    SaveColorPreset = 2018,
    LoadColorPreset = 2019,
    CreateBookmark = 2020,
    LoadBookmark = 2021,
    ToggleFullScreen = 2022,
    ShowProperties = 2023,
    ShowJuliaPreview = 2024,
    QuickStartTutorial = 2025,
    Examples = 2026,
    VisitWebGallery = 2027,
};

constexpr int FirstCommandId = New;
constexpr int LastCommandId = VisitWebGallery;

// The top-level menus' ids.
enum MenuId : int {
    FileMenu = 1,
    EditMenu = 2,
    ViewMenu = 5,
    HelpMenu = 7,
    PresetsMenu = 1000,
};

} // namespace CommandIds

#endif // COMMANDIDS_H
