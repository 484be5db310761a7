/*
 * The library browser window shows a list of library names beside the selected library's details,
 * preview and stock totals, with buttons for a new library, managing and exit. Each list action
 * goes through runCommand with ctx_.messages. Selecting shows the folder's details, loads its
 * "imagelib.dat" into the shared edittilelib, and only then records SelectedLibPath, which
 * manageLibrary checks before asking for the editor. libraryWritten refreshes the details after a
 * save, and prepareForPictures drives the same selection without the list's signal.
 */
#include "tilelib/library_browser_window.h"

#include "app/command_host.h"
#include "app/library_lists.h"
#include "app/named_control.h"
#include "app/window_placement.h"
#include "base/errors.h"
#include "content/first_run.h"
#include "tilelib/library_editing.h"
#include "tilelib/tile_library.h"
#include "tilelib/tile_stock.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The splitter's panes cannot collapse, so the list keeps at least this width however narrow the
// window gets.
constexpr int kListMinWidth = 200;

// The preview of a library list: a missing or unreadable picture shows white, since the library
// itself is fine and its next save draws the preview again.
QImage previewPicture(const QString& folder)
{
    QImage preview = QImageReader(TileLibPreviewName(folder)).read();
    if (preview.isNull()) {
        preview = QImage(100, 100, QImage::Format_ARGB32);
        preview.fill(Qt::white);
    }
    // A picture read from the file may come in any format; the preview always gets ARGB32.
    return preview.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

LibraryBrowserWindow::LibraryBrowserWindow(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), ctx_(ctx)
{
    setObjectName(QStringLiteral("fBrowseImglib"));
    setWindowTitle(kCaption);
    resize(760, 520);

    ListBox1 = named(new QListWidget, "ListBox1");
    ListBox1->setMinimumWidth(kListMinWidth);
    Lblibname = named(new QLabel(QStringLiteral("Name")), "Lblibname");
    Label_libPath = named(new QLabel(QStringLiteral("Tile Lib Path")), "Label_libPath");
    Label_libPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Lblibimgcount = named(new QLabel(QStringLiteral("Tile Count")), "Lblibimgcount");
    Label_tilesize = named(new QLabel(QStringLiteral("Tile Size")), "Label_tilesize");
    Label_stock = named(new QLabel, "Label_stock");
    Imgtilelibpv = named(new PictureView(PictureView::Display::Fitted), "Imgtilelibpv");
    Button1 = named(new QPushButton(QStringLiteral("New Cap Lib")), "Button1");
    Button3 = named(new QPushButton(QStringLiteral("Manage")), "Button3");
    Button2 = named(new QPushButton(QStringLiteral("Exit")), "Button2");

    auto* details = new QWidget;
    auto* detailColumn = new QVBoxLayout(details);
    for (QLabel* line : {Lblibname, Label_libPath, Lblibimgcount, Label_tilesize, Label_stock}) detailColumn->addWidget(line);
    detailColumn->addWidget(Imgtilelibpv, 1);
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(ListBox1);
    splitter->addWidget(details);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button3);
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    auto* column = new QVBoxLayout(this);
    column->addWidget(splitter, 1);
    column->addLayout(buttons);

    // A new row is selected by the keyboard or the mouse; a click on the row already selected
    // loads its library again too (dropping what was added and discarded in the editor).
    connect(ListBox1, &QListWidget::currentRowChanged, this,
            [this](int row) { runCommand(ctx_.messages, [this, row] { selectLibrary(row); }); });
    // The filter records the current row at each press on the list, before the click can change
    // it.
    ListBox1->viewport()->installEventFilter(this);
    connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = ListBox1->row(item);
        // Only a click on the row already current reloads here. A click that changes the row was
        // already handled by currentRowChanged, so comparing with the row at press keeps the
        // library from loading twice.
        if (row == rowAtPress_) runCommand(ctx_.messages, [this, row] { selectLibrary(row); });
    });
    connect(Button1, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { newLibrary(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { manageLibrary(); }); });
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);
    // Selecting reloads edittilelib, and managing opens it: neither while photos are being added.
    ctx_.commands.add(ListBox1);
    ctx_.commands.add(Button3);

    // With no command host, no "Manage Lib" menu entry is added.
    if (CommandHost* host = ctx_.commandHost)
        host->addMenuCommand(CommandHost::kMenuLibrary, QStringLiteral("ManageLib"), QStringLiteral("Manage Lib"),
                             [this] { showBrowser(); });
}

