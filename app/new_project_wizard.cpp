#include "app/new_project_wizard.h"

#include "app/library_lists.h"
#include "app/main_window.h"
#include "base/errors.h"
#include "core/picture_files.h"
#include "imaging/bitmap_ops.h"
#include "patterns/tile_sample.h"
#include "patterns/cell_shapes.h"
#include "patterns/pattern.h"
#include "tilelib/tile_library.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

// The trace is for developers (QT_LOGGING_RULES="corvane.wizard.debug=true"); the stage times of
// each creation are information.
Q_LOGGING_CATEGORY(lcWizard, "corvane.wizard", QtInfoMsg)

NewProjectWizard::NewProjectWizard(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window),
      Image_CellPreview(new PictureView(PictureView::Display::Zoomed)),
      Image_Priority(new PictureView(PictureView::Display::Zoomed)),
      ctx_(ctx),
      cellPreviewTarget_(*Image_CellPreview),
      priorityTarget_(*Image_Priority)
{
    setObjectName(QStringLiteral("fnewprojectADV"));
    setWindowTitle(kCaption);
    setFixedSize(kClientWidth, kClientHeight);
    setAcceptDrops(true);
    ctx_.windows.fnewprojectADV = this;

    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(buildMainImagePage(), QStringLiteral("Main Image"));
    PageControl->addTab(buildCapLibPage(), QStringLiteral("Cap Lib"));
    PageControl->addTab(buildSizePage(), QStringLiteral("Size and Pattern"));
    PageControl->addTab(buildCropPage(), QStringLiteral("Mainimage Crop"));
    PageControl->addTab(buildCellPreviewPage(), QStringLiteral("Cell Preview"));
    PageControl->addTab(buildRenderPage(), QStringLiteral("Render Option"));
    PageControl->addTab(buildPriorityPage(), QStringLiteral("Priority"));
    // The priority page works but the layout hides it; nothing selects it.
    PageControl->setTabVisible(kPagePriority, ctx_.advanced);
    PageControl->setCurrentIndex(kPageCellPreview);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl);

    CellPreviewDrawMode = kDrawSourceColor;
    connectSizeBindings();
    // The commands that change the project wait while another one runs.
    for (QObject* command : std::initializer_list<QObject*>{ButtonStartMosaic, bt_cellPreview, bt_fullSize,
                                                            bt_updatePreview, bt_cropPreview, bt_quickLoad,
                                                            bt_cellpreview_QL, bt_pickImage, bt_loadPicture})
        ctx_.commands.add(command);

    // A picture dropped on the main window becomes the main picture as well.
    if (QWidget* main = ctx_.windows.Form1) {
        main->setAcceptDrops(true);
        main->installEventFilter(this);
    }
}

NewProjectWizard::~NewProjectWizard()
{
    if (ctx_.windows.fnewprojectADV == this) ctx_.windows.fnewprojectADV = nullptr;
}

