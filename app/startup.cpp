#include "app/startup.h"

#include "app/about_window.h"
#include "app/cell_editing.h"
#include "app/color_range_viewer.h"
#include "app/grout_color_window.h"
#include "app/main_window.h"
#include "app/match_quality_window.h"
#include "app/new_project_wizard.h"
#include "app/overview_window.h"
#include "app/project_info_window.h"
#include "app/save_project_window.h"
#include "app/start_screen_window.h"
#include "app/tile_pen_window.h"
#include "app/tile_picker_window.h"
#include "content/dlc_manager_window.h"
#include "content/package_extract_window.h"
#include "core/project_files.h"
#include "core/render_context.h"
#include "outputs/pos_card_window.h"
#include "outputs/robot_code_window.h"
#include "outputs/tile_count_window.h"
#include "outputs/work_plan_window.h"
#include "tilelib/library_browser_window.h"
#include "tilelib/library_editor_window.h"
#include "tilelib/new_library_window.h"
#include "tilelib/tile_crop_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

StartupOptions parseStartupArguments(const QStringList& arguments)
{
    StartupOptions options;
    bool firstSeen = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--advanced")) {
            options.advanced = true;
            continue;
        }
        if (a == QLatin1String("--screenshots") && i + 1 < arguments.size()) {
            options.screenshotFolder = arguments[++i];
            continue;
        }
        if (firstSeen) continue;
        firstSeen = true;
        const QFileInfo info(a);
        if (info.isFile()) options.startFile = info.absoluteFilePath();
        else if (info.isDir() && QFileInfo(QDir(a).filePath(kProjectFileName)).isFile())
            options.startFile = QFileInfo(QDir(a).filePath(kProjectFileName)).absoluteFilePath();
    }
    return options;
}

Program::Program(CoreState& state, Messages& messages, FileChooser& files, const StartupOptions& options)
    : ctx_(state, messages, files, options.advanced), options_(options)
{
    // Steps 1 and 2 (the core's start-up) ran when `state` was made; the main window takes
    // mainformScreenScale as it is created.
    main_ = std::make_unique<MainWindow>(ctx_);
    openAtFirstShow_ = !options_.startFile.isEmpty();
    createWindows();
    connectWindows();
    // Queued, so whatever else follows the first show (the start-up time report) happens first.
    QObject::connect(main_.get(), &MainWindow::firstShown, main_.get(), [this] { runFirstShow(); },
                     Qt::QueuedConnection);
}

Program::~Program()
{
    // The windows are children of the main window and go with it.
    main_.reset();
}

// One line per window of the start-up order; windows of later work are created in their slot.
// Each window records itself in ctx_.windows and adds its commands to the main window.
void Program::createWindows()
{
    QWidget* parent = main_.get();
    new NewLibraryWindow(ctx_, parent);     //  2 FnewImglib "Create New Image Lib"
    new LibraryBrowserWindow(ctx_, parent); //  3 fBrowseImglib "Cap Library"
    new OverviewWindow(ctx_, parent);       //  4 foverview "Monitor"
    new SaveProjectWindow(ctx_, parent);    //  5 fSaveProject "Save Mosaic Project"
    // The undo steps and the tile pictures that the tile picker and the tile pen share.
    auto* editing = new CellEditing(ctx_, parent);
    new TilePickerWindow(ctx_, *editing, parent);  //  6 fCellEditor "Tile Picker"
    new PosCardWindow(ctx_, parent);        //  7 fPosCard "Position Guide Card"
    new TileCropWindow(ctx_, parent);       //  8 fCellImageEdit "Image Editor"
    new RobotCodeWindow(ctx_, parent);      //  9 frobotcode "Robot Control Code Generator"
    new GroutColorWindow(ctx_, parent);     // 10 fChangeGrout "Change Grout Color"
    new TilePenWindow(ctx_, *editing, parent);  // 11 ftilepen "Tile Pen"
    new ProjectInfoWindow(ctx_, parent);    // 12 fprojectInfo "Project Info"
    new AboutWindow(ctx_, parent);          // 13 fabout "About"
    new StartScreenWindow(ctx_, parent);    // 14 fstartscreen "Corvane"
    new TileCountWindow(ctx_, parent);      // 15 ftilecount "Tile count"
    new NewProjectWizard(ctx_, parent);     // 16 fnewprojectADV "Create Mosaic Project"
    new WorkPlanWindow(ctx_, parent);       // 17 fworkplan2 "Work Plan Generator"
    new LibraryEditorWindow(ctx_, parent);  // 18 ftilelibeditor "Edit Cap Image Library"
    new ColorRangeViewer(ctx_, parent);     // 19 fColorRangeViewer "Color Range Viewer"
    new DownloaderWindow(ctx_, parent);     // 20 Fdownloader "DLC Manager"
    new ExtractWindow(ctx_, parent);        // 21 funzipper "Package Extract"
    new MatchQualityWindow(ctx_, parent);   //    fMatchQuality "Match Quality"
}

