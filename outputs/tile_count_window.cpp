/*
 * The "Tile count" window lists every library tile with its thumbnail, count and enable check box,
 * in ID or count order. It also offers re-rendering, JPEG sheets, a workbook export and the
 * shortage report. RefreshTileCounts fills TileCounts in the same order as ListView1's rows, and
 * renderMosaic relies on that order to map each check box back to its tile. Every button runs its
 * member function through runCommand; re-rendering first passes through the document's whenSafe,
 * and the render and shortage buttons are registered with the command lock.
 */
#include "outputs/tile_count_window.h"

#include "app/command_host.h"
#include "app/window_placement.h"
#include "outputs/shortage_window.h"
#include "outputs/tile_count_export.h"
#include "outputs/tile_thumbnail.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TileCountWindow::TileCountWindow(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(ctx)
{
    setObjectName(QStringLiteral("ftilecount"));
    setWindowTitle(kCaption);

    RadioButton1 = new QRadioButton(QStringLiteral("Order By Tile ID"));
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    radiobutton_orderbycount = new QRadioButton(QStringLiteral("Order By Tile Count"));
    radiobutton_orderbycount->setObjectName(QStringLiteral("radiobutton_orderbycount"));
    ListView1 = new QListWidget;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setIconSize(QSize(kTileCountRowHeight, kTileCountRowHeight));
    ListView1->setUniformItemSizes(true);
    Button5 = new QPushButton(QStringLiteral("Render Mosaic"));
    Button5->setObjectName(QStringLiteral("Button5"));
    Button3 = new QPushButton(QStringLiteral("Save "));
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("Export Excel (Win Version)"));
    Button4->setObjectName(QStringLiteral("Button4"));
    Button_shortage = new QPushButton(QStringLiteral("Shortage"));
    Button_shortage->setObjectName(QStringLiteral("Button_shortage"));
    // The shortage window is created once, as a child of this window, and reused; each Shortage
    // click rebuilds its report.
    shortageWindow = new ShortageWindow(ctx_, this);

    auto* order = new QHBoxLayout;
    order->addWidget(RadioButton1);
    order->addWidget(radiobutton_orderbycount);
    order->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button5);
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    buttons->addWidget(Button_shortage);
    buttons->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(order);
    column->addWidget(ListView1, 1);
    column->addLayout(buttons);
    resize(560, 640);

    // `run` turns a member-function pointer into a slot that calls that member inside runCommand
    // with the context's messages.
    auto run = [this](void (TileCountWindow::*command)()) {
        return [this, command] { runCommand(ctx_.messages, [this, command] { (this->*command)(); }); };
    };
    // Either button's change refreshes; the one that turned off needs no second refresh.
    connect(RadioButton1, &QRadioButton::toggled, this, [this, run](bool on) { if (on) run(&TileCountWindow::RefreshTileCounts)(); });
    connect(radiobutton_orderbycount, &QRadioButton::toggled, this,
            [this, run](bool on) { if (on) run(&TileCountWindow::RefreshTileCounts)(); });
    // Re-rendering replaces the mosaic: unsaved work is asked about first.
    connect(Button5, &QPushButton::clicked, this, [this] {
        runCommand(ctx_.messages, [this] { ctx_.document.whenSafe([this] { renderMosaic(); }); });
    });
    connect(Button3, &QPushButton::clicked, this, run(&TileCountWindow::saveSheets));
    connect(Button4, &QPushButton::clicked, this, run(&TileCountWindow::exportWorkbook));
    connect(Button_shortage, &QPushButton::clicked, this, run(&TileCountWindow::showShortage));
    // Re-rendering changes the project, and the shortage report searches it: not while another
    // long command runs.
    ctx_.commands.add(Button5);
    ctx_.commands.add(Button_shortage);

    // The Edit-page command is added only when the context has a command host; it refreshes the
    // list directly, outside runCommand, before bringing the window to the front.
    if (CommandHost* host = ctx_.commandHost)
        host->addPageCommand(CommandHost::kPageEdit, QStringLiteral("btTileStastics"), QStringLiteral("Tile Stastics"),
                             [this] {
                                 RefreshTileCounts();
                                 showInFront(this);
                             },
                             CommandGate::Rendered);
}

