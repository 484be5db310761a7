// Making a mosaic within the builder's stock: each counted cap used at most as often as it is
// owned, what is left when the stock runs out, and filling that rest from caps not counted.
#pragma once

#include "core/search.h"
#include "core/search_context.h"
#include "tilelib/tile_stock.h"

#include <QString>
#include <functional>
#include <vector>

// The sidecar of a project folder made with stock limits: the stock it was made within, in the
// stock file's form. The project file itself stays as it always was.
inline const QString kProjectStockFileName = QStringLiteral("stocklimits.csv");

// The builder's answer to a stock shortfall: whether the cells the stock left empty take caps not
// counted. Asked once per mosaic; a later search of the same mosaic follows it.
enum class StockRestAnswer { NotAsked, Fill, LeaveEmpty };

// What the current mosaic remembers of the stock: whether it was made with "Use my stock", the
// counts it was made within, and what was answered about the cells they could not fill.
struct StockLimits {
    bool active = false;
    TileStock stock;
    StockRestAnswer rest = StockRestAnswer::NotAsked;
};

// Each tile's own use limit for the search (SearchContext::stockLimits): a counted cap its stock;
// a cap not counted 0, or no limit of its own (-1) when `uncountedToo`.
std::vector<int> StockLimitTable(const TTilelib& lib, const TileStock& stock, bool uncountedToo);

// Why cells stayed without a tile after a stock-limited search.
struct StockShortfall {
    int cells = 0;        // enabled cells of priority 0..2, the ones a search fills
    int emptyCells = 0;   // of them, the cells without a tile
    qint64 pieces = 0;    // pieces the search could use: each enabled counted cap's stock, within MaxCount
    bool any() const { return emptyCells > 0; }
    // "860 cells left empty: 1,240 pieces in stock for 3,600 cells"
    QString message() const;
};

StockShortfall MeasureStockShortfall(const TMosaicProject& project, const TTilelib& lib, const TileStock& stock,
                                     const TRenderOption& opt);

// A match's whole search over a context: Search_withoptions, or the look match's search.
using MatchSearch = std::function<void(const SearchContext&)>;

// Fills the cells a stock-limited search left empty from the caps not counted (each within
// MaxCount), keeping every tile already placed and the use counts; counted caps stay within
// their stock. The first pass (UseAllTiles) does not run again. `search` is the match the first
// search ran with (default the signature match); the dither spread is the context's.
void FillRestFromUncounted(const SearchContext& ctx, const TileStock& stock, const MatchSearch& search = Search_withoptions);

// For each tile of `lib`, whether the mosaic made within `limits` uses every piece of it: a counted
// cap whose cells number its stock or more. Nothing is marked when the limits are not active.
std::vector<uint8_t> CapsWithoutStockLeft(const TMosaicProject& project, const TTilelib& lib, const StockLimits& limits);

// The answer a mosaic made within `stock` shows: a cell holding a cap not counted was filled
// (Fill), else an enabled cell of priority 0..2 without a tile was left empty (LeaveEmpty), else
// the stock never fell short (NotAsked). A saved project keeps no more than its cells, so opening
// one learns the answer from them.
StockRestAnswer RestAnswerOfMosaic(const TMosaicProject& project, const TTilelib& lib, const TileStock& stock);

// The project folder's remembered stock: inactive when it has no "stocklimits.csv"; otherwise
// read as a stock file of `lib` (errors name the file and line).
StockLimits ReadProjectStockLimits(const QString& projectFolder, const TTilelib& lib);
// Writes "stocklimits.csv" into the folder when the limits are active, and removes one left by an
// earlier save when not. Throws CorvaneError naming the file.
void WriteProjectStockLimits(const StockLimits& limits, const TTilelib& lib, const QString& projectFolder);
