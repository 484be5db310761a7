/*
 * Builds the new-project wizard: seven tabbed pages with Back and Next in the tab bar's corner,
 * wired to wizard methods that change ctx_.state (the project, its pattern config, the tile
 * library) and the crop page. Page requests run through guarded, and the two that replace the
 * project also wait on ctx_.document.whenSafe. InitWizardLists fills the library and pattern lists
 * and loads the first choices; refillLibraryList acts only after that. readSizeSettings gathers
 * size, shape, enhance and plan-area values from three pages, feeding both SizeUpdate and
 * creationInput.
 */
#include "app/new_project_wizard.h"

#include "app/dropped_picture.h"
#include "app/library_lists.h"
#include "app/window_placement.h"
#include "app/wizard_controls.h"
#include "app/wizard_cap_lib_page.h"
#include "app/wizard_cell_preview_page.h"
#include "app/wizard_crop_page.h"
#include "app/wizard_main_image_page.h"
#include "app/wizard_priority_page.h"
#include "app/wizard_render_page.h"
#include "app/wizard_size_page.h"
#include "base/errors.h"
#include "core/picture_files.h"
#include "core/render_view.h"
#include "patterns/cell_shapes.h"
#include "patterns/pattern.h"
#include "tilelib/tile_library.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The trace is for developers (QT_LOGGING_RULES="corvane.wizard.debug=true"); the stage times of
// each creation are information.
Q_LOGGING_CATEGORY(lcWizard, "corvane.wizard", QtInfoMsg)

NewProjectWizard::NewProjectWizard(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ctx_(ctx),
      mainImagePage_(new MainImagePage),
      capLibPage_(new CapLibPage),
      sizePage_(new SizePage),
      cropPage_(new CropPage(ctx)),
      cellPreviewPage_(new CellPreviewPage(ctx)),
      renderPage_(new RenderPage),
      priorityPage_(new PriorityPage(ctx))
{
    setObjectName(QStringLiteral("fnewprojectADV"));
    setWindowTitle(kCaption);
    setFixedSize(kClientWidth, kClientHeight);
    // Needed for dragEnterEvent and dropEvent, which load a dropped picture as the main image.
    setAcceptDrops(true);

    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(mainImagePage_, QStringLiteral("Main Image"));
    PageControl->addTab(capLibPage_, QStringLiteral("Cap Lib"));
    PageControl->addTab(sizePage_, QStringLiteral("Size and Pattern"));
    PageControl->addTab(cropPage_, QStringLiteral("Mainimage Crop"));
    PageControl->addTab(cellPreviewPage_, QStringLiteral("Cell Preview"));
    PageControl->addTab(renderPage_, QStringLiteral("Render Option"));
    PageControl->addTab(priorityPage_, QStringLiteral("Priority"));
    // The priority page works but the layout hides it; nothing selects it.
    PageControl->setTabVisible(kPagePriority, ctx_.advanced);
    // Starts on the cell preview tab. Back and Next move only between visible tabs, through
    // shownPageFrom.
    PageControl->setCurrentIndex(kPageCellPreview);

    // Beside the tabs, so that every page has them and no page gives up room.
    ButtonBack = namedButton("ButtonBack", QStringLiteral("< Back"));
    ButtonNext = namedButton("ButtonNext", QStringLiteral("Next >"));
    auto* steps = new QWidget;
    auto* stepRow = new QHBoxLayout(steps);
    stepRow->setContentsMargins(0, 0, 2, 0);
    stepRow->addWidget(ButtonBack);
    stepRow->addWidget(ButtonNext);
    PageControl->setCornerWidget(steps, Qt::TopRightCorner);
    const auto stepTo = [this](int step) {
        // A step that finds no visible tab in that direction leaves the current tab alone.
        if (const int page = shownPageFrom(step); page >= 0) PageControl->setCurrentIndex(page);
    };
    connect(ButtonBack, &QPushButton::clicked, this, [stepTo] { stepTo(-1); });
    connect(ButtonNext, &QPushButton::clicked, this, [stepTo] { stepTo(+1); });
    // Each button is enabled only when a visible tab lies its way. This is recomputed on every tab
    // change, and called once here because the initial setCurrentIndex ran before the connection
    // existed.
    const auto updateSteps = [this] {
        ButtonBack->setEnabled(shownPageFrom(-1) >= 0);
        ButtonNext->setEnabled(shownPageFrom(+1) >= 0);
    };
    connect(PageControl, &QTabWidget::currentChanged, this, updateSteps);
    updateSteps();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl);

    // The cell preview first draws in source colours.
    cellPreviewPage_->CellPreviewDrawMode = kDrawSourceColor;
    connectPages();
    // The commands that change the project wait while another one runs.
    for (QObject* command : std::initializer_list<QObject*>{
             renderPage_->ButtonStartMosaic, cellPreviewPage_->bt_cellPreview, cellPreviewPage_->bt_fullSize,
             sizePage_->bt_updatePreview, cropPage_->bt_cropPreview, priorityPage_->bt_quickLoad,
             cellPreviewPage_->bt_cellpreview_QL, mainImagePage_->bt_pickImage, cropPage_->bt_loadPicture})
        ctx_.commands.add(command);
}

