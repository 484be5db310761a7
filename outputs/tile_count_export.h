// The tile counts as a spreadsheet (.xlsx, written with libxlsxwriter) and as CSV, for the
// assembler's own lists and shopping.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TMosaicProject;
class TTilelib;

// The workbook's title property, the caption the exported list has always carried.
inline const QString kTileCountWorkbookTitle = QStringLiteral("Tesselund V2016 Project");
// The header row of both exports.
inline const QStringList kTileCountHeader = {QStringLiteral("Tile ID"), QStringLiteral("Count"),
                                             QStringLiteral("File Name")};

// One export row: tile t, the cells holding it (grid and addon), the full path of its photo.
struct TileCountExportRow {
    int id;
    int count;
    QString path;
};

// The rows of every library tile in ID order, counted over every cell.
std::vector<TileCountExportRow> TileCountExportRows(const TMosaicProject& project, const TTilelib& lib);

// Writes a workbook with one sheet: the bold header row, then tile t in row t + 2 with its ID and
// count as numbers and the photo's path as text, columns as wide as their longest entry, and the
// title property set. Written beside `path` and renamed over it. Throws CorvaneError naming the
// file when it cannot be written; an existing file is then left as it was.
void ExportTileCountsXlsx(const std::vector<TileCountExportRow>& rows, const QString& path);

// The same rows as comma-separated text (UTF-8, CR LF line ends, the path quoted when it holds a
// comma, quote or line break). Written beside `path` and renamed. Throws CorvaneError naming the file.
void ExportTileCountsCsv(const std::vector<TileCountExportRow>& rows, const QString& path);

// The CSV that goes beside a workbook: the same name with ".csv" for its extension.
QString CsvBesideWorkbook(const QString& xlsxPath);
