// What a builder needs around a PDF page's cells to find its place: row and column numbers along
// every edge in mosaic coordinates, a heavier line every 10 cells, the page's own frame, "continues
// on Y0 X1" at each edge with a neighbour, and at 1 : 1 the overlap strips with crosses to glue by.
#pragma once

#include "outputs/work_plan_pdf_layout.h"

#include <QPainter>
#include <vector>

class TMosaicProject;

// Where the grid's columns and rows lie, real units.
struct WorkPlanGridLines {
    bool grid = false;                 // the mosaic has grid cells (circle mosaics have none)
    std::vector<double> columnCentre;  // each column's mean cell centre
    std::vector<double> rowCentre;
    std::vector<double> columnTens;    // midway between column 10k - 1 and column 10k, k >= 1
    std::vector<double> rowTens;
};

WorkPlanGridLines MeasureWorkPlanGrid(const TMosaicProject& project);

// "continues on Y<r> X<c>".
QString WorkPlanContinuation(int column, int row);

// At 1 : 1, the shown area beyond the page's own rectangle tinted, to be glued under the neighbour.
void DrawWorkPlanOverlapStrips(QPainter& painter, const WorkPlanPdfLayout& layout, int column, int row,
                               const PlanPlacement& placement);

// The heavier lines every 10 columns and rows, within the shown area.
void DrawWorkPlanTenLines(QPainter& painter, const WorkPlanGridLines& lines, const PlanPlacement& placement);

// The page's own rectangle; at 1 : 1 with a cross on each corner that lies on the neighbours' too.
void DrawWorkPlanPageFrame(QPainter& painter, const WorkPlanPdfLayout& layout, int column, int row,
                           const PlanPlacement& placement);

// Column numbers above and below the shown area, row numbers left and right of it, as many as fit
// (every column, or every 2nd, 5th, 10th...). A mosaic without a grid gets distances from its top
// left corner in its unit instead.
void DrawWorkPlanEdgeNumbers(QPainter& painter, const WorkPlanGridLines& lines, const PlanPlacement& placement);

// A bar of a round length of the mosaic as printed, ending at the right of `top` in the title band:
// "50 mm at 1 : 1" to measure whether the printer kept the size, else e.g. "100 mm of the mosaic".
void DrawWorkPlanScaleBar(QPainter& painter, const WorkPlanPdfLayout& layout, double right, double top);

// "continues on ..." outside the edge numbers at each edge that has a neighbouring page.
void DrawWorkPlanContinuations(QPainter& painter, const WorkPlanPdfLayout& layout, int column, int row,
                               const PlanPlacement& placement);
