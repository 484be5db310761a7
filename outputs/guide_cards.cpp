/*
 * Writes one JPEG guide card for each tile that a cell uses. It first checks the settings, creates
 * the folder, fits the mosaic picture once into the left square and gathers each tile's cells
 * once. A loop then redraws a single reused card image with the mosaic, the tile thumbnail and
 * circles on randomly chosen cells before saving it. GuideCardPlacementFor carries out the same
 * fit and centring for cell positions, mapping them from the project's WidthPx units onto the
 * fitted mosaic.
 */
#include "outputs/guide_cards.h"

#include "core/core_state.h"
#include "base/errors.h"
#include "core/mosaic_project.h"
#include "core/picture_files.h"
#include "imaging/bitmap_ops.h"
#include "outputs/tile_thumbnail.h"
#include "tilelib/tile_library.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <vector>

namespace {

constexpr int kCardJpegQuality = 90;
constexpr double kIndicatorOpacity = 0.8;

void checkSetting(const char* name, int value, int min, int max)
{
    // The range is inclusive; the message names the setting, the range and the rejected value.
    if (value < min || value > max)
        throw CorvaneError(QStringLiteral("guide cards: the %1 must lie in %2..%3, not %4")
                               .arg(QString::fromLatin1(name))
                               .arg(min)
                               .arg(max)
                               .arg(value));
}

// The cells holding each tile, in the order the card walk visits them: grid rows, then addon cells.
std::vector<std::vector<const TCell*>> cellsPerTile(const TMosaicProject& project, int tileCount)
{
    // Cells whose TileID lies outside 0..tileCount-1 are dropped, so every list index is a tile
    // that gets a card.
    std::vector<std::vector<const TCell*>> cells(static_cast<size_t>(tileCount));
    project.forEachCell([&](const TCell& cell) {
        if (cell.TileID >= 0 && cell.TileID < tileCount) cells[static_cast<size_t>(cell.TileID)].push_back(&cell);
    });
    return cells;
}

}  // namespace

GuideCardPlacement GuideCardPlacementFor(QSize picture, double widthPx)
{
    GuideCardPlacement placement;
    // An empty picture, or a width that is zero, negative or NaN, leaves scale 0 and offset (0,
    // 0).
    if (picture.isEmpty() || !(widthPx > 0)) return placement;
    const double side = kGuideCardMosaicSide;
    // Example: a 2400 x 1600 picture gives fit 0.5, a fitted size of 1200 x 800 and offset (0,
    // 200); with WidthPx 3000 the scale is 0.4.
    const double fit = std::min(side / picture.width(), side / picture.height());
    const double fittedW = picture.width() * fit, fittedH = picture.height() * fit;
    placement.offset = QPointF((side - fittedW) / 2, (side - fittedH) / 2);
    placement.scale = fittedW / widthPx;
    return placement;
}

QPointF GuideCardCellPosition(const TCell& cell, const GuideCardPlacement& placement)
{
    const TPointF c = cell.CellRect.center();
    return QPointF(c.X * placement.scale, c.Y * placement.scale) + placement.offset;
}

bool GuideCardProjectSaved(const TMosaicProject& project)
{
    const QString root = project.cfg.RootPath.str();
    // An empty RootPath, or one that names a file or nothing, counts as not saved.
    return !root.isEmpty() && QFileInfo(root).isDir();
}

QString GuideCardFolder(const TMosaicProject& project) { return joinPath(project.cfg.RootPath.str(), kGuideCardFolderName); }

QString GuideCardFileName(int tile) { return QStringLiteral("TileCard %1.jpg").arg(tile); }