void TileCountWindow::showShortage()
{
    // MakeShortageReport throws for a mosaic made without stock limits; that exception goes to the
    // runCommand wrapping this call.
    shortageWindow->showReport();
}

void TileCountWindow::RefreshTileCounts()
{
    // The Shortage button follows stockLimits.active as it stands at this refresh.
    Button_shortage->setEnabled(ctx_.state.stockLimits.active);
    ListView1->clear();
    const TTilelib& lib = *ctx_.state.mtilelib;
    // The global ::RefreshTileCounts computes the data; this member has the same name, so without
    // the qualification it would call itself.
    TileCounts = ::RefreshTileCounts(*ctx_.state.mproject, lib,
                                     radiobutton_orderbycount->isChecked() ? TileCountOrder::ByCount : TileCountOrder::ById);
    for (const TCountID& entry : TileCounts) {
        auto* row = new QListWidgetItem(QPixmap::fromImage(TileThumbnail(lib, entry.ID, kTileCountRowHeight)),
                                        TileCountRowText(entry, lib));
        // The check box starts from the tile's enable flag; unchecking changes only the list until
        // renderMosaic copies the state back.
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(lib.ItemEnable[entry.ID] ? Qt::Checked : Qt::Unchecked);
        ListView1->addItem(row);
    }
}

void TileCountWindow::renderMosaic()
{
    TTilelib& lib = *ctx_.state.mtilelib;
    // The loop stops at the shorter of the list and TileCounts; entry k's ID names row k's tile in
    // either order, so flags land on the right tiles after a count sort.
    for (int k = 0; k < ListView1->count() && k < static_cast<int>(TileCounts.size()); ++k)
        lib.ItemEnable[TileCounts[static_cast<size_t>(k)].ID] = ListView1->item(k)->checkState() == Qt::Checked;
    emit renderRequested();
    // The rebuild counts the cells from the project as it stands when the signal returns.
    RefreshTileCounts();
}

QString TileCountWindow::startFolder() const
{
    const QString root = ctx_.state.mproject->cfg.RootPath.str();
    return QFileInfo(root).isDir() ? root : ctx_.state.paths.UserProjectPath;
}

void TileCountWindow::saveSheets()
{
    // Default name "TileCountList"; each sheet is named after the chosen file with the sheet
    // number and ".jpg" appended.
    const QString file = ctx_.files.saveFile(this, QStringLiteral("Save "), QDir(startFolder()).filePath(QStringLiteral("TileCountList")),
                                             QStringLiteral("*.jpg (*.jpg)"), QStringLiteral("jpg"));
    if (file.isEmpty()) return;
    // The lock and the progress are taken only after the dialog, so a cancelled dialog never locks
    // commands.
    CommandLock::Hold hold(ctx_.commands);
    WindowProgress progress(nullptr);
    SaveTileCountSheets(*ctx_.state.mproject, *ctx_.state.mtilelib, file, progress);
}

void TileCountWindow::exportWorkbook()
{
    const QString file = ctx_.files.saveFile(this, QStringLiteral("Export Excel"), QDir(startFolder()).filePath(QStringLiteral("TileCount.xlsx")),
                                             QStringLiteral("Excel Workbook (*.xlsx)"), QStringLiteral("xlsx"));
    if (file.isEmpty()) return;
    // The default choice gives every library tile in ID order with no total row. The same rows go
    // to the workbook and the CSV, and an exception from either write skips what follows,
    // including opening the workbook.
    const std::vector<TileCountExportRow> rows = TileCountExportRows(*ctx_.state.mproject, *ctx_.state.mtilelib);
    ExportTileCountsXlsx(rows, file);
    ExportTileCountsCsv(rows, CsvBesideWorkbook(file));
    ctx_.openInShell(file);
}