NewProjectWizard::~NewProjectWizard() = default;

int NewProjectWizard::shownPageFrom(int step) const
{
    // Walks from the current tab in the step's direction, skipping hidden tabs. For example, on
    // tab 5 with tab 6 hidden, +1 tries 6, skips it, reaches 7 (out of range for the seven tabs)
    // and returns -1, so Next is disabled.
    for (int page = PageControl->currentIndex() + step; page >= 0 && page < PageControl->count(); page += step)
        if (PageControl->isTabVisible(page)) return page;
    return -1;
}

void NewProjectWizard::showWizard()
{
    centreOnParent(this);
    showInFront(this);
}

void NewProjectWizard::guarded(const std::function<void()>& action)
{
    runCommand(ctx_.messages, action);
}

PictureTarget& NewProjectWizard::mainPicture()
{
    // Throws when the main window has not yet set ctx.mainPicture, which turns into a message
    // under guarded.
    if (!ctx_.mainPicture) throw CorvaneError(QStringLiteral("the main window's picture does not exist"));
    return *ctx_.mainPicture;
}

// ---- lists, library, pattern ----

void NewProjectWizard::refillLibraryList()
{
    // Does nothing until InitWizardLists has filled the lists once.
    if (listsFilled_) RefillLibraryNameList(capLibPage_->lb_imgliblist, ctx_.state.paths);
}

void NewProjectWizard::InitWizardLists()
{
    const CorePaths& paths = ctx_.state.paths;
    QListWidget* libraries = capLibPage_->lb_imgliblist;
    QListWidget* patterns = sizePage_->lbPatterns;
    // Refilling a list moves its selection; only the selections made here act.
    const QSignalBlocker blockLibraries(libraries), blockPatterns(patterns);
    QStringList names, folders;
    ListTileLibs(paths.AppTilelibPath, paths.UserTilelibPath, names, folders);
    FillPathList(libraries, names, folders);
    if (libraries->count() > 0) {
        // The first library is selected and loaded only when any exists.
        libraries->setCurrentRow(0);
        SelectTileLibrary(0);
    }

    QStringList patternNames, patternFiles;
    ListPatterns(paths.AppPatternPath, paths.UserPatternPath, patternNames, patternFiles);
    FillPathList(patterns, patternNames, patternFiles);
    // Row 2 is chosen only when at least three patterns exist. Otherwise the project's pattern
    // config stays as it was.
    if (patterns->count() > 2) {
        patterns->setCurrentRow(2);
        SelectPattern(2);
    }

    // The shape comes from the pattern's first cell of its first group.
    CurrentTileShape = ctx_.state.mproject->patterncfg.CellGroup[0][0].Shape;
    DrawShapeSample();
    SizeUpdate();
    {
        const QSignalBlocker block(sizePage_->ListBox1);
        sizePage_->ListBox1->setCurrentRow(0);
    }
    // Drawn again after SizeUpdate and the row change, from the cfg as SizeUpdate left it.
    DrawShapeSample();
    // From here on refillLibraryList refills the library list.
    listsFilled_ = true;
}

