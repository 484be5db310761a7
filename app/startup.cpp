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
    if (ctx_.hooks.fillWizardLists) runCommand(ctx_.messages, ctx_.hooks.fillWizardLists);

    // 8 and 9: the command-line project, or a random embedded picture for the wizard.
    if (openAtFirstShow_) {
        openAtFirstShow_ = false;
        defaultPictureDone_ = true;
        runCommand(ctx_.messages, [this] { main_->OpenProject(options_.startFile); });
    } else if (!defaultPictureDone_) {
        defaultPictureDone_ = true;
        const int n = ctx_.state.random.Random(3) + 1;
        if (ctx_.hooks.loadDefaultPicture)
            runCommand(ctx_.messages, [&] {
                ctx_.hooks.loadDefaultPicture(resources(QStringLiteral("pngimage_%1").arg(n)));
            });
    }
    firstShowDone_ = true;
    if (afterFirstShow) afterFirstShow();
}
