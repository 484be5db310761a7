/*
 * Builds the Tile Pen window and turns presses and drags on the mosaic into tile edits. pen()
 * refills the list from the project library and shows the window, and a click on the list sets
 * PenTileID through chooseTile. penAt opens a stroke with CellEditing, dragTo paints the points
 * between the last and the new position, and endStroke closes the stroke; a hide that is not
 * spontaneous also runs endStroke. paintOnce records each cell the stroke has painted, so a cell
 * is edited at most once per stroke.
 */
#include "app/tile_pen_window.h"

#include "app/cell_editing.h"
#include "app/command_host.h"
#include "app/window_placement.h"
#include "core/tile_picker.h"
#include "core/tile_thumbnails.h"

#include <QHideEvent>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kCardSide = 65;  // the chosen tile's card is fitted into this square

} // namespace

TilePenWindow::TilePenWindow(AppContext& ctx, CellEditing& editing, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), ctx_(ctx), editing_(editing)
{
    setObjectName(QStringLiteral("ftilepen"));
    setWindowTitle(kCaption);

    ListView1 = new QListWidget;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setIconSize(QSize(kPenIconSide, kPenIconSide));
    ListView1->setUniformItemSizes(true);
    Image1 = new PictureView(PictureView::Display::Fitted);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(kCardSide, kCardSide);
    ButtonClose = new QPushButton(QStringLiteral("CLOSE"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(ListView1, 1);
    column->addWidget(Image1, 0, Qt::AlignHCenter);
    column->addWidget(ButtonClose);
    setFixedSize(242, 482);

    // The clicked item's row is the tile index, because FillTilePenList adds one entry per tile in
    // index order. chooseTile runs inside runCommand with the context's messages.
    connect(ListView1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { runCommand(ctx_.messages, [&] { chooseTile(ListView1->row(item)); }); });
    connect(ButtonClose, &QPushButton::clicked, this, &QWidget::hide);
    editing_.addShortcutsTo(this);

    if (CommandHost* host = ctx_.commandHost) {
        host->addPageCommand(CommandHost::kPageEdit, QStringLiteral("btPen"), QStringLiteral("Pen"), [this] { pen(); },
                             CommandGate::Rendered);
    }
}

void TilePenWindow::pen()
{
    // The list is refilled on every opening, so it shows the current library and stock before the
    // window appears.
    FillTilePenList();
    showCentredInFront(this);
    emit penModeChanged(true);
}

void TilePenWindow::FillTilePenList()
{
    const TTilelib& lib = *ctx_.state.mtilelib;
    // A negative Count gives an empty list. A library with more than kTileSlots tiles lists only
    // its first kTileSlots.
    const int count = std::clamp<int>(lib.Count, 0, kTileSlots);
    ListView1->clear();
    // Caps a mosaic made within the stock has used every piece of are crossed out.
    const std::vector<uint8_t> noStockLeft = CapsWithoutStockLeft(*ctx_.state.mproject, lib, ctx_.state.stockLimits);
    for (int i = 0; i < count; ++i) {
        QImage icon = editing_.thumbnails().penIcon(lib, i);
        // noStockLeft can be shorter than the list; tiles past its end count as not used up.
        const bool usedUp = i < static_cast<int>(noStockLeft.size()) && noStockLeft[static_cast<size_t>(i)];
        if (usedUp) MarkNoStockLeft(icon);
        auto* entry = new QListWidgetItem(QIcon(QPixmap::fromImage(icon)), QString::number(i));
        if (usedUp) entry->setToolTip(QStringLiteral("no stock left"));
        ListView1->addItem(entry);
    }
    // A pen tile from a library with more tiles than this one would paint nothing there is.
    if (PenTileID >= count) PenTileID = 0;
    // With no tiles, -1 clears the selection. For example, a PenTileID of 40 after a switch to a
    // 30-tile library became 0 above, so row 0 is selected; the card in Image1 is not updated
    // here.
    ListView1->setCurrentRow(count > 0 ? PenTileID : -1);
}

void TilePenWindow::chooseTile(int index)
{
    // A negative index is still stored, so paintOnce paints nothing until another tile is chosen.
    PenTileID = index;
    if (index < 0) return;
    ListView1->setCurrentRow(index);
    Image1->setBitmap(editing_.thumbnails().card(*ctx_.state.mtilelib, index));
}

void TilePenWindow::penAt(QPointF position)
{
    // A stroke left open is closed first, so each press begins its own undo step; endStroke does
    // nothing when no stroke is open.
    endStroke();
    editing_.beginStroke();
    stroking_ = true;
    strokeLast_ = position;
    paintOnce(position);
}

void TilePenWindow::dragTo(QPointF position)
{
    if (!stroking_) return;
    // Points along the way closer than a third of a cell, so that a fast drag skips no cell.
    const TprojectCFG& cfg = ctx_.state.mproject->cfg;
    // Example: cells of 20 x 30 at preview scale 0.5 give cell 10 and step 10/3. A drag of 12
    // pixels then gives ceil(3.6) = 4 points, at quarters of the way. The start point is skipped
    // because it was painted already, and a drag of zero length paints nothing.
    const double cell = std::min(cfg.CellWdf, cfg.CellHtf) * cfg.PreviewScale;
    const double step = std::max(1.0, cell / 3);
    const QPointF way = position - strokeLast_;
    const double length = std::hypot(way.x(), way.y());
    const int steps = int(std::ceil(length / step));
    for (int i = 1; i <= steps; ++i) paintOnce(strokeLast_ + way * (double(i) / steps));
    strokeLast_ = position;
}

void TilePenWindow::endStroke()
{
    if (!stroking_) return;
    stroking_ = false;
    // Clearing the set lets the next stroke paint the same cells again.
    strokeCells_.clear();
    editing_.endStroke();
}

void TilePenWindow::paintOnce(QPointF position)
{
    const QPoint cell = editing_.cellAtPress(position);
    // A negative x from cellAtPress means the press hit no cell.
    if (cell.x() < 0 || PenTileID < 0 || strokeCells_.contains(cell)) return;
    strokeCells_.insert(cell);
    PaintCellWithTile(cell, PenTileID);
}

void TilePenWindow::PaintCellWithTile(QPoint cell, int t)
{
    editing_.edit(cell, penChoice(*ctx_.state.mproject, cell, t));
}

void TilePenWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hiding the pen ends pen mode; a hide the system makes (the main window minimised) does not.
    if (event->spontaneous()) return;
    endStroke();
    emit penModeChanged(false);
}

void TilePenWindow::prepareForPictures()
{
    if (!ctx_.state.mproject->Rendered) return;
    FillTilePenList();
    // Tile 12 is chosen only when the library holds it, so the index is always valid.
    if (ctx_.state.mtilelib->Count > 12) chooseTile(12);
}
