// The tile search on a realistic job: a 100 x 100 grid sampled from a photograph, a library of
// 399 generated caps and the wizard's default options (random order, dither on, RandomLevel 10,
// MaxCount 500). Runs the plain reference search and the program's search on the same input and
// seed, checks that they give the same mosaic, then both again within a stock of 20 of each cap
// (7,980 pieces for 10,000 cells), and prints
//     search: reference <ms> ms, fast <ms> ms, speedup <x>x, stock <ms> ms (<x> x of unlimited), identical yes|no
// then does the same for the look match (caps by their average colour under the cell's shape),
// unlimited and within the stock, and prints as its last line
//     search look: reference <ms> ms, fast <ms> ms, speedup <x>x, identical yes|no
// Times are the processor time of the searching thread (one core), which other work on a shared
// machine distorts less than wall-clock time.
// Usage: bench_search [picture]   (default: the astronaut picture; a generated one if absent)
#include "core/fast_candidates.h"
#include "core/look_search.h"
#include "core/mosaic_creation.h"
#include "core/mosaic_project.h"
#include "core/search.h"
#include "imaging/bitmap_ops.h"
#include "support/generated_caps.h"
#include "support/reference_look_search.h"
#include "support/reference_search.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kGridSide = 100;
constexpr int kLibraryTiles = 399;
constexpr uint32_t kSeed = 20191;

// A stand-in photograph: a sky gradient, a sun and a few overlapping figures.
QImage generatedPicture(int w, int h)
{
    QImage picture(w, h, QImage::Format_ARGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(40, 70, 160));
    sky.setColorAt(1, QColor(230, 180, 120));
    p.fillRect(picture.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 220, 90));
    p.drawEllipse(QPointF(w * 0.7, h * 0.3), w * 0.12, w * 0.12);
    p.setBrush(QColor(60, 110, 50));
    p.drawRect(QRectF(0, h * 0.7, w, h * 0.3));
    p.setBrush(QColor(200, 40, 60));
    p.drawEllipse(QPointF(w * 0.3, h * 0.6), w * 0.18, h * 0.25);
    return picture;
}

QImage loadPicture(const QString& path)
{
    QImage picture(path);
    if (picture.isNull()) {
        std::printf("picture %s not readable: using a generated one\n", qPrintable(path));
        return generatedPicture(1200, 1200);
    }
    std::printf("picture %s (%d x %d)\n", qPrintable(QFileInfo(path).fileName()), picture.width(), picture.height());
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// The wizard's steps before a search: size the 100 x 100 grid of 10 mm caps, lay it out, cut
// the picture to the mosaic's frame at half the preview resolution and sample every cell.
CellAverages prepareProject(TMosaicProject& project, const QImage& picture)
{
    SizeSettings size;  // the wizard's defaults: 10 mm caps, 0.5 mm gaps, 100 PPI, 4000 pixels
    size.hcc = size.vcc = kGridSide;
    SizeUpdate(project, size);
    RandomGenerator layoutRng(kSeed);
    project.Cell_Reset(layoutRng);

    const TprojectCFG& c = project.cfg;
    QImage mi_crop;
    CropToFill(picture, mi_crop, int(c.WidthPx / 2), int(c.HeightPx / 2));
    const double mi_cropScale = mi_crop.width() / c.WidthPx;
    project.Cell_ReadColorFromMI_2017(mi_crop, mi_cropScale);
    return ReadCellAverages(project, mi_crop, mi_cropScale);
}

// The processor time of this thread: the machine may be shared, and the search runs on one core.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Outcome {
    std::vector<int> tiles;
    std::vector<double> rotations;
    std::vector<TimgColorInfo> signatures;
    std::vector<int> useCounts;

    bool operator==(const Outcome& o) const
    {
        return tiles == o.tiles && rotations == o.rotations && useCounts == o.useCounts &&
               std::memcmp(signatures.data(), o.signatures.data(), signatures.size() * sizeof(TimgColorInfo)) == 0;
    }
};

constexpr int kStockPerCap = 20;

