// Adding the caps captured from a tray photo to a tile library, one tile per design.
#pragma once

#include "tilelib/tray_capture.h"

#include <QString>
#include <vector>

class Progress;
class TTilelib;
class TileStock;

// What became of the caps of one tray.
struct TrayAddReport {
    struct Tile {
        QString fileName;   // the tile's photo in the library
        int count = 0;      // caps of this design on the tray
        bool added = false; // a new tile; false when the library held the design or the name already
    };
    std::vector<Tile> tiles;   // one per group, in the groups' order
    int added = 0;
    int notAddedFull = 0;      // groups left over when the library reached its 399 tiles
    bool cancelled = false;    // then nothing was added
};

// The file name of cap `index` (0-based) of the photo: "<photo's base name>_cap_007.png".
QString TrayCapFileName(const QString& photoPath, int index);

// Adds the caps of `capture`: each group becomes one tile made from its first cap (a group whose
// design the library holds already adds nothing and is counted for that tile); with
// groupDuplicates false every cap is a tile of its own. The crops go in through AddImgFile2 as PNG
// files named by TrayCapFileName; a name the library holds already is not added again. Reports each
// cap added and stops when cancelled. Cancelling, or an error (a CorvaneError naming the file,
// thrown on), takes every tile of this call out again, files and all: nothing is half-added. The
// library file itself is not saved.
TrayAddReport AddTrayCaps(TTilelib& lib, const TrayCapture& capture, const QString& photoPath, bool groupDuplicates,
                          Progress& progress);

// The caps of a tray counted into the builder's stock: each tile of `report` (in `lib`, after
// AddTrayCaps) gains the caps of its group, so a design the library held already adds to its
// count, and a tile not counted before is counted from 0.
void CountTrayCaps(TileStock& stock, const TTilelib& lib, const TrayAddReport& report);
