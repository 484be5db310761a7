/*
 * Averages colours in linear light for both sides of a match. ReadCellAverages samples every grid
 * and addon cell of the framed picture through CellAverageColour, which tests several points per
 * pixel against a CellOutline (turned ellipse, polygon, or rectangle). TileLooks::Read decodes the
 * wanted tile photos on worker threads, takes them back in tile order, then hands them to
 * FromPhotos, which averages each photo under every shape's mask. Both sides accumulate through
 * Sum, which looks bytes up in one shared sRGB-to-linear table. A tile without a usable photo
 * falls back to its signature colour, so every slot of looks_ gets a value.
 */
#include "core/cap_looks.h"

#include "base/ordered_pipeline.h"
#include "base/parallel_for.h"
#include "core/tile_photo.h"
#include "patterns/cell_shapes.h"
#include "tilelib/tile_library.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Photos are averaged at this size: a cap's look from afar needs no more detail, and JPEG photos
// decode directly at about this size.
constexpr int kLookPhotoSide = 64;

// Built once, on the first call; function-local static initialisation is thread-safe, which
// matters because ReadCellAverages reaches this from several threads at once.
const std::array<double, 256>& linearOfByte()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v) t[size_t(v)] = SrgbToLinear(v);
        return t;
    }();
    return table;
}

// Weighted sums in linear light. mean divides by the total weight, and a Sum that received no
// weight yields a default LinearRgb.
struct Sum {
    double r = 0, g = 0, b = 0, w = 0;

    void add(QRgb p, double weight)
    {
        const auto& lin = linearOfByte();
        r += weight * lin[size_t(qRed(p))];
        g += weight * lin[size_t(qGreen(p))];
        b += weight * lin[size_t(qBlue(p))];
        w += weight;
    }
    LinearRgb mean() const { return w > 0 ? LinearRgb{r / w, g / w, b / w} : LinearRgb{}; }
};

// Whether a point (real units) lies inside the cell's outline.
class CellOutline {
public:
    // Ellipse takes precedence over any polygon. A polygon is used only with 3 to 11 points; any
    // other cell falls back to its rectangle.
    explicit CellOutline(const TCell& cell) : cell_(cell)
    {
        ellipse_ = cell.CellShape == kShapeEllipse;
        polygon_ = !ellipse_ && cell.CellPolyReal.Count >= 3 && cell.CellPolyReal.Count <= 11;
        const TPointF c = cell.CellRectReal.center();
        cx_ = c.X;
        cy_ = c.Y;
        rx_ = cell.CellRectReal.width() / 2.0;
        ry_ = cell.CellRectReal.height() / 2.0;
        cos_ = std::cos(cell.Rotate);
        sin_ = std::sin(cell.Rotate);
    }

    bool contains(double x, double y) const
    {
        if (ellipse_) {
            // A degenerate ellipse contains no point.
            if (rx_ <= 0 || ry_ <= 0) return false;
            // Into the ellipse's own axes: turned back by Rotate about its centre.
            const double dx = x - cx_, dy = y - cy_;
            // Rotating (dx, dy) by -Rotate puts the point in the ellipse's own axes, where the
            // plain equation u²/rx² + v²/ry² <= 1 applies.
            const double u = dx * cos_ + dy * sin_, v = -dx * sin_ + dy * cos_;
            return (u / rx_) * (u / rx_) + (v / ry_) * (v / ry_) <= 1.0;
        }
        if (polygon_) {
            const Tpoly& p = cell_.CellPolyReal;
            bool inside = false;
            // Even-odd rule: a ray from (x, y) to the right flips inside at each edge it crosses.
            // The straddle test guarantees yi != yj, so the division never divides by zero.
            for (int i = 0, j = p.Count - 1; i < p.Count; j = i++) {
                const double xi = p.pt[i].X, yi = p.pt[i].Y, xj = p.pt[j].X, yj = p.pt[j].Y;
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
            }
            return inside;
        }
        const TRectF& r = cell_.CellRectReal;
        // Half-open bounds, so a point on an edge shared by two adjacent cells belongs to only one
        // of them.
        return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
    }

    // The outline's bounding box in real units (a turned ellipse reaches beyond CellRectReal).
    TRectF bounds() const
    {
        TRectF b = cell_.CellRectReal;
        if (ellipse_) {
            // Half-extents of a turned ellipse. For example, rx 4, ry 2 turned 90 degrees gives ex
            // = hypot(0, 2) = 2 and ey = hypot(4, 0) = 4.
            const double ex = std::hypot(rx_ * cos_, ry_ * sin_), ey = std::hypot(rx_ * sin_, ry_ * cos_);
            b = {float(cx_ - ex), float(cy_ - ey), float(cx_ + ex), float(cy_ + ey)};
        } else if (polygon_) {
            const Tpoly& p = cell_.CellPolyReal;
            // Starts from the first vertex and widens over the rest.
            b = {p.pt[0].X, p.pt[0].Y, p.pt[0].X, p.pt[0].Y};
            for (int i = 1; i < p.Count; ++i) {
                b.Left = std::min(b.Left, p.pt[i].X);
                b.Right = std::max(b.Right, p.pt[i].X);
                b.Top = std::min(b.Top, p.pt[i].Y);
                b.Bottom = std::max(b.Bottom, p.pt[i].Y);
            }
        }
        return b;
    }

private:
    const TCell& cell_;
    bool ellipse_ = false, polygon_ = false;
    double cx_ = 0, cy_ = 0, rx_ = 0, ry_ = 0, cos_ = 1, sin_ = 0;
};

