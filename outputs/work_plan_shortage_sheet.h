// The buy list as the last sheet of a PDF work plan: each cap the stock is short of, with its
// picture, how many pieces the mosaic without stock limits needs, how many are owned and how many
// to buy, and the owned caps to lay instead until they arrive.
#pragma once

#include "outputs/shortage_report.h"
#include "outputs/work_plan_legend.h"
#include "outputs/work_plan_pdf_layout.h"

#include <QString>
#include <vector>

// "5 caps short, 37 pieces to buy", or that nothing is short.
QString ShortageSummary(const std::vector<ShortageRow>& rows);

// Starts a sheet titled "Shortage: what to buy" with `subtitle` and lists the short caps of `rows`
// in their order (the most rewarding first), one line each; a list longer than the sheet goes on
// onto sheets of its own. Pictures come from `pictures`, so each is embedded once.
void DrawWorkPlanShortageSheet(PdfSheets& sheets, WorkPlanLegend& pictures, const TTilelib& lib,
                               const std::vector<ShortageRow>& rows, const QString& subtitle);
