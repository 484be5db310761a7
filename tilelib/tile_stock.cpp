/*
 * Holds piece counts per cap, keyed by the tile's file name, and moves them to and from a
 * two-column CSV file in the library folder. ReadTileStock checks the header and every row against
 * a library before counting anything. WriteTileStock writes the rows back in the library's tile
 * order. LoadLibraryStock and SaveLibraryStock place that file beside the library's "imagelib.dat"
 * through its Rootpath.
 */
#include "tilelib/tile_stock.h"

#include "base/errors.h"
#include "base/file_reading.h"
#include "base/paths.h"
#include "tilelib/csv_text.h"
#include "tilelib/tile_library.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <set>
#include <unordered_map>

namespace {

void checkCount(int count, const QString& fileName)
{
    if (count < 0) throw CorvaneError(QStringLiteral("%1: a stock of %2 pieces; a count is 0 or more").arg(fileName).arg(count));
}

}  // namespace

std::optional<int> TileStock::count(const QString& fileName) const
{
    const auto it = counts_.find(fileName);
    if (it == counts_.end()) return std::nullopt;
    return it->second;
}

// Gives -1 both for an id outside 0..Count-1 and for a cap with no entry, so callers cannot tell
// the two apart. Count is clamped so a count beyond the slots never indexes past items.
int TileStock::countOfTile(const TTilelib& lib, int tileId) const
{
    if (tileId < 0 || tileId >= std::clamp(lib.Count, 0, kTileSlots)) return -1;
    return count(lib.items[tileId].FileName.str()).value_or(-1);
}

// An empty count removes the entry instead of storing 0, so "not counted" and "0 pieces" stay
// distinct. A removed name gets no row from WriteTileStock.
void TileStock::set(const QString& fileName, std::optional<int> count)
{
    if (!count) {
        counts_.erase(fileName);
        return;
    }
    checkCount(*count, fileName);
    counts_[fileName] = *count;
}

void TileStock::setTile(const TTilelib& lib, int tileId, std::optional<int> count)
{
    if (tileId < 0 || tileId >= std::clamp(lib.Count, 0, kTileSlots))
        throw CorvaneError(QStringLiteral("tile %1 is not in the library of %2 tiles").arg(tileId).arg(lib.Count));
    set(lib.items[tileId].FileName.str(), count);
}

// Names in other overwrite equal names here; names found only here keep their counts.
void TileStock::merge(const TileStock& other)
{
    for (const auto& [name, n] : other.counts_) counts_[name] = n;
}

// Summed in qint64 because many int counts can together exceed the int range.
qint64 TileStock::totalPieces() const
{
    qint64 total = 0;
    for (const auto& entry : counts_) total += entry.second;
    return total;
}

QString TileStockFileName(const QString& folder)
{
    return joinPath(folder, kStockFileName);
}

TileStock ReadTileStock(const QString& csvFile, const TTilelib& lib)
{
    // A row per cap of at most kTileSlots caps with names of up to 255 bytes fits many times over.
    const QByteArray bytes = ReadWholeFile(csvFile, qint64(4) << 20, QStringLiteral("a stock list"));

    const std::vector<CsvRecord> records = ParseCsv(bytes, csvFile);
    const auto lineError = [&csvFile](int line, const QString& problem) {
        throwFileError(csvFile, QStringLiteral("line %1: %2").arg(line).arg(problem));
    };
    if (records.empty() || records.front().fields.join(QLatin1Char(',')).trimmed() != kStockHeader)
        lineError(records.empty() ? 1 : records.front().line,
                  QStringLiteral("the first line must be \"%1\"").arg(kStockHeader));

    // Walking from the last tile down lets the first of equal names win. For example, tiles 2 and
    // 5 both named "a.jpg" leave held["a.jpg"] = 2.
    std::unordered_map<QString, int> held;  // the library's caps by name, the first of equal names
    for (int t = std::clamp(lib.Count, 0, kTileSlots) - 1; t >= 0; --t) held[lib.items[t].FileName.str()] = t;

    TileStock stock;
    std::unordered_map<QString, int> rowOf;  // the line each cap was counted on
    // Record 0 is the header checked above. Each later row must hold exactly two fields, a whole
    // non-negative count and a name the library holds, and must not repeat an earlier name.
    // lineError throws, so a bad row refuses the whole file and no partial stock is returned.
    for (size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& rec = records[r];
        if (rec.fields.size() != 2)
            lineError(rec.line, QStringLiteral("%1 fields; a row holds a file name and a count").arg(rec.fields.size()));
        const QString name = rec.fields[0].trimmed();
        const QString countText = rec.fields[1].trimmed();
        bool ok = false;
        const int n = countText.toInt(&ok);
        if (!ok) lineError(rec.line, QStringLiteral("count \"%1\" of %2 is not a whole number").arg(countText, name));
        if (n < 0) lineError(rec.line, QStringLiteral("count %1 of %2 is negative").arg(n).arg(name));
        if (!held.count(name)) lineError(rec.line, QStringLiteral("the library has no cap \"%1\"").arg(name));
        if (const auto seen = rowOf.find(name); seen != rowOf.end())
            lineError(rec.line, QStringLiteral("%1 was already counted on line %2").arg(name).arg(seen->second));
        rowOf[name] = rec.line;
        stock.set(name, n);
    }
    return stock;
}

void WriteTileStock(const TileStock& stock, const TTilelib& lib, const QString& csvFile)
{
    std::vector<QStringList> rows;
    std::set<QString> written;  // one row per name, however often the library lists it
    // Rows follow library order, not the map's. Counted names the library does not hold are not
    // written, and a name the library lists twice gives one row.
    for (int t = 0; t < std::clamp(lib.Count, 0, kTileSlots); ++t) {
        const QString name = lib.items[t].FileName.str();
        if (!written.insert(name).second) continue;
        if (const auto n = stock.count(name)) rows.push_back({name, QString::number(*n)});
    }
    WriteCsv(csvFile, kStockHeader.split(QLatin1Char(',')), rows);
}

TileStock LoadLibraryStock(const TTilelib& lib)
{
    const QString file = TileStockFileName(lib.rootPath());
    // A library without a stock file has an empty stock rather than an error.
    if (!QFileInfo::exists(file)) return {};
    return ReadTileStock(file, lib);
}

void SaveLibraryStock(const TileStock& stock, const TTilelib& lib)
{
    WriteTileStock(stock, lib, TileStockFileName(lib.rootPath()));
}

QString StockTotalsText(int caps, qint64 pieces)
{
    const QLocale english(QLocale::English);  // "2,140" whatever the user's locale
    return QStringLiteral("%1 caps, %2 pieces in stock").arg(english.toString(caps), english.toString(pieces));
}
