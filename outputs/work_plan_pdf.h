// The work plan as one printable PDF, for people who build from paper: a first sheet with the whole
// mosaic, its page grid and page names; one sheet per page with its plan and its pick list (every
// tile on the page with its picture, ID and count); a last sheet with the counts of the whole mosaic.
#pragma once

#include "base/geometry.h"
#include "base/progress.h"
#include "core/project_types.h"
#include "core/render_context.h"
#include "outputs/tile_counts.h"

#include <QLocale>
#include <QPageSize>
#include <QString>
#include <vector>

// A4, or Letter where the locale measures in the US system.
QPageSize WorkPlanPdfPageSize(const QLocale& locale = QLocale::system());

// The tiles of the cells a page draws (grid and addon cells whose rectangle meets `range`), with
// how many cells hold each, in ID order; tiles no such cell holds are left out. Without a range,
// the whole mosaic.
std::vector<TCountID> WorkPlanPickList(const TMosaicProject& project, int tileCount, const TRectF* range);

// "Output PDF": writes the sheets to `path` (beside it, then renamed). The plans are drawn as
// vectors exactly as the page pictures are (drawMode, cfg.Scale, cfg.FontSize), each page's cells
// scaled to the sheet; pictures (the whole mosaic in its tile colours, the tile photos) are embedded
// once each. A pick list too long for its sheet goes on into sheets of its own. Returns the number
// of sheets. Progress: one step per sheet. Throws CorvaneError naming the file when it cannot be
// written, or a tile photo that cannot be read; an existing file is then left as it was.
int WriteWorkPlanPdf(const RenderContext& ctx, const TWorkplanCfg& cfg, int drawMode, const QString& path,
                     Progress& progress, const QPageSize& pageSize = WorkPlanPdfPageSize());
