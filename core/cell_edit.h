// Changing the tile of single cells of a finished mosaic, as the tile picker and the tile pen do.
//
// Invariant kept by every edit: each library tile's UseCount equals the number of cells holding
// it. The search builds the counts that way; an edit takes one use from the tile the cell held and
// gives one to the tile it gets, so the tile statistics and the guide cards stay true after editing
// and an undo restores the counts with the cell.
#pragma once

#include "core/good_tile_list.h"
#include "core/mosaic_project.h"
#include "tilelib/tile_library.h"

#include <QPoint>
#include <QString>

// What an edit changes in a cell: its tile (-1 none) and its rotation in radians.
struct CellTile {
    int32_t TileID = -1;
    double Rotate = 0;
    bool operator==(const CellTile&) const = default;
};

// A cell is named by its place as the hit test returns it: (column, row) of a grid cell,
// (index, -1) of an addon (circle) cell.
// Whether the place names a cell of the current layout (grid within Hcc x Vcc, addon index below
// AddonTilesCount).
bool isCellInUse(const TMosaicProject& project, QPoint place);
// The cell at the place. Throws CorvaneError when the place names no cell in use.
TCell& cellAt(TMosaicProject& project, QPoint place);
const TCell& cellAt(const TMosaicProject& project, QPoint place);
// "cell 12, 30" for a grid cell, "circle cell 7" for an addon cell (undo texts, messages).
QString cellPlaceText(QPoint place);

// Throws CorvaneError unless tileId is -1 (no tile) or a tile of the library (0..Count-1).
void checkLibraryTile(const TTilelib& lib, int tileId);

inline CellTile cellTileOf(const TCell& cell) { return {cell.TileID, cell.Rotate}; }

// What choosing a picker entry puts into the cell: a grid cell takes the entry's tile and turns
// by its rotation id (id x 30 degrees); an addon cell takes the tile and keeps its rotation, which
// the circle layout chose. Throws CorvaneError when the place names no cell in use.
CellTile pickerChoice(const TMosaicProject& project, QPoint place, const TGoodTileList::Entry& entry);
// What the tile pen puts into the cell: the tile, the cell keeping its rotation. Throws as above.
CellTile penChoice(const TMosaicProject& project, QPoint place, int tileId);

// A fingerprint of the mosaic: the layout, every cell's place, tile and rotation, and the
// library's size. Making or opening a mosaic changes it (unless the result is the very same), so
// the editing can tell that the mosaic its undo steps belong to was replaced.
quint64 mosaicFingerprint(const TMosaicProject& project, const TTilelib& lib);

// Puts `tile` into the cell at the place and moves one use from the tile it held (if any) to the
// new one (if any); choosing the tile the cell already holds leaves the counts as they were.
// Returns what the cell held before, which undoes the edit when passed back. A count never drops
// below 0, so counts that were wrong before the edit do not wrap. Throws CorvaneError, changing
// nothing, when the place names no cell in use or tile.TileID lies outside -1..Count-1.
CellTile SetCellTile(TMosaicProject& project, TTilelib& lib, QPoint place, const CellTile& tile);
