/*
 * Builds the main window: a top panel of tabbed command pages with a zoom track bar, the zoomable
 * picture in a scroll area, menus, and a progress bar in the status bar. The window registers
 * itself, its picture and its bar in the shared AppContext for the other windows. Those windows
 * add commands through addPageCommand and addMenuCommand, which wrap each action in guarded().
 * Commands gated on the picture are enabled only while it has a bitmap. Zoom is held by the track
 * bar in hundredths; the wheel, the keys and fitToWindow only set its value.
 */
#include "app/main_window.h"

#include "app/command_icons.h"
#include "app/dropped_picture.h"
#include "app/view_settings.h"
#include "base/errors.h"
#include "core/picture_files.h"
#include "core/project_folder.h"
#include "core/render_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace {

// The commands of each page in the window's order; commands added later find their place here.
const QMap<QString, QStringList>& pageOrder()
{
    // Each page's command captions in display order: a caption's index is its position, and a
    // caption that is not listed sorts after all listed ones.
    static const QMap<QString, QStringList> order = {
        {MainWindow::kPageProject, {"Save Pic", "Save", "Open", "New"}},
        {MainWindow::kPageView,
         {"Tile Pic", "Tile Color", "Tile ID with Color", "Tile ID without Color", "Source Color", "Monitor",
          "Match Quality"}},
        {MainWindow::kPageEdit, {"Tile Stastics", "Pen", "Select", "Grout Color"}},
        {MainWindow::kPageManualAssemble, {"Work Plan"}},
        {MainWindow::kPageRoboticAssemble, {"Control Code Generator"}},
        {MainWindow::kPageProjectInfo, {"Project Info", "Show Project Folder"}},
        {MainWindow::kTopPanel, {"Pos Card"}},
    };
    return order;
}

constexpr int kZoomInitial = 94;   // the track bar's resting value, 94.14 in the window layout
// One press of Zoom In or Zoom Out, and one page step of the track bar, moves the zoom by this
// many hundredths.
constexpr int kZoomStep = 10;
// One notch of the wheel with Ctrl scales the zoom by this factor, so that each notch looks like
// the same step at every zoom.
constexpr double kWheelZoomFactor = 1.2;
constexpr double kWheelNotch = 120.0;   // angleDelta of one notch

} // namespace

