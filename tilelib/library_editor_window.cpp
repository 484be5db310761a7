/*
 * Builds the tile library editor window. Its table of tiles and stock counts accepts dropped photo
 * files, and its buttons add photos, add from a tray photo, import and export a stock CSV, save,
 * discard, and show a colour range chart. Commands go through runCommand with the app's message
 * sink. The buttons that change edittilelib are registered with the command lock, which addPhotos
 * holds while it runs. fillRows builds the rows and showStock paints stock_ over them, with
 * fillingStock_ keeping that painting from counting as typing; stock is written on save only when
 * stockChanged_ is set.
 */
#include "tilelib/library_editor_window.h"

#include "app/named_control.h"
#include "app/window_placement.h"
#include "app/window_progress.h"
#include "base/errors.h"
#include "core/color_range_chart.h"
#include "tilelib/library_editing.h"
#include "tilelib/tile_library.h"
#include "tilelib/tray_photo_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Icon side in pixels; each row is 4 pixels taller than the icon.
constexpr int kTileIconSide = 32;
constexpr int kChartHeight = 120;  // the colour range chart (1080 x 360) in the window's status strip

// The local files among dropped URLs, in the order they were dropped.
QStringList localFiles(const QMimeData* mime)
{
    QStringList files;
    if (!mime) return files;
    // Only URLs naming an existing regular file count, so dropped folders and web links are left
    // out; a null mime gives an empty list.
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) files << url.toLocalFile();
    return files;
}

// The bar's progress with the editor's "Cancel" as the question asked between files.
class AddingProgress final : public WindowProgress {
public:
    // cancel_ is a reference, so each cancelled() call sees the bound flag's current value; the
    // flag must outlive this object.
    AddingProgress(QProgressBar* bar, QLabel* label, const bool& cancel) : WindowProgress(bar, label), cancel_(cancel) {}
    bool cancelled() const override { return cancel_; }

private:
    const bool& cancel_;
};

}  // namespace

TileDropList::TileDropList(QWidget* parent) : QTableWidget(0, 2, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("Tile"), QStringLiteral("Stock")});
    horizontalHeader()->setSectionResizeMode(kTileColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(kStockColumn, QHeaderView::ResizeToContents);
    verticalHeader()->hide();
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Any key press starts editing, so typing a digit over a selected stock cell replaces it;
    // fillRows makes tile cells non-editable.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setAcceptDrops(true);
    // Drops are accepted but rows cannot be dragged out or moved.
    setDragDropMode(QAbstractItemView::DropOnly);
}

