// Making a mosaic from settings: the sequence the new-project wizard runs on " Create Mosaic >>>",
// shared by the wizard and corvane-cli so that both give the same mosaic for the same input.
#pragma once

#include "core/core_state.h"
#include "core/final_render.h"
#include "base/geometry.h"
#include "base/progress.h"
#include "core/project_types.h"

#include <QString>
#include <QStringList>

class PictureTarget;
class TilePrefetch;

// The size and layout controls of the wizard as plain values. Spin boxes hold Singles, so these do.
struct SizeSettings {
    bool circles = false;          // "Circles" page (10) instead of "Grid" (0)
    float capSize = 10;            // "Cap Size": cell width and height
    float gapW = 0.5f, gapH = 0.5f;
    float hcc = 60, vcc = 60;      // grid columns and rows
    float circleCount = 40;
    float rstart = 20, rinc = 11, cellSpace = 11;
    float commonDivisor = 2;
    float rotateStartDeg = 0, rotateStepDeg = 0;
    int tileShape = 20;            // CurrentTileShape: shape of circle cells and of the sample
    float enhance = 1.2f;          // "Enhance"
    int unit = kUnitMm;            // 0 inch, 1 mm, 2 pixel
    float ppi = 100;
    int previewCanvas = 4000;      // 4000, 6000 or 8000
    int cellPlanWidth = 617, cellPlanHeight = 406;  // the cell preview picture, device pixels
};

// "inch", "mm" or "pixel".
QString UnitText(int unit);

// Copies the settings into the project's configuration, derives the real and pixel sizes and
// scales, and sets SizeChanged. Throws CorvaneError when a grid exceeds 101 columns or 100 rows,
// or a value lies outside what the layout can hold; the project is unchanged then.
void SizeUpdate(TMosaicProject& project, const SizeSettings& settings);
// The eight lines of the size memo, for the project's current configuration.
QStringList SizeInfoLines(const TMosaicProject& project);

// What a creation needs beyond the process-wide objects.
struct CreationInput {
    SizeSettings size;
    TRenderOption options;        // the "Render Option" page
    TRectF cropInPicture{};       // the crop frame in pixels of mi_org
    bool fillEmptyCells = false;  // "Fill by Original Cell Color": becomes CoreState::FillEmptyCells
    float screenScale = 1.0f;     // display scale of the picture the mosaic is drawn into
    // "Use my stock": each counted cap at most as often as it is owned (and MaxCount), caps not
    // counted left out; with fillRestFromUncounted they then fill the cells the stock left empty.
    bool useStock = false;
    bool fillRestFromUncounted = false;
    MatchSettings matching;       // "Match caps by" and "Dither to"
    // Tile photos being decoded ahead for this creation (the command line's): stopped before the
    // photo mosaic is drawn, which then takes what was decoded from the photo cache.
    TilePrefetch* prefetch = nullptr;
};

// What PrepareAndSearch decided beyond the cells: the options the search ran with, whether the
// photo mosaic paints cells without a tile, the stock it was limited by and the match it used. The
// caller makes them the session's, so that later renders, edits and saves follow the search.
struct SearchDecision {
    TRenderOption options;
    bool fillEmptyCells = false;
    StockLimits stockLimits;
    MatchSettings matching;

    void applyTo(CoreState& state) const
    {
        state.RenderOption = options;
        state.FillEmptyCells = fillEmptyCells;
        state.stockLimits = stockLimits;
        state.Matching = matching;
    }
};

// Milliseconds of each stage, as the wizard's time labels show them.
struct CreationTimes {
    qint64 cellLayout = 0;   // "Cell"
    qint64 cellColors = 0;   // " ReadC2-": grid and addon colours after a layout
    qint64 readColors = 0;   // "ReadColor": the cut and the grid colours before the search
    qint64 search = 0;       // "  Render"
    qint64 draw = 0;         // "  Draw": search and drawing together
    FinalRenderStats render;
};

// Lays the cells out and samples their colours (grid and addon cells); clears SizeChanged.
void RunCellPreview(CoreState& state, const CreationInput& input, CreationTimes& times);
// The stock a creation with "Use my stock" works within: the library folder's "stock.csv"; for a
// library without one (as a project folder's is) the stock the current mosaic was made within.
// Throws what reading the stock file throws.
TileStock StockForCreation(const CoreState& state);
// Shape masks, zeroed use counts, cleared tiles, the cut, the grid colours, the search with the
// input's options and match (by signature, or by look after reading the caps' photos; within the
// stock when input.useStock, the rest filled from caps not counted when input.fillRestFromUncounted);
// sets Rendered. Returns the options, the fill rule, the stock and the match for the caller to apply.
[[nodiscard]] SearchDecision PrepareAndSearch(CoreState& state, const CreationInput& input, Progress& progress,
                                              CreationTimes& times);
// SizeUpdate, PrepareAndSearch (its decision applied), then the photo mosaic at the preview canvas
// size into `mainPicture`.
void RenderProject(CoreState& state, const CreationInput& input, PictureTarget& mainPicture, Progress& progress,
                   CreationTimes& times, const FinalRenderTuning& tuning = {});
// The builder's answer to a stock shortfall after a creation, remembered in stockLimits for later
// searches of the same mosaic: with `fill` the cells the stock left empty take caps not counted
// (FillRestFromUncounted, by the session's match) and the photo mosaic is drawn again into `mainPicture`; without, the
// cells stay empty.
void AnswerStockShortfall(CoreState& state, bool fill, PictureTarget& mainPicture, Progress& progress,
                          const FinalRenderTuning& tuning = {});
// The current mosaic searched again as it was made -- its cells as laid out, mi_crop as cut, the
// session's options and match, the stock it was made within and the answer given about what the stock
// could not fill -- with the tiles' enable flags as they are now, then drawn into `mainPicture`.
// Reads nothing from the wizard, so a project opened from disk is searched with its own settings.
// Returns the cells the stock leaves empty (none without stock limits); when the question was
// never asked the caller may ask it now (AnswerStockShortfall). Throws CorvaneError when no
// mosaic picture is loaded.
StockShortfall SearchMosaicAgain(CoreState& state, PictureTarget& mainPicture, Progress& progress,
                                 float screenScale = 1.0f, const FinalRenderTuning& tuning = {});
// " Create Mosaic >>>": every library tile enabled, the layout repeated when the size changed,
// then RenderProject (which then does not read the cut and the colours the layout just read).
// Throws CorvaneError when no main picture is loaded.
CreationTimes CreateMosaic(CoreState& state, const CreationInput& input, PictureTarget& mainPicture,
                           Progress& progress, const FinalRenderTuning& tuning = {});
