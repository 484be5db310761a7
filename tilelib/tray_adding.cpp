/*
 * Turns the caps of one tray capture into library tiles, then into stock counts. AddTrayCaps
 * chooses the groups (the capture's own, or one per cap), writes each group's first crop as a PNG
 * into a temporary folder and passes it to lib.AddImgFile2. A group already matched to a library
 * tile only reports that tile's file name. Every tile added since the call began is taken out
 * again on cancel or on an exception. CountTrayCaps runs afterwards on the report, finds each tile
 * by its file name and adds the group's size to the stock.
 */
#include "tilelib/tray_adding.h"

#include "base/errors.h"
#include "base/progress.h"
#include "tilelib/tile_library.h"
#include "tilelib/tile_stock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// Takes tiles from..Count-1 out of the library again, with the photos they brought.
void takeBack(TTilelib& lib, int from)
{
    // Goes from the last tile down to `from`, removing each tile's library photo and source photo,
    // and only then lowers Count.
    for (int id = lib.Count - 1; id >= from; --id) {
        QFile::remove(lib.GetFullName(id));
        QFile::remove(lib.GetsourceName(id));
    }
    lib.Count = from;
}

}  // namespace

QString TrayCapFileName(const QString& photoPath, int index)
{
    // For "/trays/a.b.jpg" and index 6 this gives "a.b_cap_007.png". completeBaseName drops only
    // the last suffix, and index + 1 is padded to three digits.
    return QStringLiteral("%1_cap_%2.png").arg(QFileInfo(photoPath).completeBaseName()).arg(index + 1, 3, 10, QLatin1Char('0'));
}

TrayAddReport AddTrayCaps(TTilelib& lib, const TrayCapture& capture, const QString& photoPath, bool groupDuplicates,
                          Progress& progress)
{
    // Each new tile: the cap it is made from, and how many caps it stands for.
    std::vector<CapGroup> groups;
    if (groupDuplicates) {
        groups = capture.groups;
    } else {
        // Each cap becomes its own group with libraryTile -1, so no cap is matched to a tile the
        // library already holds.
        for (size_t i = 0; i < capture.caps.size(); ++i) groups.push_back(CapGroup{{static_cast<int>(i)}, -1});
    }

    TrayAddReport report;
    // The crops only have to exist until AddImgFile2 has read them; the folder is removed when the
    // function returns.
    QTemporaryDir crops;
    if (!crops.isValid()) throwFileError(crops.path(), QStringLiteral("a folder for the cut-out caps cannot be made"));
    const int startCount = lib.Count;
    progress.setRange(static_cast<int>(groups.size()), QStringLiteral("Adding caps"));
    try {
        for (size_t g = 0; g < groups.size(); ++g) {
            progress.setValue(static_cast<int>(g));
            progress.keepAlive();
            if (progress.cancelled()) {
                // Tiles added before the cancel are removed, and the report comes back empty apart
                // from the cancelled flag.
                takeBack(lib, startCount);
                TrayAddReport none;
                none.cancelled = true;
                return none;
            }
            const CapGroup& group = groups[g];
            if (group.caps.empty()) continue;
            TrayAddReport::Tile tile;
            tile.count = static_cast<int>(group.caps.size());
            // A valid libraryTile adds nothing: the report carries that tile's file name, the
            // group's count and added false.
            if (group.libraryTile >= 0 && group.libraryTile < lib.Count) {
                tile.fileName = lib.items[group.libraryTile].FileName.str();
                report.tiles.push_back(tile);
                continue;
            }
            tile.fileName = TrayCapFileName(photoPath, group.caps.front());
            progress.setLabel(tile.fileName);
            // A name the library already holds is not added again, but it is still reported so
            // CountTrayCaps counts it.
            if (!lib.ImgFileExists(tile.fileName)) {
                const QString crop = QDir(crops.path()).filePath(tile.fileName);
                if (!capture.caps[static_cast<size_t>(group.caps.front())].crop.save(crop, "PNG"))
                    throwFileError(crop, QStringLiteral("the cut-out cap cannot be written"));
                if (!lib.AddImgFile2(crop)) {
                    // A refused add counts this group and every later one: with 10 groups and a
                    // refusal at g = 7 this is 3. Tiles added earlier stay.
                    report.notAddedFull = static_cast<int>(groups.size() - g);
                    break;
                }
                tile.added = true;
                ++report.added;
            }
            report.tiles.push_back(tile);
        }
    } catch (...) {
        takeBack(lib, startCount);
        throw;
    }
    progress.setValue(static_cast<int>(groups.size()));
    return report;
}

void CountTrayCaps(TileStock& stock, const TTilelib& lib, const TrayAddReport& report)
{
    for (const TrayAddReport::Tile& tile : report.tiles) {
        if (tile.count <= 0) continue;
        int id = -1;
        // First match by file name within at most kTileSlots tiles; a negative Count searches
        // nothing.
        for (int t = 0; t < std::clamp(lib.Count, 0, kTileSlots) && id < 0; ++t)
            if (lib.items[t].FileName.str() == tile.fileName) id = t;
        if (id < 0) throw CorvaneError(QStringLiteral("%1: the library has no cap \"%2\" to count").arg(lib.rootPath(), tile.fileName));
        // A tile that is not counted yet gives -1, which max turns into 0. So a group of 2 gives
        // 2, while a tile counted at 3 becomes 5.
        stock.setTile(lib, id, std::max(0, stock.countOfTile(lib, id)) + tile.count);
    }
}