GuideCardOutput OutputGuideCards(const TMosaicProject& project, const TTilelib& lib, const QImage& mosaicPicture,
                                 const GuideCardSettings& settings, RandomGenerator& random, Progress& progress,
                                 const QString& folder)
{
    GuideCardOutput output;
    // Tile IDs beyond kTileSlots get no card. A Count of zero or less returns before any check,
    // with folder left empty.
    const int count = std::clamp<int>(lib.Count, 0, kTileSlots);
    if (count == 0) return output;
    // All checks run before the folder is made, so a rejected call writes nothing.
    if (!GuideCardProjectSaved(project)) throw CorvaneError(kGuideCardUnsavedMessage);
    checkSetting("indicator count", settings.indicatorCount, 1, 5);
    checkSetting("indicator radius", settings.indicatorRadius, 20, 100);
    checkSetting("indicator line size", settings.lineWidth, 1, 10);
    if (mosaicPicture.isNull()) throw CorvaneError(QStringLiteral("guide cards: there is no picture of the mosaic to show"));

    output.folder = folder.isEmpty() ? GuideCardFolder(project) : folder;
    // mkpath also creates missing parents and succeeds when the folder already exists.
    if (!QDir().mkpath(output.folder)) throwFileError(output.folder, QStringLiteral("the folder cannot be created"));

    QImage mosaicArea;
    FitBitmapInBox(mosaicPicture, mosaicArea, kGuideCardMosaicSide, kGuideCardMosaicSide, kGuideCardBackdrop);
    // The placement is worked out from the unfitted picture's size, so cell positions land on the
    // fitted area drawn at (0, 0).
    const GuideCardPlacement placement = GuideCardPlacementFor(mosaicPicture.size(), project.cfg.WidthPx);
    // Each card walks the cells of its own tile: collecting them once keeps a large library fast.
    const std::vector<std::vector<const TCell*>> cells = cellsPerTile(project, count);

    // One card image serves every tile; the white fill at each turn clears the previous tile's
    // circles.
    QImage card(kGuideCardWidth, kGuideCardHeight, QImage::Format_RGB32);
    if (card.isNull()) throw CorvaneError(QStringLiteral("guide cards: the card picture cannot be allocated"));
    QPen pen(QColor::fromRgba(settings.color), settings.lineWidth);
    const double r = settings.indicatorRadius;

    progress.setRange(count, QStringLiteral("Guide cards"));
    for (int t = 0; t < count; ++t) {
        progress.setLabel(QStringLiteral("Progress %1/%2").arg(t + 1).arg(count));
        progress.setValue(t + 1);
        progress.keepAlive();
        // Cancelling stops before the current tile; cards already written stay and are listed.
        if (progress.cancelled()) break;
        const std::vector<const TCell*>& tileCells = cells[static_cast<size_t>(t)];
        if (tileCells.empty()) continue;  // an unused tile gets no card

        card.fill(Qt::white);
        QPainter canvas(&card);
        canvas.drawImage(QPoint(0, 0), mosaicArea);
        canvas.drawImage(QPoint(kGuideCardTileLeft, kGuideCardTileTop),
                         TileThumbnail(lib, t, kGuideCardTileSide, kGuideCardBackdrop));
        canvas.setRenderHint(QPainter::Antialiasing, true);
        // The opacity affects only the circles, since both pictures are drawn before it is set.
        canvas.setOpacity(kIndicatorOpacity);
        canvas.setPen(pen);
        canvas.setBrush(Qt::NoBrush);
        for (int i = 0; i < settings.indicatorCount; ++i) {
            // Each circle picks its cell separately, so a tile with a single cell gets all its
            // circles on that one spot.
            const int k = random.Random(static_cast<int>(tileCells.size()));  // the (k + 1)-th cell of t
            const QPointF c = GuideCardCellPosition(*tileCells[static_cast<size_t>(k)], placement);
            // The radius is in card pixels and is not scaled by the placement.
            canvas.drawEllipse(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
        }
        // Painting on the card ends before it is saved.
        canvas.end();

        const QString file = joinPath(output.folder, GuideCardFileName(t));
        SavePicture(card, file, kCardJpegQuality);
        // Only written cards are listed, in tile order, with unused tiles skipped.
        output.files << file;
    }
    // Progress goes back to 0 after the loop, also after a cancel.
    progress.setValue(0);
    return output;
}
