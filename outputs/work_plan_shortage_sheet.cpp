/*
 * Draws the buy list. DrawWorkPlanShortageSheet opens a sheet with a summary heading, then writes
 * one ShortageTable row per tile whose shortBy is above 0, opening a continued sheet when the next
 * row would pass the sheet's bottom and drawing the column heads again on each sheet.
 * ShortageTable places its seven columns by fractions of the sheet width, takes thumbnails from
 * the legend and texts from ShortageFields. Rows with shortBy of 0 or less are left out of both
 * the table and the summary counts.
 */
#include "outputs/work_plan_shortage_sheet.h"

#include "tilelib/tile_library.h"

#include <QFontMetricsF>
#include <array>

namespace {

// Pictures take 80 % of this height, leaving a tenth above and below.
constexpr double kRowMm = 9;
constexpr int kSubstitutes = 3;

// Column edges as parts of the sheet's width: picture, number, file, needed, owned, short, then
// the substitutes, each a picture and its number.
constexpr std::array<double, 8> kEdges = {0.0, 0.06, 0.13, 0.37, 0.45, 0.58, 0.65, 1.0};

const QString kTitle = QStringLiteral("Shortage: what to buy");

class ShortageTable {
public:
    ShortageTable(PdfSheets& sheets, WorkPlanLegend& pictures, const TTilelib& lib)
        : sheets_(sheets), pictures_(pictures), lib_(lib), row_(pdfMm(kRowMm))
    {
    }

    // The column heads at `top`; returns the height they take.
    double heads(double top)
    {
        QPainter& painter = sheets_.painter();
        painter.setPen(Qt::black);
        painter.setFont(pdfFont(painter, 8, true));
        // The first column, over the pictures, has no head; the next five come from
        // kShortageHeader.
        const QString texts[] = {QString(), kShortageHeader[0], kShortageHeader[1], kShortageHeader[2],
                                 kShortageHeader[3], kShortageHeader[4], QStringLiteral("Instead, from your stock")};
        for (int c = 0; c < 7; ++c)
            painter.drawText(cell(c, top, pdfMm(6)), align(c) | Qt::AlignBottom | Qt::TextSingleLine, texts[c]);
        // The heads take 7 mm, their text in the top 6, with a rule under them.
        const double h = pdfMm(7);
        painter.setPen(QPen(Qt::black, pdfMm(0.3)));
        painter.drawLine(QPointF(0, top + h), QPointF(sheets_.width(), top + h));
        return h;
    }

    void line(const ShortageRow& row, double top)
    {
        QPainter& painter = sheets_.painter();
        // Example: a row of 106.3 device units gives a pad of 10.6 and pictures 85.0 square.
        const double pad = row_ * 0.1, side = row_ - 2 * pad;
        painter.drawImage(QRectF(cell(0, top, row_).left() + pad, top + pad, side, side), pictures_.thumbnail(row.id));
        const QFont text = pdfFont(painter, 9);
        painter.setFont(text);
        painter.setPen(Qt::black);
        const QStringList fields = ShortageFields(row, lib_);
        // A negative owned count is shown as not counted rather than as a number.
        const QString owned = row.owned >= 0 ? fields[3] : QStringLiteral("not counted");
        // Texts are cut to their column, so that no two run into each other.
        const QFontMetricsF metrics(text, painter.device());
        // Columns 1..4 take the texts at c - 1; the short count, fields[4], goes in column 5 in
        // bold.
        const QString texts[] = {fields[0], fields[1], fields[2], owned};
        for (int c = 1; c < 5; ++c) {
            const QRectF box = cell(c, top, row_);
            painter.drawText(box, align(c) | Qt::AlignVCenter | Qt::TextSingleLine,
                             metrics.elidedText(texts[c - 1], Qt::ElideMiddle, box.width()));
        }
        painter.setFont(pdfFont(painter, 9, true));
        painter.drawText(cell(5, top, row_), align(5) | Qt::AlignVCenter | Qt::TextSingleLine, fields[4]);

        painter.setFont(text);
        const QRectF instead = cell(6, top, row_);
        const double each = instead.width() / kSubstitutes;
        // At most three substitutes, each in a third of the last column: its picture, then its ID.
        for (size_t k = 0; k < row.substitutes.size() && k < kSubstitutes; ++k) {
            const int id = row.substitutes[k];
            const double x = instead.left() + static_cast<double>(k) * each;
            painter.drawImage(QRectF(x, top + pad, side, side), pictures_.thumbnail(id));
            painter.drawText(QRectF(x + side + pad, top, each - side - 2 * pad, row_),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("ID %1").arg(id));
        }
        painter.setPen(QPen(QColor(180, 180, 180), pdfMm(0.15)));
        painter.drawLine(QPointF(0, top + row_), QPointF(sheets_.width(), top + row_));
    }

    double rowHeight() const { return row_; }

private:
    QRectF cell(int column, double top, double height) const
    {
        const double w = sheets_.width(), gap = pdfMm(1);
        // Each column loses 1 mm on its right, so neighbouring texts never touch.
        return QRectF(kEdges[column] * w, top, (kEdges[column + 1] - kEdges[column]) * w - gap, height);
    }
    // Counts to the right, words to the left.
    static Qt::Alignment align(int column) { return column >= 3 && column <= 5 ? Qt::AlignRight : Qt::AlignLeft; }

    PdfSheets& sheets_;
    WorkPlanLegend& pictures_;
    const TTilelib& lib_;
    double row_;
};

}  // namespace

QString ShortageSummary(const std::vector<ShortageRow>& rows)
{
    int caps = 0;
    // Pieces are summed as 64-bit, so large shortages do not overflow.
    qint64 pieces = 0;
    for (const ShortageRow& row : rows)
        if (row.shortBy > 0) {
            ++caps;
            pieces += row.shortBy;
        }
    if (caps == 0) return QStringLiteral("Nothing is short: the stock holds every cap the mosaic would use");
    return QStringLiteral("%1 caps short, %2 pieces to buy").arg(caps).arg(pieces);
}

void DrawWorkPlanShortageSheet(PdfSheets& sheets, WorkPlanLegend& pictures, const TTilelib& lib,
                               const std::vector<ShortageRow>& rows, const QString& subtitle)
{
    ShortageTable table(sheets, pictures, lib);
    sheets.begin();
    sheets.title(kTitle, subtitle);
    double top = pdfMm(kTitleBandMm);
    top += sheets.heading(ShortageSummary(rows), top);
    // The heads are drawn before the first row of each sheet; a new sheet resets this.
    bool headed = false;
    for (const ShortageRow& row : rows) {
        if (row.shortBy <= 0) continue;
        // A break is checked only once heads are on the sheet, so the first row always goes under
        // the summary and heads.
        if (headed && top + table.rowHeight() > sheets.height()) {
            sheets.begin();
            sheets.title(kTitle + QStringLiteral(" (continued)"), subtitle);
            top = pdfMm(kTitleBandMm);
            headed = false;
        }
        if (!headed) {
            top += table.heads(top);
            headed = true;
        }
        table.line(row, top);
        top += table.rowHeight();
    }
}
