// The work plan as one printable PDF, for people who build from paper: a first sheet with the whole
// mosaic, its page grid and every page's cell count; one sheet per page with its plan (the page's
// own cells whole, its neighbours' greyed, edge numbers, heavier lines every 10 cells, where it
// continues, its scale) and its legend; a sheet with the totals per tile and the grand total; for a
// mosaic made within the stock, when asked, the buy list last.
#pragma once

#include "base/progress.h"
#include "core/project_types.h"
#include "core/render_context.h"
#include "outputs/work_plan_pdf_layout.h"

#include <QLocale>
#include <QPageSize>
#include <QString>

// A4, or Letter where the locale measures in the US system.
QPageSize WorkPlanPdfPageSize(const QLocale& locale = QLocale::system());

struct WorkPlanPdfOutput {
    int sheets = 0;          // 0 when cancelled
    TWorkplanCfg pages;      // the PDF's page grid: the plan's own, or the 1 : 1 tiles
};

// "Output PDF": writes the sheets to `path` (beside it, then renamed). Pages follow cfg (from
// UpdateWorkplanCfg), or at 1 : 1 as many as the mosaic needs; every cell is on the page holding
// its centre (WorkPlanPageOfCell). Plans are vectors, numbers sized by the printed cell; pictures
// (the whole mosaic in its tile colours, the tile photos) are embedded once each. Progress: one
// step per sheet. Throws CorvaneError naming the file when it cannot be written, or a tile photo
// that cannot be read; an existing file is then left as it was.
WorkPlanPdfOutput WriteWorkPlanPdf(const RenderContext& ctx, const TWorkplanCfg& cfg, const WorkPlanPdfOptions& options,
                                   const QString& path, Progress& progress,
                                   const QPageSize& pageSize = WorkPlanPdfPageSize());
