/*
 * Draws a pattern preview on a white 240 x 160 image. It lays out 4 rows of 7 cells with
 * GetCellRect twice: the first pass finds how far right and down the layout reaches, and the
 * second draws each cell's group shape, scaled and centred within a 4-pixel margin.
 */
#include "data/tools/pattern_preview.h"

#include "patterns/cell_shapes.h"

#include <QPainter>

QImage DrawPatternPreview(const TpatternCfg& cfg)
{
    constexpr int kCols = 7, kRows = 4;
    constexpr float kCell = 10, kGap = 0.5f;
    QImage img(240, 160, QImage::Format_ARGB32);
    img.fill(Qt::white);
    float right = 0, bottom = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const TRectF rect = GetCellRect(c, r, kCell, kCell, kGap, kGap, cfg);
            right = std::max(right, rect.Right);
            bottom = std::max(bottom, rect.Bottom);
        }
    // The smaller ratio keeps both sides inside the image; subtracting 8 leaves 4 pixels on each
    // side.
    const double scale = std::min((img.width() - 8) / right, (img.height() - 8) / bottom);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate((img.width() - right * scale) / 2, (img.height() - bottom * scale) / 2);
    static const TAlphaColor colours[] = {0xFFD8432Eu, 0xFF2E7BD8u, 0xFFE8C23Au, 0xFF3AA55Du, 0xFFB0B0B8u};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const TRectF rect = GetCellRect(c, r, kCell, kCell, kGap, kGap, cfg);
            // The colour index cycles through the five entries: cell c 2, r 1 takes (3 + 2) % 5 =
            // 0.
            DrawShape(p, rect, GetGroupShape(cfg, c, r), true, 1.0f, colours[(r * 3 + c) % 5], scale);
        }
    return img;
}