void NewProjectWizard::SelectTileLibrary(int index)
{
    const QString folder = capLibPage_->libraryFolder(index);
    // An index with no folder loads nothing and keeps the current library.
    if (folder.isEmpty()) return;
    capLibPage_->showLibrary(folder);
    ctx_.state.mtilelib->LoadTilelib(TileLibFileName(folder));
}

void NewProjectWizard::SelectPattern(int index)
{
    const QString file = sizePage_->patternFile(index);
    if (file.isEmpty()) return;
    // Loads into the project's pattern config. The overview picture is the pattern file's name
    // with ".jpg" appended.
    LoadPatternCfg(file, ctx_.state.mproject->patterncfg);
    sizePage_->Img_patternov->setBitmap(LoadPicture(file + QStringLiteral(".jpg")));
}

void NewProjectWizard::DrawShapeSample()
{
    const TprojectCFG& cfg = ctx_.state.mproject->cfg;
    // Written negated so a NaN size also skips the drawing (NaN compares false). A zero side skips
    // it too, e.g. 0 x 12 gives 0.
    if (!(cfg.CellWdf * cfg.CellHtf > 0)) return;
    sizePage_->drawShapeSample(float(cfg.CellWdf), float(cfg.CellHtf), CurrentTileShape, ctx_.mainformScreenScale);
}

SizeSettings NewProjectWizard::readSizeSettings() const
{
    SizeSettings s;
    sizePage_->readInto(s);
    s.tileShape = CurrentTileShape;
    s.enhance = cropPage_->enhance();
    // The cell plan is sized by the area it is shown in: the picture itself takes the size of
    // each drawing, which would otherwise feed back into the next one.
    const QSize plan = cellPreviewPage_->planArea(ctx_.mainformScreenScale);
    s.cellPlanWidth = plan.width();
    s.cellPlanHeight = plan.height();
    return s;
}

void NewProjectWizard::SizeUpdate()
{
    ::SizeUpdate(*ctx_.state.mproject, readSizeSettings());
    showSizeTexts();
}

void NewProjectWizard::showSizeTexts()
{
    const TMosaicProject& project = *ctx_.state.mproject;
    const TprojectCFG& cfg = project.cfg;
    // Two decimals each, e.g. 60.5 by 40 gives "Mosaic Size 60.50 x 40.00" followed by the unit
    // string.
    cropPage_->showMosaicSize(QStringLiteral("Mosaic Size ") +
                              QString::asprintf("%4.2f x %4.2f", cfg.FullWidthF, cfg.FullHeightF) +
                              project.SizeUnitStr.str());
    sizePage_->showSizeInfo(SizeInfoLines(project));
}

CreationInput NewProjectWizard::creationInput() const
{
    CreationInput in;
    in.size = readSizeSettings();
    const RenderPageSettings page = renderPage_->read();
    in.options = ReadRenderOption(page);
    in.fillEmptyCells = page.fillEmptyCells;
    // matchByLook selects Look, otherwise Signature. ditherOpen spreads to open neighbours,
    // otherwise right and down.
    in.matching.match = page.matchByLook ? MatchBy::Look : MatchBy::Signature;
    in.matching.spread = page.ditherOpen ? DitherSpread::OpenNeighbours : DitherSpread::RightAndDown;
    in.screenScale = ctx_.mainformScreenScale;
    in.useStock = page.useStock;
    // The crop is set only when a main picture is loaded and the crop page yields a rectangle for
    // its width. Otherwise the default crop is kept.
    if (!ctx_.state.mi_org.isNull())
        if (const auto crop = cropPage_->cropInPicture(ctx_.state.mi_org.width())) in.cropInPicture = *crop;
    return in;
}

// ---- how the pages' requests are answered ----

void NewProjectWizard::sizeChangedByControl()
{
    // The sizes come first, because the automatic crop rectangle and its frame follow the new
    // mosaic size.
    guarded([this] {
        SizeUpdate();
        cropPage_->AutoCropRect();
        cropPage_->ShowCropFrame();
    });
}

void NewProjectWizard::previewFromPage()
{
    PageControl->setCurrentIndex(kPageCellPreview);
    // Events are processed once so the switched tab paints before the preview starts drawing.
    WindowProgress::processEventsOnce();
    guarded([this] { RunCellPreview(0); });
}

