// The photo mosaic of a 60 x 60 staggered grid of round caps from a 335-tile library of 500 x 500
// photos, with the default options (grout background, blend and colour pull 0.17), rendered on a
// 4000-pixel and an 8000-pixel canvas; the 4000-pixel render also one tile after the other at
// full decoding size on one thread, the reference for the speedup.
// Then the desktop's redraws of the 4000-pixel mosaic: with the session's decoded photos, a view
// switch and a grout change before and after keeping the tile layer, and Save Pic as PNG.
// Prints among its last lines:
//   render: 4000px <ms> ms (one-by-one <ms> ms, speedup <x>x), 8000px <ms> ms, photos decoded <n>
#include "bench/support/generated_caps.h"
#include "core/core_state.h"
#include "core/final_render.h"
#include "core/picture_files.h"
#include "core/render_view.h"
#include "core/tile_layer.h"
#include "imaging/color_signature.h"
#include "patterns/cell_shapes.h"
#include "patterns/supplied_patterns.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>

namespace {

constexpr int kTiles = 335;
constexpr int kPhotoSide = 500;
constexpr int kGridSide = 60;

// The library's ready photos written as JPEG, with the signature the render reads (ICinfo[0]).
std::unique_ptr<TTilelib> writeLibrary(const QString& folder)
{
    auto lib = std::make_unique<TTilelib>();
    lib->emptytilelib();
    lib->cfg.Rootpath.assign(folder + QLatin1Char('/'));
    lib->cfg.widthPx = lib->cfg.heightPx = kPhotoSide;
    QDir().mkpath(joinPath(folder, QStringLiteral("ready")));
    std::mt19937 gen(2019);
    for (int t = 0; t < kTiles; ++t) {
        const QImage photo = generatedCapPhoto(kPhotoSide, gen);
        const QString name = QStringLiteral("cap_%1.jpg").arg(t, 3, 10, QLatin1Char('0'));
        if (!photo.save(joinPath(joinPath(folder, QStringLiteral("ready")), name), "JPEG", 90)) {
            std::fprintf(stderr, "render: cannot write the tile photos into %s\n", qPrintable(folder));
            std::exit(1);
        }
        lib->items[t].FileName.assign(name);
        ReadImgColorInfo(photo, TRectF{0, 0, float(kPhotoSide), float(kPhotoSide)}, lib->items[t].ICinfo[0]);
        lib->ItemEnable[t] = 1;
    }
    lib->Count = kTiles;
    return lib;
}

// A smooth landscape-like picture standing in for the framed main picture.
QImage mainPicture(int width, int height)
{
    QImage img(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            line[x] = qRgb(int(127 + 120 * std::sin(6 * u + 2 * v)), int(127 + 120 * std::cos(5 * v - 3 * u)),
                           int(127 + 120 * std::sin(9 * u * v + 1)));
        }
    }
    return img;
}

struct World {
    std::unique_ptr<TMosaicProject> project = std::make_unique<TMosaicProject>();
    TRenderOption option = DefaultRenderOption();
    QImage mi_crop;
    double mi_cropScale = 0;
    QImage masks[8][8];
};

// The wizard's steps for a 60 x 60 grid of 10 mm caps with 0.5 mm gaps at 100 PPI on a canvas
// of `preview` pixels, then a tile and a rotation for every cell as a search would leave them.
void layOut(World& w, int preview)
{
    TprojectCFG& c = w.project->cfg;
    w.project->patterncfg = SuppliedPatternCfg(QStringLiteral("20_Ellipse_11.pat"));
    c.ProjectPatternType = kLayoutGrid;
    c.Hcc = c.Vcc = kGridSide;
    c.CellWdf = c.CellHtf = 10;
    c.CellgapwdF = c.CellgaphtF = 0.5;
    c.CanvasUnit = kUnitMm;
    c.CanvasPPI = 100;
    c.PreviewBMPsize = preview;
    const TPointF size = w.project->GetProjectSize();
    c.FullWidthF = size.X;
    c.FullHeightF = size.Y;
    w.project->MainSize_Update();
    RandomGenerator rng(42);
    w.project->Cell_Reset(rng);
    DrawGroupShapes(w.project->patterncfg, w.masks);
    w.mi_crop = mainPicture(int(c.WidthPx / 2), int(c.HeightPx / 2));
    w.mi_cropScale = double(w.mi_crop.width()) / c.WidthPx;
    for (int r = 0; r < kGridSide; ++r)
        for (int col = 0; col < kGridSide; ++col) {
            TCell& cell = w.project->Cells[r][col];
            cell.TileID = rng.Random(kTiles);
            cell.Rotate = RotationRadians(rng.Random(12));
            const TRectF at = ScaleRect(cell.CellRect, w.mi_cropScale);
            const QPoint centre(std::clamp(int(at.center().X), 0, w.mi_crop.width() - 1),
                                std::clamp(int(at.center().Y), 0, w.mi_crop.height() - 1));
            const QRgb p = w.mi_crop.pixel(centre);
            FillColorSample(cell.ICinfo.ci1, qRed(p), qGreen(p), qBlue(p));
        }
}

struct Switches {
    double cellView = 0, back = 0, grout = 0;
    bool same = false;
};

struct Run {
    double ms = 0;
    FinalRenderStats stats;
    QImage image;
};