MainWindow::MainWindow(AppContext& ctx)
    : QMainWindow(nullptr),
      Image1(new PictureView(PictureView::Display::Zoomed)),
      ctx_(ctx),
      mainPicture_(*Image1)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    resize(1049, 659);
    // The destructor clears each of these shared pointers only if it still points at this window's
    // objects.
    ctx_.commandHost = this;
    ctx_.mainPicture = &mainPicture_;

    Image1->setObjectName(QStringLiteral("Image1"));
    connect(Image1, &PictureView::pressed, this, &MainWindow::onPicturePressed);
    // After every bitmap change, each picture-gated command is enabled exactly when a bitmap
    // exists; null entries are skipped.
    connect(Image1, &PictureView::bitmapChanged, this, [this] {
        for (QObject* command : std::as_const(pictureCommands_))
            if (command) command->setProperty("enabled", !Image1->bitmap().isNull());
    });

    ScrollBox1 = new QScrollArea;
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::StyledPanel);
    // Not resizable: Image1 keeps its own zoomed size, and the scroll area scrolls over it.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setWidget(Image1);
    // Ctrl+wheel over the picture or the empty room around it zooms; the wheel alone scrolls.
    ScrollBox1->viewport()->installEventFilter(this);
    // Both are filtered, because wheel events over the picture reach Image1 and those over the
    // empty area reach the viewport.
    Image1->installEventFilter(this);

    buildPages();

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Panel_top is looked up by name as a direct child of this window, where buildPages created
    // it, so buildPages must run before this line.
    column->addWidget(findChild<QWidget*>(QStringLiteral("Panel_top"), Qt::FindDirectChildrenOnly));
    column->addWidget(ScrollBox1, 1);
    setCentralWidget(central);

    ProgressBar_mainform = new QProgressBar;
    ProgressBar_mainform->setObjectName(QStringLiteral("ProgressBar_mainform"));
    ProgressBar_mainform->setRange(0, 100);
    ProgressBar_mainform->setValue(0);
    ProgressBar_mainform->setMaximumWidth(300);
    // As a permanent widget it stays at the right of the status bar, beside temporary messages.
    statusBar()->addPermanentWidget(ProgressBar_mainform);
    ctx_.mainProgressBar = ProgressBar_mainform;

    buildMenu();
    buildShortcuts();

    // The title names the project's folder and marks unsaved work ("[*]").
    connect(&ctx_.document, &ProjectDocument::folderChanged, this, &MainWindow::setProjectFolder);
    connect(&ctx_.document, &ProjectDocument::modifiedChanged, this, &QWidget::setWindowModified);
    // A new or opened mosaic is shown whole first, whatever the zoom was.
    connect(&ctx_.document, &ProjectDocument::mosaicReplaced, this, &MainWindow::fitToWindow);
    // Without a folder yet, the title is only the caption with its modification mark.
    updateTitle();

    // A picture file dropped here becomes the main picture of the next mosaic; other drops are refused.
    setAcceptDrops(true);

    // The device pixel ratio is recorded at construction and read again in newMosaic.
    ctx_.mainformScreenScale = float(Image1->devicePixelRatioF());
    setZoomValue(kZoomInitial);
    // Called directly as well, because setting a value the track bar already holds emits no
    // valueChanged, and the label and view zoom must be set either way.
    onZoomChanged(TrackBar1->value());
}

MainWindow::~MainWindow()
{
    // A window registered in the context after this one is left registered.
    if (ctx_.commandHost == this) ctx_.commandHost = nullptr;
    if (ctx_.mainPicture == &mainPicture_) ctx_.mainPicture = nullptr;
    if (ctx_.mainProgressBar == ProgressBar_mainform) ctx_.mainProgressBar = nullptr;
}

QWidget* MainWindow::addPage(const QString& caption)
{
    auto* page = new QWidget;
    // The object name is "Tab" plus the caption without spaces; for example, "Project Info" gives
    // "TabProjectInfo".
    page->setObjectName(QStringLiteral("Tab") + QString(caption).remove(QLatin1Char(' ')));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 2, 4, 2);
    // Buttons go into this inner row, and the stretch after it keeps them packed to the left.
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    layout->addLayout(row);
    layout->addStretch(1);
    // Registering the row is what lets addPageCommand accept this page name.
    pageButtons_[caption].row = row;
    PageControl1->addTab(page, caption);
    return page;
}

