/*
 * Turns one cell and its candidate tiles into what the tile picker shows. ShowPickerCellInfo
 * builds the cell's card and text fields from the project and library. BuildPickerStrip lays the
 * candidates' cards from TileThumbnails side by side on one wide bitmap, and ShowPickerStrip cuts
 * the visible window out of it at the scroll position. The scroll maximum, the card count and the
 * press-to-entry arithmetic all use the same 128-pixel card width and 50-card limit, so the strip,
 * the scroll bar and the hit test agree.
 */
#include "core/tile_picker.h"

#include "core/cell_edit.h"
#include "imaging/bitmap_ops.h"
#include "imaging/color_signature.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

int pickerScrollMaximum(int count)
{
    // Example: 10 candidates give min(6, 46) x 128 = 768, the scroll at which cards 6 to 9 fill
    // the 512-pixel view; 60 candidates are capped at 46 x 128 = 5888, where the view's right edge
    // meets the strip's 6400.
    return std::min(count - 4, kPickerStripCards - 4) * kPickerCardWidth;
}

int pickerCardsShown(int count) { return std::clamp(count, 0, kPickerStripCards); }

int pickerEntryAt(double x, int position, int count)
{
    const double along = position + x;  // strip pixels
    // Written as !(along >= 0) so that a NaN sum is rejected as well as a negative one.
    if (!(along >= 0)) return -1;
    // Example: position 300 and x 100 give 400 / 128 = 3.125, so candidate 3; with only 3
    // candidates shown that index is rejected below.
    const double at = std::trunc(along / kPickerCardWidth);
    if (at >= pickerCardsShown(count)) return -1;
    return int(at);
}

QString pickerMatchCaption(int count)
{
    return QStringLiteral("Images Match the Cell: %1").arg(pickerCardsShown(count));
}

QString pickerPositionText(TPointF centre)
{
    return QStringLiteral("Pos: X") + QString::asprintf("%6.2f", double(centre.X)) + QStringLiteral(" Y") +
           QString::asprintf("%6.2f", double(centre.Y));
}

QString colourText(TAlphaColor colour)
{
    int a, b, g, r;
    SplitAlphaColor(colour, a, b, g, r);
    return QStringLiteral("R%1 G%2 B%3").arg(r).arg(g).arg(b);
}

PickerCellInfo ShowPickerCellInfo(const TMosaicProject& project, const TTilelib& lib, QPoint place,
                                  TileThumbnails& thumbnails)
{
    const TCell& cell = cellAt(project, place);
    const int t = cell.TileID;
    // A tile id counts only when it lies below both the library's count and kTileSlots; a negative
    // id gives no photo and no caption.
    const bool tiled = t >= 0 && t < std::min<int>(lib.Count, kTileSlots);
    PickerCellInfo info;
    // The card carries the cell's own sampled colours, not the tile's, and a null image leaves its
    // photo square empty.
    DrawColorInfoCard(cell.ICinfo, tiled ? thumbnails.photo(lib, t, kCardPhotoSide) : QImage(), info.card);
    info.position = pickerPositionText(cell.CellCenterReal);
    info.colour = colourText(cell.ICinfo.ci1.rgb);
    info.tile = QStringLiteral("Tile ID: %1").arg(t);
    if (tiled) {
        const TimgColorInfo& tile = lib.items[t].ICinfo[0];
        info.caption = QStringLiteral("Current Diff= %1 ").arg(ColorInfoDiff64(cell.ICinfo, tile)) +
                       colourText(tile.ci1.rgb);
    }
    return info;
}

QImage BuildPickerStrip(const TTilelib& lib, const TGoodTileList& candidates, TileThumbnails& thumbnails,
                        const std::vector<uint8_t>& noStockLeft)
{
    QImage strip(kPickerStripCards * kPickerCardWidth, kPickerCardHeight, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    QPainter canvas(&strip);
    // Only the first pickerCardsShown candidates are drawn; the rest of the strip stays white.
    for (int i = 0; i < pickerCardsShown(candidates.Count); ++i) {
        const int t = candidates.Tiles[i].tileid;
        QImage card = thumbnails.card(lib, t);
        // The id is checked against the vector's length, so the empty default marks nothing.
        if (t >= 0 && t < static_cast<int>(noStockLeft.size()) && noStockLeft[static_cast<size_t>(t)]) MarkNoStockLeft(card);
        canvas.drawImage(i * kPickerCardWidth, 0, card);
    }
    return strip;
}

void MarkNoStockLeft(QImage& picture)
{
    if (picture.isNull()) return;
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = picture.rect();
    // The stroke scales with the picture: 128 / 24 is about 5.3 on a card, while a 32-pixel icon
    // (32 / 24 is about 1.3) is raised to the floor of 2.
    p.setPen(QPen(QColor(220, 20, 20, 220), std::max(2.0, r.width() / 24)));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    // Pictures narrower than 96 pixels, such as the 32-pixel pen icon, get only the cross, without
    // the 24-pixel band and its words.
    if (r.width() < 96) return;
    const QRectF band(0, r.height() / 2 - 12, r.width(), 24);
    p.fillRect(band, QColor(255, 255, 255, 220));
    p.setPen(QColor(200, 0, 0));
    p.drawText(band, Qt::AlignCenter, QStringLiteral("no stock left"));
}

QImage ShowPickerStrip(const QImage& strip, int position)
{
    return strip.copy(position, 0, kPickerViewWidth, kPickerCardHeight);
}