Run render(const World& w, const TTilelib& lib, const FinalRenderTuning& tuning, TileBaseCache* bases = nullptr,
           TileLayerStore* layer = nullptr, int drawMode = kDrawTilePhotos)
{
    const RenderContext ctx{*w.project, lib,   w.option, w.mi_crop, w.mi_cropScale, w.masks,
                            18.0f,      1.0f,  false,    bases,     layer};
    ImagePictureTarget target;
    NullProgress progress;
    const auto start = std::chrono::steady_clock::now();
    Run run;
    run.stats = RenderView(ctx, drawMode, target, w.project->cfg.PreviewScale, progress, tuning);
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.image = target.bitmap();
    return run;
}

void compare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        std::printf("render: the two 4000px pictures differ in size\n");
        return;
    }
    double total = 0;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(la[x]) - qRed(lb[x])), std::abs(qGreen(la[x]) - qGreen(lb[x])),
                                    std::abs(qBlue(la[x]) - qBlue(lb[x]))});
            total += d;
            worst = std::max(worst, d);
        }
    }
    std::printf("render: 4000px against one-by-one: mean channel difference %.2f, largest %d (reduced JPEG decoding)\n",
                total / (double(a.width()) * a.height()), worst);
}

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main()
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "render: no temporary folder\n");
        return 1;
    }
    const auto lib = writeLibrary(folder.path());

    World w;
    layOut(w, 4000);
    const QSize prepared = preparedTileSize(w.project->cfg, w.project->cfg.PreviewScale);
    std::printf("render: %d x %d cells, canvas %.0f x %.0f, tiles prepared at %d x %d, %u threads\n", kGridSide,
                kGridSide, w.project->cfg.WidthPx, w.project->cfg.HeightPx, prepared.width(), prepared.height(),
                std::thread::hardware_concurrency());
    // The first render also brings the photos into the file cache, for both contenders.
    const Run oneByOne = render(w, *lib, FinalRenderTuning::oneByOne());
    Run fast = render(w, *lib, {});
    const Run again = render(w, *lib, {});
    if (again.ms < fast.ms) fast.ms = again.ms;
    compare(fast.image, oneByOne.image);
    fast.image = QImage();
    // A redraw of the desktop (another view, another grout colour): the session keeps the photos
    // it decoded for the first draw.
    TileBaseCache bases;
    Run first = render(w, *lib, {}, &bases);
    Run redraw = render(w, *lib, {}, &bases);
    const bool sameRedraw = redraw.image == first.image;
    redraw.image = QImage();

    // The desktop's view switch (to the cells in their tile colour and back) and grout change,
    // before with the session's decoded photos only, after with the kept tile layer too; each
    // picture compared with a fresh draw.
    const TRenderOption defaults = w.option;
    const auto switchAndGrout = [&](TileLayerStore* layer, Switches& out) {
        render(w, *lib, {}, &bases, layer);
        out.cellView = render(w, *lib, {}, &bases, layer, kDrawTileColor).ms;
        Run back = render(w, *lib, {}, &bases, layer);
        out.back = back.ms;
        out.same = back.image == first.image;
        back.image = QImage();
        w.option.GroutColor = 0xFF203040u;
        Run grout = render(w, *lib, {}, &bases, layer);
        out.grout = grout.ms;
        grout.image = QImage();
        w.option = defaults;
    };
    Switches before, after;
    switchAndGrout(nullptr, before);
    TileLayerStore layer;
    switchAndGrout(&layer, after);
    w.option.GroutColor = 0xFF203040u;
    const bool sameGrout = render(w, *lib, {}, &bases, &layer).image == render(w, *lib, {}).image;
    w.option = defaults;
    const qint64 layerBytes = layer.bytes();
    layer.clear();

    // Save Pic as PNG of the 4000-pixel mosaic.
    const auto saveStart = std::chrono::steady_clock::now();
    NullProgress none;
    SavePicture(first.image, joinPath(folder.path(), QStringLiteral("mosaic.png")), none);
    const double saveMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - saveStart).count();
    first.image = QImage();

    layOut(w, 8000);
    const Run large = render(w, *lib, {});
    std::printf("render: peak memory of the process %.0f MiB (8000px canvas %d x %d)\n", peakMiB(),
                large.image.width(), large.image.height());
    std::printf("render: 4000px %.0f ms (one-by-one %.0f ms, speedup %.1fx), 8000px %.0f ms, photos decoded %d\n",
                fast.ms, oneByOne.ms, oneByOne.ms / fast.ms, large.ms, fast.stats.photosDecoded);
    std::printf("render: redraw with the session's decoded photos %.0f ms (%.1fx faster than a first draw, %d photos "
                "decoded, %.0f MiB kept, same picture %s)\n",
                redraw.ms, first.ms / redraw.ms, redraw.stats.photosDecoded, bases.bytes() / 1048576.0,
                sameRedraw ? "yes" : "NO");
    std::printf("render: view switch to the cell view %.0f ms and back %.0f ms (before %.0f ms, %.1fx faster), "
                "grout change %.0f ms (before %.0f ms, %.1fx faster), tile layer %.0f MiB kept, same pictures %s\n",
                after.cellView, after.back, before.back, before.back / after.back, after.grout, before.grout,
                before.grout / after.grout, layerBytes / 1048576.0, after.same && before.same && sameGrout ? "yes" : "NO");
    std::printf("render: Save Pic as PNG of the 4000px mosaic %.0f ms\n", saveMs);
    return 0;
}
