// The tile counts as a spreadsheet (.xlsx, written with libxlsxwriter) and as CSV, for the
// assembler's own lists and shopping.
#pragma once

#include "outputs/tile_counts.h"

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

// Which rows an export holds. The window's export is every library tile in ID order; the
// command-line tool's follows its list order, leaves unused tiles out and adds a total.
struct TileCountExportChoice {
    TileCountOrder order = TileCountOrder::ById;
    bool allTiles = true;     // false: only tiles some cell holds
    bool totalRow = false;    // a last row "Total" with the sum of the counts
};

inline const QString kTileCountTotalLabel = QStringLiteral("Total");

// The rows of the library's tiles, counted over every cell, in the chosen order (by count: the
// list's exchange order), all of them or only those in use.
std::vector<TileCountExportRow> TileCountExportRows(const TMosaicProject& project, const TTilelib& lib,
                                                    const TileCountExportChoice& choice = {});

// Writes a workbook with one sheet: the bold header row, then the rows in their order from row 2
// with ID and count as numbers and the photo's path as text, with `totalRow` a bold last row
// "Total" with the sum (a SUM formula holding its value), columns as wide as their longest entry,
// and the title property set. Written beside `path` and renamed over it, with the file mode a new
// file gets (or the mode of the file it replaces). Throws CorvaneError naming the file when it
// cannot be written; an existing file is then left as it was.
void ExportTileCountsXlsx(const std::vector<TileCountExportRow>& rows, const QString& path, bool totalRow = false);

// The same rows as comma-separated text (UTF-8, CR LF line ends, the path quoted when it holds a
// comma, quote or line break), with `totalRow` a last line "Total,<sum>,". Written beside `path`
// and renamed. Throws CorvaneError naming the file.
void ExportTileCountsCsv(const std::vector<TileCountExportRow>& rows, const QString& path, bool totalRow = false);

// The CSV that goes beside a workbook: the same name with ".csv" for its extension.
QString CsvBesideWorkbook(const QString& xlsxPath);
