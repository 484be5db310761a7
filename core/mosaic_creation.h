// Making a mosaic from settings: the sequence the new-project wizard runs on " Create Mosaic >>>",
// shared by the wizard and corvane-cli so that both give the same mosaic for the same input.
#pragma once

#include "core/core_state.h"
#include "core/final_render.h"
#include "core/geometry.h"
#include "core/progress.h"
#include "core/project_types.h"

#include <QString>
#include <QStringList>

class PictureTarget;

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
    MatchSettings matching;       // "Match caps by" and "Dither to": becomes CoreState::Matching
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
// Options (with FillEmptyCells and Matching), shape masks, zeroed use counts, cleared tiles, the
// cut, the grid colours, the search (by signature, or by look after reading the caps' photos);
// sets Rendered.
void PrepareAndSearch(CoreState& state, const CreationInput& input, Progress& progress, CreationTimes& times);
// SizeUpdate, PrepareAndSearch, then the photo mosaic at the preview canvas size into `mainPicture`.
void RenderProject(CoreState& state, const CreationInput& input, PictureTarget& mainPicture, Progress& progress,
                   CreationTimes& times, const FinalRenderTuning& tuning = {});
// " Create Mosaic >>>": every library tile enabled, the layout repeated when the size changed,
// then RenderProject. Throws CorvaneError when no main picture is loaded.
CreationTimes CreateMosaic(CoreState& state, const CreationInput& input, PictureTarget& mainPicture,
                           Progress& progress, const FinalRenderTuning& tuning = {});