void MainWindow::buildPages()
{
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel_top"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(2, 2, 2, 2);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setTabPosition(QTabWidget::South);
    PageControl1->setDocumentMode(true);
    PageControl1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    topRow->addWidget(PageControl1, 1);

    auto* panelCommands = new QHBoxLayout;
    // The area right of the tabs is treated as a page under kTopPanel, and addPageCommand fills it
    // like any tab.
    pageButtons_[kTopPanel].row = panelCommands;
    topRow->addLayout(panelCommands);

    auto* zoom = new QVBoxLayout;
    Label_mainscale = new QLabel(QStringLiteral("Scale: 1"));
    Label_mainscale->setObjectName(QStringLiteral("Label_mainscale"));
    TrackBar1 = new QSlider(Qt::Horizontal);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // A range of 10 to 100 hundredths gives a zoom from 0.10 to 1.00.
    TrackBar1->setRange(10, 100);
    TrackBar1->setPageStep(kZoomStep);
    TrackBar1->setMinimumWidth(180);
    connect(TrackBar1, &QSlider::valueChanged, this, &MainWindow::onZoomChanged);
    zoom->addWidget(Label_mainscale);
    zoom->addWidget(TrackBar1);
    zoom->addStretch(1);
    topRow->addLayout(zoom);

    for (const QString& caption : {kPageProject, kPageView, kPageEdit, kPageManualAssemble, kPageRoboticAssemble,
                                   kPageProjectInfo})
        addPage(caption);
    // The robot page is kept out of the ordinary layout; `--advanced` shows it.
    PageControl1->setTabVisible(PageControl1->indexOf(findChild<QWidget*>(QStringLiteral("TabRoboticAssemble"))),
                                ctx_.advanced);

    addPageCommand(kPageProject, QStringLiteral("btSavePic"), QStringLiteral("Save Pic"),
                   [this] { savePictureCommand(); }, CommandGate::Picture);
    addPageCommand(kPageProject, QStringLiteral("btSave"), QStringLiteral("Save"), [this] { saveProjectCommand(); },
                   CommandGate::None, true);
    addPageCommand(kPageProject, QStringLiteral("btOpen"), QStringLiteral("Open"), [this] { openProjectCommand(); },
                   CommandGate::None, true);
    addPageCommand(kPageProject, QStringLiteral("btNew"), QStringLiteral("New"), [this] { newMosaic(); },
                   CommandGate::None, true);

    addPageCommand(kPageView, QStringLiteral("btTilePic"), QStringLiteral("Tile Pic"),
                   [this] { SetMainViewMode(kDrawTilePhotos); }, CommandGate::None, true);
    addPageCommand(kPageView, QStringLiteral("btTileColor"), QStringLiteral("Tile Color"),
                   [this] { SetMainViewMode(kDrawTileColor); }, CommandGate::None, true);
    addPageCommand(kPageView, QStringLiteral("btTileIdColor"), QStringLiteral("Tile ID with Color"),
                   [this] { showTileIds(kDrawTileIdColor); }, CommandGate::None, true);
    addPageCommand(kPageView, QStringLiteral("btTileIdOutline"), QStringLiteral("Tile ID without Color"),
                   [this] { showTileIds(kDrawTileIdOutline); }, CommandGate::None, true);
    addPageCommand(kPageView, QStringLiteral("btSourceColor"), QStringLiteral("Source Color"),
                   [this] { SetMainViewMode(kDrawSourceColor); }, CommandGate::None, true);
    // This relies on View being tab 1, from the order in which the loop above adds the pages.
    auto* viewPage = PageControl1->widget(1);
    auto* idLabel = new QLabel(QStringLiteral("ID Text Height"));
    Edit_IDheight = new QLineEdit(QStringLiteral("18"));
    Edit_IDheight->setObjectName(QStringLiteral("Edit_IDheight"));
    Edit_IDheight->setMaximumWidth(60);
    auto* viewLayout = static_cast<QHBoxLayout*>(viewPage->layout());
    // Indices 1 and 2 of the page's outer layout fall after the button row (index 0) and before
    // the stretch, so the field follows the View commands.
    viewLayout->insertWidget(1, idLabel);
    viewLayout->insertWidget(2, Edit_IDheight);

    // Not joined to the command lock and not gated, so it stays usable while a long command holds
    // the lock.
    addPageCommand(kPageProjectInfo, QStringLiteral("btShowProjectFolder"), QStringLiteral("Show Project Folder"),
                   [this] { showProjectFolder(); });
}