void NewProjectWizard::showWizard()
{
    if (QWidget* main = ctx_.windows.Form1) move(main->geometry().center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    activateWindow();
}

void NewProjectWizard::guarded(const std::function<void()>& action)
{
    runCommand(ctx_.messages, action);
}

PictureTarget& NewProjectWizard::mainPicture()
{
    if (!ctx_.mainPicture) throw CorvaneError(QStringLiteral("the main window's picture does not exist"));
    return *ctx_.mainPicture;
}

// ---- lists, library, pattern ----

void NewProjectWizard::refillLibraryList()
{
    if (listsFilled_) RefillLibraryNameList(lb_imgliblist, lb_imgliblist_fullname, ctx_.state.paths);
}

void NewProjectWizard::InitWizardLists()
{
    const CorePaths& paths = ctx_.state.paths;
    // Refilling a list moves its selection; only the selections made here act.
    const QSignalBlocker blockLibraries(lb_imgliblist), blockPatterns(lbPatterns);
    QStringList names, folders;
    ListTileLibs(paths.AppTilelibPath, paths.UserTilelibPath, names, folders);
    lb_imgliblist->clear();
    lb_imgliblist_fullname->clear();
    lb_imgliblist->addItems(names);
    lb_imgliblist_fullname->addItems(folders);
    if (lb_imgliblist->count() > 0) {
        lb_imgliblist->setCurrentRow(0);
        SelectTileLibrary(0);
    }

    QStringList patternNames, patternFiles;
    ListPatterns(paths.AppPatternPath, paths.UserPatternPath, patternNames, patternFiles);
    lbPatterns->clear();
    lbPatterns_fullname->clear();
    lbPatterns->addItems(patternNames);
    lbPatterns_fullname->addItems(patternFiles);
    if (lbPatterns->count() > 2) {
        lbPatterns->setCurrentRow(2);
        SelectPattern(2);
    }

    CurrentTileShape = ctx_.state.mproject->patterncfg.CellGroup[0][0].Shape;
    DrawShapeSample();
    SizeUpdate();
    {
        const QSignalBlocker block(ListBox1);
        ListBox1->setCurrentRow(0);
    }
    DrawShapeSample();
    listsFilled_ = true;
}

void NewProjectWizard::SelectTileLibrary(int index)
{
    if (index < 0 || index >= lb_imgliblist_fullname->count()) return;
    const QString folder = lb_imgliblist_fullname->item(index)->text();
    Lb_tileLibCount->setText(QStringLiteral("Tile Count: ") + QString::number(ReadTileLibCount(TileLibFileName(folder))));
    Img_imglibpreview->setBitmap(LoadPicture(TileLibPreviewName(folder)));
    ctx_.state.mtilelib->LoadTilelib(TileLibFileName(folder));
}

void NewProjectWizard::SelectPattern(int index)
{
    if (index < 0 || index >= lbPatterns_fullname->count()) return;
    const QString file = lbPatterns_fullname->item(index)->text();
    LoadPatternCfg(file, ctx_.state.mproject->patterncfg);
    Img_patternov->setBitmap(LoadPicture(file + QStringLiteral(".jpg")));
}

void NewProjectWizard::DrawShapeSample()
{
    const TprojectCFG& cfg = ctx_.state.mproject->cfg;
    if (!(cfg.CellWdf * cfg.CellHtf > 0)) return;
    const float s = ctx_.mainformScreenScale;
    QImage sample(int(Image_ShapeSample->pictureSize().width() * s), int(Image_ShapeSample->pictureSize().height() * s),
                  QImage::Format_ARGB32);
    DrawTileSample(sample, float(cfg.CellWdf), float(cfg.CellHtf), CurrentTileShape, s);
    sample.setDevicePixelRatio(s);
    Image_ShapeSample->setBitmap(sample);
}

SizeSettings NewProjectWizard::readSizeSettings() const
{
    SizeSettings s;
    s.circles = TabPattern->currentIndex() == 1;
    s.capSize = float(sbcellwd->value());
    s.gapW = float(SpinBox_horzGap->value());
    s.gapH = float(SpinBox_vertgap->value());
    s.hcc = float(sbhcc->value());
    s.vcc = float(sbvcc->value());
    s.circleCount = float(sb_circleCount->value());
    s.rstart = float(sb_rstart->value());
    s.rinc = float(sb_rinc->value());
    s.cellSpace = float(sb_cellSpace->value());
    s.commonDivisor = float(sb_commonDivisor->value());
    s.rotateStartDeg = float(sb_rotateStart->value());
    s.rotateStepDeg = float(sb_rotatestep->value());
    s.tileShape = CurrentTileShape;
    s.enhance = float(sb_SrcColorEnhance->value());
    s.unit = C_MosaicUnit->currentIndex();
    s.ppi = float(E_MosaicPPI->value());
    s.previewCanvas = rb_canvas8000->isChecked() ? 8000 : rb_canvas6000->isChecked() ? 6000 : 4000;
    // The cell plan is sized by the area it is shown in: the picture itself takes the size of
    // each drawing, which would otherwise feed back into the next one.
    const float screen = ctx_.mainformScreenScale;
    s.cellPlanWidth = int(ScrollBox_cellpreview->width() * screen);
    s.cellPlanHeight = int(ScrollBox_cellpreview->height() * screen);
    return s;
}

void NewProjectWizard::SizeUpdate()
{
    ::SizeUpdate(*ctx_.state.mproject, readSizeSettings());
    showSizeTexts();
}

void NewProjectWizard::showSizeTexts()
{
    const TprojectCFG& cfg = ctx_.state.mproject->cfg;
    lb_mosaicSize->setText(QStringLiteral("Mosaic Size ") + QString::asprintf("%4.2f x %4.2f", cfg.FullWidthF, cfg.FullHeightF) +
                           ctx_.state.mproject->SizeUnitStr.str());
    Memo_sizeinfo->setPlainText(SizeInfoLines(*ctx_.state.mproject).join(QLatin1Char('\n')));
}

CreationInput NewProjectWizard::creationInput() const
{
    CreationInput in;
    in.size = readSizeSettings();
    const RenderPageSettings page = readRenderPage();
    in.options = ReadRenderOption(page);
    in.fillEmptyCells = page.fillEmptyCells;
    in.matching.match = page.matchByLook ? MatchBy::Look : MatchBy::Signature;
    in.matching.spread = page.ditherOpen ? DitherSpread::OpenNeighbours : DitherSpread::RightAndDown;
    in.screenScale = ctx_.mainformScreenScale;
    in.useStock = page.useStock;
    const QSizeF fitted = fittedPictureSize();
    if (!ctx_.state.mi_org.isNull() && fitted.width() > 0)
        in.cropInPicture = CropRectInPicture(CropRect, ctx_.state.mi_org.width(), float(fitted.width()));
    return in;
}

// ---- control bindings ----

void NewProjectWizard::sizeChangedByControl()
{
    guarded([this] {
        SizeUpdate();
        AutoCropRect();
        ShowCropFrame();
    });
}

void NewProjectWizard::connectSizeBindings()
{
    auto size = [this] { sizeChangedByControl(); };
    connect(TabPattern, &QTabWidget::currentChanged, this, size);
    for (QSpinBox* box : {sbhcc, sbvcc, sb_circleCount, sb_commonDivisor})
        connect(box, &QSpinBox::valueChanged, this, size);
    for (QDoubleSpinBox* box : {SpinBox_horzGap, SpinBox_vertgap, sb_rstart, sb_rinc, sb_cellSpace, sb_rotateStart,
                                sb_rotatestep, E_MosaicPPI})
        connect(box, &QDoubleSpinBox::valueChanged, this, size);
    connect(C_MosaicUnit, &QComboBox::currentIndexChanged, this, size);
    for (QRadioButton* rb : {rb_canvas4000, rb_canvas6000, rb_canvas8000})
        connect(rb, &QRadioButton::toggled, this, [size](bool on) { if (on) size(); });

    // The cap size and the enhance factor also redraw the shape sample, before the sizes change.
    for (QDoubleSpinBox* box : {sbcellwd, sb_SrcColorEnhance})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
            guarded([this] {
                DrawShapeSample();
                SizeUpdate();
                AutoCropRect();
                ShowCropFrame();
            });
        });

    connect(lbPatterns, &QListWidget::currentRowChanged, this, [this](int row) {
        guarded([this, row] {
            if (row >= 0) SelectPattern(row);
            CurrentTileShape = ctx_.state.mproject->patterncfg.CellGroup[0][0].Shape;
            DrawShapeSample();
            SizeUpdate();
            AutoCropRect();
            ShowCropFrame();
        });
    });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int) {
        guarded([this] {
            CurrentTileShape = kShapeEllipse;
            DrawShapeSample();
            AutoCropRect();
            ShowCropFrame();
        });
    });
    connect(lb_imgliblist, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) guarded([this, row] { SelectTileLibrary(row); });
    });
    connect(colorpicker1, &QComboBox::currentIndexChanged, this, [this] {
        ctx_.state.RenderOption.GroutColor = colorpicker1->currentData().toUInt();
    });
    auto preview = [this] {
        PageControl->setCurrentIndex(kPageCellPreview);
        WindowProgress::processEventsOnce();
        guarded([this] { RunCellPreview(0); });
    };
    connect(bt_updatePreview, &QPushButton::clicked, this, preview);
    connect(bt_cropPreview, &QPushButton::clicked, this, preview);
}

// ---- dropped pictures ----

QString NewProjectWizard::droppedPicture(const QMimeData* data)
{
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

void NewProjectWizard::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedPicture(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void NewProjectWizard::dropEvent(QDropEvent* event)
{
    const QString path = droppedPicture(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    guarded([this, path] { LoadMainImageFromFile(path); });
}

bool NewProjectWizard::eventFilter(QObject* watched, QEvent* event)
{
    // Drops on the main window that carry no picture file are left to it.
    if (watched == ctx_.windows.Form1 && (event->type() == QEvent::DragEnter || event->type() == QEvent::Drop)) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (droppedPicture(drop->mimeData()).isEmpty()) return false;
        if (event->type() == QEvent::DragEnter) dragEnterEvent(static_cast<QDragEnterEvent*>(event));
        else dropEvent(drop);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
