// What the tile picker shows for a cell: the cell's card and figures, and the strip of the best
// matching tiles as cards side by side, with the arithmetic of scrolling and pressing the strip.
#pragma once

#include <cstdint>
#include <vector>

#include "core/good_tile_list.h"
#include "core/mosaic_project.h"
#include "core/tile_thumbnails.h"
#include "tilelib/tile_library.h"

#include <QImage>
#include <QPoint>
#include <QString>

inline constexpr int kPickerCardWidth = 128;
inline constexpr int kPickerCardHeight = 192;
inline constexpr int kPickerStripCards = 50;   // candidates beyond these are not shown
inline constexpr int kPickerViewWidth = 512;   // the part of the strip in view: four cards

// The scroll bar's maximum for `count` candidates: min(count - 4, 46) x 128, so the last shown
// card can be scrolled into view; 0 or less when all cards fit and the strip cannot scroll.
int pickerScrollMaximum(int count);
// Cards on the strip: min(count, 50).
int pickerCardsShown(int count);
// The candidate a press at x (strip picture coordinates) chooses with the scroll bar at
// `position`: trunc((position + x) / 128); -1 when that lies outside the cards shown.
int pickerEntryAt(double x, int position, int count);

// "Images Match the Cell: " and the number of cards shown.
QString pickerMatchCaption(int count);
// "Pos: X" and "Y" with the centre's coordinates "%6.2f": "Pos: X 12.50 Y 30.00".
QString pickerPositionText(TPointF centre);
// "R255 G0 B0": the decimal channels of a colour.
QString colourText(TAlphaColor colour);

// The "Cell Info" of the tile picker for the cell at the place.
struct PickerCellInfo {
    QImage card;        // the current tile's photo above the colours the cell was sampled with
    QString position;   // "Pos: X ... Y ..." of the cell's centre (real units)
    QString colour;     // the cell's colour, "R.. G.. B.."
    QString tile;       // "Tile ID: 12"
    QString caption;    // "Current Diff= <ColorInfoDiff64 of cell and tile> R.. G.. B.." of the tile;
                        // empty when the cell holds no tile of the library
};
// Throws CorvaneError when the place names no cell in use. A cell without a tile shows its
// colours under an empty photo square.
PickerCellInfo ShowPickerCellInfo(const TMosaicProject& project, const TTilelib& lib, QPoint place,
                                  TileThumbnails& thumbnails);

// The strip of the first 50 candidates' cards (their photo over their unturned signature's
// colours), 128 pixels apart on a 6400 x 192 opaque white bitmap. A card of a tile marked in
// `noStockLeft` (index = tile id) is crossed out with "no stock left" across it.
QImage BuildPickerStrip(const TTilelib& lib, const TGoodTileList& candidates, TileThumbnails& thumbnails,
                        const std::vector<uint8_t>& noStockLeft = {});
// Crosses a card or icon out in red with "no stock left" across it (the words only where they fit).
void MarkNoStockLeft(QImage& picture);
// The 512 x 192 part of the strip in view with the scroll bar at `position`.
QImage ShowPickerStrip(const QImage& strip, int position);
