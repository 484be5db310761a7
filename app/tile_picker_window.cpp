/*
 * Builds the Tile Picker window and runs its cycle. select() turns pick mode on, pickAt maps a
 * press to a cell, and OpenTilePicker fills the cell info, searches the cell's candidates into
 * cellEditTileList, resizes the scroll bar and builds the strip image once. After that,
 * ShowPickerStrip only shows the part of PickerStrip at the scroll value, and pressStrip maps an x
 * back to a candidate and edits PickerCell through CellEditing. PickerCell is shared by these
 * steps and is reset to (-1, -1) when the document's mosaic is replaced. showPickedCell sends the
 * picked cell's outline, or an empty path, to the main window.
 */
#include "app/tile_picker_window.h"

#include "app/cell_editing.h"
#include "app/command_host.h"
#include "app/window_placement.h"
#include "core/candidates.h"
#include "core/cell_edit.h"
#include "core/tile_picker.h"

#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QScopeGuard>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// What the pictures show before the first cell: the window's face colour.
constexpr QRgb kEmptyPicture = 0xF0F0F0F0u;
// The strip's picture control is a little wider than the four cards it shows.
constexpr int kStripControlWidth = 537;

// Both pictures start as this plain image, so they show something before any cell is picked.
QImage emptyPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(kEmptyPicture));
    return image;
}

// The cell's outline on the main window's picture: its shape as drawn, turned with the cell, or
// the ellipse of its rectangle when it has no outline points.
QPainterPath cellOutline(const TCell& cell, double scale)
{
    QPainterPath path;
    const Tpoly& poly = cell.CellPolyReal;
    // Outlines of 3 to 11 points are drawn as polygons; any other count falls back to the ellipse
    // inside the cell's rectangle. Points are scaled into picture coordinates; for example, (40,
    // 20) at scale 0.5 becomes (20, 10).
    if (poly.Count >= 3 && poly.Count <= 11) {
        QPolygonF points;
        for (int i = 0; i < poly.Count; ++i) points << QPointF(poly.pt[i].X * scale, poly.pt[i].Y * scale);
        path.addPolygon(points);
        path.closeSubpath();
    } else {
        const TRectF& r = cell.CellRectReal;
        path.addEllipse(QRectF(QPointF(r.Left * scale, r.Top * scale), QPointF(r.Right * scale, r.Bottom * scale)));
    }
    return path;
}

