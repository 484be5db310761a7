#include "imaging/area_sampler.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A piece of one region axis that lies within a single pixel and a single sample bin.
struct AxisPiece {
    int pixel;
    int bin;
    double weight;  // covered length in pixels, 0 < weight <= 1
};

// Cuts [start, end) of one axis into pieces of one pixel and one bin each, keeping only the part
// inside 0..pixels (outside lies transparent black, which adds nothing but area). Pieces come in
// increasing pixel order; there are at most pixels covered + n of them.
std::vector<AxisPiece> axisPieces(double start, double end, int pixels, int n)
{
    std::vector<AxisPiece> pieces;
    const double lo = std::max(start, 0.0);
    const double hi = std::min(end, static_cast<double>(pixels));
    if (!(lo < hi)) return pieces;
    const double binWidth = (end - start) / n;
    const auto binEnd = [&](int bin) { return bin == n - 1 ? end : start + (bin + 1) * binWidth; };
    pieces.reserve(static_cast<size_t>(std::ceil(hi - lo)) + static_cast<size_t>(n) + 1);
    int bin = std::clamp(static_cast<int>(std::floor((lo - start) / binWidth)), 0, n - 1);
    double pos = lo;
    while (pos < hi && bin < n) {
        const int pixel = static_cast<int>(std::floor(pos));
        const double edge = binEnd(bin);
        const double next = std::min({static_cast<double>(pixel) + 1.0, edge, hi});
        if (next > pos) pieces.push_back({pixel, bin, next - pos});
        if (next >= edge) ++bin;  // also steps past a bin whose edge rounding left behind pos
        pos = std::max(pos, next);
    }
    return pieces;
}

enum class PixelLayout { Straight, Premultiplied, Opaque };

// Sums per bin: alpha, and red, green, blue each times alpha (so in units of 255 x 255).
using BinSums = std::array<double, 4>;

template <PixelLayout layout>
void gatherRow(const QRgb* line, int xOffset, const std::vector<AxisPiece>& columns, BinSums* bins)
{
    for (const AxisPiece& piece : columns) {
        const QRgb p = line[piece.pixel - xOffset];
        BinSums& s = bins[piece.bin];
        if constexpr (layout == PixelLayout::Opaque) {
            const double w = piece.weight * 255.0;
            s[0] += w;
            s[1] += w * qRed(p);
            s[2] += w * qGreen(p);
            s[3] += w * qBlue(p);
        } else if constexpr (layout == PixelLayout::Straight) {
            const double wa = piece.weight * qAlpha(p);
            s[0] += wa;
            s[1] += wa * qRed(p);
            s[2] += wa * qGreen(p);
            s[3] += wa * qBlue(p);
        } else {
            // Premultiplied channels are already colour x alpha / 255.
            const double w = piece.weight;
            const double w255 = w * 255.0;
            s[0] += w * qAlpha(p);
            s[1] += w255 * qRed(p);
            s[2] += w255 * qGreen(p);
            s[3] += w255 * qBlue(p);
        }
    }
}

template <PixelLayout layout>
void accumulate(const QImage& image, int xOffset, int yOffset, const std::vector<AxisPiece>& columns,
                const std::vector<AxisPiece>& rows, int n, BinSums* grid)
{
    std::array<BinSums, kMaxAreaGrid> rowBins;
    for (size_t i = 0; i < rows.size();) {
        const int y = rows[i].pixel;
        rowBins.fill(BinSums{});
        gatherRow<layout>(reinterpret_cast<const QRgb*>(image.constScanLine(y - yOffset)), xOffset, columns,
                          rowBins.data());
        // A pixel row can reach into several row bins when the samples are less than a pixel high.
        for (; i < rows.size() && rows[i].pixel == y; ++i) {
            BinSums* target = grid + rows[i].bin * n;
            const double wy = rows[i].weight;
            for (int c = 0; c < n; ++c)
                for (int k = 0; k < 4; ++k) target[c][k] += wy * rowBins[c][k];
        }
    }
}

int roundToByte(double x)
{
    return std::clamp(static_cast<int>(std::floor(x + 0.5)), 0, 255);
}

}  // namespace

void sampleRegionArea(const QImage& bmp, const TRectF& region, int n, std::span<AreaSample> out)
{
    n = std::clamp(n, 1, kMaxAreaGrid);
    const size_t count = std::min(out.size(), static_cast<size_t>(n * n));
    std::fill_n(out.begin(), count, AreaSample{0, 0, 0, 0});

    const double left = region.Left, top = region.Top, right = region.Right, bottom = region.Bottom;
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) return;
    if (!(right > left) || !(bottom > top) || bmp.isNull()) return;

    const std::vector<AxisPiece> columns = axisPieces(left, right, bmp.width(), n);
    const std::vector<AxisPiece> rows = axisPieces(top, bottom, bmp.height(), n);
    std::array<BinSums, kMaxAreaGrid * kMaxAreaGrid> grid{};
    if (!columns.empty() && !rows.empty()) {
        switch (bmp.format()) {
        case QImage::Format_ARGB32:
            accumulate<PixelLayout::Straight>(bmp, 0, 0, columns, rows, n, grid.data());
            break;
        case QImage::Format_ARGB32_Premultiplied:
            accumulate<PixelLayout::Premultiplied>(bmp, 0, 0, columns, rows, n, grid.data());
            break;
        case QImage::Format_RGB32:
            accumulate<PixelLayout::Opaque>(bmp, 0, 0, columns, rows, n, grid.data());
            break;
        default: {
            // Convert just the covered pixels, never the whole picture.
            const int x0 = columns.front().pixel, y0 = rows.front().pixel;
            const QRect covered(x0, y0, columns.back().pixel - x0 + 1, rows.back().pixel - y0 + 1);
            const QImage part = bmp.copy(covered).convertToFormat(QImage::Format_ARGB32);
            accumulate<PixelLayout::Straight>(part, x0, y0, columns, rows, n, grid.data());
            break;
        }
        }
    }

    const double sampleArea = ((right - left) / n) * ((bottom - top) / n);
    for (size_t i = 0; i < count; ++i) {
        const BinSums& s = grid[i];
        AreaSample& sample = out[i];
        sample.a = roundToByte(s[0] / sampleArea);
        if (s[0] > 0.0) {
            sample.r = roundToByte(s[1] / s[0]);
            sample.g = roundToByte(s[2] / s[0]);
            sample.b = roundToByte(s[3] / s[0]);
        }
    }
}
