/*
 * Turns the tile counts into export rows and writes them as a one-sheet .xlsx table or as CSV
 * text. Both writers take the same rows, and CsvBesideWorkbook names the CSV written next to a
 * workbook.
 */
#include "outputs/tile_count_export.h"

#include "base/atomic_file.h"
#include "base/errors.h"
#include "outputs/tile_counts.h"
#include "outputs/xlsx_table.h"
#include "tilelib/csv_text.h"
#include "tilelib/tile_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    std::vector<QVariantList> table;
    for (const TileCountExportRow& row : rows) table.push_back({row.id, row.count, row.path});
    WriteXlsxTable(path, kTileCountWorkbookTitle, kTileCountHeader, table,
                   totalRow ? std::optional<XlsxTotalRow>(XlsxTotalRow{kTileCountTotalLabel, 1}) : std::nullopt);
}

void ExportTileCountsCsv(const std::vector<TileCountExportRow>& rows, const QString& path, bool totalRow)
{
    QString text = kTileCountHeader.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    int total = 0;
    for (const TileCountExportRow& row : rows) {
        // Only the path goes through csvField; ID and count are plain integers and need no
        // quoting.
        text += QStringLiteral("%1,%2,%3\r\n").arg(row.id).arg(row.count).arg(csvField(row.path));
        total += row.count;
    }
    // The total line leaves the file-name column empty: counts 3 and 5 give "Total,8,".
    if (totalRow) text += QStringLiteral("%1,%2,\r\n").arg(kTileCountTotalLabel).arg(total);
    WriteFileAtomically(path, text.toUtf8());
}

QString CsvBesideWorkbook(const QString& xlsxPath)
{
    const QFileInfo info(xlsxPath);
    // completeBaseName drops only the last extension, so "/a/b.list.xlsx" gives "/a/b.list.csv".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".csv"));
}
