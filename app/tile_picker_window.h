// The "Tile Picker" window: with "Select" pressed in the main window, a press on a cell of the
// mosaic shows the cell here (its tile over its colours, its position, colour and tile) and a
// scrolling strip of the tiles that match it best; pressing a card puts that tile into the cell.
#pragma once

#include "app/app_context.h"
#include "app/picture_view.h"
#include "core/good_tile_list.h"

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QWidget>

class CellEditing;
class QGroupBox;
class QLabel;
class QScrollBar;

class TilePickerWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Tile Picker");

    // A tool window in front of the main window `parent`; adds
    // "Select" to the main window's "Edit" page; the shell hands it the presses on the mosaic in pick mode.
    TilePickerWindow(AppContext& ctx, CellEditing& editing, QWidget* parent);

    // "Select": pick mode on, the picker ready and shown.
    void select();
    // A press on the mosaic at picture coordinates in pick mode: opens the picker on the cell
    // there; a press that hits no cell changes nothing.
    void pickAt(QPointF position);
    // Shows the cell (column, row; row -1 an addon cell) with its candidates: every enabled tile
    // at its best rotation, the usage rules bypassed, up to 100, of which the strip shows 50.
    // Ignored while the picker is not ready (a press during the previous opening).
    void OpenTilePicker(QPoint cell);
    // The cell's card, position, colour and tile, and the caption with its difference to its tile.
    void ShowPickerCellInfo(int column, int row);
    // The cards of the first 50 candidates side by side.
    void BuildPickerStrip();
    // The part of the strip the scroll bar points at.
    void ShowPickerStrip();
    // A press on the strip at x: the candidate there goes into the cell as one undo step and the
    // cell is repainted; past the last card nothing happens.
    void pressStrip(QPointF position);
    // For pictures of the window: the picker on a cell in the middle of the mosaic, nothing edited.
    // Nothing before a mosaic exists or when that cell is empty.
    void prepareForPictures();

    QPoint PickerCell{-1, -1};
    bool pickerReady = false;
    TGoodTileList cellEditTileList;  // the candidates the strip shows, best first

    QGroupBox* GroupBoxCellInfo;   // "Cell Info"
    PictureView* Image1;           // the cell's card
    QLabel* Label1;                // "Pos: X ... Y ..."
    QLabel* Label2;                // the cell's colour
    QLabel* Label3;                // "Tile ID: ..."
    QGroupBox* GroupBoxMatches;    // "Images Match the Cell: n"
    PictureView* Image2;           // the part of the strip in view
    QScrollBar* ScrollBar_cellpicker;

signals:
    // Presses on the mosaic pick cells (true, while the picker is open) or no longer do.
    void pickModeChanged(bool on);
    // The picked cell's outline in the mosaic's view (empty: none shown).
    void pickedCellOutlined(const QPainterPath& outline);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // Outlines the picked cell on the main window's mosaic while the picker shows it.
    void showPickedCell();

    AppContext& ctx_;
    CellEditing& editing_;
    QImage PickerStrip;
};