template <typename Search>
double timedRun(TMosaicProject& project, TTilelib& lib, const std::vector<TCell>& sampled, Search&& search,
                Outcome& outcome, const std::vector<int>* stockLimits = nullptr, bool wideVectors = true)
{
    for (int r = 0; r < kGridSide; ++r)
        for (int col = 0; col < kGridSide; ++col) project.Cells[r][col] = sampled[r * kGridSide + col];
    project.clear();
    for (int t = 0; t < lib.Count; ++t) lib.items[t].UseCount = 0;
    const TRenderOption opt = DefaultRenderOption();
    RandomGenerator rng(kSeed);
    NullProgress progress;
    const SearchContext ctx{project, lib, opt, rng, progress, stockLimits, wideVectors};

    const double start = threadCpuMs();
    search(ctx);
    const double ms = threadCpuMs() - start;

    outcome = {};
    for (int r = 0; r < kGridSide; ++r)
        for (int col = 0; col < kGridSide; ++col) {
            const TCell& cell = project.Cells[r][col];
            outcome.tiles.push_back(cell.TileID);
            outcome.rotations.push_back(cell.Rotate);
            outcome.signatures.push_back(cell.ICinfo);
        }
    for (int t = 0; t < lib.Count; ++t) outcome.useCounts.push_back(lib.items[t].UseCount);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral("/work/shared/pictures/default/pngimage_1.png");
    const QImage picture = loadPicture(path);

    auto project = std::make_unique<TMosaicProject>();
    auto lib = std::make_unique<TTilelib>();
    auto setupStart = std::chrono::steady_clock::now();
    const CellAverages cellAverages = prepareProject(*project, picture);
    const std::vector<QImage> photos = fillGeneratedCapLibrary(*lib, kLibraryTiles, kSeed);
    const TileLooks tileLooks = TileLooks::FromPhotos(*lib, photos, TileLooks::ShapesOf(*project));
    std::printf("setup: %d x %d cells sampled, %d generated caps, %.0f ms\n", kGridSide, kGridSide, kLibraryTiles,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - setupStart).count());

    std::vector<TCell> sampled;
    for (int r = 0; r < kGridSide; ++r)
        for (int col = 0; col < kGridSide; ++col) sampled.push_back(project->Cells[r][col]);

    Outcome plain, fast, baseline;
    const double referenceMs = timedRun(*project, *lib, sampled, reference::Search_withoptions, plain);
    const double baselineMs = timedRun(*project, *lib, sampled, Search_withoptions, baseline, nullptr, false);
    const double fastMs = timedRun(*project, *lib, sampled, Search_withoptions, fast);

    const std::vector<int> stock(static_cast<size_t>(kLibraryTiles), kStockPerCap);
    Outcome plainStock, fastStock;
    timedRun(*project, *lib, sampled, reference::Search_withoptions, plainStock, &stock);
    const double stockMs = timedRun(*project, *lib, sampled, Search_withoptions, fastStock, &stock);

    const auto filledCells = [](const Outcome& o) {
        int filled = 0;
        for (int id : o.tiles) filled += id >= 0;
        return filled;
    };
    std::printf("filled %d of %d cells; within a stock of %d of each cap %d\n", filledCells(fast), kGridSide * kGridSide,
                kStockPerCap, filledCells(fastStock));
    std::printf("search, baseline vectors only: fast %.1f ms, speedup %.1fx, identical %s\n", baselineMs,
                referenceMs / baselineMs, baseline == plain ? "yes" : "no");
    const bool identical = fast == plain && fastStock == plainStock;
    std::printf("search: reference %.1f ms, fast %.1f ms, speedup %.1fx, stock %.1f ms (%.2f x of unlimited), identical %s\n",
                referenceMs, fastMs, referenceMs / fastMs, stockMs, stockMs / fastMs, identical ? "yes" : "no");

    // The look match on the same cells: each run moves its own copy of the looks by dithering.
    const CapLookTable looks(*project, cellAverages, tileLooks, project->cfg.SrcColorEnhance);
    const auto lookSearch = [&](auto&& search) {
        return [&looks, search](const SearchContext& ctx) {
            CapLookTable moved = looks;
            search(ctx, moved);
        };
    };
    const auto referenceLook = lookSearch(reference::Search_byLook);
    const auto fastLook = lookSearch(Search_byLook);
    Outcome lookPlain, lookFast, lookPlainStock, lookFastStock;
    const double lookReferenceMs = timedRun(*project, *lib, sampled, referenceLook, lookPlain);
    const double lookFastMs = timedRun(*project, *lib, sampled, fastLook, lookFast);
    timedRun(*project, *lib, sampled, referenceLook, lookPlainStock, &stock);
    timedRun(*project, *lib, sampled, fastLook, lookFastStock, &stock);
    const bool lookIdentical = lookFast == lookPlain && lookFastStock == lookPlainStock;
    std::printf("look search against the signature search: %.2fx its time\n", lookFastMs / fastMs);
    std::printf("search look: reference %.1f ms, fast %.1f ms, speedup %.1fx, identical %s\n", lookReferenceMs,
                lookFastMs, lookReferenceMs / lookFastMs, lookIdentical ? "yes" : "no");
    return identical && baseline == plain && lookIdentical ? 0 : 1;
}
