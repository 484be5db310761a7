/*
 * Carries a creation from the wizard's settings to a drawn mosaic. SizeUpdate checks the size
 * settings and copies them into the project configuration. RunCellPreview lays out the cells and
 * samples their colours from the cut picture. prepareAndSearch clears the last search, reads
 * colours when needed and runs the signature or look search, within stock limits when asked.
 * renderProject chains these steps and draws the photo mosaic at the preview canvas size. The
 * public entry points share the CoreState's project, tile library, pictures and session settings,
 * and the search decision is applied to that state before drawing.
 */
#include "core/mosaic_creation.h"

#include "base/errors.h"
#include "core/look_search.h"
#include "core/mosaic_quality.h"
#include "imaging/crop_frame.h"
#include "core/render_view.h"
#include "core/search.h"
#include "core/tile_prefetch.h"
#include "patterns/cell_shapes.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cmath>
#include <optional>

// Any unit other than inch or mm, unknown values included, reads as pixel.
QString UnitText(int unit)
{
    switch (unit) {
    case kUnitInch: return QStringLiteral("inch");
    case kUnitMm: return QStringLiteral("mm");
    default: return QStringLiteral("pixel");
    }
}

// All checks come before the first write, so a throw leaves cfg untouched. Counts are truncated
// before the check: hcc 0.9 becomes 0 and is refused, while 101.7 becomes 101 and passes.
void SizeUpdate(TMosaicProject& project, const SizeSettings& s)
{
    // Values the layout cannot hold never reach the project.
    if (!s.circles && (std::trunc(s.hcc) < 1 || std::trunc(s.hcc) > kMaxGridColumns))
        throw CorvaneError(QStringLiteral("%1 columns: a grid holds 1 to %2 columns").arg(std::trunc(s.hcc)).arg(kMaxGridColumns));
    if (!s.circles && (std::trunc(s.vcc) < 1 || std::trunc(s.vcc) > kMaxGridRows))
        throw CorvaneError(QStringLiteral("%1 rows: a grid holds 1 to %2 rows").arg(std::trunc(s.vcc)).arg(kMaxGridRows));
    if (s.circles && (std::trunc(s.circleCount) < 1 || std::trunc(s.circleCount) > 1000))
        throw CorvaneError(QStringLiteral("%1 circles: the count must lie in 1..1000").arg(std::trunc(s.circleCount)));
    // !(x > 0) also refuses NaN, which a test of x <= 0 would let through.
    if (!(s.capSize > 0)) throw CorvaneError(QStringLiteral("cap size %1: it must be greater than 0").arg(s.capSize));
    if (s.circles && !(s.cellSpace > 0))
        throw CorvaneError(QStringLiteral("tangent space %1: it must be greater than 0").arg(s.cellSpace));

    TprojectCFG& cfg = project.cfg;
    cfg.CellWdf = s.capSize;
    cfg.CellHtf = s.capSize;
    cfg.CellgapwdF = s.gapW;
    cfg.CellgaphtF = s.gapH;
    // Circles set Hcc and Vcc to 0; a grid leaves the circle fields as they were.
    cfg.ProjectPatternType = s.circles ? kLayoutCircles : kLayoutGrid;
    if (!s.circles) {
        cfg.Hcc = static_cast<int32_t>(s.hcc);
        cfg.Vcc = static_cast<int32_t>(s.vcc);
    } else {
        cfg.BaseTileShape = s.tileShape;
        cfg.Hcc = 0;
        cfg.Vcc = 0;
        cfg.CircleCount = static_cast<int32_t>(s.circleCount);
        cfg.Rstart = s.rstart;
        cfg.Rinc = s.rinc;
        cfg.CellSpace = s.cellSpace;
        // Degrees to radians: 90 becomes about 1.5708.
        cfg.RotateStart = s.rotateStartDeg * 3.141592653589793 / 180;
        cfg.RotateStep = s.rotateStepDeg * 3.141592653589793 / 180;
        cfg.Commondivisor = static_cast<int32_t>(s.commonDivisor);
    }
    cfg.SrcColorEnhance = s.enhance;
    // GetProjectSize works from the layout fields set above, so it must come after them.
    const TPointF size = project.GetProjectSize();
    cfg.FullWidthF = size.X;
    cfg.FullHeightF = size.Y;
    cfg.CanvasUnit = s.unit;
    cfg.CanvasPPI = s.ppi;
    project.SizeUnitStr.assign(UnitText(s.unit));
    cfg.PreviewBMPsize = s.previewCanvas;
    cfg.CellPlanBMPsizeWD = s.cellPlanWidth;
    cfg.CellPlanBMPsizeHT = s.cellPlanHeight;
    // Derives the pixel sizes and scales from the real size, unit, ppi and preview size assigned
    // just before.
    project.MainSize_Update();
    project.SizeChanged = true;
}

