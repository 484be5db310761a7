/*
 * Lays out the PDF legend as a grid of entries of fixed aspect. fit shrinks the entry height in
 * 0.25 mm steps from 9 mm until all remaining entries fit the box. drawEntries paints as many
 * entries as that grid holds and returns where it stopped. draw repeats this on new titled sheets
 * until every entry is drawn. Thumbnails are cached by tile id, so each picture is made only once
 * however often it appears.
 */
#include "outputs/work_plan_legend.h"

#include "outputs/tile_thumbnail.h"

#include <algorithm>

namespace {

constexpr int kThumbnailSide = 64;   // about 5 mm at 300 dpi
constexpr double kEntryMaxMm = 9, kEntryMinMm = 3.5, kEntryStepMm = 0.25;
// Entry width / height: checkbox, picture, symbol, "ID 1024  × 625".
constexpr double kEntryAspect = 7.0;

}  // namespace

QString WorkPlanLegendText(const TCountID& entry)
{
    return QStringLiteral("ID %1  \u00d7 %2").arg(entry.ID).arg(entry.Count);
}

WorkPlanLegend::WorkPlanLegend(PdfSheets& sheets, const RenderContext& ctx, const std::map<int, QString>& symbols)
    : sheets_(sheets), ctx_(ctx), symbols_(symbols)
{
}

WorkPlanLegend::Fit WorkPlanLegend::fit(int n, double boxHeight) const
{
    Fit f;
    // The 1e-9 keeps the 3.5 mm height in the loop despite rounding from the repeated subtraction.
    for (double hMm = kEntryMaxMm; hMm >= kEntryMinMm - 1e-9; hMm -= kEntryStepMm) {
        f.h = pdfMm(hMm);
        // Example: a sheet 190 mm wide with 9 mm entries (63 mm wide) holds 3 columns, so 100
        // entries need 34 rows.
        f.cols = std::max(1, static_cast<int>(sheets_.width() / (f.h * kEntryAspect)));
        const int rowsNeeded = (n + f.cols - 1) / f.cols;
        f.rows = std::max(0, static_cast<int>(boxHeight / f.h));
        if (rowsNeeded <= f.rows) {
            f.rows = rowsNeeded;
            return f;
        }
    }
    // When even 3.5 mm does not fit, the last attempt is returned with as many rows as the box
    // holds, possibly 0, and draw carries the rest onto new sheets.
    return f;
}

const QImage& WorkPlanLegend::thumbnail(int id)
{
    auto it = thumbnails_.find(id);
    if (it == thumbnails_.end())
        it = thumbnails_.emplace(id, TileThumbnail(ctx_.tilelib, id, kThumbnailSide).convertToFormat(QImage::Format_RGB32)).first;
    return it->second;
}

size_t WorkPlanLegend::drawEntries(const std::vector<TCountID>& entries, size_t first, const Fit& f, double top)
{
    QPainter& painter = sheets_.painter();
    // f.h is in device units at kPdfResolution per inch, and multiplying by 72 / kPdfResolution
    // turns it into points. The text is therefore 42 % of the entry height and the symbol 55 %.
    const QFont text = pdfFont(painter, f.h * 0.42 * 72.0 / kPdfResolution);
    const QFont symbol = pdfFont(painter, f.h * 0.55 * 72.0 / kPdfResolution);
    const double entryW = sheets_.width() / f.cols, pad = f.h * 0.08, side = f.h - 2 * pad;
    size_t i = first;
    for (int row = 0; row < f.rows; ++row)
        for (int col = 0; col < f.cols && i < entries.size(); ++col, ++i) {
            const double x = col * entryW, y = top + row * f.h;
            const TCountID& e = entries[i];
            painter.setPen(QPen(Qt::black, pdfMm(0.2)));
            painter.setBrush(Qt::NoBrush);
            const double box = side * 0.6;
            painter.drawRect(QRectF(x + pad, y + (f.h - box) / 2, box, box));  // ticked by hand
            painter.drawImage(QRectF(x + pad + box + pad, y + pad, side, side), thumbnail(e.ID));
            const double symbolX = x + 2 * pad + box + side + pad;
            const auto s = symbols_.find(e.ID);
            if (s != symbols_.end()) {
                painter.drawRect(QRectF(symbolX, y + pad, side, side));
                painter.setFont(symbol);
                painter.drawText(QRectF(symbolX, y + pad, side, side), Qt::AlignCenter | Qt::TextSingleLine, s->second);
            }
            const double textX = symbolX + side + pad;
            painter.setFont(text);
            painter.drawText(QRectF(textX, y, x + entryW - textX - pad, f.h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             WorkPlanLegendText(e));
        }
    // Returns the index after the last entry drawn. The inner test stops at the end of the list,
    // so a partial last row is allowed.
    return i;
}

void WorkPlanLegend::draw(const std::vector<TCountID>& entries, double top, const QString& title, const QString& subtitle)
{
    size_t next = drawEntries(entries, 0, fit(static_cast<int>(entries.size()), sheets_.height() - top), top);
    while (next < entries.size()) {
        // Each continuation sheet starts below its title band and gets the full remaining height
        // for a new fit.
        sheets_.begin();
        sheets_.title(title + QStringLiteral(" (continued)"), subtitle);
        const double from = pdfMm(kTitleBandMm);
        next = drawEntries(entries, next, fit(static_cast<int>(entries.size() - next), sheets_.height() - from), from);
    }
}
