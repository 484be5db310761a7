// corvane-cli mosaic: the wizard's creation sequence from the command line.
#include "cli/cli_common.h"

#include "content/first_run.h"
#include "imaging/crop_frame.h"
#include "base/errors.h"
#include "core/mosaic_creation.h"
#include "core/mosaic_quality.h"
#include "core/picture_files.h"
#include "core/project_folder.h"
#include "core/render_view.h"
#include "core/tile_base_cache.h"
#include "core/tile_base_store.h"
#include "core/tile_prefetch.h"
#include "imaging/bitmap_ops.h"
#include "patterns/pattern.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QSet>
#include <QElapsedTimer>

#include <functional>
#include <future>
#include <optional>

namespace {

// Runs the mosaic command. It reads every option into a CreationInput, then decodes the main
// picture on its own thread while the library and pattern load into the shared CoreState and tile
// photos are prefetched. It then sets the crop frame and calls CreateMosaic to fill the cells and
// draw. The quality is then measured on a further thread while any view other than the tile photos
// is drawn and the picture written. The order matters: SizeUpdate needs the loaded pattern, the
// crop needs the decoded picture and the project's cfg, and timings, counts and quality end up in
// ctx.result.
const std::vector<OptionSpec> kOptions = {
    {"--picture", "FILE", "main picture (default: one of the embedded pictures)"},
    {"--library", "DIR", "tile library folder (default: the embedded cap library)"},
    {"--pattern", "FILE.pat", "cell pattern of the grid (default: the wizard's, 20_Ellipse_12.pat)"},
    {"--circles", "N", "concentric circles of round cells instead of a grid (10..60)"},
    {"--cols", "N", "grid columns (1..101, default 60)"},
    {"--rows", "N", "grid rows (1..100, default 60)"},
    {"--cap-size", "X", "cell width and height in the unit (default 10)"},
    {"--gap", "X", "gap between grid cells (default 0.5)"},
    {"--unit", "mm|inch|pixel", "unit of the sizes (default mm)"},
    {"--ppi", "N", "pixels per inch of the full-size picture (50..300, default 100)"},
    {"--canvas", "4000|6000|8000", "longer side of the rendered picture (default 4000)"},
    {"--crop", "X,Y,W,H", "frame in pixels of the picture (default: the automatic frame)"},
    {"--enhance", "F", "saturation factor of the sampled colours (1..2, default 1.2)"},
    {"--scanline", "", "fill row by row instead of from random positions"},
    {"--random-level", "N", "pick at random among the N best tiles (1..100, default 10)"},
    {"--no-dither", "", "do not spread colour errors to neighbouring cells"},
    {"--dither-level", "P", "dither strength in percent (0..100, default 100)"},
    {"--max-count", "N", "use each tile at most N times (default 500)"},
    {"--no-max-count", "", "no limit on how often a tile is used"},
    {"--repeat-radius", "N", "no tile repeats within N cells (0..100)"},
    {"--use-all-tiles", "", "place every library tile once before the search"},
    {"--match", "signature|look", "match caps by their signature (default) or by their look from afar"},
    {"--dither-spread", "design|open", "dither right and down (default) or to all unfilled neighbours"},
    {"--stock", "", "use my stock: each counted cap at most as often as stock.csv says, caps not counted left out"},
    {"--fill-rest", "", "with --stock: cells the stock cannot fill take caps not counted"},
    {"--rgb-only", "", "match colours by rgb only"},
    {"--lab-weight", "F", "weight of lightness (0.5..5)"},
    {"--rgb-weight", "F", "weight of colour (0.5..5)"},
    {"--color-adjust", "F", "pull each tile photo toward its cell's colour (0..0.25, default 0.17)"},
    {"--alpha-blend", "F", "lay the picture over each tile with this opacity (0..0.25, default 0.17)"},
    {"--background", "grout|picture", "what shows between the tiles (default grout)"},
    {"--grout", "RRGGBB", "grout colour (default A9A9A9)"},
    {"--seed", "N", "seed of the random choices (same seed, same mosaic)"},
    {"--project", "DIR", "also save a complete project folder"},
    {"--out", "FILE", "the mosaic picture (.jpg, .png or .bmp)"},
    {"--view", "VIEW", "what the picture shows: " + viewNamesHelp() + " (default tile-pic)"},
    {"--threads", "N", "threads drawing and writing the picture (default: one per processor)"},
};

// The main picture asked for, or as the program's start-up picks one: one of the three embedded
// pictures, drawn from the generator. Returns how to decode it, which may run on another thread.
std::function<QImage()> pictureReader(CliContext& ctx, const CliArgs& a, QString& source)
{
    // The path is copied into the lambda, so the decoder does not depend on the caller's string
    // once it runs on another thread.
    if (a.has("--picture")) {
        source = QFileInfo(a.value("--picture")).absoluteFilePath();
        return [source] { return LoadPicture(source); };
    }
    // This uses the shared generator, and the seed is set before this call, so a given --seed also
    // repeats the embedded picture chosen.
    const int n = ctx.state().random.Random(3) + 1;
    source = QStringLiteral("pngimage_%1").arg(n);
    return [source] {
        QImage image;
        if (!image.loadFromData(ReadEmbeddedResource(source)))
            throw CorvaneError(QStringLiteral("%1: the embedded picture cannot be read").arg(source));
        return image;
    };
}

TAlphaColor parseGrout(const QString& text)
{
    bool ok = false;
    const uint rgb = text.toUInt(&ok, 16);
    // The length check rejects short forms such as "FFF". "A9A9A9" gives 0xFFA9A9A9, with the top
    // byte set to opaque.
    if (!ok || text.size() != 6) throw UsageError(QStringLiteral("--grout needs a colour RRGGBB, not \"%1\"").arg(text));
    return 0xFF000000u | rgb;
}

int unitFromText(const QString& text)
{
    // The comparison is case-sensitive, so "MM" is refused.
    if (text == QLatin1String("inch")) return kUnitInch;
    if (text == QLatin1String("mm")) return kUnitMm;
    if (text == QLatin1String("pixel")) return kUnitPixel;
    throw UsageError(QStringLiteral("--unit must be mm, inch or pixel, not \"%1\"").arg(text));
}

void readOptions(const CliArgs& a, CreationInput& in)
{
    SizeSettings& s = in.size;
    s.circles = a.has("--circles");
    // The two options exclude each other, because circles use a fixed cell shape and load no
    // pattern.
    if (s.circles && a.has("--pattern")) throw UsageError(QStringLiteral("--pattern and --circles exclude each other"));
    // Every size field is read with its default even when circles or a grid leave it unused.
    s.circleCount = static_cast<float>(a.intValue("--circles", 40, 10, 60));
    s.hcc = static_cast<float>(a.intValue("--cols", 60, 1, kMaxGridColumns));
    s.vcc = static_cast<float>(a.intValue("--rows", 60, 1, kMaxGridRows));
    s.capSize = static_cast<float>(a.doubleValue("--cap-size", 10, 0.1, 500));
    s.gapW = s.gapH = static_cast<float>(a.doubleValue("--gap", 0.5, 0, 100));
    s.unit = unitFromText(a.value("--unit", "mm"));
    s.ppi = static_cast<float>(a.doubleValue("--ppi", 100, 50, 300));
    s.previewCanvas = a.intValue("--canvas", 4000, 4000, 8000);
    // The range check alone would let 5000 through, so the three allowed sizes are checked here.
    if (s.previewCanvas != 4000 && s.previewCanvas != 6000 && s.previewCanvas != 8000)
        throw UsageError(QStringLiteral("--canvas must be 4000, 6000 or 8000"));
    s.enhance = static_cast<float>(a.doubleValue("--enhance", 1.2, 1, 2));

    TRenderOption& o = in.options;
    // The options are reset here before any field is set, so the weight defaults read below come
    // from DefaultRenderOption.
    o = DefaultRenderOption();
    o.ScanlineSearch = a.has("--scanline");
    o.RandomLevel = a.intValue("--random-level", 10, 1, 100);
    o.Dither = !a.has("--no-dither");
    // The percentage becomes a fraction: 50 gives 0.5.
    o.DitherLevel = static_cast<float>(a.intValue("--dither-level", 100, 0, 100) / 100.0);
    if (a.has("--max-count") && a.has("--no-max-count")) throw UsageError(QStringLiteral("--max-count and --no-max-count exclude each other"));
    o.LimitMaxCount = !a.has("--no-max-count");
    // Read even with --no-max-count; in that case LimitMaxCount is false.
    o.MaxCount = a.intValue("--max-count", 500, 1, 100000);
    // The radius limit is switched on only by giving the option; the default 1 is read either way.
    o.LimitRepeatRadius = a.has("--repeat-radius");
    o.RepeatRadius = a.intValue("--repeat-radius", 1, 0, 100);
    o.UseAllTiles = a.has("--use-all-tiles");
    in.useStock = a.has("--stock");
    in.fillRestFromUncounted = a.has("--fill-rest");
    if (in.fillRestFromUncounted && !in.useStock) throw UsageError(QStringLiteral("--fill-rest goes with --stock"));
    o.DiffRgbOnly = a.has("--rgb-only");
    // With no option the weight stays at DefaultRenderOption's value.
    o.DiffLabWeight = static_cast<float>(a.doubleValue("--lab-weight", o.DiffLabWeight, 0.5, 5));
    o.DiffRgbWeight = static_cast<float>(a.doubleValue("--rgb-weight", o.DiffRgbWeight, 0.5, 5));
    o.ColorAdjust = a.doubleValue("--color-adjust", 0.17, 0, 0.25);
    o.AlphaBlend = a.doubleValue("--alpha-blend", 0.17, 0, 0.25);
    const QString background = a.value("--background", "grout");
    if (background != QLatin1String("grout") && background != QLatin1String("picture"))
        throw UsageError(QStringLiteral("--background must be grout or picture, not \"%1\"").arg(background));
    o.MainImageBackground = background == QLatin1String("picture");
    // Without --grout the grout colour stays at DefaultRenderOption's value.
    if (a.has("--grout")) o.GroutColor = parseGrout(a.value("--grout"));
    try {
        in.matching.match = matchByFromName(a.value("--match", "signature"));
        in.matching.spread = ditherSpreadFromName(a.value("--dither-spread", "design"));
    } catch (const CorvaneError& e) {
        // A bad name passed to --match or --dither-spread is reported as a usage error, with "--"
        // put in front of the parser's message.
        throw UsageError(QStringLiteral("--") + e.message());
    }
}

// The library and pattern the wizard would pick, or the ones asked for.
void chooseLibraryAndPattern(CliContext& ctx, const CliArgs& a, CreationInput& in)
{
    CoreState& st = ctx.state();
    QString libFolder = a.value("--library");
    if (libFolder.isEmpty()) {
        // The default library is only reached after ensureFirstRunContent has run.
        ctx.ensureFirstRunContent();
        libFolder = joinPath(st.paths.UserTilelibPath, kDefaultLibraryFolder);
    }
    // The library goes into the shared state, where CreateMosaic and reportStock read it.
    st.mtilelib->LoadTilelib(TileLibFileName(libFolder));
    ctx.result[QStringLiteral("library")] = QDir(libFolder).absolutePath();

    if (in.size.circles) {
        // Returns before any pattern is loaded, so --pattern is never read on this path.
        in.size.tileShape = 20;  // the "Circles" page's one shape, "Caps"
        return;
    }
    QString patternFile = a.value("--pattern");
    if (patternFile.isEmpty()) {
        // With --library given, first-run content was not ensured above, so it is done here before
        // patterns are listed.
        if (!a.has("--library")) ctx.ensureFirstRunContent();
        QStringList names, fullNames;
        ListPatterns(st.paths.AppPatternPath, st.paths.UserPatternPath, names, fullNames);
        // The default is the third pattern listed. With two or fewer, no file is loaded and the
        // patterncfg already in the project is used.
        if (fullNames.size() > 2) patternFile = fullNames[2];
    }
    if (!patternFile.isEmpty()) {
        LoadPatternCfg(patternFile, st.mproject->patterncfg);
        ctx.result[QStringLiteral("pattern")] = patternFile;
    }
    // The cell shape comes from the first cell of the first cell group of whichever pattern is now
    // loaded.
    in.size.tileShape = st.mproject->patterncfg.CellGroup[0][0].Shape;
}

// How the stock went: the pieces, the cells left empty and why, the cells that took caps not counted.
void reportStock(CliContext& ctx, const CreationInput& in)
{
    CoreState& st = ctx.state();
    const TileStock& stock = st.stockLimits.stock;
    const StockShortfall shortfall = MeasureStockShortfall(*st.mproject, *st.mtilelib, stock, st.RenderOption);
    int uncounted = 0;
    // Counts filled cells whose tile has a negative stock count; the bool adds 0 or 1.
    st.mproject->forEachCell([&](const TCell& c) { uncounted += c.TileID >= 0 && stock.countOfTile(*st.mtilelib, c.TileID) < 0; });
    ctx.result[QStringLiteral("stock")] = QJsonObject{{"pieces", shortfall.pieces},
                                                      {"cells", shortfall.cells},
                                                      {"emptyCells", shortfall.emptyCells},
                                                      {"cellsWithUncountedCaps", uncounted}};
    if (uncounted > 0) ctx.say(QStringLiteral("%1 cells took caps not counted.").arg(uncounted));
    if (shortfall.any())
        ctx.say(shortfall.message() + (in.fillRestFromUncounted ? QStringLiteral(".")
                                                                : QStringLiteral(" (--fill-rest fills them from caps not counted).")));
}

} // namespace

