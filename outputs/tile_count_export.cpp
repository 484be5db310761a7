#include "outputs/tile_count_export.h"

#include "base/atomic_file.h"
#include "base/errors.h"
#include "outputs/tile_counts.h"
#include "tilelib/tile_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <xlsxwriter.h>

namespace {

// Excel's column width unit is about one digit of the default font; two more keep text off the
// next column's border.
double fittingWidth(int longestText) { return std::min(255.0, longestText + 2.0); }

QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Fills a workbook file at `file`; returns libxlsxwriter's verdict.
lxw_error writeWorkbook(const std::vector<TileCountExportRow>& rows, bool totalRow, const QByteArray& file)
{
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook) return LXW_ERROR_CREATING_XLSX_FILE;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);

    const QByteArray title = kTileCountWorkbookTitle.toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(title.constData());
    workbook_set_properties(workbook, &properties);

    int widths[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), kTileCountHeader[c].toUtf8().constData(), bold);
        widths[c] = static_cast<int>(kTileCountHeader[c].size());
    }
    lxw_row_t r = 1;
    int total = 0;
    for (const TileCountExportRow& row : rows) {
        worksheet_write_number(sheet, r, 0, row.id, nullptr);
        worksheet_write_number(sheet, r, 1, row.count, nullptr);
        worksheet_write_string(sheet, r, 2, row.path.toUtf8().constData(), nullptr);
        widths[0] = std::max<int>(widths[0], static_cast<int>(QString::number(row.id).size()));
        widths[1] = std::max<int>(widths[1], static_cast<int>(QString::number(row.count).size()));
        widths[2] = std::max<int>(widths[2], static_cast<int>(row.path.size()));
        total += row.count;
        ++r;
    }
    if (totalRow) {
        worksheet_write_string(sheet, r, 0, kTileCountTotalLabel.toUtf8().constData(), bold);
        // A formula keeps the total right when someone edits a count; its stored value serves
        // readers that do not calculate.
        const QByteArray sum = QStringLiteral("=SUM(B2:B%1)").arg(std::max<lxw_row_t>(r, 2)).toUtf8();
        worksheet_write_formula_num(sheet, r, 1, sum.constData(), bold, total);
        widths[0] = std::max<int>(widths[0], static_cast<int>(kTileCountTotalLabel.size()));
        widths[1] = std::max<int>(widths[1], static_cast<int>(QString::number(total).size()));
    }
    for (int c = 0; c < 3; ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), fittingWidth(widths[c]), nullptr);
    return workbook_close(workbook);  // writes the file and frees the workbook
}

}  // namespace

std::vector<TileCountExportRow> TileCountExportRows(const TMosaicProject& project, const TTilelib& lib,
                                                    const TileCountExportChoice& choice)
{
    std::vector<TileCountExportRow> rows;
    for (const TCountID& c : RefreshTileCounts(project, lib, choice.order))
        if (choice.allTiles || c.Count > 0) rows.push_back({c.ID, c.Count, lib.GetFullName(c.ID)});
    return rows;
}

void ExportTileCountsXlsx(const std::vector<TileCountExportRow>& rows, const QString& path, bool totalRow)
{
    const QFileInfo target(path);
    if (!target.absoluteDir().exists()) throwFileError(path, QStringLiteral("its folder does not exist"));
    // libxlsxwriter writes the file itself, by name: it fills the partial file the writer renames.
    AtomicFileWriter out(path);
    const lxw_error error = writeWorkbook(rows, totalRow, QFile::encodeName(out.partialPath()));
    if (error != LXW_NO_ERROR) out.fail(QStringLiteral("the workbook (%1)").arg(QString::fromUtf8(lxw_strerror(error))));
    out.commit();
}

void ExportTileCountsCsv(const std::vector<TileCountExportRow>& rows, const QString& path, bool totalRow)
{
    QString text = kTileCountHeader.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    int total = 0;
    for (const TileCountExportRow& row : rows) {
        text += QStringLiteral("%1,%2,%3\r\n").arg(row.id).arg(row.count).arg(csvField(row.path));
        total += row.count;
    }
    if (totalRow) text += QStringLiteral("%1,%2,\r\n").arg(kTileCountTotalLabel).arg(total);
    WriteFileAtomically(path, text.toUtf8());
}

QString CsvBesideWorkbook(const QString& xlsxPath)
{
    const QFileInfo info(xlsxPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".csv"));
}
