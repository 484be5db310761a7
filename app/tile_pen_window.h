// The "Tile Pen" window: every tile of the project library in a list; after one is chosen, each
// press on a cell of the mosaic (with "Pen" pressed in the main window) puts that tile into it.
#pragma once

#include "app/app_context.h"
#include "app/picture_view.h"

#include <QPoint>
#include <QSet>
#include <QWidget>

class CellEditing;
class QListWidget;
class QPushButton;

class TilePenWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Tile Pen");

    // A tool window in front of the main window `parent`; adds "Pen" to
    // the main window's "Edit" page; the shell hands it the presses on the mosaic in pen mode.
    TilePenWindow(AppContext& ctx, CellEditing& editing, QWidget* parent);

    // "Pen": the list filled, the window shown, pen mode on.
    void pen();
    // One entry per library tile: its photo in 32 x 32 and its index; the pen's tile selected.
    // The pen's tile stays as it was, unless the library no longer holds it (then tile 0).
    void FillTilePenList();
    // Chooses the entry's tile for the pen and shows its card.
    void chooseTile(int index);
    // For pictures of the window: the list filled and a tile chosen, nothing edited. Nothing before
    // a mosaic exists.
    void prepareForPictures();
    // A press on the mosaic at picture coordinates in pen mode: the pen's tile into the cell
    // there; a press that hits no cell changes nothing. It starts a stroke: dragging on with the
    // button held paints every cell passed over, and the stroke is one undo step.
    void penAt(QPointF position);
    // The pointer dragged to `position` during a stroke: the cells on the way from the last
    // position get the pen's tile, each once per stroke.
    void dragTo(QPointF position);
    // The button let go: the stroke ends.
    void endStroke();
    // Puts tile t into the cell (column, row; row -1 an addon cell) as one undo step, the cell
    // keeping its rotation, and repaints it.
    void PaintCellWithTile(QPoint cell, int t);

    int PenTileID = 0;

    QListWidget* ListView1;
    PictureView* Image1;       // the chosen tile's card, fitted
    QPushButton* ButtonClose;  // "CLOSE"

signals:
    // Presses on the mosaic paint with the pen (true, while the pen is open) or no longer do.
    void penModeChanged(bool on);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // The pen's tile into the cell at `position` unless the stroke painted it already.
    void paintOnce(QPointF position);

    AppContext& ctx_;
    CellEditing& editing_;
    bool stroking_ = false;
    QPointF strokeLast_;
    QSet<QPoint> strokeCells_;
};