bool LibraryBrowserWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Returning the base result lets the press reach the list as usual.
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonPress) rowAtPress_ = ListBox1->currentRow();
    return QWidget::eventFilter(watched, event);
}

void LibraryBrowserWindow::showBrowser()
{
    ListTileLibs();
    showInFront(this);
}

void LibraryBrowserWindow::ListTileLibs()
{
    RefillLibraryNameList(ListBox1, ctx_.state.paths);
}

void LibraryBrowserWindow::selectLibrary(int row)
{
    const QString folder = PathAt(ListBox1, row);
    // A row outside the list gives no folder, so nothing changes.
    if (folder.isEmpty()) return;
    // Details and preview come from the folder itself, so they show even when the load then
    // throws. Their stock totals stay empty while edittilelib still holds another library, hence
    // the second showStockTotals after the load.
    showDetails(folder);
    // SelectedLibPath follows only a library that loaded, so "Manage" always edits what it names.
    ctx_.state.edittilelib->LoadTilelib(TileLibFileName(folder));
    SelectedLibPath = folder;
    showStockTotals(folder);
}

void LibraryBrowserWindow::showDetails(const QString& folder)
{
    const LibraryDetails details = ReadLibraryDetails(folder);
    Lblibname->setText(details.name);
    Label_libPath->setText(details.path);
    Lblibimgcount->setText(details.count);
    Label_tilesize->setText(details.size);
    Imgtilelibpv->setBitmap(previewPicture(folder));
    showStockTotals(folder);
}

void LibraryBrowserWindow::showStockTotals(const QString& folder)
{
    const TTilelib& lib = *ctx_.state.edittilelib;
    Label_stock->clear();
    // Totals belong only to the library held in edittilelib, so another folder leaves the label
    // empty. Canonical paths make two spellings of one folder match.
    if (QFileInfo(folder).canonicalFilePath() != QFileInfo(lib.rootPath()).canonicalFilePath()) return;
    try {
        Label_stock->setText(StockTotalsText(lib.Count, LoadLibraryStock(lib).totalPieces()));
    } catch (const CorvaneError& e) {
        // A refused "stock.csv" shows its error in the label instead of failing the selection.
        Label_stock->setText(e.message());
    }
}

void LibraryBrowserWindow::libraryWritten(const QString& folder)
{
    if (!SelectedLibPath.isEmpty() &&
        QFileInfo(SelectedLibPath).canonicalFilePath() == QFileInfo(folder).canonicalFilePath())
        showDetails(SelectedLibPath);
}

void LibraryBrowserWindow::newLibrary()
{
    emit newLibraryRequested();
    hide();
}

void LibraryBrowserWindow::manageLibrary()
{
    // The folder may have been removed since it was selected, hence the existence check.
    if (SelectedLibPath.isEmpty() || !QDir(SelectedLibPath).exists()) {
        ctx_.messages.errorOkCancel(kChooseFirstMessage);
        return;
    }
    emit manageRequested();
    close();
}

void LibraryBrowserWindow::prepareForPictures()
{
    ListTileLibs();
    const QStringList folders = PathsOf(ListBox1);
    if (folders.isEmpty()) return;
    // The supplied library is looked for by its folder under the user's library path; when it is
    // absent, row 0 is used.
    const qsizetype supplied = folders.indexOf(joinPath(ctx_.state.paths.UserTilelibPath, kDefaultLibraryFolder));
    const int row = supplied >= 0 ? static_cast<int>(supplied) : 0;
    {
        // With the list's signals blocked, the row change does not run selectLibrary through
        // runCommand. The direct call below then runs it once, and what it throws reaches the
        // caller.
        const QSignalBlocker block(ListBox1);
        ListBox1->setCurrentRow(row);
    }
    selectLibrary(row);
}