QImage readable(const QImage& image)
{
    // Both formats give 32-bit QRgb scanlines that the callers read through reinterpret_cast; any
    // other format is converted.
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32) return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

LinearRgb signatureColour(const TTilelib& lib, int t)
{
    // The tile's unturned signature (ICinfo[0]), converted from sRGB bytes.
    const Trgba& c = lib.items[t].ICinfo[0].ci1.rgba;
    return LinearFromSrgb(c.r, c.g, c.b);
}

}  // namespace

LinearRgb CellAverageColour(const QImage& picture, double toPicture, const TCell& cell)
{
    // !(toPicture > 0) also rejects NaN.
    if (picture.isNull() || !(toPicture > 0)) return {};
    const QImage image = readable(picture);
    const CellOutline outline(cell);
    const TRectF b = outline.bounds();
    // Outline bounds converted to pixels and clipped to the image, so parts off the picture are
    // never sampled.
    const int x0 = std::max(0, int(std::floor(b.Left * toPicture)));
    const int y0 = std::max(0, int(std::floor(b.Top * toPicture)));
    const int x1 = std::min(image.width(), int(std::ceil(b.Right * toPicture)));
    const int y1 = std::min(image.height(), int(std::ceil(b.Bottom * toPicture)));
    // Small cells are sampled at several points per pixel so that their outline still counts.
    const double widthPx = std::max(1e-9, double(b.width()) * toPicture);
    // Samples per axis. Widths of 12 px or more take 1; 6 px gives ceil(2) = 2, so 4 points; 5 px
    // gives ceil(2.4) = 3, so 9 points; 3 px and below are capped at 4, so 16 points.
    const int n = std::clamp(int(std::ceil(12.0 / widthPx)), 1, 4);
    Sum sum;
    for (int y = y0; y < y1; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = x0; x < x1; ++x) {
            int inside = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx)
                    inside += outline.contains((x + (sx + 0.5) / n) / toPicture, (y + (sy + 0.5) / n) / toPicture);
            // The weight is the number of points inside, so a pixel half covered by the outline
            // counts half as much as a fully covered one.
            if (inside > 0) sum.add(line[x], inside);
        }
    }
    return sum.mean();
}

LinearRgb PhotoAverageUnderMask(const QImage& photo, const QImage& mask)
{
    if (photo.isNull()) return {};
    const QImage image = readable(photo);
    const QImage m = mask.isNull() ? QImage() : readable(mask);
    Sum inside, all;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const QRgb* maskLine =
            m.isNull() ? nullptr : reinterpret_cast<const QRgb*>(m.constScanLine((2 * y + 1) * m.height() / (2 * image.height())));
        for (int x = 0; x < image.width(); ++x) {
            // A transparent photo pixel shows nothing of the cap.
            const double weight = image.hasAlphaChannel() ? qAlpha(line[x]) / 255.0 : 1.0;
            all.add(line[x], weight);
            if (maskLine && qAlpha(maskLine[(2 * x + 1) * m.width() / (2 * image.width())]) >= 128)
                inside.add(line[x], weight);
        }
    }
    // If no weighted pixel falls under the mask, the whole photo's average is used instead of
    // black.
    return inside.w > 0 ? inside.mean() : all.mean();
}

CellAverages ReadCellAverages(const TMosaicProject& project, const QImage& mi_crop, double mi_cropScale)
{
    const TprojectCFG& cfg = project.cfg;
    const QImage picture = readable(mi_crop);
    // Real units to pixels of the cropped picture.
    const double toPicture = cfg.CanvasScale * mi_cropScale;
    CellAverages averages;
    // Clamped to the array's capacity.
    const int rows = std::clamp<int>(cfg.Vcc, 0, kGridCapacity), columns = std::clamp<int>(cfg.Hcc, 0, kGridCapacity);
    averages.grid.resize(size_t(rows) * size_t(columns));
    // Rows run in parallel. Each row writes only its own slots of averages.grid, and picture is
    // only read.
    ParallelFor(rows, ProcessorCount(), [&](int r) {
        for (int c = 0; c < columns; ++c)
            averages.grid[size_t(r * columns + c)] = CellAverageColour(picture, toPicture, project.Cells[r][c]);
    });
    const int n = std::clamp<int>(cfg.AddonTilesCount, 0, kAddonCapacity);
    averages.addon.resize(size_t(n));
    for (int i = 0; i < n; ++i) averages.addon[size_t(i)] = CellAverageColour(picture, toPicture, project.addon(i));
    return averages;
}

