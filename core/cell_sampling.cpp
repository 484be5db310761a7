// Colour signatures of the cells, read from the framed picture (mi_crop) before a search.
#include "core/mosaic_project.h"

#include "base/parallel_for.h"
#include "core/search_context.h"
#include "imaging/color_signature.h"

#include <QImage>
#include <algorithm>

namespace {

// The cell's unrotated bounding box in mi_crop pixels, clipped to (0, 0, width - 1, height - 1);
// (0, 0, 0, 0) when the two do not overlap.
TRectF sampledRegion(const TCell& cell, const QImage& mi_crop, double mi_cropScale)
{
    const TRectF r0 = ScaleRect(cell.CellRect, mi_cropScale);
    const TRectF image{0.0f, 0.0f, float(mi_crop.width() - 1), float(mi_crop.height() - 1)};
    if (!r0.intersects(image)) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {std::max(r0.Left, image.Left), std::max(r0.Top, image.Top),
            std::min(r0.Right, image.Right), std::min(r0.Bottom, image.Bottom)};
}

// Reads the cell's signature, then strengthens the saturation of its 8 x 8 grid colours by
// `enhance` (capped at 100 %) and derives ci1 from the strengthened grid. Every sample passes
// once through the HSV round trip, even at factor 1, so its truncation is part of the result.
// ci4 and the grid's rgb and Lab keep the colours as read: the candidate measure reads only the
// rgba bytes of ci64 and ci1.
void readCellColour(TCell& cell, const QImage& mi_crop, double mi_cropScale, double enhance)
{
    TimgColorInfo info{};  // hsl is never computed: zeros rather than stale bytes
    ReadImgColorInfo(mi_crop, sampledRegion(cell, mi_crop, mi_cropScale), info);

    int32_t R = 0, G = 0, B = 0, W = 0;
    for (int k = 0; k < 64; ++k) {
        Trgba& c = info.ci64[k].rgba;
        THSVColor hsv = RGBToHSV(c.r, c.g, c.b);
        hsv.s = std::min(hsv.s * enhance, 100.0);
        const TRgbLuma rgb = HSVToRGB(hsv);
        c.r = static_cast<uint8_t>(rgb.r);
        c.g = static_cast<uint8_t>(rgb.g);
        c.b = static_cast<uint8_t>(rgb.b);
        R += CircleMask[k] * c.r;
        G += CircleMask[k] * c.g;
        B += CircleMask[k] * c.b;
        W += CircleMask[k];
    }
    FillColorSample(info.ci1, R / W, G / W, B / W);
    cell.ICinfo = info;
}

}  // namespace

void TMosaicProject::Cell_ReadColorFromMI_2017(const QImage& mi_crop, double mi_cropScale)
{
    checkLayoutCapacity(cfg);
    // Each cell reads the picture and writes only itself: rows go to every processor.
    const int columns = int(cfg.Hcc);
    ParallelFor(int(cfg.Vcc), ProcessorCount(), [&](int r) {
        for (int c = 0; c < columns; ++c) readCellColour(Cells[r][c], mi_crop, mi_cropScale, cfg.SrcColorEnhance);
    });
}

void TMosaicProject::AddonCell_ReadColorFromMI_2017(const QImage& mi_crop, double mi_cropScale)
{
    checkLayoutCapacity(cfg);
    for (int i = 0; i < cfg.AddonTilesCount; ++i) readCellColour(addon(i), mi_crop, mi_cropScale, cfg.SrcColorEnhance);
}
