// Tile statistics: how many pieces of each library tile the mosaic needs, as list rows, as picture
// sheets of 50 tiles, and (tile_count_export.h) as a spreadsheet and CSV.
//
// Every count visits every cell in use, grid and addon: a circle mosaic holds all its cells as addon
// cells, so counting the grid alone would report 0 for every tile.
#pragma once

#include "base/geometry.h"
#include "base/progress.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TMosaicProject;
class TTilelib;

// One list entry: the tile's index in the library and the number of cells that hold it.
struct TCountID {
    int32_t ID;
    int32_t Count;
};
static_assert(sizeof(TCountID) == 8);

enum class TileCountOrder { ById, ByCount };

inline constexpr int kTileCountSheetRows = 50;   // tiles per picture sheet
inline constexpr int kTileCountRowHeight = 32;   // pixels per sheet row and list picture side
inline constexpr int kTileCountSheetWidth = 512;

// Cells holding each tile 0..tileCount-1 (grid rows, then addon cells); cells without a tile or
// with an ID outside the library are not counted.
std::vector<int> CountCellsPerTile(const TMosaicProject& project, int tileCount);

// The list's order by count: for each position i from first to last, and each position j from i
// to last, entries i and j are swapped when i has the smaller count. Descending counts; equal
// counts end where the exchanges leave them, not necessarily by ascending ID.
void OrderTileCountsByCount(std::vector<TCountID>& counts);

// RefreshTileCounts' data: one entry per library tile, counted over every cell, in ID order or
// ordered by count. Entry k belongs to list row k.
std::vector<TCountID> RefreshTileCounts(const TMosaicProject& project, const TTilelib& lib, TileCountOrder order);

// A list row's text: "ID:" + ID as "%4d" + "   Count:" + Count as "%6d" + "   <File:" + the
// photo's file name without its folder + ">".
QString TileCountRowText(const TCountID& entry, const TTilelib& lib);

// Picture sheets needed for a library of tileCount tiles: ceil(tileCount / 50).
int TileCountSheetCount(int tileCount);
// The file of sheet p: the chosen file name (extension kept) + p + ".jpg", so "TileCountList.jpg"
// gives "TileCountList.jpg0.jpg", "TileCountList.jpg1.jpg", ...
QString TileCountSheetFileName(const QString& chosenFile, int sheet);

// Sheet p: tiles p x 50 .. p x 50 + 49 in ID order, one 32-pixel row each: the tile's picture
// fitted at 32 x 32 on white, then "ID:" + t + " Count" + count + " File:" + file name, left-aligned
// from x = 64 to 448 and vertically centred, in black. The sheet is 512 pixels wide and exactly as
// high as its rows. `counts` holds one count per library tile. Throws CorvaneError for a photo that
// cannot be read, or when text cannot be drawn (no QGuiApplication).
QImage DrawTileCountSheet(const TTilelib& lib, const std::vector<int>& counts, int sheet);

// "Save ": every sheet as JPEG beside chosenFile, named by TileCountSheetFileName, replacing files of
// that name. Returns the files written; none for an empty library. Throws CorvaneError naming the
// photo or file that failed; sheets written before stay.
QStringList SaveTileCountSheets(const TMosaicProject& project, const TTilelib& lib, const QString& chosenFile,
                                Progress& progress);