QLabel* label(const char* name, const QString& text)
{
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TilePickerWindow::TilePickerWindow(AppContext& ctx, CellEditing& editing, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), ctx_(ctx), editing_(editing)
{
    setObjectName(QStringLiteral("fCellEditor"));
    setWindowTitle(kCaption);

    Image1 = new PictureView(PictureView::Display::Fitted);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(kPickerCardWidth, kPickerCardHeight);
    Image1->setBitmap(emptyPicture(kPickerCardWidth, kPickerCardHeight));
    Label1 = label("Label1", QStringLiteral("Pos"));
    Label2 = label("Label2", QStringLiteral("Color"));
    Label3 = label("Label3", QStringLiteral("Tild ID"));
    GroupBoxCellInfo = new QGroupBox(QStringLiteral("Cell Info"));
    GroupBoxCellInfo->setObjectName(QStringLiteral("GroupBoxCellInfo"));
    auto* info = new QVBoxLayout(GroupBoxCellInfo);
    info->addWidget(Image1);
    info->addWidget(Label1);
    info->addWidget(Label2);
    info->addWidget(Label3);
    info->addStretch(1);

    Image2 = new PictureView(PictureView::Display::Zoomed);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPictureSize(QSize(kPickerViewWidth, kPickerCardHeight));
    Image2->setBitmap(emptyPicture(kPickerViewWidth, kPickerCardHeight));
    auto* stripControl = new QWidget;
    stripControl->setFixedSize(kStripControlWidth, kPickerCardHeight);
    auto* stripRow = new QHBoxLayout(stripControl);
    stripRow->setContentsMargins(0, 0, 0, 0);
    stripRow->addWidget(Image2);
    stripRow->addStretch(1);
    ScrollBar_cellpicker = new QScrollBar(Qt::Horizontal);
    ScrollBar_cellpicker->setObjectName(QStringLiteral("ScrollBar_cellpicker"));
    // The range stays 0..0 until a cell is opened, so the bar cannot scroll. One step moves a
    // quarter card width and one page moves a whole view.
    ScrollBar_cellpicker->setRange(0, 0);
    ScrollBar_cellpicker->setSingleStep(kPickerCardWidth / 4);
    ScrollBar_cellpicker->setPageStep(kPickerViewWidth);
    GroupBoxMatches = new QGroupBox(QStringLiteral("Images Match the Cell"));
    GroupBoxMatches->setObjectName(QStringLiteral("GroupBoxMatches"));
    auto* matches = new QVBoxLayout(GroupBoxMatches);
    matches->addWidget(stripControl);
    matches->addWidget(ScrollBar_cellpicker);
    matches->addStretch(1);

    auto* row = new QHBoxLayout(this);
    row->addWidget(GroupBoxCellInfo);
    row->addWidget(GroupBoxMatches, 1);
    // The window takes its layout's size hint and cannot be resized.
    row->setSizeConstraint(QLayout::SetFixedSize);

    // Every change of the scroll value shows a new part of the prebuilt strip; nothing is searched
    // or built again.
    connect(ScrollBar_cellpicker, &QScrollBar::valueChanged, this, [this] { ShowPickerStrip(); });
    connect(Image2, &PictureView::pressed, this,
            [this](QPointF p) { runCommand(ctx_.messages, [&] { pressStrip(p); }); });
    editing_.addShortcutsTo(this);

    if (CommandHost* host = ctx_.commandHost) {
        host->addPageCommand(CommandHost::kPageEdit, QStringLiteral("btSelect"), QStringLiteral("Select"),
                             [this] { select(); }, CommandGate::Rendered);
    }
    // A new or opened mosaic has other cells: the picked one is forgotten.
    connect(&ctx_.document, &ProjectDocument::mosaicReplaced, this, [this] {
        PickerCell = QPoint(-1, -1);
        showPickedCell();
    });
}

void TilePickerWindow::select()
{
    // Pick mode is announced before the window shows, so the first press on the mosaic already
    // reaches pickAt.
    emit pickModeChanged(true);
    pickerReady = true;
    showCentredInFront(this);
}

void TilePickerWindow::pickAt(QPointF position)
{
    const QPoint cell = editing_.cellAtPress(position);
    if (cell.x() >= 0) OpenTilePicker(cell);
}

void TilePickerWindow::OpenTilePicker(QPoint cell)
{
    // A call made while an opening is still running returns at once instead of starting a second
    // search over the same list.
    if (!pickerReady) return;
    pickerReady = false;
    // Ready again however the opening ends, so that a failed photo does not lock the picker.
    const auto ready = qScopeGuard([this] { pickerReady = true; });
    PickerCell = cell;
    ShowPickerCellInfo(cell.x(), cell.y());

    CoreState& st = ctx_.state;
    // The search reports no progress while the picker opens.
    NullProgress quiet;
    const SearchContext search{*st.mproject, *st.mtilelib, st.RenderOption, st.random, quiet};
    GetGoodTileList(search, cellAt(*st.mproject, cell), cellEditTileList, true);

    const int count = cellEditTileList.Count;
    {
        // Signals are blocked so that the new range and the reset to 0 do not call ShowPickerStrip
        // on the previous strip. The new strip is shown once, after it is built. max keeps the
        // maximum at 0 or above when there are few candidates.
        const QSignalBlocker still(ScrollBar_cellpicker);
        ScrollBar_cellpicker->setRange(0, std::max(0, pickerScrollMaximum(count)));
        ScrollBar_cellpicker->setValue(0);
    }
    GroupBoxMatches->setTitle(pickerMatchCaption(count));
    BuildPickerStrip();
    ShowPickerStrip();
    showPickedCell();
}

void TilePickerWindow::showPickedCell()
{
    const TMosaicProject& project = *ctx_.state.mproject;
    // The outline is sent only while the window is visible and the cell is in use. Otherwise an
    // empty path clears any outline shown.
    const bool shown = isVisible() && isCellInUse(project, PickerCell);
    emit pickedCellOutlined(shown ? cellOutline(cellAt(project, PickerCell), project.cfg.PreviewScale) : QPainterPath());
}

void TilePickerWindow::ShowPickerCellInfo(int column, int row)
{
    const CoreState& st = ctx_.state;
    const PickerCellInfo info =
        ::ShowPickerCellInfo(*st.mproject, *st.mtilelib, QPoint(column, row), editing_.thumbnails());
    Image1->setBitmap(info.card);
    Label1->setText(info.position);
    Label2->setText(info.colour);
    Label3->setText(info.tile);
    // An empty caption from the core falls back to the window's own title.
    setWindowTitle(info.caption.isEmpty() ? kCaption : info.caption);
}

void TilePickerWindow::BuildPickerStrip()
{
    const CoreState& st = ctx_.state;
    PickerStrip = ::BuildPickerStrip(*st.mtilelib, cellEditTileList, editing_.thumbnails(),
                                     CapsWithoutStockLeft(*st.mproject, *st.mtilelib, st.stockLimits));
}

void TilePickerWindow::ShowPickerStrip()
{
    // No strip is built before the first cell is opened, so there is nothing to show yet.
    if (PickerStrip.isNull()) return;
    Image2->setBitmap(::ShowPickerStrip(PickerStrip, ScrollBar_cellpicker->value()));
}

void TilePickerWindow::pressStrip(QPointF position)
{
    // pickerEntryAt combines x with the scroll offset to find the candidate; it returns a negative
    // index past the last card. A PickerCell reset by a new mosaic also stops here. When edit
    // fails, the cell info is left as it was.
    const int i = pickerEntryAt(position.x(), ScrollBar_cellpicker->value(), cellEditTileList.Count);
    if (i < 0 || PickerCell.x() < 0) return;
    if (!editing_.edit(PickerCell, pickerChoice(*ctx_.state.mproject, PickerCell, cellEditTileList.Tiles[i]))) return;
    ShowPickerCellInfo(PickerCell.x(), PickerCell.y());
}

void TilePickerWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Closing the picker ends pick mode: presses on the mosaic no longer open it. A hide the
    // system makes (the main window minimised) is not a close.
    if (event->spontaneous()) return;
    // The empty path removes the outline from the mosaic.
    emit pickModeChanged(false);
    emit pickedCellOutlined({});
}

void TilePickerWindow::prepareForPictures()
{
    const TMosaicProject& project = *ctx_.state.mproject;
    if (!project.Rendered) return;
    // On a grid, the middle cell is the centre column and row; for example, 40 x 30 cells give
    // (20, 15). Other layouts use the middle addon cell, with row -1.
    const QPoint middle = project.cfg.ProjectPatternType == kLayoutGrid
                              ? QPoint(project.cfg.Hcc / 2, project.cfg.Vcc / 2)
                              : QPoint(project.cfg.AddonTilesCount / 2, -1);
    if (!isCellInUse(project, middle)) return;
    // The picker is made ready here because select() may never have run, and OpenTilePicker
    // ignores calls while it is not ready.
    pickerReady = true;
    OpenTilePicker(middle);
}
