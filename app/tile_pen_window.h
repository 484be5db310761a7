// The "Tile Pen" window: every tile of the project library in a list; after one is chosen, each
// press on a cell of the mosaic (with "Pen" pressed in the main window) puts that tile into it.
#pragma once

#include "app/app_context.h"
#include "app/picture_view.h"

#include <QPoint>
#include <QWidget>

class CellEditing;
class QListWidget;
class QPushButton;

class TilePenWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Tile Pen");

    // A tool window in front of the main window `parent`; sets ctx.windows.ftilepen, adds "Pen" to
    // the main window's "Edit" page; the shell hands it the presses on the mosaic in pen mode.
    TilePenWindow(AppContext& ctx, CellEditing& editing, QWidget* parent);

    // "Pen": the list filled, the window shown, pen mode on.
    void pen();
    // One entry per library tile: its photo in 32 x 32 and its index; the pen's tile selected.
    // The pen's tile stays as it was, unless the library no longer holds it (then tile 0).
    void FillTilePenList();
    // Chooses the entry's tile for the pen and shows its card.
    void chooseTile(int index);
    // A press on the mosaic at picture coordinates in pen mode: the pen's tile into the cell
    // there; a press that hits no cell changes nothing.
    void penAt(QPointF position);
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
    AppContext& ctx_;
    CellEditing& editing_;
};