QStringList SizeInfoLines(const TMosaicProject& project)
{
    const TprojectCFG& cfg = project.cfg;
    const QString u = project.SizeUnitStr.str();
    auto F = [](double x) { return QString::asprintf("%4.2f", x); };
    auto I = [](double x) { return QString::number(static_cast<qint64>(std::trunc(x))); };
    return {
        QStringLiteral("Tile Size ") + F(cfg.CellWdf) + QStringLiteral(" x ") + F(cfg.CellHtf) + u,
        QStringLiteral("Gap Size ") + F(cfg.CellgapwdF) + QStringLiteral(" x ") + F(cfg.CellgaphtF) + u,
        QStringLiteral("Tile Count ") + QString::number(project.GetProjectCellCount()),
        QStringLiteral("Mosaic Size ") + F(cfg.FullWidthF) + QStringLiteral(" x ") + F(cfg.FullHeightF) + u,
        QStringLiteral("-------"),
        QStringLiteral("Full Image Size ") + I(cfg.FullWidthPX) + QStringLiteral(" x ") + I(cfg.FullHeightpx) + QStringLiteral("Pixels"),
        QStringLiteral("Preview Canvas Size ") + I(cfg.WidthPx) + QStringLiteral(" x ") + I(cfg.HeightPx) + QStringLiteral("Pixels"),
        QStringLiteral("Max Pixel Size is limited to 8192; // According DirectX 10 specification. "),
    };
}

