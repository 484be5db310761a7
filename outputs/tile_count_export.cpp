#include "outputs/tile_count_export.h"

#include "core/errors.h"
#include "outputs/tile_counts.h"
#include "outputs/xlsx_table.h"
#include "tilelib/csv_text.h"
#include "tilelib/tile_library.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

std::vector<TileCountExportRow> TileCountExportRows(const TMosaicProject& project, const TTilelib& lib)
{
    const int n = std::clamp<int>(lib.Count, 0, kTileSlots);
    const std::vector<int> counts = CountCellsPerTile(project, n);
    std::vector<TileCountExportRow> rows;
    rows.reserve(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) rows.push_back({t, counts[static_cast<size_t>(t)], lib.GetFullName(t)});
    return rows;
}

void ExportTileCountsXlsx(const std::vector<TileCountExportRow>& rows, const QString& path)
{
    std::vector<QVariantList> table;
    table.reserve(rows.size());
    for (const TileCountExportRow& row : rows) table.push_back({row.id, row.count, row.path});
    WriteXlsxTable(path, kTileCountWorkbookTitle, kTileCountHeader, table);
}

void ExportTileCountsCsv(const std::vector<TileCountExportRow>& rows, const QString& path)
{
    QString text = kTileCountHeader.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const TileCountExportRow& row : rows)
        text += QStringLiteral("%1,%2,%3\r\n").arg(row.id).arg(row.count).arg(csvField(row.path));
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) throwFileError(path, out.errorString());
    const QByteArray bytes = text.toUtf8();
    if (out.write(bytes) != bytes.size() || !out.commit()) throwFileError(path, QStringLiteral("the list cannot be written"));
}

QString CsvBesideWorkbook(const QString& xlsxPath)
{
    const QFileInfo info(xlsxPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".csv"));
}