void MainWindow::buildMenu()
{
    for (const QString& caption : {kMenuProject, kMenuView, kMenuLibrary, kMenuHelp}) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(QStringLiteral("Menu") + QString(caption).remove(QLatin1Char(' ')));
        menus_[caption] = m;
    }
    // The library menu appears when the library windows add their command.
    menus_[kMenuLibrary]->menuAction()->setVisible(false);

    addMenuCommand(kMenuProject, QStringLiteral("NewMosaic"), QStringLiteral("New Mosaic"), [this] { newMosaic(); },
                   CommandGate::None, true)
        ->setShortcut(QKeySequence::New);
    addMenuCommand(kMenuProject, QStringLiteral("OpenProject"), QStringLiteral("Open Project"),
                   [this] { openProjectCommand(); }, CommandGate::None, true)
        ->setShortcut(QKeySequence::Open);
    addMenuCommand(kMenuProject, QStringLiteral("SaveProject"), QStringLiteral("Save Project"),
                   [this] { saveProjectCommand(); }, CommandGate::None, true)
        ->setShortcut(QKeySequence::Save);
    addMenuCommand(kMenuProject, QStringLiteral("SavePicture"), QStringLiteral("Save Picture"),
                   [this] { savePictureCommand(); }, CommandGate::Picture);
    menus_[kMenuProject]->addSeparator();
    addMenuCommand(kMenuProject, QStringLiteral("Exit"), QStringLiteral("Exit"), [this] { close(); })
        // Ctrl+Q everywhere: the platform's own Quit key is empty on some desktops.
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    // "&&" is how a menu shows one "&".
    addMenuCommand(kMenuHelp, QStringLiteral("WebsiteHome"), QStringLiteral("Website Home && Online Help"),
                   [this] { openForUser(ctx_, kWebsiteAddress); });
    addMenuCommand(kMenuHelp, QStringLiteral("About"), QStringLiteral("About"), [this] { emit aboutRequested(); });
}

