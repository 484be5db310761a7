// The windows of one run, by their design names, in the order the shell creates them at start-up
// (app/startup.cpp). Only the shell, and tests standing in for the user, hold this.
#pragma once

class MainWindow;
class NewLibraryWindow;
class LibraryBrowserWindow;
class OverviewWindow;
class SaveProjectWindow;
class TilePickerWindow;
class PosCardWindow;
class TileCropWindow;
class RobotCodeWindow;
class GroutColorWindow;
class TilePenWindow;
class ProjectInfoWindow;
class AboutWindow;
class StartScreenWindow;
class TileCountWindow;
class NewProjectWizard;
class WorkPlanWindow;
class LibraryEditorWindow;
class ColorRangeViewer;
class DownloaderWindow;
class ExtractWindow;
class MatchQualityWindow;

// One pointer per window; each stays null until the window exists. Every window lives from start-up
// to the end of the program.
struct AppWindows {
    MainWindow* Form1 = nullptr;                   //  1 "Corvane v19.11"
    NewLibraryWindow* FnewImglib = nullptr;        //  2 "Create New Image Lib"
    LibraryBrowserWindow* fBrowseImglib = nullptr; //  3 "Cap Library"
    OverviewWindow* foverview = nullptr;           //  4 "Monitor"
    SaveProjectWindow* fSaveProject = nullptr;     //  5 "Save Mosaic Project"
    TilePickerWindow* fCellEditor = nullptr;       //  6 "Tile Picker"
    PosCardWindow* fPosCard = nullptr;             //  7 "Position Guide Card"
    TileCropWindow* fCellImageEdit = nullptr;      //  8 "Image Editor"
    RobotCodeWindow* frobotcode = nullptr;         //  9 "Robot Control Code Generator"
    GroutColorWindow* fChangeGrout = nullptr;      // 10 "Change Grout Color"
    TilePenWindow* ftilepen = nullptr;             // 11 "Tile Pen"
    ProjectInfoWindow* fprojectInfo = nullptr;     // 12 "Project Info"
    AboutWindow* fabout = nullptr;                 // 13 "About"
    StartScreenWindow* fstartscreen = nullptr;     // 14 "Corvane"
    TileCountWindow* ftilecount = nullptr;         // 15 "Tile count"
    NewProjectWizard* fnewprojectADV = nullptr;    // 16 "Create Mosaic Project"
    WorkPlanWindow* fworkplan2 = nullptr;          // 17 "Work Plan Generator"
    LibraryEditorWindow* ftilelibeditor = nullptr; // 18 "Edit Cap Image Library"
    ColorRangeViewer* fColorRangeViewer = nullptr; // 19 "Color Range Viewer"
    DownloaderWindow* Fdownloader = nullptr;       // 20 "DLC Manager"
    ExtractWindow* funzipper = nullptr;            // 21 "Package Extract"
    MatchQualityWindow* fMatchQuality = nullptr;   //    "Match Quality"
};