// Each window asks for what lies beyond it by a signal; the shell answers it here. A receiver's
// error is shown by the general error handler.
void Program::connectWindows()
{
    const AppWindows& w = ctx_.windows;
    MainWindow* main = main_.get();
    NewProjectWizard* wizard = w.fnewprojectADV;
    QObject::connect(main, &MainWindow::newMosaicRequested, wizard, &NewProjectWizard::showWizard);
    QObject::connect(main, &MainWindow::saveProjectRequested, w.fSaveProject, &SaveProjectWindow::showForProject);
    QObject::connect(main, &MainWindow::aboutRequested, w.fabout, &AboutWindow::showAbout);
    QObject::connect(wizard, &NewProjectWizard::colorRangeReady, w.fColorRangeViewer, &ColorRangeViewer::showCharts);
    QObject::connect(this, &Program::defaultPictureChosen, wizard, [this, wizard](const QByteArray& picture) {
        runCommand(ctx_.messages, [&] { wizard->LoadMainImageFromStream(picture); });
    });

    TilePickerWindow* picker = w.fCellEditor;
    QObject::connect(main, &MainWindow::pickPressed, picker,
                     [this, picker](QPointF p) { runCommand(ctx_.messages, [&] { picker->pickAt(p); }); });
    QObject::connect(picker, &TilePickerWindow::pickModeChanged, main, [main](bool on) { main->PickMode = on; });
    QObject::connect(picker, &TilePickerWindow::pickedCellOutlined, main->Image1, &PictureView::setOutline);
    TilePenWindow* pen = w.ftilepen;
    QObject::connect(main, &MainWindow::penPressed, pen,
                     [this, pen](QPointF p) { runCommand(ctx_.messages, [&] { pen->penAt(p); }); });
    QObject::connect(pen, &TilePenWindow::penModeChanged, main, [main](bool on) { main->PenMode = on; });
    // A drag with the pen paints every cell it passes over as one step, ended when the button is released.
    QObject::connect(main->Image1, &PictureView::dragged, pen,
                     [this, pen](QPointF p) { runCommand(ctx_.messages, [&] { pen->dragTo(p); }); });
    QObject::connect(main->Image1, &PictureView::released, pen, [pen] { pen->endStroke(); });

    DownloaderWindow* packs = w.Fdownloader;
    QObject::connect(w.fstartscreen, &StartScreenWindow::contentPacksRequested, packs,
                     [this, packs] { runCommand(ctx_.messages, [packs] { packs->showAndLoad(); }); });
    QObject::connect(packs, &DownloaderWindow::contentInstalled, wizard, &NewProjectWizard::InitWizardLists);

    // The library windows.
    LibraryBrowserWindow* browser = w.fBrowseImglib;
    NewLibraryWindow* newLibrary = w.FnewImglib;
    LibraryEditorWindow* editor = w.ftilelibeditor;
    QObject::connect(browser, &LibraryBrowserWindow::newLibraryRequested, newLibrary, [newLibrary] {
        newLibrary->prepareNewLibrary();
        newLibrary->UpdateLibSize();
        newLibrary->showCentred();
    });
    const auto openEditor = [editor] {
        editor->FillTileLibList();
        editor->showEditor();
    };
    QObject::connect(browser, &LibraryBrowserWindow::manageRequested, editor, openEditor);
    QObject::connect(editor, &LibraryEditorWindow::librarySaved, browser, &LibraryBrowserWindow::libraryWritten);
    TileCropWindow* crop = w.fCellImageEdit;
    QObject::connect(editor, &LibraryEditorWindow::tileOpenRequested, crop, &TileCropWindow::openTile);
    QObject::connect(crop, &TileCropWindow::tileReplaced, editor, &LibraryEditorWindow::refreshTile);
    QObject::connect(newLibrary, &NewLibraryWindow::libraryCreated, editor, [openEditor, browser, wizard] {
        openEditor();
        browser->ListTileLibs();
        wizard->refillLibraryList();
    });

    QObject::connect(w.fMatchQuality, &MatchQualityWindow::heatMapRequested, main,
                     [main](const std::vector<double>& cellErrors) { main->SetMainViewMode(kDrawMatchError, &cellErrors); });

    // A window that needs the mosaic searched and drawn again asks here; the wizard's render
    // procedure does it with the settings its pages hold.
    QObject::connect(w.ftilecount, &TileCountWindow::renderRequested, wizard, [this, wizard] {
        runCommand(ctx_.messages, [this, wizard] { wizard->RenderProject(ctx_.mainProgressBar); });
    });
}

void Program::runFirstShow()
{
    if (firstShowStarted_) return;
    firstShowStarted_ = true;

    // 5: the embedded patterns and default library, unpacked where missing.
    ExtractWindow* unzipper = ctx_.windows.funzipper;
    runCommand(ctx_.messages, [&] {
        const auto hide = qScopeGuard([unzipper] { if (unzipper) unzipper->hide(); });
        ExtractionDisplay quiet;
        firstRun = InstallFirstRunContent(ctx_.state.paths, resources,
                                          unzipper ? static_cast<ExtractionDisplay&>(*unzipper) : quiet);
    });

    // 6: the start screen in front, painted before the next steps.
    if (ctx_.windows.fstartscreen) ctx_.windows.fstartscreen->showInFront();
    WindowProgress::processEventsOnce();

    // 7: the wizard's lists; this selects a library and a pattern, which opening a project replaces.
    if (NewProjectWizard* wizard = ctx_.windows.fnewprojectADV)
        runCommand(ctx_.messages, [wizard] {
            if (!wizard->listsFilled()) wizard->InitWizardLists();
        });

    // 8 and 9: the command-line project, or a random embedded picture for the wizard.
    if (openAtFirstShow_) {
        openAtFirstShow_ = false;
        defaultPictureDone_ = true;
        runCommand(ctx_.messages, [this] { main_->OpenProject(options_.startFile); });
    } else if (!defaultPictureDone_) {
        defaultPictureDone_ = true;
        const int n = ctx_.state.random.Random(3) + 1;
        QByteArray picture;
        runCommand(ctx_.messages, [&] { picture = resources(QStringLiteral("pngimage_%1").arg(n)); });
        emit defaultPictureChosen(picture);
    }
    firstShowDone_ = true;
    if (afterFirstShow) afterFirstShow();
}
