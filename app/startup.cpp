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
#include "app/recovery_copy.h"
#include "app/save_project_window.h"
#include "app/start_screen_window.h"
#include "app/tile_pen_window.h"
#include "app/tile_picker_window.h"
#include "app/view_settings.h"
#include "app/window_progress.h"
#include "base/errors.h"
#include "content/dlc_manager_window.h"
#include "content/package_extract_window.h"
#include "core/mosaic_creation.h"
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

Program::Program(CoreState& state, Messages& messages, FileChooser& files, ColorChooser& colors,
                 const StartupOptions& options)
    : ctx_(state, messages, files, colors, options.advanced), options_(options)
{
    // Steps 1 and 2 (the core's start-up) ran when `state` was made; the main window takes
    // mainformScreenScale as it is created.
    main_ = std::make_unique<MainWindow>(ctx_);
    // Pictures of the windows are taken at the windows' own sizes, not at the user's.
    viewSettings_ = openViewSettings(options_.settingsFile);
    if (options_.screenshotFolder.isEmpty()) main_->restoreView(*viewSettings_);
    openAtFirstShow_ = !options_.startFile.isEmpty();
    createWindows();
    connectWindows();
    recovery_ = std::make_unique<RecoveryCopy>(ctx_, nullptr);
    QObject::connect(main_.get(), &MainWindow::closed, recovery_.get(), &RecoveryCopy::programEnds);
    // Queued, so whatever else follows the first show (the start-up time report) happens first.
    QObject::connect(main_.get(), &MainWindow::firstShown, main_.get(), [this] { runFirstShow(); },
                     Qt::QueuedConnection);
}

Program::~Program()
{
    // The copy of unsaved work first: what the windows and the document signal as they go is no
    // change of the work (a run that ends without the main window closing keeps its copy).
    recovery_.reset();
    // The windows are children of the main window and go with it.
    main_.reset();
}

// One line per window of the start-up order; windows of later work are created in their slot.
// Each window adds its own commands to the main window as it is created.
void Program::createWindows()
{
    AppWindows& w = windows_;
    QWidget* parent = main_.get();
    w.Form1 = main_.get();
    w.FnewImglib = new NewLibraryWindow(ctx_, parent);
    w.fBrowseImglib = new LibraryBrowserWindow(ctx_, parent);
    w.foverview = new OverviewWindow(ctx_, parent);
    w.fSaveProject = new SaveProjectWindow(ctx_, parent);
    // The undo steps and the tile pictures that the tile picker and the tile pen share.
    auto* editing = new CellEditing(ctx_, parent);
    w.fCellEditor = new TilePickerWindow(ctx_, *editing, parent);
    w.fPosCard = new PosCardWindow(ctx_, parent);
    w.fCellImageEdit = new TileCropWindow(ctx_, parent);
    w.frobotcode = new RobotCodeWindow(ctx_, parent);
    w.fChangeGrout = new GroutColorWindow(ctx_, parent);
    w.ftilepen = new TilePenWindow(ctx_, *editing, parent);
    w.fprojectInfo = new ProjectInfoWindow(ctx_, parent);
    w.fabout = new AboutWindow(ctx_, parent);
    w.fstartscreen = new StartScreenWindow(ctx_, parent);
    w.ftilecount = new TileCountWindow(ctx_, parent);
    w.fnewprojectADV = new NewProjectWizard(ctx_, parent);
    w.fworkplan2 = new WorkPlanWindow(ctx_, parent);
    w.ftilelibeditor = new LibraryEditorWindow(ctx_, parent);
    w.fColorRangeViewer = new ColorRangeViewer(ctx_, parent);
    w.Fdownloader = new DownloaderWindow(ctx_, parent);
    w.funzipper = new ExtractWindow(ctx_, parent);
    w.fMatchQuality = new MatchQualityWindow(ctx_, parent);
}