void MainWindow::buildShortcuts()
{
    auto* zoomIn = new QAction(QStringLiteral("Zoom In"), this);
    zoomIn->setObjectName(QStringLiteral("ZoomIn"));
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    // Both zoom keys go through setZoomValue, which clamps; for example, 95 + 10 becomes 100.
    connect(zoomIn, &QAction::triggered, this, [this] { setZoomValue(TrackBar1->value() + kZoomStep); });
    auto* zoomOut = new QAction(QStringLiteral("Zoom Out"), this);
    zoomOut->setObjectName(QStringLiteral("ZoomOut"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    connect(zoomOut, &QAction::triggered, this, [this] { setZoomValue(TrackBar1->value() - kZoomStep); });
    addAction(zoomIn);
    addAction(zoomOut);

    // Goes into the View menu and is enabled only while the picture has a bitmap.
    addMenuCommand(kMenuView, QStringLiteral("FitToWindow"), QStringLiteral("Fit to Window"), [this] { fitToWindow(); },
                   CommandGate::Picture)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
}

std::function<void()> MainWindow::guarded(std::function<void()> action, CommandGate gate)
{
    // The Rendered gate is checked at each click rather than when the command is added; the
    // Picture gate works through enabling instead, so only Rendered is tested here.
    return [this, action = std::move(action), gate] {
        if (gate == CommandGate::Rendered && !renderedGate(ctx_)) return;
        runCommand(ctx_.messages, action);
    };
}

QToolButton* MainWindow::addPageCommand(const QString& page, const QString& objectName, const QString& caption,
                                        std::function<void()> action, CommandGate gate, bool changesProject)
{
    PageButtons& buttons = pageButtons_[page];
    // Only pages given a row by addPage or buildPages can take commands.
    Q_ASSERT_X(buttons.row, "MainWindow::addPageCommand", "unknown page");
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(caption);
    button->setIcon(commandIcon(caption));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, guarded(std::move(action), gate));
    // Project-changing commands join ctx_.commands, so they are held back together while a long
    // operation keeps the lock.
    if (changesProject) ctx_.commands.add(button);
    if (gate == CommandGate::Picture) needsPicture(button);

    const QStringList order = pageOrder().value(page);
    // Example: the Edit page's "Grout Color" (position 3) is added first at index 0; "Pen"
    // (position 1) then stops the scan at once, since 3 > 1, and goes before it. An unlisted
    // caption gets position 4 and goes last. Because the test is <=, equal positions keep the
    // order in which they were added.
    const int position = order.contains(caption) ? order.indexOf(caption) : order.size();
    int at = 0;
    while (at < buttons.buttons.size() && buttons.buttons[at].first <= position) ++at;
    buttons.buttons.insert(at, {position, button});
    // The row holds only these buttons, in the same order, so the list index is also the layout
    // index.
    buttons.row->insertWidget(at, button);
    return button;
}

QAction* MainWindow::addMenuCommand(const QString& menu, const QString& objectName, const QString& caption,
                                    std::function<void()> action, CommandGate gate, bool changesProject)
{
    QMenu* m = menus_.value(menu);
    Q_ASSERT_X(m, "MainWindow::addMenuCommand", "unknown menu");
    QAction* item = m->addAction(caption);
    item->setObjectName(objectName);
    connect(item, &QAction::triggered, this, guarded(std::move(action), gate));
    if (changesProject) ctx_.commands.add(item);
    if (gate == CommandGate::Picture) needsPicture(item);
    m->menuAction()->setVisible(true);
    return item;
}

void MainWindow::needsPicture(QObject* command)
{
    // Not also a command of ctx_.commands: the lock would enable it again at its release.
    pictureCommands_.append(command);
    // The initial state follows the current bitmap; later changes come through the bitmapChanged
    // connection.
    command->setProperty("enabled", !Image1->bitmap().isNull());
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // showEvent runs on every show, for example after a restore, but firstShown is sent only once.
    if (firstShowDone_) return;
    firstShowDone_ = true;
    // Queued, so the window is on the screen before the first-run content unpacks over it.
    QTimer::singleShot(0, this, [this] { emit firstShown(); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Exit, Ctrl+Q and the close button ask about unsaved work; after a Save the window closes
    // once the project is written.
    if (ctx_.document.beforeLosingWork([this] { close(); }) != ProjectDocument::Proceed::Now) {
        // An ignored event keeps the window open; the callback passed to beforeLosingWork can
        // close it later.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // closed is emitted only when the base handler leaves the event accepted, so a refused close
    // does not quit the program.
    if (event->isAccepted()) emit closed();
}

void MainWindow::setZoomValue(int value)
{
    // The value is clamped to the track bar's range, 10 to 100.
    TrackBar1->setValue(qBound(TrackBar1->minimum(), value, TrackBar1->maximum()));
}

void MainWindow::fitToWindow()
{
    const QSize picture = Image1->pictureSize();
    if (picture.isEmpty()) return;
    // The room without scroll bars: at the fitting zoom they are not needed.
    const QSize room = ScrollBox1->maximumViewportSize();
    // Example: room 800 x 600 and picture 1600 x 1000 give min(0.5, 0.6) = 0.5, which is zoom
    // value 50.
    const double scale = std::min(double(room.width()) / picture.width(), double(room.height()) / picture.height());
    // Down to whole hundredths, the track bar's step, so that the rounded-up size still fits.
    setZoomValue(int(std::floor(scale * 100.0 + 1e-9)));
}

void MainWindow::zoomAbout(QPointF at, int wheelDelta)
{
    if (wheelDelta == 0) return;
    const int before = TrackBar1->value();
    // The point under the pointer in unzoomed picture coordinates, taken from viewport coordinates
    // minus the picture's offset, which is negative when the view is scrolled.
    const QPointF underPointer = (at - QPointF(Image1->pos())) / Image1->zoom();
    // Example: from 50, one notch (120) gives 50 * 1.2 = 60, and two notches back (-240) give 50 /
    // 1.44 ≈ 34.7, which rounds to 35.
    int value = int(std::lround(before * std::pow(kWheelZoomFactor, wheelDelta / kWheelNotch)));
    // A fine wheel (a touchpad) sends small deltas; each still moves the zoom.
    if (value == before) value += wheelDelta > 0 ? 1 : -1;
    setZoomValue(value);
    // At a limit of the range the zoom does not change, and the scroll position is left alone.
    if (TrackBar1->value() == before) return;
    // The picture was resized at once, so the scroll bars already have their new ranges.
    const QPointF shown = underPointer * Image1->zoom();
    // The scroll offsets are chosen so that the same picture point lies under the pointer again:
    // the new zoomed position minus the pointer's place in the viewport.
    ScrollBox1->horizontalScrollBar()->setValue(int(std::lround(shown.x() - at.x())));
    ScrollBox1->verticalScrollBar()->setValue(int(std::lround(shown.y() - at.y())));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == ScrollBox1->viewport() || watched == Image1)) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
            // Positions of events on Image1 are in Image1's coordinates; adding its position turns
            // them into viewport coordinates, which zoomAbout expects.
            const QPointF at = watched == Image1 ? wheel->position() + QPointF(Image1->pos()) : wheel->position();
            zoomAbout(at, wheel->angleDelta().y());
            // The event is consumed, so the scroll area does not also scroll.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::restoreView(const QSettings& settings)
{
    bool ok = false;
    const int zoom = settings.value(view_keys::kZoom).toInt(&ok);
    // A missing or non-numeric stored zoom leaves the current zoom; a numeric one is clamped.
    if (ok) setZoomValue(zoom);
    const QByteArray geometry = settings.value(view_keys::kGeometry).toByteArray();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
}

void MainWindow::rememberView(QSettings& settings) const
{
    settings.setValue(view_keys::kZoom, TrackBar1->value());
    settings.setValue(view_keys::kGeometry, saveGeometry());
}

void MainWindow::onZoomChanged(int value)
{
    // The track bar holds hundredths: 94 becomes 0.94, shown in the user's locale, for example
    // "Scale: 0.94" or "Scale: 0,94".
    const double s = value / 100.0;
    Image1->setZoom(s);
    Label_mainscale->setText(QStringLiteral("Scale: ") + QLocale().toString(s, 'f', 2));
}

void MainWindow::onPicturePressed(QPointF position)
{
    // Pick mode takes precedence over pen mode; with neither mode set, a press is ignored.
    if (PickMode)
        emit pickPressed(position);
    else if (PenMode)
        emit penPressed(position);
}

void MainWindow::setProjectFolder(const QString& folder)
{
    projectFolder_ = folder;
    updateTitle();
}

void MainWindow::updateTitle()
{
    // cleanPath drops a trailing separator, so "/projects/Mosaic/" gives "Mosaic"; with no folder
    // the name is empty.
    const QString name = QFileInfo(QDir::cleanPath(projectFolder_)).fileName();
    const QString marked = kCaption + QStringLiteral("[*]");
    // "[*]" marks where Qt shows the modified mark while windowModified is set.
    setWindowTitle(name.isEmpty() ? marked : marked + QStringLiteral(" - ") + name);
}

void MainWindow::SetMainViewMode(int drawMode, const std::vector<double>* cellErrors)
{
    CommandLock::Hold hold(ctx_.commands);
    WindowProgress progress(ProgressBar_mainform);
    RenderContext view = renderContextOf(ctx_);
    // The optional per-cell errors are passed by pointer and must stay valid for the whole call;
    // they are null unless a caller supplies them.
    view.cellErrors = cellErrors;
    RenderView(view, drawMode, mainPicture_, ctx_.state.mproject->cfg.PreviewScale, progress);
    // The bar is set back to empty after the drawing.
    ProgressBar_mainform->setValue(0);
    mainPicture_.bitmapChanged();
}

void MainWindow::showTileIds(int drawMode)
{
    bool ok = false;
    const QString text = Edit_IDheight->text().trimmed();
    // The text is trimmed and then parsed in the user's locale: "18" gives 18.0, while in a
    // comma-decimal locale "12,5" gives 12.5 and "12.5" fails.
    const float size = QLocale().toFloat(text, &ok);
    // The message quotes the text as typed, untrimmed; runCommand receives the throw before
    // anything is drawn.
    if (!ok) throw CorvaneError(QStringLiteral("ID Text Height: \"%1\" is not a number").arg(Edit_IDheight->text()));
    // The height is stored before drawing, so it remains stored even if the drawing throws.
    ctx_.state.WorkplanCfg.FontSize = size;
    SetMainViewMode(drawMode);
}

void MainWindow::newMosaic()
{
    // A picture file dropped here becomes the main picture of the next mosaic; other drops are refused.
    setAcceptDrops(true);

    // Read again here because the window may have moved to another screen since it was built.
    ctx_.mainformScreenScale = float(Image1->devicePixelRatioF());
    emit newMosaicRequested();
}

void MainWindow::openProjectCommand()
{
    ctx_.document.whenSafe([this] { chooseAndOpenProject(); });
}

void MainWindow::chooseAndOpenProject()
{
    const QString file = ctx_.files.openFile(this, QStringLiteral("Open Project"), ctx_.state.paths.UserProjectPath,
                                             QStringLiteral("Mosaic Project (*.prj)"));
    // Nothing happens if the dialog was cancelled or the path does not name an existing file.
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    OpenProject(file);
}

void MainWindow::OpenProject(const QString& file)
{
    CommandLock::Hold hold(ctx_.commands);
    CoreState& st = ctx_.state;
    // Loading comes first; if it throws, the lock is released and no signal or drawing follows.
    LoadProjectFolder(st, file);

    emit projectOpening();
    // Listeners are told about the opening before the drawing, which uses openingProgressBar_ when
    // it is set and otherwise the status bar's bar.
    WindowProgress progress(openingProgressBar_ ? openingProgressBar_ : ProgressBar_mainform);
    RenderView(renderContextOf(ctx_), kDrawTilePhotos, mainPicture_, st.mproject->cfg.PreviewScale, progress);
    mainPicture_.bitmapChanged();
    // Rendered is set only after the drawing succeeds, which lets commands gated on Rendered run.
    st.mproject->Rendered = true;
    // The Monitor, shown above, follows the opened mosaic with a copy of the main picture.
    ctx_.document.projectOpened(QFileInfo(file).absolutePath());
}

void MainWindow::saveProjectCommand()
{
    emit saveProjectRequested(QStringLiteral("Tile Mosaic"));
}

void MainWindow::savePictureCommand()
{
    const QString file = ctx_.files.saveFile(this, QStringLiteral("Save Picture"),
                                             joinPath(ctx_.state.paths.UserProjectPath, QStringLiteral("Untitled")),
                                             QStringLiteral("JPG (*.jpg);;Bitmap (*.bmp);;PNG (*.png)"),
                                             QStringLiteral("jpg"));
    if (file.isEmpty()) return;
    // This is checked after the dialog; the throw reaches the user through runCommand.
    if (Image1->bitmap().isNull()) throwFileError(file, QStringLiteral("there is no picture to save yet"));
    // A PNG of a large mosaic takes a moment even on all cores: the bar shows it moving.
    CommandLock::Hold hold(ctx_.commands);
    WindowProgress progress(ProgressBar_mainform);
    SavePicture(Image1->bitmap(), file, progress);
    ProgressBar_mainform->setValue(0);
}

void MainWindow::showProjectFolder()
{
    const QString folder = ctx_.document.folder();
    // The project folder is used only while it is set and still exists as a folder.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        openForUser(ctx_, folder);
        return;
    }
    // The message names the folder, so it serves also where the desktop cannot open it.
    const QString user = ctx_.state.paths.UserPath;
    // Otherwise the user data folder is named in the message and then opened.
    ctx_.messages.information(kNoProjectFolderMessage.arg(QDir::toNativeSeparators(user)));
    ctx_.openInShell(user);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without a local file is not accepted, so the desktop shows that it cannot be dropped.
    if (!droppedPicture(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString file = droppedPicture(event->mimeData());
    if (file.isEmpty()) return;
    // Accepted only once a local file is found; other drops are left unaccepted.
    event->acceptProposedAction();
    emit pictureDropped(file);
}