int runMosaic(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kOptions);
    if (a.helpRequested()) {
        std::printf("Usage: corvane-cli mosaic [options]\n"
                    "Makes a mosaic as the wizard's \" Create Mosaic >>>\" does and writes its picture.\n\n%s",
                    optionsHelp(kOptions).toLocal8Bit().constData());
        return kExitOk;
    }
    // All input comes through options, so any positional argument is an error.
    if (!a.positional().isEmpty()) throw UsageError(QStringLiteral("unexpected argument \"%1\"").arg(a.positional().first()));
    if (!a.has("--out") && !a.has("--project")) throw UsageError(QStringLiteral("say where the mosaic goes: --out FILE and/or --project DIR"));
    // Parsed before any loading, so a bad view name fails at once.
    const int viewMode = drawModeForView(a.value("--view", "tile-pic"));

    CreationInput in;
    readOptions(a, in);
    CoreState& st = ctx.state();
    // Seeded before pictureReader draws, so the same seed repeats both the picture choice and the
    // search.
    if (a.has("--seed")) st.random.seed(static_cast<uint32_t>(a.intValue("--seed", 0, 0, INT_MAX)));

    QElapsedTimer watch;
    watch.start();
    QString pictureSource;
    ctx.progress.stage(QStringLiteral("Reading picture"));
    // The picture decodes on its own thread while the library and pattern load.
    std::future<QImage> picture = std::async(std::launch::async, pictureReader(ctx, a, pictureSource));
    ctx.result[QStringLiteral("picture")] = pictureSource;
    // One thread draws and writes on the caller's thread alone; more add that many helpers.
    const int threads = a.intValue("--threads", 0, 0, 64);
    // Errors are held rather than thrown so that the picture's future is waited on first and its
    // own error is the one reported.
    std::exception_ptr libraryError;
    std::optional<TilePrefetch> prefetch;
    try {
        chooseLibraryAndPattern(ctx, a, in);
        SizeUpdate(*st.mproject, in.size);
        // The tile photos the drawing will want, decoded on the processor that the picture's
        // decoding, its cut and the search leave idle, into a photo cache for this drawing.
        if (threads != 1) {
            st.tileBases = TileBaseCacheWithStore(st.paths.UserPath);
            prefetch.emplace(*st.mtilelib, *st.tileBases,
                             PlannedTileSize(st.mproject->cfg, in.size.previewCanvas, in.screenScale), in.options.GrayTiles);
        }
    } catch (...) {
        libraryError = std::current_exception();
    }
    st.mi_org = picture.get();  // a picture that cannot be read is reported first, as it always was
    if (libraryError) std::rethrow_exception(libraryError);
    // The pointer stays valid because prefetch lives until this function returns, past
    // CreateMosaic.
    in.prefetch = prefetch ? &*prefetch : nullptr;

    // The frame as the wizard places it: the automatic frame on the picture fitted to its crop view.
    if (const auto crop = a.numberList("--crop", 4)) {
        const auto& c = *crop;
        if (c[2] <= 0 || c[3] <= 0) throw UsageError(QStringLiteral("--crop needs a positive width and height"));
        // X,Y,W,H becomes the corners: 10,20,300,200 gives {10, 20, 310, 220}.
        in.cropInPicture = {float(c[0]), float(c[1]), float(c[0] + c[2]), float(c[1] + c[3])};
    } else {
        QImage fitted;
        FitBitmap(st.mi_org, fitted, kCropViewWidth, kCropViewHeight);
        const TRectF frame = AutoCropRect(fitted.width(), fitted.height(), st.mproject->cfg.WidthPx, st.mproject->cfg.HeightPx);
        // The frame is found on the picture fitted to the crop view, and both widths are passed on
        // to map it back onto the full picture.
        in.cropInPicture = CropRectInPicture(frame, st.mi_org.width(), fitted.width());
    }
    // Covers the picture decode, the library and pattern load, and the crop frame.
    const qint64 loadMs = watch.elapsed();

    ctx.progress.stage(QStringLiteral("Making the mosaic"));
    ImagePictureTarget mainPicture;
    FinalRenderTuning tuning;
    PictureEncoding encoding;
    // One thread gives 0 workers, so the drawing and writing stay on this thread; N above one
    // gives N workers. With the default 0 both keep their defaults.
    if (threads > 0) tuning.workers = encoding.workers = threads == 1 ? 0 : threads;
    const CreationTimes times = CreateMosaic(st, in, mainPicture, ctx.progress, tuning);
    ctx.progress.finish();
    // The quality summary, as `corvane-cli quality` reports it for the saved project. It only reads
    // the mosaic, so it is measured while the picture is drawn in another view or written.
    qint64 qualityMs = 0;
    // qualityMs is written on the measuring thread. It is only read after quality() has waited on
    // the future, which happens before the timing is stored below.
    std::future<MosaicQuality> measuring = std::async(std::launch::async, [&st, &qualityMs] {
        QElapsedTimer qualityWatch;
        qualityWatch.start();
        NullProgress none;
        MosaicQuality q = MeasureMosaicQuality(st, none);
        qualityMs = qualityWatch.elapsed();
        return q;
    });
    std::optional<MosaicQuality> measured;
    // A future can be read only once, so the first result is kept and reused by every later call.
    const auto quality = [&]() -> const MosaicQuality& {
        if (!measured) measured = measuring.get();
        return *measured;
    };
    // Any view other than the tile photos is drawn again into mainPicture. The match-error view
    // needs the cell errors, so it waits for the quality measurement.
    if (viewMode != kDrawTilePhotos) {
        NullProgress none;
        RenderContext view = renderContextOf(st);
        if (viewMode == kDrawMatchError) view.cellErrors = &quality().cellErrors;
        RenderView(view, viewMode, mainPicture, st.mproject->cfg.PreviewScale, none);
    }

    int cells = 0, filled = 0;
    QSet<int> used;
    st.mproject->forEachCell([&](const TCell& c) {
        ++cells;
        if (c.TileID >= 0) {
            ++filled;
            used.insert(c.TileID);
        }
    });
    QJsonObject ms;
    ms[QStringLiteral("load")] = loadMs;
    ms[QStringLiteral("cellLayout")] = times.cellLayout;
    ms[QStringLiteral("cellColors")] = times.cellColors;
    ms[QStringLiteral("readColors")] = times.readColors;
    ms[QStringLiteral("search")] = times.search;
    ms[QStringLiteral("searchAndDraw")] = times.draw;
    // Whatever part of the draw time is not colour reading or search; for example, 5000 - 800 -
    // 3000 gives 1200.
    ms[QStringLiteral("render")] = times.draw - times.readColors - times.search;
    ctx.result[QStringLiteral("cells")] = cells;
    ctx.result[QStringLiteral("filledCells")] = filled;
    ctx.result[QStringLiteral("tilesUsed")] = used.size();
    if (prefetch) ctx.result[QStringLiteral("tilePhotosDecodedAhead")] = prefetch->decoded();
    if (st.tileBases) ctx.result[QStringLiteral("tilePhotosKept")] = st.tileBases->readFromStore();
    ctx.result[QStringLiteral("pictureWidth")] = mainPicture.bitmap().width();
    ctx.result[QStringLiteral("pictureHeight")] = mainPicture.bitmap().height();

    if (a.has("--out")) {
        const QString out = QFileInfo(a.value("--out")).absoluteFilePath();
        ctx.progress.stage(QStringLiteral("Writing the picture"));
        watch.restart();
        // The watch is restarted just before, so encode times the writing alone.
        SavePicture(mainPicture.bitmap(), out, ctx.progress, encoding);
        ctx.progress.finish();
        ms[QStringLiteral("encode")] = watch.elapsed();
        ctx.addFile(out);
        ctx.say(QStringLiteral("Mosaic picture: %1").arg(out));
    }
    // At the latest, the wait on the quality measurement happens here, before its time is read.
    ctx.result[QStringLiteral("quality")] = quality().toJson();
    ms[QStringLiteral("quality")] = qualityMs;
    ctx.result[QStringLiteral("milliseconds")] = ms;
    if (a.has("--project")) {
        const QString folder = QDir(a.value("--project")).absolutePath();
        // The project is saved with the picture already drawn, in whichever view was asked for.
        SaveProjectTo(st, folder, mainPicture.bitmap());
        ctx.addFile(folder);
        ctx.say(QStringLiteral("Project folder: %1").arg(folder));
    }
    ctx.say(QStringLiteral("%1 of %2 cells filled with %3 different tiles.").arg(filled).arg(cells).arg(used.size()));
    ctx.say(QualityReportLines(quality()).first());
    // Stock results are only reported when --stock was given.
    if (in.useStock) reportStock(ctx, in);
    return kExitOk;
}