// Each window asks for what lies beyond it by a signal; the shell answers it here. A receiver's
// error is shown by the general error handler.
void Program::connectWindows()
{
    const AppWindows& w = windows_;
    MainWindow* main = main_.get();
    NewProjectWizard* wizard = w.fnewprojectADV;
    QObject::connect(main, &MainWindow::newMosaicRequested, wizard, &NewProjectWizard::showWizard);
    QObject::connect(main, &MainWindow::saveProjectRequested, w.fSaveProject, &SaveProjectWindow::showForProject);
    QObject::connect(main, &MainWindow::aboutRequested, w.fabout, &AboutWindow::showAbout);
    QObject::connect(main, &MainWindow::closed, main, [this, main] {
        main->rememberView(*viewSettings_);
        viewSettings_->sync();
    });
    QObject::connect(wizard, &NewProjectWizard::colorRangeReady, w.fColorRangeViewer, &ColorRangeViewer::showCharts);
    QObject::connect(this, &Program::defaultPictureChosen, wizard, [this, wizard](const QByteArray& picture) {
        runCommand(ctx_.messages, [&] { wizard->LoadMainImageFromStream(picture); });
    });
    // A picture dropped on the main window becomes the wizard's main picture.
    QObject::connect(main, &MainWindow::pictureDropped, wizard, [this, wizard](const QString& file) {
        runCommand(ctx_.messages, [&] { wizard->LoadMainImageFromFile(file); });
    });
    // An opened project is drawn with the "Monitor" in front, whose bar shows the drawing.
    OverviewWindow* overview = w.foverview;
    QObject::connect(main, &MainWindow::projectOpening, overview, &OverviewWindow::showWithProject);
    main->setOpeningProgressBar(overview->Overview_pbar1);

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

    // A window that needs the mosaic searched and drawn again asks here. The mosaic's own settings
    // are the session's, not the wizard's pages: those may hold another picture and sizes, or
    // never have been opened for a project read from disk.
    QObject::connect(w.ftilecount, &TileCountWindow::renderRequested, this, [this] {
        runCommand(ctx_.messages, [this] { searchMosaicAgain(); });
    });
}

void Program::searchMosaicAgain()
{
    if (!ctx_.mainPicture) throw CorvaneError(QStringLiteral("the main window's picture does not exist"));
    CommandLock::Hold hold(ctx_.commands);
    WindowProgress progress(ctx_.mainProgressBar);
    CoreState& st = ctx_.state;
    const StockShortfall shortfall = SearchMosaicAgain(st, *ctx_.mainPicture, progress, ctx_.mainformScreenScale);
    ctx_.document.mosaicMade();
    if (shortfall.any() && st.stockLimits.rest == StockRestAnswer::NotAsked)
        AnswerStockShortfall(st, ctx_.messages.confirm(shortfall.message() + NewProjectWizard::kFillRestQuestion),
                             *ctx_.mainPicture, progress);
}

void Program::runFirstShow()
{
    if (firstShowStarted_) return;
    firstShowStarted_ = true;

    // 5: the embedded patterns and default library, unpacked where missing.
    ExtractWindow* unzipper = windows_.funzipper;
    runCommand(ctx_.messages, [&] {
        const auto hide = qScopeGuard([unzipper] { if (unzipper) unzipper->hide(); });
        ExtractionDisplay quiet;
        firstRun = InstallFirstRunContent(ctx_.state.paths, resources,
                                          unzipper ? static_cast<ExtractionDisplay&>(*unzipper) : quiet);
    });

    // 6: the start screen in front, painted before the next steps.
    if (windows_.fstartscreen) windows_.fstartscreen->showInFront();
    WindowProgress::processEventsOnce();

    // 7: the wizard's lists; this selects a library and a pattern, which opening a project replaces.
    if (NewProjectWizard* wizard = windows_.fnewprojectADV)
        runCommand(ctx_.messages, [wizard] {
            if (!wizard->listsFilled()) wizard->InitWizardLists();
        });

    // Work a run that did not end properly kept: opened when the user wants it, in place of a
    // command-line project.
    bool copyOpened = false;
    if (options_.screenshotFolder.isEmpty())  // an unattended run asks nothing
        runCommand(ctx_.messages, [&] {
            recovery_->offerLeftCopy([&](const QString& projectFile) {
                copyOpened = true;
                main_->OpenProject(projectFile);
            });
        });
    if (copyOpened) openAtFirstShow_ = false;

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