namespace {

void cutMainPicture(CoreState& state, const CreationInput& input)
{
    const TprojectCFG& cfg = state.mproject->cfg;
    // A negative result leaves the earlier mi_cropScale in place.
    const double scale = MakeFullSize(state.mi_org, input.cropInPicture, cfg.WidthPx, cfg.HeightPx, state.mi_crop);
    if (scale >= 0) state.mi_cropScale = scale;
}

// The look match's table: the cells' averages on the cut picture and the caps' photos under the
// layout's shapes, read once per search. None for the signature match, which reads the cells'
// signatures.
std::optional<CapLookTable> lookTableFor(CoreState& state, const MatchSettings& matching, Progress& progress)
{
    if (matching.match != MatchBy::Look) return std::nullopt;
    const TMosaicProject& project = *state.mproject;
    std::optional<CapLookTable> looks;
    // The averages come from mi_crop, so the picture must be cut before this is called.
    looks.emplace(project, ReadCellAverages(project, state.mi_crop, state.mi_cropScale),
                  ReadProjectTileLooks(state, progress), project.cfg.SrcColorEnhance);
    return looks;
}

// The fill search of the match: the look search on `looks` when there is a table (which must
// outlive the function returned), the signature search otherwise.
MatchSearch searchOf(std::optional<CapLookTable>& looks)
{
    if (!looks) return Search_withoptions;
    // The lambda refers to `looks`, so the callers keep the optional alive on their stack while
    // the search runs.
    return [&looks](const SearchContext& ctx) { Search_byLook(ctx, *looks); };
}

// Masks drawn, use counts zeroed, cells emptied: what every search of the whole mosaic starts from.
void clearForSearch(CoreState& state)
{
    DrawGroupShapes(state.mproject->patterncfg, state.CellShapeMask);
    state.mtilelib->ZeroUsecount();
    state.mproject->cell_ClearTileID();
}

// The search of the cells as sampled, within the stock when the limits are active; the cells the
// stock left empty take caps not counted when that was the answer; by the match's measure and
// dither spread. Sets Rendered.
void searchCells(CoreState& state, const TRenderOption& options, const StockLimits& stock,
                 const MatchSettings& matching, Progress& progress)
{
    TMosaicProject& project = *state.mproject;
    std::vector<int> limits;
    // The limit table is built only for active limits; otherwise the context carries nullptr.
    if (stock.active) limits = StockLimitTable(*state.mtilelib, stock.stock, false);
    const SearchContext ctx{project, *state.mtilelib, options, state.random, progress,
                            stock.active ? &limits : nullptr, true, matching.spread};
    std::optional<CapLookTable> looks = lookTableFor(state, matching, progress);
    const MatchSearch search = searchOf(looks);
    search(ctx);
    // The shortfall is measured only when the answer is Fill. The rest is then filled through the
    // same search, so it uses the same measure.
    if (stock.active && stock.rest == StockRestAnswer::Fill &&
        MeasureStockShortfall(project, *state.mtilelib, stock.stock, options).any())
        FillRestFromUncounted(ctx, stock.stock, search);
    project.Rendered = true;
}

// Whether the cut and the grid colours are still to be read before the search, or were just read
// by the cell preview of the same creation (the search's own reading would give the same bytes).
enum class CellColours { Read, AlreadyRead };

SearchDecision prepareAndSearch(CoreState& state, const CreationInput& input, Progress& progress, CreationTimes& times,
                                CellColours colours)
{
    // readColors covers the clearing and any reading, and search covers the search alone.
    QElapsedTimer watch;
    watch.start();
    TMosaicProject& project = *state.mproject;
    // The stock is read before anything changes: a refused stock file leaves the mosaic as it was.
    SearchDecision decision{input.options, input.fillEmptyCells, {}, input.matching};
    // Without useStock, stockLimits stays value-initialised and inactive.
    if (input.useStock) {
        decision.stockLimits = {true, StockForCreation(state),
                                input.fillRestFromUncounted ? StockRestAnswer::Fill : StockRestAnswer::NotAsked};
    }
    // Clearing comes only after the stock read, which can throw.
    clearForSearch(state);
    if (colours == CellColours::Read) {
        cutMainPicture(state, input);
        project.Cell_ReadColorFromMI_2017(state.mi_crop, state.mi_cropScale);
    }
    times.readColors = watch.restart();
    searchCells(state, decision.options, decision.stockLimits, input.matching, progress);
    times.search = watch.elapsed();
    return decision;
}

void renderProject(CoreState& state, const CreationInput& input, PictureTarget& mainPicture, Progress& progress,
                   CreationTimes& times, const FinalRenderTuning& tuning, CellColours colours)
{
    SizeUpdate(*state.mproject, input.size);
    // The decision becomes the session's before drawing, so the drawing follows the options, fill
    // rule and match just used.
    prepareAndSearch(state, input, progress, times, colours).applyTo(state);
    state.mproject->cfg.PreviewBMPsize = input.size.previewCanvas;
    state.mproject->MainSize_Update();
    // Prefetching stops before RenderView starts.
    if (input.prefetch) input.prefetch->stop();
    times.render = RenderView(renderContextOf(state, input.screenScale), kDrawTilePhotos, mainPicture, state.mproject->cfg.PreviewScale,
                              progress, tuning);
}

} // namespace

// SizeChanged is cleared last, so it is cleared only after the layout and both samplings are done.
void RunCellPreview(CoreState& state, const CreationInput& input, CreationTimes& times)
{
    QElapsedTimer watch;
    watch.start();
    TMosaicProject& project = *state.mproject;
    SizeUpdate(project, input.size);
    project.Cell_Reset(state.random);
    times.cellLayout = watch.restart();
    cutMainPicture(state, input);
    project.Cell_ReadColorFromMI_2017(state.mi_crop, state.mi_cropScale);
    project.AddonCell_ReadColorFromMI_2017(state.mi_crop, state.mi_cropScale);
    times.cellColors = watch.restart();
    project.SizeChanged = false;
}

