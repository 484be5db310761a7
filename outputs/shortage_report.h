// The buy list of a mosaic made within the builder's stock: for each cap, how many pieces the
// mosaic without stock limits would use, how many are owned, how many are short, and how much
// better the mosaic would match the picture with them; for each short cap the three nearest caps
// the builder owns, as substitutes.
#pragma once

#include "base/progress.h"
#include "imaging/color_types.h"

#include <QString>
#include <QStringList>
#include <vector>

struct CoreState;
class TMosaicProject;
class TTilelib;
class TileStock;

struct ShortageRow {
    int id = 0;                    // the cap's tile index
    int needed = 0;                // cells the mosaic without stock limits gives it
    int owned = -1;                // pieces in stock, -1 when the cap is not counted
    int shortBy = 0;               // needed beyond what is owned (a cap not counted owns none)
    qint64 improvement = 0;        // colour distance saved over the cells that would take it
    std::vector<int> substitutes;  // up to three owned caps nearest to it, nearest first
};

// The rows of two mosaics of the same cells: `made` within the stock (its cells carrying their
// signatures as sampled, before any dithering) and `unlimited`, its tiles only read. Each cell where
// `unlimited` holds cap t and `made` another cap (or none) adds to t's improvement the distance of
// the cell to what `made` shows there minus its distance to t, both by ColorInfoDiff64 at the best
// rotation; an empty cell shows the grout colour. Rows for every cap the unlimited mosaic uses:
// short caps first, by improvement (largest first), then by tile index. Substitutes are the owned
// caps (counted, more than 0, enabled) nearest by the unturned signatures' ColorInfoDiff64, ties to
// the lower index.
std::vector<ShortageRow> ShortageRows(const TMosaicProject& made, const TMosaicProject& unlimited, const TTilelib& lib,
                                      const TileStock& stock, TAlphaColor grout);

// The report of the state's current mosaic, made within stockLimits: the cells are sampled again
// from mi_crop and searched with the same options without stock limits (a fixed seed, so the
// report is the same each time), on copies: the mosaic, the use counts and the generator are left
// as they were. Throws CorvaneError when the mosaic was not made with stock limits.
std::vector<ShortageRow> MakeShortageReport(CoreState& state, Progress& progress);

// The report's header and rows as text fields: cap, file, needed, owned ("" when not counted),
// short, improvement, substitutes (their file names joined with "; ").
inline const QStringList kShortageHeader = {QStringLiteral("Tile ID"), QStringLiteral("File Name"),
                                            QStringLiteral("Needed"),  QStringLiteral("Owned"),
                                            QStringLiteral("Short"),   QStringLiteral("Improvement"),
                                            QStringLiteral("Substitutes")};
QStringList ShortageFields(const ShortageRow& row, const TTilelib& lib);

// The rows as CSV (UTF-8, CR LF) and as an .xlsx workbook of one sheet, written beside `path` and
// renamed over it. Throws CorvaneError naming the file.
void ExportShortageCsv(const std::vector<ShortageRow>& rows, const TTilelib& lib, const QString& path);
void ExportShortageXlsx(const std::vector<ShortageRow>& rows, const TTilelib& lib, const QString& path);
