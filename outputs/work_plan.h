// Work plans: the rendered mosaic cut into a grid of pages of equal real size, each page a square
// picture in which every cell shows its tile's number, for the assembler to print and follow.
#pragma once

#include "base/geometry.h"
#include "base/progress.h"
#include "core/project_types.h"
#include "core/render_context.h"

#include <QImage>
#include <QString>
#include <QStringList>

// The work-plan window's controls as plain values.
struct WorkPlanSettings {
    int horzPageCount = 3;     // "Horizontal Page Count"
    int vertPageCount = 3;     // "Vertical Page Count"
    int pagePixels = 1000;     // "Page Size in Pixel": 1000, 2000 or 4000
    float fontSize = 18;       // "TileID Text Size", pixels of the page picture
    bool fillColor = true;     // "Fill cell with tile Color "
};

inline constexpr int kMaxWorkPlanPages = 100;   // per direction, what the page-count boxes allow

// "Mosaic size: " + FullWidthF + " x " + FullHeightF + SizeUnitStr, both with two decimals in the
// user's locale (the window's label; not a file format).
QString MosaicSizeLine(const TMosaicProject& project);

// Millimetres of one real unit: 25.4 for inch, 1 for mm, and for pixel units 25.4 / CanvasPPI
// (a pixel project prints at its own resolution; 96 per inch when it has none).
double MillimetresPerUnit(const TprojectCFG& cfg);

// UpdateWorkplanCfg: fills `cfg` from the settings and the project's real size: page counts, the
// page's real width and height (FullWidthF / HorzPageCount, FullHeightF / VertPageCount, so every
// page has the same real size), the text size, the square page picture's side and the scale in page
// pixels per real unit (the smaller of the two ratios, so the page fits its picture). Returns
// MosaicSizeLine. Throws CorvaneError when a page count lies outside 1..100, the page side is not
// 1000, 2000 or 4000, the text size is not positive, or the mosaic has no size; `cfg` is then unchanged.
QString UpdateWorkplanCfg(const TMosaicProject& project, const WorkPlanSettings& settings, TWorkplanCfg& cfg);

// The real-unit rectangle of page (column, row), in single precision as the drawing takes it.
// Indices are not checked: a page outside the grid lies outside the mosaic.
TRectF WorkPlanPageRect(const TWorkplanCfg& cfg, int column, int row);

// 30 (tile numbers over the tile colour) when filling, else 31 (numbers over the outline).
int WorkPlanDrawMode(bool fillColor);

// The page index "One Page" draws for a typed index: at most count - 1. A negative index stays
// negative and draws a blank framed page.
int ClampWorkPlanPageIndex(int typed, int pageCount);

// "WorkPlan_Page Y<row>X<column>.jpg".
QString WorkPlanPageFileName(int row, int column);

// Draws page (column, row) into a PageWidthPx x PageHeightPx picture cleared to opaque white:
// every cell meeting the page rectangle (and every addon cell) at cfg.Scale with the page's
// top-left corner at pixel (0, 0), numbers at cfg.FontSize, and a frame around the page.
// Throws CorvaneError when the picture cannot be allocated, and what the drawing throws
// (tile numbers without a QGuiApplication).
QImage DrawWorkPlanPage(const RenderContext& ctx, const TWorkplanCfg& cfg, int column, int row, int drawMode,
                        Progress& progress);

// "Output All Page": every page row by row, each column left to right, written as JPEG to
// folder/WorkPlanPageFileName(row, column), replacing files of that name. Returns the files in the
// order written; `lastPage`, when given, receives the last page drawn (the window keeps showing
// it). Progress: a stage per page, driven by the drawing. Throws CorvaneError naming the file that
// cannot be written (pages written before stay) or the folder that does not exist.
QStringList OutputAllWorkPlanPages(const RenderContext& ctx, const TWorkplanCfg& cfg, int drawMode,
                                   const QString& folder, Progress& progress, QImage* lastPage = nullptr);