// The library's stock file takes precedence over the session's stock. With neither, the result is
// an empty TileStock.
TileStock StockForCreation(const CoreState& state)
{
    const TTilelib& lib = *state.mtilelib;
    if (QFileInfo::exists(TileStockFileName(lib.rootPath()))) return LoadLibraryStock(lib);
    return state.stockLimits.active ? state.stockLimits.stock : TileStock{};
}

SearchDecision PrepareAndSearch(CoreState& state, const CreationInput& input, Progress& progress, CreationTimes& times)
{
    return prepareAndSearch(state, input, progress, times, CellColours::Read);
}

void RenderProject(CoreState& state, const CreationInput& input, PictureTarget& mainPicture, Progress& progress,
                   CreationTimes& times, const FinalRenderTuning& tuning)
{
    renderProject(state, input, mainPicture, progress, times, tuning, CellColours::Read);
}

void AnswerStockShortfall(CoreState& state, bool fill, PictureTarget& mainPicture, Progress& progress,
                          const FinalRenderTuning& tuning)
{
    // The answer is remembered even when not filling, so later searches of this mosaic leave those
    // cells empty.
    state.stockLimits.rest = fill ? StockRestAnswer::Fill : StockRestAnswer::LeaveEmpty;
    if (!fill) return;
    // No limit table is passed to this fill.
    const SearchContext ctx{*state.mproject, *state.mtilelib, state.RenderOption, state.random, progress,
                            nullptr, true, state.Matching.spread};
    // The look table is read afresh: the first search's dithering of the looks is not kept, as
    // the cells' signatures keep theirs.
    std::optional<CapLookTable> looks = lookTableFor(state, state.Matching, progress);
    FillRestFromUncounted(ctx, state.stockLimits.stock, searchOf(looks));
    RenderView(renderContextOf(state), kDrawTilePhotos, mainPicture, state.mproject->cfg.PreviewScale, progress, tuning);
}

StockShortfall SearchMosaicAgain(CoreState& state, PictureTarget& mainPicture, Progress& progress, float screenScale,
                                 const FinalRenderTuning& tuning)
{
    TMosaicProject& project = *state.mproject;
    // The cells and the cut are reused as they are; nothing is laid out or cut again.
    if (state.mi_crop.isNull()) throw CorvaneError(QStringLiteral("the mosaic's picture is not loaded"));
    clearForSearch(state);
    project.Cell_ReadColorFromMI_2017(state.mi_crop, state.mi_cropScale);
    searchCells(state, state.RenderOption, state.stockLimits, state.Matching, progress);
    RenderView(renderContextOf(state, screenScale), kDrawTilePhotos, mainPicture, project.cfg.PreviewScale, progress, tuning);
    const StockLimits& stock = state.stockLimits;
    // Without stock limits, an empty shortfall is returned.
    return stock.active ? MeasureStockShortfall(project, *state.mtilelib, stock.stock, state.RenderOption) : StockShortfall{};
}

CreationTimes CreateMosaic(CoreState& state, const CreationInput& input, PictureTarget& mainPicture,
                           Progress& progress, const FinalRenderTuning& tuning)
{
    // mi_org is checked, not mi_crop, because the creation cuts the picture afresh.
    if (state.mi_org.isNull()) throw CorvaneError(QStringLiteral("no main picture is loaded"));
    QElapsedTimer watch;
    watch.start();
    CreationTimes times;
    // Every library tile is enabled before any search.
    state.mtilelib->enableAll();
    CellColours colours = CellColours::Read;
    // After a size change, the layout is redone here and its colours are kept, so renderProject
    // does not read them again.
    if (state.mproject->SizeChanged) {
        RunCellPreview(state, input, times);
        colours = CellColours::AlreadyRead;
    }
    const qint64 beforeSearch = watch.elapsed();
    renderProject(state, input, mainPicture, progress, times, tuning, colours);
    // draw covers everything after the preview: the search and the drawing.
    times.draw = watch.elapsed() - beforeSearch;
    return times;
}