std::vector<int> TileLooks::ShapesOf(const TMosaicProject& project)
{
    std::vector<int> shapes;
    // Keeps each shape once, in first-seen order.
    const auto note = [&](int shape) {
        if (std::find(shapes.begin(), shapes.end(), shape) == shapes.end()) shapes.push_back(shape);
    };
    // A circle layout uses BaseTileShape alone.
    if (project.cfg.ProjectPatternType == kLayoutCircles) {
        note(project.cfg.BaseTileShape);
    } else {
        for (int r = 0; r < std::clamp<int>(project.cfg.Vcc, 0, kGridCapacity); ++r)
            for (int c = 0; c < std::clamp<int>(project.cfg.Hcc, 0, kGridCapacity); ++c)
                note(project.Cells[r][c].CellShape);
    }
    // Matches the fallback in FromPhotos, so even an empty layout has a shape.
    if (shapes.empty()) note(kShapeEllipse);
    return shapes;
}

TileLooks TileLooks::Read(const TTilelib& lib, const std::vector<int>& shapes, double cellAspect, bool gray,
                          Progress& progress, const std::vector<uint8_t>* wanted)
{
    const int count = std::clamp<int>(lib.Count, 0, kTileSlots);
    // Non-finite or non-positive aspects become 1; the rest are clamped to 0.1..10. For example,
    // aspect 1.5 gives a 64 x 96 photo.
    const double aspect = std::isfinite(cellAspect) && cellAspect > 0 ? std::clamp(cellAspect, 0.1, 10.0) : 1.0;
    const int W = kLookPhotoSide, H = std::max(1, int(std::lround(kLookPhotoSide * aspect)));
    std::vector<QImage> photos(static_cast<size_t>(count));
    QStringList unreadable;
    progress.setRange(count, QStringLiteral("Reading cap photos"));
    // Without a wanted list every tile is wanted; a tile index past the end of the list is not
    // wanted.
    const auto isWanted = [wanted](int t) { return !wanted || (size_t(t) < wanted->size() && (*wanted)[size_t(t)]); };
    {
        // Decoding is most of the work and each photo stands alone: spread over the processors,
        // taken here in order so the progress and a cancel stay on the caller's thread.
        const int workers = ProcessorCount();
        // Unwanted tiles decode to a null image without reading the file.
        OrderedPipeline<QImage> decoded(count, workers, 4 * workers, [&](int t) {
            return isWanted(t) ? loadTileBase(lib.GetFullName(t), W, H, gray, true) : QImage();
        });
        for (int t = 0; t < count; ++t) {
            progress.setValue(t);
            progress.keepAlive();
            // On cancel, the remaining photos stay null, so FromPhotos gives them their signature
            // colours.
            if (progress.cancelled()) break;
            photos[size_t(t)] = decoded.take(t);
            // Only wanted tiles are listed as unreadable; the others are null on purpose.
            if (isWanted(t) && photos[size_t(t)].isNull()) unreadable.append(lib.GetFullName(t));
        }
    }
    progress.setValue(0);
    TileLooks looks = FromPhotos(lib, photos, shapes);
    looks.unreadable_ = unreadable;
    return looks;
}

TileLooks TileLooks::FromPhotos(const TTilelib& lib, const std::vector<QImage>& photos, const std::vector<int>& shapes)
{
    TileLooks looks;
    looks.tiles_ = std::clamp<int>(lib.Count, 0, kTileSlots);
    // An empty shape list becomes the ellipse, matching ShapesOf.
    looks.shapes_ = shapes.empty() ? std::vector<int>{kShapeEllipse} : shapes;
    for (const int shape : looks.shapes_) {
        QImage mask;
        // Each shape's mask is drawn once and reused for every tile.
        DrawShapeMask(shape, mask);
        std::vector<LinearRgb> row(static_cast<size_t>(looks.tiles_));
        for (int t = 0; t < looks.tiles_; ++t) {
            const bool havePhoto = size_t(t) < photos.size() && !photos[size_t(t)].isNull();
            row[size_t(t)] = havePhoto ? PhotoAverageUnderMask(photos[size_t(t)], mask) : signatureColour(lib, t);
        }
        looks.looks_.push_back(std::move(row));
    }
    return looks;
}

const LinearRgb& TileLooks::of(int tile, int shape) const
{
    // The last matching shape wins. A shape that was not read falls back to index 0. Expects 0 <=
    // tile < tileCount().
    size_t s = 0;
    for (size_t i = 0; i < shapes_.size(); ++i)
        if (shapes_[i] == shape) s = i;
    return looks_[s][size_t(tile)];
}