void NewProjectWizard::connectPages()
{
    connect(mainImagePage_, &MainImagePage::pickRequested, this, [this] { guarded([this] { pickMainImage(); }); });

    connect(capLibPage_->lb_imgliblist, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1, a cleared list, loads nothing.
        if (row >= 0) guarded([this, row] { SelectTileLibrary(row); });
    });
    connect(capLibPage_, &CapLibPage::colorRangeRequested, this, [this] { guarded([this] { showColorRange(); }); });

    connect(sizePage_, &SizePage::sizeChanged, this, &NewProjectWizard::sizeChangedByControl);
    // The cap size and the enhance factor also redraw the shape sample, before the sizes change.
    const auto sampleAndSize = [this] {
        guarded([this] {
            DrawShapeSample();
            SizeUpdate();
            cropPage_->AutoCropRect();
            cropPage_->ShowCropFrame();
        });
    };
    connect(sizePage_, &SizePage::capSizeChanged, this, sampleAndSize);
    connect(cropPage_, &CropPage::enhanceChanged, this, sampleAndSize);
    connect(sizePage_, &SizePage::patternChosen, this, [this](int row) {
        guarded([this, row] {
            // A row below 0 keeps the pattern but still re-reads the shape and redoes the sizes
            // and crop.
            if (row >= 0) SelectPattern(row);
            CurrentTileShape = ctx_.state.mproject->patterncfg.CellGroup[0][0].Shape;
            DrawShapeSample();
            SizeUpdate();
            cropPage_->AutoCropRect();
            cropPage_->ShowCropFrame();
        });
    });
    connect(sizePage_, &SizePage::circleShapeChosen, this, [this] {
        guarded([this] {
            // Only the shape changes here. The sizes are not recomputed, but the crop is refitted.
            CurrentTileShape = kShapeEllipse;
            DrawShapeSample();
            cropPage_->AutoCropRect();
            cropPage_->ShowCropFrame();
        });
    });
    connect(sizePage_, &SizePage::previewRequested, this, &NewProjectWizard::previewFromPage);

    connect(cropPage_, &CropPage::loadPictureRequested, this, [this] { guarded([this] { pickMainImage(); }); });
    connect(cropPage_, &CropPage::previewRequested, this, &NewProjectWizard::previewFromPage);

    connect(cellPreviewPage_, &CellPreviewPage::previewRequested, this, [this] { guarded([this] { RunCellPreview(0); }); });
    connect(cellPreviewPage_, &CellPreviewPage::fullSizeRequested, this, [this] { guarded([this] { RunCellPreview(1); }); });
    connect(cellPreviewPage_, &CellPreviewPage::colorRangeRequested, this, [this] { guarded([this] { showColorRange(); }); });

    connect(renderPage_, &RenderPage::groutColorChosen, this,
            [this](TAlphaColor colour) { ctx_.state.RenderOption.GroutColor = colour; });
    connect(renderPage_, &RenderPage::createRequested, this,
            [this] { guarded([this] { ctx_.document.whenSafe([this] { createMosaic(); }); }); });

    // Quick save and load, from the cell preview page (--advanced) and the priority page.
    const auto save = [this] { guarded([this] { quickSave(); }); };
    const auto load = [this] { guarded([this] { ctx_.document.whenSafe([this] { quickLoad(); }); }); };
    connect(cellPreviewPage_, &CellPreviewPage::quickSaveRequested, this, save);
    connect(cellPreviewPage_, &CellPreviewPage::quickLoadRequested, this, load);
    connect(priorityPage_, &PriorityPage::quickSaveRequested, this, save);
    connect(priorityPage_, &PriorityPage::quickLoadRequested, this, load);
}

// ---- dropped pictures ----

void NewProjectWizard::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepted only when a picture path can be taken from the drag's data.
    if (!droppedPicture(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void NewProjectWizard::dropEvent(QDropEvent* event)
{
    const QString path = droppedPicture(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // Loaded through guarded like every other page request.
    guarded([this, path] { LoadMainImageFromFile(path); });
}
