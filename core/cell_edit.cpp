/*
 * Resolves a place, (column, row) for a grid cell or (index, -1) for an addon cell, to a cell
 * after checking it against the current layout. It also builds the tile a picker entry or pen
 * press would put there, applies an edit while keeping the library's use counts in step, and
 * hashes layout and cells into a 64-bit fingerprint. SetCellTile relies on cellAt and
 * checkLibraryTile throwing before anything is written.
 */
#include "core/cell_edit.h"

#include "base/errors.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cstring>

namespace {

bool holdsLibraryTile(const TTilelib& lib, int tileId)
{
    // Bounded by kTileSlots as well as Count, so an oversized Count never indexes past the item
    // array; with Count 5, ids 0 to 4 pass and -1 fails.
    return tileId >= 0 && tileId < std::min<int>(lib.Count, kTileSlots);
}

}  // namespace

bool isCellInUse(const TMosaicProject& project, QPoint place)
{
    const TprojectCFG& cfg = project.cfg;
    // With Hcc 60 and Vcc 40, (59, 39) is in use and (60, 0) is not; each bound is also capped by
    // the storage capacity.
    if (place.y() == -1)
        return place.x() >= 0 && place.x() < std::min(cfg.AddonTilesCount, kAddonCapacity);
    return place.x() >= 0 && place.y() >= 0 && place.x() < std::min(cfg.Hcc, kMaxGridColumns) &&
           place.y() < std::min(cfg.Vcc, kGridCapacity);
}

const TCell& cellAt(const TMosaicProject& project, QPoint place)
{
    if (!isCellInUse(project, place))
        throw CorvaneError(QStringLiteral("%1: no such cell in the mosaic").arg(cellPlaceText(place)));
    return place.y() == -1 ? project.addon(place.x()) : project.Cells[place.y()][place.x()];
}

TCell& cellAt(TMosaicProject& project, QPoint place)
{
    if (!isCellInUse(project, place))
        throw CorvaneError(QStringLiteral("%1: no such cell in the mosaic").arg(cellPlaceText(place)));
    return place.y() == -1 ? project.addon(place.x()) : project.Cells[place.y()][place.x()];
}

QString cellPlaceText(QPoint place)
{
    if (place.y() == -1) return QStringLiteral("circle cell %1").arg(place.x());
    return QStringLiteral("cell %1, %2").arg(place.x()).arg(place.y());
}

void checkLibraryTile(const TTilelib& lib, int tileId)
{
    // With Count 5 the message reads "the library holds tiles 0 to 4".
    if (tileId != -1 && !holdsLibraryTile(lib, tileId))
        throw CorvaneError(QStringLiteral("tile %1: the library holds tiles 0 to %2")
                               .arg(tileId)
                               .arg(std::min<int>(lib.Count, kTileSlots) - 1));
}

CellTile pickerChoice(const TMosaicProject& project, QPoint place, const TGoodTileList::Entry& entry)
{
    const TCell& cell = cellAt(project, place);
    if (place.y() == -1) return {entry.tileid, cell.Rotate};
    return {entry.tileid, RotationRadians(entry.RotateID)};
}

CellTile penChoice(const TMosaicProject& project, QPoint place, int tileId)
{
    return {tileId, cellAt(project, place).Rotate};
}

CellTile SetCellTile(TMosaicProject& project, TTilelib& lib, QPoint place, const CellTile& tile)
{
    TCell& cell = cellAt(project, place);
    checkLibraryTile(lib, tile.TileID);
    // Both checks above run before this, so a throw leaves the cell and every count untouched.
    const CellTile before = cellTileOf(cell);
    // Giving a cell the tile it holds nets zero: tile 7 with count 3 drops to 2, then rises back
    // to 3.
    if (holdsLibraryTile(lib, before.TileID)) {
        int32_t& count = lib.items[before.TileID].UseCount;
        count = std::max(count - 1, 0);
    }
    // TileID was checked above, so any id of 0 or more indexes a real library item.
    if (tile.TileID >= 0) ++lib.items[tile.TileID].UseCount;
    cell.TileID = tile.TileID;
    cell.Rotate = tile.Rotate;
    return before;
}

quint64 mosaicFingerprint(const TMosaicProject& project, const TTilelib& lib)
{
    // The hash is used only for its digest bytes, eight of which become the fingerprint.
    QCryptographicHash hash(QCryptographicHash::Md5);
    const auto add = [&hash](const auto& value) {
        // Adds each value's raw object bytes, so field sizes and host byte order shape the result.
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value));
    };
    const TprojectCFG& cfg = project.cfg;
    add(cfg.ProjectPatternType);
    add(cfg.Hcc);
    add(cfg.Vcc);
    add(cfg.AddonTilesCount);
    add(cfg.CellWdf);
    add(cfg.CellHtf);
    project.forEachCell([&](const TCell& cell) {
        add(cell.TileID);
        add(cell.Rotate);
        add(cell.CellRectReal);
    });
    // Not the library's folder: saving the project moves the library into the project folder.
    add(lib.Count);
    const QByteArray digest = hash.result();
    quint64 fingerprint = 0;
    // Takes the first 8 of the 16 digest bytes in host byte order.
    std::memcpy(&fingerprint, digest.constData(), sizeof fingerprint);
    return fingerprint;
}
