// The legend of a PDF work plan: one entry per tile with a checkbox to tick when its caps are
// placed, the cap's picture, its symbol, its number and its count, in as many columns as fit. A
// legend too long for its box goes on onto sheets of its own.
#pragma once

#include "core/render_context.h"
#include "outputs/tile_counts.h"
#include "outputs/work_plan_pdf_layout.h"

#include <QImage>
#include <QString>
#include <map>
#include <vector>

// "ID <id>  × <count>", the text of an entry.
QString WorkPlanLegendText(const TCountID& entry);

class WorkPlanLegend {
public:
    WorkPlanLegend(PdfSheets& sheets, const RenderContext& ctx, const std::map<int, QString>& symbols);

    // Draws the entries from `top` down to the bottom of the sheet, the entries as large as fit
    // (between 3.5 and 9 mm high); what does not fit goes on onto new sheets titled `title`
    // + " (continued)" with `subtitle`.
    void draw(const std::vector<TCountID>& entries, double top, const QString& title, const QString& subtitle);
    // The cap's picture as the legend shows it, made once per cap so that the PDF embeds it once.
    const QImage& thumbnail(int id);

private:
    struct Fit {
        double h = 0;
        int cols = 1;
        int rows = 0;
    };
    Fit fit(int n, double boxHeight) const;
    size_t drawEntries(const std::vector<TCountID>& entries, size_t first, const Fit& fit, double top);

    PdfSheets& sheets_;
    const RenderContext& ctx_;
    const std::map<int, QString>& symbols_;
    std::map<int, QImage> thumbnails_;   // each picture once, so the PDF embeds it once
};
