// The cells of one PDF page: the page's own cells drawn whole, with their tile number (or symbol)
// sized to the printed cell; the neighbours' cells that show within its margin greyed and named by
// their page, so nobody places them twice.
#pragma once

#include "core/render_context.h"
#include "outputs/work_plan_pdf_layout.h"

#include <QPainter>
#include <QString>
#include <map>

// Points of the tile number or symbol text in a printed cell of w x h millimetres: as large as
// `chars` characters fit its width and about half its height, so digits grow with the cell and
// stay readable from 8 mm cells to 40 mm cells.
double WorkPlanCellTextPoints(double wMm, double hMm, int chars);

// True when black text is read better than white on `background` (by its perceived brightness).
bool WorkPlanBlackTextOn(QColor background);

// Draws the cells of page (column, row) meeting its shown area, clipped to that area: its own
// cells (WorkPlanPageOfCell) as options ask (numbers over tile colours or outlines, or symbols),
// the others in light grey with their page's name. `symbols` maps tile IDs to their symbols.
void DrawWorkPlanPageCells(QPainter& painter, const RenderContext& ctx, const WorkPlanPdfLayout& layout,
                           const WorkPlanPdfOptions& options, const std::map<int, QString>& symbols, int column, int row,
                           const PlanPlacement& placement);
