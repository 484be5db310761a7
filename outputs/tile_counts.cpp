/*
 * Counts cells per library tile and turns the counts into list data, row text and JPEG sheets of
 * 50 tiles each. Every function bounds the library with libraryTiles, so a Count below 0 yields no
 * tiles and one above kTileSlots is capped. CountCellsPerTile is the one counting pass, and
 * RefreshTileCounts and SaveTileCountSheets both build on it.
 */
#include "outputs/tile_counts.h"

#include "base/errors.h"
#include "core/mosaic_project.h"
#include "core/picture_files.h"
#include "outputs/tile_thumbnail.h"
#include "tilelib/tile_library.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace {

constexpr int kSheetJpegQuality = 90;

// The library size clamped to 0..kTileSlots, which every loop here uses as its bound.
int libraryTiles(const TTilelib& lib) { return std::clamp<int>(lib.Count, 0, kTileSlots); }

QString photoFileName(const TTilelib& lib, int id) { return lib.items[id].FileName.str(); }

}  // namespace

std::vector<int> CountCellsPerTile(const TMosaicProject& project, int tileCount)
{
    // A negative tileCount gives an empty vector, and every cell is then skipped as out of range.
    std::vector<int> counts(static_cast<size_t>(std::max(0, tileCount)), 0);
    project.forEachCell([&](const TCell& cell) {
        if (cell.TileID < 0 || cell.TileID >= tileCount) return;
        ++counts[static_cast<size_t>(cell.TileID)];
    });
    return counts;
}

// For example, counts (ID 0: 1), (1: 1), (2: 2): i=0 swaps with j=2, giving (2:2), (1:1), (0:1),
// so the ties end in descending ID.
void OrderTileCountsByCount(std::vector<TCountID>& counts)
{
    // This exact exchange order decides where equal counts end, which the list shows.
    for (size_t i = 0; i < counts.size(); ++i)
        for (size_t j = i; j < counts.size(); ++j)
            if (counts[i].Count < counts[j].Count) std::swap(counts[i], counts[j]);
}

std::vector<TCountID> RefreshTileCounts(const TMosaicProject& project, const TTilelib& lib, TileCountOrder order)
{
    const int n = libraryTiles(lib);
    const std::vector<int> perTile = CountCellsPerTile(project, n);
    std::vector<TCountID> counts(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) counts[static_cast<size_t>(t)] = {t, perTile[static_cast<size_t>(t)]};
    if (order == TileCountOrder::ByCount) OrderTileCountsByCount(counts);
    return counts;
}

QString TileCountRowText(const TCountID& entry, const TTilelib& lib)
{
    return QString::asprintf("ID:%4d   Count:%6d   <File:", entry.ID, entry.Count) +
           QFileInfo(lib.GetFullName(entry.ID)).fileName() + QLatin1Char('>');
}

int TileCountSheetCount(int tileCount)
{
    // Rounds up: 101 tiles give (101 + 49) / 50 = 3 sheets, the last holding one tile.
    return tileCount <= 0 ? 0 : (tileCount + kTileCountSheetRows - 1) / kTileCountSheetRows;
}

QString TileCountSheetFileName(const QString& chosenFile, int sheet)
{
    // The number goes after the full chosen name, extension included.
    return chosenFile + QString::number(sheet) + QStringLiteral(".jpg");
}

QImage DrawTileCountSheet(const TTilelib& lib, const std::vector<int>& counts, int sheet)
{
    const int n = std::min<int>(libraryTiles(lib), static_cast<int>(counts.size()));
    // With 120 tiles, sheet 2 starts at tile 100 and holds clamp(20, 0, 50) = 20 rows, giving a
    // 512 x 640 image; sheet 3 holds 0 rows and returns a null image.
    const int first = sheet * kTileCountSheetRows;
    const int rows = std::clamp(n - first, 0, kTileCountSheetRows);
    if (rows == 0) return {};
    // Fonts are checked only once there is a row to draw.
    requireFontsFor(QStringLiteral("tile count sheet"));

    // As high as its own rows: a sheet never carries the white of the whole library below them.
    QImage image(kTileCountSheetWidth, rows * kTileCountRowHeight, QImage::Format_ARGB32);
    if (image.isNull()) throw CorvaneError(QStringLiteral("tile count sheet: the picture cannot be allocated"));
    image.fill(Qt::white);
    QPainter canvas(&image);
    canvas.setRenderHint(QPainter::TextAntialiasing, true);
    canvas.setPen(Qt::black);
    for (int j = 0; j < rows; ++j) {
        const int t = first + j;
        const int y = j * kTileCountRowHeight;
        canvas.drawImage(QPoint(0, y), TileThumbnail(lib, t, kTileCountRowHeight));
        const QString text = QStringLiteral("ID:%1 Count%2 File:%3")
                                 .arg(t)
                                 .arg(counts[static_cast<size_t>(t)])
                                 .arg(photoFileName(lib, t));
        // The text box starts at x = 64, to the right of the 32-pixel thumbnail.
        canvas.drawText(QRect(64, y, kTileCountSheetWidth - 128, kTileCountRowHeight),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    return image;
}

QStringList SaveTileCountSheets(const TMosaicProject& project, const TTilelib& lib, const QString& chosenFile,
                                Progress& progress)
{
    const int n = libraryTiles(lib);
    const std::vector<int> counts = CountCellsPerTile(project, n);
    const int sheets = TileCountSheetCount(n);
    // The range is the sheet count; with an empty library it is 0 and the loop writes nothing.
    progress.setRange(sheets, QStringLiteral("Tile count sheets"));
    QStringList written;
    for (int p = 0; p < sheets; ++p) {
        const QString file = TileCountSheetFileName(chosenFile, p);
        SavePicture(DrawTileCountSheet(lib, counts, p), file, kSheetJpegQuality);
        written << file;
        progress.setValue(p + 1);
        progress.keepAlive();
        // Cancellation is checked after each sheet is saved, so the sheet in progress is always
        // finished and kept in `written`.
        if (progress.cancelled()) break;
    }
    // Reset after both completion and cancellation; an exception from a sheet skips this reset.
    progress.setValue(0);
    return written;
}