void TileDropList::dragEnterEvent(QDragEnterEvent* event)
{
    // A disabled list refuses drags, as does a drag carrying no local file.
    if (isEnabled() && !localFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
    else event->ignore();
}

void TileDropList::dragMoveEvent(QDragMoveEvent* event)
{
    if (isEnabled() && !localFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
    else event->ignore();
}

void TileDropList::dropEvent(QDropEvent* event)
{
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty() || !isEnabled()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // filesDropped may be unset; the drop is then accepted and nothing more happens.
    if (filesDropped) filesDropped(files);
}

LibraryEditorWindow::LibraryEditorWindow(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx)
{
    setObjectName(QStringLiteral("ftilelibeditor"));
    setWindowTitle(kCaption);
    resize(720, 560);

    listview1 = named(new TileDropList, "listview1");
    listview1->setIconSize(QSize(kTileIconSide, kTileIconSide));
    listview1->verticalHeader()->setDefaultSectionSize(kTileIconSide + 4);
    Button2 = named(new QPushButton(QStringLiteral("Add Tile Sample")), "Button2");
    Button5 = named(new QPushButton(QStringLiteral("Save Changes")), "Button5");
    Button6 = named(new QPushButton(QStringLiteral("Discard Changes")), "Button6");
    Button_colorrange = named(new QPushButton(QStringLiteral("Show Color Range")), "Button_colorrange");
    Button_trayPhoto = named(new QPushButton(QStringLiteral("Add from Tray Photo...")), "Button_trayPhoto");
    trayWindow = new TrayPhotoWindow(ctx_, this);
    trayWindow->tilesAdded = [this](const TrayAddReport& report) { trayCapsAdded(report); };
    Image1 = named(new PictureView(PictureView::Display::Fitted), "Image1");
    Image1->setFixedHeight(kChartHeight);
    ProgressBar_add = named(new QProgressBar, "ProgressBar_add");
    Label_adding = named(new QLabel, "Label_adding");
    Button_cancelAdd = named(new QPushButton(QStringLiteral("Cancel")), "Button_cancelAdd");
    // The adding strip stays hidden until addPhotos shows it.
    for (QWidget* w : std::initializer_list<QWidget*>{ProgressBar_add, Label_adding, Button_cancelAdd}) w->hide();
    Button_importStock = named(new QPushButton(QStringLiteral("Import CSV")), "Button_importStock");
    Button_exportStock = named(new QPushButton(QStringLiteral("Export CSV")), "Button_exportStock");
    Label_stockTotals = named(new QLabel, "Label_stockTotals");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addWidget(Button_trayPhoto);
    buttons->addWidget(Button_colorrange);
    buttons->addWidget(Button_importStock);
    buttons->addWidget(Button_exportStock);
    buttons->addStretch(1);
    buttons->addWidget(Button5);
    buttons->addWidget(Button6);
    auto* adding = new QHBoxLayout;
    adding->addWidget(Label_adding, 1);
    adding->addWidget(ProgressBar_add, 2);
    adding->addWidget(Button_cancelAdd);
    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addWidget(listview1, 1);
    column->addWidget(Label_stockTotals);
    column->addLayout(adding);
    column->addWidget(Image1);

    listview1->filesDropped = [this](const QStringList& files) {
        runCommand(ctx_.messages, [this, &files] { addPhotos(files); });
    };
    connect(listview1, &QTableWidget::itemClicked, this, [this](QTableWidgetItem* item) {
        // Only the tile column opens a tile; clicks on the stock column are left to editing.
        if (item->column() != TileDropList::kTileColumn) return;
        const int row = item->row();
        runCommand(ctx_.messages, [this, row] { openTile(row); });
    });
    connect(listview1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // fillingStock_ is set while showStock writes cells, so only the user's typing reaches
        // stockEdited; row and text are copied into the command.
        if (fillingStock_ || item->column() != TileDropList::kStockColumn) return;
        const int row = item->row();
        const QString text = item->text();
        runCommand(ctx_.messages, [this, row, text] { stockEdited(row, text); });
    });
    connect(Button_importStock, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { importStock(); }); });
    connect(Button_exportStock, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { exportStock(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { addTileSamples(); }); });
    connect(Button_trayPhoto, &QPushButton::clicked, this,
            [this] { runCommand(ctx_.messages, [this] { addFromTrayPhoto(); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { saveChanges(); }); });
    // Discard only hides the window; it does not revert the in-memory library.
    connect(Button6, &QPushButton::clicked, this, [this] { discardChanges(); });
    connect(Button_colorrange, &QPushButton::clicked, this,
            [this] { runCommand(ctx_.messages, [this] { showColorRange(); }); });
    // This only sets the flag, which AddTilePhotos reads through AddingProgress before the next
    // photo.
    connect(Button_cancelAdd, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });
    // Adding photos changes edittilelib: nothing else may save it, add to it or open a tile meanwhile.
    for (QObject* command : std::initializer_list<QObject*>{Button2, Button_trayPhoto, Button5, Button6, listview1, Button_importStock})
        ctx_.commands.add(command);
}

void LibraryEditorWindow::showEditor()
{
    showInFront(this);
}

void LibraryEditorWindow::fillRows()
{
    const TTilelib& lib = *ctx_.state.edittilelib;
    listview1->setRowCount(0);
    // Blocks itemChanged while new items are set, so filling never reaches stockEdited.
    const QSignalBlocker quiet(listview1);
    for (int i = 0; i < lib.Count; ++i) {
        listview1->insertRow(i);
        auto* tile = new QTableWidgetItem(QIcon(QPixmap::fromImage(TileListPicture(lib.GetFullName(i), kTileIconSide))),
                                          TileListText(i, lib.items[i].FileName.str()));
        // Without ItemIsEditable the tile cell cannot be typed into, leaving typing to the stock
        // column.
        tile->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        listview1->setItem(i, TileDropList::kTileColumn, tile);
        // An empty stock cell, filled by showStock.
        listview1->setItem(i, TileDropList::kStockColumn, new QTableWidgetItem);
    }
}

void LibraryEditorWindow::FillTileLibList()
{
    const TTilelib& lib = *ctx_.state.edittilelib;
    // The stock file is read with the tiles. A refused one is reported and left as it is on disk:
    // the column stays empty and cannot be typed into; only "Import CSV" may replace it.
    stock_ = {};
    stockChanged_ = false;
    fillRows();
    // Assumed readable until LoadLibraryStock throws; a failure leaves stock_ empty and the column
    // locked.
    stockReadable_ = true;
    try {
        stock_ = LoadLibraryStock(lib);
    } catch (const CorvaneError& e) {
        stockReadable_ = false;
        ctx_.messages.warning(e.message());
    }
    showStock();
}

void LibraryEditorWindow::showStock()
{
    const TTilelib& lib = *ctx_.state.edittilelib;
    fillingStock_ = true;
    // The guard clears the flag even when painting throws, so later edits are not ignored.
    const auto done = qScopeGuard([this] { fillingStock_ = false; });
    for (int i = 0; i < lib.Count && i < listview1->count(); ++i) {
        // A negative count means the tile is not counted, shown as an empty cell.
        const int owned = stock_.countOfTile(lib, i);
        QTableWidgetItem* cell = listview1->item(i, TileDropList::kStockColumn);
        cell->setText(owned >= 0 ? QString::number(owned) : QString());
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell->setFlags(stockReadable_ ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                      : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    Label_stockTotals->setText(StockTotalsText(lib.Count, stock_.totalPieces()));
}

void LibraryEditorWindow::stockEdited(int row, const QString& text)
{
    const TTilelib& lib = *ctx_.state.edittilelib;
    if (row < 0 || row >= lib.Count) return;
    const QString typed = text.trimmed();
    // Empty text counts as valid and clears the count; "12" sets 12, while "-3" or "1.5" is
    // refused and the cell is repainted from stock_.
    bool ok = typed.isEmpty();
    const int n = ok ? 0 : typed.toInt(&ok);
    if (!ok || n < 0) {
        showStock();
        ctx_.messages.warning(QStringLiteral("%1: \"%2\" is not a stock; type a whole number of 0 or more, or nothing "
                                             "for a cap not counted.")
                                  .arg(lib.items[row].FileName.str(), text));
        return;
    }
    // A blank cell stores no count, which differs from 0, a tile counted with none owned.
    stock_.setTile(lib, row, typed.isEmpty() ? std::nullopt : std::optional<int>(n));
    stockChanged_ = true;
    showStock();
}

void LibraryEditorWindow::importStock()
{
    const QString file = ctx_.files.openFile(this, QStringLiteral("Import CSV"), ctx_.state.edittilelib->rootPath(),
                                             QStringLiteral("Stock (*.csv)"));
    if (file.isEmpty()) return;
    stock_.merge(ReadTileStock(file, *ctx_.state.edittilelib));  // throws before anything changes
    stockChanged_ = true;
    // A successful import unlocks the column even if the stock file on disk was refused.
    stockReadable_ = true;
    showStock();
}

void LibraryEditorWindow::exportStock()
{
    const QString file = ctx_.files.saveFile(this, QStringLiteral("Export CSV"),
                                             TileStockFileName(ctx_.state.edittilelib->rootPath()),
                                             QStringLiteral("Stock (*.csv)"), QStringLiteral("csv"));
    if (file.isEmpty()) return;
    // Exports stock_ as held in memory, including counts not yet saved.
    WriteTileStock(stock_, *ctx_.state.edittilelib, file);
}

void LibraryEditorWindow::refreshTile(int index)
{
    const TTilelib& lib = *ctx_.state.edittilelib;
    if (index < 0 || index >= lib.Count || index >= listview1->count()) return;
    // Only the icon is redrawn; the row's text and stock stay.
    listview1->item(index)->setIcon(QIcon(QPixmap::fromImage(TileListPicture(lib.GetFullName(index), kTileIconSide))));
}

void LibraryEditorWindow::addTileSamples()
{
    const QStringList files = ctx_.files.openFiles(this, QStringLiteral("Add Tile Sample"), QString(), QString());
    // A cancelled dialog still reloads the list and the stock from disk, so typed counts not yet
    // saved are replaced.
    if (files.isEmpty()) FillTileLibList();
    else addPhotos(files);  // refills the list however it ends
}

void LibraryEditorWindow::addPhotos(const QStringList& files)
{
    // A second call during adding, such as another drop, returns at once.
    if (adding_ || files.isEmpty()) return;
    adding_ = true;
    cancelRequested_ = false;
    // The hold keeps the registered commands blocked until return, also when an exception leaves.
    const CommandLock::Hold hold(ctx_.commands);
    for (QWidget* w : std::initializer_list<QWidget*>{ProgressBar_add, Label_adding, Button_cancelAdd}) w->show();
    TilePhotoReport report;
    {
        // The list shows what the library holds afterwards, also when a photo could not be read;
        // counts typed and not saved yet stay.
        const auto finish = qScopeGuard([this] {
            for (QWidget* w : std::initializer_list<QWidget*>{ProgressBar_add, Label_adding, Button_cancelAdd}) w->hide();
            fillRows();
            showStock();
            adding_ = false;
        });
        // The progress reads cancelRequested_ by reference, so the Cancel button takes effect
        // between photos.
        AddingProgress progress(ProgressBar_add, Label_adding, cancelRequested_);
        report = AddTilePhotos(*ctx_.state.edittilelib, files, progress);
    }
    // Reached only when no photo failed; a full library is reported after the list has been
    // refilled.
    const QString notAdded = NotAddedText(report);
    if (!notAdded.isEmpty()) ctx_.messages.warning(notAdded);
}

void LibraryEditorWindow::addFromTrayPhoto()
{
    const QString photo = ctx_.files.openFile(this, QStringLiteral("Add from Tray Photo..."), QString(),
                                              QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.tif *.tiff)"));
    // The tray window reports added tiles through tilesAdded, which calls trayCapsAdded.
    if (!photo.isEmpty()) trayWindow->openPhoto(photo);
}

void LibraryEditorWindow::trayCapsAdded(const TrayAddReport& report)
{
    // The counts typed here and not saved yet stay: the list is refilled, the stock is not read again.
    fillRows();
    // Caps are counted only while the stock was readable, so counts are never built on an empty
    // stock that would overwrite the refused file.
    if (!report.tiles.empty() && stockReadable_) {
        CountTrayCaps(stock_, *ctx_.state.edittilelib, report);
        stockChanged_ = true;
    }
    showStock();
    if (!report.tiles.empty() && !stockReadable_)
        ctx_.messages.warning(QStringLiteral("%1: the caps were added but not counted, as the stock file was refused.")
                                  .arg(TileStockFileName(ctx_.state.edittilelib->rootPath())));
}

void LibraryEditorWindow::saveChanges()
{
    const TTilelib& lib = *ctx_.state.edittilelib;
    // The header is saved, then the preview is rebuilt, then the stock only if edited; an
    // exception stops before hide, so the window stays open.
    lib.SaveTilelib();
    lib.BuildPreview();
    if (stockChanged_) SaveLibraryStock(stock_, lib);
    stockChanged_ = false;
    hide();
    // Sent only after every save succeeded, carrying the library's root path.
    emit librarySaved(lib.rootPath());
}

void LibraryEditorWindow::discardChanges()
{
    hide();
}

void LibraryEditorWindow::showColorRange()
{
    TColorRangeHist hist;
    BuildLibColorRange(hist, *ctx_.state.edittilelib);
    QImage chart;
    DrawColorRangeChart(chart, hist, kChartValueBands);
    Image1->setBitmap(chart);
}

void LibraryEditorWindow::openTile(int row)
{
    // A row outside the library requests nothing.
    if (row >= 0 && row < ctx_.state.edittilelib->Count) emit tileOpenRequested(row);
}

void LibraryEditorWindow::prepareForPictures()
{
    // The list and stock load first, then the chart is drawn from the same library.
    FillTileLibList();
    showColorRange();
}
